#pragma once

#include "desktop/files/CDragAndDropListCtrl.h"

#include <functional>

namespace pm {
class ScreenListModel;
}

// The list of a screen list page: a row per screen of the page's model, the
// author's selection kept in the model's rows, rows reordered by dragging
// them, and the page's keys.
class CScreenListCtrl : public CDragAndDropListCtrl
{
    Q_OBJECT

public:
    explicit CScreenListCtrl(pm::ScreenListModel &model, QWidget *parent = nullptr);

    // The rows and their selection from the model.
    void Refill();
    // The model's selection onto the rows.
    void PushSelection();
    void ScrollToRow(int row);

    // The page's keys: true when the key was one of its commands.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> m_commandKey;

signals:
    // After a click, a key or a change of the selection.
    void selectionTouched();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pullSelection();

    pm::ScreenListModel &m_model;
    bool m_pushing = false;
};

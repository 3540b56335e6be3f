#pragma once

#include <QLabel>

// The action's name drawn as a link on the action pages: bold, underlined,
// pure blue, the hand cursor while it has text; a click asks for the
// action's help.
class ActionLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ActionLinkLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
};

#pragma once

#include <QPixmap>
#include <QTreeWidget>

#include <vector>

class CheckBoxStateDelegate;

// A tree whose items carry check boxes drawn as state images (states of
// desktop/common/core/CheckBoxStates.h). A click on an item's box changes its
// state through two states, or through three in a three-state tree, and
// neither selects nor expands; a click on the text selects as in any tree.
// Subclasses fill the tree, follow the changes (OnCheckChanged) and read the
// states back.
class CBWCheckBoxTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CBWCheckBoxTreeCtrl(QWidget *parent = nullptr);

    // Makes the five state images and draws them with the items; call once
    // before filling.
    void InitStateImages();
    // A text item with a box: state 0 becomes unchecked; the third state
    // stays only in a three-state tree. After `after` under `parent` (the top
    // level when null); at the end when `after` is null.
    QTreeWidgetItem *InsertCheckItem(const QString &text, int state,
                                     QTreeWidgetItem *parent = nullptr,
                                     QTreeWidgetItem *after = nullptr);
    void SetCheckState(QTreeWidgetItem *item, int state);
    int GetCheckState(const QTreeWidgetItem *item) const;
    // Where the item's box is drawn, in the viewport; empty when it shows none.
    QRect StateImageRect(QTreeWidgetItem *item) const;

    // The picture of a state, 15 by 15 pixels (empty for 0 and beyond 4).
    static QPixmap StateImage(int state);

    // 0: two states; 1: the three-state cycle.
    int m_bTriState = 0;

signals:
    void checkChanged(QTreeWidgetItem *item);

protected:
    // A click changed the item's state; the base tells checkChanged.
    virtual void OnCheckChanged(QTreeWidgetItem *item);
    // Space on the current item, for trees whose states follow a model of
    // their own: the subclass moves the item's state as a click would and
    // returns whether it changed (checkChanged is then told); the key is used
    // up. The base answers nothing (-1) and Space does what it does in any tree.
    virtual int ToggleWithSpace(QTreeWidgetItem *item) { (void)item; return -1; }

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // True when the point was on a box (and its state changed).
    bool clickStateImage(const QPoint &point);

    std::vector<QPixmap> m_StateImages;
    CheckBoxStateDelegate *m_delegate = nullptr;
};

#pragma once

#include <QTreeView>

namespace pm {

// The rows of a property grid: a tree without a header whose caption column
// ends at a divider the author drags with the mouse (the cursor changes over
// it). The divider keeps its share of the width when the view is resized.
class PropertyGridView : public QTreeView
{
    Q_OBJECT

public:
    explicit PropertyGridView(QWidget *parent = nullptr);

    void SetDivider(double share);
    double Divider() const { return m_divider; }
    // The divider's x in the viewport.
    int DividerX() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &options,
                 const QModelIndex &index) const override;
    // The margin beside a row: the category colour, with the row's expand
    // arrow when it holds rows of its own (a category, a switch with its items).
    void drawBranches(QPainter *painter, const QRect &rect,
                      const QModelIndex &index) const override;

private:
    bool overDivider(const QPoint &point) const;
    void applyDivider();

    double m_divider = 0.5;
    bool m_dragging = false;
};

} // namespace pm

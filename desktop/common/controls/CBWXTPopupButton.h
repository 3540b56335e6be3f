#pragma once

#include <QPushButton>

// A button with an arrow on its right that opens a menu (the list pages'
// add and edit buttons): its owner shows the menu when it is clicked.
class CBWXTPopupButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CBWXTPopupButton(const QString &text = {}, QWidget *parent = nullptr);

    // 0: an arrow pointing right; any other value: pointing down.
    void SetArrowStyle(int style);

    QSize sizeHint() const override;

    int m_nArrowStyle = 0;
    // The width of the arrow's area at the right edge.
    int m_nArrowWidth = 15;

protected:
    void paintEvent(QPaintEvent *event) override;
};

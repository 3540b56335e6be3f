#pragma once

#include <QPushButton>

// A push button with an arrow area at its right (15 pixels): a release over
// the arrow asks for a menu (menuRequested, with the point in the button's
// coordinates) instead of clicking; elsewhere it is a normal button. The
// arrow points right, or down when asked.
class CPopupMenuButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CPopupMenuButton(const QString &text = {}, QWidget *parent = nullptr);

    void SetArrowDown(bool down);
    bool IsArrowDown() const { return m_bArrowDown; }
    void SetArrowWidth(int width);
    int GetArrowWidth() const { return m_nArrowWidth; }

signals:
    void menuRequested(const QPoint &point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_nArrowWidth = 15;
    bool m_bArrowDown = false;
};

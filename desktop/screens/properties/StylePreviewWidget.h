#pragma once

#include <QPixmap>
#include <QWidget>

class CPMRScreenBase;

namespace pm {

// The Style page's preview: a picture of a screen's preview window (its frame
// and caption bar, then the screen with its style, banner, texts and
// controls), scaled down to fit and centred, never enlarged. The screen
// itself is not touched: a copy is drawn.
class StylePreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StylePreviewWidget(QWidget *parent = nullptr);

    // The screen to show (none: an empty frame); not owned.
    void ShowScreen(CPMRScreenBase *screen);
    // Draws the screen again (after its style changed).
    void Refresh();
    // The framed picture at the screen's own size (null without a screen).
    const QPixmap &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CPMRScreenBase *m_screen = nullptr;
    QPixmap m_picture;
};

// A picture of a copy of the screen at its own size inside the preview
// window's frame and caption; null when it cannot be drawn.
QPixmap renderScreenPicture(const CPMRScreenBase &screen);

} // namespace pm

/*
 * Turns a screen into a still picture and paints it, scaled to fit, in a widget.
 * renderScreenPicture clones the screen through an archive, builds the clone's controls on a
 * canvas that never appears on the desktop, grabs the canvas and adds the window frame. The widget
 * keeps a pointer to the screen and the last picture; painting uses only the picture, so a change
 * to the screen shows after Refresh.
 */
#include "desktop/screens/properties/StylePreviewWidget.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/screens/editor/canvas/WindowFramePainter.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/preview/QtScreenController.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"

#include <QPainter>

namespace pm {

QPixmap renderScreenPicture(const CPMRScreenBase &screen)
{
    MemoryFile image(32768);
    {
        Archive ar(image, Archive::Store);
        // Serialize serves both directions and so is not const; the cast lets it run here on a
        // storing archive.
        const_cast<CPMRScreenBase &>(screen).Serialize(ar);
    }
    std::unique_ptr<CPMRScreenBase> copy =
        CreateScreenOfType(screen.m_Type, screen.IsWhileInstallingMode());
    // A null picture is the answer both when the factory makes no screen and when the bytes do not
    // load back.
    if (!copy)
        return {};
    image.seekToBegin();
    {
        Archive ar(image, Archive::Load);
        copy->Serialize(ar);
        if (!ar.ok())
            return {};
    }
    // The copy shows the language the original shows.
    if (CPMRLanguageFile *shown = screen.m_LanguageManager.GetSelectedLanguage())
        copy->m_LanguageManager.SelectLanguage(shown->m_map.m_primary, shown->m_map.m_secondary);
    else if (!copy->GetLanguages().empty())
        copy->m_LanguageManager.SelectLanguageFile(copy->GetLanguages().front().get());
    copy->PreparePreviewData();

    const Size client = ShownClientSize(PreviewClientSize(copy.get()), PreviewDesktopSize());
    CScreenCanvasWnd canvas(nullptr);
    // Must be set before show(): the canvas then counts as shown, with its children visible and
    // laid out, without a window flashing up.
    canvas.setAttribute(Qt::WA_DontShowOnScreen);
    canvas.setFixedSize(client.cx, client.cy);
    canvas.SetScreen(copy.get());
    // In design mode: the controls only show themselves.
    copy->CreateScreen(&canvas, true, Rect{0, 0, client.cx, client.cy}, 0);
    copy->CreateControlWindows(&canvas, {0, 0}, {0, 0});
    // Done before the grab, so that controls the screen hides are missing from the picture too.
    for (const auto &control : copy->m_Controls)
        control->SetVisible(control->m_Visible != 0);
    canvas.show();
    const QImage shown = canvas.grab().toImage();
    canvas.hide();
    // The whole preview window, as the author sees it: its frame and its
    // caption with the screen's window title around the screen.
    const QPixmap picture =
        shown.isNull() ? QPixmap()
                       : QPixmap::fromImage(WindowFramePainter::Framed(
                             shown, toQString(ScreenCaption(*copy)), IsAppThemed()));
    // The picture is finished, so the canvas lets go of the copy and the control windows are
    // destroyed while both objects still live. On return the canvas is destroyed before the copy,
    // being declared after it.
    canvas.SetScreen(nullptr);
    copy->DestroyControlWindows();
    copy->m_FocusWindow = nullptr;
    canvas.DestroyWindow();
    return picture;
}

StylePreviewWidget::StylePreviewWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(170, 140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void StylePreviewWidget::ShowScreen(CPMRScreenBase *screen)
{
    // Refresh reads through this pointer, so null or another screen must be given before the old
    // one is destroyed and Refresh runs again.
    m_screen = screen;
    Refresh();
}

void StylePreviewWidget::Refresh()
{
    m_picture = m_screen != nullptr ? renderScreenPicture(*m_screen) : QPixmap();
    update();
}

void StylePreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // One pixel smaller, because drawRect with a thin pen reaches one pixel past the width and
    // height and would lose its right and bottom lines.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(Qt::black);
    painter.drawRect(frame);
    if (m_picture.isNull())
        return;
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // In logical pixels: a picture of 1600 x 1200 at ratio 2 counts as 800 x 600. In an inner area
    // of 400 x 400 it shrinks to 400 x 300, and the target then starts 50 below the inner top.
    QSize size = m_picture.size() / m_picture.devicePixelRatio();
    if (size.width() > inner.width() || size.height() > inner.height())
        size.scale(inner.size(), Qt::KeepAspectRatio);
    const QRect target(inner.left() + (inner.width() - size.width()) / 2,
                       inner.top() + (inner.height() - size.height()) / 2, size.width(),
                       size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

} // namespace pm

/*
 * Shows one screen's picture from a cache keyed by the screen's identity string, capturing it on a
 * miss. ShowScreen picks or makes the entry and paintEvent scales and draws it. m_current points
 * into m_cache, so whatever removes an entry must also reset that pointer.
 */
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"

#include "desktop/screens/editor/core/thumbnails/ThumbnailGeometry.h"
#include "desktop/screens/editor/thumbnails/CGetScreenShotInvisible.h"

#include <QPainter>
#include <QPalette>

CScreenPreviewWindow::CScreenPreviewWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScreenPreview"));
    setMinimumSize(60, 40);
}

CScreenPreviewWindow::~CScreenPreviewWindow() = default;

void CScreenPreviewWindow::ShowScreen(CPMRScreenBase *screen)
{
    if (screen == nullptr) {
        m_current = nullptr;
        update();
        return;
    }
    const std::string identity = pm::screenIdentity(*screen);
    for (const auto &entry : m_cache) {
        // An empty identity never matches, as it could not tell two screens apart.
        if (!identity.empty() && entry->identity == identity) {
            m_current = entry.get();
            update();
            return;
        }
    }
    auto entry = std::make_unique<CScreenPreviewData>();
    entry->identity = identity;
    entry->full = CGetScreenShotInvisible::Capture(this, *screen, m_document);
    // Failed captures count too.
    ++m_captures;
    // A failed picture is not cached, so the next ShowScreen tries again. One without an identity
    // is neither kept nor shown.
    if (entry->full.isNull() || identity.empty()) {
        m_current = nullptr;
    } else {
        // The entry lives on the heap, so this pointer stays valid when the vector grows or the
        // entry moves into it.
        m_current = entry.get();
        m_cache.push_back(std::move(entry));
    }
    update();
}

void CScreenPreviewWindow::ClearPreviews()
{
    // No repaint is asked for here; ShowScreen does that when it follows.
    m_current = nullptr;
    m_cache.clear();
}

void CScreenPreviewWindow::DropCurrent()
{
    if (m_current == nullptr)
        return;
    // The pointer is reset only after the erase, which compares against it.
    std::erase_if(m_cache, [this](const auto &entry) { return entry.get() == m_current; });
    m_current = nullptr;
    update();
}

void CScreenPreviewWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    // A one-pixel sunken frame.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    if (m_current == nullptr)
        return;
    const pm::ThumbnailPlacement at = pm::placeThumbnail(
        area.width(), area.height(), m_current->full.width(), m_current->full.height());
    if (at.width <= 0 || at.height <= 0)
        return;
    const QSize size(at.width, at.height);
    // The scaled image is kept with its size, so repaints reuse it until the window's size changes
    // the fit. At full size it simply shares the original image.
    if (m_current->scaled.isNull() || m_current->scaledSize != size) {
        m_current->scaled = size == m_current->full.size()
                                ? m_current->full
                                : m_current->full.scaled(size, Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation);
        m_current->scaledSize = size;
    }
    painter.drawImage(at.x, at.y, m_current->scaled);
}

/*
 * Shows HTML in a text browser whose document answers each resource request with an empty value
 * and counts it. The constructor installs that document before any page can be loaded. ShowBlank
 * empties the page and later tells the screen, which can then call LoadHtml.
 */
#include "desktop/screens/editor/windows/edits/CPMRHtmlView.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QTextDocument>
#include <QTextFormat>
#include <QTimer>

#include <algorithm>

namespace pm {

namespace {

// A document that loads nothing from anywhere: its resources stay empty and
// its pictures are never read.
class SealedTextDocument final : public QTextDocument
{
public:
    explicit SealedTextDocument(QObject *parent) : QTextDocument(parent)
    {
        // The layout brings its own picture handler; registering for the same object type replaces
        // it.
        documentLayout()->registerHandler(QTextFormat::ImageObject, new UnloadedPicture(this));
    }
    int refused = 0;

protected:
    QVariant loadResource(int, const QUrl &) override
    {
        ++refused;
        return {};
    }
};

} // namespace

QSizeF UnloadedPicture::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QTextImageFormat picture = format.toImageFormat();
    // An unnamed size reads as 0, so a picture with width 120 and no height takes 120 by 0.
    return {std::max(0.0, picture.width()), std::max(0.0, picture.height())};
}

void UnloadedPicture::drawObject(QPainter *, const QRectF &, QTextDocument *, int,
                                 const QTextFormat &)
{
}

CPMRHtmlView::CPMRHtmlView()
{
    setDocument(new SealedTextDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

QVariant CPMRHtmlView::loadResource(int, const QUrl &)
{
    return {};
}

int CPMRHtmlView::RefusedResources() const
{
    const auto *sealed = dynamic_cast<const SealedTextDocument *>(document());
    return sealed ? sealed->refused : 0;
}

bool CPMRHtmlView::LoadHtml(std::string_view html)
{
    // False tells the caller that the text was not shown.
    if (!HasDocument())
        return false;
    setHtml(toQString(html));
    return true;
}

void CPMRHtmlView::ShowBlank()
{
    clear();
    QPointer<CPMRHtmlView> self(this);
    // Queued, so ShowBlank returns before the screen is called; by then the window may be gone,
    // hence the checks.
    QTimer::singleShot(0, this, [self] {
        if (self && self->IsWindow() && self->Screen())
            self->Screen()->OnDocumentComplete(self->GetDlgCtrlID());
    });
}

} // namespace pm

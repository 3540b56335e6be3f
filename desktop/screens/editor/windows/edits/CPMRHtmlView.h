#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/HtmlViewWindow.h"

#include <QTextBrowser>
#include <QTextObjectInterface>

namespace pm {

// Stands in for every picture of the HTML window's page: it keeps the place
// the page gives it (a width and height the page names) and draws nothing.
// Qt's own picture reads a name its resources do not give as a file, in the
// working folder too and with guessed extensions; this one asks for nothing.
class UnloadedPicture final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;
};

// The HTML window of a scrolling text. It shows the HTML it is given and
// nothing else: it loads no resource (no file, no image, no style sheet,
// nothing from the network, whatever the name) and follows no link; a
// picture keeps only the place the page gives it. A blank page is complete once the events
// waiting before it are handled; the screen's window then hears of it, and
// loads the control's waiting text.
class CPMRHtmlView final : public ScreenWidget<QTextBrowser, HtmlViewWindow>
{
public:
    CPMRHtmlView();

    bool HasDocument() const override { return IsWindow(); }
    bool LoadHtml(std::string_view html) override;
    void ShowBlank() override;
    QVariant loadResource(int type, const QUrl &name) override;

    // How many resources the shown HTML asked for (and did not get): style
    // sheets and background pictures; a picture asks for nothing.
    int RefusedResources() const;
};

} // namespace pm

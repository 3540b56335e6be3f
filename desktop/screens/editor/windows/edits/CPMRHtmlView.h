#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/HtmlViewWindow.h"

#include <QTextBrowser>

namespace pm {

// The HTML window of a scrolling text. It shows the HTML it is given and
// nothing else: it loads no resource (no file, no image, nothing from the
// network) and follows no link. A blank page is complete once the events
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

    // How many resources the shown HTML asked for (and did not get).
    int RefusedResources() const;
};

} // namespace pm

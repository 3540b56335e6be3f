#pragma once

#include "project/screens/windows/ScreenWindow.h"

namespace pm {

// The HTML window of a scrolling text. It shows the HTML text it is given and
// nothing else: it runs no scripts and loads nothing from elsewhere.
class HtmlViewWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::HtmlView; }

    // Whether the view has a document to load text into.
    virtual bool HasDocument() const = 0;
    // Replaces the shown document by the text; false when the view has no
    // document.
    virtual bool LoadHtml(std::string_view html) = 0;
    // Shows an empty page.
    virtual void ShowBlank() = 0;
};

} // namespace pm

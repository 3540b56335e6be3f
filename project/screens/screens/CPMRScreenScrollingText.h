#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"

// The Scrolling Text screen (type 105): one scrolling text filling the control
// area, with its text given in the language tables or read from a file named
// there.
class CPMRScreenScrollingText : public CPMRScreenNavigateBtnsBase
{
public:
    static constexpr int kTypeCode = 105;
    static constexpr int kScrollingTextId = 400;

    CPMRScreenScrollingText();
    ~CPMRScreenScrollingText() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void ResetToDefaults() override;
    // Takes the text, or the named file's text (or the file's error), and
    // places the scrolling text in the control area.
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
};

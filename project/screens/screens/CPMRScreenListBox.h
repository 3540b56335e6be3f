#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"

// Shows a list of options, the lines of one language message, between a top
// and a bottom instruction text. It stores nothing of its own.
class CPMRScreenListBox : public CPMRScreenNavigateBtnsBase
{
public:
    static constexpr int kTypeCode = 160;
    static constexpr int kTopTextId = 203;
    static constexpr int kBottomTextId = 204;
    static constexpr int kListId = 1400;

    CPMRScreenListBox();
    ~CPMRScreenListBox() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void ResetToDefaults() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;

private:
    void layOut(pm::ScreenWindow *window);
};

#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"

// The Static Text screen (type 100): a heading over a body text, filling the
// control area.
class CPMRScreenStaticText : public CPMRScreenNavigateBtnsBase
{
public:
    static constexpr int kTypeCode = 100;
    static constexpr int kBodyId = 200;
    static constexpr int kHeadingId = 300;
    // Between the heading and the body.
    static constexpr int kHeadingGap = 5;

    CPMRScreenStaticText();
    ~CPMRScreenStaticText() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void ResetToDefaults() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
};

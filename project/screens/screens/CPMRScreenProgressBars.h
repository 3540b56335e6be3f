#pragma once

#include "project/screens/screens/CPMRProgressScreenBase.h"

// The Progress Bars screen (type 130): an instruction text over two progress
// bars, each with two labels above it, stacked down the control area.
class CPMRScreenProgressBars : public CPMRProgressScreenBase
{
public:
    static constexpr int kTypeCode = 130;

    CPMRScreenProgressBars();
    ~CPMRScreenProgressBars() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The progress form, then record version 1.
    void Serialize(pm::Archive &ar) override;
    void ResetToDefaults() override;
    // Stacks the controls from the top; when they do not fit, the gaps shrink,
    // and when that is not enough they are stacked from the bottom and the
    // upper ones give way.
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
};

#pragma once

#include "project/screens/screens/CPMRProgressScreenBase.h"

// The Scrolling Text Progress screen (type 155): a scrolling text between a
// top and a bottom instruction text. The scrolling text keeps at least half
// of the control area; the instructions shrink to leave it that.
class CPMRScreenScrollingTextProgress : public CPMRProgressScreenBase
{
public:
    static constexpr int kTypeCode = 155;
    static constexpr int kTopInstructionsId = 203;
    static constexpr int kBottomInstructionsId = 204;
    static constexpr int kScrollingTextId = 400;

    CPMRScreenScrollingTextProgress();
    ~CPMRScreenScrollingTextProgress() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The progress form, then record version 1.
    void Serialize(pm::Archive &ar) override;
    void ResetToDefaults() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
};

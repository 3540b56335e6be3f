#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"

#include <cstdint>

// Shows a licence text, from the language tables or from a file named there,
// above two radio buttons to agree or not; the screen remembers which of the
// two is selected.
class CPMRScreenLicenseAgreement : public CPMRScreenNavigateBtnsBase
{
public:
    static constexpr int kTypeCode = 125;
    static constexpr int kTextId = 400;
    static constexpr int kAgreeId = 602;
    static constexpr int kDisagreeId = 603;

    CPMRScreenLicenseAgreement();
    ~CPMRScreenLicenseAgreement() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base form, then record version 1 and Checked.
    void Serialize(pm::Archive &ar) override;
    // Checked keeps its value.
    void ResetToDefaults() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    // Remembers which button is selected in the live windows, then destroys
    // the windows.
    void DestroyControlWindows() override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;

    // 0: "agree" is selected; 1: "do not agree".
    std::int32_t m_Checked = 0;

private:
    void layOut(pm::ScreenWindow *window);
};

#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"

#include <string>

// Asks for the installation folder: instructions, a label, an edit field
// holding the folder with a browse button beside it, and the space required
// and available. The folder goes into a session variable. The layout fits
// the six controls into the control area and shrinks gaps and texts when the
// area is too small.
class CPMRScreenInstallFolder : public CPMRScreenNavigateBtnsBase
{
public:
    static constexpr int kTypeCode = 110;
    static constexpr int kTopTextId = 203;
    static constexpr int kLabelId = 211;
    static constexpr int kFolderEditId = 801;
    static constexpr int kBrowseButtonId = 110;
    static constexpr int kSpaceRequiredId = 208;
    static constexpr int kSpaceAvailableId = 207;

    CPMRScreenInstallFolder();
    ~CPMRScreenInstallFolder() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base form, then record version 1 and Variable.
    void Serialize(pm::Archive &ar) override;
    void ResetToDefaults() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;

    // The session variable that receives the folder.
    std::string m_Variable = "%AppFolder%";
    // The parent window of the last CreateScreen; not owned.
    pm::ScreenParentWindow *m_pScreenWnd = nullptr;

private:
    void layOut();
};

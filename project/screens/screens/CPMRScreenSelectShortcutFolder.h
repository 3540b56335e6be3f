#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"

#include <string>

// Asks for the name of the shortcut folder: instructions, a label, a combo box
// offering the existing shortcut folders, and two radio buttons choosing
// shortcuts for the current user or for all users. The name goes into a
// session variable. The layout fits the controls into the control area as the
// Install Folder screen does, with its own gaps and limits.
class CPMRScreenSelectShortcutFolder : public CPMRScreenNavigateBtnsBase
{
public:
    static constexpr int kTypeCode = 115;
    static constexpr int kTopTextId = 203;
    static constexpr int kLabelId = 211;
    static constexpr int kComboId = 501;
    static constexpr int kPerUserId = 600;
    static constexpr int kAllUsersId = 601;

    CPMRScreenSelectShortcutFolder();
    ~CPMRScreenSelectShortcutFolder() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base form, then record version 1 and NameVariable.
    void Serialize(pm::Archive &ar) override;
    void ResetToDefaults() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    // A missing message is ignored.
    void OnCtrlMessage(CScreenCtrlMsg *message) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;

    // The session variable that receives the folder name.
    std::string m_NameVariable = "%AppShortcutFolderName%";
    // The parent window of the last CreateScreen; not owned.
    pm::ScreenParentWindow *m_pScreenWnd = nullptr;

private:
    void layOut();
};

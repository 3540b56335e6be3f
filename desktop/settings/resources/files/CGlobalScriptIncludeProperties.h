#pragma once

#include "project/scripts/CGlobalIncludeLuaFileList.h"
#include "desktop/settings/resources/files/CFileConfigsDlg.h"

class CDesignDoc;

// One global script file: its name and configurations. OK checks the name
// with the project's path check and asks before a file of the same name
// (case ignored) is replaced.
class CGlobalScriptIncludeProperties : public CFileConfigsDlg
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "GLOBAL_SCRIPT_FILE_PROPERTIES";

    CGlobalScriptIncludeProperties(CDesignDoc *doc, QWidget *parent = nullptr);

    // The project's list (for the name check) and the entry edited (skipped).
    const CGlobalIncludeLuaFileList *m_pList = nullptr;
    const CGlobalIncludeLuaFile *m_pEditing = nullptr;
    // After OK: the entry the author agreed to replace, or null.
    CGlobalIncludeLuaFile *m_pReplace = nullptr;

protected:
    bool CheckAndRead() override;
    // Browse starts in the folder a script was last chosen from
    // ("Preferences"/"LastScriptFolder"), at first the program's
    // "Includes/Scripts" folder, and remembers the folder chosen.
    std::string BrowseFolder() const override;
    void Browsed(const std::string &path) override;

private:
    CDesignDoc *m_doc;
};

#pragma once

#include "project/scripts/CGlobalIncludeLuaFileList.h"
#include "desktop/settings/resources/CResourceListPage.h"

#include <functional>

class CDesignDoc;
class CGlobalScriptIncludeProperties;

namespace pm {
class SettingsProfile;
}

// The Script Files page: the project's global script files (edited in place)
// with Add, Remove, Edit, the moves, the clipboard, an undo history of its
// own, and Edit Script, which starts the configured script editor on the
// selected files. A file may be listed once only.
class CGlobalIncludesScriptFilesPage : public CResourceListPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "SCRIPT_FILES";
    using DialogRunner = std::function<int(CGlobalScriptIncludeProperties &)>;

    CGlobalIncludesScriptFilesPage(CDesignDoc &doc, const pm::SettingsProfile &profile,
                                   QWidget *parent = nullptr);

    bool OnKillActive() override;
    void OnAdd() override;
    void OnRemove() override;
    void OnProperties() override;
    void OnCopy() override;
    void OnPaste() override;
    bool CanPaste() const override;
    // Starts the configured editor with the selected files; true when started.
    bool OnEditScript();

    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    void AttachList() override;
    void UpdateOwnButtons() override;

private:
    CGlobalIncludeLuaFileList &files() const;
    int rowOf(const CGlobalIncludeLuaFile *file) const;

    CDesignDoc &m_doc;
    const pm::SettingsProfile &m_profile;
    DialogRunner m_runDialog;
    QPushButton *m_editScript = nullptr;
};

#pragma once

#include "project/settings/CPrimerFile.h"
#include "desktop/settings/resources/CResourceListPage.h"

#include <functional>

class CBuildConfigManager;
class CPrimerFilePropertiesDlg;

// The Primer Files page: the project's primer files (edited in place) with
// Add, Remove, Edit, the clipboard and an undo history of its own. Files
// whose names differ only in letter case cannot stay in the list: they would
// land in the same folder.
class CPrimerFilesPage : public CResourceListPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "PRIMER_FILES";
    // Runs the properties dialog the page prepared (tests answer it).
    using DialogRunner = std::function<int(CPrimerFilePropertiesDlg &)>;

    CPrimerFilesPage(CPrimerFileList &files, const CBuildConfigManager &configs,
                     QWidget *parent = nullptr);

    bool OnKillActive() override;
    void OnAdd() override;
    void OnProperties() override;
    void OnCopy() override;
    void OnPaste() override;
    bool CanPaste() const override;

    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

protected:
    void AttachList() override;

private:
    CPrimerFileList &m_files;
    const CBuildConfigManager &m_configs;
    DialogRunner m_runDialog;
};

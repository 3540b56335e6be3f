#pragma once

#include "project/files/CSetupFileData.h"

#include <functional>
#include <vector>

class CBWResizePropSheet;
class CDesignDoc;
class QWidget;

// Edits the properties of several selected entries of one file list at
// once: asks which kind to edit when files and folder references are mixed,
// fills the pages' holders from the entries of that kind, runs the sheet
// and, after OK, applies the holders to every one of them in list order,
// rechecks the files' font and COM registration flags (listing the files
// that lost one), marks the project modified and records one undo step.
class CMultiPropManager
{
public:
    // `entries`: the selected rows' entries in list order.
    CMultiPropManager(QWidget *parent, CDesignDoc &doc, std::vector<CSetupFileData *> entries);
    virtual ~CMultiPropManager() = default;

    // False only when nothing was edited (no document list holds the
    // entries); true otherwise, whatever the author chose.
    bool Run();
    // True when the entries were changed (the sheet was confirmed).
    bool Changed() const { return m_changed; }

    // 0 files only, 1 folder references only, 2 both.
    int ClassifySelection() const;
    // The sheets; true when confirmed.
    bool EditFiles();
    bool EditFolderReferences();

    // Runs while a sheet is up, before it is shown (tests use it to answer it).
    std::function<void(CBWResizePropSheet &)> m_onSheet;

private:
    bool edit(bool folderReferences);

    QWidget *m_parent;
    CDesignDoc &m_doc;
    std::vector<CSetupFileData *> m_entries;
    bool m_external = false;
    bool m_changed = false;
};

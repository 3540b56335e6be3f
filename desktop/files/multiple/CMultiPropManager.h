#pragma once

#include "project/files/CSetupFileData.h"

#include <vector>

class CDesignDoc;
class QWidget;

// Edits the properties of several selected entries of one file list at
// once: asks which kind to edit when files and folder references are mixed,
// fills the pages' holders from the entries of that kind, runs the sheet
// and, after OK, applies the holders to every one of them in list order,
// rechecks the files' font and COM registration flags (listing the files
// that lost one), marks the project modified and records one undo step (or
// leaves that to its caller).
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

    // After applying: the project marked modified, one undo step recorded and
    // the list's views told. Off when the caller finishes the change itself.
    bool m_bRecordChange = true;

private:
    bool edit(bool folderReferences);

    QWidget *m_parent;
    CDesignDoc &m_doc;
    std::vector<CSetupFileData *> m_entries;
    bool m_external = false;
    bool m_changed = false;
};

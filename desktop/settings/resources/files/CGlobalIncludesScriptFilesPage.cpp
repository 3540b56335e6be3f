/*
 * Shows the project's global script files as a list and works directly on the document's own
 * entries, not on copies. Add and Properties run a dialog on copied values and write them back
 * only on acceptance, then bring the rows into step with the document and record the change. Copy
 * and Paste exchange entries as clipboard text, and Edit Script passes the selected files to an
 * external editor. Leaving the page is refused while duplicate names are found.
 */
#include "desktop/settings/resources/files/CGlobalIncludesScriptFilesPage.h"

#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/text/ClipboardText.h"
#include "platform/ChildProcess.h"
#include "platform/HostFile.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/settings/resources/files/CGlobalScriptIncludeProperties.h"
#include "desktop/settings/resources/files/ScriptFilesClipboard.h"

#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <sys/stat.h>

CGlobalIncludesScriptFilesPage::CGlobalIncludesScriptFilesPage(CDesignDoc &doc,
                                                               const pm::SettingsProfile &profile,
                                                               QWidget *parent)
    : CResourceListPage(pm::scriptFileColumns(),
                        [](const pm::ArchiveObject *object, const std::string &heading) {
                            // Supplies the text of one cell, chosen by column heading. An object
                            // of another type or an unknown heading gives an empty string, so a
                            // heading renamed in the column list must be renamed here too or its
                            // cells go blank.
                            const auto *file = dynamic_cast<const CGlobalIncludeLuaFile *>(object);
                            if (file == nullptr)
                                return std::string();
                            if (heading == "Filename")
                                return file->m_Filename;
                            if (heading == "Build Configurations")
                                return pm::configNamesText(file->m_BuildConfigs);
                            return std::string();
                        },
                        Features{}, parent),
      m_doc(doc), m_profile(profile),
      m_runDialog([](CGlobalScriptIncludeProperties &dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("ScriptFilesPage"));
    setWindowTitle(QStringLiteral("Script Files"));
    m_list->setObjectName(QStringLiteral("ScriptFilesList"));
    addCommandButton(CmdAdd, QStringLiteral("Add"), QStringLiteral("&Add..."),
                     QStringLiteral("Add a script file"),
                     style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    addCommandButton(CmdRemove, QStringLiteral("Remove"), QStringLiteral("&Remove"),
                     QStringLiteral("Remove selected script file(s)"),
                     style()->standardIcon(QStyle::SP_DialogDiscardButton));
    addCommandButton(CmdProperties, QStringLiteral("Edit"), QStringLiteral("&Edit..."),
                     QStringLiteral("Edit selected script file"),
                     style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    addCommandButton(CmdMoveUp, QStringLiteral("Up"), QString(),
                     QStringLiteral("Move selected script file up"),
                     style()->standardIcon(QStyle::SP_ArrowUp));
    addCommandButton(CmdMoveDown, QStringLiteral("Down"), QString(),
                     QStringLiteral("Move selected script file down"),
                     style()->standardIcon(QStyle::SP_ArrowDown));
    addButtonStretch();
    m_editScript = addButton(QStringLiteral("EditScript"), QStringLiteral("Edit &Script..."),
                             QStringLiteral("Edit the selected item's script"),
                             style()->standardIcon(QStyle::SP_FileIcon),
                             [this] { OnEditScript(); });
}

CGlobalIncludeLuaFileList &CGlobalIncludesScriptFilesPage::files() const
{
    // m_doc is a reference, so this const method can still hand out the live list for changing.
    return m_doc.m_Content.m_GlobalIncludes;
}

void CGlobalIncludesScriptFilesPage::AttachList()
{
    m_list->AttachObjectList(files().GetFiles());
}

void CGlobalIncludesScriptFilesPage::UpdateOwnButtons()
{
    // One or more rows will do, since OnEditScript takes the whole selection, whereas OnProperties
    // needs exactly one.
    m_editScript->setEnabled(m_list->GetSelectedCount() > 0);
}

// Looks for the object itself, not its name, because two rows can hold the same name. Returns -1
// when no row shows it.
int CGlobalIncludesScriptFilesPage::rowOf(const CGlobalIncludeLuaFile *file) const
{
    for (int row = 0; row < m_list->GetRowCount(); ++row) {
        if (m_list->GetRowObject(row) == file)
            return row;
    }
    return -1;
}

void CGlobalIncludesScriptFilesPage::OnAdd()
{
    CGlobalScriptIncludeProperties dialog(&m_doc, this);
    dialog.m_pConfigManager = &m_doc.m_Content.m_BuildConfigs;
    CBuildConfigManager::ResetToAll(dialog.m_BuildConfigs);
    dialog.m_pList = &files();
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    // A non-null m_pReplace is an existing entry that the new values overwrite in place, so it
    // keeps its position and no second entry is added.
    CGlobalIncludeLuaFile *target = dialog.m_pReplace;
    if (target == nullptr) {
        files().GetFiles().push_back(std::make_unique<CGlobalIncludeLuaFile>());
        // The object is held by a unique_ptr, so this pointer stays valid even if the vector later
        // moves its elements.
        target = files().GetFiles().back().get();
    }
    // With 0 here OnRemove takes the entry out without its extra question, even if the overwritten
    // entry held another value.
    target->m_BWReq = 0;
    target->m_Filename = dialog.m_Path;
    target->m_BuildConfigs = dialog.m_BuildConfigs;
    // A new entry only needs one more row at the end: with three rows present it goes in at index
    // 3, matching the push_back above. An overwritten entry already has a row, so the list is
    // refilled to show its new text.
    if (dialog.m_pReplace == nullptr) {
        InsertAndSelect(target, m_list->GetRowCount());
        return;
    }
    m_list->FillList();
    // If the row isn't found, max turns the -1 into row 0.
    m_list->SelectRow(std::max(0, rowOf(target)));
    m_list->setFocus();
    m_list->RecordChange();
}

void CGlobalIncludesScriptFilesPage::OnProperties()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    auto *file = dynamic_cast<CGlobalIncludeLuaFile *>(m_list->GetSelectedObject());
    if (file == nullptr)
        return;
    CGlobalScriptIncludeProperties dialog(&m_doc, this);
    dialog.m_Path = file->m_Filename;
    dialog.m_BuildConfigs = file->m_BuildConfigs;
    dialog.m_pConfigManager = &m_doc.m_Content.m_BuildConfigs;
    dialog.m_pList = &files();
    dialog.m_pEditing = file;
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    file->m_Filename = dialog.m_Path;
    file->m_BuildConfigs = dialog.m_BuildConfigs;
    // The edited entry stays and the one it replaces goes. Comparing with file keeps the entry
    // just written from being deleted.
    if (dialog.m_pReplace != nullptr && dialog.m_pReplace != file)
        m_list->DeleteObject(dialog.m_pReplace);
    m_list->RecordChange();
    m_list->FillList();
    // The row is looked up again because a deletion above it shifts it: an entry at row 4 that
    // replaces the one at row 2 ends up at row 3.
    m_list->SelectRow(std::max(0, rowOf(file)));
}

void CGlobalIncludesScriptFilesPage::OnRemove()
{
    // Names are gathered from the whole list, not just the selection, so the count below shows
    // whether another entry has the same name.
    std::vector<std::string> names;
    for (const auto &file : files().GetFiles())
        names.push_back(file->m_Filename);
    for (pm::ArchiveObject *object : SelectedObjects()) {
        const auto *file = dynamic_cast<const CGlobalIncludeLuaFile *>(object);
        if (file == nullptr || file->m_BWReq == 0)
            continue;
        const auto listed = std::count_if(names.begin(), names.end(), [file](const auto &n) {
            return pm::equalsNoCaseName(n, file->m_Filename);
        });
        // The question comes only for the sole entry of its name: one match asks, two matches
        // don't. Answering no returns before the base class removes anything, so entries already
        // confirmed in this loop stay too.
        if (listed == 1
            && !pm::askYesNoBox(this,
                                pm::toQString(pm::formatWith(pm::kAutomaticScriptRemove,
                                                             file->m_Filename)),
                                QStringLiteral("Confirm"), false))
            return;
    }
    CResourceListPage::OnRemove();
}

void CGlobalIncludesScriptFilesPage::OnCopy()
{
    std::vector<const CGlobalIncludeLuaFile *> files;
    for (pm::ArchiveObject *object : SelectedObjects()) {
        if (const auto *file = dynamic_cast<const CGlobalIncludeLuaFile *>(object))
            files.push_back(file);
    }
    const std::string text = pm::writeClipboardScriptFiles(files);
    // With nothing to write, the clipboard keeps what it had.
    if (!text.empty())
        SetClipboardText(text);
}

bool CGlobalIncludesScriptFilesPage::CanPaste() const
{
    return IsClipboardXmlOf(pm::kScriptFilesRoot);
}

void CGlobalIncludesScriptFilesPage::OnPaste()
{
    if (!CanPaste())
        return;
    std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> pasted;
    // CanPaste looks only at the kind of clipboard text, so the entries are read in full before
    // the list is touched. The empty test also matters further down, where rows.back() needs at
    // least one row.
    if (!pm::readClipboardScriptFiles(GetClipboardText(), pasted).ok() || pasted.empty())
        return;
    pm::WaitCursor wait;
    auto &list = files().GetFiles();
    int index = m_list->GetInsertIndex();
    std::vector<int> rows;
    for (auto &file : pasted) {
        // The plain pointer is taken before the move, because file is null afterwards and the row
        // still needs the object.
        CGlobalIncludeLuaFile *object = file.get();
        // The position is capped at the list's size, so a larger index appends instead of running
        // past the end. With index 2 and two pasted files, they land at 2 and 3 in clipboard
        // order, and both rows are selected afterwards.
        list.insert(list.begin() + std::min<std::ptrdiff_t>(index, list.size()), std::move(file));
        m_list->InsertObject(object, index);
        rows.push_back(index++);
    }
    m_list->SelectRows(rows, rows.back());
    m_list->RecordChange();
}

// Turns the selected files into paths and starts the configured editor once with all of them.
// False means there was no file to open, no editor command, or a failed start; true says only that
// the editor started, not that a script was changed.
bool CGlobalIncludesScriptFilesPage::OnEditScript()
{
    std::vector<std::string> names;
    const pm::HostPath scripts = pm::HostPath::fromNative(
        files().GetBrowseFolder([this] { return m_doc.ProgramFolder(); }));
    for (pm::ArchiveObject *object : SelectedObjects()) {
        const auto *file = dynamic_cast<const CGlobalIncludeLuaFile *>(object);
        if (file == nullptr)
            continue;
        // The file the build reads: the project's path (a relative one below
        // the project's folder, never the folder the designer was started
        // in), else the name below the scripts folder.
        const pm::HostPath own = m_doc.HostPathOf(file->m_Filename);
        const pm::StoredPath name(m_doc.m_Constants.ExpandVariables(file->m_Filename));
        const pm::HostPath below = scripts / pm::StoredPathResolver().resolve(name).native();
        // The scripts folder wins only when the project's path is missing and the file exists
        // there. If neither exists, the project's path is used. The reference is bound to one of
        // the two locals above, so both must stay in scope while it is in use.
        const pm::HostPath &chosen =
            !pm::pathExists(own) && pm::pathExists(below) ? below : own;
        // The editor reads and writes the file by its path: one that another
        // user's link stands on the way to is not its to change.
        struct stat info {};
        // Only a refused link drops the file here. Another failure, such as a missing file, lets
        // the path go on to the editor.
        if (const pm::Status looked = pm::lookAtFile(chosen, info); pm::isRefusedLink(looked)) {
            pm::showMessageBox(this,
                               pm::toQString(pm::formatWith(pm::kScriptBehindOthersLink,
                                                            looked.message())),
                               QStringLiteral("Notice"), pm::MessageIcon::Warning);
            // Skips this file alone; the rest of the selection can still be opened.
            continue;
        }
        names.push_back(chosen.native());
    }
    // Reached with no names when nothing usable was selected or each file was refused above, so no
    // editor is started.
    if (names.empty())
        return false;
    const std::vector<std::string> words = pm::scriptEditorCommand(
        m_profile.GetProfileString(pm::kScriptEditorSection, pm::kScriptEditorKey, ""), names);
    if (words.empty()) {
        pm::showMessageBox(this, QString::fromLatin1(pm::kNoScriptEditor),
                           QStringLiteral("Notice"), pm::MessageIcon::Warning);
        return false;
    }
    // Each name is an argument of its own; no shell sees them.
    pm::ChildProcess editor;
    // The first word is the program and the rest are its arguments. The empty test above is what
    // makes front() and begin() + 1 valid.
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    if (editor.start(words.front(), arguments, {}, false) != 0) {
        pm::showMessageBox(this, pm::toQString(pm::formatWith(pm::kScriptEditorFailed,
                                                              words.front())),
                           QStringLiteral("Notice"), pm::MessageIcon::Warning);
        return false;
    }
    // The editor runs on its own; the page does not wait for it.
    editor.detach();
    return true;
}

bool CGlobalIncludesScriptFilesPage::OnKillActive()
{
    m_list->SelectNone();
    std::vector<std::string> names;
    for (const auto &file : files().GetFiles())
        names.push_back(file->m_Filename);
    // Names are gathered in list order, so a returned number serves both as the row to point out
    // and as the index of the name put in the message.
    const std::vector<int> rows = pm::firstDuplicateRows(names);
    if (rows.empty())
        return true;
    return RefuseRows(rows, pm::formatWith(pm::kScriptDuplicate,
                                           names[static_cast<std::size_t>(rows.front())]),
                      pm::kScriptDuplicateCaption);
}

/*
 * Edits the project's primer files directly in m_files, while the list control shows the same
 * objects. Add and Edit fill a properties dialog, run it through m_runDialog and copy its members
 * back only when it is accepted. Paste reads into a list of its own before it touches the project.
 * Each change ends with RecordChange on the list control, which feeds the page's undo history.
 * Duplicate names are asked about in the dialog and checked once more in OnKillActive, because
 * pasting does not compare names.
 */
#include "desktop/settings/resources/files/CPrimerFilesPage.h"

#include "foundation/text/ClipboardText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/settings/resources/files/CPrimerFilePropertiesDlg.h"

#include <QStyle>

#include <algorithm>

namespace {

// Name i belongs to files[i], so an index found in the result can be used directly on the file
// list.
std::vector<std::string> fileNames(const CPrimerFileList &files)
{
    std::vector<std::string> names;
    for (const auto &file : files)
        names.push_back(pm::primerFileName(file->m_SourcePath));
    return names;
}

} // namespace

CPrimerFilesPage::CPrimerFilesPage(CPrimerFileList &files, const CBuildConfigManager &configs,
                                   QWidget *parent)
    : CResourceListPage(pm::primerFileColumns(),
                        [](const pm::ArchiveObject *object, const std::string &heading) {
                            // An object of another type gets an empty cell instead of being read
                            // as a primer file.
                            const auto *file = dynamic_cast<const CPrimerFile *>(object);
                            return file != nullptr ? pm::primerFileCellText(*file, heading)
                                                   : std::string();
                        },
                        Features{true, false, true, true}, parent),
      m_files(files), m_configs(configs),
      m_runDialog([](CPrimerFilePropertiesDlg &dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("PrimerFilesPage"));
    setWindowTitle(QStringLiteral("Primer Files"));
    m_list->setObjectName(QStringLiteral("PrimerFilesList"));
    addCommandButton(CmdAdd, QStringLiteral("Add"), QStringLiteral("&Add..."),
                     QStringLiteral("Add a primer file"),
                     style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    addCommandButton(CmdRemove, QStringLiteral("Remove"), QStringLiteral("&Remove"),
                     QStringLiteral("Remove selected primer file(s)"),
                     style()->standardIcon(QStyle::SP_DialogDiscardButton));
    addCommandButton(CmdProperties, QStringLiteral("Edit"), QStringLiteral("&Edit..."),
                     QStringLiteral("Edit selected primer file"),
                     style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    addButtonStretch();
}

void CPrimerFilesPage::AttachList()
{
    m_list->AttachObjectList(m_files);
}

// Either overwrites the entry the dialog agreed to replace or appends a new one. m_pEditing stays
// null in the dialog, so every existing entry takes part in the name check.
void CPrimerFilesPage::OnAdd()
{
    CPrimerFilePropertiesDlg dialog(this);
    dialog.m_pConfigManager = &m_configs;
    CBuildConfigManager::ResetToAll(dialog.m_BuildConfigs);
    dialog.m_pList = &m_files;
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    CPrimerFile *target = nullptr;
    int row = 0;
    // Replacing reuses the existing object, so the entry keeps its place in the list and pointers
    // to it stay valid.
    if (dialog.m_Replace >= 0 && dialog.m_Replace < static_cast<int>(m_files.size())) {
        target = m_files[static_cast<std::size_t>(dialog.m_Replace)].get();
    } else {
        m_files.push_back(std::make_unique<CPrimerFile>());
        target = m_files.back().get();
    }
    target->m_SourcePath = dialog.m_Path;
    target->m_DeleteOnExit = dialog.m_DeleteOnExit ? 1 : 0;
    target->m_NeededByUninstall = dialog.m_NeededByUninstall ? 1 : 0;
    target->m_BuildConfigs = dialog.m_BuildConfigs;
    // A replaced entry has no new row to insert, so the rows are filled again and the entry is
    // found by its name. The max turns a negative "not found" result into row 0.
    if (dialog.m_Replace >= 0) {
        row = std::max(0, pm::findSameKey(fileNames(m_files), pm::primerFileName(dialog.m_Path),
                                          -1));
        m_list->FillList();
        m_list->SelectRow(row);
        m_list->setFocus();
        m_list->RecordChange();
    } else {
        // The new object was appended to m_files, so it goes in at the row count, which is the end
        // of the list as well.
        InsertAndSelect(target, m_list->GetRowCount());
    }
}

void CPrimerFilesPage::OnProperties()
{
    // Edit needs exactly one selected row; with none or several it does nothing.
    if (m_list->GetSelectedCount() != 1)
        return;
    auto *file = dynamic_cast<CPrimerFile *>(m_list->GetSelectedObject());
    if (file == nullptr)
        return;
    // Taken before the dialog runs, as a fallback for the selection at the end.
    const int row = m_list->GetInsertIndex();
    CPrimerFilePropertiesDlg dialog(this);
    dialog.m_Path = file->m_SourcePath;
    dialog.m_DeleteOnExit = file->m_DeleteOnExit != 0;
    dialog.m_NeededByUninstall = file->m_NeededByUninstall != 0;
    dialog.m_BuildConfigs = file->m_BuildConfigs;
    dialog.m_pConfigManager = &m_configs;
    dialog.m_pList = &m_files;
    // Lets the name check pass over this entry, so that OK with an unchanged name does not ask to
    // replace the file with itself.
    dialog.m_pEditing = file;
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    file->m_SourcePath = dialog.m_Path;
    file->m_DeleteOnExit = dialog.m_DeleteOnExit ? 1 : 0;
    file->m_NeededByUninstall = dialog.m_NeededByUninstall ? 1 : 0;
    file->m_BuildConfigs = dialog.m_BuildConfigs;
    // The index is used while m_files is still as the dialog saw it, and the comparison with file
    // keeps the edited entry from being deleted.
    if (dialog.m_Replace >= 0 && dialog.m_Replace < static_cast<int>(m_files.size())
        && m_files[static_cast<std::size_t>(dialog.m_Replace)].get() != file)
        m_list->DeleteObject(m_files[static_cast<std::size_t>(dialog.m_Replace)].get());
    m_list->RecordChange();
    m_list->FillList();
    const int count = m_list->GetRowCount();
    // Removing the replaced entry can shift the edited one: if it was at 2 and entry 0 goes, it is
    // now at 1. It is therefore searched by address. If it is not found, the distance equals the
    // size of m_files, and the old row, held to the last one, is used.
    const int again = static_cast<int>(std::find_if(m_files.begin(), m_files.end(),
                                                    [file](const auto &f) {
                                                        return f.get() == file;
                                                    }) - m_files.begin());
    m_list->SelectRow(again < count ? again : std::min(row, count - 1));
}

void CPrimerFilesPage::OnCopy()
{
    std::vector<const CPrimerFile *> files;
    for (pm::ArchiveObject *object : SelectedObjects()) {
        if (const auto *file = dynamic_cast<const CPrimerFile *>(object))
            files.push_back(file);
    }
    // An empty text is not put on the clipboard, so what was there before stays.
    const std::string text = pm::writeClipboardPrimerFiles(files);
    if (!text.empty())
        SetClipboardText(text);
}

bool CPrimerFilesPage::CanPaste() const
{
    return IsClipboardXmlOf(pm::kPrimerFilesRoot);
}

void CPrimerFilesPage::OnPaste()
{
    // Checked here too, so a call made while the command is unavailable has no effect.
    if (!CanPaste())
        return;
    // Reading goes into a separate list, so text that fails to parse leaves the project's files
    // untouched.
    CPrimerFileList pasted;
    if (!pm::readClipboardPrimerFiles(GetClipboardText(), pasted).ok())
        return;
    pm::WaitCursor wait;
    int index = m_list->GetInsertIndex();
    std::vector<int> rows;
    for (auto &file : pasted) {
        // The address is kept before the move, which leaves file null; the list control still
        // needs it afterwards.
        CPrimerFile *object = file.get();
        const auto at = m_files.begin() + std::min<std::ptrdiff_t>(index, m_files.size());
        m_files.insert(at, std::move(file));
        m_list->InsertObject(object, index);
        rows.push_back(index);
        // Moving on by one keeps the pasted order: three files pasted at row 2 take rows 2, 3 and
        // 4.
        ++index;
    }
    // Text that parsed but held no readable file changes nothing, so no undo step is recorded.
    if (rows.empty())
        return;
    m_list->SelectRows(rows, rows.back());
    // After the loop index is one past the last pasted row, so the row below is scrolled into view
    // too, or the last row when there is none.
    m_list->scrollTo(m_list->model()->index(std::min(index, m_list->GetRowCount() - 1), 0));
    m_list->RecordChange();
}

bool CPrimerFilesPage::OnKillActive()
{
    m_list->SelectNone();
    // An empty result lets the page be left. Otherwise the first row supplies the name for the
    // message, and RefuseRows gives the answer to return.
    const std::vector<int> rows = pm::firstDuplicateRows(fileNames(m_files));
    if (rows.empty())
        return true;
    const std::string name =
        pm::primerFileName(m_files[static_cast<std::size_t>(rows.front())]->m_SourcePath);
    return RefuseRows(rows, pm::formatWith(pm::kPrimerDuplicate, name),
                      pm::kPrimerDuplicateCaption);
}

// The backup around a control's property dialog. The dialog writes into the
// control, its record and the screen's language tables as the author works;
// Cancel puts their archived forms back into the same objects, so that the
// page, the canvas and the other pages of the sheet keep pointing at live
// controls.
#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"

#include "project/screens/controls/CCustomCtrlInfo.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"

namespace pm {

namespace {

constexpr std::size_t kBackupGrowBytes = 0x8000;

std::string store(ArchiveObject &object)
{
    MemoryFile file(kBackupGrowBytes);
    {
        Archive ar(file, Archive::Store);
        object.Serialize(ar);
    }
    return std::string(file.bytes());
}

void restore(ArchiveObject &object, const std::string &bytes)
{
    MemoryFile file(bytes, kBackupGrowBytes);
    Archive ar(file, Archive::Load);
    object.Serialize(ar);
}

} // namespace

struct CustomScreenEditor::DialogBackup
{
    CPMRCtrlBase *control = nullptr;
    int id = 0;
    std::string controlBytes;
    bool hadRecord = false;
    std::string recordBytes;
    std::vector<CPMRLanguageFile *> tables;
    std::vector<std::string> tableBytes;
};

void CustomScreenEditor::BeginControlDialog(CPMRCtrlBase &control)
{
    auto backup = std::make_shared<DialogBackup>();
    backup->control = &control;
    backup->id = control.m_ID;
    backup->controlBytes = store(control);
    if (CustomCtrlRecords *custom = records()) {
        if (CCustomCtrlInfo *record = custom->FindCtrlInfo(control.m_ID)) {
            backup->hadRecord = true;
            backup->recordBytes = store(*record);
        }
    }
    for (const auto &table : m_screen.GetLanguages()) {
        backup->tables.push_back(table.get());
        backup->tableBytes.push_back(store(*table));
    }
    m_backup = std::move(backup);
}

void CustomScreenEditor::EndControlDialog(bool confirmed)
{
    std::shared_ptr<DialogBackup> backup = std::move(m_backup);
    if (!backup)
        return;
    CPMRCtrlBase *control = backup->control;
    if (!confirmed && control) {
        // Only what the dialog could touch goes back: the selection, design
        // mode, window and drawing offset of the control stay as they are.
        const std::int32_t selected = control->m_Selected;
        const std::int32_t designMode = control->m_DesignMode;
        restore(*control, backup->controlBytes);
        control->m_Selected = selected;
        control->m_DesignMode = designMode;
        if (backup->hadRecord) {
            if (CustomCtrlRecords *custom = records()) {
                if (CCustomCtrlInfo *record = custom->FindCtrlInfo(backup->id))
                    restore(*record, backup->recordBytes);
            }
        }
        const auto &tables = m_screen.GetLanguages();
        for (std::size_t i = 0; i < backup->tables.size(); ++i) {
            const bool stillThere =
                i < tables.size() && tables[i].get() == backup->tables[i];
            if (stillThere)
                restore(*backup->tables[i], backup->tableBytes[i]);
        }
        control->LoadLanguageText(m_screen.m_LanguageManager);
    }
    if (m_notices) {
        m_notices->ControlDialogClosed();
        if (confirmed)
            m_notices->SelectionChanged(control, true);
    }
}

} // namespace pm

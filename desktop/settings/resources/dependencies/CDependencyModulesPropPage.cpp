/*
 * Edits the project's dependency modules directly in the list it is given, with no working copy of
 * its own. Add, Create and Import each build a module and pass it to appendModule, which gives it
 * to the project's list and shows its row; Paste inserts at the selection instead. Dialogs and
 * file choices go through the replaceable functions in m_run, so the commands hold only what
 * happens before and after them. Changes made to modules in place, by Export or Properties, are
 * followed by a redraw and RecordChange.
 */
#include "desktop/settings/resources/dependencies/CDependencyModulesPropPage.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/text/ClipboardText.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/settings/project/NamingDialogs.h"
#include "desktop/settings/resources/dependencies/CAddDependencyModuleDlg.h"
#include "desktop/settings/resources/dependencies/CDependencyPropsSheet.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

std::string chooseTemplateFile(QWidget *parent, bool save)
{
    using Pick = pm::HostFileRequest::Pick;
    return pm::chooseHostPath(parent,
                              {.nameFilters = {QStringLiteral("XML files (*.xml)"),
                                               QStringLiteral("All files (*)")},
                               .pick = save ? Pick::SaveFile : Pick::ExistingFile,
                               .defaultSuffix = QStringLiteral("xml")})
        .native();
}

// A module copied through its stored form; null when it does not read back.
std::unique_ptr<CSetupDependency> copyModule(CSetupDependency &module)
{
    // Serialize works in both directions, so writing to memory and reading back copies just what
    // the stored form holds. It also takes the module as non-const, even for storing.
    pm::MemoryFile file(8192);
    {
        // The storing archive ends with this block, before the file is rewound and read by the
        // second one.
        pm::Archive store(file, pm::Archive::Store);
        module.Serialize(store);
        if (!store.ok())
            return nullptr;
    }
    file.seekToBegin();
    auto copy = std::make_unique<CSetupDependency>();
    pm::Archive load(file, pm::Archive::Load);
    copy->Serialize(load);
    return load.ok() ? std::move(copy) : nullptr;
}

} // namespace

CDependencyModulesPropPage::CDependencyModulesPropPage(CSetupDependencyList &modules,
                                                       const CBuildConfigManager *configs,
                                                       const CPreferences *preferences,
                                                       QWidget *parent)
    : CResourceListPage(pm::dependencyModuleColumns(),
                        [](const pm::ArchiveObject *object, const std::string &heading) {
                            // An object of another type gives an empty cell.
                            const auto *module = dynamic_cast<const CSetupDependency *>(object);
                            return module != nullptr ? pm::dependencyCellText(*module, heading)
                                                     : std::string();
                        },
                        Features{}, parent),
      m_modules(modules), m_advanced(new QMenu(QStringLiteral("DEPENDENCY_MGR"), this))
{
    setObjectName(QStringLiteral("DependencyModulesPage"));
    setWindowTitle(QStringLiteral("Dependencies"));
    m_list->setObjectName(QStringLiteral("DependencyModulesList"));
    m_templates.LoadTemplates();
    // Defaults that DialogRunners() lets a caller replace. OnAdd and OnCreate call theirs without
    // a check, so a replacement must not be empty; an empty chooseFile merely counts as a
    // cancelled choice.
    m_run.add = [](CAddDependencyModuleDlg &dialog) { return dialog.exec(); };
    m_run.create = [](CNewDependencyModuleDlg &dialog) { return dialog.exec(); };
    m_run.chooseFile = chooseTemplateFile;
    // Without configurations the properties function stays empty, and that emptiness is what
    // UpdateOwnButtons and OnProperties test. The function keeps both pointers, so the
    // configurations and preferences must outlive the page.
    if (configs != nullptr) {
        m_run.properties = [this, configs, preferences](CSetupDependency &module) {
            return pm::runDependencyModuleProperties(this, module, *configs, preferences);
        };
    }

    addModuleAddRemoveButtons();
    addCommandButton(CmdProperties, QStringLiteral("Properties"), QStringLiteral("&Details..."),
                     QStringLiteral("See more details about the selected module"),
                     style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    addModuleMoveButtons();
    addButton(QStringLiteral("Advanced"), QStringLiteral("Ad&vanced"),
              QStringLiteral("Advanced options"),
              style()->standardIcon(QStyle::SP_FileDialogContentsView), [this] {
                  // The states are refreshed before the popup, so that the menu opens with Export
                  // matching the current selection.
                  UpdateButtons();
                  // The menu opens at the button's top-right corner.
                  QPushButton *button = Button(QStringLiteral("Advanced"));
                  m_advanced->popup(button->mapToGlobal(QPoint(button->width(), 0)));
              });
    addButtonStretch();
    addButton(QStringLiteral("MoreModules"), QStringLiteral("&More Modules..."),
              QStringLiteral("More modules on the Web"),
              style()->standardIcon(QStyle::SP_DriveNetIcon), [this] { OnMoreModules(); });

    // m_export is null up to here and UpdateOwnButtons uses it unchecked, so UpdateButtons must
    // not run earlier in this constructor.
    m_export = m_advanced->addAction(QStringLiteral("&Export Module..."));
    QAction *create = m_advanced->addAction(QStringLiteral("&Create New Module..."));
    QAction *import = m_advanced->addAction(QStringLiteral("&Browse Module..."));
    m_export->setData(int(CmdExport));
    create->setData(int(CmdCreate));
    import->setData(int(CmdImport));
    connect(m_export, &QAction::triggered, this, [this] { OnExport(); UpdateButtons(); });
    connect(create, &QAction::triggered, this, [this] { OnCreate(); UpdateButtons(); });
    connect(import, &QAction::triggered, this, [this] { OnImport(); UpdateButtons(); });
}

void CDependencyModulesPropPage::AttachList()
{
    m_list->AttachObjectList(m_modules);
}

void CDependencyModulesPropPage::UpdateOwnButtons()
{
    m_export->setEnabled(m_list->GetSelectedCount() == 1);
    // The module's properties open only where a sheet for them is given.
    if (!m_run.properties) {
        Command(CmdProperties)->setEnabled(false);
        Button(QStringLiteral("Properties"))->setEnabled(false);
    }
}

void CDependencyModulesPropPage::appendModule(std::unique_ptr<CSetupDependency> module)
{
    // The plain pointer is taken first, because the move on the next line leaves `module` empty.
    // From then on the project's list owns the object and the row only refers to it.
    CSetupDependency *added = module.get();
    m_modules.push_back(std::move(module));
    InsertAndSelect(added, m_list->GetRowCount());
}

void CDependencyModulesPropPage::OnAdd()
{
    // With no templates there is nothing to choose, so the user is told and the dialog is not
    // opened.
    if (m_templates.Templates().empty()) {
        pm::showMessageBox(this,
                           QString::fromLatin1(CDependencyModuleTemplateManager::kNoTemplates),
                           QStringLiteral("Notice"), pm::MessageIcon::Warning);
        return;
    }
    CAddDependencyModuleDlg dialog(m_templates.Templates(), this);
    // Chosen() is checked as well as the result, since a replaced runner may report Accepted
    // without a pick.
    if (m_run.add(dialog) != QDialog::Accepted || dialog.Chosen() == nullptr)
        return;
    // Chosen() is const while copyModule needs a module it can serialize, so the template is
    // looked up again by address. Comparing addresses also keeps two templates of the same name
    // apart.
    for (const auto &templ : m_templates.Templates()) {
        if (templ.get() != dialog.Chosen())
            continue;
        std::unique_ptr<CSetupDependency> copy = copyModule(*templ);
        // A template that cannot be copied adds nothing, and no message is shown.
        if (copy == nullptr)
            return;
        // The project's copy starts out in every configuration, whatever the template itself
        // listed.
        copy->m_BuildConfigs = {"All"};
        appendModule(std::move(copy));
        return;
    }
}

void CDependencyModulesPropPage::OnCreate()
{
    CNewDependencyModuleDlg dialog(this);
    dialog.NameEdit()->setText(QStringLiteral("New module"));
    // The result is read from m_strName and not from the edit, so both start with the same text.
    dialog.m_strName = QStringLiteral("New module");
    if (m_run.create(dialog) != QDialog::Accepted)
        return;
    auto module = std::make_unique<CSetupDependency>();
    module->m_Name = pm::toUtf8(dialog.m_strName);
    appendModule(std::move(module));
}

void CDependencyModulesPropPage::OnImport()
{
    const std::string path = m_run.chooseFile ? m_run.chooseFile(this, false) : std::string();
    if (!path.empty())
        OnImportFile(path);
}

void CDependencyModulesPropPage::OnImportFile(const std::string &path)
{
    // A module that was read goes in as it is: unlike in OnAdd, its configurations are not reset
    // to "All". A null result leaves the project's list untouched.
    std::unique_ptr<CSetupDependency> module =
        CDependencyModuleTemplateManager::ReadTemplateFile(path);
    if (module == nullptr) {
        pm::showMessageBox(
            this,
            pm::toQString(pm::formatWith(CDependencyModuleTemplateManager::kImportFailed, path) +
                          pm::refusedReadNote(pm::HostPath::fromNative(path))),
            QString::fromLatin1(CDependencyModuleTemplateManager::kImportFailedCaption),
            pm::MessageIcon::Warning);
        return;
    }
    appendModule(std::move(module));
}

void CDependencyModulesPropPage::OnExport()
{
    // Checked here too, because the method is public and can be called without the menu action,
    // whose enabled state would otherwise guard it.
    if (m_list->GetSelectedCount() != 1)
        return;
    const std::string path = m_run.chooseFile ? m_run.chooseFile(this, true) : std::string();
    if (!path.empty())
        OnExportFile(path);
}

void CDependencyModulesPropPage::OnExportFile(const std::string &path)
{
    auto *module = dynamic_cast<CSetupDependency *>(m_list->GetSelectedObject());
    if (module == nullptr)
        return;
    const QString caption = QString::fromLatin1(CDependencyModuleTemplateManager::kExportCaption);
    // The module takes the export's date only when the file was written.
    if (!CDependencyModuleTemplateManager::ExportModule(*module, path).ok()) {
        pm::showMessageBox(this,
                           QString::fromLatin1(CDependencyModuleTemplateManager::kExportFailed),
                           caption, pm::MessageIcon::Warning);
        return;
    }
    // The export changed the module's date, so its row is redrawn and the change recorded, both
    // only after a successful write.
    m_list->RedrawRow(m_list->GetInsertIndex());
    m_list->RecordChange();
    pm::showMessageBox(this, QString::fromLatin1(CDependencyModuleTemplateManager::kExported),
                       caption, pm::MessageIcon::Information);
    // Reloaded so that a file exported to where the templates are read from is offered by the next
    // Add.
    m_templates.LoadTemplates();
}

void CDependencyModulesPropPage::OnProperties()
{
    if (m_list->GetSelectedCount() != 1 || !m_run.properties)
        return;
    auto *module = dynamic_cast<CSetupDependency *>(m_list->GetSelectedObject());
    // False means nothing changed, so nothing is redrawn or recorded.
    if (module == nullptr || !m_run.properties(*module))
        return;
    for (int row = 0; row < m_list->GetRowCount(); ++row)
        m_list->RedrawRow(row);
    m_list->RecordChange();
}

void CDependencyModulesPropPage::OnCopy()
{
    std::vector<const CSetupDependency *> modules;
    for (pm::ArchiveObject *object : SelectedObjects()) {
        if (const auto *module = dynamic_cast<const CSetupDependency *>(object))
            modules.push_back(module);
    }
    const std::string text = pm::writeClipboardDependencies(modules);
    // With no text to write, the clipboard keeps what it held.
    if (!text.empty())
        SetClipboardText(text);
}

bool CDependencyModulesPropPage::CanPaste() const
{
    // Tests only what kind of XML the clipboard holds; the modules inside may still fail to read,
    // which OnPaste checks for itself.
    return IsClipboardXmlOf(pm::kDependencyModulesRoot);
}

void CDependencyModulesPropPage::OnPaste()
{
    if (!CanPaste())
        return;
    CSetupDependencyList pasted;
    if (!pm::readClipboardDependencies(GetClipboardText(), pasted).ok() || pasted.empty())
        return;
    pm::WaitCursor wait;
    // Each module goes in after the one before it. Pasting two at index 1 of a three-row list puts
    // them in rows 1 and 2, so `rows` is {1, 2} and `index` ends at 3.
    int index = m_list->GetInsertIndex();
    std::vector<int> rows;
    for (auto &module : pasted) {
        CSetupDependency *object = module.get();
        // The position in the vector is capped at its size, so an index past the end appends.
        m_modules.insert(m_modules.begin() + std::min<std::ptrdiff_t>(index, m_modules.size()),
                         std::move(module));
        m_list->InsertObject(object, index);
        rows.push_back(index++);
    }
    // The last pasted row gets the focus; rows.back() is valid because an empty paste returned
    // earlier.
    m_list->SelectRows(rows, rows.back());
    // `index` is now one past the last pasted row, so the row below the new ones is brought into
    // view too. After a paste at the end there is no such row, and the cap falls back to the last
    // one: with five rows, 5 becomes 4.
    m_list->scrollTo(m_list->model()->index(std::min(index, m_list->GetRowCount() - 1), 0));
    // Recorded once after the loop, so the paste counts as one change and not one for each module.
    m_list->RecordChange();
}

void CDependencyModulesPropPage::OnMoreModules()
{
    // The help that comes with the program says how modules are made, so the
    // page is there without a network; a page it cannot show is a file not
    // found (the shell's 2).
    if (!pm::showHelpTopic(kMoreModulesHelpKey))
        pm::showMessageBox(this, QString::fromLatin1(kWebFailed),
                           QStringLiteral("Error Opening Web Page"), pm::MessageIcon::Warning);
}

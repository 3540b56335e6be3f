/*
 * Lets an ordered list of module names be edited as full records. Attaching the list turns the
 * names into records owned by the page, filled from the installed modules or, where none is found,
 * holding the name alone. Adding and removing work on those records, and the caller's names stay
 * untouched until OnKillActive() replaces them with the names of the records.
 */
#include "desktop/settings/resources/runtime/CRuntimeModulesPropPage.h"

#include "platform/UserInteraction.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/runtime/CAddRuntimeModuleDlg.h"

#include <QPushButton>
#include <QStyle>

// The name list and the module manager are held by reference and must outlive the page: the names
// are read in AttachList() and written in OnKillActive().
CRuntimeModulesPropPage::CRuntimeModulesPropPage(std::vector<std::string> &names,
                                                 const CPMR7RuntimeModuleManager &installed,
                                                 std::string runtimesFolder, QWidget *parent)
    : CResourceListPage(pm::runtimeModuleColumns(),
                        [](const pm::ArchiveObject *object, const std::string &heading) {
                            const auto *module = dynamic_cast<const CPMR7RTMData *>(object);
                            if (module == nullptr)
                                return std::string();
                            if (heading == "Name")
                                return module->m_name;
                            // A module that is not installed has just its name set, so this column
                            // and the description show what a fresh record holds.
                            if (heading == "Size")
                                return module->m_size;
                            if (heading == "Description")
                                return module->m_description;
                            return std::string();
                        },
                        Features{false, true, false, false}, parent),
      m_names(names), m_installed(installed), m_runtimesFolder(std::move(runtimesFolder)),
      m_runDialog([](CAddRuntimeModuleDlg &dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("RuntimeModulesPage"));
    setWindowTitle(QStringLiteral("Runtime Modules"));
    m_list->setObjectName(QStringLiteral("RuntimeModulesList"));
    addModuleAddRemoveButtons();
    m_details = addButton(QStringLiteral("Details"), QStringLiteral("&Details..."),
                          QStringLiteral("See more details about the selected module"),
                          style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                          [this] { OnDetails(); });
    addModuleMoveButtons();
    addButtonStretch();
    addButton(QStringLiteral("MoreModules"), QStringLiteral("&More Modules..."),
              QStringLiteral("More modules on the Web"),
              style()->standardIcon(QStyle::SP_DriveNetIcon), [this] { OnMoreModules(); });
}

void CRuntimeModulesPropPage::AttachList()
{
    // The records are rebuilt from the names, so attaching again does not double the rows. Changes
    // made since the last OnKillActive() are not in the names and do not come back.
    m_modules.clear();
    for (const std::string &name : m_names) {
        auto copy = std::make_unique<CPMR7RTMData>();
        if (const CPMR7RTMData *module = m_installed.FindModule(name)) {
            // The page needs a record of its own, because m_modules owns its entries while the
            // manager keeps the installed ones.
            copy->Copy(*module);
        } else {
            // The name stays, so that a module missing on this machine is not
            // taken out of the project behind the author's back.
            pm::showMessageBox(this, pm::toQString(pm::formatWith(kNotFound, name)),
                               QStringLiteral("Error"), pm::MessageIcon::Warning);
            copy->m_name = name;
        }
        // Found or not, a name yields one record, so names A, B and C with B missing still make
        // three rows in that order.
        m_modules.push_back(std::move(copy));
    }
    m_list->AttachObjectList(m_modules);
}

void CRuntimeModulesPropPage::UpdateOwnButtons()
{
    // Removal here is for a single row, a rule OnRemove() holds to as well. The command and its
    // button are set separately, so both must follow it.
    const bool one = m_list->GetSelectedCount() == 1;
    Command(CmdRemove)->setEnabled(one);
    Button(QStringLiteral("Remove"))->setEnabled(one);
    m_details->setEnabled(one);
}

void CRuntimeModulesPropPage::OnAdd()
{
    CAddRuntimeModuleDlg dialog(m_installed, m_runtimesFolder, this);
    if (m_runDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog hands back a name and not a record, so the module is looked up again; a name the
    // manager does not know adds nothing.
    const CPMR7RTMData *module = m_installed.FindModule(dialog.Chosen());
    if (module == nullptr)
        return;
    auto copy = std::make_unique<CPMR7RTMData>();
    copy->Copy(*module);
    // The pointer is kept for the new row because the move empties copy; the record itself stays
    // where it is.
    CPMR7RTMData *added = copy.get();
    m_modules.push_back(std::move(copy));
    InsertAndSelect(added, m_list->GetRowCount());
}

void CRuntimeModulesPropPage::OnRemove()
{
    // OnRemove() is public and can be reached without the button, so the disabled state alone does
    // not keep the rule.
    if (m_list->GetSelectedCount() != 1)
        return;
    CResourceListPage::OnRemove();
}

bool CRuntimeModulesPropPage::OnDetails()
{
    // Without a selected record the cast gives null and the result is false, the same answer as
    // for a record with no information file.
    const auto *module = dynamic_cast<const CPMR7RTMData *>(m_list->GetSelectedObject());
    return module != nullptr && CAddRuntimeModuleDlg::OpenInformation(m_runtimesFolder, *module);
}

void CRuntimeModulesPropPage::OnMoreModules()
{
    // The help that comes with the program says where modules come from, so
    // the page is there without a network; a page it cannot show is a file
    // not found (the shell's 2).
    if (!pm::showHelpTopic(kMoreModulesHelpKey))
        pm::showMessageBox(this, QString::fromLatin1(kWebFailed),
                           QStringLiteral("Error Opening Web Page"), pm::MessageIcon::Warning);
}

bool CRuntimeModulesPropPage::OnKillActive()
{
    // The list is replaced as a whole, which carries order, additions and removals over together:
    // A, B with B removed and C added becomes A, C. Names of modules not installed are written
    // back too.
    m_names.clear();
    for (const auto &module : m_modules)
        m_names.push_back(module->m_name);
    return true;
}

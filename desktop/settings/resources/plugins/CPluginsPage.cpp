/*
 * Edits the caller's list of plugin references in place, so a reference added or changed here is
 * in that list at once. Adding takes an installed plugin, turns down one whose relative path is
 * already referenced, and stores a separate copy made through the archive format. A reference
 * leads back to its installed plugin by m_RelativePath, which is how About finds what to show. The
 * dialogs run through the functions in m_run, whose results decide whether a handler goes on.
 */
#include "desktop/settings/resources/plugins/CPluginsPage.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/plugins/CAddActionPluginDlg.h"
#include "desktop/settings/resources/plugins/CPluginAboutDlg.h"
#include "desktop/settings/resources/plugins/CPluginBuildConfigsDlg.h"

#include <QPushButton>
#include <QStyle>

namespace {

// A reference made from an installed plugin through its stored form.
std::unique_ptr<CActionPluginInfo> copyPlugin(CActionPluginInfo &installed)
{
    pm::MemoryFile file(32768);
    {
        // The inner block ends the storing archive before the file is rewound and read, so
        // whatever its destructor does is done by then.
        pm::Archive store(file, pm::Archive::Store);
        installed.Serialize(store);
        if (!store.ok())
            return nullptr;
    }
    // Storing leaves the position behind the written data; loading has to start where storing
    // started.
    file.seekToBegin();
    // The same Serialize that wrote the data fills the copy, so a field it leaves out does not
    // reach the reference.
    auto copy = std::make_unique<CActionPluginInfo>(CActionPluginInfo::kRequiredSdkLevel);
    pm::Archive load(file, pm::Archive::Load);
    copy->Serialize(load);
    // A partly read copy is dropped: the caller gets null and OnAdd() adds nothing. The move is
    // needed because the conditional makes a new unique_ptr, which cannot be copied from another.
    return load.ok() ? std::move(copy) : nullptr;
}

} // namespace

// The page keeps references to the first three arguments and copies none of them, so they must
// outlive it.
CPluginsPage::CPluginsPage(CActionPluginList &references, const CActionPluginManager &installed,
                           const CBuildConfigManager &configs, QWidget *parent)
    : CResourceListPage(pm::pluginColumns(),
                        [](const pm::ArchiveObject *object, const std::string &heading) {
                            // A null object and one of another type both come out of the cast as
                            // null and give an empty cell.
                            const auto *plugin = dynamic_cast<const CActionPluginInfo *>(object);
                            if (plugin == nullptr)
                                return std::string();
                            if (heading == "Name")
                                return plugin->m_Name;
                            if (heading == "Build Configurations")
                                return pm::configNamesText(plugin->m_BuildConfigs);
                            // A heading without a branch above shows as empty, so a new column in
                            // pluginColumns() needs its own branch here.
                            return std::string();
                        },
                        Features{false, false, false, false, true}, parent),
      m_references(references), m_installed(installed), m_configs(configs)
{
    setObjectName(QStringLiteral("PluginsPage"));
    setWindowTitle(QStringLiteral("Plugins"));
    m_list->setObjectName(QStringLiteral("PluginsList"));
    m_run.add = [](CAddActionPluginDlg &dialog) { return dialog.exec(); };
    m_run.configs = [](CPluginBuildConfigsDlg &dialog) { return dialog.exec(); };
    m_run.about = [](CPluginAboutDlg &dialog) { return dialog.exec(); };
    addCommandButton(CmdAdd, QStringLiteral("Add"), QStringLiteral("&Add..."),
                     QStringLiteral("Add a plugin"),
                     style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    addCommandButton(CmdRemove, QStringLiteral("Remove"), QStringLiteral("&Remove"),
                     QStringLiteral("Remove selected plugin(s)"),
                     style()->standardIcon(QStyle::SP_DialogDiscardButton));
    addCommandButton(CmdProperties, QStringLiteral("BuildConfigurations"),
                     QStringLiteral("&Build Configurations..."),
                     QStringLiteral("Edit selected plugin build configuration"),
                     style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_about = addButton(QStringLiteral("About"), QStringLiteral("A&bout..."),
                        QStringLiteral("Learn more about the selected plugin"),
                        style()->standardIcon(QStyle::SP_MessageBoxInformation),
                        [this] { OnAbout(); });
    addButtonStretch();
    addButton(QStringLiteral("MorePlugins"), QStringLiteral("&More Plugins..."),
              QStringLiteral("Get more plugins from the Web"),
              style()->standardIcon(QStyle::SP_DriveNetIcon), [this] { OnMorePlugins(); });
}

void CPluginsPage::AttachList()
{
    m_list->AttachObjectList(m_references);
}

void CPluginsPage::UpdateOwnButtons()
{
    // About describes a single plugin, so it is off for an empty or a multiple selection.
    // OnAbout() tests the same condition again, since it can be called without the button.
    m_about->setEnabled(m_list->GetSelectedCount() == 1);
}

void CPluginsPage::OnAdd()
{
    if (m_installed.GetPlugins().empty()) {
        pm::showMessageBox(this, QString::fromLatin1(kNoPlugins), QStringLiteral("Notice"),
                           pm::MessageIcon::Warning);
        return;
    }
    CAddActionPluginDlg dialog(m_installed, this);
    // Both conditions count, because a replaced runner can answer Accepted without a choice having
    // been made in the dialog.
    if (m_run.add(dialog) != QDialog::Accepted || dialog.Chosen() == nullptr)
        return;
    const CActionPluginInfo &chosen = *dialog.Chosen();
    // The relative path decides what a duplicate is, without regard to case: a reference to
    // Tools/Log matches a choice of tools/log, even when the display names differ.
    for (const auto &reference : m_references) {
        if (pm::equalsNoCaseName(reference->m_RelativePath, chosen.m_RelativePath)) {
            // Said rather than passed over in silence: the author sees why no row came.
            pm::showMessageBox(this, pm::toQString(pm::formatWith(kAlreadyAdded, chosen.m_Name)),
                               QStringLiteral("Notice"), pm::MessageIcon::Information);
            return;
        }
    }
    // The choice is const, but copyPlugin() needs a plugin it can call Serialize on, so the
    // manager is asked for it again by path. If it finds none, no copy is made and the project
    // stays as it was.
    CActionPluginInfo *source = m_installed.FindPlugin(chosen.m_RelativePath);
    std::unique_ptr<CActionPluginInfo> reference =
        source != nullptr ? copyPlugin(*source) : nullptr;
    if (reference == nullptr)
        return;
    // The pointer is taken before the move, which leaves reference null. The object keeps its
    // address when its owner changes.
    CActionPluginInfo *added = reference.get();
    m_references.push_back(std::move(reference));
    // The row count is read before the row goes in, so it is the index just past the last row:
    // with rows 0 to 2 the new one goes to 3.
    InsertAndSelect(added, m_list->GetRowCount());
}

void CPluginsPage::OnProperties()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    auto *reference = dynamic_cast<CActionPluginInfo *>(m_list->GetSelectedObject());
    if (reference == nullptr)
        return;
    // The dialog takes the configuration names by value, so leaving it without OK keeps the
    // reference as it was.
    CPluginBuildConfigsDlg dialog(m_configs, reference->m_BuildConfigs, this);
    if (m_run.configs(dialog) != QDialog::Accepted)
        return;
    reference->m_BuildConfigs = dialog.List();
    for (int row = 0; row < m_list->GetRowCount(); ++row)
        m_list->RedrawRow(row);
    // This edit changes an object inside the list without adding or removing a row, so the change
    // is recorded explicitly.
    m_list->RecordChange();
}

void CPluginsPage::OnAbout()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    // The selected row is the project's copy, while the dialog is given the installed plugin. If
    // that plugin is not installed here, the lookup gives null and no dialog opens.
    const auto *reference = dynamic_cast<const CActionPluginInfo *>(m_list->GetSelectedObject());
    const CActionPluginInfo *plugin =
        reference != nullptr ? m_installed.FindPlugin(reference->m_RelativePath) : nullptr;
    if (plugin == nullptr)
        return;
    CPluginAboutDlg dialog(*plugin, this);
    m_run.about(dialog);
}

void CPluginsPage::OnMorePlugins()
{
    // The help that comes with the program says where plugins go, so the
    // page is there without a network.
    (void)pm::showHelpTopic(kMorePluginsHelpKey);
}

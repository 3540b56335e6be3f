/*
 * Shows the design-time constants of the configuration on show as rows of a property grid and
 * turns the three buttons into changes made through the configuration manager. LoadPage fills the
 * grid and StorePage reads it back, both by way of the category that m_category points to. Each
 * command first stores the grid, then changes the constants, then calls reload, which builds the
 * rows anew from the configuration. A row pointer therefore must not be used after a reload; the
 * constant's name is what carries the selection across.
 */
#include "desktop/settings/build/CBuildSettingsDTConstants.h"

#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/build/BuildConstantRules.h"
#include "desktop/settings/project/SessionVariableDialogs.h"

#include "project/build/CBuildConfig.h"
#include "project/build/CBuildConfigManager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CBuildSettingsDTConstants::CBuildSettingsDTConstants(BuildSettingsShared &shared,
                                                     QWidget *parent)
    : CBuildSettingsPage(shared, parent), m_grid(new pm::PropertyGrid(this)),
      m_add(new QPushButton(tr("&Add..."), this)), m_remove(new QPushButton(tr("&Remove"), this)),
      m_rename(new QPushButton(tr("Re&name..."), this))
{
    m_grid->ShowHelp(false);
    FieldsLayout()->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_rename);
    buttons->addStretch(1);
    FieldsLayout()->addLayout(buttons);
    m_add->setToolTip(tr("Add a new constant"));
    m_remove->setToolTip(tr("Remove the selected constant"));
    m_rename->setToolTip(tr("Rename the selected constant"));
    connect(m_add, &QPushButton::clicked, this, &CBuildSettingsDTConstants::OnAddConstant);
    connect(m_remove, &QPushButton::clicked, this, &CBuildSettingsDTConstants::OnRemoveConstant);
    connect(m_rename, &QPushButton::clicked, this, &CBuildSettingsDTConstants::OnRenameConstant);
    // Remove and Rename depend on the selected row, so the buttons must follow each change of
    // selection and not only a load.
    connect(m_grid, &pm::PropertyGrid::SelectionChanged, this, [this] { UpdateControls(); });
}

void CBuildSettingsDTConstants::LoadPage(const CBuildConfig &config)
{
    // m_category is taken anew straight after the reset, because the old pointer belongs to the
    // content just dropped.
    m_grid->ResetContent();
    m_category = m_grid->AddCategory(pm::kConstantsCategory);
    for (const pm::ConstantRow &row : pm::constantRows(config)) {
        auto item = std::make_unique<CPMRXTPPropertyGridItem>(row.first, row.second);
        item->m_bLuaText = false;
        m_category->AddChildItem(std::move(item));
    }
    m_category->Expand();
}

void CBuildSettingsDTConstants::StorePage(CBuildConfig &config)
{
    // Before the first load there is no category. Returning here leaves the configuration's
    // constants alone instead of replacing them with an empty list.
    if (m_category == nullptr)
        return;
    // A value still being typed counts.
    m_grid->CommitInplaceEditor();
    // The rows are collected in grid order as pairs of caption and value, the same pairs LoadPage
    // builds its items from.
    std::vector<pm::ConstantRow> rows;
    for (const auto &item : m_category->GetChildItems())
        rows.emplace_back(item->GetCaption(), item->GetValue());
    pm::storeConstantRows(config, rows);
}

void CBuildSettingsDTConstants::UpdateControls()
{
    // Add needs only a configuration to work on, while Remove and Rename need a constant's row:
    // with the category row selected, Add is enabled and the other two are not.
    const bool any = SelectedConfig() != nullptr;
    const bool selected = selectedConstant() != nullptr;
    m_add->setEnabled(any);
    m_remove->setEnabled(selected);
    m_rename->setEnabled(selected);
}

pm::PropertyGridItem *CBuildSettingsDTConstants::selectedConstant() const
{
    pm::PropertyGridItem *item = m_grid->GetSelectedItem();
    return item != nullptr && !item->IsCategory() ? item : nullptr;
}

pm::PropertyGridItem *CBuildSettingsDTConstants::FindConstant(const std::string &name) const
{
    if (m_category == nullptr)
        return nullptr;
    for (const auto &item : m_category->GetChildItems()) {
        // The match is exact, including case, and the first matching row wins.
        if (item->GetCaption() == name)
            return item.get();
    }
    return nullptr;
}

void CBuildSettingsDTConstants::reload(const std::string &select)
{
    // LoadPage is called directly here, without LoadFromConfig, so this method has to run
    // UpdateControls itself once the selection is settled. Without a configuration on show the
    // grid keeps its rows.
    if (CBuildConfig *config = SelectedConfig())
        LoadPage(*config);
    if (pm::PropertyGridItem *item = FindConstant(select))
        item->Select();
    UpdateControls();
}

void CBuildSettingsDTConstants::OnAddConstant()
{
    CBuildConfig *config = SelectedConfig();
    if (config == nullptr)
        return;
    // The values typed so far are kept: the grid is filled again below.
    StorePage(*config);
    CNewSessionVarDlg dialog(nullptr, this);
    dialog.m_bConstantMode = true;
    dialog.m_strName = QStringLiteral("#NEWCONSTANT#");
    dialog.m_strValue = QStringLiteral("Value");
    if (dialog.exec() != QDialog::Accepted)
        return reload();
    // From here on the work goes through the manager and not through the pointer fetched before
    // the dialog ran.
    CBuildConfigManager &configs = Configs();
    const std::string name = pm::toUtf8(dialog.m_strName);
    // A non-empty result is the message to show. In that case nothing is added, and the grid is
    // only filled again.
    const std::string problem = pm::constantNameProblem(configs, name);
    if (!problem.empty()) {
        pm::showNotice(this, pm::toQString(problem));
        return reload();
    }
    pm::addConstant(configs, name, pm::toUtf8(dialog.m_strValue));
    // Selecting the new row also enables Remove and Rename for it.
    reload(name);
}

void CBuildSettingsDTConstants::OnRemoveConstant()
{
    // Values typed in other rows exist only in the grid until they are stored; the reload at the
    // end would otherwise bring back their old values.
    StoreShown();
    const pm::PropertyGridItem *item = selectedConstant();
    if (item == nullptr)
        return;
    pm::removeConstant(Configs(), item->GetCaption());
    reload();
}

void CBuildSettingsDTConstants::OnRenameConstant()
{
    StoreShown();
    const pm::PropertyGridItem *item = selectedConstant();
    if (item == nullptr)
        return;
    // The name is copied because it is needed after the dialog and for the reload, when the row
    // may no longer be there.
    const std::string oldName = item->GetCaption();
    CNewSessionVarDlg dialog(nullptr, this);
    dialog.m_bConstantMode = true;
    dialog.m_bRename = true;
    dialog.m_strName = pm::toQString(oldName);
    dialog.m_strValue = pm::toQString(item->GetValue());
    // The configuration is looked up again once the dialog has closed. Cancelling, or having none
    // on show by then, changes no constant and asks for the old row to be selected again.
    if (dialog.exec() != QDialog::Accepted || SelectedConfig() == nullptr)
        return reload(oldName);
    CBuildConfigManager &configs = Configs();
    const std::string name = pm::toUtf8(dialog.m_strName);
    // The old name goes along, so that the check can tell the constant's own name from the others.
    const std::string problem = pm::constantNameProblem(configs, name, oldName);
    if (!problem.empty()) {
        pm::showNotice(this, pm::toQString(problem));
        return reload(oldName);
    }
    // Every configuration takes the new name and the value typed here.
    pm::renameConstant(configs, oldName, name, pm::toUtf8(dialog.m_strValue));
    reload(name);
}

/*
 * Shows the session variables as rows in a three-category grid and lets custom ones be added,
 * removed or renamed. Each row is given the address of its variable's value, so the handlers
 * commit the in-place editor before they read or change anything. After a change to the set of
 * variables or to a name, FillGrid() rebuilds the rows and UpdateButtons() sets the buttons to
 * match the selection. The variables are held by reference and must outlive the page.
 */
#include "desktop/settings/project/CGenDesignSessionVariablesPg.h"

#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/project/ProjectSettingsRules.h"
#include "desktop/settings/project/SessionVariableDialogs.h"

#include "project/variables/CSessionVariableManager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CGenDesignSessionVariablesPg::CGenDesignSessionVariablesPg(CSessionVariableManager &variables,
                                                           QWidget *parent)
    : CBWPropertyPage(parent), m_variables(variables), m_grid(new pm::PropertyGrid(this)),
      m_add(new QPushButton(tr("&Add..."), this)), m_remove(new QPushButton(tr("&Remove"), this)),
      m_rename(new QPushButton(tr("Re&name..."), this))
{
    auto *layout = new QVBoxLayout(this);
    m_grid->ShowHelp(false);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_rename);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_add->setToolTip(tr("Add a custom session variable"));
    m_remove->setToolTip(tr("Remove selected custom session variable"));
    m_rename->setToolTip(tr("Rename selected custom session variable"));
    connect(m_add, &QPushButton::clicked, this, &CGenDesignSessionVariablesPg::OnAddVariable);
    connect(m_remove, &QPushButton::clicked, this,
            &CGenDesignSessionVariablesPg::OnRemoveVariable);
    connect(m_rename, &QPushButton::clicked, this,
            &CGenDesignSessionVariablesPg::OnRenameVariable);
    connect(m_grid, &pm::PropertyGrid::SelectionChanged, this,
            &CGenDesignSessionVariablesPg::UpdateButtons);
}

void CGenDesignSessionVariablesPg::OnInitDialog()
{
    FillGrid();
    UpdateButtons();
}

// Rebuilds every row from the variables and fills m_categories afresh. Item pointers taken before
// the call must not be used after it, and a caller that wants a row selected has to select it
// again.
void CGenDesignSessionVariablesPg::FillGrid()
{
    m_grid->ResetContent();
    for (int category = 0; category < 3; ++category)
        m_categories[category] = m_grid->AddCategory(pm::sessionVariableCategoryCaption(category));
    for (const auto &variable : m_variables.GetVariables()) {
        // A type that belongs to no category gives a negative number and its variable gets no row;
        // without the test it would index before the start of m_categories. TrimVariables() still
        // reaches such a variable.
        const int category = pm::sessionVariableCategory(variable->m_type);
        if (category < 0)
            continue;
        // This changes the variable itself and not just the row: a value of " 1.0 " is stored as
        // "1.0" as soon as the grid is filled.
        variable->m_value = pm::trimBlanks(variable->m_value);
        auto item = std::make_unique<CPMRXTPPropertyGridItem>(variable->m_name, variable->m_value,
                                                              &variable->m_value);
        item->m_bLuaText = false;
        m_categories[category]->AddChildItem(std::move(item));
    }
    for (pm::PropertyGridItem *category : m_categories)
        category->Expand();
}

// Remove and Rename are enabled only while a variable's row is selected and the rules allow that
// variable to be changed. The null test has to come first, because there may be no selection.
void CGenDesignSessionVariablesPg::UpdateButtons()
{
    const pm::PropertyGridItem *selected = m_grid->GetSelectedItem();
    const bool custom = selected != nullptr && !selected->IsCategory()
                        && pm::canRemoveOrRenameVariable(m_variables, selected->GetCaption());
    m_remove->setEnabled(custom);
    m_rename->setEnabled(custom);
}

// Selects the first row whose caption is exactly `name`, searching the categories in order. If no
// row has it, as for a variable that FillGrid() left out, nothing is selected here.
void CGenDesignSessionVariablesPg::selectVariable(const std::string &name)
{
    for (pm::PropertyGridItem *category : m_categories) {
        for (const auto &item : category->GetChildItems()) {
            if (item->GetCaption() == name) {
                item->Select();
                return;
            }
        }
    }
}

void CGenDesignSessionVariablesPg::OnAddVariable()
{
    m_grid->CommitInplaceEditor();
    CNewSessionVarDlg dialog(&m_variables, this);
    dialog.m_strName = pm::toQString(pm::newCustomVariableName(m_variables));
    dialog.m_strValue = QStringLiteral("Value");
    if (dialog.exec() == QDialog::Accepted) {
        // The name is trimmed before the lookup, so " Color " is refused when "Color" is already
        // there.
        const std::string name = pm::trimBlanks(pm::toUtf8(dialog.m_strName));
        if (name.empty() || m_variables.FindVariable(name) != nullptr) {
            pm::showMessageBox(this, tr("That session variable already exists."),
                               tr("Cannot Add Item"), pm::MessageIcon::Warning);
        } else {
            m_variables.SetVariable(name, pm::trimBlanks(pm::toUtf8(dialog.m_strValue)),
                                    CSessionVar::Custom);
            FillGrid();
            selectVariable(name);
        }
    }
    // These two steps also run after a cancelled or refused dialog.
    m_grid->setFocus();
    UpdateButtons();
}

void CGenDesignSessionVariablesPg::OnRemoveVariable()
{
    m_grid->CommitInplaceEditor();
    const pm::PropertyGridItem *selected = m_grid->GetSelectedItem();
    if (selected == nullptr)
        return;
    // The caption is copied because FillGrid() below discards the row. A category passes an empty
    // name, so its caption is never taken for a variable of the same name.
    const std::string name = selected->IsCategory() ? std::string() : selected->GetCaption();
    const std::string problem = pm::removeOrRenameProblem(m_variables, name, false);
    if (!problem.empty()) {
        pm::showNotice(this, pm::toQString(problem));
        return;
    }
    // The row still holds the address of the removed variable's value, so the grid is refilled at
    // once.
    m_variables.RemoveVariable(name);
    FillGrid();
    UpdateButtons();
}

void CGenDesignSessionVariablesPg::OnRenameVariable()
{
    m_grid->CommitInplaceEditor();
    const pm::PropertyGridItem *selected = m_grid->GetSelectedItem();
    if (selected == nullptr)
        return;
    const std::string current = selected->IsCategory() ? std::string() : selected->GetCaption();
    const std::string problem = pm::removeOrRenameProblem(m_variables, current, true);
    if (!problem.empty()) {
        pm::showNotice(this, pm::toQString(problem));
        return;
    }
    CDlgRenameSessionVar dialog(this);
    dialog.m_strName = pm::toQString(current);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = pm::trimBlanks(pm::toUtf8(dialog.m_strName));
    // The first check asked whether `current` may be renamed at all; this one judges the new name.
    const std::string refused = pm::renameSessionVariableProblem(m_variables, current, name);
    if (!refused.empty()) {
        pm::showMessageBox(this, pm::toQString(refused),
                           name.empty() ? tr("Notice") : tr("Cannot Add Item"),
                           pm::MessageIcon::Warning);
        return;
    }
    // Only the name changes: the same variable keeps its type and value, so its row returns under
    // the same category.
    m_variables.FindVariable(current)->m_name = name;
    FillGrid();
    selectVariable(name);
    UpdateButtons();
}

void CGenDesignSessionVariablesPg::TrimVariables()
{
    for (const auto &variable : m_variables.GetVariables()) {
        variable->m_name = pm::trimBlanks(variable->m_name);
        variable->m_value = pm::trimBlanks(variable->m_value);
    }
}

// Never refuses to leave the page. The commit comes before the trimming so that text still in the
// editor is trimmed too.
bool CGenDesignSessionVariablesPg::OnKillActive()
{
    m_grid->CommitInplaceEditor();
    TrimVariables();
    // The grid shows the trimmed values when the author comes back.
    FillGrid();
    UpdateButtons();
    return true;
}

// The edits are already in the variables, so nothing is copied back; only the last open editor and
// the blanks are dealt with.
void CGenDesignSessionVariablesPg::OnOK()
{
    m_grid->CommitInplaceEditor();
    TrimVariables();
}

/*
 * Shows the rows of a grid model as property grid items and carries edits back to it. The model
 * holds the values: an edit goes into it through ValueChanged, and the visible items are thrown
 * away and rebuilt from it. Both ways of writing to an action read the model, after committing the
 * cell still being edited.
 */
#include "desktop/scripteditor/actions/CBWActionSettingsGrid.h"

#include "project/actions/CPMRAction.h"
#include "scripting/actions/CActionArgument.h"
#include "scripting/actions/CActionTemplate.h"
#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"

#include <memory>
#include <utility>

using Editor = pm::ActionGridModel::Editor;

CBWActionSettingsGrid::CBWActionSettingsGrid(QWidget *parent) : pm::PropertyGrid(parent)
{
    setObjectName(QStringLiteral("ActionSettingsGrid"));
    // What the author types or picks goes into the row of that caption.
    connect(this, &pm::PropertyGrid::ValueChanged, this, [this](pm::PropertyGridItem *item) {
        // A category heading holds no value. Rows are matched by caption, so the item's caption
        // must stay the one rebuildRows gave it.
        if (item && !item->IsCategory())
            m_model.SetValue(item->GetCaption(), item->GetValue());
    });
}

bool CBWActionSettingsGrid::Create(CPMRAction *action, const CActionTemplate *definition,
                                   const CBWActionEditorObjectList *objects)
{
    // Clearing first means that a failed creation leaves no rows of an earlier action on screen.
    ResetGrid();
    if (!m_model.Create(action, definition, objects))
        return false;
    rebuildRows();
    return true;
}

void CBWActionSettingsGrid::ResetGrid()
{
    ResetContent();
    m_model.ResetContent();
}

void CBWActionSettingsGrid::FillGrid()
{
    // The model has to be filled first, since rebuildRows only copies what it finds there.
    m_model.FillGrid();
    rebuildRows();
}

void CBWActionSettingsGrid::rebuildRows()
{
    ResetContent();
    if (!m_model.Action() || !m_model.Template())
        return;
    pm::PropertyGridItem *category = AddCategory(m_model.Category());
    for (const auto &row : m_model.Rows()) {
        auto item = std::make_unique<CPMRXTPPropertyGridItem>(row.caption, row.value);
        item->SetDescription(row.description);
        item->m_bLuaText = row.luaText;
        switch (row.editor) {
        case Editor::Text: break;
        // The list's entries become the item's choices; plain text rows need no extra setup.
        case Editor::ChoiceList: item->SetConstraints(row.items, true); break;
        case Editor::FileButton:
        case Editor::FileEditButton:
            item->m_nKind = CPMRXTPPropertyGridItem::KindFileReference;
            break;
        case Editor::MultilineButton:
            item->m_nKind = CPMRXTPPropertyGridItem::KindMultiLineText;
            break;
        }
        // The item is handed over here and the local pointer is empty afterwards, so it must be
        // fully set up above.
        category->AddChildItem(std::move(item));
    }
    category->Expand();
}

bool CBWActionSettingsGrid::ApplyToAction(std::string &error, CPMRAction &target)
{
    // Text still in an open cell editor has to reach the model before the check reads it.
    CommitInplaceEditor();
    return m_model.ApplyToAction(error, target);
}

void CBWActionSettingsGrid::StoreTypedValues(CPMRAction &target)
{
    CommitInplaceEditor();
    const CActionTemplate *definition = m_model.Template();
    if (!m_model.Action() || !definition)
        return;
    const auto &arguments = definition->m_Arguments;
    // Grows but never shrinks: with 1 stored argument and 3 in the definition it becomes 3, so
    // that each index below exists.
    if (target.m_arguments.size() < arguments.size())
        target.m_arguments.resize(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // An argument without a row (a colour) keeps its text in its place.
        if (const auto *row = m_model.FindItem(arguments[i]->m_Name))
            target.m_arguments[i] = row->value;
    }
    if (const auto *result = m_model.FindItem(pm::ActionGridModel::kResultCaption)) {
        // A row with an argument index of 0 or more belongs to an argument that merely has this
        // caption; its text was stored above.
        if (result->argument < 0)
            target.m_returnVariables = {result->value};
    }
}

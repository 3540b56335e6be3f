#pragma once

#include "scripting/actions/ActionGridModel.h"
#include "desktop/common/grid/PropertyGrid.h"

#include <string>

class CActionTemplate;
class CPMRAction;

// The property grid in which the author fills in the arguments of one action
// call: one row per argument of the action's definition, edited as its data
// type asks (typed text, a drop-down list of values or of the screen's
// controls, a file-reference or multi-line button), and the "ResultVariable"
// row when the action returns something. The rows and their checks are the
// grid model's; the window shows them and takes what the author types.
class CBWActionSettingsGrid : public pm::PropertyGrid
{
    Q_OBJECT

public:
    // The control id both hosts give the grid.
    static constexpr int kControlId = 1731;

    explicit CBWActionSettingsGrid(QWidget *parent = nullptr);

    // Stores the action and the definition (neither owned) and fills the rows;
    // false, with no rows, when either is missing. The screen's controls
    // replace the earlier list only when given.
    bool Create(CPMRAction *action, const CActionTemplate *definition,
                const CBWActionEditorObjectList *objects = nullptr);
    void SetAction(CPMRAction *action) { m_model.SetAction(action); }
    void SetTemplate(const CActionTemplate *definition) { m_model.SetTemplate(definition); }
    // Every row removed.
    void ResetGrid();
    // The rows of the action and its definition; nothing without both.
    void FillGrid();
    // Checks every row and, only when all pass, writes them into the target;
    // a failure leaves the target as it was and gives the check's message.
    bool ApplyToAction(std::string &error, CPMRAction &target);
    // Writes every row's text into the target without checking it (going back
    // in the wizard keeps what was typed, even a value that is refused).
    void StoreTypedValues(CPMRAction &target);

    const pm::ActionGridModel &Model() const { return m_model; }

private:
    void rebuildRows();

    pm::ActionGridModel m_model;
};

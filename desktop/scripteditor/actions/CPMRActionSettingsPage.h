#pragma once

#include "scripting/actions/ActionCallLine.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CActionTemplate;
class CBWActionSettingsGrid;
class CPMRAction;
class QLabel;

// The help function the script editor's host gives: shows the help of the
// named action.
using ActionHelpFunction = std::function<void(const std::string &)>;

// The page of the Action Properties sheet that changes an action call already
// standing in a script: a help link with the action's name above the action
// settings grid, which fills the rest of the page. Leaving it with OK writes
// the grid back into the action; a refused value keeps the sheet open.
class CPMRActionSettingsPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    // None of them owned; `objects` are the screen's controls (none for a
    // script of no screen).
    CPMRActionSettingsPage(CPMRAction *action, const CActionTemplate *definition,
                           const CBWActionEditorObjectList *objects, ActionHelpFunction help,
                           QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;

    // False when the grid could not be made: OK then changes nothing.
    bool HasGrid() const { return m_bGridCreated; }
    CBWActionSettingsGrid *Grid() const { return m_grid; }
    QLabel *HelpLink() const { return m_link; }
    // The help of the action (the sheet's Help button, F1, the link).
    void ShowHelp();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CPMRAction *m_pAction;
    const CActionTemplate *m_pTemplate;
    const CBWActionEditorObjectList *m_pObjects;
    ActionHelpFunction m_help;
    CBWActionSettingsGrid *m_grid;
    QLabel *m_link;
    bool m_bGridCreated = false;
};

// Runs the Action Properties sheet over a call parsed from a script line and
// gives the line as it is to be written back: none when the author cancelled,
// the line unchanged when no value changed or the grid could not be made,
// else the line with the call rewritten for its definition.
std::optional<std::string> RunActionPropertiesSheet(
    QWidget *parent, std::string_view line, const pm::ActionCallAtCaret &parsed,
    const CActionTemplate *definition, const CBWActionEditorObjectList *objects,
    const ActionHelpFunction &help);

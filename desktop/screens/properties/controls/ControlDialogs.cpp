/*
 * Picks the property dialog for a control by its type number, runs it modally and writes the
 * values into the control only after OK. The package tree and the billboard have branches of their
 * own; other types need an entry in the dialog tables and get a table dialog. Whatever the answer,
 * the public entry point then sets the screen back to the project's current language.
 */
#include "desktop/screens/properties/controls/ControlDialogs.h"

#include "desktop/screens/properties/controls/CCustCtrlEditFieldPropDlg.h"
#include "desktop/screens/properties/controls/CCustCtrlPropDlg.h"
#include "desktop/screens/properties/controls/CCustCtrlScrollingTextPropDlg.h"
#include "desktop/screens/properties/controls/CCustCtrlSlideShowPropDlg.h"
#include "desktop/screens/properties/core/controls/ControlDialogTables.h"
#include "desktop/screens/properties/packages/CCustCtrlSelectPackagesPropDlg.h"

#include "document/CDesignDoc.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <memory>

namespace pm {

namespace {

constexpr int kScrollingTextType = 3;
constexpr int kEditFieldType = 6;
constexpr int kPackageTreeType = 8;
constexpr int kBillboardType = 13;

// Two types need a dialog class of their own and the rest share the base one. runDialog calls this
// only once controlDialogTable has found a table for the type.
std::unique_ptr<CCustCtrlPropDlg> makeTableDialog(QWidget *parent, CDesignDoc &doc,
                                                  CPMRScreenBase &screen, CPMRCtrlBase &control)
{
    const LanguageChoice languages{doc.m_Content.m_Languages,
                                   doc.Workspace().m_CurrentDesignLanguage};
    switch (control.GetType()) {
    case kEditFieldType:
        return std::make_unique<CCustCtrlEditFieldPropDlg>(languages, control, screen, parent);
    case kScrollingTextType:
        return std::make_unique<CCustCtrlScrollingTextPropDlg>(languages, control, screen,
                                                               parent);
    default:
        return std::make_unique<CCustCtrlPropDlg>(languages, control, screen, parent);
    }
}

bool runDialog(QWidget *parent, CDesignDoc &doc, CPMRScreenBase &screen, CPMRCtrlBase &control)
{
    if (control.GetType() == kPackageTreeType) {
        // The type number alone does not prove the class: if the cast fails, the result is false,
        // the same as for Cancel.
        auto *tree = dynamic_cast<CPMRCtrlSelectPackageTree *>(&control);
        return tree && runSelectPackageTreeDialog(parent, doc.m_Content,
                                                  doc.Workspace().m_CurrentDesignLanguage,
                                                  screen, *tree);
    }
    if (control.GetType() == kBillboardType) {
        auto *billboard = dynamic_cast<CPMRCtrlSlideShow *>(&control);
        if (!billboard)
            return false;
        CCustCtrlSlideShowPropDlg dialog(*billboard, screen, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The dialog is still alive here, so its values can be read after exec() has returned.
        dialog.ApplyToControl(*billboard);
        return true;
    }
    // Stops types without a table before makeTableDialog, whose default branch would build a
    // dialog for any number.
    if (!controlDialogTable(control.GetType()))
        return false;
    std::unique_ptr<CCustCtrlPropDlg> dialog = makeTableDialog(parent, doc, screen, control);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    dialog->ApplyToControl(control);
    return true;
}

} // namespace

bool hasControlPropertiesDialog(int type)
{
    return type == kBillboardType || type == kPackageTreeType ||
           controlDialogTable(type) != nullptr;
}

bool runControlPropertiesDialog(QWidget *parent, CDesignDoc &doc, CPMRScreenBase &screen,
                                CPMRCtrlBase &control)
{
    // The answer is kept instead of returned at once, because the language has to be reset after
    // Cancel too.
    const bool confirmed = runDialog(parent, doc, screen, control);
    // The screen shows the project's current language again.
    const CPMRLanguageMap &current = doc.Workspace().m_CurrentDesignLanguage;
    // `current` is a reference read after the dialog has closed, so a language changed there is
    // the one selected. Types without a dialog and projects without languages leave the screen's
    // selection alone.
    if (hasControlPropertiesDialog(control.GetType()) && !doc.m_Content.m_Languages.empty())
        screen.m_LanguageManager.SelectLanguage(current.m_primary, current.m_secondary);
    return confirmed;
}

} // namespace pm

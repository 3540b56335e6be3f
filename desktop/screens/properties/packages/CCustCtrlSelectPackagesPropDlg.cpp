/*
 * Runs the property dialog of a package tree control, built around the tree panel that the Select
 * Packages page uses too. The panel's editor works over a store made from the screen and the
 * control, and accept() is where its tree is saved, once the store agrees. The language selector
 * steers the screen's language manager, and the tree's category names are renewed after it.
 * Because category edits write texts before OK, the function at the end puts a backup of the
 * screen's texts around the dialog.
 */
#include "desktop/screens/properties/packages/CCustCtrlSelectPackagesPropDlg.h"

#include "desktop/screens/properties/packages/PackageDialogFoot.h"
#include "desktop/screens/properties/packages/PackageTreePanel.h"

#include "project/content/ProjectContent.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/core/packages/LanguageTablesBackup.h"
#include "desktop/screens/properties/core/packages/PackageTreeStore.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QFrame>
#include <QVBoxLayout>

CCustCtrlSelectPackagesPropDlg::CCustCtrlSelectPackagesPropDlg(pm::ProjectContent &project,
                                                               CPMRLanguageMap &currentLanguage,
                                                               CPMRScreenBase &screen,
                                                               CPMRCtrlSelectPackageTree &control,
                                                               QWidget *parent)
    : QDialog(parent), m_screen(screen)
{
    setObjectName(QStringLiteral("SelectPackageTreePropertiesDlg"));
    setWindowTitle(pm::toQString(control.GetTypeDisplayName()) + QStringLiteral(" Properties"));
    auto *layout = new QVBoxLayout(this);
    m_panel = new pm::PackageTreePanel(
        project, currentLanguage, std::make_unique<pm::ControlPackageTreeStore>(screen, control),
        this);
    layout->addWidget(m_panel, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_language = pm::addPackageDialogFoot(*this, *layout, kHelpKey);

    {
        const QSignalBlocker blocker(m_language);
        m_language->Attach(&project.m_Languages, &currentLanguage);
    }
    // The category names follow the language chosen.
    connect(m_language, &CLanguageSelectorComboBox::reloadLanguage, this,
            [this](CPMRLanguageMap *language) {
                if (language != nullptr)
                    m_screen.m_LanguageManager.SelectLanguage(language->m_primary,
                                                              language->m_secondary);
                m_panel->RefreshNames();
            });
    m_panel->SetLanguageSelector(m_language);
    // Attach() ran with the selector's signals blocked, so its first choice reached nobody; the
    // screen is switched to it here, before LoadTree() makes the rows with names in that language.
    if (const CPMRLanguageMap *language = m_language->GetSelectedLanguage())
        screen.m_LanguageManager.SelectLanguage(language->m_primary, language->m_secondary);
    m_panel->LoadTree();
    m_panel->ClearSelection();
    resize(560, 400);
}

void CCustCtrlSelectPackagesPropDlg::accept()
{
    std::string why;
    // A refusal returns before Save() and QDialog::accept(), so nothing is stored, the modal loop
    // goes on and the author can mend the tree.
    if (!m_panel->Editor().Store().CanStore(&why)) {
        pm::showMessageBox(this, pm::toQString(why), QStringLiteral("Error"),
                           pm::MessageIcon::Error);
        return;
    }
    m_panel->Editor().Save();
    QDialog::accept();
}

namespace pm {

bool runSelectPackageTreeDialog(QWidget *parent, pm::ProjectContent &project,
                                CPMRLanguageMap &currentLanguage, CPMRScreenBase &screen,
                                CPMRCtrlSelectPackageTree &control)
{
    // Removing a category and the category dialog change the screen's texts
    // at once; a cancelled dialog leaves them as they were.
    LanguageTablesBackup texts(screen);
    // The backup is declared first, so it is taken before the dialog can touch the screen. Escape
    // and the window's close button end in reject() and so reach Restore() too.
    CCustCtrlSelectPackagesPropDlg dialog(project, currentLanguage, screen, control, parent);
    if (dialog.exec() == QDialog::Accepted)
        return true;
    texts.Restore();
    return false;
}

} // namespace pm

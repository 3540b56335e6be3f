#pragma once

#include <QDialog>

class CLanguageSelectorComboBox;
class CPMRLanguageMap;
class CPMRCtrlSelectPackageTree;
class CPMRScreenBase;

namespace pm {
class PackageTreePanel;
class ProjectContent;

// The properties of a package tree control on a Custom or Custom Progress
// screen: the dialog runs modally over `parent`. OK stores the tree in the
// screen's record of the control and the category numbers in the control, or
// says why it cannot and stays open; true then. Cancel (or closing) keeps
// neither, and the screen's texts are put back as they were; false.
bool runSelectPackageTreeDialog(QWidget *parent, pm::ProjectContent &project,
                                CPMRLanguageMap &currentLanguage, CPMRScreenBase &screen,
                                CPMRCtrlSelectPackageTree &control);
} // namespace pm

// The package tree control's dialog: the tree editor of the Select Packages
// page over the control's own tree, with its own category numbers (unbounded,
// the newest first in the control's list) and message ids (carrying the
// control's item number). Removing a category takes its texts from every
// language of the screen at once; the tree and the numbers reach the screen
// only on OK. The package filter starts at showing every package.
class CCustCtrlSelectPackagesPropDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kHelpKey = "CUSTOM_SELECT_PACKAGES_PROPERTIES";

    CCustCtrlSelectPackagesPropDlg(pm::ProjectContent &project, CPMRLanguageMap &currentLanguage,
                                   CPMRScreenBase &screen,
                                   CPMRCtrlSelectPackageTree &control, QWidget *parent = nullptr);

    void accept() override;

    pm::PackageTreePanel *Panel() const { return m_panel; }
    CLanguageSelectorComboBox *LanguageSelector() const { return m_language; }

private:
    CPMRScreenBase &m_screen;
    pm::PackageTreePanel *m_panel;
    CLanguageSelectorComboBox *m_language;
};

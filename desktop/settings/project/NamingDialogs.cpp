/*
 * Three small dialogs that ask for a name and close with OK only when the name passes the project
 * rules. Each accept() copies the typed text into m_strName, asks a rule function for a problem,
 * and either shows it through refuse() or goes on to QDialog::accept(). Since m_strName is set
 * before the check, it means something to the caller only after the dialog was accepted.
 */
#include "desktop/settings/project/NamingDialogs.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/project/ProjectSettingsRules.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/PathReads.h"
#include "project/build/CBuildConfigManager.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>


namespace {

// The label is the edit's buddy, so the letter marked with & in the label moves the focus to the
// edit.
QLineEdit *labelledEdit(QDialog *dialog, QVBoxLayout *layout, const QString &label)
{
    auto *edit = new QLineEdit(dialog);
    auto *text = new QLabel(label, dialog);
    text->setBuddy(edit);
    layout->addWidget(text);
    layout->addWidget(edit);
    return edit;
}

// Shows the reason and then returns to the field, with its text selected so that typing replaces
// it. A field that is not a line edit, such as the list of configurations, just gets the focus.
// The dialog stays open because the caller returns without reaching QDialog::accept().
void refuse(QWidget *dialog, QWidget *field, const std::string &text,
            const QString &caption = QStringLiteral("Notice"))
{
    pm::showMessageBox(dialog, pm::toQString(text), caption, pm::MessageIcon::Warning);
    field->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

} // namespace

CNewBuildConfigDlg::CNewBuildConfigDlg(const CBuildConfigManager &configs, QWidget *parent)
    : QDialog(parent), m_configs(configs)
{
    setWindowTitle(tr("New Build Configuration"));
    auto *layout = new QVBoxLayout(this);
    m_name = labelledEdit(this, layout, tr("&Name:"));
    auto *copyLabel = new QLabel(tr("&Copy settings from:"), this);
    m_copy = new QComboBox(this);
    copyLabel->setBuddy(m_copy);
    layout->addWidget(copyLabel);
    layout->addWidget(m_copy);
    // Each entry carries the address of its configuration next to the name. The address is
    // borrowed, so the configurations must stay alive while the dialog or its result is in use.
    for (const auto &config : configs.GetConfigs())
        m_copy->addItem(pm::toQString(config->m_Name),
                        QVariant::fromValue(static_cast<const void *>(config.get())));
    // Sorting moves each address along with its name. The selection follows its entry too: with
    // "Release" added before "Debug", "Release" would stay selected in second place, so the first
    // entry is chosen again afterwards.
    m_copy->model()->sort(0);
    m_copy->setCurrentIndex(m_copy->count() > 0 ? 0 : -1);
    layout->addStretch(1);
    layout->addWidget(pm::newDialogButtons(*this, "NEW_BUILD_CONFIGURATION"));
    resize(340, 160);
}

void CNewBuildConfigDlg::accept()
{
    m_strName = m_name->text();
    const std::string problem = pm::newBuildConfigProblem(m_configs, pm::toUtf8(m_strName));
    if (!problem.empty())
        return refuse(this, m_name, problem);
    // Nothing is selected when there are no configurations, so there would be no address to read
    // below.
    if (m_copy->currentIndex() < 0)
        return refuse(this, m_copy,
                      "Choose the build configuration whose settings the new one copies.");
    // The cast undoes the one made when the list was filled; both sides must keep using const void
    // *, or value() would give null.
    m_pCopyFrom = static_cast<const CBuildConfig *>(m_copy->currentData().value<const void *>());
    QDialog::accept();
}

CNewDependencyModuleDlg::CNewDependencyModuleDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("New Dependency Module"));
    auto *layout = new QVBoxLayout(this);
    m_name = labelledEdit(this, layout, tr("Module &name:"));
    layout->addStretch(1);
    layout->addWidget(pm::newDialogButtons(*this));
    resize(320, 110);
}

void CNewDependencyModuleDlg::accept()
{
    m_strName = m_name->text();
    const std::string problem = pm::newDependencyModuleProblem(pm::toUtf8(m_strName));
    if (!problem.empty())
        return refuse(this, m_name, problem);
    QDialog::accept();
}

CNewThemeName::CNewThemeName(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("New Theme"));
    auto *layout = new QVBoxLayout(this);
    m_name = labelledEdit(this, layout, tr("Theme &name:"));
    layout->addStretch(1);
    layout->addWidget(pm::newDialogButtons(*this));
    resize(320, 110);
}

void CNewThemeName::accept()
{
    m_strName = m_name->text();
    // Listed as every read reaches a folder: behind another user's link
    // nothing is the author's.
    const auto names = [](const std::string &folder) {
        std::vector<std::string> held;
        // A folder that cannot be read counts as empty, and names gathered before the failure are
        // dropped.
        if (!pm::listFolderNames(pm::HostPath::fromNative(folder), held).ok())
            held.clear();
        return held;
    };
    const std::string problem =
        pm::newThemeNameProblem(pm::toUtf8(m_strName),
                                {CDirectoryManager::GetFolder(1), CDirectoryManager::GetFolder(2),
                                 CDirectoryManager::GetUserThemes()},
                                names);
    // The caption is chosen from the problem text itself, so the text must reach
    // newThemeNameCaption() unchanged.
    if (!problem.empty())
        return refuse(this, m_name, problem, pm::toQString(pm::newThemeNameCaption(problem)));
    QDialog::accept();
}

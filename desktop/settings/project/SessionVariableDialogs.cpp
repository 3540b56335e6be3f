/*
 * Runs two small name prompts that exchange data with their callers through public members:
 * showing the dialog copies the members into the edits, and OK copies the edits back. The first
 * prompt checks the name on OK and stays open when a rule refuses it; the second hands the text
 * back unchecked. Since the constructors don't read the members, they can be set at any point up
 * to exec().
 */
#include "desktop/settings/project/SessionVariableDialogs.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/project/ProjectSettingsRules.h"

#include "project/variables/CSessionVariableManager.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

void refuseEntry(QDialog *dialog, CPMREdit *field, const QString &text, const QString &caption)
{
    pm::showMessageBox(dialog, text, caption, pm::MessageIcon::Warning);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace

CNewSessionVarDlg::CNewSessionVarDlg(const CSessionVariableManager *variables, QWidget *parent)
    : QDialog(parent), m_variables(variables), m_nameLabel(new QLabel(tr("Variable &name:"))),
      m_valueLabel(new QLabel(tr("Variable &value:"))), m_name(new CPMREdit(this)),
      m_value(new CPMREdit(this))
{
    setWindowTitle(tr("New Session Variable"));
    // The two labels are created without a parent; this layout gives them to the dialog, which
    // then deletes them.
    auto *layout = new QVBoxLayout(this);
    m_nameLabel->setBuddy(m_name);
    m_valueLabel->setBuddy(m_value);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(m_valueLabel);
    layout->addWidget(m_value);
    layout->addStretch(1);
    layout->addWidget(pm::newDialogButtons(*this));
    resize(360, 160);
}

// Showing the dialog again replaces typed text with the members' values. The wording only changes
// towards constants and is never set back, so one instance serves one mode.
void CNewSessionVarDlg::showEvent(QShowEvent *event)
{
    if (m_bConstantMode) {
        m_nameLabel->setText(tr("Constant &name:"));
        m_valueLabel->setText(tr("Constant &value:"));
        setWindowTitle(m_bRename ? tr("Rename Constant") : tr("New Constant"));
    }
    m_name->setText(m_strName);
    m_value->setText(m_strValue);
    m_name->setFocus();
    m_name->selectAll();
    QDialog::showEvent(event);
}

// The members are overwritten before the checks, so after a refusal followed by Cancel they hold
// the refused text; read them only when exec() reports acceptance.
void CNewSessionVarDlg::accept()
{
    m_strName = m_name->text();
    m_strValue = m_value->text();
    const std::string name = pm::toUtf8(m_strName);
    if (m_bConstantMode) {
        const std::string problem = pm::newConstantProblem(name);
        if (!problem.empty())
            return refuseEntry(this, m_name, pm::toQString(problem), tr("Notice"));
    } else {
        // An empty manager stands in for a null one, so the name rules still run but find no
        // existing names.
        const CSessionVariableManager none;
        const std::string problem =
            pm::newSessionVariableProblem(m_variables ? *m_variables : none, name);
        if (!problem.empty()) {
            // The rule returns only a text, so the caption is worked out here: a name of three
            // blanks trims to empty and gets "Notice".
            const bool empty = pm::trimBlanks(name).empty();
            return refuseEntry(this, m_name, pm::toQString(problem),
                          empty ? tr("Notice") : tr("Variable Already Exists"));
        }
    }
    QDialog::accept();
}

CDlgRenameSessionVar::CDlgRenameSessionVar(QWidget *parent)
    : QDialog(parent), m_name(new CPMREdit(this))
{
    setWindowTitle(tr("Rename Session Variable"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("New &name:"), this);
    label->setBuddy(m_name);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addStretch(1);
    layout->addWidget(pm::newDialogButtons(*this));
    resize(340, 110);
}

void CDlgRenameSessionVar::showEvent(QShowEvent *event)
{
    m_name->setText(m_strName);
    m_name->setFocus();
    m_name->selectAll();
    QDialog::showEvent(event);
}

// Closes in every case, even for an empty or unchanged name, so a refusal has to follow exec().
void CDlgRenameSessionVar::accept()
{
    m_strName = m_name->text();
    QDialog::accept();
}

/*
 * Asks for a configuration name in one edit field and closes on OK only when the name passes. The
 * caller's m_strName fills the field when the dialog is shown, and accept() writes the field back
 * to it before testing it. A refusal shows a notice and returns without reaching
 * QDialog::accept(), so the dialog stays open.
 */
#include "desktop/common/conditions/CBuildConfigNameDlg.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include "project/build/CBuildConfigManager.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CBuildConfigNameDlg::CBuildConfigNameDlg(const CBuildConfigManager *configs, QWidget *parent)
    : QDialog(parent), m_configs(configs), m_edit(new QLineEdit(this))
{
    setWindowTitle(tr("Build Configuration Name"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("&Name:"), this);
    label->setBuddy(m_edit);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    auto *buttons = pm::newDialogButtons(*this);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(320, 120);
}

void CBuildConfigNameDlg::showEvent(QShowEvent *event)
{
    // Taken at showing, not in the constructor, because the caller sets m_strName in between.
    m_strNameAtOpening = m_strName;
    m_edit->setText(m_strName);
    m_edit->selectAll();
    m_edit->setFocus();
    QDialog::showEvent(event);
}

void CBuildConfigNameDlg::accept()
{
    m_strName = m_edit->text();
    if (m_strName.isEmpty()) {
        pm::showNotice(this, tr("The name cannot be empty."));
        m_edit->setFocus();
        return;
    }
    // The exact comparison with the opening name comes first, so an unchanged name is not found as
    // its own duplicate. Without a manager only the empty name is refused.
    if (m_strName != m_strNameAtOpening && m_configs != nullptr
        && m_configs->FindConfig(pm::toUtf8(m_strName)) != nullptr) {
        pm::showNotice(this, tr("A build configuration with that name already exists. "
                                "Choose a different name."));
        m_edit->setText(m_strNameAtOpening);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    QDialog::accept();
}

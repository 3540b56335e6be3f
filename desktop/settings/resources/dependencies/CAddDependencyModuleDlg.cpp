/*
 * Lets the user pick one template from a list and see its description before accepting. The
 * constructor fills the list with pointers into the caller's templates, a selection change
 * refreshes the description, and accept() stores the pick for Chosen(). Nothing is copied, so the
 * templates must stay alive and in place while the dialog or its result is in use.
 */
#include "desktop/settings/resources/dependencies/CAddDependencyModuleDlg.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/resources/ResourceDialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const CSetupDependency *selectedModule(const QListWidget &list)
{
    return static_cast<const CSetupDependency *>(pm::selectedChoice(list));
}

} // namespace

CAddDependencyModuleDlg::CAddDependencyModuleDlg(const CSetupDependencyList &templates,
                                                 QWidget *parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_description(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("AddDependencyModuleDlg"));
    setWindowTitle(QStringLiteral("Add Dependency Module"));
    m_list->setObjectName(QStringLiteral("Templates"));
    m_description->setObjectName(QStringLiteral("Description"));
    m_description->setReadOnly(true);
    // Sorted rows no longer match the order of the templates, so a pick is found by the pointer
    // its item carries and not by its row.
    m_list->setSortingEnabled(true);
    for (const auto &module : templates)
        pm::addChoice(*m_list, module->m_Name, module.get());
    auto *layout = new QVBoxLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Available modules:"), this);
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Description:"), this));
    layout->addWidget(m_description);
    pm::addDialogButtons(*this, *layout, kHelpKey);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const CSetupDependency *module = selectedModule(*m_list);
        // With the selection gone the text is emptied, so no description of an earlier pick stays
        // behind.
        m_description->setPlainText(
            module != nullptr ? pm::toQString(module->m_Description +
                                              "\r\n\r\nRevision Date: " + module->m_RevisionDate)
                              : QString());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_list->selectedItems().isEmpty())
            accept();
    });
}

int CAddDependencyModuleDlg::exec()
{
    return pm::execPlaced(*this, "AddDepDlg", QSize(380, 380));
}

void CAddDependencyModuleDlg::accept()
{
    const auto *module = static_cast<const CSetupDependency *>(
        pm::selectedChoiceOrWarn(*this, *m_list, kNoSelection));
    // Without a selection the warning has been shown and the dialog stays open. Chosen() stays
    // null until an accept gets past this check, so a cancelled dialog gives null.
    if (module == nullptr)
        return;
    m_chosen = module;
    QDialog::accept();
}

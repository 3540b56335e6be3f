/*
 * Lets the user pick one module from a list of dependency templates. The constructor fills the
 * list, and each row carries a pointer to its template, which both the description pane and
 * accept() read back through moduleOf. The choice ends up in m_chosen, set only when accept()
 * finds a selected row. The pointers are borrowed, so the template list must stay alive and
 * unchanged while the dialog or its result is in use.
 */
#include "ui/settings/resources/dependencies/CAddDependencyModuleDlg.h"

#include "ui/common/help/ContextHelp.h"
#include "ui/common/interaction/MessageBoxes.h"
#include "ui/common/interaction/QtText.h"
#include "ui/common/interaction/SavedPlacement.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Must read the same pointer type that the constructor stores, const void *, before casting back
// to the template. A null item gives null.
const CSetupDependency *moduleOf(const QListWidgetItem *item)
{
    return item == nullptr ? nullptr
                           : static_cast<const CSetupDependency *>(
                                 item->data(Qt::UserRole).value<const void *>());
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
    // Sorting makes row numbers differ from positions in `templates`, which is why a row is tied
    // to its module by pointer and not by index.
    m_list->setSortingEnabled(true);
    for (const auto &module : templates) {
        auto *item = new QListWidgetItem(pm::toQString(module->m_Name));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void *>(module.get())));
        m_list->addItem(item);
    }
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    auto *layout = new QVBoxLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Available modules:"), this);
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(QStringLiteral("Description:"), this));
    layout->addWidget(m_description);
    layout->addWidget(separator);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddDependencyModuleDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddDependencyModuleDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { pm::showHelpTopic(kHelpKey); });
    pm::bindHelpKey(this, std::string(kHelpKey));
    // Runs on deselection too: the empty selection then gives a null module and clears the
    // description.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        const CSetupDependency *module = selected.isEmpty() ? nullptr : moduleOf(selected[0]);
        m_description->setPlainText(
            module != nullptr ? pm::toQString(module->m_Description +
                                              "\r\n\r\nRevision Date: " + module->m_RevisionDate)
                              : QString());
    });
    // The signal fires for an item, but accept() works from the selection, so a double-click that
    // leaves nothing selected is ignored here instead of raising the notice.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_list->selectedItems().isEmpty())
            accept();
    });
}

// Placement is saved after the modal loop whatever the result, so a cancelled dialog also
// remembers it. Showing the dialog by other means than exec() skips both steps.
int CAddDependencyModuleDlg::exec()
{
    pm::restorePlacement(*this, "AddDepDlg", QSize(380, 380));
    const int result = QDialog::exec();
    pm::savePlacement(*this, "AddDepDlg");
    return result;
}

// Reached from the OK button and from a double-click. With no module selected it warns and returns
// before QDialog::accept(), which keeps the dialog open and m_chosen as it was.
void CAddDependencyModuleDlg::accept()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    const CSetupDependency *module = selected.isEmpty() ? nullptr : moduleOf(selected[0]);
    if (module == nullptr) {
        pm::showMessageBox(this, QString::fromLatin1(kNoSelection), QStringLiteral("Notice"),
                           pm::MessageIcon::Warning);
        return;
    }
    m_chosen = module;
    QDialog::accept();
}

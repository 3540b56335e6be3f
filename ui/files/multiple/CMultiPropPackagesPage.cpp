/*
 * Shows the project's packages as a check list that tells whether all, some or none of the
 * selected entries belong to each. LoadControls turns the holder's two name lists into check
 * states, and StoreControls turns the states back into those lists. Each change of an item also
 * updates the two buttons that set every row at once.
 */
#include "ui/files/multiple/CMultiPropPackagesPage.h"

#include "document/CDesignDoc.h"
#include "ui/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool contains(const std::vector<std::string> &list, const std::string &name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

CMultiPropPackagesPage::CMultiPropPackagesPage(const MultiPropContext &context, QWidget *parent)
    : CMultiPropPage(context, parent), m_list(new QListWidget(this)),
      m_checkAll(new QPushButton(QStringLiteral("Check All"), this)),
      m_uncheckAll(new QPushButton(QStringLiteral("Uncheck All"), this))
{
    setObjectName(QStringLiteral("MultiPackages"));
    m_list->setObjectName(QStringLiteral("Packages"));
    m_checkAll->setObjectName(QStringLiteral("CheckAll"));
    m_uncheckAll->setObjectName(QStringLiteral("UncheckAll"));
    m_checkAll->setToolTip(QStringLiteral("Check (turn on) all items"));
    m_uncheckAll->setToolTip(QStringLiteral("Uncheck (turn off) all items"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_checkAll);
    buttons->addWidget(m_uncheckAll);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        context.folderReferences
            ? QStringLiteral("The selected folder references belong to these packages:")
            : QStringLiteral("The selected files belong to these packages:"),
        this));
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(m_checkAll, &QPushButton::clicked, this, [this] { setAll(Qt::Checked); });
    connect(m_uncheckAll, &QPushButton::clicked, this, [this] { setAll(Qt::Unchecked); });
    // This also fires while LoadControls and setAll change items in code, so updateButtons must
    // not change any item itself.
    connect(m_list, &QListWidget::itemChanged, this, [this] { updateButtons(); });
    // Only an unchecked row becomes checked; a checked or partially checked one becomes unchecked.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    });
}

void CMultiPropPackagesPage::LoadControls()
{
    m_list->clear();
    const CMultiPropPackages &packages = m_holders.m_Packages;
    if (m_context.doc) {
        for (const auto &package : m_context.doc->m_Content.m_Packages) {
            // Passing the list as parent adds the item to it at once, in the project's package
            // order.
            auto *item = new QListWidgetItem(pm::toQString(package->m_ID), m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The full list is asked first, so a name found in both lists shows as checked.
            if (contains(packages.m_InAll, package->m_ID))
                item->setCheckState(Qt::Checked);
            else if (contains(packages.m_InSome, package->m_ID))
                item->setCheckState(Qt::PartiallyChecked);
            else
                item->setCheckState(Qt::Unchecked);
        }
    }
    // Needed for a project without packages, where no item change would set the buttons.
    updateButtons();
}

void CMultiPropPackagesPage::StoreControls()
{
    CMultiPropPackages &packages = m_holders.m_Packages;
    // Memberships of packages the project does not list are not shown and stay.
    auto shown = [this](const std::string &id) {
        return !m_list->findItems(pm::toQString(id), Qt::MatchExactly).isEmpty();
    };
    // Drops the shown names so the loop can add them again by state. With "A" and "X" in m_InAll,
    // rows A and B, A unchecked and B checked, the result is "X", "B": X has no row and survives.
    std::erase_if(packages.m_InAll, shown);
    std::erase_if(packages.m_InSome, shown);
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem *item = m_list->item(row);
        const std::string id = pm::toUtf8(item->text());
        // An unchecked row is added to neither list, while a partially checked one keeps its
        // "some" state.
        if (item->checkState() == Qt::Checked)
            packages.m_InAll.push_back(id);
        else if (item->checkState() == Qt::PartiallyChecked)
            packages.m_InSome.push_back(id);
    }
}

// Partially checked rows are overwritten too, so the difference between "some" and "all" is gone
// from the controls afterwards.
void CMultiPropPackagesPage::setAll(Qt::CheckState state)
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(state);
    updateButtons();
}

void CMultiPropPackagesPage::updateButtons()
{
    // A button is disabled only when all rows already have its state. One checked and one partial
    // row leave both enabled; all checked leaves just Uncheck All. An empty list counts as all
    // unchecked.
    Qt::CheckState first = Qt::Unchecked;
    bool same = true;
    for (int row = 0; row < m_list->count(); ++row) {
        const Qt::CheckState state = m_list->item(row)->checkState();
        if (row == 0)
            first = state;
        else if (state != first)
            same = false;
    }
    m_checkAll->setEnabled(!same || first != Qt::Checked);
    m_uncheckAll->setEnabled(!same || first != Qt::Unchecked);
}

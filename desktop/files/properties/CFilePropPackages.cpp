/*
 * Shows packages as checkable rows and turns the ticks back into lists of package IDs.
 * OnInitDialog builds the rows from the membership lists, and OnOK rebuilds those same lists from
 * the rows. In between, m_states remembers the state of each row, because the list reports a
 * toggle only after it has happened and OnItemChanged needs the state before it. Changes made by
 * code go through SetRowState, which keeps m_states in step and silences the list, so its callers
 * refresh the two buttons themselves.
 */
#include "desktop/files/properties/CFilePropPackages.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace pm::pages;

namespace {

// Beyond this many pixels from the list's left edge a double click is on a
// row's text, not on its box.
constexpr int kCheckBoxWidth = 16;

// A null list counts as an empty one.
bool holds(const std::vector<std::string> *ids, const std::string &id)
{
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

} // namespace

CFilePropPackages::CFilePropPackages(QWidget *parent) : CBWPropertyPage(parent)
{
    setObjectName(QStringLiteral("Packages"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Packages this item belongs to:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("PackageList"));
    label->setBuddy(m_list);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    m_checkAll = makeToolButton(this, "CheckAll", "checkbox",
                                QStringLiteral("Check (turn on) all items"));
    m_uncheckAll = makeToolButton(this, "UncheckAll", "edit-clear",
                                  QStringLiteral("Uncheck (turn off) all items"));
    m_checkAll->setText(QStringLiteral("Check All"));
    m_uncheckAll->setText(QStringLiteral("Uncheck All"));
    for (QToolButton *button : {m_checkAll, m_uncheckAll})
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttons->addWidget(m_checkAll);
    buttons->addWidget(m_uncheckAll);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_checkAll, &QToolButton::clicked, this, &CFilePropPackages::OnCheckAll);
    connect(m_uncheckAll, &QToolButton::clicked, this, &CFilePropPackages::OnUncheckAll);
    connect(m_list, &QListWidget::itemChanged, this, &CFilePropPackages::OnItemChanged);
    connect(m_list, &QListWidget::currentRowChanged, this, &CFilePropPackages::UpdateButtons);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the double clicks.
    m_list->viewport()->installEventFilter(this);
}

std::string CFilePropPackages::HelpKey() const
{
    if (m_bSeveral)
        return m_bFolderReference ? "MULT_FOLDER_REF_PROP_PACKAGES" : "MULT_FILE_PROP_PACKAGES";
    return m_bFolderReference ? "FOLDER_REF_PROP_PACKAGES" : "FILE_PROP_PACKAGES";
}

void CFilePropPackages::OnInitDialog()
{
    fill();
    UpdateButtons();
}

void CFilePropPackages::fill()
{
    // Without this, clearing and filling would raise itemChanged and currentRowChanged while
    // m_states is only partly built. OnInitDialog updates the buttons once afterwards.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_states.clear();
    m_startedMixed.clear();
    if (!m_pPackages)
        return;
    for (const std::unique_ptr<CPMRPackage> &package : *m_pPackages) {
        auto *item = new QListWidgetItem(pm::toQString(package->m_ID), m_list);
        // The list toggles a box between on and off; OnItemChanged adds the
        // mixed state back for the rows that started with it.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        Qt::CheckState state = Qt::Unchecked;
        // For several entries the "all" list is asked first, so an ID found in both lists shows as
        // checked, and one found in neither stays unchecked.
        if (!m_bSeveral) {
            if (holds(&m_Memberships, package->m_ID))
                state = Qt::Checked;
        } else if (holds(m_pAllIds, package->m_ID)) {
            state = Qt::Checked;
        } else if (holds(m_pSomeIds, package->m_ID)) {
            state = Qt::PartiallyChecked;
        }
        item->setCheckState(state);
        // Both vectors grow together with the rows, so a row number is also the index into them.
        m_states.push_back(state);
        m_startedMixed.push_back(state == Qt::PartiallyChecked);
    }
}

// Ignores a row that does not exist.
void CFilePropPackages::SetRowState(int row, Qt::CheckState state)
{
    QListWidgetItem *item = m_list->item(row);
    if (!item || row >= static_cast<int>(m_states.size()))
        return;
    m_states[static_cast<std::size_t>(row)] = state;
    // Stops setCheckState from calling OnItemChanged, which would treat this change as a click and
    // step the state again.
    const QSignalBlocker quiet(m_list);
    item->setCheckState(state);
}

void CFilePropPackages::OnItemChanged(QListWidgetItem *item)
{
    const int row = m_list->row(item);
    if (row < 0 || row >= static_cast<int>(m_states.size()))
        return;
    const auto index = static_cast<std::size_t>(row);
    // The item already carries the new state; this is the one before the click. For a row that
    // started mixed, the list turns mixed into checked, which becomes unchecked here; the next
    // click gives checked, and the one after it is turned from unchecked into mixed.
    const Qt::CheckState was = m_states[index];
    Qt::CheckState now = item->checkState();
    // The list's own toggle goes from on to off and from mixed to on; a row
    // that started mixed goes from on to mixed and from mixed to off instead.
    if (m_startedMixed[index] && was == Qt::Checked && now == Qt::Unchecked)
        now = Qt::PartiallyChecked;
    else if (m_startedMixed[index] && was == Qt::PartiallyChecked && now == Qt::Checked)
        now = Qt::Unchecked;
    // Also needed when the state was not altered here, because it records the state for the next
    // click.
    SetRowState(row, now);
    UpdateButtons();
}

void CFilePropPackages::OnCheckAll()
{
    for (int i = 0; i < m_list->count(); ++i)
        SetRowState(i, Qt::Checked);
    UpdateButtons();
}

void CFilePropPackages::OnUncheckAll()
{
    for (int i = 0; i < m_list->count(); ++i)
        SetRowState(i, Qt::Unchecked);
    UpdateButtons();
}

// Disables the button that would change nothing. Rows that are all mixed reach the last branch and
// enable both buttons, since either one would alter them. An empty list counts as all unchecked.
void CFilePropPackages::UpdateButtons()
{
    const int count = m_list->count();
    const Qt::CheckState first = count > 0 ? m_list->item(0)->checkState() : Qt::Unchecked;
    bool same = true;
    // Stops at the first row that differs from row 0.
    for (int i = 1; i < count && same; ++i)
        same = m_list->item(i)->checkState() == first;
    if (same && first == Qt::Checked) {
        m_checkAll->setEnabled(false);
        m_uncheckAll->setEnabled(true);
    } else if (same && first == Qt::Unchecked) {
        m_checkAll->setEnabled(true);
        m_uncheckAll->setEnabled(false);
    } else {
        m_checkAll->setEnabled(true);
        m_uncheckAll->setEnabled(true);
    }
}

bool CFilePropPackages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint());
        // Double clicks on the box itself go on to the list's own handling. On the text, unchecked
        // becomes checked, while checked and mixed both become unchecked.
        if (item && mouse->position().x() > kCheckBoxWidth) {
            SetRowState(m_list->row(item), item->checkState() == Qt::Unchecked ? Qt::Checked
                                                                               : Qt::Unchecked);
            UpdateButtons();
            // Consumes the event, so the list does not act on the same double click as well.
            return true;
        }
    }
    return CBWPropertyPage::eventFilter(watched, event);
}

// Writes the result in place: m_Memberships for one entry, the caller's two lists for several.
// They are emptied first and refilled in row order, so an ID without a row is not carried over.
void CFilePropPackages::OnOK()
{
    if (!m_bSeveral) {
        m_Memberships.clear();
    } else {
        if (m_pAllIds)
            m_pAllIds->clear();
        if (m_pSomeIds)
            m_pSomeIds->clear();
    }
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        // The row's text is the package ID that fill gave it, so no separate key is kept.
        const std::string id = pm::toUtf8(item->text());
        if (!m_bSeveral) {
            if (item->checkState() == Qt::Checked)
                m_Memberships.push_back(id);
        } else if (item->checkState() == Qt::Checked) {
            // For several entries a row left unchecked goes into neither list.
            if (m_pAllIds)
                m_pAllIds->push_back(id);
        } else if (item->checkState() == Qt::PartiallyChecked) {
            if (m_pSomeIds)
                m_pSomeIds->push_back(id);
        }
    }
}

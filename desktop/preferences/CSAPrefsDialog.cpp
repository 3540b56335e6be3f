/*
 * Runs a set of preference pages behind one tree, one caption bar and one OK button. Pages are
 * added before the first show, which builds the tree from them; a page's position in the list is
 * its index everywhere, including in the tree items. Selecting an item queues a page change, and
 * showing a page creates its controls on demand. OK saves and checks the pages that have controls,
 * and only when none refuses does it let them finish and close the dialog.
 */
#include "desktop/preferences/CSAPrefsDialog.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/preferences/CSAPrefsStatic.h"
#include "desktop/preferences/CSAPrefsSubDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

CSAPrefsDialog::CSAPrefsDialog(QWidget *parent)
    : QDialog(parent), m_tree(new QTreeWidget(this)), m_caption(new CSAPrefsStatic(this)),
      m_area(new QStackedWidget(this)), m_help(new QPushButton(QStringLiteral("&Help"), this))
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    m_tree->setObjectName(QStringLiteral("PageTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(150);
    m_tree->setRootIsDecorated(true);
    m_area->setObjectName(QStringLiteral("PageArea"));
    m_help->setObjectName(QStringLiteral("Help"));
    m_help->setAutoDefault(false);

    // The Help button stands apart at the left: it opens the help of the page on view.
    auto *buttons = pm::newDialogButtons(*this);
    // With the Help button's autoDefault off, Enter goes to OK rather than to Help.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(m_help, &QPushButton::clicked, this, &CSAPrefsDialog::OnHelp);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(m_caption);
    right->addWidget(m_area, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_tree);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_help);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(660, 470);

    // F1 shows the page on view's help.
    pm::bindHelpKey(this, [this] {
        // Before a page has been shown m_current is -1, Page gives null and the help key is empty.
        const CSAPrefsSubDlg *page = Page(m_current);
        return page != nullptr ? page->HelpKey() : std::string();
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *) {
                // Selection changes count only once the tree is complete; a null item means that
                // nothing is selected any more.
                if (item == nullptr || !m_initialised)
                    return;
                const int index = item->data(0, Qt::UserRole).toInt();
                if (index == m_current)
                    return;
                // The page changes after the tree has finished its own work.
                m_nStartPage = index;
                // The queued call runs when control returns to the event loop. m_current moves
                // only if the page could be shown, so a failed change leaves the old page current.
                QMetaObject::invokeMethod(
                    this,
                    [this, index] {
                        if (ShowPage(index))
                            m_current = index;
                    },
                    Qt::QueuedConnection);
            });
}

bool CSAPrefsDialog::AddPage(CSAPrefsSubDlg *page, const QString &caption,
                             CSAPrefsSubDlg *parentPage)
{
    // The tree is built once, at the first show, so a page added later would have no item in it.
    if (m_initialised || page == nullptr)
        return false;
    m_pages.push_back({page, caption, parentPage});
    // The stacked widget becomes the page's parent and so deletes it with the dialog.
    m_area->addWidget(page);
    return true;
}

CSAPrefsSubDlg *CSAPrefsDialog::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<std::size_t>(index)].page
                                             : nullptr;
}

int CSAPrefsDialog::indexOf(const CSAPrefsSubDlg *page) const
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].page == page)
            return static_cast<int>(i);
    }
    return -1;
}

void CSAPrefsDialog::showEvent(QShowEvent *event)
{
    // The dialog can be hidden and shown again; the flag keeps the tree from being filled twice.
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CSAPrefsDialog::OnInitDialog()
{
    setWindowTitle(m_title);
    m_caption->SetTextColor(palette().color(QPalette::Button));
    m_caption->SetFontWeight(700);
    m_caption->SetFontHeight(14);
    m_caption->SetFontName(QStringLiteral("Verdana"));
    m_caption->SetConstantText(m_constantText);

    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        Entry &entry = m_pages[i];
        // A parent must have been added before its children, because its item is made earlier in
        // this same loop. If it comes later its item is still null, and the child lands at the top
        // level. A null parent is not found, gives -1 and does the same.
        const int parent = indexOf(entry.parent);
        QTreeWidgetItem *parentItem =
            parent >= 0 ? m_pages[static_cast<std::size_t>(parent)].item : nullptr;
        auto *item = parentItem != nullptr ? new QTreeWidgetItem(parentItem)
                                           : new QTreeWidgetItem(m_tree);
        item->setText(0, entry.caption);
        // The selection handler reads this index back to find the page.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        entry.item = item;
    }
    m_tree->expandAll();
    m_initialised = true;
    // A start index out of range, such as 99 with 13 pages, falls back to the first page. With no
    // pages at all, m_current stays -1.
    if (ShowPage(m_nStartPage)) {
        m_current = m_nStartPage;
    } else if (ShowPage(0)) {
        m_current = 0;
        m_nStartPage = 0;
    }
}

bool CSAPrefsDialog::ShowPage(int index)
{
    // The caption is cleared first, so a bad index leaves the bar empty while the stacked widget
    // keeps its page.
    m_caption->SetText(QString());
    CSAPrefsSubDlg *page = Page(index);
    if (page == nullptr)
        return false;
    const Entry &entry = m_pages[static_cast<std::size_t>(index)];
    m_caption->SetText(entry.caption);
    // Controls are made before the page comes to the front; on later visits this call does
    // nothing.
    page->Create();
    m_area->setCurrentWidget(page);
    page->setFocus();
    if (entry.item != nullptr) {
        // Callers set m_current only after this method returns, so an unblocked selection would
        // look like a new choice by the user and queue a second page change.
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(entry.item);
    }
    m_tree->setFocus();
    return true;
}

bool CSAPrefsDialog::ShowPageOf(CSAPrefsSubDlg *page)
{
    const int index = indexOf(page);
    if (!ShowPage(index))
        return false;
    // The blocked tree signal cannot record the new page, so it is done here.
    m_current = index;
    return true;
}

bool CSAPrefsDialog::ApplyAllPages()
{
    for (const Entry &entry : m_pages) {
        // A page never created has no controls to read, and its values are still the ones it was
        // given.
        if (!entry.page->HasWindow())
            continue;
        // Validation runs only after the page's controls have been saved, since it checks the
        // saved values. The first refusal ends the loop with that page in view.
        if (!entry.page->SaveControls() || !entry.page->ValidatePage()) {
            ShowPageOf(entry.page);
            return false;
        }
    }
    // OnOK waits for a second pass so that no page acts on it while a later one may still refuse.
    for (const Entry &entry : m_pages) {
        if (entry.page->HasWindow())
            entry.page->OnOK();
    }
    return true;
}

void CSAPrefsDialog::accept()
{
    // A refusal leaves the dialog open, with what was typed still in its controls.
    if (ApplyAllPages())
        QDialog::accept();
}

void CSAPrefsDialog::reject()
{
    // Pages without controls are not told of the cancel, just as they are not told of the OK.
    for (const Entry &entry : m_pages) {
        if (entry.page->HasWindow())
            entry.page->OnCancel();
    }
    QDialog::reject();
}

void CSAPrefsDialog::OnHelp()
{
    if (const CSAPrefsSubDlg *page = Page(m_current))
        pm::showHelpTopic(page->HelpKey());
}

void CSAPrefsDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape never closes the dialog.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would turn Escape into reject, so the event stops here.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

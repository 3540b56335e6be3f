/*
 * Runs a tabbed dialog with one shared button row and ties help, tab icons and window placement to
 * the tabs. Pages are meant to be added between construction and the first show, because the first
 * show event picks the start page and restores the placement. Closing through done() records the
 * active tab and saves the placement under the same name.
 */
#include "ui/common/sheets/CBWResizePropSheet.h"

#include "ui/common/help/ContextHelp.h"
#include "ui/common/interaction/QtText.h"
#include "ui/common/interaction/SavedPlacement.h"
#include "ui/common/core/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CBWResizePropSheet::CBWResizePropSheet(const QString &caption, QWidget *parent, int startPage,
                                       int defaultWidth, int defaultHeight)
    : QDialog(parent),
      m_tabs(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(
          QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this)),
      m_layout(new QVBoxLayout(this)),
      m_nStartPage(startPage),
      m_nDefaultWidth(defaultWidth),
      m_nDefaultHeight(defaultHeight)
{
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_layout->addWidget(m_tabs, 1);
    m_layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, &CBWResizePropSheet::showHelp);
    pm::bindHelpKey(this, [this] { return ActiveHelpKey(); });
}

int CBWResizePropSheet::AddPage(QWidget *page, const QString &title, const std::string &helpKey)
{
    const int index = m_tabs->addTab(page, title);
    // The key list grows with the tabs so that slot i belongs to tab i. A tab put in directly
    // through TabControl() gets an empty key here when the next page is added.
    m_pageHelpKeys.resize(static_cast<std::size_t>(m_tabs->count()));
    m_pageHelpKeys[static_cast<std::size_t>(index)] = helpKey;
    // Icons may be given before the pages exist; this serves pages added later, while SetTabIcons
    // serves those already there.
    if (index < m_tabIcons.size())
        m_tabs->setTabIcon(index, m_tabIcons.at(index));
    return index;
}

void CBWResizePropSheet::SetTabIcons(const QList<QIcon> &icons)
{
    m_tabIcons = icons;
    for (int i = 0; i < m_tabs->count() && i < icons.size(); ++i)
        m_tabs->setTabIcon(i, icons.at(i));
}

std::string CBWResizePropSheet::ActiveHelpKey() const
{
    const int index = m_tabs->currentIndex();
    // The index is -1 while there are no tabs. That case, a tab without a slot and an empty page
    // key all fall back to the sheet's key.
    if (index >= 0 && static_cast<std::size_t>(index) < m_pageHelpKeys.size()
        && !m_pageHelpKeys[static_cast<std::size_t>(index)].empty())
        return m_pageHelpKeys[static_cast<std::size_t>(index)];
    return m_strHelpKey;
}

int CBWResizePropSheet::GetActiveIndex() const
{
    return m_tabs->currentIndex();
}

void CBWResizePropSheet::SetActivePage(int index)
{
    m_tabs->setCurrentIndex(index);
}

QWidget *CBWResizePropSheet::GetPage(int index) const
{
    return m_tabs->widget(index);
}

int CBWResizePropSheet::GetPageCount() const
{
    return m_tabs->count();
}

void CBWResizePropSheet::showHelp()
{
    pm::showHelpTopic(ActiveHelpKey());
}

void CBWResizePropSheet::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        // Runs on the first show only, so showing the sheet again keeps the user's tab and
        // position. Page 0 needs no call because QTabWidget makes the first added tab current.
        if (m_nStartPage > 0 && m_nStartPage < m_tabs->count())
            m_tabs->setCurrentIndex(m_nStartPage);
        restorePlacement();
    }
    QDialog::showEvent(event);
}

void CBWResizePropSheet::restorePlacement()
{
    if (!m_bKeepPlacement)
        return;
    // The derived name is stored, so a title changed while the sheet is open does not alter the
    // name used for saving.
    if (m_strPlacementName.empty())
        m_strPlacementName = pm::placementNameFromCaption(pm::toUtf8(windowTitle()));
    const QSize hint = sizeHint().expandedTo(minimumSizeHint());
    // Each default counts by itself: 600 and -1 give a width of 600 and the hinted height.
    pm::restorePlacement(*this, m_strPlacementName,
                         QSize(m_nDefaultWidth > 0 ? m_nDefaultWidth : hint.width(),
                               m_nDefaultHeight > 0 ? m_nDefaultHeight : hint.height()));
}

void CBWResizePropSheet::savePlacement()
{
    if (m_bKeepPlacement)
        pm::savePlacement(*this, m_strPlacementName);
}

void CBWResizePropSheet::done(int result)
{
    // Done before QDialog::done hides the sheet and emits finished, so a handler of that signal
    // already finds the new page index.
    m_nLastActivePage = m_tabs->currentIndex();
    savePlacement();
    QDialog::done(result);
}

#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"
#include "desktop/common/core/WindowPlacement.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <QCursor>
#include <QTabBar>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room beside the tabs for the tab widget's frame and the first tab's inset.
constexpr int kTabBarSlack = 8;

// The size a sheet opens with when it has no placement of its own: the
// default size given, else the size its pages ask for; and always wide
// enough to show every tab whole, which a tab widget that can scroll its
// tabs does not ask for (it asks for the width of a few of them only).
QSize openingSize(const QDialog &sheet, const QTabWidget &tabs, int defaultWidth,
                  int defaultHeight)
{
    const QSize hint = sheet.sizeHint().expandedTo(sheet.minimumSizeHint());
    const int around = hint.width() - tabs.sizeHint().width();
    const int allTabs = tabs.tabBar()->sizeHint().width() + kTabBarSlack + around;
    const int width = defaultWidth > 0 ? defaultWidth : hint.width();
    return {std::max(width, allTabs), defaultHeight > 0 ? defaultHeight : hint.height()};
}

// The controls a page makes as it is first shown wait for their layout to
// show them once the sheet is up; shown now, they count in its first size.
void showControlsMadeForShowing(QWidget &page)
{
    for (QWidget *control : page.findChildren<QWidget *>()) {
        if (!control->isWindow() && control->testAttribute(Qt::WA_LaidOut)
            && control->isHidden() && !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            control->show();
    }
}

} // namespace

CBWResizePropSheet::CBWResizePropSheet(const QString &caption, QWidget *parent, int startPage,
                                       int defaultWidth, int defaultHeight)
    : QDialog(parent),
      m_tabs(new QTabWidget(this)),
      m_buttons(pm::newDialogButtons(*this, [this] { return ActiveHelpKey(); })),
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
    connect(m_tabs, &QTabWidget::currentChanged, this, &CBWResizePropSheet::onCurrentChanged);
}

int CBWResizePropSheet::AddPage(QWidget *page, const QString &title, const std::string &helpKey)
{
    const int index = m_tabs->addTab(page, title);
    m_pageHelpKeys.resize(static_cast<std::size_t>(m_tabs->count()));
    m_pageHelpKeys[static_cast<std::size_t>(index)] = helpKey;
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

void CBWResizePropSheet::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        if (m_nStartPage > 0 && m_nStartPage < m_tabs->count()) {
            m_bSwitching = true;
            m_tabs->setCurrentIndex(m_nStartPage);
            m_bSwitching = false;
        }
        activatePage(m_tabs->currentIndex());
        if (QWidget *page = m_tabs->currentWidget())
            showControlsMadeForShowing(*page);
        restorePlacement();
        if (m_bPickColorMode)
            m_pickTimer->start();
    }
    QDialog::showEvent(event);
}

CBWPropertyPage *CBWResizePropSheet::PropertyPage(int index) const
{
    return qobject_cast<CBWPropertyPage *>(m_tabs->widget(index));
}

void CBWResizePropSheet::activatePage(int index)
{
    m_nCurrentPage = index;
    if (CBWPropertyPage *page = PropertyPage(index)) {
        page->initialiseOnce();
        page->OnSetActive();
    }
}

void CBWResizePropSheet::onCurrentChanged(int index)
{
    // Before the sheet is shown the start page is only chosen; it becomes
    // active when the sheet appears.
    if (m_bSwitching || !m_placed)
        return;
    const int previous = m_nCurrentPage;
    if (CBWPropertyPage *page = PropertyPage(previous); page && page != m_tabs->widget(index)) {
        // The page is asked while it is still the one on show.
        m_bSwitching = true;
        m_tabs->setCurrentIndex(previous);
        m_bSwitching = false;
        if (!page->OnKillActive())
            return;
        m_bSwitching = true;
        m_tabs->setCurrentIndex(index);
        m_bSwitching = false;
    }
    activatePage(index);
}

void CBWResizePropSheet::restorePlacement()
{
    if (!m_bKeepPlacement)
        return;
    if (m_strPlacementName.empty())
        m_strPlacementName = pm::placementNameFromCaption(pm::toUtf8(windowTitle()));
    pm::restorePlacement(*this, m_strPlacementName,
                         openingSize(*this, *m_tabs, m_nDefaultWidth, m_nDefaultHeight));
}

void CBWResizePropSheet::savePlacement()
{
    if (m_bKeepPlacement)
        pm::savePlacement(*this, m_strPlacementName);
}

void CBWResizePropSheet::done(int result)
{
    if (result == QDialog::Accepted) {
        // The active page checks its fields first; a refusal keeps the sheet.
        if (CBWPropertyPage *page = PropertyPage(m_tabs->currentIndex());
            page && page->IsInitialised() && !page->OnKillActive())
            return;
        for (int i = 0; i < m_tabs->count(); ++i) {
            if (CBWPropertyPage *page = PropertyPage(i); page && page->IsInitialised())
                page->OnOK();
        }
    } else {
        // The active page may keep the sheet open (changed scripts).
        if (CBWPropertyPage *page = PropertyPage(m_tabs->currentIndex());
            page && page->IsInitialised() && !page->OnQueryCancel())
            return;
        for (int i = 0; i < m_tabs->count(); ++i) {
            if (CBWPropertyPage *page = PropertyPage(i); page && page->IsInitialised())
                page->OnCancel();
        }
    }
    SetPickColorMode(false);
    m_nLastActivePage = m_tabs->currentIndex();
    savePlacement();
    QDialog::done(result);
}

QWidget *CBWResizePropSheet::MainWindow() const
{
    return parentWidget() != nullptr ? parentWidget()->window() : nullptr;
}

void CBWResizePropSheet::SetPickColorMode(bool on)
{
    m_bPickColorMode = on;
    if (on) {
        if (m_pickTimer == nullptr) {
            m_pickTimer = new QTimer(this);
            m_pickTimer->setInterval(200);
            connect(m_pickTimer, &QTimer::timeout, this,
                    [this] { CheckPickCursor(QCursor::pos()); });
        }
        if (!m_pickTimer->isActive() && isVisible())
            m_pickTimer->start();
        return;
    }
    if (m_pickTimer != nullptr)
        m_pickTimer->stop();
    endPickCapture();
}

void CBWResizePropSheet::CheckPickCursor(const QPoint &globalPos)
{
    if (!m_bPickColorMode || !isVisible())
        return;
    const bool inside = frameGeometry().contains(globalPos);
    if (!inside && !m_bPickCaptured) {
        m_bPickCaptured = true;
        grabMouse(QCursor(Qt::CrossCursor));
    } else if (inside && m_bPickCaptured) {
        endPickCapture();
    }
}

void CBWResizePropSheet::endPickCapture()
{
    if (!m_bPickCaptured)
        return;
    m_bPickCaptured = false;
    releaseMouse();
}

void CBWResizePropSheet::mousePressEvent(QMouseEvent *event)
{
    if (!m_bPickCaptured || event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint globalPos = event->globalPosition().toPoint();
    QWidget *main = MainWindow();
    CBWPropertyPage *page = PropertyPage(m_tabs->currentIndex());
    if (main != nullptr && page != nullptr) {
        // Only the main window's own points count: its picture, not the screen
        // with whatever lies above it.
        const QPoint local = main->mapFromGlobal(globalPos);
        if (main->rect().contains(local)) {
            const QImage picture = main->grab().toImage();
            const qreal ratio = picture.devicePixelRatio();
            const QPoint pixel(static_cast<int>(local.x() * ratio),
                               static_cast<int>(local.y() * ratio));
            if (picture.rect().contains(pixel))
                page->OnPickColor(picture.pixelColor(pixel));
        }
    }
    endPickCapture();
    event->accept();
}

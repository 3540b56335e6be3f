/*
 * Builds a tab widget whose pages start as blank labels and are later swapped for real list
 * widgets, each tab keeping its icon, caption and selection.
 */
#include "desktop/designer/CMainTabbedView.h"

#include <QIcon>
#include <QLabel>

CMainTabbedView::CMainTabbedView(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("MainTabbedView"));
    setDocumentMode(true);
    const struct
    {
        const char *caption;
        const char *icon;
    } tabs[] = {{"Archive", "package-x-generic"}, {"External", "folder-remote"}};
    for (const auto &tab : tabs) {
        // Each tab shows an empty area until its file list is put in.
        auto *placeholder = new QLabel;
        placeholder->setObjectName(QString::fromLatin1(tab.caption));
        addTab(placeholder, QIcon::fromTheme(QString::fromLatin1(tab.icon)),
               QString::fromLatin1(tab.caption));
    }
    setCurrentIndex(0);
}

void CMainTabbedView::SetListWidget(int tab, QWidget *list)
{
    if (tab < 0 || tab >= count() || list == nullptr)
        return;
    const QIcon icon = tabIcon(tab);
    const QString caption = tabText(tab);
    const bool current = currentIndex() == tab;
    QWidget *old = widget(tab);
    // removeTab only takes the page out and does not delete it, so the old widget is deleted
    // separately. Icon, caption and selection are read beforehand because they go with the tab.
    removeTab(tab);
    delete old;
    insertTab(tab, list, icon, caption);
    if (current)
        setCurrentIndex(tab);
}

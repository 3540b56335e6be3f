#pragma once

#include <QTabWidget>

// The main window's client area: the "Archive" and "External" file lists in
// two tabs, "Archive" active at start.
class CMainTabbedView : public QTabWidget
{
    Q_OBJECT

public:
    explicit CMainTabbedView(QWidget *parent = nullptr);

    // Puts a file list into its tab (0 "Archive", 1 "External"), in place of
    // what the tab showed; the view takes the widget.
    void SetListWidget(int tab, QWidget *list);
};

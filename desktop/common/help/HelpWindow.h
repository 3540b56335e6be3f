#pragma once

#include "project/shell/HelpViewer.h"

#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace pm {

// The program's help: HTML pages in the data folder's "Docs/help/" (beside
// the help file's place), shown with Back, Forward and Contents. Pages and
// their pictures are read as every file of the program (another user's link
// on the way is refused, the page telling it). Installed
// for the run as the help viewer (ScopedHelpViewer); it opens with the first
// page asked for.
class HelpWindow : public QWidget, public HelpViewer
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // `helpFilePath` ".../Docs/pmrhelp.chm", `pagePath` "/Dialogs/Columns.htm":
    // shows ".../Docs/help/Dialogs/Columns.htm". False when there is no such
    // page; one behind another user's link is told in its place.
    bool ShowHelpPage(std::string_view helpFilePath, std::string_view pagePath) override;
    // A key without a page: the message in place of a page, with Contents
    // leading on to the help's contents.
    void ShowHelpMessage(std::string_view helpFilePath, std::string_view message) override;
    // The folder of the pages for a help file path.
    static QString helpFolderOf(std::string_view helpFilePath);

    // The page on show (a local file path), empty before the first and while
    // a message stands in place of a page.
    QString currentPage() const;
    QTextBrowser *browser() const { return m_browser; }

public slots:
    void showContents();

private:
    // The message in place of a page.
    void showMessage(const QString &message);
    // Shows the window above `owner` (the dialog that asked; none: the main
    // window's help), whole on its screen.
    void showFor(QWidget *owner);

    QTextBrowser *m_browser;
    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_contents;
    QString m_folder;
    bool m_placed = false;
    bool m_showsMessage = false;
};

} // namespace pm

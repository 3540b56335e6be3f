#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class CSAPrefsStatic;
class CSAPrefsSubDlg;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The Preferences dialog: a tree of page captions beside the page on view,
// with the caption bar above it. The pages become the dialog's children; OK
// saves and checks every page that was shown and stays on the first one that
// refuses; Escape does not close it.
class CSAPrefsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CSAPrefsDialog(QWidget *parent = nullptr);

    // Refused once the dialog has been shown.
    bool AddPage(CSAPrefsSubDlg *page, const QString &caption, CSAPrefsSubDlg *parentPage);
    void SetTitle(const QString &title) { m_title = title; }
    void SetConstantText(const QString &text) { m_constantText = text; }

    bool ShowPage(int index);
    bool ShowPageOf(CSAPrefsSubDlg *page);
    bool ApplyAllPages();

    // The page shown first; follows the page the user selects in the tree.
    int m_nStartPage = 0;
    int CurrentPage() const { return m_current; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CSAPrefsSubDlg *Page(int index) const;
    QTreeWidget *PageTree() const { return m_tree; }
    CSAPrefsStatic *CaptionBar() const { return m_caption; }
    QPushButton *HelpButton() const { return m_help; }
    // Shows the help of the page on view.
    void OnHelp();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Entry
    {
        CSAPrefsSubDlg *page;
        QString caption;
        CSAPrefsSubDlg *parent;
        QTreeWidgetItem *item = nullptr;
    };
    void OnInitDialog();
    int indexOf(const CSAPrefsSubDlg *page) const;

    std::vector<Entry> m_pages;
    QTreeWidget *m_tree;
    CSAPrefsStatic *m_caption;
    QStackedWidget *m_area;
    QPushButton *m_help;
    QString m_title = QStringLiteral("Untitled");
    QString m_constantText;
    int m_current = -1;
    bool m_initialised = false;
};

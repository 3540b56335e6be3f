#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

#include <string>
#include <vector>

class QDialogButtonBox;
class QTabWidget;
class QVBoxLayout;

// The base of every settings sheet: pages in tabs (with an icon each when the
// sheet is given them), OK, Cancel and Help and no Apply, resizable, and kept
// where the user left it: the placement lives in the profile under the
// placement name (the caption with "_" for blanks when none is given) and is
// brought back on screen when it is restored.
class CBWResizePropSheet : public QDialog
{
    Q_OBJECT

public:
    // -1 for a default size: the size the pages ask for.
    explicit CBWResizePropSheet(const QString &caption, QWidget *parent = nullptr,
                                int startPage = 0, int defaultWidth = -1,
                                int defaultHeight = -1);

    // Adds a page; F1 and Help show `helpKey` while the page is active.
    int AddPage(QWidget *page, const QString &title, const std::string &helpKey = {});
    // Icon i goes to tab i.
    void SetTabIcons(const QList<QIcon> &icons);
    void SetPlacementName(const std::string &name) { m_strPlacementName = name; }
    const std::string &PlacementName() const { return m_strPlacementName; }
    // The key Help shows when the active page has none.
    void SetHelpKey(const std::string &key) { m_strHelpKey = key; }
    // The help key of the active page (or of the sheet).
    std::string ActiveHelpKey() const;
    int GetActiveIndex() const;
    void SetActivePage(int index);
    QWidget *GetPage(int index) const;
    int GetPageCount() const;

    QTabWidget *TabControl() const { return m_tabs; }
    QDialogButtonBox *Buttons() const { return m_buttons; }

    // The page that was active when the sheet closed.
    int m_nLastActivePage = 0;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Where the pages and buttons go; the banner sheet puts a banner above.
    QVBoxLayout *SheetLayout() const { return m_layout; }
    // False: the sheet keeps no placement (the banner sheet).
    bool m_bKeepPlacement = true;

private:
    void restorePlacement();
    void savePlacement();
    void showHelp();

    QTabWidget *m_tabs;
    QDialogButtonBox *m_buttons;
    QVBoxLayout *m_layout;
    std::vector<std::string> m_pageHelpKeys;
    std::string m_strPlacementName;
    std::string m_strHelpKey;
    QList<QIcon> m_tabIcons;
    int m_nStartPage;
    int m_nDefaultWidth;
    int m_nDefaultHeight;
    bool m_placed = false;
};

#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QList>
#include <QString>

#include <string>
#include <vector>

class CBWPropertyPage;
class QDialogButtonBox;
class QTabWidget;
class QTimer;
class QVBoxLayout;

// The base of every settings sheet: pages in tabs (with an icon each when the
// sheet is given them), OK, Cancel and Help and no Apply, resizable, and kept
// where the user left it: the placement lives in the profile under the
// placement name (the caption with "_" for blanks when none is given) and is
// brought back on screen when it is restored.
//
// Pages derived from `CBWPropertyPage` follow the sheet's page protocol: a page
// is initialised when first shown, checks its fields when it is left (another
// tab, or OK) and can refuse, which keeps it active; OK writes back every page
// that was shown, Cancel none. Plain widgets can be pages too; they take part
// in nothing.
//
// Colour-pick mode (off unless a page turns it on): while the mouse is outside
// the sheet, the sheet captures it; a left click inside the main window (the
// window the sheet belongs to) sends the colour of that point of the main
// window to the active page.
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

    // Turns colour-pick mode on (checking the mouse every 200 ms) or off
    // (releasing the mouse if the sheet holds it).
    void SetPickColorMode(bool on);
    bool IsPickColorMode() const { return m_bPickColorMode; }
    // True while the sheet holds the mouse to pick a colour.
    bool IsPickCaptured() const { return m_bPickCaptured; }
    // One step of the mode's check: capture when `globalPos` is outside the
    // sheet, release when it is back inside. The timer calls it with the
    // cursor's position.
    void CheckPickCursor(const QPoint &globalPos);

    QTabWidget *TabControl() const { return m_tabs; }
    QDialogButtonBox *Buttons() const { return m_buttons; }

    // The page that was active when the sheet closed.
    int m_nLastActivePage = 0;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Where the pages and buttons go; the banner sheet puts a banner above.
    QVBoxLayout *SheetLayout() const { return m_layout; }
    // False: the sheet keeps no placement (the banner sheet).
    bool m_bKeepPlacement = true;

private:
    void restorePlacement();
    void savePlacement();
    void onCurrentChanged(int index);
    void activatePage(int index);
    CBWPropertyPage *PropertyPage(int index) const;
    void endPickCapture();
    QWidget *MainWindow() const;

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
    // The page that is active as far as the protocol knows; a tab switch the
    // page refuses goes back to it.
    int m_nCurrentPage = -1;
    bool m_bSwitching = false;
    QTimer *m_pickTimer = nullptr;
    bool m_bPickColorMode = false;
    bool m_bPickCaptured = false;
};

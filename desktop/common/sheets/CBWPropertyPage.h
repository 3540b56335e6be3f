#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class CBWResizePropSheet;

// A page of a settings sheet. The sheet drives it:
// - `OnInitDialog` once, the first time the page becomes active: the page fills
//   its fields from the values its owner gave it. A page that is never shown
//   keeps those values untouched.
// - `OnSetActive` each time it becomes the active page (after `OnInitDialog`).
// - `OnKillActive` when it is left for another page, and for the active page
//   when OK is pressed: the page checks its fields and stores them into its
//   values; false keeps the page active (and the sheet open), usually after
//   `Refuse` told the user why.
// - `OnOK` on every page that was shown, once OK passed the active page's
//   check; `OnCancel` on every page that was shown, when the sheet is cancelled.
//   Nothing reaches the project before OK: the owner reads the pages' values
//   after the sheet closed with OK.
// - `OnQueryCancel` on the active page (when it was shown) before the sheet
//   is cancelled: false keeps the sheet open.
class CBWPropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit CBWPropertyPage(QWidget *parent = nullptr);

    virtual void OnInitDialog() {}
    virtual void OnSetActive() {}
    virtual bool OnKillActive() { return true; }
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual bool OnQueryCancel() { return true; }
    // A colour picked from the main window while the sheet's colour-pick mode
    // is on.
    virtual void OnPickColor(const QColor &colour) { (void)colour; }

    // True once `OnInitDialog` ran.
    bool IsInitialised() const { return m_initialised; }
    // The sheet the page is on, if any.
    CBWResizePropSheet *Sheet() const;

protected:
    // Tells the user why a value is refused (the caption with the exclamation
    // icon), then gives `field` the focus (its text selected) and returns false,
    // so that `return Refuse(...)` ends an `OnKillActive` that keeps the page.
    bool Refuse(QWidget *field, const QString &text,
                const QString &caption = QStringLiteral("Notice"));

private:
    friend class CBWResizePropSheet;
    void initialiseOnce();

    bool m_initialised = false;
};

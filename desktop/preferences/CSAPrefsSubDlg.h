#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

class CIntegerEdit;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLayout;
class QLineEdit;
class QToolButton;

namespace pm {
struct PreferencePageValues;
}

// A page of the Preferences dialog: its controls are made the first time the
// page is shown (a page never shown keeps the values it was given), saved
// into the dialog's values and checked when the dialog's OK applies it.
// Escape does nothing on a page.
class CSAPrefsSubDlg : public QWidget
{
    Q_OBJECT

public:
    CSAPrefsSubDlg(pm::PreferencePageValues &values, std::string helpKey,
                   QWidget *parent = nullptr);

    // Whether the page's controls exist (it has been shown).
    bool HasWindow() const { return m_created; }
    // Makes the controls and fills them, once.
    void Create();
    // The controls into the values; false (after telling why, with the field
    // given the focus) when one is refused.
    virtual bool SaveControls() { return true; }
    // A check of the saved values before the dialog closes.
    virtual bool ValidatePage() { return true; }
    // The dialog's OK and Cancel, for pages that have their window.
    virtual void OnOK() {}
    virtual void OnCancel() {}
    const std::string &HelpKey() const { return m_helpKey; }

protected:
    virtual void OnInitDialog() = 0;
    void keyPressEvent(QKeyEvent *event) override;

    // Helpers of the pages' data exchange.
    static void setChecked(QAbstractButton *box, int value);
    static int checkedOf(const QAbstractButton *box);
    // A whole number of the edit, or a refusal shown with the edit focused.
    bool readInteger(CIntegerEdit *edit, int &value);
    // A browse button (the standard open icon) with its tool tip.
    QToolButton *browseButton(const QString &name, const QString &tip);
    // A titled group of radio buttons named `<name>0`, `<name>1`, ...; the
    // checked one's index, -1 when none is.
    QButtonGroup *radioGroup(QLayout *layout, const QString &title, const QString &name,
                             const QStringList &texts);
    static void setRadio(QButtonGroup *group, int index);
    static int radioIndex(const QButtonGroup *group);

    pm::PreferencePageValues &m_values;

private:
    std::string m_helpKey;
    bool m_created = false;
};

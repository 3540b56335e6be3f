#pragma once

#include "desktop/common/controls/LanguageChoice.h"
#include "desktop/screens/properties/core/controls/ControlDialogTables.h"

#include <QDialog>

#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CPMRCtrlBase;
class CPMRLanguageMap;
class CPMRScreenBase;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

// The property dialog of a control on a custom screen, laid out from its
// type's table: the control's texts in the language the selector shows
// (exchanged straight with the screen's message tables), its visibility,
// enabled state and the settings of its type as working copies, which OK
// leaves for ApplyToControl to write into the control. Texts are stored
// into their language before another one is shown and on OK; Cancel leaves
// the working copies unwritten, and the caller's backup of the screen puts
// back the texts already stored.
class CCustCtrlPropDlg : public QDialog
{
    Q_OBJECT

public:
    CCustCtrlPropDlg(LanguageChoice languages, CPMRCtrlBase &control, CPMRScreenBase &screen,
                     QWidget *parent = nullptr);
    ~CCustCtrlPropDlg() override;

    // After OK: the working copies into the control, in the table's order.
    void ApplyToControl(CPMRCtrlBase &control) const;

    // The data exchange: `save` takes the settings from the dialog into the
    // working copies and the texts into the selected language; otherwise the
    // dialog shows them. False when a value is refused (the dialog says why).
    bool UpdateData(bool save);

    const std::string &HelpTopic() const { return m_helpTopic; }
    const pm::ControlDialogValues &Values() const { return m_values; }
    CLanguageSelectorComboBox *LanguageSelector() const { return m_language; }
    // The text field of the table's text `index`.
    QWidget *TextField(int index) const;
    QString FieldText(int index) const;
    void SetFieldText(int index, const QString &text);
    // The widgets of a setting by its field; null when the dialog has none.
    QCheckBox *Check(const std::string &field) const;
    QAbstractButton *Radio(const std::string &field, int index) const;
    QLineEdit *Edit(const std::string &field) const;
    QSpinBox *Spin(const std::string &field) const;
    QDialogButtonBox *Buttons() const { return m_buttons; }

    void accept() override;

protected:
    // Where a subclass adds its own buttons (beside the texts).
    QVBoxLayout *ExtraColumn() const { return m_extraColumn; }
    QLabel *TextLabel(int index) const;
    int SettingIndex(const std::string &field) const;
    CPMRCtrlBase &Control() const { return m_control; }

private:
    struct SettingWidgets;

    void build();
    void exchangeSettings(bool save, bool textBound);
    bool exchangeInteger(bool save, std::size_t index);
    void exchangeTexts(bool save, const CPMRLanguageMap *language);
    bool updateData(bool save, const CPMRLanguageMap *language);

    LanguageChoice m_languages;
    CPMRCtrlBase &m_control;
    CPMRScreenBase &m_screen;
    const pm::ControlDialogTable &m_table;
    pm::ControlDialogValues m_values;
    std::string m_helpTopic;

    CLanguageSelectorComboBox *m_language = nullptr;
    std::vector<QWidget *> m_textFields;
    std::vector<QLabel *> m_textLabels;
    std::vector<SettingWidgets> m_settings;
    QVBoxLayout *m_extraColumn = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

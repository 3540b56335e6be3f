#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <string>

class CPMREdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// What the two dialogs that change a field of several entries share: the
// mode list, one or two fields, the choice between the entries' original
// values and a preview of what they would become, and the field text kept
// for each mode while the author tries them out. The preview follows every
// change of a field as it is typed.
class CEditMultipleDlgBase : public QDialog
{
    Q_OBJECT

public:
    QComboBox *ModeList() const { return m_mode; }
    QCheckBox *CaseBox() const { return m_case; }
    CPMREdit *FirstField() const { return m_first; }
    CPMREdit *SecondField() const { return m_second; }
    QLabel *FirstLabel() const { return m_firstLabel; }
    QLabel *SecondLabel() const { return m_secondLabel; }
    QRadioButton *OriginalsRadio() const { return m_originals; }
    QRadioButton *PreviewRadio() const { return m_preview; }
    QPlainTextEdit *PreviewEdit() const { return m_previewEdit; }

    // 0 the original values are shown, 1 the preview.
    int m_nShowPreview = 1;
    // The text the preview field shows (lines ended by "\r\n").
    std::string m_strPreviewText;

protected:
    // `caseBox`: the search can be told to match case.
    CEditMultipleDlgBase(QWidget *parent, const QString &caption, const QStringList &modes,
                         bool caseBox, std::string helpKey);

    // The holder's mode, fields and options from the controls, and back.
    virtual void ReadControls() = 0;
    virtual void WriteControls() = 0;
    // The labels and fields the holder's mode shows.
    virtual void UpdateControlsForMode() = 0;
    virtual void RefreshPreview() = 0;
    // The texts the modes start with, once the holder is in the controls.
    virtual void InitModeTexts() = 0;
    // A field's text changed while the preview shows.
    virtual void OnFieldChanged(QLineEdit *field);

    void showEvent(QShowEvent *event) override;
    // The shown text, "\r\n" becoming line breaks.
    void ShowText(const std::string &text);
    // Shows or hides the labels and fields; `second` with its label.
    void ShowFields(const QString &firstLabel, bool first, const QString &secondLabel,
                    bool second);
    // Puts a text into the first field without taking it for a typed change.
    void SetFirstText(const QString &text);
    bool IsPreviewShown() const;

    QComboBox *m_mode;
    QCheckBox *m_case = nullptr;
    QLabel *m_firstLabel;
    CPMREdit *m_first;
    QLabel *m_secondLabel;
    CPMREdit *m_second;
    QRadioButton *m_originals;
    QRadioButton *m_preview;
    QPlainTextEdit *m_previewEdit;
    // The first field's text remembered for modes 1 to 4.
    std::array<QString, 5> m_ModeTexts;
    bool m_bUpdating = false;

private:
    void onModeChanged();

    std::string m_helpKey;
    int m_nShownMode = 0;
    bool m_opened = false;
};

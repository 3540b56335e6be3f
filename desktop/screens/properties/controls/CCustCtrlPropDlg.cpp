/*
 * A dialog built from a table: build makes the widgets for the texts and settings of the control
 * type, and UpdateData moves data between them and their stores. Settings go to and from m_values,
 * which ApplyToControl later writes to a control. Texts go to and from the screen's language
 * manager in the language the selector names, so they reach the screen's messages at each save,
 * before any ApplyToControl. m_settings, m_textLabels and m_textFields follow the order of the
 * table, whose indexes they share.
 */
#include "desktop/screens/properties/controls/CCustCtrlPropDlg.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/controls/CSpellCheckEdit.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <limits>

using pm::toQString;
using pm::toUtf8;

// The widgets of one setting. At most one pointer is set, and the exchange tells the kinds apart
// by it; all four stay null when the setting is shown in one of the text fields.
struct CCustCtrlPropDlg::SettingWidgets
{
    QCheckBox *check = nullptr;
    QButtonGroup *radios = nullptr;
    QLineEdit *edit = nullptr;
    QSpinBox *spin = nullptr;
};

namespace {

// Message texts keep Windows line ends; the multi-line fields show lines.
QString shownText(const std::string &text)
{
    QString shown = toQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

std::string storedText(QString text)
{
    // Existing \r\n pairs are reduced to \n first, or the second step would turn them into \r\r\n.
    // So "a\r\nb\nc" is stored as "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toUtf8(text);
}

// A field with its label before it; the label's mnemonic reaches the field.
void addLabelled(QGridLayout *grid, int row, const std::string &text, QWidget *field)
{
    auto *label = new QLabel(toQString(text), field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace

// The control's type must be one that has a table, as the pointer to it is dereferenced here.
// m_values is built from m_table, so m_table has to be initialised before it.
CCustCtrlPropDlg::CCustCtrlPropDlg(LanguageChoice languages, CPMRCtrlBase &control,
                                   CPMRScreenBase &screen, QWidget *parent)
    : QDialog(parent), m_languages(languages), m_control(control), m_screen(screen),
      m_table(*pm::controlDialogTable(control.GetType())), m_values(m_table, control),
      m_helpTopic(pm::controlDialogHelpTopic(control.GetType()))
{
    setObjectName(toQString(m_table.className));
    setWindowTitle(toQString(pm::controlDialogCaption(control.GetType())));
    setSizeGripEnabled(true);
    // Creates the language selector and the fields that the next two calls use.
    build();
    // The first load: the selector takes the project's languages and shows
    // the current one.
    m_language->Attach(&m_languages.languages, &m_languages.current);
    // Comes last because the texts are read in the language that Attach has made the selected one.
    UpdateData(false);
}

// Defined here, where SettingWidgets is a complete type, as destroying m_settings needs it.
CCustCtrlPropDlg::~CCustCtrlPropDlg() = default;

void CCustCtrlPropDlg::build()
{
    auto *layout = new QVBoxLayout(this);

    // The texts on the left, the subclass's buttons on the right.
    auto *textRow = new QHBoxLayout;
    auto *texts = new QGridLayout;
    int row = 0;
    bool multiLine = false;
    for (const pm::ControlTextField &text : m_table.texts) {
        auto *label = new QLabel(toQString(text.label), this);
        QWidget *field = nullptr;
        if (text.multiLine) {
            field = new CSpellCheckEdit(this);
            field->setMinimumHeight(90);
            multiLine = true;
            // A multi-line text takes two grid rows, the label above its field. Starting at row 0,
            // the label goes to 0 and the field to 1, and the shared step below moves on to 2.
            texts->addWidget(label, row++, 0, 1, 2);
            texts->addWidget(field, row, 0, 1, 2);
            texts->setRowStretch(row, 1);
        } else {
            field = new CPMREdit(this);
            texts->addWidget(label, row, 0);
            texts->addWidget(field, row, 1);
        }
        label->setBuddy(field);
        ++row;
        m_textLabels.push_back(label);
        m_textFields.push_back(field);
    }
    textRow->addLayout(texts, 1);
    m_extraColumn = new QVBoxLayout;
    textRow->addLayout(m_extraColumn);
    // The text row takes spare height only when it has a multi-line field that can use it.
    layout->addLayout(textRow, multiLine ? 1 : 0);

    // The settings: checks and edits in one column, radio groups beside it.
    auto *settingsRow = new QHBoxLayout;
    auto *plain = new QGridLayout;
    int plainRow = 0;
    // Sized before the loop, so that the references taken to its elements stay valid and each
    // index matches the table's.
    m_settings.resize(m_table.settings.size());
    for (std::size_t i = 0; i < m_table.settings.size(); ++i) {
        const pm::ControlSetting &setting = m_table.settings[i];
        SettingWidgets &widgets = m_settings[i];
        switch (setting.kind) {
        case pm::ControlSettingKind::Check:
            widgets.check = new QCheckBox(toQString(setting.label), this);
            plain->addWidget(widgets.check, plainRow++, 0, 1, 2);
            break;
        case pm::ControlSettingKind::Radio: {
            auto *group = new QGroupBox(toQString(setting.label), this);
            auto *groupLayout = new QVBoxLayout(group);
            widgets.radios = new QButtonGroup(this);
            int id = 0;
            for (const std::string &choice : setting.choices) {
                auto *button = new QRadioButton(toQString(choice), group);
                // The id is the choice's position and also the number stored for the setting:
                // picking the third choice stores 2.
                widgets.radios->addButton(button, id++);
                groupLayout->addWidget(button);
            }
            groupLayout->addStretch(1);
            settingsRow->addWidget(group);
            break;
        }
        case pm::ControlSettingKind::Text:
            // One of the text fields made above already shows this setting. It gets no widget of
            // its own, and exchangeSettings reaches it through textField.
            if (setting.textField >= 0)
                break;
            widgets.edit = new CPMREdit(this);
            addLabelled(plain, plainRow++, setting.label, widgets.edit);
            break;
        case pm::ControlSettingKind::Integer:
            widgets.spin = new QSpinBox(this);
            // The dialog sets no range of its own: any integer is taken.
            widgets.spin->setRange(std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max());
            addLabelled(plain, plainRow++, setting.label, widgets.spin);
            break;
        }
    }
    // The empty row after the last one takes the spare height and keeps the settings at the top.
    // The column is inserted at 0 because the radio groups were added to the row during the loop.
    plain->setRowStretch(plainRow, 1);
    settingsRow->insertLayout(0, plain, 1);
    layout->addLayout(settingsRow);

    // Texts go into the language still shown before another one is chosen.
    m_language = pm::addLanguageRow(
        this, layout, [this](CPMRLanguageMap *language) { updateData(true, language); },
        [this](CPMRLanguageMap *language) { updateData(false, language); });

    m_buttons = pm::addDialogButtons(*this, *layout, m_helpTopic);
}

void CCustCtrlPropDlg::ApplyToControl(CPMRCtrlBase &control) const
{
    // Hands over what the last save exchange put into m_values; edits made in the widgets since
    // then are not included.
    m_values.ApplyToControl(control);
}

bool CCustCtrlPropDlg::UpdateData(bool save)
{
    // Null stands for the language the selector shows. The selector's own callbacks call
    // updateData with a language instead.
    return updateData(save, nullptr);
}

// Loads the widgets, or stores them when save is true. False is returned only when a save meets an
// integer that cannot be read: checks, radios and texts are then not stored, but integers of
// earlier settings already are.
bool CCustCtrlPropDlg::updateData(bool save, const CPMRLanguageMap *language)
{
    // The settings and the selector first, then the texts.
    for (std::size_t i = 0; i < m_settings.size(); ++i) {
        if (m_settings[i].spin && !exchangeInteger(save, i))
            return false;
    }
    exchangeSettings(save, false);
    // On loading, the texts come after this pass, so in a field used by both the message of the
    // language replaces the setting's text; without a language the setting's text stays. On
    // saving, both stores get the field's text.
    exchangeSettings(save, true);
    if (language == nullptr)
        language = m_language->GetSelectedLanguage();
    exchangeTexts(save, language);
    return true;
}

// Each call handles one of two groups: the settings shown in a text field, or those with a widget
// of their own. Integers match no branch here, as exchangeInteger has dealt with them already.
void CCustCtrlPropDlg::exchangeSettings(bool save, bool textBound)
{
    for (std::size_t i = 0; i < m_settings.size(); ++i) {
        const pm::ControlSetting &setting = m_table.settings[i];
        const SettingWidgets &widgets = m_settings[i];
        pm::ControlFieldValue &value = m_values.At(i);
        if (textBound != (setting.textField >= 0))
            continue;
        if (setting.textField >= 0) {
            // A model text shown in one of the per-language fields.
            if (save)
                value.text = storedText(FieldText(setting.textField));
            else
                SetFieldText(setting.textField, shownText(value.text));
        } else if (widgets.check) {
            if (save)
                value.number = widgets.check->isChecked() ? 1 : 0;
            else
                widgets.check->setChecked(value.number != 0);
        } else if (widgets.radios) {
            if (save) {
                // checkedId gives -1 when no radio is checked, and the stored number is then kept.
                // A 7 in a group of three radios so survives a load and a save.
                const int checked = widgets.radios->checkedId();
                if (checked >= 0)
                    value.number = checked;
            } else if (QAbstractButton *button = widgets.radios->button(value.number)) {
                button->setChecked(true);
            } else {
                // A value no radio stands for: none is shown checked, and the
                // value stays until one is chosen.
                widgets.radios->setExclusive(false);
                // An exclusive group does not let its checked button be unchecked, which is why
                // exclusivity is off during this loop.
                for (QAbstractButton *each : widgets.radios->buttons())
                    each->setChecked(false);
                widgets.radios->setExclusive(true);
            }
        } else if (widgets.edit) {
            if (save)
                value.text = toUtf8(widgets.edit->text());
            else
                widgets.edit->setText(toQString(value.text));
        }
    }
}

bool CCustCtrlPropDlg::exchangeInteger(bool save, std::size_t index)
{
    QSpinBox *spin = m_settings[index].spin;
    pm::ControlFieldValue &value = m_values.At(index);
    if (!save) {
        spin->setValue(value.number);
        return true;
    }
    bool ok = false;
    // Reads the typed text and not value(), which would hide an empty or half-typed entry behind a
    // valid number. Spaces around the number are accepted; empty text, letters and numbers beyond
    // the range of int fail.
    const int number = spin->text().trimmed().toInt(&ok);
    if (!ok) {
        pm::showNotice(this, QStringLiteral("Please enter an integer."));
        // The notice comes first, then the cursor goes to the entry with its text selected, ready
        // to be typed over.
        spin->setFocus();
        spin->selectAll();
        return false;
    }
    // Brings the box's own value in step with the number parsed from its text.
    spin->setValue(number);
    value.number = number;
    return true;
}

void CCustCtrlPropDlg::exchangeTexts(bool save, const CPMRLanguageMap *language)
{
    // Without a language no text is shown or stored.
    if (language == nullptr)
        return;
    CStaticLanguageManager &messages = m_screen.m_LanguageManager;
    // Messages are read and written in the manager's selected language, so this must come before
    // the loop. The selection is not put back afterwards.
    messages.SelectLanguage(language->m_primary, language->m_secondary);
    const int number = m_control.GetItemNumber();
    for (std::size_t i = 0; i < m_table.texts.size(); ++i) {
        // The id depends on the control's item number as well as on the table's entry, and saving
        // and loading must form it in the same way.
        const std::string id = pm::controlTextMessageId(m_table.texts[i], number);
        if (save)
            messages.SetMessage(id, storedText(FieldText(static_cast<int>(i))));
        else
            SetFieldText(static_cast<int>(i), shownText(messages.GetMessage(id)));
    }
}

QWidget *CCustCtrlPropDlg::TextField(int index) const
{
    // Any index outside the table's texts gives null, so callers can ask for a text that this
    // control type may lack.
    if (index < 0 || index >= static_cast<int>(m_textFields.size()))
        return nullptr;
    return m_textFields[static_cast<std::size_t>(index)];
}

QLabel *CCustCtrlPropDlg::TextLabel(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_textLabels.size()))
        return nullptr;
    return m_textLabels[static_cast<std::size_t>(index)];
}

QString CCustCtrlPropDlg::FieldText(int index) const
{
    // An unknown index gives a null field, both casts then give null, and the result is an empty
    // text.
    QWidget *field = TextField(index);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    if (auto *lines = qobject_cast<QPlainTextEdit *>(field))
        return lines->toPlainText();
    return {};
}

void CCustCtrlPropDlg::SetFieldText(int index, const QString &text)
{
    // Does nothing for an unknown index, as neither cast succeeds on null.
    QWidget *field = TextField(index);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *lines = qobject_cast<QPlainTextEdit *>(field))
        lines->setPlainText(text);
}

int CCustCtrlPropDlg::SettingIndex(const std::string &field) const
{
    // Names are compared exactly, case included, and the first match wins.
    for (std::size_t i = 0; i < m_table.settings.size(); ++i) {
        if (m_table.settings[i].field == field)
            return static_cast<int>(i);
    }
    return -1;
}

QCheckBox *CCustCtrlPropDlg::Check(const std::string &field) const
{
    // Null has two meanings here: no setting has this name, or the setting is of another kind.
    // Edit and Spin work the same way.
    const int index = SettingIndex(field);
    return index < 0 ? nullptr : m_settings[static_cast<std::size_t>(index)].check;
}

QAbstractButton *CCustCtrlPropDlg::Radio(const std::string &field, int index) const
{
    const int setting = SettingIndex(field);
    if (setting < 0 || !m_settings[static_cast<std::size_t>(setting)].radios)
        return nullptr;
    // Also null when the group has no button of this index.
    return m_settings[static_cast<std::size_t>(setting)].radios->button(index);
}

QLineEdit *CCustCtrlPropDlg::Edit(const std::string &field) const
{
    // A text setting shown in one of the text fields gives null as well; its widget is found
    // through TextField.
    const int index = SettingIndex(field);
    return index < 0 ? nullptr : m_settings[static_cast<std::size_t>(index)].edit;
}

QSpinBox *CCustCtrlPropDlg::Spin(const std::string &field) const
{
    const int index = SettingIndex(field);
    return index < 0 ? nullptr : m_settings[static_cast<std::size_t>(index)].spin;
}

void CCustCtrlPropDlg::accept()
{
    // An unreadable integer keeps the dialog open. On success the texts are already in the
    // screen's messages, while the settings wait in m_values for ApplyToControl.
    if (!UpdateData(true))
        return;
    QDialog::accept();
}

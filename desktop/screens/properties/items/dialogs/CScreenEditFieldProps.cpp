/*
 * Shows one edit field's settings in two columns and keeps the controls, the item and the enabling
 * of dependent fields in step. Values travel as an EditFieldDialogValues record: typed() collects
 * it from the controls, and a short-lived EditFieldDialog loads, saves or checks it against the
 * item. Texts take a separate way, through ExchangeTexts and the screen's message tables. After
 * the base class has filled the controls, Loaded sets the enabling; later clicks on a style or on
 * the button's box go through updateEnabling, which also stores what was entered.
 */
#include "desktop/screens/properties/items/dialogs/CScreenEditFieldProps.h"

#include "desktop/screens/properties/items/CNumberSpinEdit.h"

#include "project/screens/screens/CPMRScreenEditFields.h"
#include "desktop/screens/properties/core/items/EditFieldDialog.h"
#include "desktop/screens/properties/core/items/ItemRecords.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace pm;

namespace {

// The edit belongs to the given parent, which deletes it; the caller still has to place it in a
// layout.
QLineEdit *newEdit(QWidget *parent, const char *name)
{
    auto *edit = new CPMREdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The buddy has to be created first, since the label's shortcut moves the focus to it.
QLabel *newLabel(QWidget *parent, const char *text, QWidget *buddy)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

CScreenEditFieldProps::CScreenEditFieldProps(LanguageChoice languages, CPMRScreenEditFields *screen,
                                             CEditElement &item, QWidget *parent)
    : CItemPropsDialog(languages, screen, item.m_ID, QStringLiteral("Edit Field Properties"),
                       "EDIT_FIELD_PROPERTIES", parent),
      m_item(item)
{
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    Body()->addLayout(columns, 1);

    auto *text = new QGroupBox(QStringLiteral("Text"), this);
    auto *textGrid = new QGridLayout(text);
    m_label = newEdit(text, "EditLabel");
    m_defaultText = newEdit(text, "EditDefaultText");
    textGrid->addWidget(newLabel(text, "&Label:", m_label), 0, 0);
    textGrid->addWidget(m_label, 0, 1);
    textGrid->addWidget(newLabel(text, "&Default text:", m_defaultText), 1, 0);
    textGrid->addWidget(m_defaultText, 1, 1);
    left->addWidget(text);

    auto *button = new QGroupBox(QStringLiteral("Button"), this);
    auto *buttonGrid = new QGridLayout(button);
    m_showButton = new QCheckBox(QStringLiteral("S&how button"), button);
    m_buttonText = newEdit(button, "EditButtonText");
    m_buttonTextLabel = newLabel(button, "&Button text:", m_buttonText);
    buttonGrid->addWidget(m_showButton, 0, 0, 1, 2);
    buttonGrid->addWidget(m_buttonTextLabel, 1, 0);
    buttonGrid->addWidget(m_buttonText, 1, 1);
    left->addWidget(button);

    auto *variable = new QGroupBox(QStringLiteral("Variable"), this);
    auto *variableRow = new QHBoxLayout(variable);
    m_variable = newEdit(variable, "EditVariable");
    variableRow->addWidget(newLabel(variable, "&Store in:", m_variable));
    variableRow->addWidget(m_variable, 1);
    left->addWidget(variable);
    left->addStretch(1);

    auto *style = new QGroupBox(QStringLiteral("Input style"), this);
    auto *styleGrid = new QGridLayout(style);
    const char *styleNames[] = {"&Standard", "&Password", "Input &mask"};
    auto *styleGroup = new QButtonGroup(this);
    // The index serves as style value, button id and grid row at once, so the order of styleNames
    // must match the stored styles. The three buttons fill rows 0 to 2, which is why the mask and
    // placeholder start at row 3.
    for (int i = 0; i < 3; ++i) {
        m_styles[i] = new QRadioButton(QString::fromLatin1(styleNames[i]), style);
        styleGroup->addButton(m_styles[i], i);
        styleGrid->addWidget(m_styles[i], i, 0, 1, 2);
        // The signal clicked is sent for the user's clicks but not for setChecked. Filling the
        // controls in ExchangeValues therefore does not run updateEnabling, which would store
        // half-loaded values into the item.
        connect(m_styles[i], &QRadioButton::clicked, this, [this] { updateEnabling(); });
    }
    m_mask = newEdit(style, "EditMask");
    m_placeholder = newEdit(style, "EditPlaceholder");
    m_maskLabel = newLabel(style, "Mas&k:", m_mask);
    m_placeholderLabel = newLabel(style, "Place&holder:", m_placeholder);
    styleGrid->addWidget(m_maskLabel, 3, 0);
    styleGrid->addWidget(m_mask, 3, 1);
    styleGrid->addWidget(m_placeholderLabel, 4, 0);
    styleGrid->addWidget(m_placeholder, 4, 1);
    right->addWidget(style);

    auto *alignment = new QGroupBox(QStringLiteral("Alignment"), this);
    auto *alignmentRow = new QHBoxLayout(alignment);
    const char *alignmentNames[] = {"Le&ft", "&Centre", "&Right"};
    auto *alignmentGroup = new QButtonGroup(this);
    // Here too the order of the names fixes the stored value: 0, 1 and 2 from left to right.
    for (int i = 0; i < 3; ++i) {
        m_alignments[i] = new QRadioButton(QString::fromLatin1(alignmentNames[i]), alignment);
        alignmentGroup->addButton(m_alignments[i], i);
        alignmentRow->addWidget(m_alignments[i]);
    }
    right->addWidget(alignment);

    auto *layout = new QGroupBox(QStringLiteral("Layout"), this);
    auto *layoutRow = new QHBoxLayout(layout);
    m_newRow = new QCheckBox(QStringLiteral("Start ne&w row"), layout);
    m_columns = new CNumberSpinEdit(1, 4, layout);
    m_columns->setObjectName(QStringLiteral("EditColumns"));
    layoutRow->addWidget(m_newRow);
    layoutRow->addStretch(1);
    layoutRow->addWidget(newLabel(layout, "&Width (columns):", m_columns));
    layoutRow->addWidget(m_columns);
    right->addWidget(layout);

    // NewStateBox sets both member pointers through its reference parameters, so it has to run
    // before Finish.
    QGroupBox *state = NewStateBox(m_enabled, m_visible);
    right->addWidget(state);
    right->addStretch(1);
    connect(m_showButton, &QCheckBox::clicked, this, [this] { updateEnabling(); });
    resize(620, 400);
    // Loaded is also reached from the filling of the controls, so the labels it enables must exist
    // by now as well as the fields.
    Finish();
}

// Reads the controls without changing or checking anything. The width is passed on as text, so
// that whatever was typed can be judged, and reported, by the exchange.
EditFieldDialogValues CScreenEditFieldProps::typed() const
{
    EditFieldDialogValues values;
    values.enabled = m_enabled->isChecked() ? 1 : 0;
    values.showButton = m_showButton->isChecked() ? 1 : 0;
    values.visible = m_visible->isChecked() ? 1 : 0;
    values.variable = toUtf8(m_variable->text());
    // The value -1 stands for no button checked and remains if the loop finds none; with
    // "Password" checked, inputStyle becomes 1.
    values.inputStyle = -1;
    values.alignment = -1;
    for (int i = 0; i < 3; ++i) {
        if (m_styles[i]->isChecked())
            values.inputStyle = i;
        if (m_alignments[i]->isChecked())
            values.alignment = i;
    }
    values.startNewRow = m_newRow->isChecked() ? 1 : 0;
    values.columns = toUtf8(m_columns->Text());
    return values;
}

bool CScreenEditFieldProps::ExchangeValues(bool save)
{
    // The texts go through ExchangeTexts, in the language the selector shows.
    EditFieldDialog exchange(nullptr, m_item);
    if (save) {
        const Status saved = exchange.Save(typed());
        // Whatever the reason for a failed save, the focus goes to the width field. Refuse returns
        // false, which tells the base class that the values were not accepted.
        return saved.ok() ? true : Refuse(m_columns, saved.message());
    }
    const EditFieldDialogValues values = exchange.Load();
    m_enabled->setChecked(values.enabled != 0);
    m_showButton->setChecked(values.showButton != 0);
    m_visible->setChecked(values.visible != 0);
    m_variable->setText(toQString(values.variable));
    // The bounds protect the three-element arrays: a style of 3 or -1 would index outside
    // m_styles, so it leaves the buttons as they are.
    if (values.inputStyle >= 0 && values.inputStyle < 3)
        m_styles[values.inputStyle]->setChecked(true);
    if (values.alignment >= 0 && values.alignment < 3)
        m_alignments[values.alignment]->setChecked(true);
    m_newRow->setChecked(values.startNewRow != 0);
    m_columns->SetText(toQString(values.columns));
    return true;
}

void CScreenEditFieldProps::ExchangeTexts(bool save)
{
    // All five texts are exchanged whatever is enabled, so a mask typed earlier is kept when the
    // style is changed to "Standard". For field 4 the mask is under IDS_CTRL_EDIT_MASK_04.
    ExchangeText(save, m_label, "IDS_CTRL_STATICTEXT_LABEL_%.2d");
    ExchangeText(save, m_defaultText, "IDS_CTRL_EDIT_%.2d");
    ExchangeText(save, m_buttonText, "IDS_CTRL_BUTTON_%.2d");
    ExchangeText(save, m_mask, "IDS_CTRL_EDIT_MASK_%.2d");
    ExchangeText(save, m_placeholder, "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d");
}

// Derives the enabling from the controls just filled and, unlike updateEnabling, stores nothing.
// Style 2 is the input mask.
void CScreenEditFieldProps::Loaded()
{
    const EditFieldDialogValues values = typed();
    applyEnabling(values.showButton != 0, values.inputStyle == 2);
}

// Runs after a click, when the controls already show the new choice. The enabling is applied even
// if the width is refused, so the fields always follow the buttons on display.
void CScreenEditFieldProps::updateEnabling()
{
    EditFieldDialog exchange(nullptr, m_item);
    const EditFieldEnabling enabling = exchange.UpdateEnabling(typed());
    // Texts are stored only after the values were accepted, and only with a screen, as its message
    // tables hold them. They go to the language the selector shows at this moment.
    if (!enabling.exchange.ok())
        Refuse(m_columns, enabling.exchange.message());
    else if (Screen() != nullptr)
        SaveTexts(LanguageSelector()->LanguageAt(LanguageSelector()->currentIndex()));
    applyEnabling(enabling.buttonText, enabling.maskAndPlaceholder);
}

// Labels are switched together with their fields, so a disabled field does not keep a label that
// looks active.
void CScreenEditFieldProps::applyEnabling(bool buttonText, bool maskAndPlaceholder)
{
    m_buttonTextLabel->setEnabled(buttonText);
    m_buttonText->setEnabled(buttonText);
    m_maskLabel->setEnabled(maskAndPlaceholder);
    m_mask->setEnabled(maskAndPlaceholder);
    m_placeholderLabel->setEnabled(maskAndPlaceholder);
    m_placeholder->setEnabled(maskAndPlaceholder);
}

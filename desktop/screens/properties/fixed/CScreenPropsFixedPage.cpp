/*
 * Builds a settings page from a table of bindings and moves values between its widgets and the
 * screen. m_values sits in the middle: readFields copies widgets into it and showFields copies it
 * back, while its Load and Save calls deal with the screen. Each transfer therefore takes two
 * steps, and their order decides which side wins. Language changes move the texts alone, and a
 * click on a switch recomputes which controls are enabled. Widgets are found by the ids of their
 * rows.
 */
#include "desktop/screens/properties/fixed/CScreenPropsFixedPage.h"

#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/CSpellCheckEdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

using namespace pm;

namespace {

QString nameOf(int id)
{
    return QStringLiteral("Field%1").arg(id);
}

// These rows hold a number, the line and multi-line rows a text. A Button is no switch but holds
// no value either, so readFields and showFields exclude it separately.
bool isSwitch(const FixedBinding &row)
{
    return row.widget == FixedWidget::CheckBox || row.widget == FixedWidget::RadioPair;
}

// Where the rows of one column go: straight into the column, or into the
// group box the last titled row opened.
struct Column
{
    QVBoxLayout *layout = nullptr;
    QGridLayout *grid = nullptr;
    // The next free grid row, back to 0 whenever a new grid is opened.
    int row = 0;
    bool stretches = false;
};

} // namespace

CScreenPropsFixedPage::CScreenPropsFixedPage(ProjectSources project, CPMRScreenBase &screen,
                                             const FixedPageTable &table, QWidget *parent)
    : CBWPropertyPage(parent), m_project(std::move(project)), m_screen(screen), m_values(table)
{
    build();
}

void CScreenPropsFixedPage::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QVBoxLayout;
    layout->addLayout(top, 1);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);
    Column placed[3];
    placed[0].layout = top;
    for (int i = 1; i < 3; ++i) {
        placed[i].layout = new QVBoxLayout;
        columns->addLayout(placed[i].layout, 1);
    }

    for (const FixedBinding &row : Table().bindings) {
        // A negative column means the full-width area on top, 0 the left column and 1 the right
        // one. With three places, a row's column must not exceed 1.
        Column &column = placed[row.column < 0 ? 0 : row.column + 1];
        QWidget *owner = this;
        // A titled row opens a new group box, and untitled rows after it in the same column
        // continue in that box. An untitled row that comes first gets a plain grid on the page.
        if (*row.group != '\0' || column.grid == nullptr) {
            QWidget *box = this;
            if (*row.group != '\0') {
                auto *group = new QGroupBox(QString::fromUtf8(row.group), this);
                column.layout->addWidget(group, row.widget == FixedWidget::MultiLine ? 1 : 0);
                box = group;
                column.grid = new QGridLayout(group);
            } else {
                column.grid = new QGridLayout;
                column.layout->addLayout(column.grid, 1);
            }
            column.grid->setColumnStretch(1, 1);
            column.row = 0;
            owner = box;
        } else {
            // For a plain grid, parentWidget climbs through the enclosing layouts to the page.
            // This works because those layouts were attached to the page's layout before any row
            // was placed.
            owner = column.grid->parentWidget();
        }
        QGridLayout *grid = column.grid;
        const QString caption = QString::fromUtf8(row.caption);
        switch (row.widget) {
        case FixedWidget::Line:
        case FixedWidget::FolderLine: {
            auto *edit = new CPMREdit(owner);
            auto *label = new QLabel(caption, owner);
            label->setBuddy(edit);
            if (row.target == FixedTarget::ScreenField)
                edit->m_bSpellCheck = false;
            grid->addWidget(label, column.row, 0);
            grid->addWidget(edit, column.row++, 1);
            m_controls[row.id] = edit;
            m_labels[row.id] = label;
            break;
        }
        case FixedWidget::MultiLine: {
            auto *edit = new CSpellCheckEdit(owner);
            edit->setTabChangesFocus(true);
            auto *label = new QLabel(caption, owner);
            label->setBuddy(edit);
            grid->addWidget(label, column.row++, 0, 1, 2);
            grid->addWidget(edit, column.row, 0, 1, 2);
            // Label and editor take a row each: starting at row 3, the label is in 3, the editor
            // in 4 with the stretch, and the next binding goes to 5.
            grid->setRowStretch(column.row++, 1);
            m_controls[row.id] = edit;
            m_labels[row.id] = label;
            break;
        }
        case FixedWidget::CheckBox: {
            auto *check = new QCheckBox(caption, owner);
            grid->addWidget(check, column.row++, 0, 1, 2);
            m_controls[row.id] = check;
            // Qt emits clicked for the user's action but not for setChecked, so showFields can set
            // switches without triggering a save halfway through. The captured row is a reference
            // into the table, whose bindings must stay in place while the page lives.
            connect(check, &QCheckBox::clicked, this, [this, &row] { switchClicked(row); });
            break;
        }
        case FixedWidget::RadioPair: {
            auto *pair = new QHBoxLayout;
            // Qt makes radio buttons with the same parent exclusive, so each pair needs a titled
            // group of its own.
            auto *first = new QRadioButton(caption, owner);
            auto *second = new QRadioButton(QString::fromUtf8(row.secondCaption), owner);
            pair->addWidget(first);
            pair->addWidget(second);
            pair->addStretch(1);
            grid->addLayout(pair, column.row++, 0, 1, 2);
            m_controls[row.id] = first;
            // Both buttons are registered under their own ids, because FieldSwitch reads the
            // second one and updateEnabling handles both.
            m_controls[row.secondId] = second;
            for (QRadioButton *radio : {first, second})
                connect(radio, &QRadioButton::clicked, this, [this, &row] { switchClicked(row); });
            break;
        }
        case FixedWidget::Button: {
            auto *button = new QPushButton(caption, owner);
            auto *line = new QHBoxLayout;
            line->addStretch(1);
            line->addWidget(button);
            grid->addLayout(line, column.row++, 0, 1, 2);
            m_controls[row.id] = button;
            const int id = row.id;
            connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
            break;
        }
        }
    }
    for (auto &[id, widget] : m_controls)
        widget->setObjectName(nameOf(id));
    for (Column &column : placed)
        column.layout->addStretch(0);

    m_language = pm::addLanguageRow(
        this, layout, [this](CPMRLanguageMap *language) { saveTexts(language); },
        [this](CPMRLanguageMap *language) { loadTexts(language); });
}

QWidget *CScreenPropsFixedPage::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

QLabel *CScreenPropsFixedPage::Label(int id) const
{
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? nullptr : found->second;
}

QString CScreenPropsFixedPage::FieldText(int id) const
{
    // The cast picks the kind of editor. An unknown id, or a widget that is neither kind, gives an
    // empty string.
    if (auto *edit = qobject_cast<QLineEdit *>(Control(id)))
        return edit->text();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(Control(id)))
        return edit->toPlainText();
    return {};
}

void CScreenPropsFixedPage::SetFieldText(int id, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(Control(id)))
        edit->setText(text);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(Control(id)))
        edit->setPlainText(text);
}

int CScreenPropsFixedPage::FieldSwitch(int id) const
{
    const FixedBinding *row = Table().Find(id);
    if (row == nullptr)
        return 0;
    // The second button alone decides: 1 if it is checked, 0 if the first one is or neither is.
    if (row->widget == FixedWidget::RadioPair) {
        auto *second = qobject_cast<QAbstractButton *>(Control(row->secondId));
        return second != nullptr && second->isChecked() ? 1 : 0;
    }
    auto *check = qobject_cast<QAbstractButton *>(Control(row->id));
    return check != nullptr && check->isChecked() ? 1 : 0;
}

void CScreenPropsFixedPage::OnInitDialog()
{
    // Must come before loadFromScreen, which asks the selector for the language to load.
    m_language->Attach(&m_project.languages.languages, &m_project.languages.current);
    for (const FixedBinding &row : Table().bindings) {
        if (row.widget != FixedWidget::FolderLine)
            continue;
        std::vector<std::string> folders;
        if (m_project.destinationFolders)
            m_project.destinationFolders(folders);
        if (auto *edit = qobject_cast<CPMREdit *>(Control(row.id)))
            edit->AddSearchStrings(folders);
    }
    loadFromScreen();
}

// The first activation skips loading because OnInitDialog has already done it. Later ones reload,
// so changes made to the screen in the meantime show up; the page's own edits were saved by
// OnKillActive.
void CScreenPropsFixedPage::OnSetActive()
{
    m_language->ShowCurrentLanguage();
    if (m_bLoadedOnce)
        loadFromScreen();
    m_bLoadedOnce = true;
}

bool CScreenPropsFixedPage::OnKillActive()
{
    SaveToScreen();
    return true;
}

void CScreenPropsFixedPage::readFields()
{
    for (const FixedBinding &row : Table().bindings) {
        if (isSwitch(row))
            m_values.SetSwitch(row.id, FieldSwitch(row.id));
        else if (row.widget != FixedWidget::Button)
            m_values.SetText(row.id, toUtf8(FieldText(row.id)));
    }
}

void CScreenPropsFixedPage::showFields()
{
    for (const FixedBinding &row : Table().bindings) {
        if (row.widget == FixedWidget::RadioPair) {
            // Any value other than 1 selects the first button. One button is checked rather than
            // the other unchecked, since exclusivity clears the partner.
            const int value = m_values.Switch(row.id);
            auto *first = qobject_cast<QAbstractButton *>(Control(row.id));
            auto *second = qobject_cast<QAbstractButton *>(Control(row.secondId));
            (value == 1 ? second : first)->setChecked(true);
        } else if (row.widget == FixedWidget::CheckBox) {
            // The cast is not tested because build makes a check box for each such row.
            qobject_cast<QAbstractButton *>(Control(row.id))->setChecked(m_values.Switch(row.id)
                                                                          != 0);
        } else if (row.widget != FixedWidget::Button) {
            SetFieldText(row.id, toQString(m_values.Text(row.id)));
        }
    }
}

// The fields must be filled before updateEnabling, which reads the switches back from the widgets
// and not from the loaded values.
void CScreenPropsFixedPage::loadFromScreen()
{
    m_values.Load(m_screen, m_language->GetSelectedLanguage());
    showFields();
    updateEnabling();
}

void CScreenPropsFixedPage::SaveToScreen()
{
    // Save writes what m_values holds, so without this step the author's latest edits would be
    // missing.
    readFields();
    m_values.Save(m_screen, m_language->GetSelectedLanguage());
}

void CScreenPropsFixedPage::saveTexts(const CPMRLanguageMap *language)
{
    readFields();
    m_values.SaveTexts(m_screen, language);
}

// showFields rewrites every row that has a value. Without reading the widgets first, a box ticked
// since the last read would jump back to its old state when the language changes.
void CScreenPropsFixedPage::loadTexts(const CPMRLanguageMap *language)
{
    // The switches and screen fields stay as the author left them.
    readFields();
    m_values.LoadTexts(m_screen, language);
    showFields();
}

void CScreenPropsFixedPage::switchClicked(const FixedBinding &row)
{
    // Rows marked saveFirst store the whole page at once, before the enabling is worked out; the
    // others wait for the next save.
    if (row.saveFirst)
        SaveToScreen();
    updateEnabling();
}

void CScreenPropsFixedPage::updateEnabling()
{
    // All switches are read before any row is judged, so a control's state can depend on a switch
    // that stands further down the table.
    for (const FixedBinding &row : Table().bindings) {
        if (isSwitch(row))
            m_values.SetSwitch(row.id, FieldSwitch(row.id));
    }
    for (const FixedBinding &row : Table().bindings) {
        // A switch of a control the screen lacks has nothing to show or change.
        const bool enabled =
            m_values.IsEnabled(row.id) && FixedPageValues::IsPresent(row, m_screen);
        // Control gives null for an id without a widget, so rows with a single control pass
        // through the same loop.
        for (int id : {row.id, row.secondId}) {
            if (QWidget *control = Control(id))
                control->setEnabled(enabled);
        }
        if (QLabel *label = Label(row.id))
            label->setEnabled(enabled);
    }
}

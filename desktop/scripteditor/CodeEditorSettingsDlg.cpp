/*
 * Shows the editor settings on three tabs and builds a changed copy of them on request. The
 * constructor loads the general controls and hands the same settings to the colours page and the
 * keys page, which keep their own working state. Settings() starts from the record the dialog was
 * opened with, overwrites what the controls show, and lets both pages apply their parts last. The
 * stored original is never modified, so Settings() can be called repeatedly.
 */
#include "desktop/scripteditor/CodeEditorSettingsDlg.h"

#include "desktop/scripteditor/CodeEditorColoursPage.h"
#include "desktop/scripteditor/CodeEditorKeysPage.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

CodeEditorSettingsDlg::CodeEditorSettingsDlg(const pm::CodeEditorSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_tabSize(new QSpinBox(this)),
      m_tabExpand(new QCheckBox(QStringLiteral("Insert &spaces for tabs"), this)),
      m_autoIndent(new QCheckBox(QStringLiteral("&Auto indent"), this)),
      m_colourSyntax(new QCheckBox(QStringLiteral("&Colour syntax"), this)),
      m_lineNumbers(new QCheckBox(QStringLiteral("Show &line numbers"), this)),
      m_wholeWord(new QCheckBox(QStringLiteral("Find &whole words"), this)),
      m_caseSensitive(new QCheckBox(QStringLiteral("Find with &case"), this)),
      m_face(new QFontComboBox(this)), m_size(new QSpinBox(this)), m_tabs(new QTabWidget(this)),
      m_colours(new CodeEditorColoursPage(settings, this)),
      m_keys(new CodeEditorKeysPage(settings, this))
{
    setWindowTitle(QStringLiteral("Editor Settings"));
    // The range is set before the value because the spin box clamps: a stored tab size of 20 shows
    // as 16, and 16 is what Settings() returns.
    m_tabSize->setRange(1, 16);
    m_tabSize->setValue(settings.tabSize);
    m_tabExpand->setChecked(settings.tabExpand != 0);
    m_autoIndent->setChecked(settings.autoIndent != 0);
    m_colourSyntax->setChecked(settings.colorSyntax != 0);
    m_lineNumbers->setChecked(settings.lineNumbersEnabled != 0);
    m_wholeWord->setChecked(settings.wholeWord != 0);
    m_caseSensitive->setChecked(settings.caseSensitive != 0);
    const pm::EditorFont font = settings.font.value_or(pm::EditorFont{});
    m_face->setFontFilters(QFontComboBox::MonospacedFonts);
    m_face->setEditable(true);
    // Set as text rather than chosen from the list, so a stored face that is not installed or not
    // monospaced is still shown and kept.
    m_face->setEditText(pm::toQString(font.faceName));
    m_size->setRange(6, 72);
    // The sign of the height is dropped for display and 0 falls back to 12. A height of -15 shows
    // as 15 and is written back as -15; values outside 6 to 72 are clamped to the nearer end.
    m_size->setValue(font.height == 0 ? 12 : std::abs(font.height));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Tab size:"), m_tabSize);
    form->addRow(QString(), m_tabExpand);
    form->addRow(QString(), m_autoIndent);
    form->addRow(QString(), m_colourSyntax);
    form->addRow(QString(), m_lineNumbers);
    form->addRow(QString(), m_wholeWord);
    form->addRow(QString(), m_caseSensitive);
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("Font si&ze:"), m_size);
    auto *buttons = pm::newDialogButtons(*this);
    auto *general = new QWidget(this);
    general->setLayout(form);
    m_tabs->addTab(general, QStringLiteral("General"));
    m_tabs->addTab(m_colours, QStringLiteral("Colors"));
    m_tabs->addTab(m_keys, QStringLiteral("Keyboard"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);
}

pm::CodeEditorSettings CodeEditorSettingsDlg::Settings() const
{
    // Starting from the full record carries over the fields that have no control here.
    pm::CodeEditorSettings s = m_settings;
    s.tabSize = m_tabSize->value();
    // Flags are written back as 1 or 0, so any other nonzero value that loaded as checked comes
    // out as 1.
    s.tabExpand = m_tabExpand->isChecked() ? 1 : 0;
    s.autoIndent = m_autoIndent->isChecked() ? 1 : 0;
    s.colorSyntax = m_colourSyntax->isChecked() ? 1 : 0;
    s.lineNumbersEnabled = m_lineNumbers->isChecked() ? 1 : 0;
    s.wholeWord = m_wholeWord->isChecked() ? 1 : 0;
    s.caseSensitive = m_caseSensitive->isChecked() ? 1 : 0;
    pm::EditorFont font = m_settings.font.value_or(pm::EditorFont{});
    // The limit counts UTF-8 bytes, not characters. A cleared field yields an empty name, and then
    // the previous face is kept.
    const std::string face = pm::toUtf8(m_face->currentText()).substr(0, 31);
    if (!face.empty())
        font.faceName = face;
    font.height = -m_size->value();
    // The result always holds a font, even if the original settings had none.
    s.font = font;
    m_colours->Apply(s);
    m_keys->Apply(s);
    return s;
}

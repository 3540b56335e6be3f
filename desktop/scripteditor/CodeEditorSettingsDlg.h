#pragma once

#include "scripting/settings/CodeEditorSettings.h"

#include <QDialog>

class CodeEditorColoursPage;
class CodeEditorKeysPage;
class QCheckBox;
class QFontComboBox;
class QSpinBox;
class QTabWidget;

// The script editor's own settings (command 224): tabs, indenting, line
// numbers and the font; the colours and font styles of each part of the
// text; the hot keys of the commands. OK hands the changed settings to the
// editor, which announces that they changed.
class CodeEditorSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    CodeEditorSettingsDlg(const pm::CodeEditorSettings &settings, QWidget *parent = nullptr);

    pm::CodeEditorSettings Settings() const;

    QSpinBox *TabSize() const { return m_tabSize; }
    QCheckBox *TabExpand() const { return m_tabExpand; }
    QCheckBox *ColourSyntax() const { return m_colourSyntax; }
    QTabWidget *Tabs() const { return m_tabs; }
    CodeEditorColoursPage *ColoursPage() const { return m_colours; }
    CodeEditorKeysPage *KeysPage() const { return m_keys; }

private:
    pm::CodeEditorSettings m_settings;
    QSpinBox *m_tabSize;
    QCheckBox *m_tabExpand;
    QCheckBox *m_autoIndent;
    QCheckBox *m_colourSyntax;
    QCheckBox *m_lineNumbers;
    QCheckBox *m_wholeWord;
    QCheckBox *m_caseSensitive;
    QFontComboBox *m_face;
    QSpinBox *m_size;
    QTabWidget *m_tabs;
    CodeEditorColoursPage *m_colours;
    CodeEditorKeysPage *m_keys;
};

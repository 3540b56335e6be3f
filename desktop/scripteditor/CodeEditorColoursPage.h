#pragma once

#include "scripting/settings/CodeEditorSettings.h"

#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

// The colours and font styles page of the editor's settings: each part of
// the text (keywords, comments, strings, line numbers, ...) with its colours
// and whether it is drawn bold, italic or underlined.
class CodeEditorColoursPage : public QWidget
{
    Q_OBJECT

public:
    explicit CodeEditorColoursPage(const pm::CodeEditorSettings &settings,
                                   QWidget *parent = nullptr);

    // The page's colours and font styles written into `settings`.
    void Apply(pm::CodeEditorSettings &settings) const;

    QListWidget *ColourList() const { return m_colourList; }
    QPushButton *ColourButton() const { return m_colourButton; }
    QListWidget *StyleList() const { return m_styleList; }
    QCheckBox *Bold() const { return m_bold; }
    QCheckBox *Italic() const { return m_italic; }
    QCheckBox *Underline() const { return m_underline; }

private:
    void chooseColour();
    void showColour();
    void showStyle();
    void storeStyle();

    std::array<std::uint32_t, pm::CodeEditorSettings::ColourCount> m_colours;
    std::array<std::uint8_t, pm::CodeEditorSettings::FontStyleCount> m_styles;
    QListWidget *m_colourList;
    QPushButton *m_colourButton;
    QListWidget *m_styleList;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    bool m_showing = false;
};

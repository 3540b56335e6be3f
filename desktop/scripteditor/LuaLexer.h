#pragma once

#include <Qsci/qscilexerlua.h>

#include <QColor>

#include <cstdint>

namespace pm {
struct CodeEditorSettings;
}

// The script editor's Lua colouring: the program's own keyword list (case
// matters, so "Function" is no keyword; "this" is coloured as one), with the
// colours and font styles of the editor's settings.
class LuaLexer : public QsciLexerLua
{
    Q_OBJECT

public:
    explicit LuaLexer(QObject *parent = nullptr);

    const char *keywords(int set) const override;
    // Colours, paper and font of every style from the settings.
    void ApplySettings(const pm::CodeEditorSettings &settings, const QFont &font);

    // The token kind the editor's code assistance asks for, by style: 3 a
    // comment, 4 a quoted string, 5 a long-bracket string, 1 any code.
    static int TokenKindOfStyle(int style);
    // The colour a Windows colour value 0x00BBGGRR of the settings stands for.
    static QColor ColourOf(std::uint32_t windowsColour);
};

// The 23 keywords, "in" twice.
extern const char *const kLuaKeywords;

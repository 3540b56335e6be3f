#pragma once

#include "platform/Status.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pm {

// The editor window's font as the settings file describes it (a Windows font
// description). The family name stays as the author chose it; the window maps
// it to an installed face only where it draws.
struct EditorFont
{
    std::int32_t height = -12;
    std::uint32_t width = 0;
    std::uint32_t escapement = 0;
    std::uint32_t orientation = 0;
    std::uint32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 2;
    std::uint8_t clipPrecision = 3;
    std::uint8_t quality = 1;
    std::uint8_t pitchAndFamily = 0x31;
    // At most 31 characters.
    std::string faceName = "Courier New";

    bool operator==(const EditorFont &) const = default;
};

// Everything the script editor's control keeps in the user's settings file
// "_codeprefs.xml": display and editing switches, colours, font styles, the
// font, line numbering, the undo limit, ten recorded macros and the hot keys.
struct CodeEditorSettings
{
    // Colours are Windows colour values 0x00BBGGRR; the window converts them.
    enum Colour {
        WindowBackground, LeftMarginBackground, BookmarkForeground, BookmarkBackground,
        PlainTextForeground, PlainTextBackground, NumericLiteralForeground,
        NumericLiteralBackground, KeywordForeground, KeywordBackground, OperatorForeground,
        OperatorBackground, ScopeKeywordForeground, ScopeKeywordBackground, CommentForeground,
        CommentBackground, StringForeground, StringBackground, PlainTagTextForeground,
        PlainTagTextBackground, TagEntityForeground, TagEntityBackground,
        TagElementNameForeground, TagElementNameBackground, TagAttributeNameForeground,
        TagAttributeNameBackground, LineNumberForeground, LineNumberBackground,
        LineNumberSeparateLine, LeftMarginSeparateLine, HighlightedLine, ColourCount
    };
    // The font-style bytes: bit 0 bold, bit 1 italic, bit 2 underlined.
    enum FontStyle {
        PlainTextStyle, NumericLiteralStyle, KeywordStyle, OperatorStyle, ScopeKeywordStyle,
        CommentStyle, StringStyle, TagTextStyle, TagEntityStyle, TagElementNameStyle,
        TagAttributeNameStyle, LineNumberStyle, FontStyleCount
    };
    static constexpr int kMacroCount = 10;
    // A macro or hot-key table larger than this in the file is refused.
    static constexpr std::int32_t kMaxBufferSize = 1 << 20;

    std::int32_t colorSyntax = 1;
    std::int32_t hSplitter = 1;
    std::int32_t vSplitter = 1;
    std::int32_t hScrollBar = 1;
    std::int32_t vScrollBar = 1;
    std::int32_t wholeWord = 0;
    std::int32_t autoIndent = 1;
    std::int32_t smoothScrolling = 0;
    std::int32_t lineTooltips = 0;
    std::int32_t leftMargin = 0;
    std::int32_t columnSelection = 1;
    std::int32_t dragDrop = 1;
    std::int32_t caseSensitive = 1;
    std::int32_t preserveCase = 0;
    std::int32_t tabExpand = 0;
    std::int32_t tabSize = 4;
    std::int32_t normalizeCase = 0;
    std::int32_t selectionBounds = 1;
    std::string language = "LUA";

    std::array<std::uint32_t, ColourCount> colours = defaultColours();
    std::array<std::uint8_t, FontStyleCount> fontStyles{};
    // None: the window keeps the font it has.
    std::optional<EditorFont> font = EditorFont{};

    std::int32_t lineNumbersEnabled = 1;
    std::int32_t lineNumbersStartAt = 1;
    std::uint32_t lineNumbersStyle = 10;
    // -1: no limit.
    std::int32_t undoLimit = -1;

    // Each macro's recorded bytes; empty when none was recorded.
    std::array<std::string, kMacroCount> macros;
    // HotKeyTable::ToBytes().
    std::string hotKeys;

    static std::array<std::uint32_t, ColourCount> defaultColours();
    // The settings of a fresh editor: the values above with the default hot keys.
    static CodeEditorSettings Defaults();
};

// Writes the whole settings file through pm::SaveFile; the previous file
// stays when that fails, and the reason is returned.
Status SaveCodePreferences(const std::string &path, const CodeEditorSettings &settings);

// Reads the settings file onto `settings`: each group and each element the
// file has replaces the value in `settings`; what it lacks stays. A missing
// or unreadable file gives the default hot keys with Ctrl+A for Select All
// and Ctrl+Z for Undo; a file without hot keys the defaults with Ctrl+A for
// Select All. A file whose root is not "CodePreferences" changes nothing.
// True when the file was read.
bool LoadCodePreferences(const std::string &path, CodeEditorSettings &settings);

// Base64 text as the settings file writes it: a line break first, then lines
// of 64 characters separated by CR LF.
std::string encodeSettingsBase64(std::string_view bytes);
// Exactly `size` bytes decoded from Base64 text (line breaks and blanks
// skipped); bytes the text lacks are zero.
std::string decodeSettingsBase64(std::string_view text, std::size_t size);

} // namespace pm

/*
 * Writes the script editor's settings to an XML file and reads them back, one group element at a
 * time below a single root. Saving and loading share the element name tables, so both directions
 * agree on names and on the field each one belongs to. The code enters a group, handles its
 * elements and leaves it again before the next group is looked up. Macros and hot keys are byte
 * strings and travel as Base64 text beside their byte count. Loading works onto the caller's
 * settings, so values the file lacks survive, except for hot keys, which have their own fallbacks.
 */
#include "scripting/settings/CodeEditorSettings.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HostFile.h"
#include "scripting/settings/EditorCommands.h"
#include "scripting/settings/HotKeyTable.h"

#include <utility>

namespace pm {

namespace {

constexpr const char *kRoot = "CodePreferences";

// Ties an element name to a member of the settings, so that one loop can write the fields and
// another can read them.
struct IntField
{
    const char *element;
    std::int32_t CodeEditorSettings::*field;
};

// A further integer switch in this group needs only its field and a row here; saving and loading
// both pick it up. Changing an element name makes the value in existing files unreachable.
constexpr IntField kWindowProperties[] = {
    {"COLORSYNTAX", &CodeEditorSettings::colorSyntax},
    {"HSPLITTER", &CodeEditorSettings::hSplitter},
    {"VSPLITTER", &CodeEditorSettings::vSplitter},
    {"HSCROLLBAR", &CodeEditorSettings::hScrollBar},
    {"VSCROLLBAR", &CodeEditorSettings::vScrollBar},
    {"WHOLEWORD", &CodeEditorSettings::wholeWord},
    {"AUTOINDENTMODE", &CodeEditorSettings::autoIndent},
    {"SMOOTHSCROLLING", &CodeEditorSettings::smoothScrolling},
    {"LINETOOLTIPS", &CodeEditorSettings::lineTooltips},
    {"LEFTMARGIN", &CodeEditorSettings::leftMargin},
    {"COLUMNSEL", &CodeEditorSettings::columnSelection},
    {"DRAGDROP", &CodeEditorSettings::dragDrop},
    {"CASESENSITIVE", &CodeEditorSettings::caseSensitive},
    {"PRESERVECASE", &CodeEditorSettings::preserveCase},
    {"TABEXPAND", &CodeEditorSettings::tabExpand},
    {"TABSIZE", &CodeEditorSettings::tabSize},
    {"NORMALIZECASE", &CodeEditorSettings::normalizeCase},
    {"SELBOUNDS", &CodeEditorSettings::selectionBounds},
};

// Indexed by the Colour enum, so the names must keep the enum's order; a name inserted in the
// middle would shift the later colours to wrong elements.
constexpr const char *kColourNames[CodeEditorSettings::ColourCount] = {
    "WindowBackground", "LeftMarginBackground", "BookmarkForeground", "BookmarkBackground",
    "PlainTextForeground", "PlainTextBackground", "NumericLiteralForeground",
    "NumericLiteralBackground", "KeywordForeground", "KeywordBackground", "OperatorForeground",
    "OperatorBackground", "ScopeKeywordForeground", "ScopeKeywordBackground", "CommentForeground",
    "CommentBackground", "StringForeground", "StringBackground", "PlainTagTextForeground",
    "PlainTagTextBackground", "TagEntityForeground", "TagEntityBackground",
    "TagElementNameForeground", "TagElementNameBackground", "TagAttributeNameForeground",
    "TagAttributeNameBackground", "LineNumberForeground", "LineNumberBackground",
    "LineNumberSeparateLine", "LeftMarginSeparateLine", "LighlightedLine"};

// Element name and record byte, in the order the file writes them.
constexpr std::pair<const char *, int> kFontStyleNames[] = {
    {"NumericLiteral", CodeEditorSettings::NumericLiteralStyle},
    {"PlainText", CodeEditorSettings::PlainTextStyle},
    {"Keyword", CodeEditorSettings::KeywordStyle},
    {"Operator", CodeEditorSettings::OperatorStyle},
    {"ScopeKeyword", CodeEditorSettings::ScopeKeywordStyle},
    {"Comment", CodeEditorSettings::CommentStyle},
    {"String", CodeEditorSettings::StringStyle},
    {"TagText", CodeEditorSettings::TagTextStyle},
    {"TagEntity", CodeEditorSettings::TagEntityStyle},
    {"TagElementName", CodeEditorSettings::TagElementNameStyle},
    {"TagAttributeName", CodeEditorSettings::TagAttributeNameStyle},
    {"LineNumber", CodeEditorSettings::LineNumberStyle},
};

// Enters the group element of that name below the root; false when absent.
bool enterGroup(CXmlDocument &doc, const char *name)
{
    // The search starts again at the first child, so the groups may stand in the file in another
    // order than the one they are read in.
    doc.RewindChildren();
    return doc.FindNextChildElement(name) && doc.EnterElement();
}

// Adds a group below the current element and makes it the current one. The caller must leave it
// with LeaveElement, or the next group would be nested inside this one.
void beginGroup(CXmlDocument &doc, const char *name)
{
    doc.AddElementEx(name, {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
}

// Leaves the value alone and gives false when the element is absent, which is how defaults and
// earlier settings survive a sparse file.
bool readUnsigned(CXmlDocument &doc, const char *name, std::uint32_t &value)
{
    std::string text;
    if (!ReadXmlString(doc, name, text))
        return false;
    value = static_cast<std::uint32_t>(crtStrtoul(text, 10));
    return true;
}

template <typename Byte>
bool readByte(CXmlDocument &doc, const char *name, Byte &value)
{
    std::int32_t number = 0;
    if (!ReadXmlInt(doc, name, number))
        return false;
    // Only the low eight bits are kept for the byte fields: 257 in the file becomes 1.
    value = static_cast<Byte>(number);
    return true;
}

// A buffer element ("Macro3", "HOTKEYS"): its bytes when it has a positive
// BuffSize no larger than the limit.
std::optional<std::string> readBuffer(CXmlDocument &doc, const char *name)
{
    doc.RewindChildren();
    if (!doc.FindNextChildElement(name))
        return std::nullopt;
    const std::string sizeText = doc.GetChildAttribute("BuffSize");
    const std::int32_t size = crtAtoi(sizeText);
    // The size is checked before decoding because the decoder allocates that many bytes. An empty
    // buffer is written with BuffSize 0 and so reads as no value, and the caller keeps what it
    // had.
    if (size <= 0 || size > CodeEditorSettings::kMaxBufferSize)
        return std::nullopt;
    return decodeSettingsBase64(doc.GetChildText(), static_cast<std::size_t>(size));
}

void writeBuffer(CXmlDocument &doc, const char *name, const std::string &bytes)
{
    doc.AddElementEx(name, bytes.empty() ? std::string() : encodeSettingsBase64(bytes),
                     CXmlDocument::AddAsChild);
    // The count is that of the raw bytes, not of the Base64 text; reading needs it to give back
    // the exact length.
    doc.SetChildAttributeInt("BuffSize", static_cast<int>(bytes.size()));
}

// The hot keys for a file that was read but has no hot key group.
HotKeyTable defaultsWithSelectAll()
{
    HotKeyTable table = HotKeyTable::Defaults();
    table.Register({hotkeymod::Ctrl, 'A'}, editorcmd::SelectAll);
    return table;
}

} // namespace

std::array<std::uint32_t, CodeEditorSettings::ColourCount> CodeEditorSettings::defaultColours()
{
    // The values are 0x00BBGGRR, with blue in the high byte: 0xFF0000 for keywords is pure blue,
    // and 0x0000C0 for strings is a dark red.
    std::array<std::uint32_t, ColourCount> c{};
    c[WindowBackground] = 0xFFFFFF;
    c[LeftMarginBackground] = 0xE0E0E0;
    c[BookmarkForeground] = 0xFFFFFF;
    c[BookmarkBackground] = 0x804000;
    c[PlainTextForeground] = 0x000000;
    c[PlainTextBackground] = 0xFFFFFF;
    c[NumericLiteralForeground] = 0x808000;
    c[NumericLiteralBackground] = 0xFFFFFF;
    c[KeywordForeground] = 0xFF0000;
    c[KeywordBackground] = 0xFFFFFF;
    c[OperatorForeground] = 0x000080;
    c[OperatorBackground] = 0xFFFFFF;
    c[ScopeKeywordForeground] = 0xFF0000;
    c[ScopeKeywordBackground] = 0xFFFFFF;
    c[CommentForeground] = 0x008000;
    c[CommentBackground] = 0xFFFFFF;
    c[StringForeground] = 0x0000C0;
    c[StringBackground] = 0xFFFFFF;
    c[PlainTagTextForeground] = 0x000000;
    c[PlainTagTextBackground] = 0xFFFFFF;
    c[TagEntityForeground] = 0x800000;
    c[TagEntityBackground] = 0xFFFFFF;
    c[TagElementNameForeground] = 0x800000;
    c[TagElementNameBackground] = 0xFFFFFF;
    c[TagAttributeNameForeground] = 0x0000FF;
    c[TagAttributeNameBackground] = 0xFFFFFF;
    c[LineNumberForeground] = 0x808080;
    c[LineNumberBackground] = 0xF0F0F0;
    c[LineNumberSeparateLine] = 0xC0C0C0;
    c[LeftMarginSeparateLine] = 0xC0C0C0;
    c[HighlightedLine] = 0xFFFFE0;
    return c;
}

CodeEditorSettings CodeEditorSettings::Defaults()
{
    CodeEditorSettings settings;
    // The other fields get their defaults from the member initialisers; the hot keys have none
    // there, as their bytes come from the table.
    settings.hotKeys = HotKeyTable::Defaults().ToBytes();
    return settings;
}

std::string encodeSettingsBase64(std::string_view bytes)
{
    return CXmlDocument::BytesToBase64(reinterpret_cast<const unsigned char *>(bytes.data()),
                                       bytes.size());
}

// Gives exactly the asked number of bytes whatever the text holds. With size 10, eight Base64
// characters without padding give six bytes followed by four zeros, while a longer text is cut at
// ten.
std::string decodeSettingsBase64(std::string_view text, std::size_t size)
{
    std::string clean;
    for (char c : text) {
        // The encoder breaks its text into lines, so blanks and line breaks have to go before the
        // characters are counted in groups of four.
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            clean += c;
    }
    // Whole groups only: a damaged tail decodes to nothing rather than to noise.
    clean.resize(clean.size() / 4 * 4);
    // The first call has no buffer and only supplies the length to allocate, with four bytes to
    // spare; the second fills the buffer, and its result trims the spare bytes off.
    std::string bytes(CXmlDocument::Base64ToBytes(clean, nullptr, 0) + 4, '\0');
    const std::size_t got = CXmlDocument::Base64ToBytes(
        clean, reinterpret_cast<unsigned char *>(bytes.data()), bytes.size());
    bytes.resize(got);
    // A text shorter than its size leaves the rest zero, never unset.
    bytes.resize(size, '\0');
    return bytes;
}

Status SaveCodePreferences(const std::string &path, const CodeEditorSettings &s)
{
    CXmlDocument doc;
    if (!doc.AddElementEx(kRoot))
        return Status::failure("Cannot make the settings document: " + path);

    beginGroup(doc, "WindowProperties");
    // The pointer to member picks the field of this settings object that belongs to the row's
    // element.
    for (const IntField &f : kWindowProperties)
        WriteXmlInt(doc, f.element, s.*f.field);
    // Loading cuts at the same 259 characters, so a saved language reads back as it was written.
    WriteXmlString(doc, "CODE_LANGUAGE", s.language.substr(0, 259));
    doc.LeaveElement();

    beginGroup(doc, "ColorInfo");
    // Colours are written as unsigned decimal numbers: white, 0xFFFFFF, becomes 16777215.
    for (int i = 0; i < CodeEditorSettings::ColourCount; ++i)
        WriteXmlString(doc, kColourNames[i], formatUInt(s.colours[static_cast<std::size_t>(i)]));
    doc.LeaveElement();

    beginGroup(doc, "FontStyleInfo");
    // The rows do not follow the enum: NumericLiteral comes first but is byte 1, and PlainText
    // comes second but is byte 0. The byte therefore comes from the row and not from the position
    // in the loop.
    for (const auto &[name, index] : kFontStyleNames)
        WriteXmlInt(doc, name, s.fontStyles[static_cast<std::size_t>(index)]);
    doc.LeaveElement();

    // Without a font the group is left out, and loading such a file leaves the font of the target
    // settings alone.
    if (s.font) {
        const EditorFont &f = *s.font;
        beginGroup(doc, "Font");
        WriteXmlInt(doc, "lfHeight", f.height);
        WriteXmlString(doc, "lfWidth", formatUInt(f.width));
        WriteXmlString(doc, "lfEscapement", formatUInt(f.escapement));
        WriteXmlString(doc, "lfOrientation", formatUInt(f.orientation));
        WriteXmlString(doc, "lfWeight", formatUInt(f.weight));
        WriteXmlInt(doc, "lfItalic", f.italic);
        WriteXmlInt(doc, "lfUnderline", f.underline);
        WriteXmlInt(doc, "lfStrikeOut", f.strikeOut);
        WriteXmlInt(doc, "lfCharSet", f.charSet);
        WriteXmlInt(doc, "lfOutPrecision", f.outPrecision);
        WriteXmlInt(doc, "lfClipPrecision", f.clipPrecision);
        WriteXmlInt(doc, "lfQuality", f.quality);
        WriteXmlInt(doc, "lfPitchAndFamily", f.pitchAndFamily);
        WriteXmlString(doc, "lfFaceName", f.faceName.substr(0, 31));
        doc.LeaveElement();
    }

    beginGroup(doc, "LineNumbering");
    WriteXmlInt(doc, "Enabled", s.lineNumbersEnabled);
    WriteXmlInt(doc, "StartAt", s.lineNumbersStartAt);
    WriteXmlString(doc, "Style", formatUInt(s.lineNumbersStyle));
    doc.LeaveElement();

    beginGroup(doc, "UndoLevels");
    WriteXmlInt(doc, "UndoLimit", s.undoLimit);
    doc.LeaveElement();

    beginGroup(doc, "Macros");
    // The elements are numbered from Macro0 to Macro9, matching the array index; the loader builds
    // the same names.
    for (int n = 0; n < CodeEditorSettings::kMacroCount; ++n)
        writeBuffer(doc, ("Macro" + std::to_string(n)).c_str(), s.macros[static_cast<std::size_t>(n)]);
    doc.LeaveElement();

    beginGroup(doc, "HotKeys");
    writeBuffer(doc, "HOTKEYS", s.hotKeys);
    doc.LeaveElement();

    // Until here everything was built in memory, so an earlier return leaves the file on disk
    // untouched.
    if (!doc.SaveFile(pm::HostPath::fromNative(path)))
        return Status::failure("Failed to save the script editor settings \"" + path + "\": "
                             + doc.GetResult());
    return Status::success();
}

bool LoadCodePreferences(const std::string &path, CodeEditorSettings &s)
{
    CXmlDocument doc;
    // An empty path counts as a missing file. Only the hot keys are replaced on this way out; the
    // other settings stay as the caller passed them.
    if (path.empty() || !doc.LoadFile(pm::HostPath::fromNative(path))) {
        HotKeyTable table = HotKeyTable::Defaults();
        // The default key of Select All is taken away before Ctrl+A is added; in the reverse order
        // the removal could hit the new key.
        table.UnregisterFirstKeyOf(editorcmd::SelectAll);
        table.Register({hotkeymod::Ctrl, 'A'}, editorcmd::SelectAll);
        table.Register({hotkeymod::Ctrl, 'Z'}, editorcmd::Undo);
        s.hotKeys = table.ToBytes();
        return false;
    }
    doc.RewindDocument();
    // The file was read, so the result is true, but nothing is changed: this return also skips the
    // hot key fallback at the end.
    if (!doc.FindNextElement(kRoot))
        return true;

    if (enterGroup(doc, "WindowProperties")) {
        // The result is ignored on purpose of the merge: an absent element simply leaves its field
        // with the caller's value.
        for (const IntField &f : kWindowProperties)
            ReadXmlInt(doc, f.element, s.*f.field);
        std::string language;
        if (ReadXmlString(doc, "CODE_LANGUAGE", language))
            s.language = language.substr(0, 259);
        // This belongs inside the condition. Leaving a group that was never entered would move the
        // position above the root, and the following groups would not be found.
        doc.LeaveElement();
    }
    if (enterGroup(doc, "ColorInfo")) {
        for (int i = 0; i < CodeEditorSettings::ColourCount; ++i)
            readUnsigned(doc, kColourNames[i], s.colours[static_cast<std::size_t>(i)]);
        doc.LeaveElement();
    }
    if (enterGroup(doc, "FontStyleInfo")) {
        for (const auto &[name, index] : kFontStyleNames)
            readByte(doc, name, s.fontStyles[static_cast<std::size_t>(index)]);
        doc.LeaveElement();
    }
    if (enterGroup(doc, "Font")) {
        // Elements the group lacks take the default font's values.
        EditorFont f;
        ReadXmlInt(doc, "lfHeight", f.height);
        readUnsigned(doc, "lfWidth", f.width);
        readUnsigned(doc, "lfEscapement", f.escapement);
        readUnsigned(doc, "lfOrientation", f.orientation);
        readUnsigned(doc, "lfWeight", f.weight);
        readByte(doc, "lfItalic", f.italic);
        readByte(doc, "lfUnderline", f.underline);
        readByte(doc, "lfStrikeOut", f.strikeOut);
        readByte(doc, "lfCharSet", f.charSet);
        readByte(doc, "lfOutPrecision", f.outPrecision);
        readByte(doc, "lfClipPrecision", f.clipPrecision);
        readByte(doc, "lfQuality", f.quality);
        readByte(doc, "lfPitchAndFamily", f.pitchAndFamily);
        // The name is cut as in saving, to the 31 characters the font description allows.
        if (ReadXmlString(doc, "lfFaceName", f.faceName))
            f.faceName = f.faceName.substr(0, 31);
        // The font is replaced as a whole, so an element missing from the group does not fall back
        // on the font the caller had before.
        s.font = f;
        doc.LeaveElement();
    }
    if (enterGroup(doc, "LineNumbering")) {
        ReadXmlInt(doc, "Enabled", s.lineNumbersEnabled);
        ReadXmlInt(doc, "StartAt", s.lineNumbersStartAt);
        readUnsigned(doc, "Style", s.lineNumbersStyle);
        doc.LeaveElement();
    }
    if (enterGroup(doc, "UndoLevels")) {
        ReadXmlInt(doc, "UndoLimit", s.undoLimit);
        doc.LeaveElement();
    }
    if (enterGroup(doc, "Macros")) {
        for (int n = 0; n < CodeEditorSettings::kMacroCount; ++n) {
            // Each macro stands alone: one that is absent, empty or too large keeps its current
            // bytes while the others are still loaded.
            if (auto bytes = readBuffer(doc, ("Macro" + std::to_string(n)).c_str()))
                s.macros[static_cast<std::size_t>(n)] = std::move(*bytes);
        }
        doc.LeaveElement();
    }
    if (enterGroup(doc, "HotKeys")) {
        // A group that is present but holds no usable buffer keeps the caller's hot keys; the
        // defaults below apply only when the group itself is missing.
        if (auto bytes = readBuffer(doc, "HOTKEYS"))
            s.hotKeys = std::move(*bytes);
        doc.LeaveElement();
    } else {
        s.hotKeys = defaultsWithSelectAll().ToBytes();
    }
    return true;
}

} // namespace pm

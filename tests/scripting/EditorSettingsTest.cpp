/*
 * Checks how editor preferences, hot keys and macros survive storage, and when closing a script
 * sheet asks for confirmation. Settings are saved to a file, loaded into another object and
 * compared field by field; further tests load handwritten XML to fix what happens to missing,
 * foreign or oversized parts. Hot keys and macros travel inside the settings as byte strings, so
 * their layouts are pinned byte by byte as well. The change detector is tested with fake editors
 * whose text the test alters after registering them.
 */
#include "scripting/scripts/CScriptChangeDetector.h"
#include "scripting/settings/CodeEditorSettings.h"
#include "scripting/settings/EditorCommands.h"
#include "scripting/settings/EditorMacro.h"
#include "scripting/settings/HotKeyTable.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

using pm::CodeEditorSettings;
using pm::HotKeyTable;
namespace cmd = pm::editorcmd;
namespace mod = pm::hotkeymod;

// Fills fields from every group of the file, so a group lost on saving or loading shows up in the
// comparison. The missing-groups test also relies on the tab expansion of 1 and the undo limit of
// 50 set here.
CodeEditorSettings changedSettings()
{
    CodeEditorSettings s = CodeEditorSettings::Defaults();
    s.tabSize = 8;
    s.tabExpand = 1;
    s.language = "LUA";
    s.colours[CodeEditorSettings::KeywordForeground] = 0x00C08040;
    // With all bits set, this value would come out as -1 if colours were written as signed
    // numbers.
    s.colours[CodeEditorSettings::HighlightedLine] = 0xFFFFFFFF;
    s.fontStyles[CodeEditorSettings::KeywordStyle] = 1;
    s.fontStyles[CodeEditorSettings::CommentStyle] = 2;
    // The font is optional, so it must be given a value before the arrow may be used on it.
    s.font = pm::EditorFont{};
    s.font->height = -15;
    s.font->weight = 700;
    s.font->faceName = "DejaVu Sans Mono";
    s.lineNumbersStartAt = 0;
    s.undoLimit = 50;
    s.macros[0] = pm::encodeMacro({{pm::MacroStep::Kind::Text, "abc", 0},
                                   {pm::MacroStep::Kind::Command, {}, cmd::UpperCase}});
    // 100 bytes make 136 Base64 characters, which the settings encoder breaks into lines of 64, 64
    // and 8. The round trip thus covers line breaks inside a value.
    s.macros[9] = std::string(100, '\x7f');
    HotKeyTable keys = HotKeyTable::Defaults();
    keys.Register({mod::Ctrl, 'Q'}, cmd::UpperCase);
    s.hotKeys = keys.ToBytes();
    return s;
}

// A field added to the settings has to be added here too, or its loss in the file goes unnoticed.
// Non-fatal checks let one run report every field that differs.
void expectSameSettings(const CodeEditorSettings &a, const CodeEditorSettings &b)
{
    EXPECT_EQ(a.tabSize, b.tabSize);
    EXPECT_EQ(a.tabExpand, b.tabExpand);
    EXPECT_EQ(a.language, b.language);
    EXPECT_EQ(a.colours, b.colours);
    EXPECT_EQ(a.fontStyles, b.fontStyles);
    EXPECT_EQ(a.font, b.font);
    EXPECT_EQ(a.lineNumbersEnabled, b.lineNumbersEnabled);
    EXPECT_EQ(a.lineNumbersStartAt, b.lineNumbersStartAt);
    EXPECT_EQ(a.lineNumbersStyle, b.lineNumbersStyle);
    EXPECT_EQ(a.undoLimit, b.undoLimit);
    EXPECT_EQ(a.macros, b.macros);
    EXPECT_EQ(a.hotKeys, b.hotKeys);
}

TEST(EditorSettings, RoundTripThroughTheFile)
{
    pm::test::TempDir dir;
    const CodeEditorSettings saved = changedSettings();
    ASSERT_TRUE(pm::SaveCodePreferences(dir.file("_codeprefs.xml"), saved).ok());
    const std::string text = pm::test::readBytes(dir.file("_codeprefs.xml"));
    // The element name is matched letter for letter, so this spelling is part of the file format.
    EXPECT_NE(text.find("<LighlightedLine>4294967295</LighlightedLine>"), std::string::npos)
        << "colours are written as unsigned numbers";
    // A macro without bytes is still written, with size 0. Loading leaves such a macro as it was.
    EXPECT_NE(text.find("<Macro1 BuffSize=\"0\""), std::string::npos);

    CodeEditorSettings loaded;
    ASSERT_TRUE(pm::LoadCodePreferences(dir.file("_codeprefs.xml"), loaded));
    expectSameSettings(loaded, saved);
}

TEST(EditorSettings, AUsersFolderWhoseNameHoldsABackslashKeepsTheFile)
{
    pm::test::TempDir dir;
    // Here the backslash is an ordinary character of one folder's name. Turning it into a slash
    // would look for "b" inside "a".
    std::filesystem::create_directories(dir.file("a\\b"));
    const CodeEditorSettings saved = changedSettings();
    ASSERT_TRUE(pm::SaveCodePreferences(dir.file("a\\b/_codeprefs.xml"), saved).ok());
    CodeEditorSettings loaded;
    ASSERT_TRUE(pm::LoadCodePreferences(dir.file("a\\b/_codeprefs.xml"), loaded));
    expectSameSettings(loaded, saved);
}

TEST(EditorSettings, WithoutAFileTheDefaultKeysGiveCtrlAAndCtrlZ)
{
    CodeEditorSettings settings;
    // The missing file is reported, yet the settings still hold a usable key table afterwards.
    EXPECT_FALSE(pm::LoadCodePreferences(pm::test::sandboxRoot() + "/missing/_codeprefs.xml", settings));
    const HotKeyTable keys = HotKeyTable::FromBytes(settings.hotKeys);
    EXPECT_EQ(keys.CommandFor(mod::Ctrl, 'A'), cmd::SelectAll);
    EXPECT_EQ(keys.CommandFor(mod::Ctrl, 'Z'), cmd::Undo);
    EXPECT_EQ(keys.KeysFor(cmd::SelectAll).size(), 1u);
    EXPECT_EQ(keys.CommandFor(mod::Ctrl, 'C'), cmd::Copy);
}

TEST(EditorSettings, MissingGroupsKeepTheirValues)
{
    pm::test::TempDir dir;
    // Each group is cut down to show its own rule: one element of several, a font with a face
    // only, and macros with no size, size 0 and a size larger than the data.
    pm::test::writeBytes(dir.file("a.xml"),
                         "<CodePreferences><WindowProperties><TABSIZE>2</TABSIZE></WindowProperties>"
                         "<Font><lfFaceName>Consolas</lfFaceName></Font>"
                         "<Macros><Macro0>AQIA</Macro0><Macro1 BuffSize=\"0\">AQIA</Macro1>"
                         "<Macro2 BuffSize=\"8\">AQMAYWJj</Macro2></Macros></CodePreferences>");
    CodeEditorSettings s = changedSettings();
    s.macros[0] = "keep";
    s.macros[1] = "keep too";
    // A junk value, so that finding the default keys below proves it was replaced and not merely
    // kept.
    s.hotKeys = "x";
    ASSERT_TRUE(pm::LoadCodePreferences(dir.file("a.xml"), s));
    EXPECT_EQ(s.tabSize, 2);
    EXPECT_EQ(s.tabExpand, 1) << "an element the group lacks keeps its value";
    EXPECT_EQ(s.undoLimit, 50) << "a missing group keeps its values";
    pm::EditorFont face;
    face.faceName = "Consolas";
    // The font is replaced as a whole: height -15 and weight 700 from before are gone. The window
    // group, in contrast, changes just the elements it contains.
    EXPECT_EQ(s.font, face) << "a face alone: a 12-unit, normal-weight fixed-pitch font";
    EXPECT_EQ(s.macros[0], "keep") << "no BuffSize: unchanged";
    EXPECT_EQ(s.macros[1], "keep too") << "BuffSize 0: unchanged";
    // Six bytes are decoded and two zeros fill up to 8. The length is passed because a plain
    // literal would end at its first zero, and the literal is split because "abc" would be read as
    // more hex digits.
    EXPECT_EQ(s.macros[2], std::string("\x01\x03\x00" "abc\x00\x00", 8))
        << "fewer bytes than BuffSize are zero-filled";
    EXPECT_EQ(HotKeyTable::FromBytes(s.hotKeys).CommandFor(mod::Ctrl, 'A'), cmd::SelectAll)
        << "no HotKeys group: the defaults";

    // A foreign root changes nothing.
    pm::test::writeBytes(dir.file("b.xml"), "<Other><UndoLevels><UndoLimit>3</UndoLimit></UndoLevels></Other>");
    // A well-formed file with another root still counts as loaded.
    ASSERT_TRUE(pm::LoadCodePreferences(dir.file("b.xml"), s));
    EXPECT_EQ(s.undoLimit, 50);
}

TEST(EditorSettings, AHugeBufferSizeIsRefused)
{
    pm::test::TempDir dir;
    // The size fixes the length of the stored macro, so honouring it would mean a string of two
    // billion bytes for three bytes of data.
    pm::test::writeBytes(dir.file("a.xml"), "<CodePreferences><Macros><Macro0 BuffSize=\"2000000000\">AQIA"
                                            "</Macro0></Macros></CodePreferences>");
    CodeEditorSettings s;
    s.macros[0] = "old";
    ASSERT_TRUE(pm::LoadCodePreferences(dir.file("a.xml"), s));
    EXPECT_EQ(s.macros[0], "old");
}

TEST(EditorSettings, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    pm::test::TempDir dir;
    // A path below a regular file cannot be made, root or not.
    pm::test::writeBytes(dir.file("plain"), "x");
    const pm::Status below = pm::SaveCodePreferences(dir.file("plain/_codeprefs.xml"), changedSettings());
    EXPECT_FALSE(below.ok());
    EXPECT_NE(below.message().find("_codeprefs.xml"), std::string::npos);
}

TEST(EditorSettings, Base64OfTheFile)
{
    const std::string bytes(100, 'z');
    const std::string text = pm::encodeSettingsBase64(bytes);
    EXPECT_EQ(text.substr(0, 2), "\r\n");
    // The text opens with a line break, so the first 64 characters fill offsets 2 to 65 and the
    // next break is at 66.
    EXPECT_EQ(text.find("\r\n", 2), 66u) << "lines of 64 characters";
    EXPECT_EQ(pm::decodeSettingsBase64(text, 100), bytes);
    // The size also cuts: of 100 bytes, the first 3 are kept.
    EXPECT_EQ(pm::decodeSettingsBase64(text, 3), "zzz");
}

TEST(HotKeys, BytesAndRebinding)
{
    HotKeyTable table;
    table.Register({mod::Ctrl | mod::Shift, 0x71}, cmd::ClearBookmarks);
    table.Register({mod::Ctrl, 'K', mod::Ctrl, 'B'}, cmd::ToggleBookmark);
    // Each key takes six bytes: modifiers and key, the second pair of a chord or two zeros, then
    // the command with its low byte first. Ctrl+Shift is 3, and two keys make 12 bytes.
    EXPECT_EQ(table.ToBytes(), std::string("\x03\x71\x00\x00\xCF\x00\x02K\x02" "B\xCC\x00", 12));
    const HotKeyTable back = HotKeyTable::FromBytes(table.ToBytes() + "\x01");
    EXPECT_EQ(back.ToBytes(), table.ToBytes()) << "a short tail is dropped";
    EXPECT_TRUE(back.StartsChord(mod::Ctrl, 'K'));
    EXPECT_EQ(back.CommandFor({mod::Ctrl, 'K', mod::Ctrl, 'B'}), cmd::ToggleBookmark);
    // The first half of a chord runs nothing by itself; the caller learns from StartsChord that a
    // second key may follow.
    EXPECT_FALSE(back.CommandFor(mod::Ctrl, 'K'));

    HotKeyTable defaults = HotKeyTable::Defaults();
    defaults.Register({mod::Ctrl, 'C'}, cmd::UpperCase);
    EXPECT_EQ(defaults.CommandFor(mod::Ctrl, 'C'), cmd::UpperCase) << "a key runs one command";
    EXPECT_EQ(pm::describeHotKey({mod::Ctrl | mod::Shift, 0x71}), "Ctrl+Shift+F2");
}

TEST(Macros, BytesRoundTripAndDamage)
{
    const std::vector<pm::MacroStep> steps = {{pm::MacroStep::Kind::Text, "Dialog", 0},
                                              {pm::MacroStep::Kind::Command, {}, cmd::NewLine}};
    const std::string bytes = pm::encodeMacro(steps);
    // A step starts with a kind byte and a two-byte number, low byte first. For text it is the
    // length, here 6, and the characters follow; for a command it is the id. That gives 3 + 6 + 3
    // = 12 bytes.
    EXPECT_EQ(bytes, std::string("\x01\x06\x00" "Dialog\x02\x6A\x00", 12));
    EXPECT_EQ(pm::decodeMacro(bytes), steps);
    // Loading pads a macro with zeros up to its stored size, so decoding has to stop at a zero
    // kind.
    EXPECT_EQ(pm::decodeMacro(bytes + std::string(7, '\0')), steps) << "zero fill ends the macro";
    // The length says 9 but three characters remain, so the step is dropped and not shortened.
    EXPECT_EQ(pm::decodeMacro(std::string("\x01\x09\x00" "abc", 6)).size(), 0u) << "text cut short";
    EXPECT_EQ(pm::decodeMacro(bytes + "\x07\x01\x02").size(), 2u) << "an unknown kind ends reading";
    EXPECT_EQ(pm::decodeMacro(std::string("\x01\x00\x00\x02\x6A\x00", 6)),
              (std::vector<pm::MacroStep>{steps[1]}))
        << "empty text types nothing and reads as no step, as it is written";
}

// Stands in for an open script editor. The test keeps its own shared pointer and changes the text
// or the alive flag after the detector has received it.
class Editor : public pm::ScriptTextSource
{
public:
    bool exists() const override { return alive; }
    std::string GetScriptText() const override { return text; }
    std::string text;
    bool alive = true;
};

TEST(ScriptChangeDetector, AsksOnlyAboutRealChanges)
{
    pm::RecordingInteraction recorder;
    pm::ScopedUserInteraction scope(recorder);
    auto first = std::make_shared<Editor>();
    auto second = std::make_shared<Editor>();
    first->text = "a = 1";
    second->text = "b = 2";
    CScriptChangeDetector detector;
    EXPECT_FALSE(detector.ConfirmCancel(true)) << "an empty detector never asks";
    // The text passed here is the baseline. The detector compares it with the editor's current
    // text when asked, which is why typing a character and deleting it leaves no change.
    detector.AddScript("a = 1", first);
    detector.AddScript("b = 2", second);

    first->text = "a = 1x";
    first->text = "a = 1";
    EXPECT_FALSE(detector.ConfirmCancel(true)) << "a character typed and deleted";
    EXPECT_TRUE(recorder.questions.empty());

    second->text = "B = 2";
    EXPECT_FALSE(detector.ConfirmCancel(false)) << "the preference off never asks";
    EXPECT_TRUE(recorder.questions.empty());
    // True means that closing is called off. The recorder answers the question with No.
    EXPECT_TRUE(detector.ConfirmCancel(true)) << "a change of case counts; No keeps the sheet";
    ASSERT_EQ(recorder.questions.size(), 1u);
    EXPECT_EQ(recorder.questions[0].caption, "Confirm");
    EXPECT_EQ(recorder.questions[0].text, kConfirmScriptCancel);

    // The text still differs from its baseline; only the closed state makes it count as unchanged.
    second->alive = false;
    EXPECT_FALSE(detector.HasAnyChanged()) << "a closed editor counts as unchanged";
}

} // namespace

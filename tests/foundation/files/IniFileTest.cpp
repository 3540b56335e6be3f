/*
 * Runs CBWIniFile, ReadIniSectionPairs and pm::IniDocument against real files in a temporary
 * folder. Most tests write exact bytes, point a CBWIniFile at the path with SetFile, then compare
 * lookups or the bytes left on disk. SetFile answers false when it accepted the file, the reverse
 * of the write, delete and list calls, which answer true on success. A CBWIniFile can be pointed
 * at another file at any time, and later calls then work on that one.
 */
#include "foundation/files/CBWIniFile.h"
#include "foundation/files/IniDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using pm::test::readBytes;
using pm::test::TempDir;
using pm::test::writeBytes;

namespace {

// The lookup test and the write test share this text. The write test spells out the whole file it
// expects afterwards, so a line changed here has to change there too. The CR LF ends are written
// out because the comparison is byte for byte.
const char *const Fixture = "; settings of the unattended build\r\n"
                            "[General]\r\n"
                            "  Name  =  Pellmoor  \r\n"
                            "Quoted=\"  spaced  \"\r\n"
                            "Single='x'\r\n"
                            "Mismatch=\"x'\r\n"
                            "Dup=first\r\n"
                            "dup=second\r\n"
                            ";Commented=yes\r\n"
                            "  ; Indented=yes\r\n"
                            "Equation=a=b\r\n"
                            "plain line\r\n"
                            "Empty=\r\n"
                            "\r\n"
                            "[general]\r\n"
                            "Later=ignored\r\n"
                            "[ Other ]\r\n"
                            "Name=other\r\n";

} // namespace

// The asked default "(default)" appears nowhere in the fixture, so getting it back proves that
// nothing matched. That keeps a missing key apart from "Empty=", which is found and yields an
// empty string.
TEST(IniFile, LookupsFollowTheProfileRules)
{
    TempDir dir;
    writeBytes(dir.file("c.ini"), Fixture);
    CBWIniFile ini;
    // The second argument demands that the file exists; false means the file was accepted.
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.file("c.ini")), true));

    const struct
    {
        const char *section;
        const char *key;
        const char *expected;
        // Printed when a row fails, to tell which rule broke.
        const char *why;
    } rows[] = {
        {"general", "name", "Pellmoor", "names ignore case, blanks around both parts go"},
        {" General ", " NAME ", "Pellmoor", "blanks around the asked names go too"},
        {"General", "Quoted", "  spaced  ", "matching double quotes go, blanks inside stay"},
        {"General", "Single", "x", "matching single quotes go"},
        {"General", "Mismatch", "\"x'", "quotes that do not match stay"},
        {"General", "DUP", "first", "the first of two equal keys wins"},
        {"General", ";Commented", "(default)", "a comment line never matches"},
        {"General", "Commented", "(default)", "nor does the text behind the semicolon"},
        {"General", "; Indented", "(default)", "a comment may be indented"},
        {"General", "Equation", "a=b", "the value starts after the first ="},
        {"General", "plain line", "(default)", "a line without = is no key"},
        {"General", "Empty", "", "an empty value is a value"},
        {"General", "Later", "(default)", "the first of two equal sections wins"},
        {"Other", "Name", "other", "a section name is trimmed"},
        {"Missing", "Name", "(default)", "missing section"},
        {"General", "Missing", "(default)", "missing key"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ini.GetString(row.section, row.key, "(default)"), row.expected) << row.why;
}

// Pins the limit from both sides: a value far above it is cut, and one of exactly 8191 characters
// comes back whole.
TEST(IniFile, ValuesAreCutAt8191Characters)
{
    TempDir dir;
    // Two-byte characters: the cut counts characters, never splitting one.
    std::string longValue;
    // 9000 characters of two bytes make 18000 bytes, so a limit counted in bytes would give a
    // different result from one counted in characters.
    for (int i = 0; i < 9000; ++i)
        longValue += "\xC3\xA9";
    writeBytes(dir.file("long.ini"), "[S]\r\nK=" + longValue + "\r\n");
    CBWIniFile ini;
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.file("long.ini")), true));
    // substr counts bytes, hence the factor two: 8191 characters are 16382 bytes.
    EXPECT_EQ(ini.GetString("S", "K", ""), longValue.substr(0, 8191 * 2));

    // One byte per character here, so size() is the character count itself.
    writeBytes(dir.file("exact.ini"), "[S]\r\nK=" + std::string(8191, 'a') + "\r\n");
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.file("exact.ini")), true));
    EXPECT_EQ(ini.GetString("S", "K", "").size(), 8191u);
}

// Every edit goes through one CBWIniFile and the file is compared as a whole, so a lost blank,
// comment or duplicate line elsewhere would show up.
TEST(IniFile, WritingChangesOnlyTheLinesItTouches)
{
    TempDir dir;
    const std::string path = dir.file("c.ini");
    writeBytes(path, Fixture);
    CBWIniFile ini;
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(path), true));

    // The rewritten line keeps the key as the file spells it, "Name" and not the asked "name", but
    // loses the blanks around the key and the equals sign.
    ASSERT_TRUE(ini.WriteString("GENERAL", "name", "Other value"));
    // A new key goes behind the last non-blank line of the first matching section. It therefore
    // lands after "Empty=" and before the blank line, not in the second [general].
    ASSERT_TRUE(ini.WriteString("general", "NewKey", "1"));
    // An unknown section is added at the end of the file together with its first key.
    ASSERT_TRUE(ini.WriteInt("Fresh", "Count", -12));
    ASSERT_TRUE(ini.DeleteKey("General", "Single"));
    // Deleting a key that is not there counts as success and leaves the text as it was.
    ASSERT_TRUE(ini.DeleteKey("General", "NoSuchKey"));

    const std::string expected = "; settings of the unattended build\r\n"
                                 "[General]\r\n"
                                 "Name=Other value\r\n"
                                 "Quoted=\"  spaced  \"\r\n"
                                 "Mismatch=\"x'\r\n"
                                 "Dup=first\r\n"
                                 "dup=second\r\n"
                                 ";Commented=yes\r\n"
                                 "  ; Indented=yes\r\n"
                                 "Equation=a=b\r\n"
                                 "plain line\r\n"
                                 "Empty=\r\n"
                                 "NewKey=1\r\n"
                                 "\r\n"
                                 "[general]\r\n"
                                 "Later=ignored\r\n"
                                 "[ Other ]\r\n"
                                 "Name=other\r\n"
                                 "[Fresh]\r\n"
                                 "Count=-12\r\n";
    EXPECT_EQ(readBytes(path), expected);
    // The number is read back under other letter case; the default 5 is returned just for the
    // missing key.
    EXPECT_EQ(ini.GetInt("fresh", "count", 5), -12);
    EXPECT_EQ(ini.GetInt("fresh", "missing", 5), 5);

    // Deleting takes away the first section of that name alone. The second one then becomes the
    // first match, which makes its "Later" key visible to lookups that could not reach it before.
    ASSERT_TRUE(ini.DeleteSection("general"));
    EXPECT_EQ(ini.GetString("General", "Later", "gone"), "ignored")
        << "the second section of the name is what remains";
}

// Line ends follow the file: CR LF when the file is created by the write, otherwise the style it
// already uses.
TEST(IniFile, NewFilesAreCrLfAndLineEndsOfOldOnesStay)
{
    TempDir dir;
    CBWIniFile ini;
    // With false the file may be missing; the first WriteString then creates it.
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.file("new.ini")), false));
    ASSERT_TRUE(ini.WriteString("A", "k", "v"));
    ASSERT_TRUE(ini.WriteString("A", "k2", "v2"));
    EXPECT_EQ(readBytes(dir.file("new.ini")), "[A]\r\nk=v\r\nk2=v2\r\n");

    // The last line has no line end. Adding a key must first finish that line, or the result would
    // be "k=vn=1"; the added end is LF, as in the rest of the file.
    writeBytes(dir.file("lf.ini"), "[A]\nk=v");
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.file("lf.ini")), true));
    ASSERT_TRUE(ini.WriteString("A", "n", "1"));
    EXPECT_EQ(readBytes(dir.file("lf.ini")), "[A]\nk=v\nn=1\n");

    // A file in a folder that cannot exist (below a regular file) is not written.
    writeBytes(dir.file("plain"), "x");
    // Since existence is not demanded, SetFile accepts the path, and the failure first shows at
    // the write.
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.file("plain/c.ini")), false));
    EXPECT_FALSE(ini.WriteString("A", "k", "v"));
}

// Values go in and out as UTF-8 whatever the file holds; a write converts them back to the
// encoding the file had.
TEST(IniFile, EightBitAndUtf16FilesKeepTheirEncoding)
{
    TempDir dir;
    const std::string path = dir.file("ansi.ini");
    // Byte 0x81 has no character in Windows-1252. It stands here to prove that a rewrite of the
    // file carries such a byte through unchanged.
    writeBytes(path, "[Caf\xE9]\r\nName=cr\xE8me\r\nOdd=\x81\r\n");
    CBWIniFile ini;
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(path), true));
    EXPECT_EQ(ini.GetString("CAF\xC3\x89", "name", ""), "cr\xC3\xA8me")
        << "Windows-1252 text is read as UTF-8, and its case rule applies to \xC3\xA9";

    // The euro sign is three bytes in UTF-8 and the single byte 0x80 in Windows-1252, which is
    // what the file must hold afterwards.
    ASSERT_TRUE(ini.WriteString("Caf\xC3\xA9", "Price", "5 \xE2\x82\xAC"));
    EXPECT_EQ(readBytes(path), "[Caf\xE9]\r\nName=cr\xE8me\r\nOdd=\x81\r\nPrice=5 \x80\r\n");
    // Windows-1252 cannot hold Cyrillic: the write is refused, nothing changes.
    EXPECT_FALSE(ini.WriteString("Caf\xC3\xA9", "Name", "\xD0\x96"));
    EXPECT_EQ(readBytes(path), "[Caf\xE9]\r\nName=cr\xE8me\r\nOdd=\x81\r\nPrice=5 \x80\r\n");

    const std::string wide = dir.file("wide.ini");
    // The length 22 has to be given because the literal contains zero bytes, at the first of which
    // a plain conversion to std::string would stop. FF FE marks little-endian UTF-16, so the bytes
    // 16 04 are U+0416, the same letter as D0 96 in UTF-8.
    writeBytes(wide, std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x16\x04\r\0\n\0", 22));
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(wide), true));
    EXPECT_EQ(ini.GetString("a", "K", ""), "\xD0\x96");
    ASSERT_TRUE(ini.WriteString("A", "k", "x"));
    // Still 22 bytes: one two-byte unit replaced another, and the mark in front was kept.
    EXPECT_EQ(readBytes(wide), std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0x\0\r\0\n\0", 22));

    const std::string bom = dir.file("bom.ini");
    writeBytes(bom, "\xEF\xBB\xBF[A]\r\n");
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(bom), true));
    // The letter refused for the Windows-1252 file is accepted here, since the mark in front makes
    // the file UTF-8.
    ASSERT_TRUE(ini.WriteString("A", "k", "\xD0\x96"));
    EXPECT_EQ(readBytes(bom), "\xEF\xBB\xBF[A]\r\nk=\xD0\x96\r\n");
}

// Each row spoils one part of an otherwise good write. Key "a=b" with value "v" would give the
// line "a=b=v", which reads back as key "a" with value "b=v"; a leading semicolon would turn the
// line into a comment.
TEST(IniFile, TextsThatWouldBecomeOtherLinesAreRefused)
{
    TempDir dir;
    const std::string path = dir.file("c.ini");
    writeBytes(path, "[A]\r\nk=v\r\n");
    CBWIniFile ini;
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(path), true));
    const struct
    {
        const char *section;
        const char *key;
        const char *value;
    } rows[] = {
        {"A", "k", "v\r\n[Injected]"}, {"A", "k\nx", "v"}, {"A\n", "k", "v"},
        {"A", "a=b", "v"},             {"A", ";k", "v"},   {"A", " [k", "v"},
        {"A]", "k", "v"},
    };
    for (const auto &row : rows)
        EXPECT_FALSE(ini.WriteString(row.section, row.key, row.value)) << row.key;
    // A refused write must not leave even a partial change behind.
    EXPECT_EQ(readBytes(path), "[A]\r\nk=v\r\n");
}

// The list calls differ in whether they replace or extend the caller's list. The lists start with
// an old entry where that matters, so the expected result shows which of the two happens.
TEST(IniFile, SectionListsAndPairs)
{
    TempDir dir;
    writeBytes(dir.file("c.ini"),
               "[One]\r\na=1\r\n; note\r\nplain\r\nb = x=y \r\n[Two]\r\n[Three]\r\n");
    CBWIniFile ini;

    EXPECT_TRUE(ini.SetFile(pm::HostPath::fromNative(dir.file("missing.ini")), true))
        << "a missing file that must exist";
    // After a refused SetFile no file is set: the path is empty and lookups return the default.
    EXPECT_EQ(ini.GetFile().native(), "");
    EXPECT_EQ(ini.GetString("One", "a", "dflt"), "dflt");

    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.file("c.ini")), true));
    EXPECT_EQ(ini.GetFile().native(), dir.file("c.ini"));

    // GetSectionNames replaces what the list held.
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(ini.GetSectionNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two", "Three"}));
    std::string text;
    ASSERT_TRUE(ini.GetSectionNamesText("|", text));
    EXPECT_EQ(text, "One|Two|Three");

    // GetSectionLines appends, so "kept" stays in front and the list has to be cleared before the
    // next use. Comment lines are left out, and "b = x=y " loses the blanks around its key and
    // value.
    std::vector<std::string> lines{"kept"};
    ASSERT_TRUE(ini.GetSectionLines("one", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "a=1", "plain", "b=x=y"}));
    lines.clear();
    // A missing section is no error here: the call succeeds and adds nothing.
    ASSERT_TRUE(ini.GetSectionLines("Missing", lines));
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(ini.GetSectionText("One", ", ", text));
    EXPECT_EQ(text, "a=1, plain, b=x=y");

    std::vector<std::string> keys;
    ASSERT_TRUE(ini.GetSectionKeys("One", keys));
    // A line without an equals sign yields an empty key instead of being skipped, so the keys stay
    // in step with the section's lines.
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "", "b"}));
    ASSERT_TRUE(ini.GetSectionKeysText("One", ";", text));
    EXPECT_EQ(text, "a;;b");

    std::vector<CBWIniNameValuePair> pairs{{"old", "pair"}};
    // True empties the list first, which drops the old pair; the second call with false appends,
    // giving 3 + 3 = 6.
    ASSERT_TRUE(ini.GetSectionPairs("One", pairs, true));
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[2].GetName(), "b");
    EXPECT_EQ(pairs[2].GetValue(), "x=y");
    ASSERT_TRUE(ini.GetSectionPairs("One", pairs, false));
    EXPECT_EQ(pairs.size(), 6u);

    std::vector<std::string> list{"stale"};
    // The result is flat, name and value in turn. Unlike in GetSectionKeys, "plain" is taken as a
    // name here, with an empty value.
    ASSERT_TRUE(ReadIniSectionPairs(list, pm::HostPath::fromNative(dir.file("c.ini")), "One"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "1", "plain", "", "b", "x=y"}))
        << "an = inside a value is kept";
    EXPECT_FALSE(ReadIniSectionPairs(list, pm::HostPath::fromNative(""), "One"));
    EXPECT_FALSE(ReadIniSectionPairs(list, pm::HostPath::fromNative(dir.file("c.ini")), ""));
    EXPECT_FALSE(
        ReadIniSectionPairs(list, pm::HostPath::fromNative(dir.file("missing.ini")), "One"));

    // A folder where the file should be cannot be read: the list readers say so.
    ASSERT_FALSE(ini.SetFile(pm::HostPath::fromNative(dir.path()), true));
    EXPECT_FALSE(ini.GetSectionNames(names));
    EXPECT_FALSE(ini.GetSectionText("One", ",", text));
    // The failed call also cleared the text, which still held the keys from above.
    EXPECT_EQ(text, "");
}

TEST(IniFile, AFileBelowAFolderWhoseNameHoldsABackslashIsReadAndWrittenThere)
{
    // "x\y" is one folder here; "x/y/c.ini" is another file.
    TempDir dir;
    std::filesystem::create_directories(dir.file("x\\y"));
    std::filesystem::create_directories(dir.file("x/y"));
    writeBytes(dir.file("x\\y/c.ini"), "[One]\r\nKey=here\r\n");
    writeBytes(dir.file("x/y/c.ini"), "[One]\r\nKey=elsewhere\r\n");
    const pm::HostPath path = pm::HostPath::fromNative(dir.file("x\\y/c.ini"));

    // The rows share the path by reference and run from top to bottom. The writing row has to stay
    // last, because the two before it expect the original value "here".
    const struct
    {
        const char *what;
        std::function<std::string()> read;
        std::string expected;
    } rows[] = {
        {"a value",
         [&] {
             CBWIniFile ini;
             EXPECT_FALSE(ini.SetFile(path, true));
             return ini.GetString("One", "Key", "");
         },
         "here"},
        {"a section's pairs",
         [&] {
             std::vector<std::string> list;
             EXPECT_TRUE(ReadIniSectionPairs(list, path, "One"));
             // The list is the name followed by its value, so element 1 is the value; the size is
             // tested first to keep a failed read from indexing an empty list.
             return list.size() == 2 ? list[1] : std::string();
         },
         "here"},
        {"a written value",
         [&] {
             CBWIniFile ini;
             EXPECT_FALSE(ini.SetFile(path, true));
             EXPECT_TRUE(ini.WriteString("One", "Key", "written"));
             return ini.GetString("One", "Key", "");
         },
         "written"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.read(), row.expected) << row.what;
    EXPECT_EQ(readBytes(dir.file("x\\y/c.ini")), "[One]\r\nKey=written\r\n");
    // The neighbour file shows whether a write turned the backslash into a separator.
    EXPECT_EQ(readBytes(dir.file("x/y/c.ini")), "[One]\r\nKey=elsewhere\r\n");
}

// An INI file behind another user's link is no missing file read as empty:
// its load fails naming the link and its owner, and nothing of the author's
// file it leads to is read. The author's own link is read.
TEST(IniFile, AFileThroughAnotherUsersLinkFailsNamingIt)
{
    TempDir dir;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // The scene needs a link owned by a second user. Where that cannot be set up, the test is
    // skipped with the reason instead of failing.
    if (!pm::test::linkPrivateFileIntoTeamFolder(dir.path(), "settings.ini",
                                                 "[Private]\r\nKey=secret\r\n", linked, why))
        GTEST_SKIP() << why;
    pm::IniDocument refused;
    // IniDocument is used directly because its load returns a status with a message, and the
    // wording is part of what is tested.
    const pm::Status loaded = refused.load(pm::HostPath::fromNative(linked.othersLink));
    EXPECT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.message(),
              "Cannot read the INI file \"" + linked.othersLink + "\": " + linked.refusal);
    EXPECT_TRUE(refused.sectionNames().empty());

    pm::IniDocument own;
    ASSERT_TRUE(own.load(pm::HostPath::fromNative(linked.ownLink)).ok());
    EXPECT_EQ(own.sectionLines("Private"), std::vector<std::string>{"Key=secret"});
}

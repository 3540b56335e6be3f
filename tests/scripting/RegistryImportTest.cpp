/*
 * Checks the two ways registry content becomes lines of a Lua script. CImportREGFile parses the
 * bytes of a .reg file and inserts its lines at the caret; pm::ImportRegistryValues walks a
 * RegistrySource and appends the lines that pm::MakeRegistryLine makes. The two write differently:
 * the file import puts no blank after commas and shows a DWORD unsigned, the walk puts a blank and
 * shows it signed. StringSink collects the text for both, FakeRegistry gives the walk a small
 * fixed tree, and the last test reads real Wine registry files through pm::WineRegistrySource.
 */
#include "scripting/registry/CImportREGFile.h"
#include "scripting/registry/RegistryValuesImport.h"
#include "scripting/registry/ScriptSink.h"
#include "scripting/registry/WineRegistrySource.h"

#include "foundation/system/WinePrefix.h"
#include "foundation/text/TextCodec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using pm::test::writeBytes;

// The script as the imports leave it: inserted text at the caret, added
// text at the end.
struct StringSink : pm::ScriptSink
{
    // The two kinds of text are kept apart, so a line sent through the wrong call is missing from
    // the string a test compares.
    void InsertText(std::string_view text) override { inserted += text; }
    void AppendText(std::string_view text) override { appended += text; }
    std::string inserted;
    std::string appended;
};

// Runs one .reg text through a temporary file and gives the inserted lines. The outputs are
// optional; a null pointer means that the caller does not ask for that result.
std::string import(const std::string &fileBytes, bool *ok = nullptr, std::string *error = nullptr,
                   int *skipped = nullptr)
{
    pm::test::TempDir dir;
    writeBytes(dir.file("a.reg"), fileBytes);
    StringSink sink;
    CImportREGFile importer(sink);
    const bool result = importer.ImportFile(dir.file("a.reg"));
    if (ok)
        *ok = result;
    if (error)
        *error = importer.GetErrorText();
    if (skipped)
        *skipped = importer.GetSkippedDeletions();
    // The lines without the head line, which names the temporary file.
    const std::size_t body = sink.inserted.find("\r\n", 2);
    // The search began at offset 2 because the head line itself opens with CR LF. The result
    // therefore starts with the line break before the first real line, and the expected texts do
    // too. If there is no second break, the whole text is given.
    return body == std::string::npos ? sink.inserted : sink.inserted.substr(body);
}

TEST(RegFileImport, Regedit4Values)
{
    bool ok = false;
    // Covers the forms a line can take: @ for the default value, an equals sign inside a quoted
    // name, a comment that holds an equals sign, and hex data continued on the next line by a
    // closing backslash.
    const std::string lines = import("REGEDIT4\r\n\r\n"
                                     "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
                                     "@=\"C:\\\\Temp\"\r\n"
                                     "\"Count\"=dword:0000000a\r\n"
                                     "\"Max\"=dword:ffffffff\r\n"
                                     "; a comment = not a value\r\n"
                                     "\"Quote\"=\"say \\\"hi\\\"\"\r\n"
                                     "\"a=b\"=\"x\"\r\n"
                                     "\"Bytes\"=hex:01,02,\\\r\n"
                                     "  ab\r\n"
                                     "\"Path\"=hex(2):25,00,41,00,00,00\r\n"
                                     "\"List\"=hex(7):61,62,00,63,00,00\r\n"
                                     "\r\n"
                                     "[HKEY_LOCAL_MACHINE]\r\n"
                                     "[HKEY_CURRENT_USER\\Software\\Empty]",
                                     &ok);
    EXPECT_TRUE(ok);
    // A key gets a CreateKey line just when no value follows it; SetValue stands for the others.
    // In "Path" the bytes 25 00 end the text after "%", so the 41 is not seen. In "List" each zero
    // byte becomes a bar: 61 62 00 63 00 00 gives "ab|c||".
    EXPECT_EQ(lines,
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"\",\"C:\\\\Temp\",REG_SZ);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"Count\",\"10\",REG_DWORD);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"Max\",\"4294967295\",REG_DWORD);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"Quote\",\"say \\\"hi\\\"\",REG_SZ);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"a=b\",\"x\",REG_SZ);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"Bytes\",\"01 02 AB\",REG_BINARY);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"Path\",\"%\",REG_EXPAND_SZ);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Test\",\"List\",\"ab|c||\",REG_MULTI_SZ);"
              "\r\nRegistry.CreateKey(HKEY_LOCAL_MACHINE,\"\");"
              "\r\nRegistry.CreateKey(HKEY_CURRENT_USER,\"Software\\\\Empty\");"
              "\r\n")
        << "a REGEDIT4 file's hex(2) and hex(7) bytes are single characters; the last line "
           "without a line break is imported";
}

TEST(RegFileImport, Version5InUtf16)
{
    // Here hex(2) and hex(7) hold UTF-16 units, unlike in a REGEDIT4 file: e4,00 is one character,
    // "ä", and 41,00 is the next. The list 61,00 00,00 62,00 00,00 00,00 is a, zero, b, zero, zero
    // and so gives "a|b||".
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Müller]\r\n"
                             "\"Name\"=\"Grüße\"\r\n"
                             "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                             "\"Wide\"=hex(2):e4,00,41,00,00,00\r\n";
    bool ok = false;
    // The two bytes in front are the UTF-16 little-endian byte order mark.
    const std::string lines = import(std::string("\xFF\xFE") + pm::utf8ToUtf16le(text), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(lines,
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Müller\",\"Name\",\"Grüße\",REG_SZ);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Müller\",\"Multi\",\"a|b||\",REG_MULTI_SZ);"
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Müller\",\"Wide\",\"äA\",REG_EXPAND_SZ);"
              "\r\n");
}

TEST(RegFileImport, HostileRootsAndDeletionsNeverBecomeWrites)
{
    bool ok = false;
    int skipped = 0;
    // The values below an unknown root and below a deleted key must vanish with their section, or
    // they would be written to whichever key came before. The input has bare line feeds; the
    // output still uses CR LF.
    const std::string lines = import("REGEDIT4\n"
                                     "[HKEY_EVIL\\x\");os.execute(\"rm\"]\n"
                                     "\"v\"=\"1\"\n"
                                     "[-HKEY_CURRENT_USER\\Software\\Gone]\n"
                                     "\"v\"=\"1\"\n"
                                     "[HKEY_CURRENT_USER\\Software\\Keep]\n"
                                     "\"old\"=-\n"
                                     "\"new\"=\"line1\\nx\"\n",
                                     &ok, nullptr, &skipped);
    // Skipped sections do not make the import fail.
    EXPECT_TRUE(ok);
    // Counts the deleted key and the deleted value "old"; the section with the unknown root is not
    // a deletion.
    EXPECT_EQ(skipped, 2);
    // What is skipped leaves a comment line with its quotes and backslashes escaped. In "new" the
    // file holds a backslash and an n, not a line break, and the script gets the backslash
    // doubled, so Lua reads the same two characters.
    EXPECT_EQ(lines,
              "\r\n-- Error: unknown registry root \"HKEY_EVIL\" in the section "
              "\"[HKEY_EVIL\\\\x\\\");os.execute(\\\"rm\\\"]\"; skipped"
              "\r\n-- Skipped the deletion of the key \"HKEY_CURRENT_USER\\\\Software\\\\Gone\""
              "\r\n-- Skipped the deletion of the value \"old\" of \"HKEY_CURRENT_USER\\\\Software\\\\Keep\""
              "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Keep\",\"new\",\"line1\\\\nx\",REG_SZ);"
              "\r\n-- Deletions skipped: 2"
              "\r\n");
    // Looks for the call with a bare quote; in the comment line a backslash stands before that
    // quote.
    EXPECT_EQ(lines.find("os.execute(\""), std::string::npos);
}

TEST(RegFileImport, Failures)
{
    struct Row
    {
        std::string bytes;
        const char *error;
    };
    const Row rows[] = {
        {"REGEDIT4\r\n", "Not a valid REG file.  Must have at least two lines."},
        {"REGEDIT4", "Not a valid REG file.  Must have at least two lines."},
        {"Something else\r\n[HKEY_USERS\\x]\r\n", "Could not identify .REG file format."},
    };
    for (const Row &row : rows) {
        // Starts as true, so the check below shows that the failure was really reported.
        bool ok = true;
        std::string error;
        import(row.bytes, &ok, &error);
        EXPECT_FALSE(ok) << row.error;
        EXPECT_EQ(error, row.error);
    }

    // A file in a folder whose name holds a backslash is read under that name.
    {
        // On Linux a backslash is an ordinary character of a file name, so it must not be taken
        // for a folder separator.
        pm::test::TempDir top;
        std::filesystem::create_directories(top.file("a\\b"));
        writeBytes(top.file("a\\b/x.reg"), "REGEDIT4\r\n[HKEY_USERS\\a]\r\n\"x\"=\"1\"\r\n");
        StringSink found;
        CImportREGFile reader(found);
        EXPECT_TRUE(reader.ImportFile(top.file("a\\b/x.reg"))) << reader.GetErrorText();
        EXPECT_NE(found.inserted.find("\"x\",\"1\""), std::string::npos);
    }

    // This sink also serves the cancelled import below, which looks for single values in it and
    // not for the whole text.
    StringSink sink;
    CImportREGFile missing(sink);
    EXPECT_FALSE(missing.ImportFile(pm::test::sandboxRoot() + "/none.reg"));
    EXPECT_EQ(missing.GetErrorText(), "The specified file does not exist: " + pm::test::sandboxRoot() + "/none.reg");

    // Cancel after the file was read: the lines so far stay.
    pm::test::TempDir dir;
    writeBytes(dir.file("a.reg"), "REGEDIT4\n[HKEY_USERS\\a]\n\"x\"=\"1\"\n[HKEY_USERS\\b]\n\"y\"=\"2\"\n");
    CImportREGFile importer(sink);
    int polls = 0;
    // The first three polls let the import go on and the fourth stops it, which falls after the
    // line for "x" and before the one for "y". The number depends on how often the importer polls;
    // a change there can move the cut.
    importer.m_Cancelled = [&] { return ++polls > 3; };
    EXPECT_FALSE(importer.ImportFile(dir.file("a.reg")));
    EXPECT_EQ(importer.GetErrorText(), "Operation cancelled by user");
    EXPECT_NE(sink.inserted.find("\"x\",\"1\""), std::string::npos);
    EXPECT_EQ(sink.inserted.find("\"y\""), std::string::npos);
}

TEST(RegFileImport, HeaderWithByteOrderMarkAndHexDigits)
{
    // The UTF-8 byte order mark must be passed over, or the header would not be recognised.
    bool ok = false;
    import("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n[HKEY_USERS\\a]\n", &ok);
    EXPECT_TRUE(ok);
    // The bytes of a file without the file: the lines name the source given.
    StringSink sink;
    CImportREGFile fromBytes(sink);
    EXPECT_TRUE(fromBytes.ImportBytes("REGEDIT4\n[HKEY_USERS\\a]\n", "C:\\in.reg"));
    // Compares the head line too, which import() cuts off. The backslash of the source name is
    // doubled there as in the script strings.
    EXPECT_EQ(sink.inserted,
              "\r\n--Imported from REG file: C:\\\\in.reg\r\nRegistry.CreateKey(HKEY_USERS,\"a\");\r\n");

    // At most four digits are read: "12345" gives 0x1234 and the 5 is left. Text that does not
    // start with a hex digit gives 0.
    EXPECT_EQ(ParseHexDigits("ff"), 0xFFu);
    EXPECT_EQ(ParseHexDigits("12345"), 0x1234u);
    EXPECT_EQ(ParseHexDigits("xz"), 0u);
}

pm::RegistryValue value(std::uint32_t type, std::string data)
{
    return {type, std::move(data)};
}

// Builds a value item that needs cleaning up: the root has a leading backslash, the key has one at
// both ends, and the name holds a quote. The expected lines have the outer backslashes gone and
// the quote escaped.
pm::RegistryItem valueItem(pm::RegistryValue v, std::string root = "\\CurrentUser")
{
    pm::RegistryItem item;
    item.registryName = std::move(root);
    item.keyName = "\\Software\\Test\\";
    item.isKey = false;
    item.valueName = "N\"x";
    item.value = std::move(v);
    return item;
}

TEST(RegistryValues, LinePerType)
{
    const std::string head = "Registry.SetValue(HKEY_CURRENT_USER, \"Software\\\\Test\", \"N\\\"x\", ";
    struct Row
    {
        pm::RegistryValue value;
        std::string line;
    };
    // Text data is UTF-16 with its closing zero, which must not reach the script. The DWORD FF FF
    // FF FF is written as "-1", where the file import writes 4294967295. The list's closing zeros
    // are dropped as well, giving "a|b" and not "a|b||". A type with no script form leaves a
    // comment line instead of a call.
    const Row rows[] = {
        {value(pm::regtype::String, pm::utf8ToUtf16le("C:\\a") + std::string(2, '\0')),
         head + "\"C:\\\\a\", REG_SZ);"},
        {value(pm::regtype::ExpandString, pm::utf8ToUtf16le("%x%") + std::string(2, '\0')),
         head + "\"%x%\", REG_EXPAND_SZ);"},
        {value(pm::regtype::Binary, "\x0A\x1B"), head + "\"0A 1B\", REG_BINARY);"},
        {value(pm::regtype::Dword, std::string("\xFF\xFF\xFF\xFF", 4)), head + "\"-1\", REG_DWORD);"},
        {value(pm::regtype::Dword, std::string("\x0A\x00\x00\x00", 4)), head + "\"10\", REG_DWORD);"},
        {value(pm::regtype::MultiString, pm::utf8ToUtf16le(std::string("a\0b\0\0", 5))),
         head + "\"a|b\", REG_MULTI_SZ);"},
        {value(pm::regtype::Qword, std::string(8, '\0')),
         "-- Skipped value \"N\\\"x\" of HKEY_CURRENT_USER\\Software\\\\Test: its type (11) cannot be "
         "written by a script"},
    };
    // Mode 2 writes keys and values, mode 0 keys alone and mode 1 values alone.
    for (const Row &row : rows)
        EXPECT_EQ(pm::MakeRegistryLine(valueItem(row.value), 2), row.line);

    EXPECT_EQ(pm::MakeRegistryLine(valueItem(rows[0].value), 0), "") << "mode 0: keys only";
    // An unknown root gives a comment line, so the script shows that something was left out.
    EXPECT_EQ(pm::MakeRegistryLine(valueItem(rows[0].value, "\\Nowhere"), 1),
              "-- Skipped value \"Software\\\\Test\": unknown registry root \"\\\\Nowhere\"");
    // `isKey` is not set here, so the test relies on a new item being a key. The root name is
    // matched without regard to case.
    pm::RegistryItem key;
    key.registryName = "\\localmachine";
    key.keyName = "Software\\Test";
    EXPECT_EQ(pm::MakeRegistryLine(key, 0), "Registry.CreateKey(HKEY_LOCAL_MACHINE, \"Software\\\\Test\");");
    EXPECT_EQ(pm::MakeRegistryLine(key, 1), "");
}

// A registry of a few keys, for the walk.
class FakeRegistry : public pm::RegistrySource
{
public:
    bool available() const override { return true; }
    // The tree is Software with the subkeys A and B, and Deep below A. The comparison is exact, so
    // the walk must pass paths without outer backslashes and with single ones between the names.
    std::vector<std::string> SubKeys(pm::RegistryRoot, std::string_view key) const override
    {
        if (key == "Software")
            return {"A", "B"};
        if (key == "Software\\A")
            return {"Deep"};
        return {};
    }
    std::vector<std::string> ValueNames(pm::RegistryRoot, std::string_view key) const override
    {
        return key == "Software" ? std::vector<std::string>{"v"} : std::vector<std::string>{};
    }
    // Gives the DWORD 1 for whatever is asked; the four bytes are little-endian, and the length is
    // given because three of them are zero.
    std::optional<pm::RegistryValue> Value(pm::RegistryRoot, std::string_view,
                                           std::string_view) const override
    {
        return value(pm::regtype::Dword, std::string("\x01\x00\x00\x00", 4));
    }
};

TEST(RegistryValues, WalkModesAndSubkeys)
{
    FakeRegistry registry;
    struct Row
    {
        int mode;
        bool recurse;
        std::string text;
    };
    const std::string start = "\r\n-- Values imported from the Registry:\r\n";
    const std::string keyLine = "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\");\r\n";
    const std::string valueLine = "Registry.SetValue(HKEY_CURRENT_USER, \"Software\", \"v\", \"1\", REG_DWORD);\r\n";
    const std::string a = "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\A\");\r\n";
    const std::string deep = "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\A\\\\Deep\");\r\n";
    const std::string b = "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\B\");\r\n";
    // Without recursion the direct subkeys A and B still get their key lines; recursion adds Deep
    // right after A, before B. An item the mode leaves out still adds its line break: mode 0 has
    // an empty line where the value would be, and mode 1 has one for Software and two at the end
    // for A and B.
    const Row rows[] = {
        {2, false, start + keyLine + valueLine + a + b},
        {2, true, start + keyLine + valueLine + a + deep + b},
        {0, false, start + keyLine + "\r\n" + a + b},
        {1, false, start + "\r\n" + valueLine + "\r\n\r\n"},
    };
    for (const Row &row : rows) {
        StringSink sink;
        pm::RegistryImportRequest request{pm::RegistryRoot::CurrentUser, "Software", row.mode, row.recurse};
        std::vector<std::string> progress;
        // The empty cancel callback is allowed and lets the walk run to its end.
        EXPECT_TRUE(pm::ImportRegistryValues(registry, request, sink, {},
                                             [&](std::string_view t) { progress.emplace_back(t); }));
        EXPECT_EQ(sink.appended, row.text) << row.mode << row.recurse;
        EXPECT_EQ(progress.front(), "Importing Registry values...\r\nHKEY_CURRENT_USERSoftware");
    }
    StringSink sink;
    int polls = 0;
    // The third poll cancels, after the key Software and its value were written and before subkey
    // A. As above, the number follows the places where the walk polls.
    EXPECT_FALSE(pm::ImportRegistryValues(registry, {pm::RegistryRoot::CurrentUser, "Software", 2, true},
                                          sink, [&] { return ++polls > 2; }));
    EXPECT_EQ(sink.appended, start + keyLine + valueLine) << "Cancel keeps the lines so far";
}

TEST(RegistryValues, WinePrefixRegistry)
{
    pm::test::TempDir prefix;
    // The file lists just the two deepest keys. Software and Brackwater have no section of their
    // own and must be derived from the longer paths.
    writeBytes(prefix.file("user.reg"), "WINE REGISTRY Version 2\n\n"
                                        "[Software\\\\Brackwater\\\\Tool] 1600000000\n"
                                        "\"Count\"=dword:0000000a\n"
                                        "@=\"default\"\n\n"
                                        "[Software\\\\Brackwater\\\\Other] 1600000000\n");
    pm::WineRegistrySource source(std::make_shared<pm::WinePrefix>(prefix.path()));
    EXPECT_TRUE(source.available());
    EXPECT_EQ(source.SubKeys(pm::RegistryRoot::CurrentUser, "Software"),
              std::vector<std::string>{"Brackwater"});
    // The lookup ignores case. The names come back sorted, since the file has Tool before Other.
    EXPECT_EQ(source.SubKeys(pm::RegistryRoot::CurrentUser, "software\\brackwater"),
              (std::vector<std::string>{"Other", "Tool"})) << "spelled as the file spells them";
    // The empty name is the default value, written as @ in the file; it comes first although Count
    // stands before it there.
    EXPECT_EQ(source.ValueNames(pm::RegistryRoot::CurrentUser, "Software\\Brackwater\\Tool"),
              (std::vector<std::string>{"", "Count"}));
    EXPECT_EQ(source.SubKeys(pm::RegistryRoot::CurrentUser, ""), std::vector<std::string>{"Software"});

    // The classes of both hives, each once; the current hardware profile.
    writeBytes(prefix.file("system.reg"), "WINE REGISTRY Version 2\n\n"
                                          "[Software\\\\Classes\\\\.LUA] 1600000000\n"
                                          "[Software\\\\Classes\\\\.txt] 1600000000\n"
                                          "[System\\\\CurrentControlSet\\\\Hardware Profiles\\\\Current"
                                          "\\\\Software\\\\Fonts] 1600000000\n"
                                          "\"LogPixels\"=dword:00000060\n");
    // Replaces the first user.reg. A new prefix and source are made below, so nothing read from
    // the old file can enter these results.
    writeBytes(prefix.file("user.reg"), "WINE REGISTRY Version 2\n\n"
                                        "[Software\\\\Classes\\\\.lua] 1600000000\n");
    pm::WineRegistrySource both(std::make_shared<pm::WinePrefix>(prefix.path()));
    // ".lua" from the user's file and ".LUA" from the system file are one class, given once in the
    // user's spelling.
    EXPECT_EQ(both.SubKeys(pm::RegistryRoot::ClassesRoot, ""), (std::vector<std::string>{".lua", ".txt"}));
    // The current configuration is the key "Hardware Profiles\Current" in system.reg; its names
    // are given relative to that key.
    EXPECT_EQ(both.SubKeys(pm::RegistryRoot::CurrentConfig, ""), std::vector<std::string>{"Software"});
    EXPECT_EQ(both.ValueNames(pm::RegistryRoot::CurrentConfig, "Software\\Fonts"),
              std::vector<std::string>{"LogPixels"});
    EXPECT_EQ(both.SubKeys(pm::RegistryRoot::LocalMachine, ""), (std::vector<std::string>{"Software", "System"}));
    EXPECT_EQ(both.SubKeys(pm::RegistryRoot::Users, ""), std::vector<std::string>{}) << "not kept";

    // A prefix without a path has no registry files to read, which available() has to tell.
    pm::WineRegistrySource none(std::make_shared<pm::WinePrefix>(""));
    EXPECT_FALSE(none.available());
}

} // namespace

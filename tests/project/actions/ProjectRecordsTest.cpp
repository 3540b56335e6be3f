/*
 * Checks the values, texts and stored forms of CCompressionType, CPMRAction, CMsgData and
 * CMsgTable. Most tests walk a table of rows, and each row's text is printed on failure so the
 * broken case can be told apart. Stored forms are compared with XML text or bytes spelled out by
 * hand before anything is read back, so a fault shared by writer and reader cannot hide. XML reads
 * and writes start with the document standing on the parent element, and an archive file is
 * rewound before it is loaded. The message table tests work on real files in a temporary folder,
 * with a recording interaction in place wherever shown messages are checked.
 */
#include "foundation/text/ArchiveWindows1252.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"
#include "project/build/CCompressionType.h"
#include "project/actions/CMsgData.h"
#include "project/actions/CMsgTable.h"
#include "project/actions/CPMRAction.h"

#include "support/HexBytes.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <array>

using pm::test::toHex;

namespace {

// Lets an expected byte string mix literal hex pairs with readable names, as in "09 " followed by
// the hex of a nine-letter text.
std::string hex(std::string_view text)
{
    return toHex(text);
}

// A build configuration element holding one CompressionType element.
CXmlDocument configWith(const std::string &attributes)
{
    // "-" leaves the element out altogether, while an empty string gives an element without
    // attributes. ReadXml treats the two differently, so they must stay apart.
    const std::string element =
        attributes == "-" ? std::string() : "<CompressionType " + attributes + "/>";
    // The StampResources element comes first, so the reader has to get past a sibling to find its
    // own element.
    CXmlDocument doc("<BuildConfig><StampResources>1</StampResources>" + element
                     + "</BuildConfig>");
    // ReadXml looks for its element below the current one, so the document is handed back already
    // standing on BuildConfig.
    doc.FindNextElement("BuildConfig");
    return doc;
}

} // namespace

// Expected values stand in constructor order: type, dictionary code, word size, threads. A thread
// count the type does not accept falls back to that type's default, 2 for types 0 and 1 and 8 for
// types 2 and 3. So 12 threads stay 12 with LZMA2_HIGH but become 2 with LZMA_LOW. A refused
// dictionary code or word size instead leaves the earlier value, here 24 or 32.
TEST(CompressionSettings, ReadingMapsEveryStoredText)
{
    struct Row
    {
        const char *why;
        std::string attributes;
        CCompressionType expected;
    };
    const Row rows[] = {
        {"every value taken", R"(CompressionSetting="LZMA2_HIGH" DictionarySize="27" )"
                              R"(WordSize="273" CPUThreads="12")",
         {3, 27, 273, 12}},
        {"LZMA allows 2 threads", R"(CompressionSetting="LZMA_LOW" CPUThreads="12")",
         {0, 24, 32, 2}},
        {"0 threads with LZMA2", R"(CompressionSetting="LZMA2_LOW" CPUThreads="0")",
         {2, 24, 32, 8}},
        {"-3 threads with LZMA2", R"(CompressionSetting="LZMA2_HIGH" CPUThreads="-3")",
         {3, 24, 32, 8}},
        {"17 threads with LZMA2", R"(CompressionSetting="LZMA2_HIGH" CPUThreads="17")",
         {3, 24, 32, 8}},
        {"0 threads with LZMA", R"(CompressionSetting="LZMA_HIGH" CPUThreads="0")",
         {1, 24, 32, 2}},
        {"17 threads with LZMA", R"(CompressionSetting="LZMA_HIGH" CPUThreads="17")",
         {1, 24, 32, 2}},
        {"-3 threads with LZMA", R"(CompressionSetting="LZMA_LOW" CPUThreads="-3")",
         {0, 24, 32, 2}},
        {"missing threads with LZMA2", R"(CompressionSetting="LZMA2_LOW")", {2, 24, 32, 8}},
        {"a dictionary code of 17 keeps the one before", R"(DictionarySize="17")",
         {1, 24, 32, 2}},
        {"64 KB is a dictionary code", R"(DictionarySize="16" CompressionSetting="LZMA_LOW")",
         {0, 16, 32, 2}},
        {"text that is no number keeps the value", R"(DictionarySize="big" WordSize="x")",
         {1, 24, 32, 2}},
        {"a word size outside the list keeps the value", R"(WordSize="100")", {1, 24, 32, 2}},
        {"setting texts are case-sensitive", R"(CompressionSetting="lzma2_high")",
         {1, 24, 32, 2}},
        {"an empty element gives LZMA_HIGH", "", {1, 24, 32, 2}},
    };
    for (const Row &row : rows) {
        CXmlDocument doc = configWith(row.attributes);
        // A fresh object for each row makes the kept values the defaults 0, 24, 32, 2. A row
        // without a known setting text therefore shows a real change of type, from 0 to 1.
        CCompressionType type;
        // The result tells whether the element was found, not whether its values were usable: rows
        // with refused values still expect true.
        EXPECT_TRUE(type.ReadXml(doc)) << row.why;
        EXPECT_TRUE(type == row.expected)
            << row.why << ": " << type.GetType() << " " << type.GetDictionarySize() << " "
            << type.GetWordSize() << " " << type.GetCPUThreads();
    }

    // Without the element nothing is assigned, so the type stays 0. An element that is present but
    // empty would have made it 1.
    CXmlDocument none = configWith("-");
    CCompressionType kept;
    EXPECT_FALSE(kept.ReadXml(none));
    EXPECT_TRUE(kept == CCompressionType(0, 24, 32, 2)) << "the configuration's defaults stay";
}

TEST(CompressionSettings, SettersAndDerivedValues)
{
    // Unchecked values get in this way, so the getters need an answer for them: type 7 has level
    // -1 and the text of type 1, and dictionary code 99 gives 65536 bytes and an empty text.
    CCompressionType type(7, 99, 5, 40);
    EXPECT_EQ(type.GetType(), 7) << "the constructor stores without checking";
    EXPECT_EQ(type.IsHighLevel(), -1);
    EXPECT_EQ(type.GetSettingText(), "LZMA_HIGH");
    EXPECT_EQ(type.GetDictionaryBytes(false), 65536u);
    EXPECT_EQ(type.GetDictionarySizeText(), "");

    // Unlike the constructor, SetType maps numbers outside 0 to 3 to 1; 4 and -1 try both ends of
    // the range.
    const std::pair<std::int32_t, std::int32_t> types[] = {{0, 0}, {1, 1}, {2, 2},
                                                           {3, 3}, {4, 1}, {-1, 1}};
    for (const auto &[given, stored] : types) {
        type.SetType(given);
        EXPECT_EQ(type.GetType(), stored) << given;
    }
    // The loop above ends with type 1, whose thread limit is lower. Type 3 has to be set first for
    // 16 threads, the most it allows, to be kept.
    type.SetType(CCompressionType::Lzma2High);
    type.SetCPUThreads(16);
    EXPECT_EQ(type.GetCPUThreads(), 16);
    // 100 is refused, so the 5 that the constructor stored unchecked is still there; 273 is
    // accepted.
    type.SetWordSize(100);
    EXPECT_EQ(type.GetWordSize(), 5);
    type.SetWordSize(273);
    EXPECT_EQ(type.GetWordSize(), 273);
    EXPECT_EQ(type.IsHighLevel(), 1);

    // The code is a power of two: 30 means 2^30 = 1073741824 bytes. With true as the argument the
    // result is 2^27 = 134217728 for code 30 as well as for code 27.
    type.SetDictionarySize(30);
    EXPECT_EQ(type.GetDictionarySizeText(), "1 GB");
    EXPECT_EQ(type.GetDictionaryBytes(false), 1073741824u);
    EXPECT_EQ(type.GetDictionaryBytes(true), 134217728u);
    type.SetDictionarySize(27);
    EXPECT_EQ(type.GetDictionaryBytes(true), 134217728u);

    // Stepping down follows the list of codes and does not just subtract one: 30 goes to 29 and 21
    // to 20, but 20 goes straight to 16 because 17 to 19 are not in the list. 16 is the lowest
    // code and stays.
    const std::pair<std::int32_t, const char *> steps[] = {
        {30, "512 MB"}, {21, "1 MB"}, {20, "64 KB"}, {16, "64 KB"}};
    for (const auto &[code, text] : steps) {
        type.SetDictionarySize(code);
        type.StepDownDictionarySize();
        EXPECT_EQ(type.GetDictionarySizeText(), text) << code;
    }
    // A code outside the list has no place to step down from and comes back unchanged.
    EXPECT_EQ(CCompressionType::StepDownDictionaryCode(17), 17);
    EXPECT_EQ(CCompressionType::DictionarySizeText(24), "16 MB");
    EXPECT_EQ(CCompressionType::DictionarySizeText(19), "");
    // The static forms take the type as a number, and the unknown type 5 gets the same default of
    // 2 threads as the LZMA types.
    EXPECT_EQ(CCompressionType::MaxCPUThreads(3), 16);
    EXPECT_EQ(CCompressionType::DefaultCPUThreads(5), 2);
}

TEST(CompressionSettings, XmlAndArchiveForms)
{
    CXmlDocument doc("<BuildConfig/>");
    doc.FindNextElement("BuildConfig");
    // A default object writes all four attributes, so its values are spelled out in the file and
    // not implied by absence.
    ASSERT_TRUE(CCompressionType().WriteXml(doc));
    EXPECT_EQ(doc.GetDocument(),
              "<BuildConfig>\r\n<CompressionType CompressionSetting=\"LZMA_LOW\" "
              "DictionarySize=\"24\" WordSize=\"32\" CPUThreads=\"2\"/>\r\n</BuildConfig>");

    // Each of the four values differs from its default, so a field that was not written or not
    // read would show in the comparison. 12 threads are within the limit of type 3.
    const CCompressionType written(3, 26, 64, 12);
    CXmlDocument out("<BuildConfig/>");
    out.FindNextElement("BuildConfig");
    ASSERT_TRUE(written.WriteXml(out));
    // Reading needs the document on the parent again, so it is rewound and moved to BuildConfig
    // after the write.
    out.RewindDocument();
    out.FindNextElement("BuildConfig");
    CCompressionType read;
    ASSERT_TRUE(read.ReadXml(out));
    EXPECT_TRUE(read == written);

    // The archive holds the setting text alone, in the setup's character set.
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    CCompressionType(2, 20, 8, 4).Serialize(ar);
    ASSERT_TRUE(ar.ok());
    // Serialize is called directly, so no class tag comes first: 09 is the length of LZMA2_LOW and
    // its nine characters are the rest of the record.
    EXPECT_EQ(toHex(file.bytes()), "09 " + hex("LZMA2_LOW"));
    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    // The starting values differ from the written 20, 8 and 4, which shows that loading leaves
    // them alone. The thread count stays 2 too; it does not move to the LZMA2 default of 8.
    CCompressionType loaded(1, 24, 32, 2);
    loaded.Serialize(in);
    ASSERT_TRUE(in.ok());
    EXPECT_TRUE(loaded == CCompressionType(2, 24, 32, 2)) << "only the type travels";
}

// GetCallText drops empty arguments at the end. GetScriptText also looks at the parameter types:
// an empty argument for a string parameter becomes two quotes, and one for the number parameter is
// dropped when it is last. With the parameters string, number, string, the arguments "f", 2 and
// empty give Name("f", 2) and Name("f", 2, ""), while a and empty give Name(a) in both.
TEST(PMRAction, CallLineRows)
{
    // Only the parameter list matters here. The rows use names other than File.Copy, and the lines
    // carry the action's own name. Parameter defaults are not filled in for absent arguments
    // either, so one argument gives Name(1).
    const pm::ActionSignature definition{
        "File.Copy", {{"string", "a"}, {"number", "1"}, {"string", ""}}, "boolean"};
    struct Row
    {
        const char *why;
        std::string name;
        std::vector<std::string> arguments;
        std::vector<std::string> returns;
        std::string callText;
        std::string scriptText;
    };
    const Row rows[] = {
        {"no action gives no line", "-- None --", {"x"}, {"r"}, "", ""},
        {"the Script action is its first argument", "Script", {"a = 1 ", "b"}, {"r"}, "a = 1 ",
         "a = 1 "},
        {"the Script action without arguments", "Script", {}, {}, "", ""},
        {"two results and two arguments", "Name", {"1", "2"}, {"r", "s"}, "r, s = Name(1, 2)",
         "r, s = Name(1, 2)"},
        {"only empty results give no assignment", "Name", {"1"}, {"", ""}, "Name(1)", "Name(1)"},
        {"empty arguments at the end go", "Name", {"a", ""}, {}, "Name(a)", "Name(a)"},
        {"an empty argument in the middle stays", "Name", {"", "2", "x"}, {"r", ""},
         "r = Name(, 2, x)", "r = Name(\"\", 2, x)"},
        {"an empty text parameter is two quotes", "Name", {"\"f\"", "2", ""}, {},
         "Name(\"f\", 2)", "Name(\"f\", 2, \"\")"},
        {"arguments beyond the parameters are left out of the script line", "Name",
         {"a", "b", "c", "d"}, {}, "Name(a, b, c, d)", "Name(a, b, c)"},
        {"a last argument loses its trailing commas and blanks", "Name", {"a ,, "}, {},
         "Name(a)", "Name(a)"},
        {"no arguments", "Name", {}, {}, "Name()", "Name()"},
    };
    for (const Row &row : rows) {
        CPMRAction action;
        action.m_name = row.name;
        action.m_arguments = row.arguments;
        action.m_returnVariables = row.returns;
        EXPECT_EQ(action.GetCallText(), row.callText) << row.why;
        EXPECT_EQ(action.GetScriptText(&definition), row.scriptText) << row.why;
    }
}

TEST(PMRAction, TemplateAndLookups)
{
    const pm::ActionSignature definition{
        "Dialog.Message", {{"string", "\"Notice\""}, {"string", ""}}, "number"};
    CPMRAction action;
    EXPECT_EQ(action.m_name, "-- None --");
    // An argument from before shows the difference between the two calls that follow: a null
    // definition leaves it, a real one replaces it.
    action.m_arguments = {"old"};
    action.InitFromTemplate(nullptr);
    EXPECT_EQ(action.m_arguments.size(), 1u) << "nothing without a definition";
    action.InitFromTemplate(&definition);
    EXPECT_EQ(action.m_name, "Dialog.Message");
    // The arguments come from the second text of each parameter, its default, and a definition
    // with a return type gives one variable named result.
    EXPECT_EQ(action.m_arguments, (std::vector<std::string>{"\"Notice\"", ""}));
    EXPECT_EQ(action.m_returnVariables, (std::vector<std::string>{"result"}));
    // The second argument is empty. Without a definition its type is unknown, so it is dropped
    // from the end; with one it is a string parameter and is written as two quotes.
    EXPECT_EQ(action.GetScriptText(nullptr), "result = Dialog.Message(\"Notice\")");
    EXPECT_EQ(action.GetScriptText(&definition), "result = Dialog.Message(\"Notice\", \"\")");
    EXPECT_EQ(action.GetArgument(0), "\"Notice\"");
    // Indexes outside the list, past the end or negative, give an empty text, so callers need not
    // check the count first.
    EXPECT_EQ(action.GetArgument(2), "");
    EXPECT_EQ(action.GetArgument(-1), "");
    EXPECT_EQ(action.GetReturnVariable(0), "result");
    EXPECT_EQ(action.GetReturnVariable(1), "");

    // This definition has a parameter and a return type on purpose: for the name "-- None --" both
    // are ignored and the two lists end up empty.
    const pm::ActionSignature none{"-- None --", {{"string", "x"}}, "number"};
    action.InitFromTemplate(&none);
    EXPECT_TRUE(action.m_arguments.empty());
    EXPECT_TRUE(action.m_returnVariables.empty());
    // The action was just emptied, so it is filled again to give Reset something to clear.
    action.m_name = "X";
    action.m_arguments = {"a"};
    action.Reset();
    EXPECT_EQ(action.m_name, "-- None --");
    EXPECT_TRUE(action.m_arguments.empty());
}

TEST(PMRAction, XmlAndArchiveRoundTrips)
{
    CPMRAction action;
    action.m_name = "File.Copy";
    // The ampersand and quotes test the escaping, and the empty argument in the middle must keep
    // its place for the one after it to stay third.
    action.m_arguments = {"\"a & b\"", "", "true"};
    action.m_returnVariables = {"ok"};
    // The condition and error mode are set to values other than the defaults, because XML keeps
    // them and the archive does not.
    action.m_cond = "x > 1";
    action.m_errMode = 2;

    CXmlDocument doc("<Event/>");
    doc.FindNextElement("Event");
    ASSERT_TRUE(action.WriteXml(doc));
    // An empty argument is still written, as an empty Arg element. Leaving it out would move
    // "true" from third to second place on reading.
    EXPECT_EQ(doc.GetDocument(),
              "<Event>\r\n<PMRAction>\r\n<Name>File.Copy</Name>\r\n<Cond>x &gt; 1</Cond>\r\n"
              "<ErrMode>2</ErrMode>\r\n<Arguments>\r\n<Arg>\"a &amp; b\"</Arg>\r\n<Arg/>\r\n"
              "<Arg>true</Arg>\r\n</Arguments>\r\n<ReturnVariables>\r\n<Var>ok</Var>\r\n"
              "</ReturnVariables>\r\n</PMRAction>\r\n</Event>");

    // From the parent, and standing on the element itself.
    CPMRAction fromParent;
    // Reading must replace the list, not add to it; a leftover "stale" would break the comparison
    // below.
    fromParent.m_arguments = {"stale"};
    doc.RewindDocument();
    doc.FindNextElement("Event");
    ASSERT_TRUE(fromParent.ReadXml(doc));
    CPMRAction inPlace;
    // The arguments stand before the name here, the reverse of the written order, so reading does
    // not depend on the order of the children. The absent ErrMode reads as 0.
    CXmlDocument own("<PMRAction><Arguments><Arg>1</Arg></Arguments><Name>N</Name>"
                     "</PMRAction>");
    own.FindNextElement("PMRAction");
    ASSERT_TRUE(inPlace.ReadXml(own));
    EXPECT_EQ(inPlace.m_name, "N");
    EXPECT_EQ(inPlace.m_arguments, (std::vector<std::string>{"1"}));
    EXPECT_EQ(inPlace.m_errMode, 0);
    for (const CPMRAction *read : {&fromParent}) {
        EXPECT_EQ(read->m_name, action.m_name);
        EXPECT_EQ(read->m_arguments, action.m_arguments);
        EXPECT_EQ(read->m_returnVariables, action.m_returnVariables);
        EXPECT_EQ(read->m_cond, action.m_cond);
        EXPECT_EQ(read->m_errMode, 2);
    }
    // A PMRAction element without a Name fails just as a parent without a PMRAction element does.
    CPMRAction nameless;
    CXmlDocument noName("<Event><PMRAction><Cond>c</Cond></PMRAction></Event>");
    noName.FindNextElement("Event");
    EXPECT_FALSE(nameless.ReadXml(noName));
    CXmlDocument noElement("<Event><Other/></Event>");
    noElement.FindNextElement("Event");
    EXPECT_FALSE(nameless.ReadXml(noElement));

    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    ar.writeObject(&action);
    ASSERT_TRUE(ar.ok());
    // In order: the new class tag FFFF, schema 1, name length 10 and the class name, then a 32-bit
    // 1, which is not the error mode since that is 2 here. The action name follows with its length
    // 9, then a 16-bit count of 3 arguments with lengths 7, 0 and 4, and a count of 1 return
    // variable. Lengths of strings take one byte here, counts take two, low byte first.
    EXPECT_EQ(toHex(file.bytes()),
              "FF FF 01 00 0A 00 " + hex("CPMRAction") + " 01 00 00 00 09 " + hex("File.Copy")
                  + " 03 00 07 " + hex("\"a & b\"") + " 00 04 " + hex("true") + " 01 00 02 "
                  + hex("ok"));
    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    in.setTextCodec(&pm::windows1252ArchiveCodec());
    const auto back = in.readOwnedObject<CPMRAction>();
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_name, action.m_name);
    EXPECT_EQ(back->m_arguments, action.m_arguments);
    EXPECT_EQ(back->m_returnVariables, action.m_returnVariables);
    EXPECT_EQ(back->m_cond, "") << "the condition is not part of the archive form";
    EXPECT_EQ(back->m_errMode, 0);
}

TEST(MsgData, ArchiveFormHasNoRecordVersionAndOneSchema)
{
    std::vector<std::unique_ptr<CMsgData>> list;
    list.push_back(std::make_unique<CMsgData>(1, "IDS_OK", "Buttons", "OK"));
    // A second object of the same class, with default values, shows how a repeated class is stored
    // and that the default section is Notice.
    list.push_back(std::make_unique<CMsgData>());
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.writeObjectList(list);
    ASSERT_TRUE(ar.ok());
    // The list starts with the count 2. The first object brings the class tag FFFF, schema 0 and
    // the name; its 01 00 00 00 is m_kind, with no version before it. The second refers back to
    // the class with 01 80, then has kind 0, an empty id, Notice and an empty text.
    const std::string expected = "02 00 FF FF 00 00 08 00 " + hex("CMsgData") + " 01 00 00 00 06 "
        + hex("IDS_OK") + " 07 " + hex("Buttons") + " 02 " + hex("OK")
        + " 01 80 00 00 00 00 00 06 " + hex("Notice") + " 00";
    EXPECT_EQ(toHex(file.bytes()), expected);

    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    std::vector<std::unique_ptr<CMsgData>> back;
    in.readObjectList(back);
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->m_kind, 1);
    EXPECT_EQ(back[0]->m_msgID, "IDS_OK");
    EXPECT_EQ(back[0]->m_section, "Buttons");
    EXPECT_EQ(back[0]->m_text, "OK");
    EXPECT_EQ(back[1]->m_section, "Notice");

    // Another schema number is refused: the class is not versionable.
    std::string other(file.bytes());
    // Bytes 0 and 1 are the count and 2 and 3 the class tag, so byte 4 is the low byte of the
    // schema, which turns from 0 to 1.
    other[4] = '\x01';
    pm::ByteViewStream stream(other);
    pm::Archive refused(stream, pm::Archive::Load);
    std::vector<std::unique_ptr<CMsgData>> none;
    refused.readObjectList(none);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.status().code(), pm::ArchiveBadSchema);
}

TEST(MsgTable, ReadsSectionLinesItself)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("english.ini");
    // Four lines here become messages: IDS_OK, A, IDS_LINES and ids_ok. The identification, the
    // comment and the blank line do not.
    pm::test::writeBytes(path, "[PMR60Language]\r\nID=Pellmoor 9 Language File\r\n"
                               "[Buttons]\r\nIDS_OK=OK\r\nA=B=C\r\n; a comment\r\n"
                               "IDS_LINES=one\\ntwo\r\n\r\n"
                               "[Notice]\r\nids_ok=Second\r\n");
    CMsgTable table;
    // A successful load replaces the whole table, so this message must be gone afterwards.
    table.AddMessage(0, "IDS_STALE", "Notice", "gone");
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    ASSERT_EQ(table.LoadIniFile(path), 0);
    EXPECT_TRUE(interaction.messages.empty());
    // Both spellings of IDS_OK are kept as entries, though ids are looked up without regard to
    // case. The later one can be reached only through the list.
    ASSERT_EQ(table.GetMessages().size(), 4u);
    // An unknown id gives this fixed text, not an empty one.
    EXPECT_EQ(table.GetMessage("IDS_STALE"), "Bad MsgID");
    EXPECT_EQ(table.GetMessage("Ids_Ok"), "OK") << "the first read wins";
    EXPECT_EQ(table.GetMessage("A"), "BC") << "every further equals sign is dropped";
    EXPECT_EQ(table.GetMessage("IDS_LINES"), "one\\ntwo") << "escapes stay as read";
    const CMsgData &last = *table.GetMessages().back();
    EXPECT_EQ(last.m_kind, 1);
    EXPECT_EQ(last.m_section, "Notice");
    EXPECT_EQ(last.m_msgID, "ids_ok");
}

TEST(MsgTable, FailuresAreShownAndKeepTheTable)
{
    pm::test::TempDir dir;
    struct Row
    {
        std::string path;
        std::string message;
    };
    // The three failures come at successive stages: no name, a name with nothing behind it, and a
    // folder, which exists but cannot be read as sections.
    const Row rows[] = {
        {"", "Filename string is empty."},
        {dir.file("missing.ini"), "Filename is not there."},
        {dir.path(), "Failed to get all sections."},
    };
    for (const Row &row : rows) {
        CMsgTable table;
        table.AddMessage(0, "IDS_KEEP", "Notice", "kept");
        pm::RecordingInteraction interaction;
        pm::ScopedUserInteraction scope(interaction);
        EXPECT_EQ(table.LoadIniFile(row.path), 1) << row.message;
        // An assertion that stops the test, since the first message is read next.
        ASSERT_EQ(interaction.messages.size(), 1u) << row.message;
        EXPECT_EQ(interaction.messages[0].text, row.message);
        EXPECT_EQ(interaction.messages[0].caption, "Pellmoor");
        EXPECT_EQ(table.GetMessage("IDS_KEEP"), "kept");
    }
}

// A team INI file that is another member's link to the author's private
// table is not read: the message names the link and its owner, and the table
// keeps its messages. The author's own link is read.
TEST(MsgTable, AFileThroughAnotherUsersLinkIsNotReadAndTheLinkIsNamed)
{
    pm::test::TempDir dir;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // Where the links cannot be set up, the test is skipped with the helper's reason and does not
    // fail.
    if (!pm::test::linkPrivateFileIntoTeamFolder(dir.path(), "english.ini",
                                                 "[Notice]\r\nIDS_SECRET=private text\r\n",
                                                 linked, why))
        GTEST_SKIP() << why;
    CMsgTable table;
    table.AddMessage(0, "IDS_KEEP", "Notice", "kept");
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    EXPECT_EQ(table.LoadIniFile(linked.othersLink), 1);
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text,
              "Failed to get all sections (" + linked.refusal + ").");
    EXPECT_EQ(table.GetMessage("IDS_KEEP"), "kept");
    EXPECT_EQ(table.GetMessage("IDS_SECRET"), "Bad MsgID") << "nothing of the private table";

    // The own link reaches the text that was withheld before, so the refusal hangs on whose link
    // it is and not on the private file or on links as such.
    ASSERT_EQ(table.LoadIniFile(linked.ownLink), 0);
    EXPECT_EQ(table.GetMessage("IDS_SECRET"), "private text");
}

TEST(MsgTable, WritesEscapedTextsAndReadsThemBackAsWritten)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("out.ini");
    CMsgTable table;
    // A carriage return and line feed together become a single \n in the file, and the tab becomes
    // \t.
    table.AddMessage(0, "IDS_TWO", "Notice", "line one\r\nline two\tend");
    table.AddMessage(0, "IDS_OK", "Buttons", "OK");
    ASSERT_EQ(table.WriteIniFile(path), 0);
    const std::string bytes = pm::test::readBytes(path);
    EXPECT_NE(bytes.find("[PMR60Language]\r\nID=Pellmoor 9 Language File\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("IDS_TWO=line one\\nline two\\tend"), std::string::npos) << bytes;

    CMsgTable back;
    ASSERT_EQ(back.LoadIniFile(path), 0);
    ASSERT_EQ(back.GetMessages().size(), 2u) << "the identification is not a message";
    // Loading does not undo the escapes, so the text read back holds a backslash and a letter
    // where the original had a line break or tab. Messages keep the order they were added in.
    EXPECT_EQ(back.GetMessage("IDS_TWO"), "line one\\nline two\\tend");
    EXPECT_EQ(back.GetMessages()[1]->m_section, "Buttons");

    CMsgTable refused;
    // The bad key comes first, so the valid message after it shows whether writing went on past
    // the failure.
    refused.AddMessage(0, "A=B", "Notice", "x");
    refused.AddMessage(0, "IDS_AFTER", "Notice", "y");
    EXPECT_EQ(refused.WriteIniFile(dir.file("refused.ini")), 1)
        << "a key with an equals sign cannot be written";
    EXPECT_EQ(pm::test::readBytes(dir.file("refused.ini")).find("IDS_AFTER"), std::string::npos)
        << "nothing is written after a failure";
}

TEST(MsgTable, TheWholeTableGoesInOneSave)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("table.ini");
    // The file already has an entry the table does not know. Writing merges into it: OLD stays,
    // the new lines follow it in the same section, and the identification is not written twice.
    const std::string old = "[PMR60Language]\r\nID=Pellmoor 9 Language File\r\n[Notice]\r\nOLD=1\r\n";
    const struct
    {
        std::vector<std::array<const char *, 2>> messages; // id, text
        int result;
        std::string expected; // the file afterwards
        const char *why;
    } rows[] = {
        {{{"IDS_A", "a\rb"}, {"IDS_B", "after"}},
         0,
         "[PMR60Language]\r\nID=Pellmoor 9 Language File\r\n[Notice]\r\nOLD=1\r\n"
         "IDS_A=a\\nb\r\nIDS_B=after\r\n",
         "a lone carriage return is escaped like the other line breaks"},
        {{{"IDS_A", "a"}, {"A=B", "x"}, {"IDS_C", "c"}}, 1, old,
         "a failure leaves the old file whole"},
    };
    for (const auto &row : rows) {
        // The first row changes the file, so each row starts from the old contents again.
        pm::test::writeBytes(path, old);
        CMsgTable table;
        for (const auto &[id, text] : row.messages)
            table.AddMessage(0, id, "Notice", text);
        // In the second row IDS_A is valid and comes before the refused key A=B, yet it must not
        // reach the file either: the save happens once, after all messages have been accepted.
        EXPECT_EQ(table.WriteIniFile(path), row.result) << row.why;
        EXPECT_EQ(pm::test::readBytes(path), row.expected) << row.why;
    }
}

TEST(MsgTable, LimitsCountBytesOfTheFilesOwnEncoding)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("ansi.ini");
    // Windows-1252: one byte a character, 0xE9 for "\xC3\xA9".
    const std::string longKey(250, '\xE9');
    // Both lengths lie above the limits, 250 over 200 and 6100 over 6000. The line is still read,
    // with key and text cut to the limit.
    const std::string longText(6100, '\xE9');
    pm::test::writeBytes(path, "[Notice]\r\n" + longKey + "=" + longText + "\r\n");
    CMsgTable table;
    ASSERT_EQ(table.LoadIniFile(path), 0);
    ASSERT_EQ(table.GetMessages().size(), 1u);
    std::string key, text;
    // In UTF-8 each of these characters takes two bytes, so the expected key is 400 bytes long. A
    // limit counted after conversion would leave only 100 characters.
    for (int i = 0; i < 200; ++i)
        key += "\xC3\xA9";
    for (int i = 0; i < 6000; ++i)
        text += "\xC3\xA9";
    EXPECT_EQ(table.GetMessages()[0]->m_msgID, key) << "200 characters";
    EXPECT_EQ(table.GetMessages()[0]->m_text, text) << "6000 characters";
}

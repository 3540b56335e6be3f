/*
 * Tests for the message tables of screens: how a table is matched to a primary id and secondary
 * ids, how it is stored as XML, in an archive and in map files, and how project languages,
 * templates and duplicated items fill it. Helpers build tables from terse Lang rows and flatten
 * messages into one string, so many tests are rows of inputs with the expected result beside them.
 * A list owns its tables and a CStaticLanguageManager points into that list, so tests that bind a
 * list declare it before the manager. Files are written to temporary folders; one test reads the
 * source tree's own data folder.
 */
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/languages/ScreenLanguages.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"

#include "support/HexBytes.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using pm::test::fromHex;
using pm::test::toHex;

namespace {

// Shorthand for one language, filled by position: {9, {1}, 1, "English"} is primary id 9,
// secondary id 1, the default flag set and a name. The last two have initialisers, so a row about
// matching can stop at {9, {}}. The name must not be null, because it is turned into a
// std::string.
struct Lang
{
    int primary;
    CSecondaryIds secondary;
    int isDefault = 0;
    const char *name = "";
};

// Copies just the four fields a Lang has. The RTL value and the messages file path keep whatever a
// new map starts with, so a test that cares about them sets them itself.
CPMRLanguageMap makeMap(const Lang &lang)
{
    CPMRLanguageMap map;
    map.m_name = lang.name;
    map.m_primary = lang.primary;
    map.m_secondary = lang.secondary;
    map.m_default = lang.isDefault;
    return map;
}

// Appends the messages directly instead of going through SetMessageInList. That keeps the given
// order and lets a test hold the same id twice, which the list functions' rule about the first
// entry of an id needs.
std::unique_ptr<CPMRLanguageFile>
makeFile(const Lang &lang, std::vector<std::pair<std::string, std::string>> messages = {})
{
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map = makeMap(lang);
    for (auto &[id, text] : messages)
        file->m_messages.push_back(std::make_unique<CPMRMessageID>(id, text));
    return file;
}

CPMRLanguageFileList makeList(const std::vector<Lang> &langs)
{
    CPMRLanguageFileList list;
    for (const Lang &lang : langs)
        list.push_back(makeFile(lang));
    return list;
}

// Flattens the messages in list order, for example "X=1;Y=;" for a text and an empty text. Order
// and repeated ids show up in the string, so one comparison checks content, position and
// duplicates together. Nothing is escaped, which is fine for expected values written out by hand.
std::string messagesOf(const CPMRLanguageFile &file)
{
    std::string text;
    for (const auto &message : file.m_messages)
        text += message->m_id + "=" + message->m_text + ";";
    return text;
}

// Compares addresses, not contents: two tables with equal ids are still told apart, which is how a
// row can prove that the first one was chosen. A null item gives -1 as long as the list holds no
// null entries, so "nothing found" fits in the same int column as an index.
template <class List>
int indexIn(const List &list, const void *item)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}

// Writes the object through writeObject, so the result starts with the class header and not with
// the object's own fields. The bytes are copied into the returned string because the memory file
// ends with this function.
std::string store(pm::ArchiveObject &object)
{
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.writeObject(&object);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper alone: the
// calling test is marked as failed but carries on.
void makeFolder(const std::string &path)
{
    ASSERT_TRUE(CreateFolderPath(pm::HostPath::fromNative(path))) << path;
}

// A messages file of one language with the given messages.
std::string messagesFileText(const Lang &lang, const std::string &messages = "")
{
    // Name and messages are pasted in as raw XML without escaping, so callers pass ready-made
    // elements such as "<IDS_T>b</IDS_T>". Ids {1, 2} become <ID>1</ID><ID>2</ID>. No RTL element
    // is written.
    std::string ids;
    for (auto id : lang.secondary)
        ids += "<ID>" + std::to_string(id) + "</ID>";
    return "<PMR70Messages><Language><Name>" + std::string(lang.name) + "</Name><Default>"
         + std::to_string(lang.isDefault) + "</Default><Primary>" + std::to_string(lang.primary)
         + "</Primary><Secondary>" + ids + "</Secondary></Language><Messages>" + messages
         + "</Messages></PMR70Messages>";
}

} // namespace

// The three matching rules differ on purpose; each row shows where.
TEST(LanguageMatching, FindLanguageTakesTheFirstTableThatFits)
{
    // A table fits when the primary ids are equal and one of these holds: the table has no
    // secondary ids, or it has every requested one. An empty request passes the second test
    // trivially. In the seventh row the request is 9 with id 1: table 0 has another primary id,
    // table 1 holds just 2, and table 2 fits because its list is empty.
    const struct
    {
        std::vector<Lang> tables;
        int primary;
        CSecondaryIds request;
        int expected;
        const char *why;
    } rows[] = {
        {{{9, {}}}, 9, {1}, 0, "a table without secondary ids fits any request"},
        {{{9, {}}}, 9, {}, 0, "and a request without any"},
        {{{9, {1, 2}}}, 9, {2}, 0, "every requested id is held"},
        {{{9, {1, 2}}}, 9, {2, 3}, -1, "one requested id is not held"},
        {{{9, {1, 2}}}, 9, {}, 0, "a request without secondary ids fits any table"},
        {{{9, {}, 0, "a"}, {9, {}, 0, "b"}}, 9, {}, 0, "the first in list order wins"},
        {{{7, {1}}, {9, {2}}, {9, {}}}, 9, {1}, 2, "tables that do not fit are passed over"},
        {{{9, {1}}}, 7, {1}, -1, "the primary id must be the same"},
        {{}, 9, {}, -1, "an empty list"},
    };
    for (const auto &row : rows) {
        // The list has to outlive the manager, which is given its address and returns a pointer to
        // one of its tables.
        CPMRLanguageFileList list = makeList(row.tables);
        CStaticLanguageManager manager(&list);
        EXPECT_EQ(indexIn(list, manager.FindLanguage(row.primary, row.request)), row.expected)
            << row.why;
    }
    CStaticLanguageManager unbound;
    EXPECT_EQ(unbound.FindLanguage(9, {}), nullptr) << "no list set";
}

// Unlike FindLanguage, an empty secondary list is no wildcard here. {9, {}} asked for id 1 is a
// hit as a table and a miss as a map; only an empty request is satisfied by it.
TEST(LanguageMatching, FindMapNeedsEveryRequestedIdInTheMap)
{
    const struct
    {
        std::vector<Lang> maps;
        int primary;
        CSecondaryIds request;
        int expected;
        const char *why;
    } rows[] = {
        {{{9, {}}}, 9, {1}, -1, "a map without secondary ids does not fit a request with some"},
        {{{9, {}}}, 9, {}, 0, "a request without secondary ids fits"},
        {{{9, {1, 2}}}, 9, {2}, 0, "every requested id is held"},
        {{{9, {1, 2}}}, 9, {2, 3}, -1, "one requested id is not held"},
        {{{9, {3}}, {9, {1, 2}}}, 9, {}, 0, "the first map of the primary id"},
        {{{9, {3}}, {9, {1, 2}}}, 9, {1}, 1, "maps that lack the id are passed over"},
        {{{7, {}}}, 9, {}, -1, "another primary id"},
    };
    for (const auto &row : rows) {
        // GetMaps returns the manager's own list for changing, so the maps can be put in place
        // without loading a map file.
        CPMRLanguageMapManager manager;
        for (const Lang &lang : row.maps)
            manager.GetMaps().push_back(std::make_unique<CPMRLanguageMap>(makeMap(lang)));
        EXPECT_EQ(indexIn(manager.GetMaps(), manager.FindMap(row.primary, row.request)),
                  row.expected)
            << row.why;
    }
}

// The test runs one way: each id of the first map is looked for in the second. {9, {}} against {9,
// {1, 2}} therefore matches, while {9, {1}} against {9, {}} does not, and swapping the arguments
// can change the answer.
TEST(LanguageMatching, MapsMatchWhenTheFirstMapsIdsAreAllInTheSecond)
{
    const struct
    {
        Lang a;
        Lang b;
        bool expected;
        const char *why;
    } rows[] = {
        {{9, {}}, {9, {1, 2}}, true, "a map without secondary ids covers every other"},
        {{9, {}}, {9, {}}, true, "neither has secondary ids"},
        {{9, {1}}, {9, {1, 2}}, true, "a's ids are among b's"},
        {{9, {1, 3}}, {9, {1, 2}}, false, "one of a's ids is missing in b"},
        {{9, {1}}, {9, {}}, false, "b's empty list holds none of a's ids"},
        {{9, {1}}, {7, {1}}, false, "another primary id"},
    };
    for (const auto &row : rows) {
        const CPMRLanguageMap a = makeMap(row.a);
        const CPMRLanguageMap b = makeMap(row.b);
        EXPECT_EQ(LanguageMapsMatch(&a, &b), row.expected) << row.why;
    }
    // This map has no secondary ids and would cover any map of primary id 9, so the null pointer
    // alone is what makes both calls false.
    const CPMRLanguageMap map = makeMap({9, {}});
    EXPECT_FALSE(LanguageMapsMatch(nullptr, &map));
    EXPECT_FALSE(LanguageMapsMatch(&map, nullptr));
}

TEST(LanguageSelection, SelectionFallsBackToTheDefaultThenTellsTheUser)
{
    // The scope routes messages for the user into this recorder, so the test can count them and
    // read their text. The recorder is declared first so that it is destroyed after the scope that
    // refers to it.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);

    CPMRLanguageFileList list;
    list.push_back(makeFile({9, {1}, 1, "English"}, {{"IDS_A", "English A"}}));
    list.push_back(makeFile({7, {}, 0, "German"}, {{"IDS_A", "German A"}, {"IDS_B", "B"}}));
    CStaticLanguageManager manager;
    EXPECT_EQ(manager.GetMessage("IDS_A"), "IDS_A") << "nothing selected shows the id";
    // With nothing selected there is no table to write to. The text must not turn up later in
    // either table, and the checks below would show "lost" if it did.
    manager.SetMessage("IDS_A", "lost");
    manager.SetLanguageList(&list);
    EXPECT_EQ(manager.GetSelectedLanguage(), nullptr) << "binding a list selects nothing";

    // German has no secondary ids, so it fits the requested id 2 by the wildcard rule of
    // FindLanguage.
    manager.SelectLanguage(7, {2});
    EXPECT_EQ(manager.GetSelectedLanguage(), list[1].get());
    EXPECT_EQ(manager.GetMessage("IDS_A"), "German A");
    EXPECT_EQ(manager.GetMessage("ids_a"), "ids_a") << "ids compare with case";
    manager.SetMessage("IDS_A", "Neu");
    manager.SetMessage("IDS_C", "C");
    EXPECT_EQ(messagesOf(*list[1]), "IDS_A=Neu;IDS_B=B;IDS_C=C;")
        << "an existing id keeps its place, a new one goes at the end";

    // No table has primary id 12, so the table whose default flag is set is taken instead. That
    // counts as success, hence no message to the user.
    manager.SelectLanguage(12, {});
    EXPECT_EQ(manager.GetSelectedLanguage(), list[0].get()) << "the default table";
    EXPECT_TRUE(interaction.messages.empty());

    // Clearing the flag removes the last fallback. The selection is then left as it was, not reset
    // to null, and the user gets exactly one message.
    list[0]->m_map.m_default = 0;
    manager.SelectLanguage(12, {});
    EXPECT_EQ(manager.GetSelectedLanguage(), list[0].get()) << "the selection stays";
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, "Error finding language.");

    // Whoever deletes a table has to call this, since the selection is a plain pointer. It clears
    // the selection only when the given table is the selected one; afterwards GetMessage returns
    // the id again, as it does before any selection.
    manager.ForgetLanguage(list[1].get());
    EXPECT_EQ(manager.GetSelectedLanguage(), list[0].get()) << "another table stays selected";
    manager.ForgetLanguage(list[0].get());
    EXPECT_EQ(manager.GetMessage("IDS_A"), "IDS_A") << "a deleted table is never read";
}

TEST(LanguageFileXml, WritesTheMessagesElementAndReadsItBack)
{
    // The two texts cover what XML treats specially. In element text "<" and "&" must be escaped
    // while quotes may stay, and an empty text becomes <IDS_B/>, which has to read back as an
    // empty string and not as a missing message.
    auto file = makeFile({9, {1, 3}, 1, "English"}, {{"IDS_A", "a < b & \"c\""}, {"IDS_B", ""}});
    file->m_map.m_msgFile = "/data/Languages/English.xml";
    CXmlDocument doc;
    ASSERT_TRUE(doc.AddElementEx("Screen"));
    // An empty list still writes its <Languages/> element. The table written next with false goes
    // in as a further child of Screen, after it.
    ASSERT_TRUE(WriteLanguageFileList(doc, CPMRLanguageFileList{}));
    ASSERT_TRUE(file->WriteXml(doc, false));
    EXPECT_EQ(doc.GetDocument(),
              "<Screen>\r\n<Languages/>\r\n<PMR70Messages>\r\n<Language>\r\n"
              "<Name>English</Name>\r\n<Default>1</Default>\r\n<Primary>9</Primary>\r\n"
              "<Secondary>\r\n<ID>1</ID>\r\n<ID>3</ID>\r\n</Secondary>\r\n</Language>\r\n"
              "<Messages>\r\n<IDS_A>a &lt; b &amp; \"c\"</IDS_A>\r\n<IDS_B/>\r\n</Messages>\r\n"
              "</PMR70Messages>\r\n</Screen>\r\n")
        << "RTL 0 and the messages file stay out";
    EXPECT_EQ(doc.GetChildElementName(), "PMR70Messages");

    // Read back from the text, with RTL already set: a missing "RTL" keeps it.
    CXmlDocument text(doc.GetDocument());
    ASSERT_TRUE(text.FindNextElement());
    ASSERT_TRUE(text.FindNextChildElement("PMR70Messages"));
    CPMRLanguageFile back;
    back.m_map.m_rtl = 5;
    // This entry must be gone after reading: the messages in the document replace the list instead
    // of being merged into it. The preset RTL value behaves the other way round, because WriteXml
    // leaves out a zero and ReadXml changes the field only if the element is there.
    back.m_messages.push_back(std::make_unique<CPMRMessageID>("OLD", "old"));
    ASSERT_TRUE(back.ReadXml(text));
    EXPECT_EQ(text.GetChildElementName(), "PMR70Messages") << "left as the current child";
    EXPECT_EQ(back.m_map.m_name, "English");
    EXPECT_EQ(back.m_map.m_primary, 9);
    EXPECT_EQ(back.m_map.m_default, 1);
    EXPECT_EQ(back.m_map.m_rtl, 5);
    EXPECT_EQ(back.m_map.m_secondary, (CSecondaryIds{1, 3}));
    EXPECT_EQ(messagesOf(back), "IDS_A=a < b & \"c\";IDS_B=;");

    // At top level the element is the document's root.
    CXmlDocument top;
    // With true the element becomes the root instead of a child. The 17 characters compared are
    // the 15 of "<PMR70Messages>" and the line end, so nothing may come before the element.
    ASSERT_TRUE(file->WriteXml(top, true));
    EXPECT_EQ(top.GetDocument().substr(0, 17), "<PMR70Messages>\r\n");
}

TEST(LanguageFileXml, ReadingToleratesWhatTheFormatAllowsAndRefusesTheRest)
{
    // Each read starts from a table with secondary id 7, primary id -1 and the message OLD, so an
    // expected value of {7}, -1 or "OLD=old;" means that part was left alone. Ids are cut to one
    // byte: 300 is 256 + 44 and gives 44, and " -1x" is read as -1 and gives 255, the leading
    // blank and trailing letter being ignored. The row without Messages has a complete Language,
    // yet the map stays unchanged, so a refused read leaves no half-filled table behind.
    const struct
    {
        const char *xml;
        bool ok;
        const char *messages;
        int primary;
        CSecondaryIds secondary;
        const char *why;
    } rows[] = {
        {"<PMR70Messages><Language><Primary>9</Primary><Secondary><ID>300</ID><ID> -1x</ID>"
         "</Secondary><Name>N</Name></Language><Messages><X>1</X></Messages></PMR70Messages>",
         true, "X=1;", 9, {44, 255}, "any order; an id keeps its low byte"},
        {"<PMR70Messages><Language><Name>N</Name></Language>"
         "<Messages><X>1</X><Y/></Messages></PMR70Messages>",
         true, "X=1;Y=;", -1, {7}, "a language without Primary still lets messages be read"},
        {"<PMR70Messages><Language><Name>N</Name><Primary>12</Primary></Language>"
         "<Messages/></PMR70Messages>",
         true, "", 12, {}, "an empty Messages deletes every message"},
        {"<PMR70Messages><Language><Name>N</Name><Primary>12</Primary></Language>"
         "</PMR70Messages>",
         false, "OLD=old;", -1, {7}, "no Messages"},
        {"<PMR70Messages><Messages><X>1</X></Messages></PMR70Messages>", false, "OLD=old;", -1,
         {7}, "no Language"},
        {"<Other><Language><Name>N</Name><Primary>1</Primary></Language><Messages/></Other>",
         false, "OLD=old;", -1, {7}, "another element"},
    };
    for (const auto &row : rows) {
        // The extra Root makes the row's element a child, which is where ReadXml expects to find
        // it: as the current child and not as the current element.
        CXmlDocument doc(std::string("<Root>") + row.xml + "</Root>");
        ASSERT_TRUE(doc.FindNextElement());
        ASSERT_TRUE(doc.FindNextChildElement());
        // ReadXml walks into the element and must put the document back where it was, whether it
        // succeeds or fails. A caller stepping through sibling tables depends on that, since
        // otherwise the next FindNextChildElement would go on from the wrong place.
        const int parent = doc.GetParentPosition();
        const int current = doc.GetCurrentPosition();
        const int child = doc.GetChildPosition();
        CPMRLanguageFile file;
        file.m_map.m_secondary = {7};
        file.m_messages.push_back(std::make_unique<CPMRMessageID>("OLD", "old"));
        EXPECT_EQ(file.ReadXml(doc), row.ok) << row.why;
        EXPECT_EQ(messagesOf(file), row.messages) << row.why;
        EXPECT_EQ(file.m_map.m_primary, row.primary) << row.why;
        EXPECT_EQ(file.m_map.m_secondary, row.secondary) << row.why;
        EXPECT_EQ(doc.GetParentPosition(), parent) << row.why;
        EXPECT_EQ(doc.GetCurrentPosition(), current) << row.why;
        EXPECT_EQ(doc.GetChildPosition(), child) << row.why;
    }
}

TEST(LanguageFileXml, ListsSkipTablesThatFailAndAppend)
{
    // B has no Messages, so reading it fails, and Other is a different element. Neither ends the
    // loop: C comes after both and still has to be read. The result is true even though one table
    // was dropped.
    CXmlDocument doc(
        "<Screen><Name>x</Name><Languages>"
        "<PMR70Messages><Language><Name>A</Name><Primary>9</Primary></Language>"
        "<Messages><M>a</M></Messages></PMR70Messages>"
        "<PMR70Messages><Language><Name>B</Name><Primary>7</Primary></Language>"
        "</PMR70Messages>"
        "<Other/>"
        "<PMR70Messages><Language><Name>C</Name><Primary>12</Primary></Language>"
        "<Messages><M>c</M></Messages></PMR70Messages>"
        "</Languages><After/></Screen>");
    ASSERT_TRUE(doc.FindNextElement());
    // One table is in the list beforehand to show that reading appends. A caller who wants just
    // the document's tables has to empty the list first.
    CPMRLanguageFileList list = makeList({{1, {}, 0, "kept"}});
    ASSERT_TRUE(ReadLanguageFileList(doc, list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_map.m_name, "kept") << "the list is not emptied first";
    EXPECT_EQ(list[1]->m_map.m_name, "A");
    EXPECT_EQ(list[2]->m_map.m_name, "C") << "the table without Messages is skipped";
    // After reading, Screen is the current element again and Languages its current child, so the
    // caller can go on to the element that follows, here After.
    EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Screen");
    EXPECT_EQ(doc.GetChildElementName(), "Languages");

    // Without a Languages element the result is false and the list keeps its three tables.
    CXmlDocument none("<Screen><Name>x</Name></Screen>");
    none.FindNextElement();
    EXPECT_FALSE(ReadLanguageFileList(none, list));
    EXPECT_EQ(list.size(), 3u);
}

TEST(LanguageFileArchive, StoresTheLanguageAndMessagesInTheSetupLayout)
{
    auto file = makeFile({9, {1}, 1, "English"}, {{"IDS_A", "a"}});
    file->m_map.m_rtl = 1;
    file->m_map.m_msgFile = "m";
    const std::string bytes = store(*file);
    // The layout is fixed byte by byte because stored files depend on it. An object starts with a
    // header holding the length and name of its class: 10 00 is 16, the length of
    // "CPMRLanguageFile". Texts are preceded by a one-byte length, 07 for "English". The ids
    // follow as a two-byte count and one byte each, here 01 00 01, and then a two-byte count of
    // messages. Each message is an object of its own with a class header, 0D 00 being the 13
    // characters of "CPMRMessageID".
    EXPECT_EQ(toHex(bytes),
              toHex(fromHex("FF FF 01 00 10 00") + "CPMRLanguageFile"
                    + fromHex("01 00 00 00  01 00 00 00 07") + "English"
                    + fromHex("01") + "m"
                    + fromHex("01 00 00 00  01 00 00 00  09 00 00 00  01 00 01"
                              "01 00  FF FF 01 00 0D 00")
                    + "CPMRMessageID" + fromHex("01 00 00 00 05") + "IDS_A" + fromHex("01")
                    + "a"));

    // Loading replaces the messages; the record versions are not looked at.
    std::string changed = bytes;
    // The class header takes 6 bytes and the name 16, so offset 22 is the first byte of the
    // table's own data, its record version. Setting it to 7 must not stop the load.
    changed[22] = 7;
    pm::ByteViewStream stream(changed);
    pm::Archive ar(stream, pm::Archive::Load);
    auto back = ar.readOwnedObject<CPMRLanguageFile>();
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_map.m_name, "English");
    EXPECT_EQ(back->m_map.m_msgFile, "m");
    EXPECT_EQ(back->m_map.m_rtl, 1);
    EXPECT_EQ(back->m_map.m_default, 1);
    EXPECT_EQ(back->m_map.m_primary, 9);
    EXPECT_EQ(back->m_map.m_secondary, CSecondaryIds{1});
    EXPECT_EQ(messagesOf(*back), "IDS_A=a;");

    // Serialized into a table that holds messages, the stored ones replace them.
    CPMRLanguageFile target;
    target.m_map.m_secondary = {5, 6};
    target.m_messages.push_back(std::make_unique<CPMRMessageID>("OLD", "old"));
    // Serialize reads the object's data without the class header, so the first 22 bytes are
    // skipped. Passing the whole string would make it take the header for fields.
    pm::ByteViewStream body(std::string_view(bytes).substr(22));
    pm::Archive in(body, pm::Archive::Load);
    target.Serialize(in);
    ASSERT_TRUE(in.ok()) << in.status().message();
    EXPECT_EQ(messagesOf(target), "IDS_A=a;");
    EXPECT_EQ(target.m_map.m_secondary, CSecondaryIds{1});

    // The last three bytes are the "A" of IDS_A, the length 01 and the text "a". Without them the
    // id announces 5 characters and 4 are left, so loading must end with an end-of-file status and
    // return no object, not a partly filled one.
    pm::ByteViewStream cut(std::string_view(bytes).substr(0, bytes.size() - 3));
    pm::Archive damaged(cut, pm::Archive::Load);
    EXPECT_FALSE(damaged.readOwnedObject<CPMRLanguageFile>());
    EXPECT_EQ(damaged.status().code(), pm::ArchiveEndOfFile);
}

TEST(LanguageMapFile, LoadsInstalledLanguagesOrReportsTheError)
{
    pm::test::TempDir dir;
    const std::string good = dir.file("language_map.xml");
    // Two of the four languages are complete; the one without Primary and the one without Name are
    // passed over and do not make the load fail. The elements come in a different order in each
    // language, and a MsgFile path is kept as written.
    pm::test::writeBytes(good,
                         "<?xml version=\"1.0\"?>\r\n<PMR70LanguageMap>"
                         "<Language><Name>English</Name><Primary>9</Primary><Default>1</Default>"
                         "<Secondary><ID>1</ID></Secondary></Language>"
                         "<Language><Name>No primary</Name></Language>"
                         "<Language><Primary>5</Primary></Language>"
                         "<Language><Name>German</Name><Primary>7</Primary>"
                         "<MsgFile>/x/German.xml</MsgFile><RTL>0</RTL></Language>"
                         "</PMR70LanguageMap>");
    CPMRLanguageMapManager manager;
    ASSERT_TRUE(manager.LoadMapFile(good));
    ASSERT_EQ(manager.GetMaps().size(), 2u) << "languages without Name or Primary are skipped";
    EXPECT_EQ(manager.GetMaps()[0]->m_name, "English");
    EXPECT_EQ(manager.GetMaps()[0]->m_default, 1);
    EXPECT_EQ(manager.GetMaps()[1]->m_name, "German");
    EXPECT_EQ(manager.GetMaps()[1]->m_msgFile, "/x/German.xml");

    pm::test::writeBytes(dir.file("broken.xml"), "<PMR70LanguageMap><Language>");
    pm::test::writeBytes(dir.file("other.xml"), "<PMR70Messages/>");
    pm::test::writeBytes(dir.file("empty.xml"), "<PMR70LanguageMap/>");
    // A plain file, used as if it were a folder in "file/below.xml" below. That path cannot exist
    // and must be reported just like a missing file.
    pm::test::writeBytes(dir.file("file"), "");
    // The code for a document that parses well but has another root element. It is not an XML
    // result kind, because the XML itself has no error.
    constexpr int notTheMap = -1;
    const struct
    {
        std::string path;
        const char *error;
        int kind;  // the reason's code: the XML result kind
        std::size_t offset;
    } rows[] = {
        {dir.file("missing.xml"), "File not found", CXmlDocument::ResultFileError, 0},
        {dir.file("file/below.xml"), "File not found", CXmlDocument::ResultFileError, 0},
        {dir.file("broken.xml"), "Invalid XML file", CXmlDocument::ResultRootHasSibling, 18},
        {dir.path(), "Invalid XML file", CXmlDocument::ResultFileError, 0},
        {dir.file("other.xml"), "Invalid language map file", notTheMap, 0},
    };
    // The manager still holds the two languages loaded above. Each failing load has to leave them
    // in place, so the new maps may replace the old ones only once the whole document has been
    // accepted.
    for (const auto &row : rows) {
        pm::Status why;
        EXPECT_FALSE(manager.LoadMapFile(row.path, &why)) << row.path;
        EXPECT_EQ(manager.GetLastError(), row.error) << row.path;
        EXPECT_EQ(why.code(), row.kind) << row.path << ": " << why.message();
        EXPECT_EQ(why.offset(), row.offset) << row.path;
        EXPECT_EQ(why.file(), row.path);
        EXPECT_EQ(manager.GetMaps().size(), 2u) << "a failed load keeps the languages";
    }
    // A status left over from an earlier failure must be reset by a successful load, or callers
    // who reuse one would see an old error. A map file with no languages is valid and empties the
    // list.
    pm::Status why = pm::Status::failure("stale");
    EXPECT_TRUE(manager.LoadMapFile(dir.file("empty.xml"), &why));
    EXPECT_TRUE(why.ok());
    EXPECT_TRUE(manager.GetMaps().empty());
}

TEST(LanguageMapFile, LocatesEachLanguagesMessagesFileByName)
{
    pm::test::TempDir dir;
    const std::string folder = dir.file("Languages");
    // A folder whose name ends in .xml. It has to be ignored both as a file and as a place to look
    // in.
    makeFolder(folder + "/sub.xml");
    const Lang english{9, {1}, 1, "English"};
    // The installed English map has id 1, and its ids need to be among the file's, so both {1} and
    // {1, 2} fit. Names play no part: this file calls its language "Eng". Files are taken in name
    // order and a later match overwrites an earlier one, which is why b_english.xml beats
    // a_english.xml. It is written first so that the order of creation cannot give the expected
    // result.
    pm::test::writeBytes(folder + "/b_english.xml", messagesFileText({9, {1, 2}, 0, "Eng"}));
    pm::test::writeBytes(folder + "/a_english.xml", messagesFileText(english));
    pm::test::writeBytes(folder + "/c_broken.xml", "<PMR70Messages>");
    // The extension is compared without regard to case, so .XML counts as .xml, and the path found
    // keeps the spelling on disk.
    pm::test::writeBytes(folder + "/german.XML", messagesFileText({7, {}, 0, "German"}));
    pm::test::writeBytes(folder + "/french.txt", messagesFileText({12, {}, 0, "French"}));
    pm::test::writeBytes(folder + "/sub.xml/french.xml", messagesFileText({12, {}, 0, "Fr"}));

    CPMRLanguageMapManager manager;
    for (const Lang &lang : {english, Lang{7, {}, 0, "German"}, Lang{12, {}, 0, "French"}})
        manager.GetMaps().push_back(std::make_unique<CPMRLanguageMap>(makeMap(lang)));
    // The preset path shows that a language for which no file is found keeps the path it had,
    // instead of having it cleared.
    manager.GetMaps()[2]->m_msgFile = "kept";
    // The extra separators at the end must not appear in the stored paths, which are expected with
    // a single slash.
    manager.LocateMessageFiles(folder + "//");
    EXPECT_EQ(manager.GetMaps()[0]->m_msgFile, folder + "/b_english.xml")
        << "the last file by name wins";
    EXPECT_EQ(manager.GetMaps()[1]->m_msgFile, folder + "/german.XML");
    EXPECT_EQ(manager.GetMaps()[2]->m_msgFile, "kept")
        << "other extensions and sub-folders are not read";

    manager.LocateMessageFiles(dir.file("missing"));
    EXPECT_EQ(manager.GetMaps()[2]->m_msgFile, "kept");

    // A file found as "x\\french.xml" is read under that name (there is no folder "x").
    const std::string other = dir.file("Other");
    makeFolder(other);
    // On this platform a backslash is an ordinary character in a file name. The path must be used
    // as found; turning the backslash into a separator would look for french.xml in a folder x.
    pm::test::writeBytes(other + "/x\\french.xml", messagesFileText({12, {}, 0, "French"}));
    manager.LocateMessageFiles(other);
    EXPECT_EQ(manager.GetMaps()[2]->m_msgFile, other + "/x\\french.xml");
}

TEST(LanguageMapFile, TheDataFolderListsEnglishAndGermanFirstWithTheirMessagesFiles)
{
    // The macro gives the root of the source tree, so this checks the data files themselves and
    // not test input. Editing the map file or the messages files there can break this test without
    // any change to the code.
    const std::string folder = std::string(PELLMOOR_SOURCE_DIR) + "/data/Languages";
    CPMRLanguageMapManager manager;
    ASSERT_TRUE(manager.LoadMapFile(folder + "/language_map.xml")) << manager.GetLastError();
    ASSERT_GT(manager.GetMaps().size(), 2u) << "the usual Windows languages are offered";
    manager.LocateMessageFiles(folder);
    // The loop starts at 2 because English and German, at positions 0 and 1, are the languages
    // with messages files.
    for (std::size_t i = 2; i < manager.GetMaps().size(); ++i)
        EXPECT_EQ(manager.GetMaps()[i]->m_msgFile, "")
            << manager.GetMaps()[i]->m_name << " has no messages file of its own";
    const struct
    {
        const char *name;
        int primary;
        int isDefault;
    } rows[] = {{"English", 9, 1}, {"German", 7, 0}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const CPMRLanguageMap &map = *manager.GetMaps()[i];
        EXPECT_EQ(map.m_name, rows[i].name);
        EXPECT_EQ(map.m_primary, rows[i].primary);
        EXPECT_EQ(map.m_default, rows[i].isDefault);
        // Comparing addresses proves two things: the map holds secondary id 1, and no earlier map
        // in the file answers the same request.
        EXPECT_EQ(manager.FindMap(rows[i].primary, {1}), &map) << rows[i].name;
        EXPECT_EQ(map.m_msgFile, folder + "/" + rows[i].name + ".xml");
        CPMRLanguageFile file;
        ASSERT_TRUE(LoadLanguageFileXml(map.m_msgFile, &file));
        EXPECT_FALSE(file.m_messages.empty());
    }
}

TEST(ScreenLanguages, MessagesInOneListOrEveryTable)
{
    CPMRMessageIDList list;
    SetMessageInList(list, "A", "1");
    SetMessageInList(list, "B", "2");
    // SetMessageInList would change the first A, so the duplicate has to be pushed by hand. The
    // next call then shows that the search stops at the first match: "second" stays as it is.
    list.push_back(std::make_unique<CPMRMessageID>("A", "second"));
    SetMessageInList(list, "A", "changed");
    SetMessageInList(list, "a", "lower");
    CPMRLanguageFile file;
    file.m_messages = std::move(list);
    EXPECT_EQ(messagesOf(file), "A=changed;B=2;A=second;a=lower;")
        << "only the first entry of an id changes; ids compare with case";

    CPMRLanguageFileList languages;
    languages.push_back(makeFile({9, {}}, {{"X", "x"}, {"Y", "y"}, {"X", "x2"}}));
    languages.push_back(makeFile({7, {}}, {{"Y", "y"}}));
    // Adding fills gaps only: the table that has X keeps "x", and the one without it gets "new" at
    // its end. SetMessageInList differs in that it overwrites. Removing takes out one entry per
    // table, so the second X, "x2", survives in the first table.
    AddMessageToAllLanguages(languages, "X", "new");
    EXPECT_EQ(messagesOf(*languages[0]), "X=x;Y=y;X=x2;") << "an existing text stays";
    EXPECT_EQ(messagesOf(*languages[1]), "Y=y;X=new;");
    RemoveMessageFromAllLanguages(languages, "X");
    EXPECT_EQ(messagesOf(*languages[0]), "Y=y;X=x2;") << "the first of an id goes";
    EXPECT_EQ(messagesOf(*languages[1]), "Y=y;");
}

TEST(ScreenLanguages, TextsEndAtANulAndIdsMustBeNames)
{
    // What every way of setting a message does with an id and a text.
    const struct
    {
        std::string id;
        std::string text;
        bool accepted;
        std::string stored;
        const char *why;
    } rows[] = {
        {"IDS_OK", std::string("before\0after", 12), true, "before", "a text ends at a NUL"},
        {"_x-1.b", "t", true, "t", "digits, dashes and dots after the first character"},
        {"1 bad<id>&", "t", false, "", "markup in an id"},
        {"IDS ONE", "t", false, "", "a blank in an id"},
        {"", "t", false, "", "an empty id"},
        {"9IDS", "t", false, "", "a digit first"},
    };
    for (const auto &row : rows) {
        CPMRLanguageFileList languages;
        languages.push_back(makeFile({9, {}}, {}));
        CStaticLanguageManager manager(&languages);
        manager.SelectLanguageFile(languages[0].get());
        CPMRMessageIDList list;
        EXPECT_EQ(SetMessageInList(list, row.id, row.text), row.accepted) << row.why;
        EXPECT_EQ(AddMessageToAllLanguages(languages, row.id, row.text), row.accepted) << row.why;
        // The added "2" gives the manager an id of its own, so its entry does not collide with the
        // one just added to the same table. It does not make a bad id good: the empty id becomes
        // "2", which still starts with a digit.
        EXPECT_EQ(manager.SetMessage(row.id + "2", row.text), row.accepted) << row.why;
        const pm::Status checked = CPMRMessageID::CheckId(row.id);
        EXPECT_EQ(checked.ok(), row.accepted) << row.why;
        if (!row.accepted) {
            EXPECT_NE(checked.message().find("is not valid"), std::string::npos)
                << checked.message();
        }
        // A refused id must leave nothing behind in the list or the table. There is no stored text
        // to write and read back, so the row ends here.
        if (!row.accepted) {
            EXPECT_TRUE(list.empty()) << row.why;
            EXPECT_EQ(messagesOf(*languages[0]), "") << row.why;
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->m_text, row.stored) << row.why;
        // The table written and read back again holds the same.
        CXmlDocument doc;
        // The round trip ties the id check to the format: whatever the setters accept must give
        // XML that parses and reads back with the same ids and texts. For the first row that is
        // "IDS_OK=before;IDS_OK2=before;".
        ASSERT_TRUE(languages[0]->WriteXml(doc, true));
        CXmlDocument text(doc.GetDocument());
        EXPECT_TRUE(text.ParseDocument()) << doc.GetDocument();
        ASSERT_TRUE(text.FindNextElement("PMR70Messages"));
        CPMRLanguageFile back;
        ASSERT_TRUE(back.ReadXml(text));
        EXPECT_EQ(messagesOf(back), row.id + "=" + row.stored + ";" + row.id + "2=" + row.stored +
                                        ";")
            << row.why;
    }

    // The document itself never writes a name that is none, nor past a NUL.
    CXmlDocument doc;
    // A refused element leaves the document empty, so Root can still be added as its root.
    // Likewise the refused attribute must not leave a trace in the output.
    EXPECT_FALSE(doc.AddElementEx("1 bad<id>&"));
    ASSERT_TRUE(doc.AddElementEx("Root", std::string("a\0b", 3)));
    EXPECT_FALSE(doc.SetAttribute("bad name", "v"));
    EXPECT_EQ(doc.GetDocument(), "<Root>a</Root>\r\n");
}

namespace {

// A data folder with screen templates, and a folder manager for it.
class TemplateFolders
{
public:
    // Lays out two folders for the template Welcome, one under Screens and one under
    // Common/Screens, and a second template, Other. The broken file sorts first and must not stop
    // the search. German exists in Welcome only as a .txt file, so a German result can come from
    // nowhere but Other.
    TemplateFolders()
    {
        const std::string data = m_dir.file("data");
        const std::string screens = data + "/Screens/Welcome/";
        const std::string common = data + "/Common/Screens/Welcome/";
        makeFolder(screens);
        makeFolder(common);
        makeFolder(data + "/Screens/Other");
        pm::test::writeBytes(screens + "b_english.xml",
                             messagesFileText({9, {1}, 0, "English b"}, "<IDS_T>b</IDS_T>"));
        pm::test::writeBytes(screens + "a_english.xml",
                             messagesFileText({9, {1}, 0, "English a"}, "<IDS_T>Hello</IDS_T>"));
        pm::test::writeBytes(screens + "0_broken.xml", "<PMR70Messages><Language>");
        pm::test::writeBytes(screens + "german.txt", messagesFileText({7, {}, 0, "German"}));
        pm::test::writeBytes(common + "french.xml", messagesFileText({12, {}, 0, "French"}));
        pm::test::writeBytes(data + "/Screens/Other/german.xml",
                             messagesFileText({7, {}, 0, "German"}));
        m_folders = std::make_unique<CDirectoryManager>(
            CDirectoryManager::Roots{data, m_dir.file("user"), m_dir.file("documents")});
        m_screens = data + "/Screens/";
        m_common = data + "/Common/Screens/";
    }

    const CDirectoryManager &folders() const { return *m_folders; }
    std::string screens(std::string_view name) const { return m_screens + std::string(name); }
    std::string common(std::string_view name) const { return m_common + std::string(name); }

private:
    // Declared first, so the folder exists before the other members are set up and is removed
    // after the folder manager has been destroyed.
    pm::test::TempDir m_dir;
    std::unique_ptr<CDirectoryManager> m_folders;
    std::string m_screens;
    std::string m_common;
};

} // namespace

TEST(ScreenLanguages, FindsTheTemplatesMessagesFileInsideItsFolderOnly)
{
    TemplateFolders folders;
    const CPMRLanguageMap english = makeMap({9, {1, 2}});
    const CPMRLanguageMap french = makeMap({12, {}});
    const CPMRLanguageMap german = makeMap({7, {}});
    const CPMRLanguageMap anyEnglish = makeMap({9, {}});
    // The match runs opposite to LocateMessageFiles: the file's ids have to be in the map. The
    // file's {1} is in {1, 2} but not in the empty list of anyEnglish. Here the first fitting file
    // by name is taken, a_english.xml and not b_english.xml, and the common folder is tried after
    // the template's own. Names such as "Welcome/../Other" would lead to Screens/Other/german.xml
    // if simply joined to the path, so an empty result shows that they are refused.
    const struct
    {
        const char *templateName;
        const CPMRLanguageMap *map;
        std::string expected;
        const char *why;
    } rows[] = {
        {"Welcome", &english, folders.screens("Welcome/a_english.xml"),
         "files by name; the broken one is passed over"},
        {"Welcome", &french, folders.common("Welcome/french.xml"), "then the common folder"},
        {"Welcome", &german, "", "only *.xml files count"},
        {"Welcome", &anyEnglish, "", "the file's secondary ids must all be in the map"},
        {"Welcome", nullptr, "", "no map"},
        {"", &german, "", "no template"},
        {"Missing", &german, "", "no such folder"},
        {"../Screens/Other", &german, "", "a separator"},
        {"Welcome/../Other", &german, "", "a separator"},
        {"..\\Screens\\Other", &german, "", "a Windows separator"},
        {"..", &german, "", "the folder above"},
        {".", &german, "", "the Screens folder itself"},
        {"Other", &german, folders.screens("Other/german.xml"), "a plain name is fine"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(FindMessagesFile(folders.folders(), row.templateName, row.map), row.expected)
            << row.why << ": " << row.templateName;
}

TEST(ScreenLanguages, SynchronisingFollowsTheProjectsLanguages)
{
    TemplateFolders folders;
    CPMRLanguageMapManager installed;
    for (const Lang &lang : {Lang{9, {1}, 1, "English"}, Lang{7, {}, 0, "German"},
                             Lang{12, {}, 0, "French"}})
        installed.GetMaps().push_back(std::make_unique<CPMRLanguageMap>(makeMap(lang)));

    CPMRLanguageFileList languages;
    CStaticLanguageManager manager(&languages);
    std::string templateName = "Welcome";
    // The source refers to the list and the manager and gets two functions: one finds the
    // template's messages file for a language, the other fills in the messages of the screen's
    // type. templateName is captured by reference, so changing it later changes what this same
    // source finds.
    ScreenLanguageSource screen{languages, manager,
                                [&](const CPMRLanguageMap &map) {
                                    return FindMessagesFile(folders.folders(), templateName,
                                                            &map);
                                },
                                [](CPMRMessageIDList &list) {
                                    SetMessageInList(list, "IDS_T", "Type default");
                                }};

    CPMRLanguageMapList project;
    project.push_back(std::make_unique<CPMRLanguageMap>(makeMap({9, {1}, 1, "English"})));
    project.push_back(std::make_unique<CPMRLanguageMap>(makeMap({7, {}, 0, "German"})));
    // A new table is filled from the first source that has something. English fits the template's
    // a_english.xml. For German there is no .xml file, so it takes the project's map and the
    // messages of the default table, which is English. "Type default" appears in neither, being
    // the last resort.
    SyncLanguages(screen, &project, installed);
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0]->m_map.m_name, "English a") << "English comes from the template";
    EXPECT_EQ(languages[0]->m_map.m_default, 1) << "with the project's Default flag";
    EXPECT_EQ(messagesOf(*languages[0]), "IDS_T=Hello;");
    EXPECT_EQ(languages[1]->m_map.m_name, "German") << "German copies the project's map";
    EXPECT_EQ(languages[1]->m_map.m_default, 0);
    EXPECT_EQ(messagesOf(*languages[1]), "IDS_T=Hello;") << "and the default table's messages";

    // A known table takes the project's Default flag; nothing is added twice.
    project[0]->m_default = 0;
    project[1]->m_default = 1;
    languages[1]->m_messages[0]->m_text = "Hallo";
    SyncLanguages(screen, &project, installed);
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0]->m_map.m_default, 0);
    EXPECT_EQ(languages[1]->m_map.m_default, 1);
    EXPECT_EQ(messagesOf(*languages[1]), "IDS_T=Hallo;");

    // Removing German drops its table, and a selection of it.
    manager.SelectLanguage(7, {});
    project.pop_back();
    // Null and empty mean different things. Null leaves the tables alone, even though German is
    // already gone from the project; an empty list, as at the end of this test, removes every
    // table.
    SyncLanguages(screen, nullptr, installed);
    EXPECT_EQ(languages.size(), 2u) << "a null list changes nothing";
    SyncLanguages(screen, &project, installed);
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(manager.GetSelectedLanguage(), nullptr);
    EXPECT_EQ(manager.GetMessage("IDS_T"), "IDS_T");

    // Without a template or a default table the type's messages fill a new table;
    // a language that is not installed does not stay.
    templateName.clear();
    languages.clear();
    project.push_back(std::make_unique<CPMRLanguageMap>(makeMap({99, {}, 0, "Unknown"})));
    SyncLanguages(screen, &project, installed);
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0]->m_map.m_primary, 9);
    EXPECT_EQ(messagesOf(*languages[0]), "IDS_T=Type default;");

    CPMRLanguageMapList none;
    SyncLanguages(screen, &none, installed);
    EXPECT_TRUE(languages.empty()) << "an empty list keeps no table";
}

TEST(MessageDuplicator, RenumbersFromTheSnapshotInEveryLanguage)
{
    // The first integer conversion gets the number and later ones stay as text, as in "N  7|%-3d".
    // %s is passed over, and %% becomes a single percent sign. Width, flags and precision work as
    // in printf: in %05.3d the precision makes 007 and cancels the zero flag, so the rest of the
    // width is filled with blanks.
    const struct
    {
        const char *format;
        int number;
        const char *expected;
    } formats[] = {
        {"IDS_CTRL_BUTTON_%02d", 3, "IDS_CTRL_BUTTON_03"},
        {"IDS_X_%d_TEXT", 12, "IDS_X_12_TEXT"},
        {"%%%d%%", 5, "%5%"},
        {"IDS_%s_%u", 5, "IDS_%s_5"},
        {"N%3d|%-3d", 7, "N  7|%-3d"},
        {"N%d", -4, "N-4"},
        {"IDS_CTRL_EDIT_MASK_%.2d", 3, "IDS_CTRL_EDIT_MASK_03"},
        {"CTRL_CATEGORY_%.3d", 12, "CTRL_CATEGORY_012"},
        {"P%05.3d", 7, "P  007"},
    };
    for (const auto &row : formats)
        EXPECT_EQ(FormatMessageId(row.format, row.number), row.expected) << row.format;

    CPMRLanguageFileList languages;
    languages.push_back(makeFile({9, {}, 1, "English"}, {{"IDS_B_01", "one"},
                                                         {"IDS_B_02", "two"},
                                                         {"IDS_B_03", "three"},
                                                         {"IDS_V_01", "v"}}));
    languages.push_back(makeFile({7, {}, 0, "German"}, {{"IDS_B_01", "eins"}, {"IDS_B_02", "zwei"},
                                                        {"IDS_B_03", "drei"}}));
    CStaticLanguageManager owner(&languages);
    // German is selected beforehand because duplicating works through all languages and has to
    // return to this selection at the end.
    owner.SelectLanguage(7, {});

    // The copy is taken before anything is changed. Copying within the live tables would read
    // texts already overwritten: 01 to 02 gives "one", and then 02 to 03 would give "one" again
    // instead of "two".
    CXmlDocument snapshot;
    ASSERT_TRUE(snapshot.AddElementEx("Snapshot"));
    ASSERT_TRUE(WriteLanguageFileList(snapshot, languages));

    // An item inserted before the first three: each moves up by one.
    CPMRMessageDuplicator::DuplicateMessages(snapshot, &owner, 3, {0, 1, 2}, {1, 2, 3},
                                             {"IDS_B_%02d", "IDS_V_%02d"});
    EXPECT_EQ(messagesOf(*languages[0]),
              "IDS_B_01=one;IDS_B_02=one;IDS_B_03=two;IDS_V_01=v;IDS_V_02=v;IDS_V_03=IDS_V_02;"
              "IDS_B_04=three;IDS_V_04=IDS_V_03;");
    EXPECT_EQ(messagesOf(*languages[1]),
              "IDS_B_01=eins;IDS_B_02=eins;IDS_B_03=zwei;IDS_V_02=IDS_V_01;IDS_V_03=IDS_V_02;"
              "IDS_B_04=drei;IDS_V_04=IDS_V_03;")
        << "an id missing from the snapshot copies the id";
    EXPECT_EQ(owner.GetSelectedLanguage(), languages[1].get()) << "the selection is restored";

    // A null owner has to be accepted. There is nothing to compare afterwards; the test passes by
    // getting through the call.
    CPMRMessageDuplicator::DuplicateMessages(snapshot, nullptr, 3, {0}, {1}, {"IDS_B_%02d"});
}

// Texts copied from another project's screen: a language the copy lacks takes
// the copy's default texts, and with no default among the copy's tables it
// keeps its own texts, quietly.
TEST(MessageDuplicator, LanguagesTheSnapshotLacksKeepTheirTexts)
{
    // Selecting a language that has neither a table nor a default normally shows "Error finding
    // language.". The recorder is here to prove that pasting does not do so.
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scope(interaction);
    // Item 01's texts of the copied tables pasted as item 02 into English
    // ("two") and German ("zwei"): both languages' texts afterwards.
    const auto pasted = [](CPMRLanguageFileList copied) {
        // The tables are built anew on each call, so no case sees the texts of the one before. The
        // copied list is passed by value and has to be moved in, as it owns its tables.
        CPMRLanguageFileList languages;
        languages.push_back(makeFile({9, {}, 1, "English"}, {{"IDS_B_02", "two"}}));
        languages.push_back(makeFile({7, {}, 0, "German"}, {{"IDS_B_02", "zwei"}}));
        CStaticLanguageManager owner(&languages);
        CXmlDocument snapshot;
        EXPECT_TRUE(snapshot.AddElementEx("Snapshot"));
        EXPECT_TRUE(WriteLanguageFileList(snapshot, copied));
        CPMRMessageDuplicator::DuplicateMessages(snapshot, &owner, 1, {0}, {1}, {"IDS_B_%02d"});
        EXPECT_EQ(owner.GetSelectedLanguage(), nullptr) << "no selection before, none after";
        return messagesOf(*languages[0]) + " | " + messagesOf(*languages[1]);
    };

    // The snapshot has German alone, without the default flag. German finds its text "eins", while
    // English has neither a table nor a default to fall back on and must keep "two", not receive
    // the id as its text.
    CPMRLanguageFileList german;
    german.push_back(makeFile({7, {}, 0, "German"}, {{"IDS_B_01", "eins"}}));
    EXPECT_EQ(pasted(std::move(german)), "IDS_B_02=two; | IDS_B_02=eins;")
        << "no table for English, and no default";
    CPMRLanguageFileList french;
    // The same paste with the flag set: French matches neither language, but as the copy's default
    // it supplies "un" to both.
    french.push_back(makeFile({12, {}, 1, "French"}, {{"IDS_B_01", "un"}}));
    EXPECT_EQ(pasted(std::move(french)), "IDS_B_02=un; | IDS_B_02=un;")
        << "the copy's default table serves the languages it lacks";
    EXPECT_EQ(pasted({}), "IDS_B_02=two; | IDS_B_02=zwei;") << "no tables at all";
    EXPECT_TRUE(interaction.messages.empty()) << "nobody is told about a missing language";
}

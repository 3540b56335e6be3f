/*
 * Tests two kinds of named text variables: the session variable manager, which expands in repeated
 * passes and matches letter case, and the variable table, which goes through its records once and
 * ignores case. Tables of rows pin down when an expansion ends, above all for values that contain
 * their own name. Further tests follow the manager's list through XML, files and binary archives,
 * and check that screens read and set variables through the project services in force. Where
 * archive bytes are compared, the exact layout is part of what is tested.
 */
#include "FakeWindows.h"
#include "foundation/text/ArchiveWindows1252.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/variables/CSessionVariableManager.h"
#include "project/actions/CVarTable.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CPMRMessageID.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include "support/HexBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using pm::test::toHex;

namespace {

struct Var
{
    std::string name;
    std::string value;
};

// The order of the vars becomes the order of the manager's list, which decides how much one pass
// can resolve. A name given twice would change the first record and not add another.
void fill(CSessionVariableManager &manager, const std::vector<Var> &vars)
{
    for (const Var &var : vars)
        manager.SetVariable(var.name, var.value, CSessionVar::Custom);
}

// V1 = "%V2%", V2 = "%V3%", ... V<n> = "end", listed from V<n> down to V1, so
// that every pass resolves one more link of the chain.
std::vector<Var> reversedChain(int length)
{
    std::vector<Var> vars;
    for (int i = length; i >= 1; --i) {
        // For length 3 this gives V3 = "end", V2 = "%V3%", V1 = "%V2%". The first pass over "%V1%"
        // has already gone by V2 when V1 brings its name in, so that has to wait for the next
        // pass.
        const std::string value = i == length ? "end" : "%V" + std::to_string(i + 1) + "%";
        vars.push_back({"%V" + std::to_string(i) + "%", value});
    }
    return vars;
}

std::string repeated(std::string_view text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string hex(std::string_view text)
{
    return toHex(text);
}

// A project whose design-time variables are a real manager.
class ProjectWithVariables : public pm::ScreenProjectServices
{
public:
    // The manager stays a member of the project, so a test can look at it directly after a screen
    // has changed it.
    pm::SessionVariables *DesignVariables() override { return &variables; }

    CSessionVariableManager variables;
};

} // namespace

TEST(SessionVariables, ExpansionRows)
{
    // The fillers match nothing in the texts. They are there to raise the number of variables, and
    // with it the number of lengthening passes allowed.
    std::vector<Var> growingWithFillers;
    for (int i = 0; i < 30; ++i)
        growingWithFillers.push_back({"%Filler" + std::to_string(i) + "%", "x"});
    // Copied before %A% is added, so that each list ends up with 31 variables and its own %A%.
    std::vector<Var> growingByOneWithFillers = growingWithFillers;
    growingWithFillers.push_back({"%A%", "%A%%A%"});
    growingByOneWithFillers.push_back({"%A%", "x%A%"});

    struct Row
    {
        const char *why;
        std::vector<Var> vars;
        std::string text;
        std::string expected;
    };
    // The growing rows follow from the limit of variables plus one. One variable allows two
    // lengthening passes, so a doubling %A% goes from 1 to 2 to 4 copies; two variables allow
    // three passes and give 8. With 31 variables the size ends it first: 2^18 copies of three
    // bytes are 786,432 bytes, and the next doubling would pass 1 MB. In the row with "a" and
    // "abb", the first pass turns "ab" into "abb" and then "a", and the second gives "ab" again,
    // which is the starting text.
    const Row rows[] = {
        {"a name listed before the variable it uses resolves in one pass",
         {{"%A%", "%B%\\x"}, {"%B%", "C:"}}, "%A%", "C:\\x"},
        {"the reverse order resolves in a second pass",
         {{"%B%", "C:"}, {"%A%", "%B%\\x"}}, "%A%", "C:\\x"},
        {"names are matched with their letter case",
         {{"%AppFolder%", "C:\\App"}}, "%appfolder%\\%AppFolder%", "%appfolder%\\C:\\App"},
        {"every occurrence, also where two touch",
         {{"%A%", "x"}}, "%A%%A%-%A%", "xx-x"},
        {"a name no variable has stays", {{"%A%", "x"}}, "%B% and %A%", "%B% and x"},
        {"an empty text comes back unchanged", {{"%A%", "x"}}, "", ""},
        {"a variable with an empty name changes nothing", {{"", "zzz"}, {"%A%", "x"}}, "a%A%b",
         "axb"},
        {"a later variable sees what an earlier one put in",
         {{"%A%", "%B%%B%"}, {"%B%", "y"}}, "%A%", "yy"},
        {"two variables that are each other's names stop with the start text",
         {{"%A%", "%B%"}, {"%B%", "%A%"}}, "<%A%>", "<%A%>"},
        {"a variable that is its own name stops at once", {{"%A%", "%A%"}}, "%A%", "%A%"},
        {"a chain of 30 listed in reverse expands fully", reversedChain(30), "[%V1%]",
         "[end]"},
        {"a value that doubles its own name stops after as many lengthening passes as there "
         "are variables plus one",
         {{"%A%", "%A%%A%"}}, "%A%", repeated("%A%", 4)},
        {"a value that adds a character a pass stops as soon", {{"%A%", "x%A%"}}, "%A%",
         "xx%A%"},
        {"and so with 31 variables, after 32 passes", growingByOneWithFillers, "%A%",
         repeated("x", 32) + "%A%"},
        {"a value that shortens the text ends by itself, however many passes it takes",
         {{"%A%", "%A"}}, "%A%%%%%", "%A"},
        {"a pass that gives an earlier pass's text ends with it",
         {{"a", "ab"}, {"abb", "a"}}, "ab", "ab"},
        {"growing past 1 MB gives the last complete pass", growingWithFillers, "%A%",
         repeated("%A%", 1u << 18)},
        {"a growing value leaves the others replaced",
         {{"%A%", "%A%%A%"}, {"%B%", "b"}}, "%B%%A%", "b" + repeated("%A%", 8)},
    };
    for (const Row &row : rows) {
        CSessionVariableManager manager;
        fill(manager, row.vars);
        const std::string result = manager.ExpandVariables(row.text);
        // The sizes are compared first and the text is cut to 80 characters, because one result is
        // over 700 KB and would flood the output on a failure.
        EXPECT_EQ(result.size(), row.expected.size()) << row.why;
        EXPECT_TRUE(result == row.expected) << row.why << "\n  got: " << result.substr(0, 80);
    }
}

TEST(SessionVariables, ListOperationsActOnTheFirstOfAName)
{
    CSessionVariableManager manager;
    manager.SetVariable("%A%", "1", CSessionVar::FolderDefault);
    manager.SetVariable("%B%", "2", CSessionVar::Custom);
    EXPECT_EQ(manager.GetValue("%A%"), "1");
    EXPECT_EQ(manager.GetValue("%a%"), "") << "lookup is case-sensitive";
    EXPECT_EQ(manager.FindVariable("%C%"), nullptr);

    // Setting a name that exists changes its value and nothing else; the type passed here is not
    // taken over.
    manager.SetVariable("%A%", "one", CSessionVar::Custom);
    ASSERT_EQ(manager.GetCount(), 2u);
    EXPECT_EQ(manager.GetVariables()[0]->m_name, "%A%") << "the place is kept";
    EXPECT_EQ(manager.GetVariables()[0]->m_value, "one");
    EXPECT_EQ(manager.GetVariables()[0]->m_type, CSessionVar::FolderDefault)
        << "the type is kept";

    // Loaders may bring a second record of a name.
    CXmlDocument doc("<PMR7SessionVars><SessionVar><Name>%A%</Name><Value>dup</Value>"
                     "</SessionVar></PMR7SessionVars>");
    // The reader stands on the list element itself here. In other tests it stands on the parent,
    // and ReadXml accepts both.
    doc.FindNextElement("PMR7SessionVars");
    // With false the records are added to the list, and a name that is already there is not
    // merged.
    ASSERT_TRUE(manager.ReadXml(doc, false));
    ASSERT_EQ(manager.GetCount(), 3u);
    EXPECT_EQ(manager.GetValue("%A%"), "one");
    // Only the first record of the name changes; the duplicate at index 2 keeps its own value.
    manager.SetVariable("%A%", "first", CSessionVar::Custom);
    EXPECT_EQ(manager.GetVariables()[2]->m_value, "dup");
    // Takes away the first record only, so the duplicate now answers for the name.
    manager.RemoveVariable("%A%");
    ASSERT_EQ(manager.GetCount(), 2u);
    EXPECT_EQ(manager.GetValue("%A%"), "dup");
    manager.RemoveVariable("%none%");
    EXPECT_EQ(manager.GetCount(), 2u);

    CSessionVariableManager folders;
    folders.SetVariable("%Root%", "C:\\Root", CSessionVar::Custom);
    manager.SetVariable("%C%", "%Root%\\c", CSessionVar::Custom);
    // The values of this manager are expanded with the variables of the other one, which is how a
    // name that is not in this list gets resolved.
    manager.ExpandValues(folders);
    EXPECT_EQ(manager.GetValue("%C%"), "C:\\Root\\c");

    manager.DeleteAll();
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST(SessionVariables, XmlLeavesBuiltInValuesOutAndReadsBack)
{
    CSessionVariableManager manager;
    manager.SetVariable("%ProductName%", "Tool & <Co>", CSessionVar::ProductInformation);
    manager.SetVariable("%SysDir%", "C:\\Windows", CSessionVar::BuiltIn);
    manager.SetVariable("%Mine%", "", CSessionVar::Custom);

    // The list is written inside the element the document stands on, so DocumentData has to be
    // found first.
    CXmlDocument doc("<DocumentData>\r\n</DocumentData>");
    ASSERT_TRUE(doc.FindNextElement("DocumentData"));
    ASSERT_TRUE(manager.WriteXml(doc));
    EXPECT_EQ(doc.GetDocument().find("SysDir"), std::string::npos) << doc.GetDocument();

    CSessionVariableManager back;
    back.SetVariable("%Old%", "gone", CSessionVar::Custom);
    CXmlDocument copy(doc);
    // Goes back to the start, so that DocumentData can be found again for reading.
    copy.RewindDocument();
    copy.FindNextElement("DocumentData");
    // With true the old list is dropped, so %Old% goes. Two of the three written variables return,
    // because the built-in one was left out.
    ASSERT_TRUE(back.ReadXml(copy, true));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.GetVariables()[0]->m_name, "%ProductName%");
    EXPECT_EQ(back.GetVariables()[0]->m_value, "Tool & <Co>");
    EXPECT_EQ(back.GetVariables()[0]->m_type, CSessionVar::ProductInformation);
    EXPECT_EQ(back.GetVariables()[1]->m_name, "%Mine%");
    EXPECT_EQ(back.GetVariables()[1]->m_type, CSessionVar::Custom);

    // Children in any order; a missing Type stays custom; a missing element fails.
    CXmlDocument other("<Root><PMR7SessionVars><SessionVar><Value>v</Value><Name>%N%</Name>"
                       "</SessionVar><Other/><SessionVar/></PMR7SessionVars></Root>");
    other.FindNextElement("Root");
    CSessionVariableManager third;
    ASSERT_TRUE(third.ReadXml(other, true));
    ASSERT_EQ(third.GetCount(), 2u);
    EXPECT_EQ(third.GetValue("%N%"), "v");
    EXPECT_EQ(third.GetVariables()[0]->m_type, CSessionVar::Custom);
    EXPECT_EQ(third.GetVariables()[1]->m_name, "") << "an empty record keeps its defaults";

    CXmlDocument none("<Root><Vars/></Root>");
    none.FindNextElement("Root");
    third.SetVariable("%Keep%", "k", CSessionVar::Custom);
    // Without the list element the read fails and what was already in the manager stays.
    EXPECT_FALSE(third.ReadXml(none, false));
    EXPECT_EQ(third.GetValue("%Keep%"), "k");
}

TEST(SessionVariables, LoadFileReadsTheDefaultsFile)
{
    pm::test::TempDir dir;
    const std::string good = dir.file("_default_session_vars.xml");
    // The byte E9 is é in the encoding the file declares; the manager is expected to hold it as
    // UTF-8.
    pm::test::writeBytes(good, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                               "<PMR7SessionVars><SessionVar><Name>%CompanyName%</Name>"
                               "<Value>Caf\xE9</Value><Type>1</Type></SessionVar>"
                               "</PMR7SessionVars>\r\n");
    CSessionVariableManager manager;
    manager.SetVariable("%Old%", "x", CSessionVar::Custom);
    ASSERT_TRUE(manager.LoadFile(good, true));
    ASSERT_EQ(manager.GetCount(), 1u);
    EXPECT_EQ(manager.GetValue("%CompanyName%"), "Café");
    EXPECT_EQ(manager.GetVariables()[0]->m_type, CSessionVar::ProductInformation);

    const std::string project = dir.file("project.pmr");
    // Here the list lies one level down, inside a project document, and LoadFile finds it there
    // too.
    pm::test::writeBytes(project, "<DocumentData><PMR7SessionVars><SessionVar><Name>%P%</Name>"
                                  "</SessionVar></PMR7SessionVars></DocumentData>");
    // With false the company name loaded before stays, which makes two variables.
    EXPECT_TRUE(manager.LoadFile(project, false));
    EXPECT_EQ(manager.GetCount(), 2u);

    const std::string noElement = dir.file("other.xml");
    pm::test::writeBytes(noElement, "<Other><SessionVar/></Other>");
    const std::string broken = dir.file("broken.xml");
    pm::test::writeBytes(broken, "<PMR7SessionVars><SessionVar></PMR7SessionVars");
    // The code for failures that are not XML errors: an empty path, and a well-formed file without
    // the list element.
    constexpr int notTheFile = -1;
    const struct
    {
        std::string path;
        int kind;  // the reason's code: the XML result kind
        std::size_t offset;
    } rows[] = {
        {"", notTheFile, 0},
        {dir.file("missing.xml"), CXmlDocument::ResultFileError, 0},
        {noElement, notTheFile, 0},
        {broken, CXmlDocument::ResultRootHasSibling, 17},
    };
    // The broken file is reported at offset 17, the length of the opening tag <PMR7SessionVars>.
    // Each call asks for the list to be replaced, yet the list must survive, so it may not be
    // emptied until the load has succeeded.
    for (const auto &row : rows) {
        pm::Status why;
        EXPECT_FALSE(manager.LoadFile(row.path, true, &why)) << row.path;
        EXPECT_EQ(why.code(), row.kind) << row.path << ": " << why.message();
        EXPECT_EQ(why.offset(), row.offset) << row.path;
        EXPECT_EQ(why.file(), row.path);
    }
    EXPECT_EQ(manager.GetCount(), 2u) << "a failed load changes nothing";
}

TEST(SessionVariables, SetupArchiveWritesTheClassOnceAndOneBytePerCharacter)
{
    // The shortest length that no longer fits the one-byte prefix, since FF there announces a
    // two-byte length: FF, then FF 00.
    const std::string longValue(255, 'v');
    CSessionVariableManager manager;
    manager.SetVariable("%Caf\xC3\xA9%", "\xC3\xA9", CSessionVar::ProductInformation);
    manager.SetVariable("%Long%", longValue, CSessionVar::Custom);

    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    // This codec makes é a single byte, E9. The reading archive below needs the same one to turn
    // it back into UTF-8.
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    manager.Serialize(ar);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    EXPECT_TRUE(ar.textWarnings().empty());
    // A two-byte count comes first. FF FF announces a class not seen before, followed by its
    // schema, the length of its name (0B is 11) and the name. The second record has 01 80 instead,
    // a reference to the class already written. Each record is a four-byte version, name, value
    // and four-byte type, where 0A is the custom type.
    const std::string expected = "02 00 FF FF 01 00 0B 00 " + hex("CSessionVar")
        + " 01 00 00 00 06 25 43 61 66 E9 25 01 E9 01 00 00 00"
        + " 01 80 01 00 00 00 06 " + hex("%Long%") + " FF FF 00 " + hex(longValue)
        + " 0A 00 00 00";
    EXPECT_EQ(toHex(file.bytes()), expected);

    CSessionVariableManager back;
    back.SetVariable("%Stale%", "s", CSessionVar::Custom);
    // The file is shared by both archives and has been written to its end, so it is rewound before
    // loading.
    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    in.setTextCodec(&pm::windows1252ArchiveCodec());
    back.Serialize(in);
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_EQ(back.GetCount(), 2u) << "loading replaces the list";
    EXPECT_EQ(back.GetValue("%Caf\xC3\xA9%"), "\xC3\xA9");
    EXPECT_EQ(back.GetVariables()[0]->m_type, CSessionVar::ProductInformation);
    EXPECT_EQ(back.GetValue("%Long%"), longValue);
    EXPECT_EQ(back.GetVariables()[1]->m_type, CSessionVar::Custom);
}

// No text codec is set here, so characters outside Windows-1252 survive the round trip, which the
// setup form could not give them.
TEST(SessionVariables, UndoArchiveKeepsEveryCharacterAndAcceptsOtherRecordVersions)
{
    CSessionVariableManager manager;
    manager.SetVariable("%Name%", "日本 é", CSessionVar::Custom);
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    manager.Serialize(ar);
    ASSERT_TRUE(ar.ok());
    // The index adds up to 19: two bytes of count, two of class tag, four for schema and name
    // length, and the 11 letters of CSessionVar. It changes the version's low byte from 1 to 7.
    std::string bytes(file.bytes());
    // The record version follows the count and the class record.
    bytes[2 + 2 + 4 + 11] = '\x07';
    pm::ByteViewStream stream(bytes);
    pm::Archive in(stream, pm::Archive::Load);
    CSessionVariableManager back;
    back.Serialize(in);
    ASSERT_TRUE(in.ok()) << in.status().message();
    EXPECT_EQ(back.GetValue("%Name%"), "日本 é");

    // A truncated list is an error for the caller and not a crash.
    pm::ByteViewStream shortStream(std::string_view(bytes).substr(0, bytes.size() - 3));
    // The type is the last field and takes four bytes, so with three cut off the read runs out in
    // the middle of it.
    pm::Archive broken(shortStream, pm::Archive::Load);
    back.Serialize(broken);
    EXPECT_FALSE(broken.ok());
}

TEST(SessionVariables, ScreensExpandAndSetThroughTheProjectManager)
{
    ProjectWithVariables project;
    // Listed so that the product name needs a second pass.
    project.variables.SetVariable("%Version%", "2.0", CSessionVar::ProductInformation);
    project.variables.SetVariable("%ProductName%", "Demo %Version%",
                                  CSessionVar::ProductInformation);
    // Declared after the project, so it ends before the project does. While it lives, the screen
    // reaches the project's variables through it.
    const pm::ScopedScreenProjectServices scoped(project);

    CPMRScreenBase screen;
    screen.m_Name = "%ProductName% welcome";
    // The lowercase name in the script must stay as it is, since the session variables match
    // letter case.
    const std::string script = "title = \"%ProductName%\" -- %productname%";
    screen.m_Events.push_back(std::make_unique<CBWEvent>("On Preload", script, ""));
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_TITLE", "Welcome to %ProductName%"));
    screen.AddLanguage(std::move(table));

    // Here the manager is passed in and the screen's own texts are changed in place: its name, its
    // event scripts and its language messages.
    screen.ExpandVariables(project.variables);
    EXPECT_EQ(screen.m_Name, "Demo 2.0 welcome");
    EXPECT_EQ(screen.FindEvent("On Preload")->m_script,
              "title = \"Demo 2.0\" -- %productname%");
    EXPECT_EQ(screen.GetLanguages()[0]->m_messages[0]->m_text, "Welcome to Demo 2.0");

    // No manager is passed this time; the variables come from the project services in force.
    EXPECT_EQ(screen.ExpandDesignVariables("%ProductName% Setup"), "Demo 2.0 Setup");
    screen.SetDesignVariable("%Choice%", "605");
    // %ProductName% is stored as "Demo %Version%", so this one change is enough to make it expand
    // to "Demo 3.0" below.
    screen.SetDesignVariable("%Version%", "3.0");
    ASSERT_EQ(project.variables.GetCount(), 3u);
    EXPECT_EQ(project.variables.GetVariables()[2]->m_name, "%Choice%");
    EXPECT_EQ(project.variables.GetVariables()[2]->m_type, CSessionVar::Custom);
    EXPECT_EQ(project.variables.GetVariables()[0]->m_type, CSessionVar::ProductInformation)
        << "an existing variable keeps its type";
    EXPECT_EQ(screen.ExpandDesignVariables("%Choice%: %ProductName%"), "605: Demo 3.0");
}

TEST(SessionVariables, RadioButtonsClickSetsTheSelectionInTheProjectManager)
{
    ProjectWithVariables project;
    project.variables.SetVariable("%RadioSelection%", "604", CSessionVar::Custom);
    // The selection sits inside another variable, so expanding %Choice% later shows that a click
    // reaches dependent values too.
    project.variables.SetVariable("%Choice%", "picked %RadioSelection%", CSessionVar::Custom);
    const pm::ScopedScreenProjectServices scoped(project);
    pm::test::FakeScreenWindowFactory factory;
    const pm::ScopedScreenWindowFactory useFactory(factory);
    pm::test::FakeParentWindow parent;

    CPMRScreenRadioButtons screen;
    // The control IDs run on from 604, so the indexes 0 to 2 give 604, 605 and 606.
    for (int index : {0, 1, 2}) {
        ASSERT_TRUE(screen.AddRadioButtonNumber(index));
        CPMRCtrlBase *radio = screen.FindControlById(604 + index);
        ASSERT_NE(radio, nullptr);
        radio->m_Visible = 1;
        radio->m_Enabled = 1;
    }
    screen.CreateScreen(&parent, false, {}, 0);

    auto *clicked = dynamic_cast<CPMRCtrlRadioButton *>(screen.FindControlById(606));
    ASSERT_NE(clicked, nullptr);
    // The check state is set by hand before the message is sent; the button clicked is the third
    // one, 606.
    clicked->m_CheckState = 1;
    CScreenCtrlMsg message(606, 110);
    screen.OnCtrlMessage(&message);

    // The selection goes from 604 to 606 in the record that already exists, so its type is kept as
    // well.
    ASSERT_EQ(project.variables.GetCount(), 2u) << "the existing variable is set, none added";
    EXPECT_EQ(project.variables.ExpandVariables("%Choice%"), "picked 606");
    EXPECT_EQ(project.variables.GetVariables()[0]->m_type, CSessionVar::Custom);
}

TEST(VarTable, ExpansionRows)
{
    struct Row
    {
        const char *why;
        std::vector<Var> vars;
        std::string text;
        std::string expected;
    };
    // Records are used in list order and not gone through again, so a name brought in is resolved
    // only if its record comes later. In the last row the value joins the text after it:
    // "%AB%B%B%" becomes "%AB%B%", then "%AB%", then "%A", each replacement making the name anew
    // until no text is left to complete it.
    const Row rows[] = {
        {"names match in any letter case", {{"%Dir%", "C:\\x"}}, "%dir%;%DIR%", "C:\\x;C:\\x"},
        {"a value equal to its name leaves the text", {{"%A%", "%a%"}}, "[%A%]", "[%A%]"},
        {"a value may bring in a later record's name", {{"%A%", "%B%!"}, {"%B%", "b"}},
         "%A%", "b!"},
        {"an earlier record's name brought in later stays", {{"%B%", "b"}, {"%A%", "%B%!"}},
         "%A%", "%B%!"},
        {"a value holding its own name replaces each occurrence once",
         {{"%A%", "(%a%)"}}, "%A% %A%", "(%a%) (%a%)"},
        {"a value that forms its name with the text after it ends",
         {{"%AB%", "%A"}}, "%AB%B%B%", "%A"},
    };
    for (const Row &row : rows) {
        CVarTable table;
        for (const Var &var : row.vars)
            table.SetVar(var.name, var.value);
        EXPECT_EQ(table.ExpandVars(row.text), row.expected) << row.why;
    }
}

TEST(VarTable, RecordsAndEscapedValues)
{
    CVarTable table;
    // A record with an empty name is not stored, as the count of one below shows.
    table.SetVar("", "ignored");
    table.SetVar("%Dir%", "C:\\a\\b");
    // The name differs in letter case alone, so this replaces the record and also takes over the
    // new spelling.
    table.SetVar("%DIR%", "C:\\new");
    ASSERT_EQ(table.GetVars().size(), 1u);
    EXPECT_EQ(table.GetVars()[0]->m_name, "%DIR%");
    EXPECT_EQ(table.GetVarValue("%dir%"), "C:\\new");
    // A missing name gives this fixed text and not an empty string, so a caller cannot detect it
    // by testing for empty.
    EXPECT_EQ(table.GetVarValue("%Missing%"), "Bad VarName");
    // The escaped form doubles the backslash of the value: C:\new comes out with two.
    EXPECT_EQ(table.ExpandVarsEscaped("p=%dir%"), "p=C:\\\\new");

    table.SetVar("%Long%", std::string(300, 'x'));
    // The value has 300 characters, but the escaped expansion ends at 259.
    EXPECT_EQ(table.ExpandVarsEscaped("%LONG%").size(), 259u);

    // A value holding its own name grows the text only as far as the size cap:
    // 1 MB, or twice the length of a text that is longer than half of that.
    CVarTable growing;
    growing.SetVar("%A%", "%A%%A%%A%");
    const std::string small = repeated("%A%", 150000);
    // Each replacement puts nine characters in place of three. The small text has 450,000, so
    // 598,576 are left up to 1,048,576, and dividing by 6 gives 99,762 replacements and a final
    // size of 1,048,572. The other occurrences stay as they are.
    const std::size_t growth = 6;
    EXPECT_EQ(growing.ExpandVars(small).size(),
              small.size() + (CVarTable::kMaxExpandedSize - small.size()) / growth * growth)
        << "as many occurrences as fit into 1 MB";
    // At 600,000 characters this is longer than half of 1 MB, so the cap is 1,200,000. Exactly
    // 100,000 of the 200,000 occurrences fit.
    const std::string large = repeated("%A%", 200000);
    EXPECT_EQ(growing.ExpandVars(large).size(), 2 * large.size());
}

TEST(VarTable, ArchiveFormHoldsNothingButTheClass)
{
    std::vector<std::unique_ptr<CVarData>> list;
    list.push_back(std::make_unique<CVarData>("%A%", "value"));
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.writeObjectList(list);
    ASSERT_TRUE(ar.ok());
    // One object, a new class with schema 0 and a name of eight letters. Nothing follows the name,
    // so neither "%A%" nor "value" is stored.
    EXPECT_EQ(toHex(file.bytes()), "01 00 FF FF 00 00 08 00 " + hex("CVarData"));
    file.seekToBegin();
    pm::Archive in(file, pm::Archive::Load);
    std::vector<std::unique_ptr<CVarData>> back;
    in.readObjectList(back);
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_EQ(back.size(), 1u);
    // Loading creates the object, but its name is the empty default because the archive had none
    // to give.
    EXPECT_EQ(back[0]->m_name, "");
}

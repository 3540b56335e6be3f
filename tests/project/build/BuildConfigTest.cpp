/*
 * Checks build configurations from their defaults through XML and archive storage to the lists
 * that name them. Helpers build documents with the cursor already on the root, since reading and
 * writing start from the cursor, and build managers from plain names. Table rows then drive each
 * rule, with the reason printed on a failure. The name-list tests call the manager's list
 * functions directly first, then go through a transaction manager that replays queued renames and
 * removals on a fake owner of lists. Stored forms are compared as text or bytes, so a change in
 * order or width shows up.
 */
#include "foundation/xml/XmlDocument.h"
#include "project/build/CBuildConfigManager.h"
#include "project/build/CBuildConfigTransactionManager.h"
#include "project/files/CSetupFileData.h"
#include "project/preferences/CPreferences.h"
#include "foundation/files/SettingsProfile.h"

#include "RecordBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using pm::test::RecordBytes;
using pm::test::toHex;

namespace {

class FixedDefaults : public BuildConfigDefaults
{
public:
    explicit FixedDefaults(const CPreferences *prefs) : m_prefs(prefs) {}
    const CPreferences *preferences() const override { return m_prefs; }
    std::string programVersion() const override { return "9.0.0.1"; }

private:
    // Borrowed, not owned: the preferences must outlive this object.
    const CPreferences *m_prefs;
};

// Wraps the given markup in the root element and leaves the cursor on that root, where the
// configuration's reader and writer expect to start. The document is returned by value with its
// cursor in place.
CXmlDocument configDocument(std::string_view inner)
{
    CXmlDocument doc("<BuildConfigurations>" + std::string(inner) + "</BuildConfigurations>");
    doc.FindNextElement("BuildConfigurations");
    return doc;
}

// Writes into an empty root and returns the whole document as text, so two configurations can be
// compared by comparing strings. A failed write is recorded but does not stop the caller, which
// still gets whatever text there is.
std::string writtenConfig(const CBuildConfig &config)
{
    CXmlDocument doc = configDocument({});
    EXPECT_TRUE(config.WriteXml(doc));
    return doc.GetDocument();
}

// Builds a manager whose configurations carry only a name and the defaults. The list rules need to
// know which names exist, and nothing else about a configuration.
std::unique_ptr<CBuildConfigManager> managerWith(std::initializer_list<const char *> names)
{
    auto manager = std::make_unique<CBuildConfigManager>();
    for (const char *name : names)
        manager->AddConfig(name);
    return manager;
}

// The document's lists, as the transaction manager sees them.
class FakeLists : public ConfigNameListOwner
{
public:
    // Both overrides use the static list functions, which know the names in a list but not the
    // full set of configurations. That is why "All" stays as it is when a commit removes a name.
    void RenameBuildConfiguration(std::string_view oldName, std::string_view newName) override
    {
        for (ConfigNameList &list : lists)
            CBuildConfigManager::RenameConfigInList(oldName, newName, list);
    }
    void RemoveBuildConfiguration(std::string_view name) override
    {
        for (ConfigNameList &list : lists)
            CBuildConfigManager::RemoveNameFromList(name, list);
    }
    std::vector<ConfigNameList> lists;
};

} // namespace

TEST(BuildConfiguration, DefaultsComeFromThePreferencesAndTheProgram)
{
    pm::test::TempDir dir;
    pm::IniSettingsProfile profile;
    // The temporary folder stands in for each of the five folders, so the test touches no real
    // settings.
    CPreferences prefs(profile, {dir.path(), dir.path(), dir.path(), dir.path(), dir.path()});
    prefs.m_CodeSignArguments = "/p secret";
    prefs.m_CodeSignTool = 1;
    struct Row
    {
        std::string outputFolder;
        std::string expected;
        const char *why;
    };
    const Row rows[] = {
        {dir.path(), dir.path(), "an existing folder is taken"},
        {dir.file("missing"), "C:\\Output", "a folder that does not exist is not"},
        {"Output", "C:\\Output", "nor a folder that is no absolute host path"},
    };
    for (const Row &row : rows) {
        // The folder is set before the configuration is constructed, because the constructor is
        // what turns preferences into defaults. A rejected folder gives the built-in "C:\Output"
        // rather than an empty value.
        prefs.m_OutputFolder = row.outputFolder;
        FixedDefaults defaults(&prefs);
        CBuildConfig config(&defaults);
        EXPECT_EQ(config.m_OutputFolder, row.expected) << row.why;
        EXPECT_EQ(config.m_Arguments, "/p secret");
        EXPECT_EQ(config.m_CodeSigningTool, 1);
        EXPECT_EQ(config.m_ResourceFileVersion, "9.0.0.1");
        EXPECT_EQ(config.m_ResourceProductVersion, "9.0.0.1");
    }
    EXPECT_EQ(CBuildConfig(nullptr).m_ResourceFileVersion, "1.0.0.0");

    CBuildConfig config(nullptr);
    config.m_Name = "Default";
    const std::string text = writtenConfig(config);
    // Looks for fragments instead of comparing the whole text, so a failure names the one default
    // that changed. The numbers are the written form of the enumerations, such as 2 for the custom
    // size mode.
    for (const char *part :
         {"<Filename>setup.exe</Filename>", "<SegmentSizeMode>0</SegmentSizeMode>",
          "<CustomSegSize>100</CustomSegSize>", "<CustomSegSizeMode>2</CustomSegSizeMode>",
          "<Platform>0</Platform>", "<StampResources>0</StampResources>",
          "<CompressionType CompressionSetting=\"LZMA_LOW\" DictionarySize=\"24\" WordSize=\"32\" "
          "CPUThreads=\"2\"/>",
          "<Vars/>"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(BuildConfiguration, XmlReaderRules)
{
    const std::string vars = "<Vars><BCVar><Name>#V#</Name><Value>1</Value></BCVar></Vars>";
    const std::string compression = "<CompressionType CompressionSetting=\"LZMA2_HIGH\"/>";
    struct Row
    {
        std::string inner;
        std::size_t constants;
        const char *why;
    };
    // The second and third rows hold the same elements in a different order. Once the compression
    // element is found, constants are looked for only after it, so one placed earlier is missed.
    // Without that element the search also finds constants that stand before the name.
    const Row rows[] = {
        {"<Name>Only</Name>", 0, "only a name: every other default"},
        {"<Name>A</Name>" + compression + vars, 1, "constants after the compression"},
        {"<Name>A</Name>" + vars + compression, 0, "constants before the compression are not read"},
        {vars + "<Name>A</Name>", 1, "without compression the constants are found anywhere"},
    };
    for (const Row &row : rows) {
        CBuildConfig config(nullptr);
        // The same object is read twice. If reading appended to the constants instead of replacing
        // them, the second row would end with 2 rather than 1.
        for (int pass = 0; pass < 2; ++pass) {
            // A fresh document for each pass puts the cursor back on the root.
            CXmlDocument doc = configDocument("<BuildConfig>" + row.inner + "</BuildConfig>");
            ASSERT_TRUE(config.ReadXml(doc)) << row.why;
        }
        EXPECT_EQ(config.m_Vars.size(), row.constants) << row.why << " (read twice, not doubled)";
        EXPECT_EQ(config.m_Filename, "setup.exe") << row.why;
        EXPECT_EQ(config.m_CustomSegSize, 100u) << row.why;
    }
    CBuildConfig untouched(nullptr);
    // A root without a BuildConfig element makes the read return false, which is how a caller
    // tells it apart from a configuration full of defaults.
    CXmlDocument none = configDocument("<Other/>");
    EXPECT_FALSE(untouched.ReadXml(none));

    // Written, read back and written again: the same text.
    CBuildConfig config(nullptr);
    config.m_Name = "Release \"x\"";
    // Larger than 4294967295, the highest unsigned 32-bit value, so a size cut to 32 bits on the
    // way would change the text. The quotes in the name and the accented letter in the constant
    // test the escaping and the encoding in the same way.
    config.m_CustomSegSize = 5000000000;
    config.m_PostBuildWait = 1;
    config.m_Vars.push_back(std::make_unique<CBCVar>("#A#", "caf\xC3\xA9"));
    const std::string text = writtenConfig(config);
    CXmlDocument doc(text);
    // A document made from text has to be moved to its root first, as configDocument does for the
    // other cases.
    doc.FindNextElement("BuildConfigurations");
    CBuildConfig back(nullptr);
    ASSERT_TRUE(back.ReadXml(doc));
    EXPECT_EQ(writtenConfig(back), text);
}

TEST(BuildConfiguration, ArchiveFormAndCopies)
{
    CBuildConfig config(nullptr);
    config.m_Name = "Caf\xC3\xA9";
    config.m_OutputFolder = "C:\\Output";
    config.m_SegmentSizeMode = CBuildConfig::SegmentsCustom;
    // One more than 32 bits can hold, with different halves: the low half is 2 and the high half
    // is 1. The record below must show them as 2 and then 1, so swapped or dropped halves are
    // caught.
    config.m_CustomSegSize = 0x100000002;
    config.m_PreBuildWait = 1;
    config.m_StampResources = 1;
    config.m_ResourceCopyright = "(c)";
    config.m_ResourceTrademarks = "tm";
    config.m_Compression = CCompressionType(CCompressionType::Lzma2High, 26, 64, 4);
    config.m_Vars.push_back(std::make_unique<CBCVar>("#V#", "1"));

    // The fields in the order the archive holds them. The name is UTF-8 in memory (C3 A9) but a
    // single Windows-1252 byte (E9) in the record. The constants come last, as a count followed by
    // objects, and the first object of a class is preceded by its class name.
    RecordBytes expected;
    expected.newClass("CBuildConfig").i32(1).str("Caf\xE9").str("").str("").u8(1).str("").str("")
        .u8(0).str("setup.exe").str("C:\\Output").i32(5).u32(2).u32(1).i32(2).i32(0).u8(0)
        .str("").str("").str("").str("").str("").str("").i32(0).i32(0).str("").i32(0).str("")
        .i32(1).str("Brackwater Corporation").str("(c)").str("Setup Application").str("1.0.0.0")
        .str("pm_rt").str("").str("Pellmoor Runtime").str("Created with Pellmoor").str("1.0.0.0")
        .str("").str("tm").str("LZMA2_HIGH").i32(26).i32(64).i32(4).count(1).newClass("CBCVar")
        .i32(1).str("#V#").str("1");
    EXPECT_EQ(toHex(pm::test::storeObject(config)), toHex(expected.bytes()));
    pm::test::expectObjectRoundTrip(config);

    // A thread count above the type's maximum loads as the type's default.
    std::string bytes = expected.bytes();
    // The search starts at the compression name because the same four bytes could occur earlier in
    // the record. After the name come 26, 64 and 4 as little-endian 32-bit values, so the first
    // match is the thread count. The explicit length keeps the zero bytes in the search string.
    const std::size_t threads = bytes.find(std::string("\x04\x00\x00\x00", 4), bytes.find("LZMA2_HIGH"));
    // Changing the lowest byte is enough to turn the stored 4 into 99.
    bytes[threads] = 99;
    const auto loaded = pm::test::loadObject<CBuildConfig>(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Compression.GetCPUThreads(), CCompressionType::DefaultCPUThreads(3));

    CBuildConfigManager manager;
    CBuildConfig *copy = manager.AddConfig("Copy", &config);
    EXPECT_EQ(copy->m_Name, "Copy");
    ASSERT_EQ(copy->m_Vars.size(), 1u);
    // Constants are held by owning pointers, so a copy needs objects of its own. Equal pointers
    // would mean that both configurations delete the same constant.
    EXPECT_NE(copy->m_Vars[0].get(), config.m_Vars[0].get());
    EXPECT_EQ(copy->m_CustomSegSize, config.m_CustomSegSize);
    // Configurations are found in any letter case, unlike the constants below: "#v#" does not
    // reach "#V#", whose value stays "1".
    EXPECT_EQ(manager.FindConfig("COPY"), copy);

    // Constants by exact name.
    copy->SetConstantValue("#v#", "no");
    EXPECT_EQ(copy->m_Vars[0]->m_Value, "1");
    // One call changes the name and the value together, and its result tells that the old name was
    // found.
    EXPECT_TRUE(copy->RenameConstant("#V#", "#W#", "2"));
    EXPECT_EQ(copy->m_Vars[0]->m_Name, "#W#");
    EXPECT_EQ(copy->m_Vars[0]->m_Value, "2");
    copy->RemoveConstant("#W#");
    EXPECT_TRUE(copy->m_Vars.empty());
}

TEST(ConfigurationNames, ListAlgebra)
{
    // The managers are owned here and used through the references below, so the owners have to
    // stay in scope for the whole test.
    const auto abcConfigs = managerWith({"A", "B", "C"});
    const auto abConfigs = managerWith({"A", "B"});
    const CBuildConfigManager &abc = *abcConfigs;
    const CBuildConfigManager &ab = *abConfigs;
    using List = ConfigNameList;
    enum Op { AddTo, RemoveConfig, RemoveName, Rename, Merge, RemoveLists };
    struct Row
    {
        const CBuildConfigManager *manager;
        Op op;
        const char *name;
        List list;
        List expected;
        const char *why;
        const char *newName = "";
        List source = {};
    };
    // "All" is a short form that depends on the manager. Adding B to {A} covers both
    // configurations of the first manager and collapses to {All}, but stays {A, B} where C exists
    // too. Removal works the other way: taking A from {All} leaves {B, C}, and taking B from that
    // leaves {C}.
    const Row rows[] = {
        {&ab, AddTo, "B", {"A"}, {"All"}, "naming every configuration becomes All"},
        {&ab, AddTo, "all", {"A"}, {"All"}, "\"all\" in any case"},
        {&abc, AddTo, "B", {"A"}, {"A", "B"}, "not yet every configuration"},
        {&abc, RemoveConfig, "B", {"All"}, {"A", "C"}, "All expands to the others"},
        {&abc, RemoveConfig, "B", {"B"}, {}, "the only name"},
        {&abc, RemoveConfig, "All", {"A"}, {}, "removing All empties"},
        {&abc, RemoveName, "B", {"All"}, {"All"}, "a removed configuration leaves All"},
        {&abc, RemoveName, "B", {"A", "B"}, {"A"}, "names lose it"},
        {&abc, Rename, "A", {"A", "B"}, {"B", "D"}, "renamed names go to the end", "D"},
        {&abc, Rename, "A", {"All"}, {"All"}, "All stays", "D"},
        {&abc, Rename, "A", {"B", "All"}, {"B", "All"}, "All only counts first", "D"},
        {&ab, Merge, "", {"A"}, {"All"}, "merging to every configuration", "", {"B"}},
        {&abc, Merge, "", {"A"}, {"All"}, "merging All", "", {"ALL"}},
        {&abc, RemoveLists, "", {"All"}, {"C"}, "each name removed in turn", "", {"A", "B"}},
    };
    for (const Row &row : rows) {
        // The operations edit the list in place, so each row works on a copy of its input.
        List list = row.list;
        switch (row.op) {
        case AddTo: row.manager->AddConfigToList(row.name, list); break;
        case RemoveConfig: row.manager->RemoveConfigFromList(row.name, list); break;
        // The static form has no manager to ask for the remaining names and so cannot expand
        // "All", while the member form above can.
        case RemoveName: CBuildConfigManager::RemoveNameFromList(row.name, list); break;
        case Rename: CBuildConfigManager::RenameConfigInList(row.name, row.newName, list); break;
        case Merge: row.manager->MergeConfigLists(row.source, list); break;
        case RemoveLists: row.manager->RemoveConfigLists(row.source, list); break;
        }
        EXPECT_EQ(list, row.expected) << row.why;
    }

    struct InRow
    {
        const char *name;
        List list;
        bool expected;
    };
    // The name "All" counts as contained when the list names each configuration, even if the word
    // itself is absent. In the last row "All" is not the first entry, so it is taken as an
    // ordinary name and A is not found.
    const InRow inRows[] = {
        {"A", {}, false}, {"A", {"All"}, true}, {"All", {"A", "B"}, true}, {"All", {"A"}, false},
        {"A", {"B", "All"}, false},
    };
    for (const InRow &row : inRows)
        EXPECT_EQ(ab.IsInConfig(row.name, row.list), row.expected) << row.name;
    EXPECT_EQ(JoinStringList({"A", "B", "C"}, ", "), "A, B, C");
}

TEST(ConfigurationNames, CommitAppliesTheSheetsChangesInOrder)
{
    struct Row
    {
        std::vector<std::pair<std::string, std::string>> operations;  // new "" removes
        std::vector<ConfigNameList> before;
        std::vector<ConfigNameList> after;
        const char *why;
    };
    // Order matters in the second row. Applied as queued, {A} becomes {B} and then {C}; the other
    // way round, it would stop at {B}. In the third row A becomes B at the end of the list, and
    // the removal then takes it out, leaving X.
    const Row rows[] = {
        {{{"Beta", ""}}, {{"Beta"}, {"All"}, {"Alpha", "Beta"}}, {{}, {"All"}, {"Alpha"}},
         "removing Beta empties lists that named only Beta and keeps All"},
        {{{"A", "B"}, {"B", "C"}}, {{"A"}}, {{"C"}}, "renames chain"},
        {{{"A", "B"}, {"B", ""}}, {{"A", "X"}}, {{"X"}}, "a renamed then removed name goes"},
    };
    for (const Row &row : rows) {
        CBuildConfigTransactionManager transactions;
        // An empty new name marks a removal in the table, and the operations are queued in the
        // order written.
        for (const auto &[oldName, newName] : row.operations) {
            if (newName.empty())
                transactions.AddDelete(oldName);
            else
                transactions.AddRename(oldName, newName);
        }
        FakeLists lists;
        lists.lists = row.before;
        transactions.Commit(lists);
        EXPECT_EQ(lists.lists, row.after) << row.why;
        EXPECT_TRUE(transactions.GetOldNames().empty()) << "a commit clears";
    }
}

TEST(ConfigurationNames, ConfigurationListForms)
{
    const auto configs = managerWith({"Default", "Release"});
    CBuildConfigManager &manager = *configs;
    CXmlDocument doc("<Project/>");
    // The manager writes its own BuildConfigurations element, so the cursor stands on the parent
    // here, not on the list as in the single-configuration tests.
    doc.FindNextElement("Project");
    ASSERT_TRUE(manager.WriteXml(doc));
    CXmlDocument in(doc.GetDocument());
    in.FindNextElement("Project");
    CBuildConfigManager back;
    ASSERT_TRUE(back.ReadXml(in));
    ASSERT_EQ(back.GetConfigs().size(), 2u);
    EXPECT_EQ(back.GetConfigs()[1]->m_Name, "Release");

    CXmlDocument empty("<Project><BuildConfigurations/></Project>");
    empty.FindNextElement("Project");
    // The two configurations loaded above are still in this manager. An empty list element reads
    // successfully and clears them, so a read replaces the contents.
    ASSERT_TRUE(back.ReadXml(empty));
    EXPECT_TRUE(back.GetConfigs().empty()) << "no BuildConfig: no configuration";

    pm::MemoryFile file;
    pm::Archive out(file, pm::Archive::Store);
    manager.Serialize(out);
    // Storing and loading share one memory file, and storing leaves the position at the end.
    // Without the rewind the load would find no data.
    file.seekToBegin();
    pm::Archive load(file, pm::Archive::Load);
    back.Serialize(load);
    ASSERT_TRUE(load.ok());
    ASSERT_EQ(back.GetConfigs().size(), 2u);
    EXPECT_EQ(back.GetConfigs()[0]->m_Name, "Default");
}

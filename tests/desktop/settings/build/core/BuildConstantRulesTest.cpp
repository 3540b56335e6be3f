/*
 * Exercises the rules behind two groups of build settings: the constants each build configuration
 * holds, and the checks on the code signing and icon pages. The constant tests share a fixture of
 * two configurations that hold the same names with different values, so a change meant for both
 * can be told from a change meant for one. Each test calls a rule, then reads the result back as
 * ordered name and value rows. The page tests need no fixture, as those rules take plain values
 * and return a plain answer.
 */
#include "desktop/settings/core/build/BuildConstantRules.h"
#include "desktop/settings/core/build/BuildPageRules.h"

#include "project/build/CBuildConfigManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<pm::ConstantRow>;

// Configurations "A" and "B" with "#VERSION#" and "#NAME#", each its own values.
struct Configs
{
    Configs()
    {
        for (const char *name : {"A", "B"}) {
            CBuildConfig *config = configs.AddConfig(name);
            // Emptying the list first makes the two constants below the whole content, which the
            // exact row comparisons in the tests depend on.
            config->m_Vars.clear();
            config->m_Vars.push_back(std::make_unique<CBCVar>("#VERSION#", std::string(name) + "1"));
            config->m_Vars.push_back(std::make_unique<CBCVar>("#NAME#", std::string(name) + "2"));
        }
    }
    Rows rows(const char *config) const
    {
        // FindConfig is dereferenced unchecked, so a test may pass only a name that has been
        // added.
        return pm::constantRows(*configs.FindConfig(config));
    }

    CBuildConfigManager configs;
};

TEST(BuildConstants, AddRenameAndRemoveActOnEveryConfiguration)
{
    Configs t;
    ASSERT_TRUE(pm::addConstant(t.configs, "#OUT#", "1.0"));
    // The addition lands after the existing rows with one value for both configurations, while A1
    // and B1 stay apart.
    EXPECT_EQ(t.rows("A"), (Rows{{"#VERSION#", "A1"}, {"#NAME#", "A2"}, {"#OUT#", "1.0"}}));
    EXPECT_EQ(t.rows("B"), (Rows{{"#VERSION#", "B1"}, {"#NAME#", "B2"}, {"#OUT#", "1.0"}}));

    // The value typed in the rename dialog reaches every configuration.
    ASSERT_TRUE(pm::renameConstant(t.configs, "#VERSION#", "#VER#", "9"));
    // The renamed constant keeps its place: row 0 goes from #VERSION# with A1 to #VER# with 9, and
    // the rows after it do not move.
    EXPECT_EQ(t.rows("A"), (Rows{{"#VER#", "9"}, {"#NAME#", "A2"}, {"#OUT#", "1.0"}}));
    EXPECT_EQ(t.rows("B"), (Rows{{"#VER#", "9"}, {"#NAME#", "B2"}, {"#OUT#", "1.0"}}));
    // Keeping the name and changing the value is a rename too.
    ASSERT_TRUE(pm::renameConstant(t.configs, "#NAME#", "#NAME#", "x"));
    EXPECT_EQ(t.rows("B")[1], (pm::ConstantRow{"#NAME#", "x"}));

    pm::removeConstant(t.configs, "#VER#");
    EXPECT_EQ(t.rows("A"), (Rows{{"#NAME#", "x"}, {"#OUT#", "1.0"}}));
    EXPECT_EQ(t.rows("B"), (Rows{{"#NAME#", "x"}, {"#OUT#", "1.0"}}));
    // A configuration added later copies its source's constants.
    CBuildConfig *c = t.configs.AddConfig("C", t.configs.FindConfig("A"));
    EXPECT_EQ(pm::constantRows(*c), t.rows("A"));
}

TEST(BuildConstants, ANameInUseOrEmptyIsRefusedAndChangesNothing)
{
    struct Case
    {
        const char *name;
        const char *renaming; // "" for an addition
        const char *problem;
    };
    const Case cases[] = {
        {"#VERSION#", "", pm::kConstantNameTaken},
        {"", "", pm::kConstantNameEmpty},
        {"#version#", "", ""}, // names compare exactly
        {"#NAME#", "#VERSION#", pm::kConstantNameTaken},
        {"", "#VERSION#", pm::kConstantNameEmpty},
        {"#VERSION#", "#VERSION#", ""},
        {"#NEW#", "#VERSION#", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.renaming);
        // A fresh pair per case keeps a name added by one row from being taken in the next.
        Configs t;
        EXPECT_EQ(pm::constantNameProblem(t.configs, c.name, c.renaming), c.problem);
        const Rows before = t.rows("A");
        // An empty renaming selects the addition, so one table drives both calls and the check
        // that precedes them.
        const bool ok = *c.renaming == '\0' ? pm::addConstant(t.configs, c.name, "v")
                                            : pm::renameConstant(t.configs, c.renaming, c.name,
                                                                 "v");
        // The call must agree with the check: it succeeds exactly when the problem text is empty.
        EXPECT_EQ(ok, std::string(c.problem).empty());
        if (!ok) {
            EXPECT_EQ(t.rows("A"), before);
            // B is compared by row count because its values differ from A's from the start, B1
            // against A1.
            EXPECT_EQ(t.rows("B").size(), before.size());
        }
    }
}

TEST(BuildConstants, TheGridsValuesGoIntoTheirOwnConfigurationOnly)
{
    Configs t;
    pm::storeConstantRows(*t.configs.FindConfig("B"), {{"#VERSION#", "2.0"}, {"#NAME#", "Beta"}});
    EXPECT_EQ(t.rows("B"), (Rows{{"#VERSION#", "2.0"}, {"#NAME#", "Beta"}}));
    EXPECT_EQ(t.rows("A"), (Rows{{"#VERSION#", "A1"}, {"#NAME#", "A2"}}));
    // A row the configuration does not hold at its place goes by name.
    pm::storeConstantRows(*t.configs.FindConfig("A"), {{"#NAME#", "n"}, {"#GONE#", "g"}});
    // #NAME# is row 0 of the input but row 1 of A, so it is matched by name. #GONE# matches
    // nothing and is not added, and #VERSION#, which the input leaves out, keeps A1.
    EXPECT_EQ(t.rows("A"), (Rows{{"#VERSION#", "A1"}, {"#NAME#", "n"}}));
}

TEST(BuildPages, CodeSigningFieldsFollowTheSignBoxAndTheKeyTheTool)
{
    struct Case
    {
        bool sign;
        int tool;
        bool fields;
        bool key;
    };
    // The four cases are the full table of both inputs: the key needs signing on and tool 1, the
    // other fields need signing alone.
    for (const Case &c : {Case{false, 0, false, false}, Case{false, 1, false, false},
                          Case{true, 0, true, false}, Case{true, 1, true, true}}) {
        const pm::CodeSigningEnabling e = pm::codeSigningEnabling(c.sign, c.tool);
        EXPECT_EQ(e.fields, c.fields) << c.sign << c.tool;
        EXPECT_EQ(e.privateKey, c.key) << c.sign << c.tool;
    }
    EXPECT_EQ(pm::customIconProblem(true, ""), pm::kCustomIconNeedsFile);
    EXPECT_EQ(pm::customIconProblem(true, "app.ico"), "");
    EXPECT_EQ(pm::customIconProblem(false, ""), "");
}

TEST(BuildPages, EachSigningPickerHasItsFilterAndProfileKey)
{
    struct Case
    {
        pm::CodeSigningFile file;
        int tool;
        const char *firstMask;
        const char *initial;
        const char *key;
    };
    const Case cases[] = {
        {pm::CodeSigningFile::Tool, 0, "*.exe", "*.exe", "LastCodeSignDir"},
        {pm::CodeSigningFile::Certificate, 0, "*.pfx", "", "LastCertificateDir"},
        {pm::CodeSigningFile::Certificate, 1, "*.spc", "", "LastCertificateDir"},
        {pm::CodeSigningFile::PrivateKey, 1, "*.pvk", "*.pvk", "LastPVKDir"},
    };
    for (const Case &c : cases) {
        const pm::FilePickerSettings picker = pm::codeSigningPicker(c.file, c.tool);
        SCOPED_TRACE(picker.filter);
        EXPECT_EQ(picker.profileKey, c.key);
        EXPECT_EQ(picker.initialName, c.initial);
        const std::size_t bar = picker.filter.find('|');
        // Cuts out the text between the first two bars. In "Text|*.pfx|All" the bars are at 4 and
        // 10, so 10 - 4 - 1 = 5 characters are taken from position 5.
        EXPECT_EQ(picker.filter.substr(bar + 1, picker.filter.find('|', bar + 1) - bar - 1),
                  c.firstMask);
        EXPECT_NE(picker.filter.find("|All Files (*.*)|*.*||"), std::string::npos);
        EXPECT_EQ(picker.filter.substr(picker.filter.size() - 2), "||");
    }
}

} // namespace

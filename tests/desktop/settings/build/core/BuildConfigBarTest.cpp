/*
 * Checks the rules for adding, renaming and removing build configurations without any window. A
 * Bar joins a configuration manager, a transaction record and the BuildConfigBar that works on
 * both. The tests call the bar, then look at the manager for the resulting configurations and at
 * the record for the old and new names, so a refused request must leave both unchanged.
 */
#include "desktop/settings/core/build/BuildConfigBar.h"

#include "project/build/CBuildConfigManager.h"
#include "project/build/CBuildConfigTransactionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The constructor adds the configurations after bar has been made, so bar has to read the manager
// at each call and can't rely on a list taken at the start.
struct Bar
{
    explicit Bar(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            configs.AddConfig(name);
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> names;
        for (const CBuildConfig *config : bar.sortedConfigs())
            names.push_back(config->m_Name);
        return names;
    }

    // bar is built from the two objects above it, so it must be declared after them.
    CBuildConfigManager configs;
    CBuildConfigTransactionManager transactions;
    pm::BuildConfigBar bar{configs, transactions};
};

// A name that differs from the configuration's own name in case alone counts as taken, so Release
// can't become "release". The identical name is accepted but changes nothing and isn't recorded.
TEST(BuildConfigBar, RenameRefusesANameInUseIgnoringCase)
{
    struct Case
    {
        const char *from;
        const char *to;
        const char *problem;
    };
    const Case cases[] = {
        {"Release", "release", pm::BuildConfigBar::kNameTaken},
        {"Release", "DEFAULT", pm::BuildConfigBar::kNameTaken},
        {"Release", "", pm::BuildConfigBar::kNameEmpty},
        {"Release", "Release", ""},
        {"Release", "Shipping", ""},
    };
    for (const Case &c : cases) {
        // A fresh set for each case, since a successful rename would change the names the next
        // case starts from.
        Bar t{"Default", "Release"};
        CBuildConfig &config = *t.configs.FindConfig(c.from);
        EXPECT_EQ(t.bar.renameProblem(config, c.to), c.problem) << c.to;
        const bool renamed = t.bar.rename(config, c.to);
        EXPECT_EQ(renamed, std::string(c.problem).empty()) << c.to;
        // Of the two accepted cases, "Shipping" gives one record and "Release" to "Release" none.
        const bool recorded = renamed && std::string(c.from) != c.to;
        EXPECT_EQ(t.transactions.GetOldNames().size(), recorded ? 1u : 0u) << c.to;
        EXPECT_EQ(config.m_Name, renamed ? c.to : c.from);
    }
}

// The selection moves to the configuration before the removed one in sorted order, or to the
// following one if the first was removed. The last configuration can't be removed: the result is
// null and nothing is recorded.
TEST(BuildConfigBar, RemoveKeepsOneAndSelectsTheNeighbour)
{
    Bar one{"Default"};
    EXPECT_EQ(one.bar.removeProblem(), pm::BuildConfigBar::kAtLeastOne);
    EXPECT_EQ(one.bar.remove(one.configs.FindConfig("Default")), nullptr);
    EXPECT_EQ(one.configs.GetConfigs().size(), 1u);
    EXPECT_TRUE(one.transactions.GetOldNames().empty());

    struct Case
    {
        const char *removed;
        const char *selected;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"alpha", "Beta", {"Beta", "gamma"}},
        {"Beta", "alpha", {"alpha", "gamma"}},
        {"gamma", "Beta", {"alpha", "Beta"}},
    };
    for (const Case &c : cases) {
        Bar t{"gamma", "Beta", "alpha"};
        // The order ignores case; by character code "Beta" would come before "alpha". The names
        // are added in reverse, so the result shows real sorting.
        EXPECT_EQ(t.shown(), (std::vector<std::string>{"alpha", "Beta", "gamma"}));
        CBuildConfig *next = t.bar.remove(t.configs.FindConfig(c.removed));
        ASSERT_NE(next, nullptr) << c.removed;
        EXPECT_EQ(next->m_Name, c.selected);
        EXPECT_EQ(t.shown(), c.left);
        EXPECT_EQ(t.transactions.GetOldNames(), std::vector<std::string>{c.removed});
        // An empty new name marks a removal, as opposed to a rename.
        EXPECT_EQ(t.transactions.GetNewNames(), std::vector<std::string>{""});
    }
}

// A name taken in any case gives null and adds nothing. Otherwise the new configuration takes over
// the source's settings under its own name.
TEST(BuildConfigBar, AddCopiesTheSourceUnderAFreeName)
{
    Bar t{"Default"};
    CBuildConfig &source = *t.configs.FindConfig("Default");
    // Changed before the copy is made, so that finding it in Debug shows that settings were copied
    // from this source.
    source.m_Filename = "app-setup.exe";
    EXPECT_EQ(t.bar.add("default", source), nullptr);
    EXPECT_EQ(t.bar.addProblem("DEFAULT"), pm::BuildConfigBar::kNameTaken);
    CBuildConfig *added = t.bar.add("Debug", source);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->m_Name, "Debug");
    EXPECT_EQ(added->m_Filename, "app-setup.exe");
    EXPECT_EQ(t.shown(), (std::vector<std::string>{"Debug", "Default"}));
    EXPECT_TRUE(t.transactions.GetOldNames().empty()) << "adding records nothing";
}

} // namespace

// The package category dialog's texts: the message ids by tree, the default
// name and empty description created in every language lacking them, and a
// cancelled dialog taking back what it created.

#include "desktop/screens/properties/core/packages/CategoryTexts.h"

#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// The number in an id is the zero-based category plus one, padded to three digits, so category 127
// gives 128 and category 41 gives 042. With an item number other than kNoItemNumber, a part padded
// to two digits comes before it: item 12 with category 41 gives 12_042.
TEST(CategoryIds, FollowTheTreeTheCategoryBelongsTo)
{
    struct Case
    {
        int itemNumber;
        int category;
        const char *name;
        const char *description;
    };
    const Case cases[] = {
        {kNoItemNumber, 0, "IDS_CTRL_CATEGORY_NAME_001", "IDS_CTRL_CATEGORY_DESCRIPTION_001"},
        {kNoItemNumber, 127, "IDS_CTRL_CATEGORY_NAME_128", "IDS_CTRL_CATEGORY_DESCRIPTION_128"},
        {3, 0, "IDS_CTRL_CATEGORY_NAME_03_001", "IDS_CTRL_CATEGORY_DESCRIPTION_03_001"},
        {12, 41, "IDS_CTRL_CATEGORY_NAME_12_042", "IDS_CTRL_CATEGORY_DESCRIPTION_12_042"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CategoryNameId(c.itemNumber, c.category), c.name);
        EXPECT_EQ(CategoryDescriptionId(c.itemNumber, c.category), c.description);
    }
    // The screen's own tree uses the same ids as the screen model.
    EXPECT_EQ(CategoryNameId(kNoItemNumber, 5), CPMRScreenSelectPackages::CategoryNameId(5));
    // The default name takes no item number, so category 0 starts out as "Category001" in the
    // screen's own tree and in a control's tree alike.
    EXPECT_EQ(DefaultCategoryName(0), "Category001");
    EXPECT_EQ(DefaultCategoryName(127), "Category128");
}

// Each test starts with three language tables that hold no messages, the first of them selected.
// The tests seed single messages to see which tables an exchange fills and which it leaves alone.
class CategoryTexts : public ::testing::Test
{
protected:
    CategoryTexts()
    {
        for (int primary : {9, 7, 12}) {
            auto table = std::make_unique<CPMRLanguageFile>();
            table->m_map.m_primary = primary;
            // The plain pointer has to be taken before the move below, because table is null
            // afterwards.
            tables.push_back(table.get());
            screen.AddLanguage(std::move(table));
        }
        screen.m_LanguageManager.SelectLanguageFile(tables[0]);
    }

    // Reads one table directly, whichever language is selected. An id without a message gives
    // "<missing>", which keeps it apart from a message whose text is empty; the description checks
    // depend on that difference.
    std::string text(int table, const char *id) const
    {
        const CPMRMessageID *message = tables[table]->FindMessage(id);
        return message ? message->m_text : "<missing>";
    }

    CPMRScreenSelectPackages screen;
    // These pointers do not own the tables, which were handed to the screen. Index 0 has primary
    // 9, index 1 has 7 and index 2 has 12.
    std::vector<CPMRLanguageFile *> tables;
};

TEST_F(CategoryTexts, ANewCategoryGetsItsDefaultsInEveryLanguage)
{
    // German already has a name for the category.
    tables[1]->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_CTRL_CATEGORY_NAME_001", "Werkzeuge"));
    CategoryTextExchange exchange(&screen, kNoItemNumber, 0);
    // Both strings start with other contents, so the checks show that Load overwrites them, the
    // description with an empty text.
    std::string name = "x", description = "y";
    ASSERT_TRUE(exchange.Load(name, description));
    EXPECT_EQ(name, "Category001");
    EXPECT_EQ(description, "");
    EXPECT_EQ(text(0, "IDS_CTRL_CATEGORY_NAME_001"), "Category001");
    EXPECT_EQ(text(1, "IDS_CTRL_CATEGORY_NAME_001"), "Werkzeuge");
    EXPECT_EQ(text(2, "IDS_CTRL_CATEGORY_NAME_001"), "Category001");
    // An empty result here means that the message exists with no text, since an absent one would
    // read "<missing>".
    for (int table : {0, 1, 2})
        EXPECT_EQ(text(table, "IDS_CTRL_CATEGORY_DESCRIPTION_001"), "");

    // Later exchanges edit the selected language only.
    name = "Tools";
    description = "Helpers";
    ASSERT_TRUE(exchange.Save(name, description));
    EXPECT_EQ(text(0, "IDS_CTRL_CATEGORY_NAME_001"), "Tools");
    EXPECT_EQ(text(2, "IDS_CTRL_CATEGORY_NAME_001"), "Category001");
    // The exchange looks up the selected language on each call and not once at construction, so
    // the same object now reads the German name.
    screen.m_LanguageManager.SelectLanguageFile(tables[1]);
    ASSERT_TRUE(exchange.Load(name, description));
    EXPECT_EQ(name, "Werkzeuge");
}

TEST_F(CategoryTexts, ControlTreesUseTheirOwnIds)
{
    CategoryTextExchange exchange(&screen, 3, 0);
    std::string name, description;
    ASSERT_TRUE(exchange.Load(name, description));
    EXPECT_EQ(name, "Category001");
    EXPECT_EQ(text(2, "IDS_CTRL_CATEGORY_NAME_03_001"), "Category001");
    EXPECT_EQ(text(2, "IDS_CTRL_CATEGORY_NAME_001"), "<missing>");
}

TEST_F(CategoryTexts, ANameEqualToItsIdCountsAsMissing)
{
    // Category 4 has the id ending in 005. Once that id itself is saved as the name, the next Load
    // gives the default "Category005" in its place.
    CategoryTextExchange exchange(&screen, kNoItemNumber, 4);
    std::string name, description;
    ASSERT_TRUE(exchange.Load(name, description));
    name = "IDS_CTRL_CATEGORY_NAME_005";
    ASSERT_TRUE(exchange.Save(name, description));
    ASSERT_TRUE(exchange.Load(name, description));
    EXPECT_EQ(name, "Category005");
}

TEST_F(CategoryTexts, CancelTakesBackOnlyTheTextsItCreated)
{
    tables[1]->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_CTRL_CATEGORY_NAME_002", "Werkzeuge"));
    tables[0]->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Choose."));
    // Taken after the two seeded messages and before the exchange, so equal sizes at the end show
    // that nothing is left over and nothing too much was removed.
    const std::size_t counts[] = {tables[0]->m_messages.size(), tables[1]->m_messages.size(),
                                  tables[2]->m_messages.size()};
    CategoryTextExchange exchange(&screen, kNoItemNumber, 1);
    std::string name, description;
    ASSERT_TRUE(exchange.Load(name, description));
    // Saving typed text over a created message does not turn it into one to keep: the undo below
    // removes it all the same.
    name = "Typed";
    ASSERT_TRUE(exchange.Save(name, description));
    EXPECT_TRUE(exchange.CreatedTexts());

    exchange.UndoCreatedTexts();
    EXPECT_EQ(text(0, "IDS_CTRL_CATEGORY_NAME_002"), "<missing>");
    EXPECT_EQ(text(1, "IDS_CTRL_CATEGORY_NAME_002"), "Werkzeuge");
    EXPECT_EQ(text(2, "IDS_CTRL_CATEGORY_DESCRIPTION_002"), "<missing>");
    EXPECT_EQ(text(0, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Choose.");
    for (int table : {0, 1, 2})
        EXPECT_EQ(tables[table]->m_messages.size(), counts[table]) << table;

    // An edit of a category whose texts all exist creates nothing to take back.
    CategoryTextExchange existing(&screen, kNoItemNumber, 1);
    screen.m_LanguageManager.SelectLanguageFile(tables[1]);
    tables[1]->m_messages.push_back(
        std::make_unique<CPMRMessageID>("IDS_CTRL_CATEGORY_DESCRIPTION_002", "Alles"));
    // Tables 0 and 2 have no texts for category 1 at this point, yet nothing is created, because
    // the selected table 1 has both its name and its description.
    ASSERT_TRUE(existing.Load(name, description));
    EXPECT_FALSE(existing.CreatedTexts());
}

TEST_F(CategoryTexts, NothingIsExchangedWithoutALanguageOrScreen)
{
    screen.m_LanguageManager.SelectLanguageFile(nullptr);
    std::string name = "kept", description;
    CategoryTextExchange exchange(&screen, kNoItemNumber, 0);
    // With no language selected, Load fails before it touches anything: the caller's string stays
    // as it was and no table gets a default.
    EXPECT_FALSE(exchange.Load(name, description));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(text(0, "IDS_CTRL_CATEGORY_NAME_001"), "<missing>");
    // An exchange may be built with a null screen; its calls then report false.
    CategoryTextExchange none(nullptr, kNoItemNumber, 0);
    EXPECT_FALSE(none.Save(name, description));
}

} // namespace

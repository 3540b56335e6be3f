/*
 * Pins the texts of the filter list: each cell is picked by the exact heading, and the stored
 * property and rule numbers are turned into names. It also settles which rules need no criteria.
 */
#include "desktop/files/core/FilterTexts.h"

#include "project/files/CPMRFilesFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterTexts, TheFilterListShowsCodesClampedToTheirTables)
{
    struct Case
    {
        std::int32_t property;
        std::int32_t rule;
        const char *propertyText;
        const char *ruleText;
        const char *why;
    };
    // Numbers outside a table are pulled to its nearest end, so a damaged filter still shows a
    // name. Property 45 reads like 28, the last one, and -1 like the first; rule 10 reads like 9
    // and -3 like the first.
    const Case cases[] = {
        {10, 1, "Filename", "Equal To", "a new filter"},
        {45, -3, "Supress In-Use Notice", "Does Not Match Pattern",
         "beyond the tables: the last property, the first rule"},
        {-1, 10, "Build Configurations", "Not Equal To", "just outside: the nearest end"},
        {28, 9, "Supress In-Use Notice", "Not Equal To", "the last of each"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        CPMRFilesFilter filter;
        filter.m_Name = "Big files";
        filter.m_Criteria = "*.dll";
        filter.m_Property = c.property;
        filter.m_Rule = c.rule;
        EXPECT_EQ(pm::filterCellText(&filter, "Property"), c.propertyText);
        EXPECT_EQ(pm::filterCellText(&filter, "Rule"), c.ruleText);
        EXPECT_EQ(pm::filterCellText(&filter, "Name"), "Big files");
        EXPECT_EQ(pm::filterCellText(&filter, "Criteria"), "*.dll");
        EXPECT_EQ(pm::filterCellText(&filter, "name"), "") << "headings compare exactly";
    }
    // A cell without a filter is empty for any caller that has no row to show.
    EXPECT_EQ(pm::filterCellText(nullptr, "Name"), "");
}

TEST(FilterTexts, OnlyTheEmptinessRulesTakeNoCriteria)
{
    // Goes one step past each end of the rule numbers, so that values outside the range are also
    // shown to take criteria.
    for (std::int32_t rule = -1; rule <= CPMRFilesFilter::RuleCount; ++rule) {
        const bool none = rule == CPMRFilesFilter::IsEmpty || rule == CPMRFilesFilter::IsNotEmpty;
        EXPECT_EQ(pm::filterRuleTakesNoCriteria(rule), none) << rule;
    }
}

} // namespace

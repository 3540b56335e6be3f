/*
 * Turns a filter's stored codes into the texts shown for it, with filterCellText picking the field
 * by column heading and passing property and rule codes through the clamping functions.
 */
#include "desktop/files/core/FilterTexts.h"

#include "project/files/CPMRFilesFilter.h"

#include <algorithm>

namespace pm {

std::string filterPropertyText(std::int32_t property)
{
    // The clamp keeps the code within the known range: -3 becomes 0, and PropertyCount becomes
    // PropertyCount - 1.
    return CPMRFilesFilter::PropertyName(
            std::clamp<std::int32_t>(property, 0, CPMRFilesFilter::PropertyCount - 1));
}

std::string filterRuleText(std::int32_t rule)
{
    return CPMRFilesFilter::RuleName(
            std::clamp<std::int32_t>(rule, 0, CPMRFilesFilter::RuleCount - 1));
}

std::string filterCellText(const CPMRFilesFilter *filter, const std::string &heading)
{
    if (filter == nullptr)
        return {};
    if (heading == "Name")
        return filter->m_Name;
    if (heading == "Property")
        return filterPropertyText(filter->m_Property);
    if (heading == "Rule")
        return filterRuleText(filter->m_Rule);
    if (heading == "Criteria")
        return filter->m_Criteria;
    return {};
}

bool filterRuleTakesNoCriteria(std::int32_t rule)
{
    return rule == CPMRFilesFilter::IsEmpty || rule == CPMRFilesFilter::IsNotEmpty;
}

} // namespace pm

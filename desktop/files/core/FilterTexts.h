#pragma once

#include <cstdint>
#include <string>

class CPMRFilesFilter;

namespace pm {

// The name of a property or rule code as the filter screens show it: a code
// below the table shows its first name, one above it its last, so a damaged
// filters file still shows something sensible.
std::string filterPropertyText(std::int32_t property);
std::string filterRuleText(std::int32_t rule);

// A cell of the filter list, its column known by its heading: "Name",
// "Property", "Rule" or "Criteria"; empty for any other heading or no filter.
std::string filterCellText(const CPMRFilesFilter *filter, const std::string &heading);

// The rules that compare with nothing ("Is Empty", "Is Not Empty"): the
// criteria field is off while one is chosen.
bool filterRuleTakesNoCriteria(std::int32_t rule);

} // namespace pm

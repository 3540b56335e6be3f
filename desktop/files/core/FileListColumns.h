#pragma once

#include <string>
#include <string_view>
#include <vector>

class CDVColumnData;
class CSetupFileData;

namespace pm {

// The names of every column a file list can show.
const std::vector<std::string_view> &fileListColumnNames();
// Whether `name` (compared exactly) is one of them.
bool isFileListColumn(std::string_view name);

// The text of an entry's cell in the column `name`; "" for a name that is not
// a column.
std::string fileListCellText(std::string_view name, const CSetupFileData &entry);

// What a list row shows of a cell: at most 254 characters (never part of one).
std::string shownCellText(std::string text);

} // namespace pm

// -1, 0 or 1 as the first entry sorts before, with or after the second in the
// column, reversed when the column's next sort is descending. A column that is
// not in the table, and "OS Condition", find every pair equal.
int CompareFileEntries(const CSetupFileData &first, const CSetupFileData &second,
                       const CDVColumnData &column);

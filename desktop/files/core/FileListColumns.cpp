/*
 * Defines the columns of a file list in one table that gives each its name, its cell text and,
 * where text would sort wrongly, its own comparison. The cell text, the name list and the sorting
 * all go through this table, so a new column needs only a new row here. Names are matched exactly,
 * case included; an unknown name gives an empty cell and compares as equal.
 */
#include "desktop/files/core/FileListColumns.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/EnglishTime.h"
#include "foundation/text/NumberTextHelpers.h"
#include "platform/Clock.h"
#include "project/files/CPMRFilesFilter.h"
#include "project/files/CSetupFileData.h"
#include "desktop/files/core/CDVColumnData.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

using Entry = CSetupFileData;
using Filter = CPMRFilesFilter;

// Uses only "<" and never subtracts, so large or unsigned values cannot wrap round and turn the
// order about.
template <class T>
int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Brings the result down to -1, 0 or 1, which CompareFileEntries can negate without overflow.
int orderText(const std::string &a, const std::string &b)
{
    const int c = pm::compareLowerCase(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string withoutTrailingCommas(std::string text)
{
    while (!text.empty() && text.back() == ',')
        text.pop_back();
    return text;
}

std::string nameText(const Entry &e)
{
    // The form "NOT(*.txt)" is for display only; the "Name" column sorts by the bare m_FileName,
    // so such entries are not grouped under "N".
    return e.m_FldRef && e.m_MatchMode == 1 ? "NOT(" + e.m_FileName + ")" : e.m_FileName;
}

std::string ttfText(const Entry &e)
{
    // This column has no comparison of its own, so the text orders it: "FALSE" comes first, then
    // the "TRUE" rows by the name in brackets.
    return e.m_RegTTF ? "TRUE (" + e.m_TTFName + ")" : "FALSE";
}

std::string dateText(const Entry &e)
{
    // The text begins with the day, so sorting by it would mix months and years; the "Date" column
    // compares m_TmModify instead.
    return pm::formatEnglishTime(pm::toLocalTime(e.m_TmModify), "%d-%b-%Y");
}

// How a column shows and orders its entries. A cell that the filters show the
// same way takes the filter's text; `compare` empty orders by the cell text.
struct Column
{
    std::string_view name;
    std::function<std::string(const Entry &)> text;
    std::function<int(const Entry &, const Entry &)> compare;
};

std::function<std::string(const Entry &)> asFiltered(Filter::Property property)
{
    // The property is captured by value because the returned function lives on in the table after
    // this call has ended.
    return [property](const Entry &e) { return Filter::RenderProperty(e, property); };
}

std::function<int(const Entry &, const Entry &)> byFlag(std::uint8_t Entry::*flag)
{
    // Compares whether the flags are set and not their values, so 1 and 2 are equal. Ascending
    // order puts unset flags first.
    return [flag](const Entry &a, const Entry &b) { return order(a.*flag != 0, b.*flag != 0); };
}

const std::vector<Column> &columns()
{
    // Built on first use and never changed afterwards, so pointers into it stay valid. Numeric
    // columns carry a comparison because text would put "10" before "9". A column definition
    // refers to a row by its name in m_Text, so renaming a row cuts off definitions saved under
    // the old name.
    static const std::vector<Column> table = {
        {"Name", nameText,
         [](const Entry &a, const Entry &b) { return orderText(a.m_FileName, b.m_FileName); }},
        {"Local Folder", asFiltered(Filter::LocalFolder), {}},
        {"Runtime Folder", asFiltered(Filter::RuntimeFolder), {}},
        {"Destination", asFiltered(Filter::Destination), {}},
        {"Install Order", [](const Entry &e) { return pm::formatInt(e.m_InstallOrder); },
         [](const Entry &a, const Entry &b) { return order(a.m_InstallOrder, b.m_InstallOrder); }},
        {"Package",
         [](const Entry &e) {
             // "A,B," is shown as "A,B", and text made only of commas as an empty cell.
             return withoutTrailingCommas(Filter::RenderProperty(e, Filter::Package));
         },
         {}},
        {"Shortcut", asFiltered(Filter::Shortcut), {}},
        {"Size", [](const Entry &e) { return FormatUInt64WithSeparators(e.m_Size); },
         [](const Entry &a, const Entry &b) { return order(a.m_Size, b.m_Size); }},
        {"Compress File", asFiltered(Filter::CompressFile), byFlag(&Entry::m_Compress)},
        {"Supress \"In-Use\" Notice", asFiltered(Filter::SupressInUseNotice),
         byFlag(&Entry::m_SupInUse)},
        {"Failsafe Copy", asFiltered(Filter::FailsafeCopy), byFlag(&Entry::m_Protect)},
        {"Create Backup", asFiltered(Filter::CreateBackup), byFlag(&Entry::m_Backup)},
        {"Never Remove", asFiltered(Filter::NeverRemove), byFlag(&Entry::m_NoRemove)},
        {"Shared", asFiltered(Filter::Shared), byFlag(&Entry::m_Shared)},
        {"Register COM", asFiltered(Filter::RegisterCOM), byFlag(&Entry::m_RegOCX)},
        {"Register TypeLib", asFiltered(Filter::RegisterTypeLib), byFlag(&Entry::m_RegTLB)},
        {"Register TTF", ttfText, {}},
        {"Disable CRC Check", asFiltered(Filter::DisableCRCCheck), byFlag(&Entry::m_NoCRC)},
        {"Install Attributes", asFiltered(Filter::InstallAttributes), {}},
        {"Date", dateText,
         [](const Entry &a, const Entry &b) { return order(a.m_TmModify, b.m_TmModify); }},
        {"Product Ver", asFiltered(Filter::ProductVersion),
         [](const Entry &a, const Entry &b) {
             // The LS half counts only when the MS halves are equal: MS 1, LS 9 sorts before MS 2,
             // LS 0.
             const int ms = order(a.m_ProdVerMS, b.m_ProdVerMS);
             return ms ? ms : order(a.m_ProdVerLS, b.m_ProdVerLS);
         }},
        {"File Ver", asFiltered(Filter::FileVersion),
         [](const Entry &a, const Entry &b) {
             const int ms = order(a.m_FileVerMS, b.m_FileVerMS);
             return ms ? ms : order(a.m_FileVerLS, b.m_FileVerLS);
         }},
        {"Description", asFiltered(Filter::Description), {}},
        {"Overwrite", asFiltered(Filter::Overwrite), {}},
        {"Build Configurations", asFiltered(Filter::BuildConfigurations), {}},
        {"OS Condition",
         [](const Entry &e) {
             // The text is for display only: the comparison below gives 0 for every pair, so this
             // column sets no order.
             return withoutTrailingCommas(Filter::RenderProperty(e, Filter::OSConditionText));
         },
         [](const Entry &, const Entry &) { return 0; }},
        {"Script Condition", asFiltered(Filter::ScriptCondition), {}},
        {"Status", asFiltered(Filter::Status), {}},
        {"Extension", asFiltered(Filter::FileExtension), {}},
    };
    return table;
}

const Column *findColumn(std::string_view name)
{
    const auto &table = columns();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Column &c) { return c.name == name; });
    // The pointer leads into the static table, so callers may keep it but do not own it.
    return found == table.end() ? nullptr : &*found;
}

} // namespace

namespace pm {

const std::vector<std::string_view> &fileListColumnNames()
{
    // Collected once, in table order. The views point at string literals, so they remain valid for
    // the whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Column &c : columns())
            all.push_back(c.name);
        return all;
    }();
    return names;
}

bool isFileListColumn(std::string_view name)
{
    return findColumn(name) != nullptr;
}

std::string fileListCellText(std::string_view name, const CSetupFileData &entry)
{
    const Column *column = findColumn(name);
    return column ? column->text(entry) : std::string();
}

std::string shownCellText(std::string text)
{
    constexpr std::size_t kLimit = 254;
    std::size_t characters = 0;
    // Counts UTF-8 characters and not bytes, and cuts just before the 255th so that none is split.
    // With 300 two-byte characters the cut falls at byte 508, leaving 254 whole ones; a text of
    // 254 or fewer is returned unchanged.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kLimit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

} // namespace pm

int CompareFileEntries(const CSetupFileData &first, const CSetupFileData &second,
                       const CDVColumnData &column)
{
    const Column *c = findColumn(column.m_Text);
    if (!c)
        return 0;
    // Without its own comparison a column is ordered by its cell text, ignoring case. The full
    // text is used, not the form shortened by shownCellText.
    const int result = c->compare ? c->compare(first, second)
                                  : orderText(c->text(first), c->text(second));
    // Negating swaps -1 and 1 and leaves 0 alone, so equal entries stay equal in both directions.
    return column.m_SortAsc ? result : -result;
}

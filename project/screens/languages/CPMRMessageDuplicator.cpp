/*
 * Renumbers message texts by reading them from a snapshot of the tables and writing them to the
 * owner's live tables under new ids. FormatMessageId builds both ids of a copy. DuplicateMessages
 * drives two selectors side by side, one over the snapshot and one over the owner's list, because
 * reading and writing both go through the selected table.
 */
#include "project/screens/languages/CPMRMessageDuplicator.h"

#include "project/screens/languages/CStaticLanguageManager.h"

#include "foundation/text/CrtNumbers.h"

#include <algorithm>
#include <cstdlib>

std::string FormatMessageId(const std::string &format, int number)
{
    std::string result;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool zeroPad = false;
        bool leftAlign = false;
        for (; j < format.size() && (format[j] == '0' || format[j] == '-'); ++j)
            (format[j] == '0' ? zeroPad : leftAlign) = true;
        // Digits are taken while the width is below 100, so it cannot pass 999. In "%1234d"
        // reading stops at 123, the 4 is then seen as the conversion, and the whole text is kept
        // as it stands.
        std::size_t width = 0;
        for (; j < format.size() && format[j] >= '0' && format[j] <= '9' && width < 100; ++j)
            width = width * 10 + static_cast<std::size_t>(format[j] - '0');
        // A precision ("%.3d") is the least number of digits, as printf has it.
        bool hasPrecision = false;
        std::size_t precision = 0;
        if (j < format.size() && format[j] == '.') {
            hasPrecision = true;
            for (++j; j < format.size() && format[j] >= '0' && format[j] <= '9' && precision < 100; ++j)
                precision = precision * 10 + static_cast<std::size_t>(format[j] - '0');
        }
        const char conversion = j < format.size() ? format[j] : '\0';
        // Only the "%" is written here and i stays put, so the characters after it follow as plain
        // text. A second conversion ends here too: "%d_%d" with 7 gives "7_%d".
        if (filled || (conversion != 'd' && conversion != 'i' && conversion != 'u')) {
            result += '%';
            continue;
        }
        filled = true;
        // Widening to long long before std::abs keeps the lowest int valid, whose positive value
        // does not fit an int.
        std::string digits = conversion == 'u'
                                 ? pm::formatUInt(static_cast<unsigned>(number))
                                 : pm::formatUInt(static_cast<unsigned>(std::abs(
                                       static_cast<long long>(number))));
        if (hasPrecision) {
            if (digits.size() < precision)
                digits.insert(0, precision - digits.size(), '0');
            // A precision switches zero padding off, as in printf: "%05.3d" with 7 gives "007"
            // with two spaces before it.
            zeroPad = false;
        }
        // The sign is kept apart so that zeros go between it and the digits, while spaces go
        // before it. With -42, "%05d" gives "-0042" and "%-5d" gives "-42" followed by two spaces.
        std::string sign = conversion != 'u' && number < 0 ? "-" : "";
        const std::size_t length = sign.size() + digits.size();
        if (length < width) {
            const std::size_t pad = width - length;
            if (leftAlign)
                digits += std::string(pad, ' ');
            else if (zeroPad)
                digits.insert(0, pad, '0');
            else
                sign.insert(0, pad, ' ');
        }
        result += sign + digits;
        // j is at the conversion letter, and the loop's own step then moves past it.
        i = j;
    }
    return result;
}

void CPMRMessageDuplicator::DuplicateMessages(CXmlDocument &source, CStaticLanguageManager *owner,
                                              int count, const std::vector<int> &oldNumbers,
                                              const std::vector<int> &newNumbers,
                                              const std::vector<std::string> &formats)
{
    if (!owner)
        return;
    CPMRLanguageFileList snapshot;
    ReadLanguageFileList(source, snapshot);
    // This selector points into snapshot, which therefore has to outlive it.
    CStaticLanguageManager before(&snapshot);

    CPMRLanguageFile *const remembered = owner->GetSelectedLanguage();
    if (CPMRLanguageFileList *languages = owner->GetLanguageList()) {
        // The smallest of the three sizes keeps both index reads in range, and a negative count
        // means no items.
        const std::size_t items = std::min({static_cast<std::size_t>(count < 0 ? 0 : count),
                                            oldNumbers.size(), newNumbers.size()});
        for (const auto &file : *languages) {
            // The snapshot's table of the language, else its default table; a
            // language it serves with neither keeps the texts it has.
            CPMRLanguageFile *from =
                before.FindLanguage(file->m_map.m_primary, file->m_map.m_secondary);
            if (!from)
                from = before.FindDefaultLanguage();
            if (!from)
                continue;
            owner->SelectLanguageFile(file.get());
            before.SelectLanguageFile(from);
            for (std::size_t k = 0; k < items; ++k) {
                for (const std::string &format : formats) {
                    // Item numbers start at 0 and message ids at 1: old number 4 with
                    // "IDS_CTRL_BUTTON_%02d" reads "IDS_CTRL_BUTTON_05".
                    const std::string oldId = FormatMessageId(format, oldNumbers[k] + 1);
                    const std::string newId = FormatMessageId(format, newNumbers[k] + 1);
                    owner->SetMessage(newId, before.GetMessage(oldId));
                }
            }
        }
    }
    owner->SelectLanguageFile(remembered);
}

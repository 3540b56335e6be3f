/*
 * Builds the value lists of the setup file page and checks its fields. Lists and checks that
 * concern compression take their limits from CCompressionType, with the type normalized first.
 * setupFileProblem reports the first failure it meets, together with the field it belongs to, and
 * uses customSegmentBytes for the size limit.
 */
#include "desktop/settings/core/build/SetupFileRules.h"

#include "project/build/CCompressionType.h"

#include <limits>

namespace pm {

std::vector<ValueListEntry> dictionarySizeEntries()
{
    // The codes are powers of two: 2^16 bytes is 64 KB and 2^20 is 1 MB. The codes 17 to 19 are
    // not offered, so this entry stands apart from the loop.
    std::vector<ValueListEntry> entries{{"64 KB", 16}};
    for (std::int32_t code = 20; code <= 30; ++code)
        entries.push_back({CCompressionType::DictionarySizeText(code), code});
    return entries;
}

std::vector<ValueListEntry> wordSizeEntries()
{
    std::vector<ValueListEntry> entries;
    for (std::int32_t size : {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 273})
        entries.push_back({std::to_string(size), size});
    return entries;
}

std::vector<ValueListEntry> cpuThreadEntries(std::int32_t compressionType)
{
    std::vector<ValueListEntry> entries;
    const std::int32_t max =
        CCompressionType::MaxCPUThreads(CCompressionType::NormalizeType(compressionType));
    for (std::int32_t n = 1; n <= max; ++n)
        entries.push_back({std::to_string(n), n});
    return entries;
}

std::int32_t shownCpuThreads(std::int32_t compressionType, std::int32_t threads)
{
    const std::int32_t type = CCompressionType::NormalizeType(compressionType);
    if (threads < 1 || threads > CCompressionType::MaxCPUThreads(type))
        return CCompressionType::DefaultCPUThreads(type);
    return threads;
}

bool customSegmentBytes(std::int64_t size, std::int32_t unit, std::int64_t &bytes)
{
    // Units other than 1 and 2 count as plain bytes.
    const std::int64_t factor = unit == 2 ? 1024 * 1024 : unit == 1 ? 1024 : 1;
    // Dividing the limit instead of multiplying the size finds the overflow before it happens.
    // `bytes` is left untouched on failure.
    if (size > std::numeric_limits<std::int64_t>::max() / factor)
        return false;
    bytes = size * factor;
    return true;
}

SetupFileProblem setupFileProblem(const SetupFileValues &values)
{
    if (values.outputFolder.empty())
        return {SetupFileField::OutputFolder, "The output folder cannot be empty."};
    if (values.fileName.empty())
        return {SetupFileField::FileName, "The setup filename cannot be empty."};
    // The expanded name is tested because that is the text after the constants have been replaced.
    if (values.expandedFileName.find_first_of("\\/:*?\"<>|") != std::string_view::npos)
        return {SetupFileField::FileName,
                "The setup filename contains one or more of the following invalid "
                "characters:\r\n\\, /, :, *, ?, \", <, >, |"};
    // The custom size is ignored in other segment modes, so a leftover value there cannot block
    // the page.
    if (values.segmentMode != 5)
        return {};
    if (values.customSize <= 0)
        return {SetupFileField::CustomSize, "Custom size must be greater than 0 bytes."};
    std::int64_t bytes = 0;
    // The conversion runs first, so `bytes` is compared only once it is set. With unit 2, 2047
    // gives 2146435072 and passes, while 2048 gives exactly 2147483648 and is refused.
    if (!customSegmentBytes(values.customSize, values.customUnit, bytes) ||
        bytes >= 2147483648LL)
        return {SetupFileField::CustomSize, "Custom size must be less than 2 GB"};
    return {};
}

} // namespace pm

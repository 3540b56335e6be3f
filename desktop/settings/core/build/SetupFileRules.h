#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// One entry of the Setup File page's lists: its text and the value it stands for.
struct ValueListEntry {
    std::string text;
    std::int32_t value = 0;
};

// "64 KB" 16, "1 MB" 20 ... "1 GB" 30: the dictionary sizes by their code.
std::vector<ValueListEntry> dictionarySizeEntries();
// "8" ... "273", each with its number.
std::vector<ValueListEntry> wordSizeEntries();
// "1" to the thread maximum of the compression type, each with its number.
std::vector<ValueListEntry> cpuThreadEntries(std::int32_t compressionType);
// The thread count the list shows for `threads`: the type's default when it
// is above the type's maximum or below 1.
std::int32_t shownCpuThreads(std::int32_t compressionType, std::int32_t threads);

// The custom size and unit enabled only for custom segments.
inline bool customSegmentFieldsEnabled(std::int32_t segmentMode) { return segmentMode == 5; }

// The custom segment size in bytes (unit 0 bytes, 1 KB, 2 MB); false when it
// does not fit 64 bits.
bool customSegmentBytes(std::int64_t size, std::int32_t unit, std::int64_t &bytes);

// The field of the Setup File page a refusal points at.
enum class SetupFileField { None, OutputFolder, FileName, CustomSize };

struct SetupFileProblem {
    SetupFileField field = SetupFileField::None;
    std::string text;
    bool ok() const { return field == SetupFileField::None; }
};

// What the page checks when it is left or the sheet is accepted.
// `expandedFileName` is the setup file name after its design-time constants
// were expanded; the stored name keeps them.
struct SetupFileValues {
    std::string_view outputFolder;
    std::string_view fileName;
    std::string_view expandedFileName;
    std::int32_t segmentMode = 0;
    std::int64_t customSize = 0;
    std::int32_t customUnit = 0;
};
SetupFileProblem setupFileProblem(const SetupFileValues &values);

} // namespace pm

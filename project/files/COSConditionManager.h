#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

namespace pm {
class Archive;
}

// The Windows versions and service packs something applies to: file entries
// and the system requirements each carry one, and the setup's engine tests it
// on the end user's machine. Word 0 holds the "all future systems" flag in bit
// 15; word 1 holds the four earliest systems in four bits each; words 2 to 9
// hold one system each, bit n standing for service pack n (bit 0: none) and
// the bits above the last known service pack for those still to come.
using OSCondition = std::vector<std::uint16_t>;

// The operations on conditions and the texts that describe them. It holds no
// condition itself; make one wherever conditions are edited, tested or shown.
// No operation touches a word beyond the end of the condition.
class COSConditionManager
{
public:
    // System ids; the low 12 bits of an operation code.
    enum OSId : int {
        Unknown = 0,
        Win95 = 1,
        Win98 = 2,
        WinME = 3,
        WinNT3 = 4,
        WinNT4 = 5,
        Win2000 = 6,
        WinXP = 7,
        WinServer2003 = 8,
        WinVista = 9,
        WinServer2008 = 10,
        Win7 = 11,
        WinServer2008R2 = 12,
    };
    // Codes that stand for the whole condition, and the future-systems flag.
    enum Code : int {
        CodeNone = 0x1000,
        CodeAll = 0x2000,
        CodeAny = 0x3000,
        CodeFuture = 0x8000,
    };
    // Indexes of the display texts beyond the system names.
    enum TextIndex : int {
        TextUnknown = 0,
        TextAnyFuture = 13,
        TextNone = 14,
        TextAll = 15,
        TextServicePack = 20,
        TextNoServicePack = 21,
        TextOrNewer = 22,
        TextCount = 23,
    };
    // Words of a condition as owners keep it.
    static constexpr std::size_t kWordCount = 10;

    COSConditionManager();
    virtual ~COSConditionManager() = default;

    // The text of index 0 or 7 to 22; "" for any other index.
    std::string GetName(int index) const;
    // Changes only the texts GetName gives.
    void SetName(int index, std::string_view text);

    // Everything selected, future systems included.
    void SetAll(OSCondition &cond) const;
    // Nothing selected; bits of word 0 other than the future flag stay.
    void ClearAll(OSCondition &cond) const;
    // Select or deselect the service packs `mask` of the system `code`; a code
    // with bit 15 also sets or clears the future flag. Selecting a service pack
    // that lies among a system's future ones selects all of those.
    void Set(OSCondition &cond, int code, std::uint16_t mask) const;
    void Clear(OSCondition &cond, int code, std::uint16_t mask) const;
    // Every bit of the mask selected, or at least one of them.
    bool IsSet(const OSCondition &cond, int code, std::uint16_t mask) const;
    bool IsAnySet(const OSCondition &cond, int code, std::uint16_t mask) const;
    // Only Windows XP and later count here; the earliest systems do not.
    bool IsAll(const OSCondition &cond) const;
    bool IsNone(const OSCondition &cond) const;
    bool IsAny(const OSCondition &cond) const;

    // Gives the condition `count` words and brings it into its one valid form:
    // added words follow the future flag, the early systems are fully selected
    // and Windows XP keeps only "SP2", "SP3" and "future service packs".
    void Resize(OSCondition &cond, std::size_t count) const;
    // The condition every new owner starts with: everything selected.
    OSCondition MakeDefault() const;

    // The condition as display lines ("All", "None", "Windows XP SP2 (or
    // newer)", ...); the list is emptied first. Returns the number of lines.
    int GetDescription(const OSCondition &cond, std::vector<std::string> &lines) const;
    // Appends the lines of one system, listing service packs up to
    // `highestServicePack`; returns how many it added.
    int DescribeOSRange(std::vector<std::string> &lines, const OSCondition &cond, int id,
                        int nameIndex, int highestServicePack) const;

    // "OSCond" with one "OS" child per word, added after the current child.
    static bool WriteXml(CXmlDocument &doc, const OSCondition &cond);
    // Reads "OSCond" among the current element's children and normalizes the
    // condition to 10 words; without the element the condition stays as it was.
    bool ReadXml(CXmlDocument &doc, OSCondition &cond) const;
    // Archive form: the word array. Loading normalizes it to 10 words.
    void Serialize(pm::Archive &ar, OSCondition &cond) const;

private:
    std::string servicePackText(int number) const;

    std::array<std::string, TextCount> m_names;
};

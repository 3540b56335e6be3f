/*
 * Edits, tests, describes and stores operating system conditions, which are arrays of 16-bit
 * words. Word 0 carries the flag for future systems, word 1 is shared by the four earliest
 * systems, and each later system has a word of its own whose bits stand for service packs. Set,
 * Clear, IsSet and IsAnySet take a code and a mask and go through locate to find the word and fit
 * the mask to it. Resize brings a condition to its full length and normal form, so the loading
 * methods finish with it.
 */
#include "project/files/COSConditionManager.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

static constexpr std::uint16_t kFutureFlag = 0x8000;
// As a mask it means the whole system, and Set and Clear then skip their separate handling of
// future packs.
static constexpr std::uint16_t kAllPacks = 0xFFFF;
// Windows XP's word: the only choices it keeps are SP2, SP3 and the packs to come.
static constexpr std::size_t kXPWord = 4;
// Bit k stands for service pack k, so SP2 is bit 2 and SP3 is bit 3; bit 0 means no service pack.
static constexpr std::uint16_t kXPServicePack2 = 0x0004;
static constexpr std::uint16_t kXPServicePack3 = 0x0008;
// Bit 4 and bits 8 to 15. They count as one choice, so Resize keeps them only when all of them are
// set.
static constexpr std::uint16_t kXPFuturePacks = 0xFF10;

// The bits of each system's word that stand for service packs still to come.
static std::uint16_t futureMask(int id)
{
    // Indexed by system id. The entries for ids 1 to 4 lie inside that system's four bits of the
    // shared word, for example 0x0E00 for id 3.
    static constexpr std::uint16_t masks[] = {0,      0x0008, 0x00C0, 0x0E00, 0xE000,
                                              0xFF80, 0xFFE0, 0xFF10, 0xFFF8, 0x8000,
                                              0x8000, 0x8000, 0x8000};
    // An unknown id gets 0, which makes the handling of future packs do nothing.
    return id >= 0 && id <= COSConditionManager::WinServer2008R2 ? masks[id] : 0;
}

static std::size_t wordIndex(int id)
{
    // Id 0 is no system; locate turns word 0 down.
    if (id == 0)
        return 0;
    if (id <= COSConditionManager::WinNT3)
        return 1;
    // Ids 1 to 4 share word 1, so id 5 lands in word 2 and Windows XP, id 7, in word 4, which is
    // kXPWord.
    return static_cast<std::size_t>(id - 3);
}

// The four earliest systems share word 1, four bits each. A mask for one of
// them must lie inside its group or be one of the masks that mean "no service
// pack" (1), "future service packs" (0x8000) or "all" (0xFFFF), which are
// moved into the group. False for any other mask.
static bool mapSharedMask(int id, std::uint16_t &mask)
{
    // For id 3 the shift is 8 and the group 0x0F00: mask 1 becomes 0x0100, 0x8000 becomes 0x0E00
    // and 0xFFFF becomes 0x0F00.
    const int shift = 4 * (id - 1);
    const std::uint16_t group = static_cast<std::uint16_t>(0x000F << shift);
    switch (mask) {
    case 0:
        return true;
    case 1:
        mask = static_cast<std::uint16_t>(0x0001 << shift);
        return true;
    case kFutureFlag:
        mask = futureMask(id);
        return true;
    case kAllPacks:
        mask = group;
        return true;
    default:
        // A mask already in place passes unchanged: 0x0200 is accepted for id 3 but refused for id
        // 2, whose group is 0x00F0.
        return (mask & ~group) == 0;
    }
}

// The word a code and mask select, with the mask as it applies to that word;
// false when the code names no word inside the condition or the mask cannot
// apply.
static bool locate(const OSCondition &cond, int id, std::uint16_t &mask, std::size_t &index)
{
    index = wordIndex(id);
    if (index == 0)
        return false;
    if (index == 1 && !mapSharedMask(id, mask))
        return false;
    // This bound covers short conditions and ids beyond the last system, so callers may index the
    // word without a check of their own.
    return index < cond.size();
}

static bool futureFlag(const OSCondition &cond)
{
    return !cond.empty() && (cond[0] & kFutureFlag) != 0;
}

COSConditionManager::COSConditionManager()
{
    m_names[TextUnknown] = "Unknown";
    m_names[WinXP] = "Windows XP";
    m_names[WinServer2003] = "Windows Server 2003";
    m_names[WinVista] = "Windows Vista";
    m_names[WinServer2008] = "Windows Server 2008";
    m_names[Win7] = "Windows 7";
    m_names[WinServer2008R2] = "Windows Server 2008 R2";
    m_names[TextAnyFuture] = "Any Future OS";
    m_names[TextNone] = "None";
    m_names[TextAll] = "All";
    m_names[16] = "a";
    m_names[17] = "b";
    m_names[18] = "c";
    m_names[19] = "SE";
    // Starts with a space because it is appended directly to a system name; servicePackText fills
    // in the number.
    m_names[TextServicePack] = " SP%d";
    m_names[TextNoServicePack] = " (No SP)";
    m_names[TextOrNewer] = " (or newer)";
}

// Ids 1 to 6, the systems before Windows XP, have no text: GetName gives an empty string for them
// and SetName ignores them. The same test keeps other indexes out of the array.
static bool isNamedIndex(int index)
{
    return index == 0 || (index >= 7 && index < COSConditionManager::TextCount);
}

std::string COSConditionManager::GetName(int index) const
{
    return isNamedIndex(index) ? m_names[static_cast<std::size_t>(index)] : std::string();
}

void COSConditionManager::SetName(int index, std::string_view text)
{
    if (isNamedIndex(index))
        m_names[static_cast<std::size_t>(index)] = text;
}

// Word 0 is assigned the flag alone, while the other words get every bit.
void COSConditionManager::SetAll(OSCondition &cond) const
{
    for (std::size_t i = 0; i < cond.size(); ++i)
        cond[i] = i == 0 ? kFutureFlag : kAllPacks;
}

// Only the future flag is taken out of word 0; its other bits stay. The early systems are cleared
// too, until the next Resize selects them again.
void COSConditionManager::ClearAll(OSCondition &cond) const
{
    for (std::size_t i = 0; i < cond.size(); ++i)
        cond[i] = i == 0 ? static_cast<std::uint16_t>(cond[0] & ~kFutureFlag) : 0;
}

// Adds to the selection and does not take anything away, except for CodeNone. An empty condition
// is first made the default, in which everything is selected.
void COSConditionManager::Set(OSCondition &cond, int code, std::uint16_t mask) const
{
    if (cond.empty())
        Resize(cond, kWordCount);
    if (code == 0)
        return;
    if (code == CodeNone) {
        ClearAll(cond);
        return;
    }
    if (code == CodeAll) {
        SetAll(cond);
        return;
    }
    // The future flag is a bit that can be combined with a system id in the low 12 bits. With the
    // flag alone the id is 0, and locate ends the call.
    if (code & CodeFuture)
        cond[0] |= kFutureFlag;
    const int id = code & 0x0FFF;
    std::uint16_t bits = mask;
    std::size_t index = 0;
    if (!locate(cond, id, bits, index))
        return;
    cond[index] |= bits;
    if (mask == kAllPacks)
        return;
    const std::uint16_t future = futureMask(id);
    // For these early systems any pack brings the future packs along: id 2 with mask 0x0020 ends
    // up with 0x00E0.
    if (id >= Win95 && id <= WinNT4) {
        if (mask != 0)
            cond[index] |= future;
    } else if (mask & future) {
        // Future packs are selected as a unit, so touching one of their bits sets them all: mask
        // 0x0008 for Windows Server 2003 sets 0xFFF8.
        cond[index] |= future;
    }
}

// The counterpart of Set, with the same rules for future packs. CodeAny clears everything just as
// CodeAll does, and CodeNone changes nothing.
void COSConditionManager::Clear(OSCondition &cond, int code, std::uint16_t mask) const
{
    if (cond.empty())
        Resize(cond, kWordCount);
    if (code == 0 || code == CodeNone)
        return;
    if (code == CodeAll || code == CodeAny) {
        ClearAll(cond);
        return;
    }
    if (code & CodeFuture)
        cond[0] &= static_cast<std::uint16_t>(~kFutureFlag);
    const int id = code & 0x0FFF;
    std::uint16_t bits = mask;
    std::size_t index = 0;
    if (!locate(cond, id, bits, index))
        return;
    cond[index] &= static_cast<std::uint16_t>(~bits);
    if (mask == kAllPacks)
        return;
    const std::uint16_t future = futureMask(id);
    if (id >= Win95 && id <= WinNT4) {
        if (mask != 0)
            cond[index] &= static_cast<std::uint16_t>(~future);
    } else if (mask & future) {
        // One future bit takes the whole unit away: 0xFFFF for Windows Server 2003 with mask
        // 0x0008 cleared becomes 0x0007.
        cond[index] &= static_cast<std::uint16_t>(~future);
    }
}

// Looks only at Windows XP and later, since Resize keeps the earlier systems selected anyway. The
// future flag is not consulted.
bool COSConditionManager::IsAll(const OSCondition &cond) const
{
    if (cond.size() < 2)
        return false;
    for (std::size_t i = kXPWord; i < cond.size(); ++i) {
        if (cond[i] != kAllPacks)
            return false;
    }
    return true;
}

// The early systems must be left out here: Resize always selects them, so counting them would make
// the answer false for every condition of full length.
bool COSConditionManager::IsNone(const OSCondition &cond) const
{
    if (cond.size() < 2 || futureFlag(cond))
        return false;
    for (std::size_t i = kXPWord; i < cond.size(); ++i) {
        if (cond[i] != 0)
            return false;
    }
    return true;
}

// The opposite of IsNone for two words or more; below that, both are false.
bool COSConditionManager::IsAny(const OSCondition &cond) const
{
    if (cond.size() < 2)
        return false;
    if (futureFlag(cond))
        return true;
    for (std::size_t i = kXPWord; i < cond.size(); ++i) {
        if (cond[i] != 0)
            return true;
    }
    return false;
}

// True only if every bit of the mask is set, so a mask of 0 is true for any system that has a
// word. The future flag is tested only when the code is exactly CodeFuture, not when it is
// combined with a system.
bool COSConditionManager::IsSet(const OSCondition &cond, int code, std::uint16_t mask) const
{
    switch (code) {
    case 0:
        return false;
    case CodeNone:
        return IsNone(cond);
    case CodeAll:
        return IsAll(cond);
    case CodeAny:
        return IsAny(cond);
    case CodeFuture:
        return futureFlag(cond);
    default:
        break;
    }
    std::size_t index = 0;
    if (!locate(cond, code & 0x0FFF, mask, index))
        return false;
    return (cond[index] & mask) == mask;
}

// One common bit is enough, so a mask of 0 gives false. CodeAll is answered like CodeAny.
bool COSConditionManager::IsAnySet(const OSCondition &cond, int code, std::uint16_t mask) const
{
    switch (code) {
    case 0:
    case CodeNone:
        return false;
    case CodeAll:
    case CodeAny:
        return IsAny(cond);
    case CodeFuture:
        return futureFlag(cond);
    default:
        break;
    }
    std::size_t index = 0;
    if (!locate(cond, code & 0x0FFF, mask, index))
        return false;
    return (cond[index] & mask) != 0;
}

// Sets the length and then restores the rules the other methods count on: early systems full, and
// the Windows XP word reduced to the choices it keeps.
void COSConditionManager::Resize(OSCondition &cond, std::size_t count) const
{
    std::size_t oldSize = cond.size();
    cond.resize(count);
    if (cond.empty())
        return;
    // A condition made from nothing starts with the future flag, so the fill below selects all its
    // words. Word 0 counts as existing and is not overwritten.
    if (oldSize == 0) {
        cond[0] = kFutureFlag;
        oldSize = 1;
    }
    // Systems that a shorter condition did not know are treated as future ones: growing from 8 to
    // 10 words sets words 8 and 9 to 0xFFFF if the flag is on, and to 0 if not.
    const std::uint16_t added = futureFlag(cond) ? kAllPacks : 0;
    for (std::size_t i = oldSize; i < count; ++i)
        cond[i] = added;

    // Every early system is always fully selected.
    for (int id = Win95; id <= Win2000; ++id) {
        // The condition is not empty at this point, so Clear and Set do not call back into Resize.
        // Words beyond a short condition are skipped by locate.
        Clear(cond, id, kAllPacks);
        Set(cond, id, kAllPacks);
    }

    if (cond.size() > kXPWord) {
        std::uint16_t &xp = cond[kXPWord];
        const bool sp2 = (xp & kXPServicePack2) == kXPServicePack2;
        const bool sp3 = (xp & kXPServicePack3) == kXPServicePack3;
        const bool future = (xp & kXPFuturePacks) == kXPFuturePacks;
        // All three choices together become the full word, because IsAll compares with 0xFFFF.
        // Otherwise stray bits are dropped: 0x000F becomes 0x000C, and 0x8004 becomes 0x0004.
        if (sp2 && sp3 && future) {
            xp = kAllPacks;
        } else {
            xp = static_cast<std::uint16_t>((sp2 ? kXPServicePack2 : 0)
                                            | (sp3 ? kXPServicePack3 : 0)
                                            | (future ? kXPFuturePacks : 0));
        }
    }
}

OSCondition COSConditionManager::MakeDefault() const
{
    OSCondition cond;
    Resize(cond, kWordCount);
    return cond;
}

// Only the first %d is replaced; a text set without one is used as it is.
std::string COSConditionManager::servicePackText(int number) const
{
    std::string text = m_names[TextServicePack];
    const std::size_t at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, pm::formatInt(number));
    return text;
}

// Appends the lines for one system and returns how many it added, which is 0 when nothing is
// selected. A fully selected system gets its bare name.
int COSConditionManager::DescribeOSRange(std::vector<std::string> &lines, const OSCondition &cond,
                                         int id, int nameIndex, int highestServicePack) const
{
    const std::string name = GetName(nameIndex);
    if (IsSet(cond, id, kAllPacks)) {
        lines.push_back(name);
        return 1;
    }
    const std::size_t before = lines.size();
    const std::size_t index = wordIndex(id);
    // A word beyond the condition reads as 0, so a short condition yields no packs.
    const std::uint16_t word = index < cond.size() ? cond[index] : 0;
    auto selected = [word](int bit) { return bit >= 0 && bit < 16 && (word >> bit & 1) != 0; };
    // Windows Server 2008 came out with service pack 1 built in: its bit 1 is SP2.
    const int first = id == WinServer2008 ? 2 : 1;
    const int highest = highestServicePack;

    // Bit 15 belongs to the future packs of every system from Windows NT 4 on, so it tells whether
    // the range is open at the top.
    if (id == WinNT4 || selected(15)) {
        int last = highest;
        // Steps down over the unbroken run of selected packs at the top, which the closing line
        // covers. Windows Server 2003 with bits 2 to 15 stops at 1 and gives only "SP2 (or
        // newer)"; Windows XP with 0xFF14 stays at 3 and gives "SP2" and "SP4 (or newer)".
        while (last > 0 && selected(last))
            --last;
        if (selected(0))
            lines.push_back(name + m_names[TextNoServicePack]);
        for (int k = 1; k <= last; ++k) {
            if (selected(k))
                lines.push_back(name + servicePackText(first + k - 1));
        }
        // The packs of this system begin at SP2, so a run that reaches down to bit 1 must not be
        // named SP1: 0x8006 gives "SP2 (or newer)".
        if (id == WinServer2008 && last == 0)
            last = 1;
        // Windows NT 4 has no line when its highest pack is not selected, and no "(or newer)" when
        // that pack is the only one in the run. The other systems always get the closing line:
        // 0x8001 for Windows 7 gives "(No SP)" and "SP1 (or newer)".
        if (id != WinNT4 || last != highest) {
            const bool openEnded = id != WinNT4 || last != highest - 1;
            lines.push_back(name + servicePackText(last + 1)
                            + (openEnded ? m_names[TextOrNewer] : std::string()));
        }
    } else {
        if (selected(0))
            lines.push_back(name + m_names[TextNoServicePack]);
        for (int k = 1; k <= highest; ++k) {
            if (selected(k))
                lines.push_back(name + servicePackText(first + k - 1));
        }
    }
    return static_cast<int>(lines.size() - before);
}

// Replaces the lines and returns their number, which is at least 1. All and None are answered with
// a single line before the systems are looked at one by one.
int COSConditionManager::GetDescription(const OSCondition &cond,
                                        std::vector<std::string> &lines) const
{
    lines.clear();
    if (IsAll(cond)) {
        lines.push_back(m_names[TextAll]);
        return 1;
    }
    if (IsNone(cond)) {
        lines.push_back(m_names[TextNone]);
        return 1;
    }
    static constexpr struct
    {
        int id;
        // The highest pack bit listed singly; 0 leaves only the lines for no service pack and for
        // newer ones. The table's order is the order of the lines.
        int highestServicePack;
    } listed[] = {{WinXP, 3},         {WinServer2003, 2}, {WinVista, 2},
                  {WinServer2008, 2}, {Win7, 0},          {WinServer2008R2, 0}};
    for (const auto &system : listed)
        DescribeOSRange(lines, cond, system.id, system.id, system.highestServicePack);
    // Setting this text to an empty string suppresses the line.
    if (futureFlag(cond) && !m_names[TextAnyFuture].empty())
        lines.push_back(m_names[TextAnyFuture]);
    // Reached, for instance, by an empty condition, which counts neither as all nor as none.
    if (lines.empty()) {
        lines.push_back(m_names[TextUnknown]);
        return 1;
    }
    return static_cast<int>(lines.size());
}

bool COSConditionManager::WriteXml(CXmlDocument &doc, const OSCondition &cond)
{
    if (!doc.AddElementEx("OSCond", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    bool ok = true;
    // The words carry no index, so their order is their meaning, and writing stops at the first
    // one that fails. Each is written as a decimal number, 0xFFFF as 65535.
    for (std::uint16_t word : cond) {
        if (!doc.AddElementEx("OS", pm::formatUInt(word), CXmlDocument::AddAsChild)) {
            ok = false;
            break;
        }
    }
    // Left even after a failure, so the caller's cursor is back where it was.
    doc.LeaveElement();
    return ok;
}

// Without the element it returns false and leaves the condition untouched.
bool COSConditionManager::ReadXml(CXmlDocument &doc, OSCondition &cond) const
{
    if (!FindXmlElement(doc, "OSCond") || !doc.EnterElement())
        return false;
    cond.clear();
    while (doc.FindNextChildElement("OS"))
        cond.push_back(static_cast<std::uint16_t>(pm::crtAtoi(doc.GetChildText())));
    doc.LeaveElement();
    // The file may hold any number of words: missing ones are filled in according to the future
    // flag and extra ones are cut off. An element without words gives the default condition.
    Resize(cond, kWordCount);
    return true;
}

// Stores the words as they are; only loading brings them to the full length and normal form, so
// images with shorter conditions can be read.
void COSConditionManager::Serialize(pm::Archive &ar, OSCondition &cond) const
{
    if (ar.isStoring()) {
        ar.writeWordArray(cond);
    } else {
        ar.readWordArray(cond);
        Resize(cond, kWordCount);
    }
}

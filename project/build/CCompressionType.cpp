/*
 * Holds a compression setting: the type, a dictionary size code, a word size and a thread count.
 * The constructor stores its arguments unchecked, while the setters reject or replace values out
 * of range. The type decides the thread limit, so it must be set before the threads. XML carries
 * all four values, the archive only the type, as its setting text.
 */
#include "project/build/CCompressionType.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>
#include <array>

// The position is the type's number: GetSettingText indexes by type and ParseSettingText turns the
// position back into one, so the order must follow the enum.
static constexpr std::array<std::string_view, 4> kSettingTexts = {
    "LZMA_LOW", "LZMA_HIGH", "LZMA2_LOW", "LZMA2_HIGH"};
static constexpr std::array<std::int32_t, 12> kWordSizes = {8,  12, 16,  24,  32,  48,
                                                            64, 96, 128, 192, 256, 273};
// The largest dictionary the encoders are given, whatever the setting.
static constexpr std::uint32_t kDictionaryCap = 128u * 1024 * 1024;
static constexpr std::int32_t kSmallestDictionaryCode = 16;
static constexpr std::int32_t kLargestDictionaryCode = 30;

CCompressionType::CCompressionType(std::int32_t type, std::int32_t dictionaryCode,
                                   std::int32_t wordSize, std::int32_t cpuThreads)
    : m_type(type), m_dictionaryCode(dictionaryCode), m_wordSize(wordSize),
      m_cpuThreads(cpuThreads)
{
}

bool CCompressionType::operator==(const CCompressionType &other) const
{
    return m_type == other.m_type && m_dictionaryCode == other.m_dictionaryCode
        && m_wordSize == other.m_wordSize && m_cpuThreads == other.m_cpuThreads;
}

static bool isLzma2(std::int32_t type)
{
    return type == CCompressionType::Lzma2Low || type == CCompressionType::Lzma2High;
}

std::int32_t CCompressionType::MaxCPUThreads(std::int32_t type)
{
    return isLzma2(type) ? 16 : 2;
}

std::int32_t CCompressionType::DefaultCPUThreads(std::int32_t type)
{
    return isLzma2(type) ? 8 : 2;
}

// Any unknown number becomes LzmaHigh, which also keeps the index into the setting texts within
// bounds.
std::int32_t CCompressionType::NormalizeType(std::int32_t type)
{
    return type == LzmaLow || isLzma2(type) ? type : LzmaHigh;
}

// The code is a power of two: 16 is 64 KB, 20 is 1 MB, 30 is 1 GB. Codes 17 to 19 are not
// accepted.
bool CCompressionType::IsValidDictionaryCode(std::int32_t code)
{
    return code == kSmallestDictionaryCode || (code >= 20 && code <= kLargestDictionaryCode);
}

bool CCompressionType::IsValidWordSize(std::int32_t wordSize)
{
    return std::find(kWordSizes.begin(), kWordSizes.end(), wordSize) != kWordSizes.end();
}

std::string CCompressionType::DictionarySizeText(std::int32_t code)
{
    if (code == kSmallestDictionaryCode)
        return "64 KB";
    // Code 26 gives 1 << 6, so "64 MB".
    if (code >= 20 && code < kLargestDictionaryCode)
        return pm::formatInt(std::int64_t{1} << (code - 20)) + " MB";
    if (code == kLargestDictionaryCode)
        return "1 GB";
    return {};
}

// Steps over the gap, 21 to 20 to 16. Code 16 comes back unchanged, so a loop that steps down must
// stop there itself.
std::int32_t CCompressionType::StepDownDictionaryCode(std::int32_t code)
{
    if (code > 20 && code <= kLargestDictionaryCode)
        return code - 1;
    if (code == 20)
        return kSmallestDictionaryCode;
    return code;
}

// The thread count is not adjusted to the new type; call SetCPUThreads afterwards to apply its
// limit.
void CCompressionType::SetType(std::int32_t type)
{
    m_type = NormalizeType(type);
}

void CCompressionType::SetDictionarySize(std::int32_t code)
{
    if (IsValidDictionaryCode(code))
        m_dictionaryCode = code;
}

void CCompressionType::SetWordSize(std::int32_t wordSize)
{
    if (IsValidWordSize(wordSize))
        m_wordSize = wordSize;
}

// Out of range means the default, not the nearest limit: 20 threads become 8 for LZMA2, and 3
// become 2 for LZMA.
void CCompressionType::SetCPUThreads(std::int32_t threads)
{
    m_cpuThreads = threads;
    if (threads > MaxCPUThreads(m_type) || threads <= 0)
        m_cpuThreads = DefaultCPUThreads(m_type);
}

// Gives 1 for high, 0 for low and -1 for an unknown type, so compare with 1 instead of testing for
// non-zero.
int CCompressionType::IsHighLevel() const
{
    switch (m_type) {
    case LzmaLow:
    case Lzma2Low:
        return 0;
    case LzmaHigh:
    case Lzma2High:
        return 1;
    default:
        return -1;
    }
}

std::uint32_t CCompressionType::GetDictionaryBytes(bool capped) const
{
    // Stays in force for code 16 and for any code outside 20 to 30. The largest shift, 1u << 30,
    // still fits in 32 bits.
    std::uint32_t bytes = 65536;
    if (m_dictionaryCode >= 20 && m_dictionaryCode <= kLargestDictionaryCode)
        bytes = 1u << m_dictionaryCode;
    // The cap equals code 27, so codes 28 to 30 all give 128 MB when capped.
    return capped ? std::min(bytes, kDictionaryCap) : bytes;
}

std::string CCompressionType::GetSettingText() const
{
    return std::string(kSettingTexts[static_cast<std::size_t>(NormalizeType(m_type))]);
}

std::string CCompressionType::GetDictionarySizeText() const
{
    return DictionarySizeText(m_dictionaryCode);
}

void CCompressionType::StepDownDictionarySize()
{
    m_dictionaryCode = StepDownDictionaryCode(m_dictionaryCode);
}

// Matching is exact, and any other text, including an empty one, selects LzmaHigh.
void CCompressionType::ParseSettingText(std::string_view text)
{
    const auto found = std::find(kSettingTexts.begin(), kSettingTexts.end(), text);
    m_type = found == kSettingTexts.end()
        ? LzmaHigh
        : static_cast<std::int32_t>(found - kSettingTexts.begin());
}

bool CCompressionType::WriteXml(CXmlDocument &doc) const
{
    return doc.AddElementEx("CompressionType", {}, CXmlDocument::AddAsChild)
        && doc.SetChildAttribute("CompressionSetting", GetSettingText())
        && doc.SetChildAttributeInt("DictionarySize", m_dictionaryCode)
        && doc.SetChildAttributeInt("WordSize", m_wordSize)
        && doc.SetChildAttributeInt("CPUThreads", m_cpuThreads);
}

bool CCompressionType::ReadXml(CXmlDocument &doc)
{
    if (!FindXmlElement(doc, "CompressionType"))
        return false;
    ParseSettingText(doc.GetChildAttribute("CompressionSetting"));
    // A value the setter rejects, such as 0, leaves the current size in place; the word size
    // behaves the same.
    SetDictionarySize(pm::crtAtoi(doc.GetChildAttribute("DictionarySize")));
    SetWordSize(pm::crtAtoi(doc.GetChildAttribute("WordSize")));
    // After the type: its limit and default apply.
    SetCPUThreads(pm::crtAtoi(doc.GetChildAttribute("CPUThreads")));
    return true;
}

void CCompressionType::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar << GetSettingText();
    } else {
        // Loading changes the type alone; dictionary, word size and threads keep what the object
        // already holds.
        std::string text;
        ar >> text;
        ParseSettingText(text);
    }
}

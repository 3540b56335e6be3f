#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CXmlDocument;

namespace pm {
class Archive;
}

// The compression choice of one build configuration: method and level, the
// dictionary size (as a power of two), the encoder's word size and the number
// of threads it may use. The validating setters keep the values among those
// the encoders accept; the type must be set before the thread count, whose
// limit depends on it.
class CCompressionType
{
public:
    // Type codes, and the setting texts stored for them.
    enum Type : std::int32_t {
        LzmaLow = 0,
        LzmaHigh = 1,
        Lzma2Low = 2,
        Lzma2High = 3,
    };

    // Stores the values as they are.
    CCompressionType(std::int32_t type = LzmaLow, std::int32_t dictionaryCode = 24,
                     std::int32_t wordSize = 32, std::int32_t cpuThreads = 2);
    CCompressionType(const CCompressionType &) = default;
    CCompressionType &operator=(const CCompressionType &) = default;
    virtual ~CCompressionType() = default;

    bool operator==(const CCompressionType &other) const;

    std::int32_t GetType() const { return m_type; }
    // The dictionary code: the power of two of the size in bytes.
    std::int32_t GetDictionarySize() const { return m_dictionaryCode; }
    std::int32_t GetWordSize() const { return m_wordSize; }
    std::int32_t GetCPUThreads() const { return m_cpuThreads; }

    // 0, 2 and 3 are kept; anything else becomes LZMA_HIGH.
    void SetType(std::int32_t type);
    // Only 16 and 20 to 30 are taken; anything else is ignored.
    void SetDictionarySize(std::int32_t code);
    // Only the encoder's word sizes (8 ... 273) are taken.
    void SetWordSize(std::int32_t wordSize);
    // A count above the type's maximum, or not above 0, gives the type's default.
    void SetCPUThreads(std::int32_t threads);

    // 0 fast, 1 normal, -1 for a type that does not exist.
    int IsHighLevel() const;
    // With `capped`, at most 128 MB: the encoders are never given more.
    std::uint32_t GetDictionaryBytes(bool capped) const;
    std::string GetSettingText() const;
    std::string GetDictionarySizeText() const;
    // After the encoder ran out of memory: the next smaller dictionary.
    void StepDownDictionarySize();
    // Sets the type from "LZMA_LOW", "LZMA_HIGH", "LZMA2_LOW" or "LZMA2_HIGH",
    // exactly as written; any other text gives LZMA_HIGH.
    void ParseSettingText(std::string_view text);

    static std::int32_t MaxCPUThreads(std::int32_t type);
    static std::int32_t DefaultCPUThreads(std::int32_t type);
    static std::int32_t NormalizeType(std::int32_t type);
    // "64 KB" ... "1 GB"; "" for a code that is not a dictionary size.
    static std::string DictionarySizeText(std::int32_t code);
    static std::int32_t StepDownDictionaryCode(std::int32_t code);
    static bool IsValidDictionaryCode(std::int32_t code);
    static bool IsValidWordSize(std::int32_t wordSize);

    // The "CompressionType" element with four attributes, added after the
    // current child.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads the "CompressionType" child of the current element through the
    // validating setters. False, with nothing changed, when there is none.
    bool ReadXml(CXmlDocument &doc);
    // Archive form: the setting text alone. The configuration's record carries
    // the other three values after it.
    void Serialize(pm::Archive &ar);

private:
    std::int32_t m_type;
    std::int32_t m_dictionaryCode;
    std::int32_t m_wordSize;
    std::int32_t m_cpuThreads;
};

#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <string>

class CXmlDocument;
class CSetupFileData;

// A named test of the file list: one property of a file entry against a
// criteria text with one rule. The file list shows only the entries that pass
// the current filter.
class CPMRFilesFilter : public pm::ArchiveObject
{
public:
    // Properties, numbered in the alphabetical order of their names.
    enum Property : std::int32_t {
        BuildConfigurations = 0,
        CompressFile = 1,
        CreateBackup = 2,
        Date = 3,
        Description = 4,
        Destination = 5,
        DisableCRCCheck = 6,
        FailsafeCopy = 7,
        FileExtension = 8,
        FileVersion = 9,
        Filename = 10,
        InstallAttributes = 11,
        InstallOrder = 12,
        LocalFolder = 13,
        NeverRemove = 14,
        OSConditionText = 15,
        Overwrite = 16,
        Package = 17,
        ProductVersion = 18,
        RegisterCOM = 19,
        RegisterTTF = 20,
        RegisterTypeLib = 21,
        RuntimeFolder = 22,
        ScriptCondition = 23,
        Shared = 24,
        Shortcut = 25,
        Size = 26,
        Status = 27,
        SupressInUseNotice = 28,
        PropertyCount = 29,
    };
    // Rules, numbered likewise.
    enum Rule : std::int32_t {
        DoesNotMatchPattern = 0,
        EqualTo = 1,
        GreaterThan = 2,
        GreaterThanOrEqualTo = 3,
        IsEmpty = 4,
        IsNotEmpty = 5,
        LessThan = 6,
        LessThanOrEqualTo = 7,
        MatchesPattern = 8,
        NotEqualTo = 9,
        RuleCount = 10,
    };

    CPMRFilesFilter() = default;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The names under which the filter dialog lists them; "" out of range.
    static std::string PropertyName(std::int32_t property);
    static std::string RuleName(std::int32_t rule);
    // The property of an entry as the filter tests it ("" for the numeric
    // properties and out of range).
    static std::string RenderProperty(const CSetupFileData &entry, std::int32_t property);

    // True when the entry passes; a property or rule out of range never does.
    bool Matches(const CSetupFileData &entry) const;

    // Adds "Filter" as a child of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // The current child when it is "Filter", else the first "Filter" child;
    // false when there is none.
    bool ReadXml(CXmlDocument &doc);
    void Serialize(pm::Archive &ar) override;

    std::string m_Name = "New Filter";
    std::int32_t m_Property = Filename;
    std::int32_t m_Rule = EqualTo;
    std::string m_Criteria;
};

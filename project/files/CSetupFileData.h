#pragma once

#include "platform/ArchiveClass.h"
#include "project/files/COSConditionManager.h"

#include <cstdint>
#include <memory>
#include <sys/stat.h>
#include <optional>
#include <string>
#include <vector>

class CXmlDocument;
class CSessionVariableManager;
class CPreferences;

// One row of the project's archive or external file list: a file or a folder
// reference with every install property, the facts read from the file on disk
// and those a build fills. Its archive form travels in the setup configuration
// file, so its order and widths are a wire format
// (docs/formats/project-records.md).
class CSetupFileData : public pm::ArchiveObject
{
public:
    // Overwrite modes.
    enum OverwriteMode : std::uint8_t {
        OverwriteSameOrOlder = 0,
        OverwriteOlder = 1,
        OverwriteAlways = 2,
        OverwriteNever = 3,
        OverwriteAsk = 4,
    };
    // Install attribute bits of Attr.
    enum : std::uint32_t { AttrReadOnly = 1, AttrHidden = 2, AttrSystem = 4, AttrArchive = 32 };

    // What the project file stores besides the install properties; the
    // designer's preferences decide it at every save.
    struct XmlOptions
    {
        bool saveFileTimeStatInfo = false;
        bool saveFileVersionInfo = false;
    };
    // The options the preferences give now ("SaveFileTimeStatInfo",
    // "SaveFileVersionInfo"); asked at every save.
    static XmlOptions OptionsFrom(const CPreferences &preferences);

    CSetupFileData();

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Adds "FileData" as a child of the current element, which stays current
    // (the new element its current child); 1.
    int WriteXml(CXmlDocument &doc, const XmlOptions &options) const;
    // Reads the current child, which must be "FileData" (else 0, nothing
    // changed). Missing keys keep their values; without "BuildConfigs" the
    // row belongs to no configuration.
    int ReadXml(CXmlDocument &doc);
    void Serialize(pm::Archive &ar) override;

    // Expands the paths, shortcut texts, names and conditions; Desc,
    // CustSCPath, Notes and BuildConfigs stay as they are.
    void ExpandVariables(const CSessionVariableManager &variables);
    // Size, attributes and the three times of the file at `path`, and with
    // `readVersion` the version words of its version resource (UseTrueVer 1
    // when it has one); false, with nothing changed, when there is no file.
    // `known`, when given, is what stat found at `path` already.
    bool ReadFileFacts(std::string_view path, bool readVersion,
                       const struct stat *known = nullptr);
    // Any of the seven shortcut locations set.
    bool HasShortcuts() const;

    std::uint8_t m_FldRef = 0;
    std::string m_FullName;
    std::string m_FileName;
    std::string m_Source;
    std::string m_Ext;
    std::string m_RTSource;
    std::string m_Desc;
    std::uint8_t m_Recurse = 1;
    std::uint8_t m_MatchMode = 0;
    std::uint64_t m_Size = 0;
    std::uint8_t m_Attrib = 0;
    // Seconds since 1970-01-01 UTC.
    std::int64_t m_TmCreate = 0;
    std::int64_t m_TmAccess = 0;
    std::int64_t m_TmModify = 0;
    std::uint8_t m_UseTrueVer = 0;
    std::uint32_t m_ProdVerMS = 0;
    std::uint32_t m_ProdVerLS = 0;
    std::uint32_t m_FileVerMS = 0;
    std::uint32_t m_FileVerLS = 0;
    std::uint32_t m_FileDateMS = 0;
    std::uint32_t m_FileDateLS = 0;
    std::string m_Dest;
    std::uint8_t m_Overwrite = OverwriteOlder;
    std::uint8_t m_Backup = 0;
    std::uint8_t m_Protect = 0;
    std::uint8_t m_SCStartRoot = 0;
    std::uint8_t m_SCStartProgs = 0;
    std::uint8_t m_SCAppFld = 0;
    std::uint8_t m_SCStartup = 0;
    std::uint8_t m_SCDesk = 0;
    std::uint8_t m_SCQLaunch = 0;
    std::uint8_t m_SCCust = 0;
    std::string m_CustSCPath;
    std::string m_SCDesc;
    std::string m_SCArgs;
    std::string m_SCWork;
    std::string m_SCComment;
    std::uint8_t m_UseExtIco = 0;
    std::string m_IcoFN;
    std::uint32_t m_IcoIdx = 0;
    std::uint8_t m_IcoShowMd = 0;
    std::uint16_t m_IcoHK = 0;
    std::uint8_t m_RegTTF = 0;
    std::string m_TTFName;
    std::uint8_t m_RegOCX = 0;
    std::uint8_t m_RegTLB = 0;
    std::uint8_t m_SupInUse = 0;
    std::uint8_t m_Compress = 1;
    std::uint8_t m_UseOrigAttr = 1;
    std::uint32_t m_Attr = 0;
    std::int32_t m_InstallOrder = 1000;
    std::uint8_t m_NoCRC = 0;
    std::uint8_t m_NoRemove = 0;
    std::uint8_t m_Shared = 0;
    OSCondition m_OS;
    std::string m_RTCond;
    std::vector<std::string> m_BuildConfigs{"All"};
    std::string m_Package = "None";
    std::vector<std::string> m_Packages;
    std::string m_Notes;
    std::uint64_t m_CompSize = 0;
    std::uint32_t m_CRC = 0;
    std::uint8_t m_StoreOnly = 0;
    // Run time only, in neither stored form.
    std::string m_DataPath;
    // The last write of the file whose facts were read (FileWriteStamp):
    // the setup records that file's time beside the size and CRC of the
    // bytes it packs, so bytes read under another are not that file.
    std::optional<std::int64_t> m_WriteStamp;
    std::int32_t m_Missing = 0;
    // The folders, as this machine names them, between a folder reference's
    // folder and the file found in it: the setup creates each below the
    // reference's destination, so they end Dest.
    std::vector<std::string> m_DestSubFolders;
};

using CSetupFileDataList = std::vector<std::unique_ptr<CSetupFileData>>;

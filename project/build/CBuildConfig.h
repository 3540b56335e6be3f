#pragma once

#include "platform/ArchiveClass.h"
#include "project/build/BuildConfigDefaults.h"
#include "project/build/CBCVar.h"
#include "project/build/CCompressionType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CXmlDocument;

// One build configuration: where the setup goes and how it is named, split,
// compressed, signed and stamped, the programs run around the build, and the
// configuration's design-time constants.
class CBuildConfig : public pm::ArchiveObject
{
public:
    // How the output is split; the size in bytes is worked out when the
    // output is written.
    enum SegmentSize : std::int32_t {
        SegmentsNone = 0,
        SegmentsFloppy = 1,
        SegmentsCD650 = 2,
        SegmentsCD700 = 3,
        SegmentsDVD = 4,
        SegmentsCustom = 5,
    };
    enum CustomUnit : std::int32_t { UnitBytes = 0, UnitKB = 1, UnitMB = 2 };

    // Defaults from the installed source (pm::Replaceable<BuildConfigDefaults>).
    CBuildConfig();
    // Defaults from `defaults`; none: "1.0.0.0" and the user's output folder.
    explicit CBuildConfig(const BuildConfigDefaults *defaults);

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(pm::Archive &ar) override;

    // "BuildConfig" added as a child of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // The current child when it is "BuildConfig", else the first of that name;
    // false, with nothing changed, when there is none.
    bool ReadXml(CXmlDocument &doc);

    // The first constant named exactly `name` gets the value.
    void SetConstantValue(std::string_view name, std::string_view value);
    // The first constant named `oldName` gets the new name (and the value,
    // when given); false when there is none.
    bool RenameConstant(std::string_view oldName, std::string_view newName,
                        std::optional<std::string_view> value = std::nullopt);
    void RemoveConstant(std::string_view name);

    std::string m_Name;
    std::string m_Filename = "setup.exe";
    std::string m_OutputFolder;
    std::int32_t m_SegmentSizeMode = SegmentsNone;
    std::uint64_t m_CustomSegSize = 100;
    std::int32_t m_CustomSegSizeMode = UnitMB;
    // 0 32-bit (x86), 1 64-bit (x64).
    std::int32_t m_Platform = 0;
    std::uint8_t m_CollectLaunchUserInfo = 0;
    CBCVarList m_Vars;
    std::string m_PreBuildProg;
    std::string m_PreBuildCmdLine;
    std::uint8_t m_PreBuildWait = 0;
    std::string m_PostBuildProg;
    std::string m_PostBuildCmdLine;
    std::uint8_t m_PostBuildWait = 0;
    std::string m_CodeSignLocation;
    std::string m_CodeSignCertificateFile;
    std::string m_CodeSignPVKFile;
    std::string m_CodeSignTimeStampURL;
    std::string m_CodeSignDescription;
    std::string m_CodeSignDescriptionURL;
    std::uint32_t m_CodeSignSetups = 0;
    // 0 "SignTool.exe", 1 "SignCode.exe".
    std::int32_t m_CodeSigningTool = 0;
    std::string m_Arguments;
    std::uint32_t m_UseCustomIcon = 0;
    std::string m_CustomIconFile;
    std::uint32_t m_StampResources = 0;
    std::string m_ResourceCompanyName = "Brackwater Corporation";
    std::string m_ResourceCopyright;
    std::string m_ResourceFileDescription = "Setup Application";
    std::string m_ResourceFileVersion;
    std::string m_ResourceInternalName = "pm_rt";
    std::string m_ResourcePrivateBuild;
    std::string m_ResourceProductName = "Pellmoor Runtime";
    std::string m_ResourceComments = "Created with Pellmoor";
    std::string m_ResourceProductVersion;
    std::string m_ResourceSpecialBuild;
    std::string m_ResourceTrademarks;
    CCompressionType m_Compression;

private:
    void setDefaults(const BuildConfigDefaults *defaults);
};

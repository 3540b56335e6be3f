#pragma once

#include "platform/ArchiveClass.h"
#include "project/files/COSConditionManager.h"

#include <cstdint>

class CXmlDocument;
class CSessionVariableManager;

// What the target system must offer before the setup installs anything: the
// operating systems, a minimum screen, colour depth and memory, administrator
// rights, and what the setup does when one is missing.
class CPMRSetupRequirements : public pm::ArchiveObject
{
public:
    // When a requirement is not met.
    enum FailAction : std::int32_t { WarnAndContinue = 0, TellAndStop = 1 };

    CPMRSetupRequirements();

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Every system selected (10 words), no minimums, administrator required.
    void SetDefaults();
    // No field holds text: nothing to expand.
    void ExpandVariables(const CSessionVariableManager &) {}

    // "SetupRequirements" added as a child of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // False, with every field kept, when there is no "SetupRequirements".
    bool ReadXml(CXmlDocument &doc);
    // The owner writes this record in place, without an object reference.
    void Serialize(pm::Archive &ar) override;

    OSCondition m_OSCond;
    std::int32_t m_ScreenWidth = 0;
    std::int32_t m_ScreenHeight = 0;
    std::int32_t m_ColorDepth = 0;
    std::int32_t m_RAM = 0;
    std::int32_t m_AdminReq = 1;
    std::int32_t m_Action = WarnAndContinue;
};

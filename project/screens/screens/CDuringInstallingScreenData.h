#pragma once

#include "project/screens/screens/CPMRScreenBase.h"

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <memory>
#include <vector>

class CXmlDocument;

// The screens the installer shows while it installs (or uninstalls) files:
// whether it shows progress at all, and the progress screens in the order they
// are shown, each in while-installing mode. The project keeps one for
// installing and one for uninstalling; the list owns its screens.
class CDuringInstallingScreenData : public pm::ArchiveObject
{
public:
    CDuringInstallingScreenData();
    ~CDuringInstallingScreenData() override;
    CDuringInstallingScreenData(const CDuringInstallingScreenData &) = delete;
    CDuringInstallingScreenData &operator=(const CDuringInstallingScreenData &) = delete;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // ShowProgress 1 and no screens.
    void Reset();

    // Record version 1, ShowProgress, then the screens as an object list.
    // Reading deletes the screens held before.
    void Serialize(pm::Archive &ar) override;
    // "DuringInstScreenData" with "ShowProgress" and "Screens" (each screen
    // with its languages), added as a child of the current element.
    bool WriteXml(CXmlDocument &doc) const;
    // Reads "DuringInstScreenData" (the current child, else searched from the
    // first child); without it nothing changes. Screens are made in
    // while-installing mode; those without a type, of an unknown type or that
    // fail to read are left out. Always true.
    bool ReadXml(CXmlDocument &doc);

    std::int32_t m_ShowProgress = 1;
    std::vector<std::unique_ptr<CPMRScreenBase>> m_Screens;
};

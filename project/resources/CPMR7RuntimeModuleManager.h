#pragma once

#include "project/resources/CPMR7RTMData.h"

#include <memory>
#include <string_view>
#include <vector>

// The runtime modules described in the runtime modules folder; the document
// holds one for the whole run.
class CPMR7RuntimeModuleManager
{
public:
    virtual ~CPMR7RuntimeModuleManager() = default;

    // Reads every "*.xml" description of `folder` and its sub-folders, skipping
    // files that are no description. A missing folder is reported ("Invalid
    // Runtime Modules folder: ") and gives false.
    bool LoadModules(std::string_view folder);
    // The first module of that name, ignoring case.
    CPMR7RTMData *FindModule(std::string_view name) const;
    void DeleteAll() { m_modules.clear(); }

    const std::vector<std::unique_ptr<CPMR7RTMData>> &Modules() const { return m_modules; }

private:
    std::vector<std::unique_ptr<CPMR7RTMData>> m_modules;
};

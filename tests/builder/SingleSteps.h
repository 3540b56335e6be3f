#pragma once

#include "builder/BuildSteps.h"
#include "builder/pipeline/CSetupBuilderBase.h"

#include <string>

namespace pm::test {

// One step run outside a build, with the archive writer or the temporary
// folder the test gives (a build makes its own).
inline int initializeArchive(CSetupBuilderBase &builder, CSetupArchiveWriter *writer,
                             const std::string &tempFolder)
{
    builder.Context().writer = writer;
    builder.Context().tempFolder = tempFolder;
    return pm::InitializeArchive(builder.Context(), builder);
}

inline int buildImageFiles(CSetupBuilderBase &builder, const std::string &tempFolder)
{
    builder.Context().tempFolder = tempFolder;
    return pm::BuildImageFiles(builder.Context(), builder);
}

} // namespace pm::test

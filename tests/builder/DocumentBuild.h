#pragma once

#include "program/BuildInputs.h"
#include "builder/pipeline/CSetupBuilderBase.h"
#include "document/CDesignDoc.h"

namespace pm::test {

// Builds the document's project as the program does: the build's input is
// made from the document as the build starts.
inline int buildDocument(CSetupBuilderBase &builder, CDesignDoc &document,
                         CPMR7BuildSettings *settings)
{
    builder.SetInput(makeBuildInput(document, settings != nullptr ? settings->m_pBuildConfig
                                                                  : nullptr));
    return builder.Build(settings);
}

} // namespace pm::test

/*
 * Classifies the mapped bytes once, on construction; an unmapped file keeps MappingFailed, offset
 * -1 and ExecutableNone.
 */
#include "platform/pe/CExecutableType.h"

CExecutableType::CExecutableType(std::string_view hostPath) : CMappedFile(hostPath)
{
    if (!IsMapped())
        return;
    const pm::ExecutableKind kind = pm::classifyExecutable(GetBytes());
    m_status = kind.status;
    m_headerOffset = kind.headerOffset;
    m_type = kind.type;
}

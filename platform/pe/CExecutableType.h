#pragma once

#include "platform/pe/CMappedFile.h"
#include "platform/pe/ExecutableKind.h"

#include <cstdint>
#include <string_view>

// Tells which kind of executable a file is by its headers, without running it.
class CExecutableType : public CMappedFile
{
public:
    // What GetStatus gives: how far the file could be examined. A number the
    // walkers compare, not an error with a reason (that is pm::Status).
    enum ExamineStatus {
        Examined = 0,
        MappingFailed = 1,
        NotExecutable = 2,
    };

    explicit CExecutableType(std::string_view hostPath);

    // "DOS", "NE", "VXD", "LX", "PE", or "Invalid".
    const char *GetTypeName() const { return pm::executableTypeName(m_type); }
    int GetStatus() const { return m_status; }
    int GetType() const { return m_type; }
    std::int64_t GetHeaderOffset() const { return m_headerOffset; }

protected:
    int m_status = MappingFailed;
    std::int64_t m_headerOffset = -1;
    int m_type = pm::ExecutableNone;
};

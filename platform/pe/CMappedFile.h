#pragma once

#include "platform/ByteView.h"

#include <cstdint>
#include <string_view>

// A whole file mapped read-only into memory, for readers of executables that
// look at a few headers and tables of what may be a large file.
class CMappedFile
{
public:
    enum State {
        Mapped = 0,
        NotOpened = 1,
        MappingFailed = 2,
        ViewFailed = 3,
    };

    explicit CMappedFile(std::string_view hostPath);
    virtual ~CMappedFile();
    CMappedFile(const CMappedFile &) = delete;
    CMappedFile &operator=(const CMappedFile &) = delete;

    virtual void Close();

    const std::uint8_t *GetView() const { return m_view; }
    std::uint32_t GetSize() const { return m_size; }
    bool IsMapped() const { return m_state == Mapped; }
    int GetState() const { return m_state; }
    // The system's error number when the file could not be opened or mapped.
    int GetErrorNumber() const { return m_errorNumber; }
    pm::ByteView GetBytes() const { return pm::ByteView(m_view, m_size); }

private:
    int m_fd = -1;
    const std::uint8_t *m_view = nullptr;
    std::uint32_t m_size = 0;
    int m_state = NotOpened;
    int m_errorNumber = 0;
};

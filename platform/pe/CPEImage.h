#pragma once

#include "platform/pe/CExecutableType.h"
#include "platform/pe/PeFile.h"

#include <cstdint>
#include <string_view>

// A PE file's data directories and the conversion of relative virtual addresses
// into its mapped bytes. A file whose headers do not hold together (truncated,
// or a count or offset pointing outside it) is "not a PE file" (status 2).
class CPEImage : public CExecutableType
{
public:
    explicit CPEImage(std::string_view hostPath);

    bool IsPE() const { return m_status == Examined && m_pe.isValid(); }
    const pm::PeFile &GetPE() const { return m_pe; }
    // Why the headers were refused, when they were.
    const std::string &GetErrorText() const { return m_errorText; }

    // The entry's size for indexes 0 to 15; -1 for any other index or a file that is not PE.
    std::int64_t GetDataDirectorySize(unsigned index) const;
    // The entry's data; none when its address is 0, lies in no section, or the
    // index is above 15.
    const std::uint8_t *GetDataDirectoryData(unsigned index) const;
    // None when no section holds the address.
    const std::uint8_t *RvaToPointer(std::uint32_t address) const;

    void Close() override;

private:
    pm::PeFile m_pe;
    std::string m_errorText;
};

/*
 * Parses a mapped file's PE headers on construction, then answers directory and address lookups
 * with pointers into that mapping, which hold only until Close.
 */
#include "platform/pe/CPEImage.h"

CPEImage::CPEImage(std::string_view hostPath) : CExecutableType(hostPath)
{
    // The error text stays empty on this path; only the status tells of the failure.
    if (m_status != Examined)
        return;
    if (m_type != pm::ExecutablePe) {
        m_status = NotExecutable;
        m_errorText = "Not a PE file.";
        return;
    }
    if (pm::Status status = m_pe.read(GetBytes()); !status.ok()) {
        m_status = NotExecutable;
        m_errorText = status.message();
    }
}

std::int64_t CPEImage::GetDataDirectorySize(unsigned index) const
{
    if (!IsPE() || index >= pm::PeDirectoryCount)
        return -1;
    return m_pe.dataDirectory(index).size;
}

const std::uint8_t *CPEImage::GetDataDirectoryData(unsigned index) const
{
    if (!IsPE() || index >= pm::PeDirectoryCount)
        return nullptr;
    const pm::PeDataDirectory entry = m_pe.dataDirectory(index);
    // Address 0 marks an absent entry and is not looked up.
    return entry.address == 0 ? nullptr : RvaToPointer(entry.address);
}

const std::uint8_t *CPEImage::RvaToPointer(std::uint32_t address) const
{
    if (!IsPE())
        return nullptr;
    const pm::ByteView bytes = m_pe.rvaView(address);
    return bytes.empty() ? nullptr : bytes.data();
}

void CPEImage::Close()
{
    // Reset before the unmapping, since the parsed headers refer to those bytes.
    m_pe = pm::PeFile();
    CMappedFile::Close();
}

#pragma once

#include "builder/compression/LzmaEncoding.h"

#include <cstdint>
#include <functional>
#include <string>

// Compresses one file into another, a scratch file of the build (written in
// place, never flushed to the disk; deleted on failure): a header that lets
// the runtime decode the stream without further information, then the LZMA or
// LZMA2 stream. Keeps
// the CRC-32 of the bytes read and counts the bytes written. Large LZMA2 files
// are encoded block by block exactly as the archive writer's encoders do, so
// one file gives the same bytes whoever compresses it.
class CLzmaCodec
{
public:
    CLzmaCodec() = default;

    // With `on`, `pump` runs on every (interval + 1)-th write of output.
    void SetMessagePump(bool on, int interval, std::function<void()> pump = {});
    // Asked before each block of input is read: true ends the compression
    // with LzmaCancelled (a build that is stopped).
    void SetStopQuery(std::function<bool()> stopped) { m_StopQuery = std::move(stopped); }
    // Returns a codec code (LzmaCodecErrorText gives its text).
    int CompressFile(const std::string &inputPath, const std::string &outputPath, bool crcOfInput,
                     const pm::LzmaEncoderSettings &settings,
                     const pm::EncoderAllocator *allocator = nullptr);

    std::uint32_t GetInputCrc() const { return m_InputCrc; }
    std::uint64_t GetOutputSize() const { return m_OutputCount; }
    std::uint64_t GetInputSize() const { return m_InputSize; }
    // After a failure: the file it concerns (the input, or the output that
    // could not be made or written) and why (the system's text, or how the
    // input's size changed while it was read); "" when nothing more is known.
    const std::string &GetErrorFile() const { return m_ErrorFile; }
    const std::string &GetErrorReason() const { return m_ErrorReason; }

private:
    std::uint64_t m_OutputCount = 0;
    std::uint32_t m_InputCrc = 0xFFFFFFFF;
    std::uint64_t m_InputSize = 0;
    bool m_CrcOfInput = false;
    bool m_Pump = false;
    int m_PumpInterval = 0;
    int m_PumpCounter = 0;
    std::function<void()> m_PumpFunction;
    std::function<bool()> m_StopQuery;
    std::string m_ErrorFile;
    std::string m_ErrorReason;
};

/*
 * Compresses one file into one LZMA or LZMA2 stream, block after block on the calling thread. The
 * size taken when the input is opened fixes the header and the cut into pieces, and each piece
 * goes through the encoder to a single write function that counts the output. The pieces' CRCs are
 * joined into that of the whole input. The output is kept only if every step succeeds.
 */
#include "builder/compression/CLzmaCodec.h"

#include "builder/compression/ScratchFile.h"
#include "builder/compression/SourceChange.h"
#include "platform/HostFile.h"

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void CLzmaCodec::SetMessagePump(bool on, int interval, std::function<void()> pump)
{
    // With an interval of 3, three writes only raise the counter and the fourth calls the pump and
    // resets it; 0 calls it after every write.
    m_Pump = on;
    m_PumpInterval = interval;
    m_PumpFunction = std::move(pump);
}

int CLzmaCodec::CompressFile(const std::string &inputPath, const std::string &outputPath,
                             bool crcOfInput, const pm::LzmaEncoderSettings &settings,
                             const pm::EncoderAllocator *allocator)
{
    m_CrcOfInput = crcOfInput;
    // Results are reset first, so an early return does not leave those of the previous file.
    m_InputCrc = 0xFFFFFFFF;
    m_OutputCount = 0;
    m_InputSize = 0;
    m_ErrorFile.clear();
    m_ErrorReason.clear();

    int input = -1;
    struct stat st{};
    if (const pm::Status opened =
            pm::openRegularFile(pm::HostPath::fromNative(inputPath), input, &st);
        !opened.ok()) {
        m_ErrorFile = inputPath;
        m_ErrorReason = opened.message();
        return LzmaOpenInputError;
    }
    m_InputSize = static_cast<std::uint64_t>(st.st_size);

    pm::ScratchFile output(outputPath);
    if (!output.open()) {
        m_ErrorFile = outputPath;
        // The error text is taken before close, which may change errno.
        m_ErrorReason = pm::errorText(errno);
        ::close(input);
        return LzmaOpenOutputError;
    }
    int writeError = 0;
    auto write = [&](const void *bytes, std::size_t count) {
        if (!output.write(std::string_view(static_cast<const char *>(bytes), count))) {
            writeError = errno;
            return false;
        }
        m_OutputCount += count;
        if (m_Pump) {
            if (m_PumpCounter < m_PumpInterval) {
                ++m_PumpCounter;
            } else {
                m_PumpCounter = 0;
                if (m_PumpFunction)
                    m_PumpFunction();
            }
        }
        return true;
    };

    int code = LzmaNoError;
    const std::string header = pm::lzmaStreamHeader(settings, m_InputSize);
    // A header that cannot be written sets the code, which keeps the block loop from starting.
    if (!write(header.data(), header.size()))
        code = LzmaWriteError;

    pm::LzmaBlockEncoder encoder(allocator);
    const std::uint64_t blocks = pm::lzmaBlockCount(settings, m_InputSize);
    std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0L, Z_NULL, 0));
    for (std::uint64_t b = 0; b < blocks && code == LzmaNoError; ++b) {
        pm::LzmaBlockEncoder::Piece piece;
        piece.input = input;
        piece.offset = pm::lzmaPieceOffset(settings, b);
        piece.length = pm::lzmaPieceLength(settings, m_InputSize, b);
        piece.lastPiece = b + 1 == blocks;
        // Only the last piece keeps its end byte, since one in the middle would end the stream
        // there.
        piece.dropEndByte = !piece.lastPiece;
        std::uint32_t blockCrc = 0;
        code = encoder.encode(settings, piece,
                              [&](const std::uint8_t *bytes, std::size_t count) {
                                  return write(bytes, count);
                              },
                              blockCrc, nullptr, nullptr, m_StopQuery);
        // Joins two CRCs using only the second one's length, so no byte is read twice. The value
        // stands for the whole file only when the code is LzmaNoError.
        crc = static_cast<std::uint32_t>(
            ::crc32_combine(crc, blockCrc, static_cast<z_off_t>(piece.length)));
    }
    // The input ended early or went on past the size in the header.
    if (code == LzmaInputEndError) {
        m_ErrorFile = inputPath;
        // Asks the open descriptor for the present size, so this has to come before the close. If
        // it fails, the reason stays empty.
        if (::fstat(input, &st) == 0)
            m_ErrorReason =
                pm::sizeChangedText(m_InputSize, static_cast<std::uint64_t>(st.st_size));
    }
    ::close(input);
    // Finishing can fail too, and then counts as a write error.
    if (code == LzmaNoError && !output.finish()) {
        code = LzmaWriteError;
        writeError = errno;
    }
    // A full disk is told with the file that could not be written.
    if (code == LzmaWriteError) {
        m_ErrorFile = outputPath;
        // EIO stands in when no errno was kept, so that the text still names an error.
        m_ErrorReason = pm::errorText(writeError != 0 ? writeError : EIO);
    }
    if (code != LzmaNoError)
        output.discard();
    // Without a CRC asked for the result is 0, not the 0xFFFFFFFF that an early return leaves.
    if (m_CrcOfInput)
        m_InputCrc = crc;
    else
        m_InputCrc = 0;
    return code;
}

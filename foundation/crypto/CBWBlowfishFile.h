#pragma once

#include "platform/Paths.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Encrypts and decrypts whole files and memory buffers with Blowfish (64-bit
// blocks, 16 rounds, each block on its own). A block is read as two 32-bit
// little-endian words. Cipher files may start with the 14-byte header
// "BWBlowfish" + plain size; both forms are read (docs/formats/blowfish-file.txt).
//
// The key is a text; its Windows-1252 bytes are what the cipher uses. A key
// that is empty, or holds a character Windows-1252 cannot hold, is refused
// before anything is read or written.
//
// The format carries no key check: decrypting with the wrong key shows only
// when the padding or the stored size does not fit (BadPadding, BadStoredSize),
// and otherwise yields garbage without an error.
class CBWBlowfishFile
{
public:
    static constexpr std::size_t HeaderSize = 14;

    // Result codes of EncryptFile and DecryptFile.
    enum Result : int {
        Success = 0,
        InvalidKey = 87,
        FileNotFound = 1000,
        FileError = 1001,
        AccessDenied = 1004,
        OutOfMemory = 1012,
        DiskFull = 1014,
        BadPath = 1019,
        BadStoredSize = 34002,
        BadPadding = 34003,
    };

    CBWBlowfishFile();

    // Writes the cipher text of the source, without a header, to the target.
    [[nodiscard]] int EncryptFile(const pm::HostPath &sourcePath, const pm::HostPath &targetPath,
                                  std::string_view key);
    // Writes the plain text of a cipher file (with or without header) to the
    // target. The target is replaced only when everything decrypted and fitted;
    // after a failure an existing target is as it was.
    [[nodiscard]] int DecryptFile(const pm::HostPath &sourcePath, const pm::HostPath &targetPath,
                                  std::string_view key);

    // Encrypts source.size() bytes into the target (which may be the source's
    // own storage) with the current key and returns the bytes written: the
    // count rounded up to a multiple of 8, plus 1 to 8 padding bytes when
    // `last` is set. Returns 0 when the target has no room for that.
    std::size_t EncryptBuffer(std::span<const char> source, std::span<char> target, bool last);
    // Decrypts the blocks that cover source.size() bytes into the target (which
    // may be the source's own storage); padding stays. Returns source.size(),
    // or 0 when the target has no room for the whole blocks.
    std::size_t DecryptBuffer(std::span<const char> source, std::span<char> target);

    // Runs the key schedule and encrypts the buffer in place, padding added.
    // False, and the buffer untouched, when the key is refused.
    [[nodiscard]] bool EncryptText(std::string &buffer, std::string_view key);
    // False when the key is refused or the size is not a multiple of 8;
    // otherwise decrypts in place (padding stays) and returns true.
    [[nodiscard]] bool DecryptBufferWithKey(std::string &buffer, std::string_view key);

    // Padding at the end of a decrypted buffer: 0 when the buffer is shorter
    // than 8 bytes or its last byte is not a valid padding length.
    static std::size_t GetPaddingLength(std::string_view buffer);
    static std::size_t GetUnpaddedLength(std::string_view buffer);
    // Zeroes valid padding bytes and returns true; false when they are invalid.
    static bool StripPadding(std::span<char> buffer);

    static bool HasSignature(std::string_view buffer);
    // The plain size stored in a header, or 0 for a buffer shorter than the header.
    static std::uint32_t GetStoredSize(std::string_view buffer);

private:
    bool SetKey(std::string_view key);
    std::uint32_t F(std::uint32_t x) const;
    void EncryptBlock(std::uint32_t &left, std::uint32_t &right) const;
    void DecryptBlock(std::uint32_t &left, std::uint32_t &right) const;

    std::uint32_t m_p[18];
    std::uint32_t m_s[4][256];
};

/*
 * Encrypts and decrypts buffers and files with Blowfish, handling each 8-byte block separately.
 * SetKey rebuilds the subkeys and boxes that the block functions read, so buffer calls work with
 * the key that was set last, while the text and file functions set their own. The file functions
 * read chunks through SourceFile, transform them in place and pass them to a pm::SaveFile. Its
 * commit is the last step, so a return on error leaves the target uncommitted.
 */
#include "foundation/crypto/CBWBlowfishFile.h"

#include "foundation/crypto/BlowfishTables.h"
#include "platform/SaveFile.h"
#include "foundation/text/TextCodec.h"
#include "platform/HostFile.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSignature[] = "BWBlowfish";
// Counts the letters without the terminating zero. The stored size follows at offset 10 and fills
// the header up to 14 bytes.
constexpr std::size_t kSignatureSize = 10;
// Must stay a multiple of 8: then only the last chunk of a file can end in a partial block, and
// chunks can be processed one after the other.
constexpr std::size_t kChunkSize = 32768;

// Writes the lowest byte first whatever the host's byte order, so 0x11223344 becomes 44 33 22 11.
void writeLe32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string parentFolder(const std::string &path)
{
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", the current folder.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The result code for a failed open, read or write of `path`.
int fileResult(int err, const std::string &path)
{
    switch (err) {
    case ENOENT:
        // ENOENT does not tell whether the file or its folder is missing, so the folder is looked
        // up to choose the code.
        return pm::isFolder(parentFolder(path)) ? CBWBlowfishFile::FileNotFound
                                            : CBWBlowfishFile::BadPath;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CBWBlowfishFile::BadPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return CBWBlowfishFile::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CBWBlowfishFile::DiskFull;
    case ENOMEM:
        return CBWBlowfishFile::OutOfMemory;
    default:
        return CBWBlowfishFile::FileError;
    }
}

// A source file opened for reading; closed on every way out.
class SourceFile
{
public:
    ~SourceFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int open(const pm::HostPath &path)
    {
        m_path = path.native();
        struct stat info {};
        if (const pm::Status opened = pm::openRegularFile(path, m_fd, &info); !opened.ok()) {
            // A folder, a pipe or a device is nothing to encrypt.
            if (opened.code() == EISDIR || opened.code() == EINVAL)
                return CBWBlowfishFile::AccessDenied;
            return fileResult(opened.code(), m_path);
        }
        // This is the size at opening. The file can change afterwards, so the callers also count
        // the bytes they really read.
        m_size = static_cast<std::uint64_t>(info.st_size);
        return CBWBlowfishFile::Success;
    }

    // Fills `buffer` as far as the file goes; the count read, or -1 with errno.
    long long readFull(char *buffer, std::size_t size)
    {
        std::size_t got = 0;
        // One read may deliver less than was asked for. Looping until the buffer is full makes a
        // short count mean the end of the file, which EncryptFile relies on to find the last
        // chunk.
        while (got < size) {
            const ssize_t n = ::read(m_fd, buffer + got, size - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        return static_cast<long long>(got);
    }

    bool seek(std::uint64_t offset)
    {
        return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
    }

    std::uint64_t size() const { return m_size; }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

int writeResult(const pm::Status &status, pm::SaveFile &target)
{
    // The target's path is passed on so that a missing folder is looked for on the target's side,
    // not the source's.
    return status.ok() ? CBWBlowfishFile::Success : fileResult(status.code(), target.targetPath());
}

} // namespace

// Loads the starting tables with no key mixed in. SetKey is private, so a key gets in only through
// EncryptText, DecryptBufferWithKey or the file functions.
CBWBlowfishFile::CBWBlowfishFile()
{
    std::memcpy(m_p, pm::kBlowfishInitialP, sizeof m_p);
    std::memcpy(m_s, pm::kBlowfishInitialS, sizeof m_s);
}

// The additions are meant to wrap at 32 bits. The highest byte of x selects from the first box and
// the lowest from the fourth.
std::uint32_t CBWBlowfishFile::F(std::uint32_t x) const
{
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xff]) ^ m_s[2][(x >> 8) & 0xff])
           + m_s[3][x & 0xff];
}

void CBWBlowfishFile::EncryptBlock(std::uint32_t &left, std::uint32_t &right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= m_p[i];
        r ^= F(l);
        std::swap(l, r);
    }
    // The swap of the last round is undone here, before the two remaining subkeys are applied.
    std::swap(l, r);
    r ^= m_p[16];
    l ^= m_p[17];
    left = l;
    right = r;
}

// Runs the same rounds as EncryptBlock with the subkeys in reverse order, 17 down to 2 and then 1
// and 0, which undoes it. F itself needs no inverse, as its result is only XORed in.
void CBWBlowfishFile::DecryptBlock(std::uint32_t &left, std::uint32_t &right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 17; i > 1; --i) {
        l ^= m_p[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    left = l;
    right = r;
}

bool CBWBlowfishFile::SetKey(std::string_view key)
{
    // The key ends at its first zero, as a zero-terminated text does.
    key = key.substr(0, key.find('\0'));
    std::size_t unmappable = 0;
    const std::string bytes = pm::utf8ToWindows1252(key, &unmappable);
    // An empty key would make the schedule cycle over nothing, and a character
    // without a Windows-1252 byte would silently weaken the key.
    if (bytes.empty() || unmappable != 0)
        return false;

    // An earlier key has changed both tables, so they start afresh. A refused key has returned
    // before this point and leaves the previous schedule in force.
    std::memcpy(m_p, pm::kBlowfishInitialP, sizeof m_p);
    std::memcpy(m_s, pm::kBlowfishInitialS, sizeof m_s);
    std::size_t next = 0;
    for (std::uint32_t &subkey : m_p) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            // The key bytes repeat without a break across the subkeys: "abc" gives 0x61626361
            // first and 0x62636162 next.
            word = (word << 8) | static_cast<unsigned char>(bytes[next]);
            next = (next + 1) % bytes.size();
        }
        subkey ^= word;
    }
    // Both halves carry over from one call to the next, and each call already uses the entries
    // replaced so far. The order, subkeys first and then the boxes, is therefore part of the
    // result.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (int i = 0; i < 18; i += 2) {
        EncryptBlock(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (auto &box : m_s) {
        for (int i = 0; i < 256; i += 2) {
            EncryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    return true;
}

std::size_t CBWBlowfishFile::EncryptBuffer(std::span<const char> source, std::span<char> target,
                                           bool last)
{
    const std::size_t count = source.size();
    // A last piece always gets padding: 13 bytes get 3 and make 16, while 16 bytes get 8 and make
    // 24. Without `last`, 13 bytes also make 16, but the 3 added bytes are zeros.
    const std::size_t padding = last ? 8 - count % 8 : 0;
    const std::size_t total = last ? count + padding : (count + 7) / 8 * 8;
    if (target.size() < total)
        return 0;
    // memmove is used because source and target may overlap without starting at the same place.
    if (target.data() != source.data())
        std::memmove(target.data(), source.data(), count);
    // A partial last block without padding is filled with zeros, so the same
    // input always gives the same cipher text.
    std::memset(target.data() + count, last ? static_cast<int>(padding) : 0, total - count);
    for (std::size_t off = 0; off < total; off += 8) {
        std::uint32_t left = pm::readLe32(target.data() + off);
        std::uint32_t right = pm::readLe32(target.data() + off + 4);
        EncryptBlock(left, right);
        writeLe32(target.data() + off, left);
        writeLe32(target.data() + off + 4, right);
    }
    return total;
}

std::size_t CBWBlowfishFile::DecryptBuffer(std::span<const char> source, std::span<char> target)
{
    const std::size_t count = source.size();
    const std::size_t total = (count + 7) / 8 * 8;
    if (target.size() < total)
        return 0;
    for (std::size_t off = 0; off < total; off += 8) {
        char block[8] = {};
        // Copying into a zeroed block keeps a short tail from being read past its end. For 13
        // bytes the second block takes 5, yet 16 bytes are written to the target.
        std::memcpy(block, source.data() + off, std::min<std::size_t>(8, count - off));
        std::uint32_t left = pm::readLe32(block);
        std::uint32_t right = pm::readLe32(block + 4);
        DecryptBlock(left, right);
        writeLe32(target.data() + off, left);
        writeLe32(target.data() + off + 4, right);
    }
    return count;
}

bool CBWBlowfishFile::EncryptText(std::string &buffer, std::string_view key)
{
    if (!SetKey(key))
        return false;
    const std::size_t count = buffer.size();
    // Eight more bytes are enough for the largest padding. A text of 5 bytes grows to 13 here and
    // is cut to the 8 written.
    buffer.resize(count + 8);
    const std::size_t written
        = EncryptBuffer(std::span<const char>(buffer.data(), count), buffer, true);
    buffer.resize(written);
    return true;
}

bool CBWBlowfishFile::DecryptBufferWithKey(std::string &buffer, std::string_view key)
{
    // The size is tested first, so a buffer of the wrong length does not replace the current key.
    // An empty buffer passes and stays empty.
    if (buffer.size() % 8 != 0 || !SetKey(key))
        return false;
    DecryptBuffer(buffer, buffer);
    return true;
}

std::size_t CBWBlowfishFile::GetPaddingLength(std::string_view buffer)
{
    if (buffer.size() < 8)
        return 0;
    // The unsigned cast turns bytes from 0x80 up into large counts, which the next test rejects. A
    // last byte of 0 skips the loop and returns 0, the same answer as for invalid padding.
    const auto padding = static_cast<unsigned char>(buffer.back());
    if (padding > 8)
        return 0;
    for (std::size_t i = buffer.size() - padding; i < buffer.size(); ++i) {
        if (static_cast<unsigned char>(buffer[i]) != padding)
            return 0;
    }
    return padding;
}

std::size_t CBWBlowfishFile::GetUnpaddedLength(std::string_view buffer)
{
    // Without valid padding this is the whole size.
    return buffer.size() - GetPaddingLength(buffer);
}

bool CBWBlowfishFile::StripPadding(std::span<char> buffer)
{
    const std::size_t padding = GetPaddingLength(std::string_view(buffer.data(), buffer.size()));
    if (padding == 0)
        return false;
    // The span keeps its length. GetUnpaddedLength has to be asked before this, because zeroed
    // bytes no longer count as padding.
    std::memset(buffer.data() + buffer.size() - padding, 0, padding);
    return true;
}

bool CBWBlowfishFile::HasSignature(std::string_view buffer)
{
    // The whole 14-byte header must be there, not just the signature, so that the size after it
    // can be read.
    return buffer.size() >= HeaderSize && buffer.substr(0, kSignatureSize) == kSignature;
}

std::uint32_t CBWBlowfishFile::GetStoredSize(std::string_view buffer)
{
    // The signature is not tested here, so HasSignature has to be asked first.
    return buffer.size() < HeaderSize ? 0 : pm::readLe32(buffer.data() + kSignatureSize);
}

int CBWBlowfishFile::EncryptFile(const pm::HostPath &sourcePath, const pm::HostPath &targetPath,
                                 std::string_view key)
{
    if (!SetKey(key))
        return InvalidKey;
    SourceFile source;
    if (const int result = source.open(sourcePath); result != Success)
        return result;
    pm::SaveFile target(targetPath);
    if (const int result = writeResult(target.open(), target); result != Success)
        return result;

    std::string buffer;
    try {
        // The 8 extra bytes hold the padding of a full last chunk: a source of 32768 bytes is
        // written as 32776.
        buffer.resize(kChunkSize + 8);
    } catch (const std::bad_alloc &) {
        return OutOfMemory;
    }
    std::uint64_t total = 0;
    // An empty source skips the loop and gives an empty target without a padding block.
    // DecryptFile treats an empty cipher file the same way.
    for (bool last = source.size() == 0; !last;) {
        const long long got = source.readFull(buffer.data(), kChunkSize);
        if (got < 0)
            return fileResult(errno, source.path());
        total += static_cast<std::uint64_t>(got);
        // A file that ends before its announced length ends here, padded.
        last = total >= source.size() || got < static_cast<long long>(kChunkSize);
        const std::size_t written = EncryptBuffer(
            std::span<const char>(buffer.data(), static_cast<std::size_t>(got)), buffer, last);
        if (const int result = writeResult(target.write({buffer.data(), written}), target);
            result != Success)
            return result;
    }
    return writeResult(target.commit(), target);
}

int CBWBlowfishFile::DecryptFile(const pm::HostPath &sourcePath, const pm::HostPath &targetPath,
                                 std::string_view key)
{
    if (!SetKey(key))
        return InvalidKey;
    SourceFile source;
    if (const int result = source.open(sourcePath); result != Success)
        return result;
    pm::SaveFile target(targetPath);
    if (const int result = writeResult(target.open(), target); result != Success)
        return result;
    const std::uint64_t length = source.size();
    if (length == 0)
        return writeResult(target.commit(), target);

    bool hasHeader = false;
    std::uint64_t storedSize = 0;
    if (length >= HeaderSize) {
        char header[HeaderSize];
        const long long got = source.readFull(header, HeaderSize);
        if (got < 0)
            return fileResult(errno, source.path());
        hasHeader = HasSignature(std::string_view(header, static_cast<std::size_t>(got)));
        // Without the signature the bytes just read are cipher text, so reading starts again at 0.
        if (hasHeader) {
            storedSize = GetStoredSize(std::string_view(header, HeaderSize));
            const std::uint64_t cipherSize = length - HeaderSize;
            // The first test keeps the subtraction from wrapping below zero. With a stored size of
            // 10 and 16 cipher bytes the difference is 6, which fits as padding; more than 8
            // cannot be.
            if (storedSize > cipherSize || cipherSize - storedSize > 8)
                return BadStoredSize;
        } else if (!source.seek(0)) {
            return fileResult(errno, source.path());
        }
    }

    std::string buffer;
    std::string pending;
    try {
        buffer.resize(kChunkSize);
        // At most 8 bytes are held over when the next chunk is appended, so this capacity is never
        // exceeded.
        pending.reserve(kChunkSize + 8);
    } catch (const std::bad_alloc &) {
        return OutOfMemory;
    }
    std::uint64_t total = 0;
    for (;;) {
        const long long got = source.readFull(buffer.data(), kChunkSize);
        if (got < 0)
            return fileResult(errno, source.path());
        if (got == 0)
            break;
        const auto count = static_cast<std::size_t>(got);
        DecryptBuffer(std::span<const char>(buffer.data(), count), buffer);
        total += count;
        if (hasHeader) {
            // Everything past the stored size is padding.
            const std::uint64_t before = total - count;
            // For a stored size of 32770 the first chunk is kept whole. The next has before =
            // 32768 and keeps 2 of its 8 bytes. Testing before against storedSize first prevents
            // an unsigned wrap.
            const std::size_t keep = before >= storedSize
                ? 0
                : static_cast<std::size_t>(std::min<std::uint64_t>(count, storedSize - before));
            if (const int result = writeResult(target.write({buffer.data(), keep}), target);
                result != Success)
                return result;
            continue;
        }
        // The last 8 bytes may be padding: hold them back until the end.
        pending.append(buffer.data(), count);
        if (pending.size() > 8) {
            // A first chunk of 32768 bytes writes 32760 and holds 8. Whether those are text or
            // padding is known only once a read returns nothing.
            const std::size_t flush = pending.size() - 8;
            if (const int result = writeResult(target.write({pending.data(), flush}), target);
                result != Success)
                return result;
            pending.erase(0, flush);
        }
    }

    if (hasHeader) {
        // The same limits as before the loop, now applied to the bytes really read, in case the
        // file's length changed after opening.
        if (total < storedSize || total - storedSize > 8)
            return BadStoredSize;
        return writeResult(target.commit(), target);
    }
    // Padded cipher text has at least one whole block, so fewer than 8 bytes cannot be a complete
    // file.
    if (pending.size() < 8)
        return BadPadding;
    // Padding is 1 to 8 bytes, each holding that count.
    const std::size_t padding = GetPaddingLength(pending);
    if (padding == 0)
        return BadPadding;
    // Writes what is left of the last 8 bytes, which is nothing when the padding fills the whole
    // block.
    if (const int result
        = writeResult(target.write({pending.data(), pending.size() - padding}), target);
        result != Success)
        return result;
    return writeResult(target.commit(), target);
}

#pragma once

// Helpers for the project records' archive tests: the bytes a record is
// expected to make, spelled field by field, and the store/load round trips in
// the setup configuration file's Windows-1252 text mode.

#include "foundation/text/ArchiveWindows1252.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm::test {

// Expected archive bytes, written independently of pm::Archive.
class RecordBytes
{
public:
    RecordBytes &u8(std::uint8_t v) { return raw(v, 1); }
    RecordBytes &u16(std::uint16_t v) { return raw(v, 2); }
    RecordBytes &i32(std::int32_t v) { return raw(static_cast<std::uint32_t>(v), 4); }
    RecordBytes &u32(std::uint32_t v) { return raw(v, 4); }
    RecordBytes &u64(std::uint64_t v) { return raw(v, 8); }
    RecordBytes &i64(std::int64_t v) { return raw(static_cast<std::uint64_t>(v), 8); }
    // A string already in Windows-1252 bytes, shorter than 255 bytes.
    RecordBytes &str(std::string_view bytes)
    {
        u8(static_cast<std::uint8_t>(bytes.size()));
        m_bytes.append(bytes);
        return *this;
    }
    RecordBytes &count(std::uint16_t n) { return u16(n); }
    RecordBytes &strings(const std::vector<std::string> &list)
    {
        count(static_cast<std::uint16_t>(list.size()));
        for (const auto &s : list)
            str(s);
        return *this;
    }
    RecordBytes &words(const std::vector<std::uint16_t> &list)
    {
        count(static_cast<std::uint16_t>(list.size()));
        for (auto w : list)
            u16(w);
        return *this;
    }
    // A new class record: tag FFFF, schema, name.
    RecordBytes &newClass(std::string_view name, std::uint16_t schema = 1)
    {
        u16(0xFFFF).u16(schema).u16(static_cast<std::uint16_t>(name.size()));
        m_bytes.append(name);
        return *this;
    }
    // A font record in place: version 1, height, weight, italic, underline,
    // strike-out, character set, face name, anti-alias.
    RecordBytes &font(std::int32_t height, std::int32_t weight, std::uint8_t italic)
    {
        return i32(1).i32(height).i32(weight).u8(italic).u8(0).u8(0).u8(0).str("Arial").i32(1);
    }
    const std::string &bytes() const { return m_bytes; }

private:
    RecordBytes &raw(std::uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
        return *this;
    }
    std::string m_bytes;
};

// A record stored in the Windows-1252 mode: as an object (with its class) or,
// for records kept in place, by its own Serialize.
template <class T>
std::string storeObject(const T &record)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    ar.setTextCodec(&windows1252ArchiveCodec());
    ar.writeObject(&record);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

template <class T>
std::string storeInPlace(const T &record)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    ar.setTextCodec(&windows1252ArchiveCodec());
    const_cast<T &>(record).Serialize(ar);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

template <class T>
std::unique_ptr<T> loadObject(const std::string &bytes)
{
    MemoryFile file(bytes);
    Archive ar(file, Archive::Load);
    ar.setTextCodec(&windows1252ArchiveCodec());
    auto record = ar.readOwnedObject<T>();
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    EXPECT_EQ(file.remaining(), 0u) << "the reader took every byte";
    return record;
}

template <class T>
void loadInPlace(const std::string &bytes, T &record)
{
    MemoryFile file(bytes);
    Archive ar(file, Archive::Load);
    ar.setTextCodec(&windows1252ArchiveCodec());
    record.Serialize(ar);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    EXPECT_EQ(file.remaining(), 0u) << "the reader took every byte";
}

// Writes, reads back and writes again: the second writing must give the
// same bytes as the first.
template <class T>
void expectObjectRoundTrip(const T &record)
{
    const std::string first = storeObject(record);
    auto back = loadObject<T>(first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(toHex(storeObject(*back)), toHex(first));
}

} // namespace pm::test

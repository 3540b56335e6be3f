/*
 * Pins the byte format that Archive writes and reads: numbers, length and count prefixes, class
 * records and object references. Small ArchiveObject classes each show one feature, such as a
 * fixed schema, a base class or an owned child. The helper store runs a writer and returns the
 * bytes; load runs a reader over bytes and returns the archive's status. Classes and objects share
 * one run of indexes, given in the order they are first stored, so the expected bytes of a
 * reference depend on what was written before it.
 */
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pm;
using pm::test::fromHex;
using pm::test::toHex;

namespace {

// A record of a versionable class with a number and a text.
class TestRecord : public ArchiveObject
{
public:
    TestRecord() = default;
    TestRecord(std::int32_t value, std::string text) : m_value(value), m_text(std::move(text)) {}

    // The static is made on the first call, and later calls return the same description. That
    // first call must come before an archive naming the class is loaded, which is why
    // classesRegistered below calls it.
    static const ArchiveClass &archiveClass()
    {
        static const ArchiveClass cls("CTestRecord", 1, true, ArchiveClass::factoryOf<TestRecord>);
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // Fields carry no names or tags in the archive, so both branches must take them in the same
    // order. The record (1, "a") is stored as 01 00 00 00 01 61.
    void Serialize(Archive &ar) override
    {
        if (ar.isStoring())
            ar << m_value << m_text;
        else
            ar >> m_value >> m_text;
    }

    std::int32_t m_value = 0;
    std::string m_text;
};

// Schema 2, not versionable: an archive with any other schema is refused.
class TestFixed : public ArchiveObject
{
public:
    static const ArchiveClass &archiveClass()
    {
        // The third argument makes the class non-versionable: an archive that holds CTestFixed
        // with schema 1 fails with ArchiveBadSchema and does not reach Serialize.
        static const ArchiveClass cls("CTestFixed", 2, false, ArchiveClass::factoryOf<TestFixed>);
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(Archive &ar) override
    {
        if (ar.isStoring())
            ar << m_word;
        else
            ar >> m_word;
    }

    std::uint16_t m_word = 0;
};

// Schema 3, versionable: schema 1 archives lack the second field.
class TestVersioned : public ArchiveObject
{
public:
    static const ArchiveClass &archiveClass()
    {
        static const ArchiveClass cls("CTestVersioned", 3, true,
                                      ArchiveClass::factoryOf<TestVersioned>);
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(Archive &ar) override
    {
        if (ar.isStoring()) {
            ar << m_first << m_second;
            return;
        }
        // This is the schema found in the archive, not the 3 the class has now. For schema 1 the
        // second field must be left unread and stays 0; reading it would swallow the first byte of
        // whatever follows the object.
        m_seenSchema = ar.objectSchema();
        ar >> m_first;
        if (m_seenSchema >= 3)
            ar >> m_second;
    }

    std::uint8_t m_first = 0;
    std::uint8_t m_second = 0;
    // Not stored; it only lets a test see which schema the reader was given.
    std::uint16_t m_seenSchema = 0;
};

// A family: the base is never stored on its own.
class TestShape : public ArchiveObject
{
public:
    static const ArchiveClass &archiveClass()
    {
        // The null factory means no object can be made from this name, so an archive that names
        // CTestShape is refused with ArchiveBadClass.
        static const ArchiveClass cls("CTestShape", 1, true, nullptr);
        return cls;
    }
};

class TestCircle : public TestShape
{
public:
    static const ArchiveClass &archiveClass()
    {
        // The last argument links the class to its base, which is what lets a list of TestShape
        // accept a circle. Evaluating it also creates the base's description, so TestShape needs
        // no entry of its own in classesRegistered.
        static const ArchiveClass cls("CTestCircle", 1, true, ArchiveClass::factoryOf<TestCircle>,
                                      &TestShape::archiveClass());
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(Archive &ar) override
    {
        if (ar.isStoring())
            ar << m_radius;
        else
            ar >> m_radius;
    }

    std::int32_t m_radius = 0;
};

// Owns a chain of its own kind.
class TestNest : public ArchiveObject
{
public:
    static const ArchiveClass &archiveClass()
    {
        static const ArchiveClass cls("CTestNest", 1, true, ArchiveClass::factoryOf<TestNest>);
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }
    // Storing and loading recurse: handling the child runs the child's Serialize in turn, until a
    // null child, stored as 00 00, ends the chain.
    void Serialize(Archive &ar) override
    {
        if (ar.isStoring())
            ar.writeObject(m_child.get());
        else
            m_child = ar.readOwnedObject<TestNest>();
    }

    std::unique_ptr<TestNest> m_child;
};

// Owns a list and refers to one of its items.
class TestOwner : public ArchiveObject
{
public:
    static const ArchiveClass &archiveClass()
    {
        static const ArchiveClass cls("CTestOwner", 1, true, ArchiveClass::factoryOf<TestOwner>);
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }
    void Serialize(Archive &ar) override
    {
        // Takes four bytes before the fields, 01 00 00 00 when storing. On loading the value is
        // read and ignored.
        ar.serializeRecordVersion();
        if (ar.isStoring()) {
            // The list goes first, so that the favourite is already stored and is written as a
            // short reference. The other way round, the whole record would be written at the
            // reference and the list would only refer to it.
            ar.writeObjectList(m_items);
            ar.writeObject(m_favourite);
        } else {
            m_items.clear();
            ar.readObjectList(m_items);
            // readObject hands over ownership here only when it had to create the object. For a
            // reference to one already loaded, created stays empty and the returned pointer
            // belongs to its first owner.
            std::unique_ptr<ArchiveObject> created;
            m_favourite = static_cast<TestRecord *>(
                ar.readObject(&TestRecord::archiveClass(), created));
            // Keeps a favourite that is not in the list alive; without this it would be destroyed
            // at the end of the block and m_favourite would dangle.
            m_unlisted = std::move(created);
        }
    }

    std::vector<std::unique_ptr<TestRecord>> m_items;
    // Does not own the record. It points into m_items, or to the object held by m_unlisted.
    TestRecord *m_favourite = nullptr;
    std::unique_ptr<ArchiveObject> m_unlisted;
};

// Loading needs the classes known before the first one is named.
const bool classesRegistered = (TestRecord::archiveClass(), TestFixed::archiveClass(),
                                 TestVersioned::archiveClass(), TestCircle::archiveClass(),
                                 TestNest::archiveClass(), TestOwner::archiveClass(), true);

// Runs write on a storing archive over an empty MemoryFile and returns a copy of the bytes, so the
// result outlives the file. A failed archive is reported as a test failure, but the bytes so far
// are still returned.
std::string store(const std::function<void(Archive &)> &write)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    write(ar);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

// Returns the archive's status after read has run. Bytes left over are not treated as an error, so
// a test that cares about the full length must check it itself.
Status load(std::string_view bytes, const std::function<void(Archive &)> &read)
{
    ByteViewStream stream(bytes);
    Archive ar(stream, Archive::Load);
    read(ar);
    return ar.status();
}

// Builds what the archive writes when a class first appears: the mark FF FF, the schema as a word,
// the length of the name as a word, then the name without a terminator. For schema 1 and
// "CTestNest" that is FF FF 01 00 09 00 and nine letters. The high byte of the length is fixed at
// 0, so names must be shorter than 256 bytes.
std::string classRecord(std::uint16_t schema, std::string_view name)
{
    std::string bytes = fromHex("FF FF");
    bytes.push_back(static_cast<char>(schema & 0xFF));
    bytes.push_back(static_cast<char>(schema >> 8));
    bytes.push_back(static_cast<char>(name.size()));
    bytes.push_back('\0');
    return bytes + std::string(name);
}

} // namespace

TEST(Archive, NumbersAreLittleEndianWithTheirFixedWidths)
{
    // The casts choose the overload and with it the width: -2 is FE FF as a 16-bit number and FE
    // FF FF FF as a 32-bit one. A bool takes one byte, and 1.5f is the IEEE pattern 0x3FC00000,
    // written from its low end.
    const std::string bytes = store([](Archive &ar) {
        ar << true << std::uint8_t(0xAB) << std::int16_t(-2) << std::uint16_t(0x1234)
           << std::int32_t(-2) << std::uint32_t(0xDEADBEEF) << std::int64_t(-3)
           << std::uint64_t(0x0102030405060708) << 1.5f << 1.5;
    });
    EXPECT_EQ(toHex(bytes), "01 AB FE FF 34 12 FE FF FF FF EF BE AD DE "
                            "FD FF FF FF FF FF FF FF 08 07 06 05 04 03 02 01 "
                            "00 00 C0 3F 00 00 00 00 00 00 F8 3F");
    bool flag = false;
    std::uint8_t byte = 0;
    std::int16_t shortValue = 0;
    std::uint16_t word = 0;
    std::int32_t intValue = 0;
    std::uint32_t dword = 0;
    std::int64_t longLong = 0;
    std::uint64_t quad = 0;
    float single = 0;
    double dbl = 0;
    const Status status = load(bytes, [&](Archive &ar) {
        ar >> flag >> byte >> shortValue >> word >> intValue >> dword >> longLong >> quad
            >> single >> dbl;
    });
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(flag);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(shortValue, -2);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(intValue, -2);
    EXPECT_EQ(dword, 0xDEADBEEFu);
    EXPECT_EQ(longLong, -3);
    EXPECT_EQ(quad, 0x0102030405060708u);
    EXPECT_EQ(single, 1.5f);
    EXPECT_EQ(dbl, 1.5);
}

TEST(Archive, StringLengthPrefixes)
{
    // The rows sit on both sides of each change of form. 0xFF cannot be a one-byte length because
    // it announces a word, and the word 0xFFFF announces a dword. The length 0xFFFE also moves to
    // the dword, and a reader that meets it as a word refuses it, as RefusesDamagedInput shows.
    const struct
    {
        std::size_t length;
        const char *prefix;
        const char *why;
    } rows[] = {
        {0, "00", "the empty string is one byte"},
        {1, "01", "short"},
        {254, "FE", "the longest one-byte length"},
        {255, "FF FF 00", "0xFF, then the length as a word"},
        {0xFFFD, "FF FD FF", "the longest word length"},
        {0xFFFE, "FF FF FF FE FF 00 00", "0xFFFE needs the word 0xFFFF and a dword"},
        {0x10000, "FF FF FF 00 00 01 00", "past a word"},
    };
    for (const auto &row : rows) {
        const std::string text(row.length, 'x');
        const std::string bytes = store([&](Archive &ar) { ar << text; });
        const std::string prefix = fromHex(row.prefix);
        EXPECT_EQ(toHex(bytes.substr(0, prefix.size())), row.prefix) << row.why;
        // The total size shows that nothing, such as a terminator, follows the text.
        EXPECT_EQ(bytes.size(), prefix.size() + row.length) << row.why;
        // Starts with other text, so the row of length 0 shows that an empty string is really
        // assigned.
        std::string back = "unchanged";
        const Status status = load(bytes, [&](Archive &ar) { ar >> back; });
        EXPECT_TRUE(status.ok()) << row.why << ": " << status.message();
        EXPECT_EQ(back, text) << row.why;
    }
}

// The program's own copies keep what a record holds; the setup configuration
// file carries, for a path field, the runtime path of the file it names: a
// host path as it stands, a path of the project found as the build finds it.
// Other texts never change.
TEST(Archive, PathFieldsTakeTheRuntimeFormOnlyWhereTheArchiveAsksForIt)
{
    // The backslash is part of a folder's name on the host. In the runtime form it can no longer
    // be told from a separator, so /home/a\b/c.txt becomes \home\a\b\c.txt.
    const std::string path = "/home/a\\b/c.txt";
    const std::string project = "#PROJECTFILEDIR#\\img/top.bmp";
    // The same path is written once as a path field and once as a plain string. Only the wrapper
    // tells the archive which texts it may change.
    const auto write = [&](Archive &ar) {
        ar << RuntimePathField(HostPath::fromNative(path)) << path
           << RuntimePathField(StoredPath(project)) << RuntimePathField(StoredPath("x.txt"))
           << RuntimePathField(HostPath::fromNative("Constant Definitions"));
    };
    // A string below 255 bytes: its length, then its bytes.
    const auto text = [](const std::string &t) { return char(t.size()) + t; };
    const std::string own = store(write);
    EXPECT_EQ(own, text(path) + text(path) + text(project) + text("x.txt") +
                       text("Constant Definitions"))
        << "paths stay as the records hold them by default";
    // The resolver has a base folder, against which the bare x.txt becomes \p\x.txt, and a named
    // folder that replaces #PROJECTFILEDIR#. A host path without a folder, here "Constant
    // Definitions", is left as it is.
    StoredPathResolver sources(HostPath::fromNative("/p"));
    sources.addFolder("#PROJECTFILEDIR#", HostPath::fromNative("/p"));
    const std::string runtime = store([&](Archive &ar) {
        // The form is switched on before write runs, since the fields are converted as they are
        // written.
        ar.writeRuntimeForm(sources);
        EXPECT_TRUE(ar.writesRuntimeForm());
        write(ar);
    });
    EXPECT_EQ(runtime, text("\\home\\a\\b\\c.txt") + text(path) + text("\\p\\img\\top.bmp") +
                           text("\\p\\x.txt") + text("Constant Definitions"))
        << "only the path fields change";
}

// A name the runtime finds or makes a file by, which Windows cannot hold, is
// told as a fault of a name the setup creates, with the item and why; the
// same name in a path the runtime only records, or in a folder, is not.
TEST(Archive, ANameTheRuntimeFindsAFileByMustBeOneWindowsHolds)
{
    // The warnings are copied out inside the lambda, because the archive that collects them is
    // gone when store returns.
    std::vector<ArchiveTextWarning> told;
    (void)store([&](Archive &ar) {
        ar.writeRuntimeForm(StoredPathResolver());
        // While this scope lives, its text names the item being written; it returns as the start
        // of the warning's message.
        Archive::ItemScope item(ar, "Primer file \"/p/aux.txt\"");
        // Only the first field may warn. The second has the same name without
        // RuntimeUse::FileName, and the third has names Windows refuses only in its folders, while
        // its last part, ok.txt, is a good one.
        ar << RuntimePathField(HostPath::fromNative("/p/aux.txt"), RuntimeUse::FileName)
           << RuntimePathField(HostPath::fromNative("/p/aux.txt"))
           << RuntimePathField(HostPath::fromNative("/a:b/nul/ok.txt"), RuntimeUse::FileName);
        told = ar.textWarnings();
    });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].setupName);
    EXPECT_EQ(told[0].message(),
              "Primer file \"/p/aux.txt\": its name \"aux.txt\" is the name of a Windows device "
              "(AUX), so the setup could not create a file of that name.");
}

TEST(Archive, CollectionCountsAndLists)
{
    // A count is a word up to 0xFFFE; from 0xFFFF on it is the word 0xFFFF and a dword, so 70000
    // (0x11170) ends in 70 11 01 00. Unlike a string's length, 0xFFFE still fits the word.
    const struct
    {
        std::uint64_t count;
        const char *bytes;
    } rows[] = {
        {0, "00 00"},
        {0xFFFE, "FE FF"},
        {0xFFFF, "FF FF FF FF 00 00"},
        {70000, "FF FF 70 11 01 00"},
    };
    for (const auto &row : rows) {
        const std::string bytes = store([&](Archive &ar) { ar.writeCount(row.count); });
        EXPECT_EQ(toHex(bytes), row.bytes);
        std::uint64_t back = 1;
        // No items follow the count in these bytes, yet even 70000 must come back when the
        // argument is 0. The start value 1 shows that the row with 0 was read.
        EXPECT_TRUE(load(bytes, [&](Archive &ar) { back = ar.readCount(0); }).ok());
        EXPECT_EQ(back, row.count);
    }

    const std::vector<std::string> strings{"a", "", "bc"};
    const std::vector<std::uint16_t> words{1, 0xFFFF};
    const std::string bytes = store([&](Archive &ar) {
        ar.writeStringList(strings);
        ar.writeWordArray(words);
        ar.serializeRecordVersion();
    });
    // Three strings: 03 00, then 01 61, 00 and 02 62 63. Two words: 02 00, then 01 00 and FF FF.
    // The record version 01 00 00 00 closes the bytes.
    EXPECT_EQ(toHex(bytes), "03 00 01 61 00 02 62 63 02 00 01 00 FF FF 01 00 00 00");
    // Both targets start with an old item, so the comparison below fails if a reader appends to
    // the list and does not replace it.
    std::vector<std::string> stringsBack{"old"};
    std::vector<std::uint16_t> wordsBack{7};
    // The record version is read and ignored, whatever it holds.
    const std::string otherVersion = bytes.substr(0, bytes.size() - 4) + fromHex("09 00 00 00");
    EXPECT_TRUE(load(otherVersion, [&](Archive &ar) {
                    ar.readStringList(stringsBack);
                    ar.readWordArray(wordsBack);
                    ar.serializeRecordVersion();
                }).ok());
    EXPECT_EQ(stringsBack, strings);
    EXPECT_EQ(wordsBack, words);
}

TEST(Archive, TwoRecordsOfOneClassWriteTheClassOnce)
{
    TestOwner owner;
    owner.m_items.push_back(std::make_unique<TestRecord>(1, "a"));
    owner.m_items.push_back(std::make_unique<TestRecord>(2, "bc"));
    owner.m_favourite = owner.m_items[1].get();
    const std::string bytes = store([&](Archive &ar) { ar.writeObject(&owner); });

    // Owner: class 1, object 2. Records: class 3, objects 4 and 5.
    const std::string expected = classRecord(1, "CTestOwner") + fromHex("01 00 00 00 02 00")
        + classRecord(1, "CTestRecord") + fromHex("01 00 00 00 01 61")
        + fromHex("03 80 02 00 00 00 02 62 63") + fromHex("05 00");
    // A word with the bit 0x8000 starts a new object of a class already stored: 03 80 means class
    // 3. Without that bit the word refers to a stored object, so the closing 05 00 is the second
    // record, which is the favourite.
    EXPECT_EQ(toHex(bytes), toHex(expected));

    std::unique_ptr<TestOwner> back;
    const Status status = load(bytes, [&](Archive &ar) { back = ar.readOwnedObject<TestOwner>(); });
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->m_items.size(), 2u);
    EXPECT_EQ(back->m_items[0]->m_value, 1);
    EXPECT_EQ(back->m_items[0]->m_text, "a");
    EXPECT_EQ(back->m_items[1]->m_value, 2);
    EXPECT_EQ(back->m_items[1]->m_text, "bc");
    EXPECT_EQ(back->m_favourite, back->m_items[1].get()) << "a reference finds the same object";
    // The favourite was found among the loaded items, so readObject created nothing to hold here.
    EXPECT_FALSE(back->m_unlisted);
}

TEST(Archive, NullReferenceIsTheWordZero)
{
    TestOwner owner;
    const std::string bytes = store([&](Archive &ar) {
        ar.writeObject(nullptr);
        ar.writeObject(&owner);
    });
    // After the owner's class record come its version as a dword, the item count 0 as a word and
    // the null favourite as another 00 00.
    EXPECT_EQ(toHex(bytes),
              "00 00 " + toHex(classRecord(1, "CTestOwner")) + " 01 00 00 00 00 00 00 00");
    // Starts with an object, so that an empty pointer afterwards proves the null was read and
    // assigned.
    std::unique_ptr<TestRecord> none = std::make_unique<TestRecord>();
    std::unique_ptr<TestOwner> back;
    ASSERT_TRUE(load(bytes, [&](Archive &ar) {
                    none = ar.readOwnedObject<TestRecord>();
                    back = ar.readOwnedObject<TestOwner>();
                }).ok());
    EXPECT_FALSE(none);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->m_items.empty());
    EXPECT_EQ(back->m_favourite, nullptr);
}

TEST(Archive, LargeIndexesTakeTheDwordForm)
{
    // Class 1 and objects 2 ... 0x7FFF: the last one needs the large form.
    std::vector<std::unique_ptr<TestRecord>> records;
    // 0x7FFE records fill the indexes: the class takes 1 and records[i] takes i + 2, so
    // records[0x7FFD] gets 0x7FFF. Changing this number shifts the indexes the test is built
    // around.
    for (int i = 0; i < 0x7FFE; ++i)
        records.push_back(std::make_unique<TestRecord>(i, ""));
    TestFixed firstFixed;
    TestFixed secondFixed;
    firstFixed.m_word = 0x1111;
    secondFixed.m_word = 0x2222;
    std::string bytes = store([&](Archive &ar) {
        ar.writeObjectList(records);
        ar.writeObject(records[0x7FFC].get());  // index 0x7FFE
        ar.writeObject(records[0x7FFD].get());  // index 0x7FFF
        ar.writeObject(&firstFixed);            // class 0x8000, object 0x8001
        ar.writeObject(&secondFixed);           // object 0x8002 of class 0x8000
        ar.writeObject(&firstFixed);
    });
    // This is the list's count, 0x7FFE, still written as a word. It only happens to equal the
    // first reference in the tail.
    EXPECT_EQ(toHex(bytes.substr(0, 2)), "FE 7F");
    // The word 0x7FFF announces an index as a dword, so the index 0x7FFF itself can no longer use
    // the short form. In the dword the class bit is 0x80000000: 00 80 00 80 is a new object of
    // class 0x8000, while 01 80 00 00 refers to object 0x8001. A new class still starts with FF
    // FF.
    const std::string tail = fromHex("FE 7F") + fromHex("FF 7F FF 7F 00 00")
        + classRecord(2, "CTestFixed") + fromHex("11 11") + fromHex("FF 7F 00 80 00 80 22 22")
        + fromHex("FF 7F 01 80 00 00");
    EXPECT_EQ(toHex(bytes.substr(bytes.size() - tail.size())), toHex(tail));

    std::vector<std::unique_ptr<TestRecord>> back;
    ArchiveObject *refs[5] = {};
    std::unique_ptr<ArchiveObject> fixed[2];
    const Status status = load(bytes, [&](Archive &ar) {
        ar.readObjectList(back);
        // One holder is enough for three of the reads, because they are references to objects that
        // already have an owner. The two new objects need a holder each, in fixed.
        std::unique_ptr<ArchiveObject> created;
        refs[0] = ar.readObject(nullptr, created);
        refs[1] = ar.readObject(nullptr, created);
        refs[2] = ar.readObject(&TestFixed::archiveClass(), fixed[0]);
        refs[3] = ar.readObject(&TestFixed::archiveClass(), fixed[1]);
        refs[4] = ar.readObject(nullptr, created);
    });
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_EQ(back.size(), 0x7FFEu);
    EXPECT_EQ(refs[0], back[0x7FFC].get());
    EXPECT_EQ(refs[1], back[0x7FFD].get());
    EXPECT_EQ(back[0x7FFD]->m_value, 0x7FFD);
    ASSERT_TRUE(fixed[0] && fixed[1]);
    EXPECT_EQ(static_cast<TestFixed *>(fixed[0].get())->m_word, 0x1111);
    EXPECT_EQ(static_cast<TestFixed *>(fixed[1].get())->m_word, 0x2222);
    // The last reference was written for firstFixed, so it must lead to the object that fixed[0]
    // owns and not to a second copy.
    EXPECT_EQ(refs[4], fixed[0].get());
}

TEST(Archive, VersionableClassesReadOtherSchemas)
{
    // The stored schema 1 reaches the reader, for both objects of the class.
    const std::string bytes = classRecord(1, "CTestVersioned") + fromHex("07 01 80 08");
    // After the class record, 07 is the first object's only field, 01 80 starts another object of
    // class 1 and 08 is that object's field. The schema is stored once, with the class, yet both
    // objects must see it.
    std::unique_ptr<TestVersioned> first;
    std::unique_ptr<TestVersioned> second;
    const Status status = load(bytes, [&](Archive &ar) {
        first = ar.readOwnedObject<TestVersioned>();
        second = ar.readOwnedObject<TestVersioned>();
    });
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(first->m_seenSchema, 1);
    EXPECT_EQ(first->m_first, 7);
    EXPECT_EQ(second->m_seenSchema, 1);
    EXPECT_EQ(second->m_first, 8);

    // An object stored now carries schema 3, so its second field is written and read back as well.
    TestVersioned current;
    current.m_first = 1;
    current.m_second = 2;
    const std::string written = store([&](Archive &ar) { ar.writeObject(&current); });
    std::unique_ptr<TestVersioned> back;
    ASSERT_TRUE(load(written, [&](Archive &ar) { back = ar.readOwnedObject<TestVersioned>(); })
                    .ok());
    EXPECT_EQ(back->m_seenSchema, 3);
    EXPECT_EQ(back->m_second, 2);
}

TEST(Archive, ListsOfABaseClassHoldDerivedObjects)
{
    std::vector<std::unique_ptr<TestShape>> shapes;
    auto circle = std::make_unique<TestCircle>();
    circle->m_radius = 9;
    shapes.push_back(std::move(circle));
    // The list is typed by the base, but each object is stored under its runtimeClass, here
    // CTestCircle. That name is what lets the loader create the derived object.
    const std::string bytes = store([&](Archive &ar) { ar.writeObjectList(shapes); });
    std::vector<std::unique_ptr<TestShape>> back;
    ASSERT_TRUE(load(bytes, [&](Archive &ar) { ar.readObjectList(back); }).ok());
    ASSERT_EQ(back.size(), 1u);
    // ASSERT ends the test when the object is of another class, so the static_cast below is not
    // reached with a wrong type.
    ASSERT_TRUE(back[0]->isKindOf(TestCircle::archiveClass()));
    EXPECT_EQ(static_cast<TestCircle *>(back[0].get())->m_radius, 9);
}

TEST(Archive, RefusesDamagedInput)
{
    const std::string record = classRecord(1, "CTestRecord");
    // Chooses the call that reads a row's bytes. The same fault can pass through different
    // readers, and each has its own empty result to check.
    enum Reader { OwnedRecord, AnyObject, RecordList, Text, Int, Strings };
    // In the list rows, 02 00 announces two items and the first record takes class index 1 and
    // object index 2; its five zero bytes are the number 0 and an empty text. So 02 80 uses an
    // object's index as a class, 01 00 uses a class's index as an object, and 02 00 would give one
    // object two owners. In the row with 40 00, 64 items are announced while only the 17 bytes of
    // a class record follow.
    const struct
    {
        std::string bytes;
        Reader reader;
        int code;
        const char *why;
    } rows[] = {
        {fromHex("05 00"), AnyObject, ArchiveBadIndex, "an object index not yet stored"},
        {fromHex("FF 7F 09 00 00 00"), AnyObject, ArchiveBadIndex, "a large index not yet stored"},
        {fromHex("01 80"), AnyObject, ArchiveBadIndex, "a class index not yet stored"},
        {fromHex("FF 7F 00 00 00 80"), AnyObject, ArchiveBadIndex, "class index 0"},
        {fromHex("02 00") + record + fromHex("00 00 00 00 00") + fromHex("02 80"), RecordList,
         ArchiveBadIndex, "a class index that names an object"},
        {fromHex("02 00") + record + fromHex("00 00 00 00 00") + fromHex("01 00"), RecordList,
         ArchiveBadIndex, "an object index that names a class"},
        {fromHex("02 00") + record + fromHex("00 00 00 00 00") + fromHex("02 00"), RecordList,
         ArchiveBadIndex, "an owned object referred to twice"},
        {classRecord(2, "CTestFixed") + fromHex("01 00"), OwnedRecord, ArchiveBadClass,
         "an object of an unexpected class"},
        {classRecord(1, "CTestCircle") + fromHex("01 00 00 00"), OwnedRecord, ArchiveBadClass,
         "a class outside the expected family"},
        {classRecord(1, "CNoSuchClass"), AnyObject, ArchiveBadClass, "an unknown class"},
        {classRecord(1, "ctestrecord"), AnyObject, ArchiveBadClass, "names are exact, case too"},
        {classRecord(1, "CTestShape"), AnyObject, ArchiveBadClass, "a class never stored alone"},
        {classRecord(1, "CTestFixed") + fromHex("01 00"), AnyObject, ArchiveBadSchema,
         "a schema a non-versionable class does not accept"},
        {fromHex("40 00") + record, RecordList, ArchiveBadCount, "a count beyond the bytes left"},
        {fromHex("FF FF 00 00 01 00"), Strings, ArchiveBadCount, "a large count beyond the end"},
        {fromHex("FF FE FF"), Text, ArchiveBadCount, "a length word no writer produces"},
        {fromHex("05 61 62"), Text, ArchiveEndOfFile, "a string longer than the bytes left"},
        {fromHex("FF FF FF FF FF FF 7F"), Text, ArchiveEndOfFile, "a huge string length"},
        {fromHex("01 02 03"), Int, ArchiveEndOfFile, "a number cut short"},
        {fromHex("FF FF 01 00"), AnyObject, ArchiveEndOfFile, "a class record cut short"},
        {fromHex("FF FF 01 00 0B 00 43 54"), AnyObject, ArchiveEndOfFile, "a class name cut short"},
        {record + fromHex("01 00 00"), OwnedRecord, ArchiveEndOfFile, "a record cut short"},
        {fromHex(""), AnyObject, ArchiveEndOfFile, "nothing at all"},
    };
    for (const auto &row : rows) {
        // Starts at -1 and must end as 0, which shows that a read from a refused archive sets its
        // target to zero and does not leave it alone.
        std::int32_t after = -1;
        const Status status = load(row.bytes, [&](Archive &ar) {
            std::unique_ptr<ArchiveObject> created;
            std::vector<std::unique_ptr<TestRecord>> list;
            std::vector<std::string> strings;
            std::string text;
            std::int32_t number = 0;
            switch (row.reader) {
            case OwnedRecord:
                EXPECT_EQ(ar.readOwnedObject<TestRecord>(), nullptr) << row.why;
                break;
            case AnyObject:
                EXPECT_EQ(ar.readObject(nullptr, created), nullptr) << row.why;
                break;
            case RecordList:
                ar.readObjectList(list);
                // Rows whose first record is whole may keep that one; the faulty second item must
                // not be added.
                EXPECT_LE(list.size(), 1u) << row.why;
                break;
            case Text:
                ar >> text;
                EXPECT_EQ(text, "") << row.why;
                break;
            case Int:
                ar >> number;
                EXPECT_EQ(number, 0) << row.why;
                break;
            case Strings:
                ar.readStringList(strings);
                EXPECT_TRUE(strings.empty()) << row.why;
                break;
            }
            // Once refused, the archive gives nothing more.
            ar >> after;
        });
        EXPECT_EQ(status.code(), row.code) << row.why << ": " << status.message();
        // The message must say where in the bytes the reading failed, whatever the fault.
        EXPECT_NE(status.message().find("offset"), std::string::npos) << status.message();
        EXPECT_EQ(after, 0) << row.why;
    }
}

TEST(Archive, RefusesRecordsNestedTooDeeply)
{
    // Each nest holds a new nest of the same class, 1 200 deep.
    std::string bytes = classRecord(1, "CTestNest");
    // Every 01 80 is a new object of class 1, read as the child of the one before it. The class
    // record itself starts the outermost nest, and the final 00 00 is the null child of the
    // innermost one.
    for (int i = 0; i < 1200; ++i)
        bytes += fromHex("01 80");
    bytes += fromHex("00 00");
    std::unique_ptr<TestNest> nest;
    // Loading a child recurses, so the depth comes from the input. The archive has to stop with a
    // status before the stack runs out.
    Status status = load(bytes, [&](Archive &ar) { nest = ar.readOwnedObject<TestNest>(); });
    EXPECT_EQ(status.code(), ArchiveTooDeep) << status.message();

    // 100 levels are fine.
    bytes = classRecord(1, "CTestNest");
    for (int i = 0; i < 100; ++i)
        bytes += fromHex("01 80");
    bytes += fromHex("00 00");
    status = load(bytes, [&](Archive &ar) { nest = ar.readOwnedObject<TestNest>(); });
    EXPECT_TRUE(status.ok()) << status.message();
    int depth = 0;
    for (const TestNest *n = nest.get(); n; n = n->m_child.get())
        ++depth;
    // The class record brings the first nest and the loop adds 100 more.
    EXPECT_EQ(depth, 101);
}

TEST(Archive, MemoryFileGrowsInWholeSteps)
{
    // The argument is the step by which the buffer grows. Nothing is allocated before the first
    // write, hence the capacity of 0.
    MemoryFile file(32768);
    EXPECT_EQ(file.capacity(), 0u);
    {
        Archive ar(file, Archive::Store);
        ar << std::uint8_t(1);
    }
    EXPECT_EQ(file.capacity(), 32768u);
    const std::string block(40000, 'z');
    ASSERT_TRUE(file.write(block.data(), block.size()));
    // The byte from the archive plus 40000 more. One step of 32768 is too small for them, so the
    // capacity must grow, and the checks below accept any whole number of steps that is large
    // enough.
    EXPECT_EQ(file.size(), 40001u);
    EXPECT_EQ(file.capacity() % 32768, 0u);
    EXPECT_GE(file.capacity(), 40001u);

    // Skips the byte the archive wrote, so the next one is the first z. After reading it the
    // position is 2, which leaves 40001 - 2 = 39999 bytes.
    file.seek(1);
    char c = 0;
    EXPECT_EQ(file.read(&c, 1), 1u);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(file.remaining(), 39999u);
    file.seekToBegin();
    EXPECT_TRUE(file.write("\x07", 1)) << "writing in the middle overwrites";
    EXPECT_EQ(file.size(), 40001u);
    // Hands over the contents and leaves the file empty, as the size of 0 below shows.
    const std::string all = file.detach();
    EXPECT_EQ(all.size(), 40001u);
    EXPECT_EQ(all[0], '\x07');
    EXPECT_EQ(file.size(), 0u);

    // A stream that refuses the bytes fails the archive.
    ByteViewStream readOnly("abc");
    Archive ar(readOnly, Archive::Store);
    // The operator does not report the failure itself; it is kept in the archive's status, where a
    // caller has to look for it.
    ar << std::int32_t(5);
    EXPECT_EQ(ar.status().code(), ArchiveWriteFailed);
}

TEST(Archive, DamagedCopiesOfAGoodArchiveNeverCrash)
{
    TestOwner owner;
    owner.m_items.push_back(std::make_unique<TestRecord>(1, "first"));
    // 300 bytes are past the one-byte length, so this text is stored with the prefix FF 2C 01 and
    // the damage below also reaches that form.
    owner.m_items.push_back(std::make_unique<TestRecord>(2, std::string(300, 'y')));
    owner.m_favourite = owner.m_items[0].get();
    const std::string good = store([&](Archive &ar) {
        ar.writeObject(&owner);
        // The owner is already stored, so this second write adds only a reference to it at the
        // very end of the bytes.
        ar.writeObject(&owner);
    });
    auto loadAll = [](std::string_view bytes) {
        return load(bytes, [](Archive &ar) {
            std::unique_ptr<ArchiveObject> created;
            // The owner stays alive in first while the next read looks up the reference to it.
            auto first = ar.readOwnedObject<TestOwner>();
            ar.readObject(nullptr, created);
        });
    };
    ASSERT_TRUE(loadAll(good).ok());
    // loadAll needs the good archive to its last byte, so cutting off even one must make it fail.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(loadAll(good.substr(0, cut)).ok()) << "cut at " << cut;
    // Values at the borders of the forms: 0x00 and 0x01 for null and small indexes, 0x7F and 0x80
    // around the class bit, 0xFE and 0xFF around the longer lengths.
    const unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    // Some changes, such as one inside a text, still give a valid archive, so the status is not
    // checked. The loop only asks that every load returns.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (unsigned char value : values) {
            std::string damaged = good;
            damaged[at] = static_cast<char>(value);
            (void)loadAll(damaged);
        }
    }
}

/*
 * Turns numbers, strings, lists and graphs of objects into little-endian bytes on a stream, and
 * rebuilds them from it. Numbers pass through writeUnsigned and readUnsigned, which rest on
 * writeBytes and readBytes, where the stream's bytes are moved and its failures recorded. An
 * object begins with a tag: the first use of a class or an object gives it the next number of one
 * shared counter, and later uses write only that number. The reader must hand out numbers in the
 * writer's order, a class before its object and an object before its fields, or later references
 * would name the wrong entries.
 */
#include "platform/Archive.h"

#include "platform/SoftAssert.h"

#include <algorithm>
#include <bit>

namespace pm {

namespace {

// Values of the 2-byte tag that begins an object reference. Zero is null, and 1 to 0x7FFE is the
// number of an object already written. With the high bit set the rest is a class number, so 0x8005
// means a new object of class entry 5.
constexpr std::uint16_t NullTag = 0x0000;
// The number did not fit the tag and follows in 4 bytes, where BigClassFlag does the work that
// ClassTag does in the short form.
constexpr std::uint16_t BigIndexTag = 0x7FFF;
constexpr std::uint16_t ClassTag = 0x8000;
constexpr std::uint16_t NewClassTag = 0xFFFF;
constexpr std::uint32_t BigClassFlag = 0x80000000u;
// Each nested object is a recursive call on both sides, so this bounds the use of the call stack.
constexpr int MaxNesting = 1000;

} // namespace

static std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

static std::string bytesText(std::uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

static std::string atOffset(std::uint64_t offset)
{
    return " at offset " + std::to_string(offset);
}

// Picks one of three endings. A name fault goes first, since then no character was replaced and
// the count has nothing to say. Otherwise the count of unmappable characters is told, either as a
// name the setup could not create or as a text now holding "?".
std::string ArchiveTextWarning::message() const
{
    // "Primer file \"/x/aux.txt\": its name \"aux.txt\" is the name of a
    // Windows device (AUX), so the setup could not create a file of that name."
    if (!nameFault.empty())
        return (item.empty() ? "The path " + quoted(text) : item) + ": " + nameFault +
               ", so the setup could not create a file of that name.";
    // The writer's name of the item quotes its own name ("File \"...\"").
    const std::string start = (item.empty() ? std::string("A text") : item) + ": "
        + std::to_string(unmappable) + (unmappable == 1 ? " character" : " characters") + " of "
        + quoted(text) + " cannot be held in the setup's character set (Windows-1252)";
    const std::string told = setupName
        ? start + ", so the setup could not create a file or folder of that name"
        : start + " and" + (unmappable == 1 ? " was" : " were") + " written as \"?\"";
    // Which characters: one may look like another, or like nothing at all.
    return told + (characters.empty() ? std::string() : ": " + characters) + ".";
}

Archive::Archive(ArchiveStream &stream, Mode mode, const ArchiveRegistry &registry)
    : m_stream(stream), m_mode(mode), m_registry(registry)
{
    // Index 0 is the null pointer.
    m_loaded.emplace_back();
}

// Later errors are mostly consequences of the first, so they do not overwrite it.
void Archive::fail(int code, std::string message)
{
    if (m_status.ok())
        m_status = Status(code, std::move(message));
}

// Readers call this before they take bytes or allocate memory. It adds no message when the archive
// has already failed, so a false result means that status() holds an error, new or old.
bool Archive::needBytes(std::uint64_t size, const char *what)
{
    if (!ok())
        return false;
    const std::uint64_t left = m_stream.remaining();
    if (size <= left)
        return true;
    fail(ArchiveEndOfFile, std::string("The archive ends early: ") + what + " of "
                               + bytesText(size) + " was expected" + atOffset(offset())
                               + ", but only " + bytesText(left) + (left == 1 ? " is" : " are")
                               + " left.");
    return false;
}

// Writes the lowest byte first: 0x1234 in 2 bytes becomes 34 12. `bytes` may be at most 8, the
// size of the buffer.
Archive &Archive::writeUnsigned(std::uint64_t value, int bytes)
{
    unsigned char buffer[8];
    for (int i = 0; i < bytes; ++i)
        buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    writeBytes(buffer, static_cast<std::size_t>(bytes));
    return *this;
}

// Gives 0 after a failure, which looks the same as a stored 0. Callers that act on the value must
// ask ok() first.
std::uint64_t Archive::readUnsigned(int bytes)
{
    unsigned char buffer[8];
    if (!readBytes(buffer, static_cast<std::size_t>(bytes)))
        return 0;
    std::uint64_t value = 0;
    // Goes from the last byte, the highest, down to the first: 34 12 gives 0x12, then 0x1234.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | buffer[i];
    return value;
}

void Archive::writeBytes(const void *data, std::size_t size)
{
    PM_CHECK(isStoring(), return);
    if (!ok() || size == 0)
        return;
    // Taken before the write, so that the message names where the value was to begin.
    const std::uint64_t at = offset();
    if (!m_stream.write(data, size))
        fail(ArchiveWriteFailed, "The archive could not be written" + atOffset(at) + ".");
}

bool Archive::readBytes(void *data, std::size_t size)
{
    PM_CHECK(isLoading(), return false);
    if (!needBytes(size, "a value"))
        return false;
    if (m_stream.read(data, size) != size) {
        fail(ArchiveEndOfFile, "The archive could not be read" + atOffset(offset()) + ".");
        return false;
    }
    return true;
}

// The bit pattern is stored, not a converted number, so negative zero and NaN are kept as they
// are.
Archive &Archive::operator<<(float value)
{
    return writeUnsigned(std::bit_cast<std::uint32_t>(value), 4);
}

Archive &Archive::operator<<(double value)
{
    return writeUnsigned(std::bit_cast<std::uint64_t>(value), 8);
}

Archive &Archive::operator>>(bool &value)
{
    // Any byte other than 0 reads as true, though the writer stores only 0 or 1.
    value = readUnsigned(1) != 0;
    return *this;
}

Archive &Archive::operator>>(float &value)
{
    value = std::bit_cast<float>(static_cast<std::uint32_t>(readUnsigned(4)));
    return *this;
}

Archive &Archive::operator>>(double &value)
{
    value = std::bit_cast<double>(readUnsigned(8));
    return *this;
}

// Outside the runtime form the record's own text is written. In that form the field holds either a
// file of this machine, used directly, or a stored path, which the resolver must first turn into a
// file. The test at the top also guards m_runtimeSources, which is empty in any other form.
Archive &Archive::operator<<(const RuntimePathField &field)
{
    if (!writesRuntimeForm()) {
        writeString(field.text());
        return *this;
    }
    if (field.file() != nullptr)
        writeRuntimePath(runtimePathOf(*field.file()), field.use());
    else
        writeRuntimePath(runtimePathOf(m_runtimeSources->locate(*field.stored())), field.use());
    return *this;
}

// A name fault is told but does not stop the writing: the path still goes into the archive. The
// fault carries a count of 0, because no character was replaced.
void Archive::writeRuntimePath(const RuntimePath &path, RuntimeUse use)
{
    const bool findsByName = use == RuntimeUse::FileName;
    if (findsByName && !path.nameFault().empty() && ok()) {
        ArchiveTextWarning fault{m_item, path.text(), 0, {}, true, path.nameFault()};
        if (m_warningSink)
            m_warningSink(fault);
        else
            m_warnings.push_back(std::move(fault));
    }
    // Only the name the runtime finds or makes a file by must be held whole;
    // the folders before it are this machine's, which the setup merely
    // records.
    m_writingSetupName = false;
    if (findsByName && m_codec) {
        // A trial run on the file name alone; the encoded bytes are dropped and only the count
        // matters. If just a folder holds a character the codec lacks, the count is 0 and
        // writeString tells an ordinary warning for the whole path.
        std::size_t unmappable = 0;
        (void)m_codec->encode(path.fileName(), unmappable);
        m_writingSetupName = unmappable > 0;
    }
    writeString(path.text());
    m_writingSetupName = false;
}

Archive &Archive::operator<<(SetupNameField field)
{
    // writeString copies this flag into its warning. It must be cleared afterwards, or the next
    // plain text would be reported as a name the setup creates.
    m_writingSetupName = true;
    writeString(field.name);
    m_writingSetupName = false;
    return *this;
}

void Archive::writeSetupName(const std::string &name, bool creates, std::string item)
{
    if (!creates) {
        writeString(name);
        return;
    }
    // The item's name holds only for this one string; the scope puts the previous name back on
    // return.
    ItemScope scope(*this, std::move(item));
    *this << SetupNameField{name};
}

void Archive::writeString(std::string_view text)
{
    std::string encoded;
    // Views either the caller's text or `encoded`, which is declared outside the block below so
    // that it lives until the bytes are written.
    std::string_view bytes = text;
    if (m_codec && ok()) {
        std::size_t unmappable = 0;
        encoded = m_codec->encode(text, unmappable);
        bytes = encoded;
        if (unmappable > 0) {
            ArchiveTextWarning warning{m_item, std::string(text), unmappable,
                                       m_codec->unmappableText(text), m_writingSetupName, {}};
            if (m_warningSink)
                m_warningSink(warning);
            else
                m_warnings.push_back(std::move(warning));
        }
    }
    // The prefix counts the bytes written, in the shortest form that holds it.
    const std::uint64_t length = bytes.size();
    // One byte holds lengths up to 254; 0xFF announces a longer form. A length of 300 is written
    // as FF 2C 01.
    if (length < 0xFF) {
        writeUnsigned(length, 1);
    } else {
        writeUnsigned(0xFF, 1);
        // 0xFFFE is kept out of the 2-byte form, because readString refuses that value. A length
        // of 65534 therefore takes the 4-byte form: FF, FF FF, FE FF 00 00.
        if (length < 0xFFFE) {
            writeUnsigned(length, 2);
        } else {
            writeUnsigned(0xFFFF, 2);
            if (length < 0xFFFFFFFFu) {
                writeUnsigned(length, 4);
            } else {
                writeUnsigned(0xFFFFFFFFu, 4);
                writeUnsigned(length, 8);
            }
        }
    }
    writeBytes(bytes.data(), bytes.size());
}

// Follows the same ladder of prefixes as writeString. If a prefix cannot be read or is refused,
// the archive has failed, needBytes says no whatever `length` holds, and the result is empty.
std::string Archive::readString()
{
    const std::uint64_t at = offset();
    std::uint64_t length = readUnsigned(1);
    if (length == 0xFF) {
        length = readUnsigned(2);
        if (length == 0xFFFE) {
            fail(ArchiveBadCount, "The archive holds a string length this program does not write"
                                      + atOffset(at) + ".");
        } else if (length == 0xFFFF) {
            length = readUnsigned(4);
            if (length == 0xFFFFFFFFu)
                length = readUnsigned(8);
        }
    }
    // Must come before the allocation: a damaged length could otherwise ask for far more memory
    // than the stream has bytes.
    if (!needBytes(length, "a string"))
        return {};
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (!readBytes(bytes.data(), bytes.size()))
        return {};
    return m_codec ? m_codec->decode(bytes) : bytes;
}

void Archive::writeCount(std::uint64_t count)
{
    PM_CHECK(count <= 0xFFFFFFFFu, fail(ArchiveBadCount, "A list is too long to be archived.");
             return);
    // 0xFFFF is the mark of the long form, so a count of exactly 65535 needs that form too. A
    // count of 70000 is written as FF FF, then 70 11 01 00. Strings use other limits, so the two
    // prefixes cannot be exchanged.
    if (count < 0xFFFF) {
        writeUnsigned(count, 2);
    } else {
        writeUnsigned(0xFFFF, 2);
        writeUnsigned(count, 4);
    }
}

// Bounds the count by what is left, so that callers can loop or reserve by it. A `minElementBytes`
// of 0 turns the bound off.
std::uint64_t Archive::readCount(std::size_t minElementBytes)
{
    const std::uint64_t at = offset();
    std::uint64_t count = readUnsigned(2);
    if (count == 0xFFFF)
        count = readUnsigned(4);
    if (!ok())
        return 0;
    const std::uint64_t left = m_stream.remaining();
    // Dividing avoids the overflow that multiplying the count could cause. With 10 bytes left and
    // elements of 4 bytes, 10 / 4 is 2, so a count of 3 is refused.
    if (minElementBytes > 0 && count > left / minElementBytes) {
        fail(ArchiveBadCount, "The archive holds a count of " + std::to_string(count)
                                  + atOffset(at) + ", more than the " + bytesText(left)
                                  + " left can hold.");
        return 0;
    }
    return count;
}

void Archive::serializeRecordVersion()
{
    if (isStoring()) {
        *this << std::int32_t(1);
    } else {
        // The value is not used, but its four bytes must be taken so that the next field is read
        // from its right place.
        std::int32_t ignored = 0;
        *this >> ignored;
    }
}

void Archive::writeStringList(const std::vector<std::string> &list)
{
    writeCount(list.size());
    for (const std::string &text : list)
        writeString(text);
}

void Archive::readStringList(std::vector<std::string> &list)
{
    list.clear();
    // Even an empty string takes one byte, its length prefix. When a string fails midway the loop
    // ends, and the list keeps what was read plus an empty last entry.
    const std::uint64_t count = readCount(1);
    for (std::uint64_t i = 0; i < count && ok(); ++i)
        list.push_back(readString());
}

void Archive::writeWordArray(const std::vector<std::uint16_t> &words)
{
    writeCount(words.size());
    for (std::uint16_t word : words)
        *this << word;
}

void Archive::readWordArray(std::vector<std::uint16_t> &words)
{
    words.clear();
    const std::uint64_t count = readCount(2);
    // The count was checked against two bytes for each word, so this reserves no more than the
    // stream can fill.
    words.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count && ok(); ++i)
        words.push_back(static_cast<std::uint16_t>(readUnsigned(2)));
}

// Numbers stay below 0x80000000 because the 4-byte form uses the top bit to tell a class from an
// object.
bool Archive::takeIndex(std::uint32_t &index)
{
    if (m_nextIndex >= BigClassFlag) {
        fail(ArchiveTooManyObjects, "The archive holds too many objects" + atOffset(offset()) + ".");
        return false;
    }
    index = m_nextIndex++;
    return true;
}

// Runs the object's Serialize for either direction. Objects nest through it, so the schema of the
// outer object is put back afterwards; without that, objectSchema() would give the inner object's
// schema to the outer fields still to come.
void Archive::serializeObject(ArchiveObject &object, std::uint16_t schema)
{
    if (m_depth >= MaxNesting) {
        fail(ArchiveTooDeep, "The archive nests its records too deeply" + atOffset(offset()) + ".");
        return;
    }
    ++m_depth;
    const std::uint16_t outerSchema = m_objectSchema;
    m_objectSchema = schema;
    object.Serialize(*this);
    m_objectSchema = outerSchema;
    --m_depth;
}

// Writes the part of the tag that names an object's class. The first use writes the schema and the
// name and takes a number; later uses write the number alone. Classes are told apart by address,
// not by name.
void Archive::writeClassReference(const ArchiveClass &cls)
{
    auto found = m_storedClasses.find(&cls);
    if (found != m_storedClasses.end()) {
        const std::uint32_t index = found->second;
        // The largest short number is 0x7FFE, which gives the tag 0xFFFE, so a class reference
        // cannot be mistaken for NewClassTag.
        if (index < BigIndexTag) {
            writeUnsigned(ClassTag | index, 2);
        } else {
            writeUnsigned(BigIndexTag, 2);
            writeUnsigned(BigClassFlag | index, 4);
        }
        return;
    }
    const std::string &name = cls.name();
    // The name's length is stored in 2 bytes, so 65535 is the longest that fits.
    PM_CHECK(name.size() < 0x10000, fail(ArchiveBadClass, "A class name is too long."); return);
    writeUnsigned(NewClassTag, 2);
    writeUnsigned(cls.schema(), 2);
    writeUnsigned(name.size(), 2);
    writeBytes(name.data(), name.size());
    std::uint32_t index = 0;
    if (takeIndex(index))
        m_storedClasses.emplace(&cls, index);
}

// Objects are known by address, so one must stay in place while others are still being written.
// Take two objects without nested ones, of a class not yet written: the class becomes 1 and the
// first object 2, the second is tagged 0x8001 and becomes 3, and writing the first again gives
// just the tag 2.
void Archive::writeObject(const ArchiveObject *object)
{
    PM_CHECK(isStoring(), return);
    if (!ok())
        return;
    if (!object) {
        writeUnsigned(NullTag, 2);
        return;
    }
    auto found = m_storedObjects.find(object);
    if (found != m_storedObjects.end()) {
        const std::uint32_t index = found->second;
        if (index < BigIndexTag) {
            writeUnsigned(index, 2);
        } else {
            writeUnsigned(BigIndexTag, 2);
            writeUnsigned(index, 4);
        }
        return;
    }
    const ArchiveClass &cls = object->runtimeClass();
    writeClassReference(cls);
    std::uint32_t index = 0;
    if (!takeIndex(index))
        return;
    // Entered before the fields are written, so an object that refers back to itself or its parent
    // yields a number instead of an endless recursion.
    m_storedObjects.emplace(object, index);
    // Storing only reads the object's fields; Serialize serves both directions.
    serializeObject(const_cast<ArchiveObject &>(*object), cls.schema());
}

void Archive::failWrongClass(const ArchiveClass &found, const ArchiveClass &expected,
                             std::uint64_t at)
{
    fail(ArchiveBadClass, "The archive holds a " + quoted(found.name()) + atOffset(at)
                              + " where a " + quoted(expected.name()) + " was expected.");
}

// Reads what follows NewClassTag, which the caller has already taken; `tagOffset` serves the
// messages. The result points into m_loaded and is good only until the next entry is added, so the
// caller copies the class and schema at once.
const Archive::LoadedEntry *Archive::readClassRecord(std::uint64_t tagOffset)
{
    const auto schema = static_cast<std::uint16_t>(readUnsigned(2));
    const auto length = static_cast<std::size_t>(readUnsigned(2));
    if (!needBytes(length, "a class name"))
        return nullptr;
    std::string name(length, '\0');
    if (!readBytes(name.data(), name.size()))
        return nullptr;
    const ArchiveClass *cls = m_registry.find(name);
    if (!cls) {
        fail(ArchiveBadClass, "The archive holds the class " + quoted(name) + atOffset(tagOffset)
                                  + ", which this program does not know.");
        return nullptr;
    }
    if (!cls->acceptsSchema(schema)) {
        fail(ArchiveBadSchema, "The archive holds the class " + quoted(name) + " with schema "
                                   + std::to_string(schema) + atOffset(tagOffset)
                                   + "; this program reads only schema "
                                   + std::to_string(cls->schema()) + ".");
        return nullptr;
    }
    std::uint32_t index = 0;
    if (!takeIndex(index))
        return nullptr;
    // Each taken number is matched by one entry here, after the null entry at 0, so an entry's
    // position in m_loaded is its number.
    m_loaded.push_back({cls, schema, nullptr});
    return &m_loaded.back();
}

ArchiveObject *Archive::readObject(const ArchiveClass *expected,
                                   std::unique_ptr<ArchiveObject> &created)
{
    return readObjectOf(expected, created, false);
}

// Shared by readObject and readOwnedObject. It decodes the tag, then either returns an object read
// before or creates a new one and reads its fields. `created` is filled only for a new object that
// was read whole, so a null result means a stored null or an error, told apart by ok().
ArchiveObject *Archive::readObjectOf(const ArchiveClass *expected,
                                     std::unique_ptr<ArchiveObject> &created, bool owned)
{
    PM_CHECK(isLoading(), return nullptr);
    created.reset();
    if (!ok())
        return nullptr;
    const std::uint64_t at = offset();
    const auto tag = static_cast<std::uint16_t>(readUnsigned(2));
    bool newClass = false;
    bool isClass = false;
    std::uint32_t index = 0;
    // The order of the tests matters: 0xFFFF also has the ClassTag bit, so NewClassTag must be
    // ruled out before that bit is looked at.
    if (tag == BigIndexTag) {
        const auto word = static_cast<std::uint32_t>(readUnsigned(4));
        isClass = (word & BigClassFlag) != 0;
        index = word & ~BigClassFlag;
    } else if (tag == NewClassTag) {
        newClass = true;
    } else if (tag & ClassTag) {
        isClass = true;
        index = tag & ~ClassTag;
    } else {
        index = tag;
    }
    if (!ok())
        return nullptr;

    if (!newClass && !isClass) {
        if (index == 0)
            return nullptr;
        // Numbers are given in reading order, so a valid reference can only point back to an entry
        // that is already there.
        if (index >= m_loaded.size()) {
            fail(ArchiveBadIndex, "The archive refers to object " + std::to_string(index)
                                      + atOffset(at) + ", which is not stored yet.");
            return nullptr;
        }
        ArchiveObject *object = m_loaded[index].object;
        if (!object) {
            fail(ArchiveBadIndex, "The archive refers to entry " + std::to_string(index)
                                      + atOffset(at) + " as an object, but it is a class.");
            return nullptr;
        }
        // Two owners would each delete the object. This also refuses a reference to an object
        // whose own fields are still being read.
        if (owned) {
            fail(ArchiveBadIndex, "The archive refers again to object " + std::to_string(index)
                                      + atOffset(at) + ", which already has its owner.");
            return nullptr;
        }
        if (expected && !object->isKindOf(*expected)) {
            failWrongClass(object->runtimeClass(), *expected, at);
            return nullptr;
        }
        return object;
    }

    const ArchiveClass *cls = nullptr;
    std::uint16_t schema = 0;
    if (newClass) {
        const LoadedEntry *entry = readClassRecord(at);
        if (!entry)
            return nullptr;
        cls = entry->cls;
        schema = entry->schema;
    } else {
        if (index == 0 || index >= m_loaded.size()) {
            fail(ArchiveBadIndex, "The archive names class " + std::to_string(index)
                                      + atOffset(at) + ", which is not stored yet.");
            return nullptr;
        }
        // Classes and objects share the numbering, so a class number may land on an object's
        // entry; only class entries have a null object.
        if (m_loaded[index].object) {
            fail(ArchiveBadIndex, "The archive names entry " + std::to_string(index)
                                      + atOffset(at) + " as a class, but it is an object.");
            return nullptr;
        }
        cls = m_loaded[index].cls;
        schema = m_loaded[index].schema;
    }
    // Checked before the object is made, so that none of an unexpected class gets to read its
    // fields.
    if (expected && !cls->isDerivedFrom(*expected)) {
        failWrongClass(*cls, *expected, at);
        return nullptr;
    }
    std::unique_ptr<ArchiveObject> object = cls->create();
    if (!object) {
        fail(ArchiveBadClass, "The archive holds an object of the class " + quoted(cls->name())
                                  + atOffset(at) + ", which cannot be stored on its own.");
        return nullptr;
    }
    // Taken after the class has its number and before any nested object gets one, the same order
    // as in writeObject.
    std::uint32_t objectIndex = 0;
    if (!takeIndex(objectIndex))
        return nullptr;
    // Entered before its fields are read, so that they may refer back to it.
    m_loaded.push_back({cls, schema, object.get()});
    // If this fails, the object is destroyed while its address stays in m_loaded. The address is
    // not used again, since the failed status makes later reads return before they look at the
    // entries.
    serializeObject(*object, schema);
    // A record read only in part is dropped; the caller sees the error.
    if (!ok())
        return nullptr;
    created = std::move(object);
    return created.get();
}

} // namespace pm

#pragma once

#include "platform/ArchiveClass.h"
#include "platform/ArchiveStream.h"
#include "platform/RuntimePath.h"
#include "platform/Status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace pm {

// Codes of the archive's error results.
enum ArchiveErrorCode : int {
    ArchiveWriteFailed = 1,
    ArchiveEndOfFile = 3,
    ArchiveBadIndex = 5,
    ArchiveBadClass = 6,
    ArchiveBadSchema = 7,
    ArchiveBadCount = 8,
    ArchiveTooDeep = 9,
    ArchiveTooManyObjects = 10,
};

// How strings meet the archive's bytes. Without a codec the archive holds the
// program's UTF-8 text unchanged (undo snapshots, build copies); the setup
// configuration file uses the Windows-1252 codec of the foundation library.
class ArchiveTextCodec
{
public:
    virtual ~ArchiveTextCodec() = default;
    // The bytes for `utf8`; `unmappable` is the number of characters that
    // could not be held and were replaced.
    virtual std::string encode(std::string_view utf8, std::size_t &unmappable) const = 0;
    virtual std::string decode(std::string_view bytes) const = 0;
    // Which characters of `utf8` could not be held, named for a message (the
    // warning's `characters`); empty when the codec does not say.
    virtual std::string unmappableText(std::string_view) const { return {}; }
};

// A text written with characters the archive's codec cannot hold.
struct ArchiveTextWarning
{
    std::string item;  // what was being written, as the writer named it
    std::string text;  // the text as the program holds it
    std::size_t unmappable = 0;
    // Which characters, as the codec names them ("U+0301 after \"cafe\""):
    // a character that cannot be held may look like another or like nothing.
    std::string characters;
    // The text is the name of a file or folder that the setup creates (or the
    // path that ends in one): a name it cannot hold is a fault, not a warning.
    bool setupName = false;
    // A path whose name the runtime finds or makes a file by, which Windows
    // cannot hold as it stands (RuntimePath::nameFault); then `text` is the
    // path and nothing was replaced.
    std::string nameFault;

    std::string message() const;
};

// A path the setup's runtime reads, as a record writes it:
// `ar << RuntimePathField(HostPath::fromNative(m_DataPath), RuntimeUse::FileName)`.
// The setup configuration file carries the RuntimePath that runtimePathOf
// makes of the file of this machine the field names, and nothing else: a
// text cannot stand for it. The program's own copies (undo snapshots, build
// and memory copies) carry the record's text as it stands. A field refers to
// the path it was made of: it is made and written in one expression.
class RuntimePathField
{
public:
    // A file of this machine the build read or made (a host path).
    explicit RuntimePathField(const HostPath &file, RuntimeUse use = RuntimeUse::Recorded)
        : m_text(file.native()), m_file(&file), m_use(use)
    {
    }
    // A path as the project names it, its constants expanded, or a host
    // path the build resolved: the setup carries the file the build reads by
    // it (StoredPathResolver::locate with the archive's resolver).
    explicit RuntimePathField(const StoredPath &path, RuntimeUse use = RuntimeUse::Recorded)
        : m_text(path.text()), m_stored(&path), m_use(use)
    {
    }

    const std::string &text() const { return m_text; }
    const HostPath *file() const { return m_file; }
    const StoredPath *stored() const { return m_stored; }
    RuntimeUse use() const { return m_use; }

private:
    const std::string &m_text;
    const HostPath *m_file = nullptr;
    const StoredPath *m_stored = nullptr;
    RuntimeUse m_use;
};

// The name of a file or folder that the setup creates on the end user's
// machine (a target path ends in one): `ar << SetupNameField{m_Dest}`.
struct SetupNameField
{
    std::string_view name;
};

// The archive: records write their fields into it and read them back, in the
// byte layout the setup runtime reads (docs/formats/archive.md).
//
// Errors do not throw. The first error sticks: from then on every read gives
// zero, an empty string or a null object and every write is dropped, so a
// record's Serialize may run to its end; the caller of the outermost
// serialization checks status().
class Archive
{
public:
    enum Mode { Store, Load };

    Archive(ArchiveStream &stream, Mode mode,
            const ArchiveRegistry &registry = ArchiveRegistry::global());
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool isStoring() const { return m_mode == Store; }
    bool isLoading() const { return m_mode == Load; }

    bool ok() const { return m_status.ok(); }
    const Status &status() const { return m_status; }
    // Records report their own faults through this; the first error is kept.
    void fail(int code, std::string message);
    // Offset of the stream's position, for messages that name the place.
    std::uint64_t offset() const { return m_stream.position(); }

    // Text mode. `codec` is not owned; null means UTF-8.
    void setTextCodec(const ArchiveTextCodec *codec) { m_codec = codec; }
    // Warnings about texts the codec could not hold go here; without a sink
    // they are collected in textWarnings().
    void setWarningSink(std::function<void(const ArchiveTextWarning &)> sink)
    {
        m_warningSink = std::move(sink);
    }
    const std::vector<ArchiveTextWarning> &textWarnings() const { return m_warnings; }

    // The setup configuration file: every path a record writes as a
    // RuntimePathField is written as the RuntimePath of the file it names, a
    // path of the project found with `sources` (the build's resolver). Only
    // what is written changes: the records keep their paths.
    void writeRuntimeForm(StoredPathResolver sources) { m_runtimeSources = std::move(sources); }
    bool writesRuntimeForm() const { return m_runtimeSources.has_value(); }

    // The designer's own copies of the project (undo snapshots, the copies a
    // sheet puts back on Cancel) must give back everything an author can
    // edit. In this form records add, after their fields, what the designer
    // keeps but no setup reads (docs/formats/archive.md, section 5.1); build
    // copies, memory copies and the setup configuration file never use it.
    void setDesignerSnapshot(bool on) { m_designerSnapshot = on; }
    bool isDesignerSnapshot() const { return m_designerSnapshot; }

    // Names the item whose texts are written while it lives (for warnings).
    class ItemScope
    {
    public:
        ItemScope(Archive &ar, std::string name) : m_ar(ar), m_previous(std::move(ar.m_item))
        {
            m_ar.m_item = std::move(name);
        }
        ~ItemScope() { m_ar.m_item = std::move(m_previous); }
        ItemScope(const ItemScope &) = delete;
        ItemScope &operator=(const ItemScope &) = delete;

    private:
        Archive &m_ar;
        std::string m_previous;
    };

    // Numbers, little-endian. A record's "long" is int32_t here; bool is one byte.
    Archive &operator<<(bool value) { return writeUnsigned(value ? 1 : 0, 1); }
    Archive &operator<<(char value) { return writeFrom(static_cast<std::uint8_t>(value)); }
    Archive &operator<<(std::int8_t value) { return writeFrom(value); }
    Archive &operator<<(std::uint8_t value) { return writeFrom(value); }
    Archive &operator<<(std::int16_t value) { return writeFrom(value); }
    Archive &operator<<(std::uint16_t value) { return writeFrom(value); }
    Archive &operator<<(std::int32_t value) { return writeFrom(value); }
    Archive &operator<<(std::uint32_t value) { return writeFrom(value); }
    Archive &operator<<(std::int64_t value) { return writeFrom(value); }
    Archive &operator<<(std::uint64_t value) { return writeFrom(value); }
    Archive &operator<<(float value);
    Archive &operator<<(double value);
    Archive &operator<<(std::string_view text) { writeString(text); return *this; }
    Archive &operator<<(const std::string &text) { writeString(text); return *this; }
    // Without it a literal would be written as a bool.
    Archive &operator<<(const char *text) { writeString(text); return *this; }
    // A path the setup's runtime reads: its RuntimePath in the runtime form,
    // the record's text in any other.
    Archive &operator<<(const RuntimePathField &field);
    Archive &operator<<(SetupNameField field);
    // A field that names a file or folder the setup creates when `creates`
    // (an uninstaller's path when there is an uninstaller), its texts told
    // as `item`'s; a text like any other when the setup makes nothing of it.
    void writeSetupName(const std::string &name, bool creates, std::string item);
    // A path the runtime reads, as the runtime reads it: written as a string,
    // after what Windows cannot hold of its name was told (`use`
    // RuntimeUse::FileName: as a name the setup creates).
    void writeRuntimePath(const RuntimePath &path, RuntimeUse use);

    Archive &operator>>(bool &value);
    Archive &operator>>(char &value) { return readInto(value); }
    Archive &operator>>(std::int8_t &value) { return readInto(value); }
    Archive &operator>>(std::uint8_t &value) { return readInto(value); }
    Archive &operator>>(std::int16_t &value) { return readInto(value); }
    Archive &operator>>(std::uint16_t &value) { return readInto(value); }
    Archive &operator>>(std::int32_t &value) { return readInto(value); }
    Archive &operator>>(std::uint32_t &value) { return readInto(value); }
    Archive &operator>>(std::int64_t &value) { return readInto(value); }
    Archive &operator>>(std::uint64_t &value) { return readInto(value); }
    Archive &operator>>(float &value);
    Archive &operator>>(double &value);
    Archive &operator>>(std::string &text) { text = readString(); return *this; }

    // Raw bytes, without any prefix.
    void writeBytes(const void *data, std::size_t size);
    // False (and the archive failed) when fewer than `size` bytes are left.
    bool readBytes(void *data, std::size_t size);

    // A string: its length prefix, then its bytes in the archive's text mode.
    void writeString(std::string_view text);
    std::string readString();

    // The count of a collection. Reading checks that the bytes left can hold
    // `count` elements of at least `minElementBytes` each; 0 after an error.
    void writeCount(std::uint64_t count);
    std::uint64_t readCount(std::size_t minElementBytes = 1);

    // The record version most records begin with: written as 1, read and ignored.
    void serializeRecordVersion();

    // A string list and a word array: a count, then the elements. Reading
    // replaces the list.
    void writeStringList(const std::vector<std::string> &list);
    void readStringList(std::vector<std::string> &list);
    void writeWordArray(const std::vector<std::uint16_t> &words);
    void readWordArray(std::vector<std::uint16_t> &words);

    // An object reference: null, a reference to an object written before, or
    // a new object with its class.
    void writeObject(const ArchiveObject *object);

    // Reads an object reference that must be null or name an object of
    // `expected` (or a class derived from it). A new object is handed over in
    // `created`; a reference to one read before is returned without it. After
    // an error the result is null and nothing is handed over.
    ArchiveObject *readObject(const ArchiveClass *expected,
                              std::unique_ptr<ArchiveObject> &created);

    // Reads an object its reader will own: null or a new object of T. A
    // reference to an object read before is refused (it has an owner).
    template <class T>
    std::unique_ptr<T> readOwnedObject()
    {
        std::unique_ptr<ArchiveObject> created;
        readObjectOf(&T::archiveClass(), created, true);
        if (!created)
            return nullptr;
        if (auto *typed = dynamic_cast<T *>(created.get())) {
            created.release();
            return std::unique_ptr<T>(typed);
        }
        failWrongClass(created->runtimeClass(), T::archiveClass(), offset());
        return nullptr;
    }

    // An object list: the count, then each object with its class.
    template <class List>
    void writeObjectList(const List &list)
    {
        writeCount(std::size(list));
        for (const auto &object : list)
            writeObject(std::to_address(object));
    }
    // Appends the stored objects in order; an owner clears the list first
    // where it must. Null entries are not appended.
    template <class T>
    void readObjectList(std::vector<std::unique_ptr<T>> &list)
    {
        const std::uint64_t count = readCount(2);
        for (std::uint64_t i = 0; i < count && ok(); ++i) {
            if (auto object = readOwnedObject<T>())
                list.push_back(std::move(object));
        }
    }

    // While an object is read: the schema number its class record holds.
    std::uint16_t objectSchema() const { return m_objectSchema; }

private:
    friend class ItemScope;

    struct LoadedEntry
    {
        const ArchiveClass *cls = nullptr;
        std::uint16_t schema = 0;
        ArchiveObject *object = nullptr;  // null for a class entry
    };

    template <class T>
    Archive &writeFrom(T value)
    {
        return writeUnsigned(static_cast<std::make_unsigned_t<T>>(value), sizeof(T));
    }
    template <class T>
    Archive &readInto(T &value)
    {
        value = static_cast<T>(readUnsigned(sizeof(T)));
        return *this;
    }
    Archive &writeUnsigned(std::uint64_t value, int bytes);
    std::uint64_t readUnsigned(int bytes);
    bool needBytes(std::uint64_t size, const char *what);
    bool takeIndex(std::uint32_t &index);
    void writeClassReference(const ArchiveClass &cls);
    ArchiveObject *readObjectOf(const ArchiveClass *expected,
                                std::unique_ptr<ArchiveObject> &created, bool owned);
    const LoadedEntry *readClassRecord(std::uint64_t tagOffset);
    void serializeObject(ArchiveObject &object, std::uint16_t schema);
    void failWrongClass(const ArchiveClass &found, const ArchiveClass &expected,
                        std::uint64_t at);

    ArchiveStream &m_stream;
    Mode m_mode;
    const ArchiveRegistry &m_registry;
    Status m_status;

    const ArchiveTextCodec *m_codec = nullptr;
    std::function<void(const ArchiveTextWarning &)> m_warningSink;
    std::vector<ArchiveTextWarning> m_warnings;
    std::string m_item;
    std::optional<StoredPathResolver> m_runtimeSources;
    bool m_designerSnapshot = false;
    bool m_writingSetupName = false;

    // One counter for classes and objects; 0 stands for null.
    std::uint32_t m_nextIndex = 1;
    std::unordered_map<const ArchiveObject *, std::uint32_t> m_storedObjects;
    std::unordered_map<const ArchiveClass *, std::uint32_t> m_storedClasses;
    std::vector<LoadedEntry> m_loaded;
    std::uint16_t m_objectSchema = 0;
    int m_depth = 0;
};

} // namespace pm

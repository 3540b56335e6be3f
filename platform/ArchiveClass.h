#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace pm {

class Archive;
class ArchiveClass;
class ArchiveRegistry;

// Every record with an archive form derives from this, in place of the
// framework's serializable object: it names its class and writes or reads its
// own fields. While loading, Archive::objectSchema() gives the schema the
// archive holds for the object's class.
class ArchiveObject
{
public:
    virtual ~ArchiveObject() = default;

    virtual const ArchiveClass &runtimeClass() const = 0;
    virtual void Serialize(Archive &ar) = 0;

    bool isKindOf(const ArchiveClass &cls) const;
};

// One class that can be stored in an archive: its exact name, schema number,
// whether other schemas are handed to its reader (versionable), how to make an
// empty object of it, and the class it derives from. A class keeps one of
// these as a function-local static:
//
//     const pm::ArchiveClass &CBWEvent::archiveClass()
//     {
//         static const pm::ArchiveClass cls("CBWEvent", 1, true,
//                                           pm::ArchiveClass::factoryOf<CBWEvent>);
//         return cls;
//     }
class ArchiveClass
{
public:
    using Factory = std::unique_ptr<ArchiveObject> (*)();

    // Registers the class under `name` in `registry` (the program's own by
    // default; none when null). `factory` is null for classes that are never
    // stored on their own (a base class of a family).
    ArchiveClass(std::string_view name, std::uint16_t schema, bool versionable, Factory factory,
                 const ArchiveClass *base = nullptr, ArchiveRegistry *registry = nullptr);
    ~ArchiveClass();
    ArchiveClass(const ArchiveClass &) = delete;
    ArchiveClass &operator=(const ArchiveClass &) = delete;

    const std::string &name() const { return m_name; }
    std::uint16_t schema() const { return m_schema; }
    bool versionable() const { return m_versionable; }
    const ArchiveClass *base() const { return m_base; }

    bool isDerivedFrom(const ArchiveClass &other) const;
    bool acceptsSchema(std::uint16_t schema) const
    {
        return m_versionable || schema == m_schema;
    }
    // Null when the class has no factory.
    std::unique_ptr<ArchiveObject> create() const;

    template <class T>
    static std::unique_ptr<ArchiveObject> factoryOf()
    {
        return std::make_unique<T>();
    }

private:
    std::string m_name;
    std::uint16_t m_schema;
    bool m_versionable;
    Factory m_factory;
    const ArchiveClass *m_base;
    ArchiveRegistry *m_registry;
};

// The classes a loading archive can create, by exact name (case included).
class ArchiveRegistry
{
public:
    ArchiveRegistry() = default;
    ArchiveRegistry(const ArchiveRegistry &) = delete;
    ArchiveRegistry &operator=(const ArchiveRegistry &) = delete;

    // The program's registry: every class registers here unless told otherwise.
    static ArchiveRegistry &global();

    // False, keeping the first, when another class already has the name.
    bool add(const ArchiveClass &cls);
    void remove(const ArchiveClass &cls);
    const ArchiveClass *find(std::string_view name) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, const ArchiveClass *, std::less<>> m_classes;
};

} // namespace pm

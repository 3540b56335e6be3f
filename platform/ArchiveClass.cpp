/*
 * Lets stored class names be turned back into objects, through a mutex-guarded map from name to
 * descriptor. A descriptor enters itself on construction and leaves on destruction, as the map
 * holds bare pointers. Kinship is answered separately, along the base pointers.
 */
#include "platform/ArchiveClass.h"

#include "platform/SoftAssert.h"

namespace pm {

bool ArchiveObject::isKindOf(const ArchiveClass &cls) const
{
    return runtimeClass().isDerivedFrom(cls);
}

ArchiveClass::ArchiveClass(std::string_view name, std::uint16_t schema, bool versionable,
                           Factory factory, const ArchiveClass *base, ArchiveRegistry *registry)
    : m_name(name), m_schema(schema), m_versionable(versionable), m_factory(factory),
      m_base(base), m_registry(registry ? registry : &ArchiveRegistry::global())
{
    const bool added = m_registry->add(*this);
    PM_CHECK(added, m_registry = nullptr);
}

ArchiveClass::~ArchiveClass()
{
    if (m_registry)
        m_registry->remove(*this);
}

bool ArchiveClass::isDerivedFrom(const ArchiveClass &other) const
{
    // Starts at the class itself, so a class counts as derived from itself; addresses are
    // compared, not names.
    for (const ArchiveClass *cls = this; cls; cls = cls->m_base) {
        if (cls == &other)
            return true;
    }
    return false;
}

std::unique_ptr<ArchiveObject> ArchiveClass::create() const
{
    return m_factory ? m_factory() : nullptr;
}

ArchiveRegistry &ArchiveRegistry::global()
{
    // Constructed during the first registration, so it outlives static descriptors registered
    // here, whose destructors still call remove().
    static ArchiveRegistry registry;
    return registry;
}

bool ArchiveRegistry::add(const ArchiveClass &cls)
{
    std::lock_guard lock(m_mutex);
    return m_classes.emplace(cls.name(), &cls).second;
}

void ArchiveRegistry::remove(const ArchiveClass &cls)
{
    std::lock_guard lock(m_mutex);
    auto it = m_classes.find(cls.name());
    // A descriptor refused as a duplicate must not erase the first holder's entry.
    if (it != m_classes.end() && it->second == &cls)
        m_classes.erase(it);
}

const ArchiveClass *ArchiveRegistry::find(std::string_view name) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second;
}

} // namespace pm

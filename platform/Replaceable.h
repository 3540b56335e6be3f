#pragma once

#include <atomic>

namespace pm {

// The one way a replaceable service is installed: the interaction with the
// user, the window factory, the self-registration settings, the folder
// manager, the screen script hook and the like.
//
// A service is an interface (or a small struct) with a default that its own
// file defines as `defaultService<Service>()`. The code that uses it asks
// `Replaceable<Service>::current()`, usually through the service's own
// accessor (pm::userInteraction(), ...). Whoever replaces it, the desktop
// program for the whole run or a test for one case, does so for a scope:
//
//     pm::ScopedOverride<pm::UserInteraction> answering(recorder);
//
// The installed object is not owned and must outlive the scope. Scopes nest;
// the end of one restores what was installed before it.
template <class Service>
Service &defaultService();

template <class Service>
class ScopedOverride;

template <class Service>
class Replaceable
{
public:
    Replaceable() = delete;

    // The installed service, else the default.
    static Service &current()
    {
        Service *installed = slot().load(std::memory_order_acquire);
        return installed ? *installed : defaultService<Service>();
    }
    // True while a scope has replaced the default.
    static bool isReplaced() { return slot().load(std::memory_order_acquire) != nullptr; }

private:
    friend class ScopedOverride<Service>;

    static std::atomic<Service *> &slot()
    {
        static std::atomic<Service *> installed{nullptr};
        return installed;
    }
};

template <class Service>
class ScopedOverride
{
public:
    explicit ScopedOverride(Service &service)
        : m_previous(Replaceable<Service>::slot().exchange(&service, std::memory_order_acq_rel))
    {
    }
    ~ScopedOverride()
    {
        Replaceable<Service>::slot().store(m_previous, std::memory_order_release);
    }
    ScopedOverride(const ScopedOverride &) = delete;
    ScopedOverride &operator=(const ScopedOverride &) = delete;

private:
    Service *m_previous;
};

} // namespace pm

#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace pm {

// The one way a replaceable service is installed: the interaction with the
// user, the window factory, the self-registration settings, the folder
// manager, the screen script hook and the like.
//
// A service is an interface (or a small struct) with a default that its own
// file defines as `defaultService<Service>()`. The code that uses it asks
// `Replaceable<Service>::current()`, usually through the service's own
// accessor (pm::userInteraction(), ...). Whoever replaces it, the desktop
// program for the whole run, an object for its own life or a test for one
// case, does so for a scope:
//
//     pm::ScopedOverride<pm::UserInteraction> answering(recorder);
//
// The installed object is not owned and must outlive the scope. The newest
// scope that still lives is the one in use. Scopes may end in any order (a
// document replaced by a new one ends after the new one began): the end of one
// takes only that one away, so a scope that has ended is never used again.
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

    struct Installed
    {
        std::mutex lock;
        // The living scopes' services, oldest first.
        std::vector<Service *> scopes;
    };

    static std::atomic<Service *> &slot()
    {
        static std::atomic<Service *> installed{nullptr};
        return installed;
    }
    static Installed &installed()
    {
        static Installed list;
        return list;
    }
    static void push(Service &service)
    {
        Installed &list = installed();
        const std::lock_guard<std::mutex> hold(list.lock);
        list.scopes.push_back(&service);
        slot().store(&service, std::memory_order_release);
    }
    static void remove(Service &service)
    {
        Installed &list = installed();
        const std::lock_guard<std::mutex> hold(list.lock);
        // The newest entry of this service is the one its scope added.
        const auto newest = std::find(list.scopes.rbegin(), list.scopes.rend(), &service);
        if (newest != list.scopes.rend())
            list.scopes.erase(std::next(newest).base());
        slot().store(list.scopes.empty() ? nullptr : list.scopes.back(),
                     std::memory_order_release);
    }
};

template <class Service>
class ScopedOverride
{
public:
    explicit ScopedOverride(Service &service) : m_service(service)
    {
        Replaceable<Service>::push(service);
    }
    ~ScopedOverride() { Replaceable<Service>::remove(m_service); }
    ScopedOverride(const ScopedOverride &) = delete;
    ScopedOverride &operator=(const ScopedOverride &) = delete;

private:
    Service &m_service;
};

} // namespace pm

/*
 * Opens a shared object by path and hands back an owner of its handle; addresses looked up through
 * that owner are valid only while it lives.
 */
#include "platform/PluginLoader.h"


#include <dlfcn.h>

namespace pm {

namespace {

class NativeLibrary final : public PluginLibrary
{
public:
    explicit NativeLibrary(void *handle) : m_handle(handle) {}
    ~NativeLibrary() override { ::dlclose(m_handle); }
    // A copy would close the same handle a second time.
    NativeLibrary(const NativeLibrary &) = delete;
    NativeLibrary &operator=(const NativeLibrary &) = delete;

    void *function(const char *name) override { return ::dlsym(m_handle, name); }

private:
    void *m_handle;
};

class NativeLoader final : public PluginLoader
{
public:
    std::unique_ptr<PluginLibrary> load(const HostPath &file) override
    {
        const std::string &native = file.native();
        // A name without "/" would send dlopen searching the library path.
        if (native.empty() || native.find('/') == std::string::npos)
            return nullptr;
        // With RTLD_NOW, a library with an unresolvable function fails here instead of at the
        // first call into it.
        void *handle = ::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        return std::make_unique<NativeLibrary>(handle);
    }
};

} // namespace

PluginLoader &nativePluginLoader()
{
    // Built on the first call and shared by every caller; it holds no state.
    static NativeLoader loader;
    return loader;
}

} // namespace pm

#include "platform/VerbatimHostPaths.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace pm {

namespace {

std::mutex g_lock;
// Every path kept, once per living object (the same path may be kept twice).
std::vector<std::string> g_paths;
// Read without the lock first: most runs keep none.
std::atomic<std::size_t> g_count{0};

bool keeps(std::string_view kept)
{
    return kept.find('\\') != std::string_view::npos;
}

} // namespace

ScopedVerbatimHostPath::ScopedVerbatimHostPath(std::string_view hostPath)
{
    // A trailing separator is no part of the folder's name.
    while (hostPath.size() > 1 && hostPath.back() == '/')
        hostPath.remove_suffix(1);
    if (!keeps(hostPath))
        return;
    m_path = hostPath;
    const std::lock_guard<std::mutex> lock(g_lock);
    g_paths.push_back(m_path);
    g_count.store(g_paths.size());
}

ScopedVerbatimHostPath::~ScopedVerbatimHostPath()
{
    if (m_path.empty())
        return;
    const std::lock_guard<std::mutex> lock(g_lock);
    for (auto it = g_paths.begin(); it != g_paths.end(); ++it) {
        if (*it == m_path) {
            g_paths.erase(it);
            break;
        }
    }
    g_count.store(g_paths.size());
}

std::size_t verbatimHostPrefix(std::string_view path)
{
    if (g_count.load() == 0 || !keeps(path))
        return 0;
    const std::lock_guard<std::mutex> lock(g_lock);
    std::size_t longest = 0;
    for (const std::string &kept : g_paths) {
        if (kept.size() <= longest || !path.starts_with(kept))
            continue;
        if (path.size() == kept.size() || path[kept.size()] == '/' || path[kept.size()] == '\\')
            longest = kept.size();
    }
    return longest;
}

} // namespace pm

/*
 * Puts plugin copies and text files below a test's folder, creating the parent folders first
 * because neither step can rely on them.
 */
#include "PluginFixtures.h"

#include "support/TestSupport.h"

#include <filesystem>

namespace pm::test {

std::string placePlugin(const std::string &module, const std::string &folder, const std::string &relative)
{
    // An absolute `relative` would replace `folder` here.
    const std::filesystem::path target = std::filesystem::path(folder) / relative;
    std::filesystem::create_directories(target.parent_path());
    // Without overwrite_existing a second copy to the same path would throw.
    std::filesystem::copy_file(module, target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

std::string placeText(const std::string &folder, const std::string &relative, const std::string &text)
{
    const std::filesystem::path target = std::filesystem::path(folder) / relative;
    std::filesystem::create_directories(target.parent_path());
    writeBytes(target.string(), text);
    return target.string();
}

} // namespace pm::test

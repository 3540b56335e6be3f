// Feeds arbitrary bytes to the Lua syntax check of scripts (compiled by the
// Lua library, never run) and to the reading of its error text.
#include "FuzzSupport.h"

#include "scripting/scripts/LuaSyntaxCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)pm::fuzz::privateFolder();
    const std::string_view script(reinterpret_cast<const char *>(data), size);
    const pm::LuaSyntaxResult result = pm::checkLuaSyntax(script);
    int line = 0;
    std::string message;
    (void)ParseSyntaxError(result.libraryText, line, message);
    (void)pm::reportLuaSyntax(result, true);
    return 0;
}

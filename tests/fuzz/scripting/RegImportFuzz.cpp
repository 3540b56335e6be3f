// Feeds arbitrary bytes to the ".reg" import as a file's contents. Whatever
// the file holds, the lines it gives the script must compile as Lua: no text
// of the file may end a string or a comment early.
#include "FuzzSupport.h"

#include "scripting/registry/CImportREGFile.h"
#include "scripting/registry/ScriptSink.h"
#include "scripting/scripts/LuaSyntaxCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Script : pm::ScriptSink
{
    void InsertText(std::string_view text) override { lines += text; }
    void AppendText(std::string_view text) override { lines += text; }
    std::string lines;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)pm::fuzz::privateFolder();
    Script script;
    CImportREGFile importer(script);
    (void)importer.ImportBytes(std::string_view(reinterpret_cast<const char *>(data), size),
                               "C:\\fuzz\\input.reg");
    const pm::LuaSyntaxResult result = pm::checkLuaSyntax(script.lines);
    if (!result.passed()) {
        std::fprintf(stderr, "the import wrote invalid Lua: %s\n", result.message.c_str());
        __builtin_trap();
    }
    return 0;
}

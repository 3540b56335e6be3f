// Feeds arbitrary bytes to the constants files of the scripts ("_constants.xml",
// "_ctrl_IDs.xml"): the file is read, and its table looked up by value and by
// name prefix.
#include "FuzzSupport.h"

#include "project/screens/controls/ControlConstants.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = pm::fuzz::writeInput("constants/_constants.xml", data, size);
    pm::ControlConstants constants;
    pm::Status why;
    if (!constants.LoadFile(pm::HostPath::fromNative(path), &why))
        return 0;
    for (const pm::ControlConstants::Constant &constant : constants.Entries()) {
        if (constant.value)
            (void)constants.LookupName(*constant.value);
    }
    (void)constants.LookupName(-1);
    (void)constants.NamesStartingWith(pm::kCategoryConstantPrefix);
    (void)constants.NamesStartingWith("");
    return 0;
}

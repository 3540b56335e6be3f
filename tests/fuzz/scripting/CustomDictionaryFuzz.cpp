// Feeds arbitrary bytes to the spell checker's custom dictionary reader, as
// the file "Custom.dic" of the user folder. A list that reads must read back
// the same after a word is added and the file is written again.
#include "FuzzSupport.h"

#include "scripting/spelling/CustomDictionary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = pm::fuzz::writeInput("Custom.dic", data, size);
    int result = -1;
    auto list = pm::CustomDictionary::open(path, result);
    std::vector<std::string> words;
    const bool valid = pm::CustomDictionary::parse(
        std::string_view(reinterpret_cast<const char *>(data), size), words);
    if (valid != (result == pm::CustomDictionary::Opened) || valid != (list != nullptr))
        __builtin_trap();
    if (!list)
        return 0;
    if (list->words() != words)
        __builtin_trap();
    const pm::Status added = list->add("Pellmoor");
    std::vector<std::string> again;
    if (added.ok() &&
        (!pm::CustomDictionary::parse(pm::CustomDictionary::format(list->words()), again) ||
         again != list->words()))
        __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes to the customisations of "cmdbars.dat" (keys and the
// commands dragged onto bars): the
// file is read, written again and read back, and what the second reading
// gives must survive a third.
#include "FuzzSupport.h"

#include "program/CommandBarCustomization.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = pm::fuzz::writeInput("cmdbars/cmdbars.dat", data, size);
    const pm::CommandBarCustomization read = pm::CommandBarCustomization::load(path);
    const std::string saved = pm::fuzz::privateFolder() + "/cmdbars/saved.dat";
    if (!read.saveTo(saved).ok())
        std::abort();
    const pm::CommandBarCustomization again = pm::CommandBarCustomization::load(saved);
    const pm::CommandBarCustomization third = pm::CommandBarCustomization::parse(again.text());
    if (third.m_shortcuts != again.m_shortcuts || third.m_barCommands != again.m_barCommands) {
        std::fprintf(stderr, "saved customisations do not read back\n");
        std::abort();
    }
    return 0;
}

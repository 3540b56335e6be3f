/*
 * Gives callers the installed global functions command, or a shared default that reports itself as
 * unavailable.
 */
#include "desktop/scripteditor/panel/GlobalFunctionsCommand.h"

template <>
pm::GlobalFunctionsCommand &pm::defaultService<pm::GlobalFunctionsCommand>()
{
    static GlobalFunctionsCommand none;
    return none;
}

namespace pm {

GlobalFunctionsCommand &globalFunctionsCommand()
{
    return Replaceable<GlobalFunctionsCommand>::current();
}

} // namespace pm

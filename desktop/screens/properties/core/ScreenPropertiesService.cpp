/*
 * Supplies the do-nothing service as the default and gives callers whichever service is current
 * through one function.
 */
#include "desktop/screens/properties/core/ScreenPropertiesService.h"

template <>
pm::ScreenPropertiesService &pm::defaultService<pm::ScreenPropertiesService>()
{
    static ScreenPropertiesService none;
    return none;
}

namespace pm {

ScreenPropertiesService &screenProperties()
{
    return Replaceable<ScreenPropertiesService>::current();
}

} // namespace pm

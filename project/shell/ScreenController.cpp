/*
 * Supplies the shared fallback controller, whose Run does nothing, and the accessor for the
 * current one.
 */
#include "project/shell/ScreenController.h"

template <>
CScreenController &pm::defaultService<CScreenController>()
{
    static CScreenController nothingShown;
    return nothingShown;
}

namespace pm {

CScreenController &screenController()
{
    return Replaceable<CScreenController>::current();
}

} // namespace pm

/*
 * Returns false on each call, touching neither the document nor the entries.
 */
#include "ui/files/multiple/MultipleProperties.h"

namespace pm {

bool editMultipleProperties(QWidget *, CDesignDoc &, const std::vector<CSetupFileData *> &)
{
    return false;
}

} // namespace pm

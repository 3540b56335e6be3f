/*
 * Loads the icon once and hands out copies of it.
 */
#include "desktop/common/interaction/ProgramIcon.h"

#include <QIcon>

namespace pm {

QIcon programIcon()
{
    static const QIcon icon(QStringLiteral(":/pellmoor/icons/pellmoor.svg"));
    return icon;
}

} // namespace pm

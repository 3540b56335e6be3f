#include "desktop/files/multiple/MultipleProperties.h"

#include "desktop/files/multiple/CMultiPropManager.h"

namespace pm {

bool editMultipleProperties(QWidget *parent, CDesignDoc &doc,
                            const std::vector<CSetupFileData *> &entries)
{
    CMultiPropManager manager(parent, doc, entries);
    // The file list records the change as every command of its rows does.
    manager.m_bRecordChange = false;
    manager.Run();
    return manager.Changed();
}

} // namespace pm

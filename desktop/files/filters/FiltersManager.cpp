#include "desktop/files/filters/FiltersManager.h"

#include "document/DocumentChanges.h"
#include "project/files/CPMRFilterManager.h"
#include "platform/UserInteraction.h"
#include "desktop/common/core/ObjectLists.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/files/filters/CFilterManagerPage.h"

#include <QIcon>

namespace pm {

namespace {

void reportUnsaved(const CPMRFilterManager &filters)
{
    userInteraction().showMessage("The filters could not be saved to \"" + filters.GetFilePath()
                                          + "\".",
                                  "Error", MessageIcon::Error);
}

} // namespace

bool showFiltersManager(CPMRFilterManager &filters, DocumentNotifier &changes, QWidget *parent)
{
    // A copy in memory too: Cancel brings the filters back even when their
    // file could not be written or read.
    std::vector<std::unique_ptr<CPMRFilesFilter>> before;
    ObjectListOf<CPMRFilesFilter> beforeList(before);
    ObjectListOf<CPMRFilesFilter> filterList(filters.GetFilters());
    const bool copied = CopyObjectListBySerialization(&filterList, &beforeList).ok();
    const bool saved = filters.SaveToFile() != 0;

    bool accepted = false;
    {
        CBWResizePropSheet sheet(QStringLiteral("Filters Manager"), parent);
        sheet.setObjectName(QStringLiteral("FiltersManager"));
        sheet.SetPlacementName("FiltersManager");
        sheet.SetHelpKey("FILTERS_MANAGER");
        sheet.AddPage(new CFilterManagerPage(filters, &sheet), QStringLiteral("Filters"),
                      "FILTERS_MANAGER");
        sheet.SetTabIcons({QIcon::fromTheme(QStringLiteral("view-filter"))});
        accepted = sheet.exec() == QDialog::Accepted;
    }

    if (accepted) {
        if (filters.SaveToFile() == 0)
            reportUnsaved(filters);
    } else if (!saved || filters.LoadFromFile(filters.GetFilePath()) == 0) {
        if (copied)
            (void)CopyObjectListBySerialization(&beforeList, &filterList);
    }
    changes.notify(FiltersChanged);
    return accepted;
}

} // namespace pm

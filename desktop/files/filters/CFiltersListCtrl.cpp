#include "desktop/files/filters/CFiltersListCtrl.h"

#include "project/files/CPMRFilesFilter.h"
#include "desktop/files/core/FilterTexts.h"

CFiltersListCtrl::CFiltersListCtrl(QWidget *parent) : CManagerListCtrl(parent)
{
    setObjectName(QStringLiteral("FiltersList"));
}

std::string CFiltersListCtrl::GetCellText(const pm::ArchiveObject *object, int,
                                          const std::string &heading) const
{
    return pm::filterCellText(dynamic_cast<const CPMRFilesFilter *>(object), heading);
}

void CFiltersListCtrl::NotifyItemEdit(int row, pm::ArchiveObject *object)
{
    emit editItem(row, object);
}

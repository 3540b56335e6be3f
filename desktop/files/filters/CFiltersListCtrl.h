#pragma once

#include "desktop/common/lists/CManagerListCtrl.h"

// The list of the Filters Manager page: one row per filter, with the columns
// "Name", "Property", "Rule" and "Criteria".
class CFiltersListCtrl : public CManagerListCtrl
{
    Q_OBJECT

public:
    explicit CFiltersListCtrl(QWidget *parent = nullptr);

protected:
    std::string GetCellText(const pm::ArchiveObject *object, int column,
                            const std::string &heading) const override;
    void NotifyItemEdit(int row, pm::ArchiveObject *object) override;
};

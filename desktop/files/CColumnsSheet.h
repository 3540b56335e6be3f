#pragma once

#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/files/core/CDesignViewColumnsManager.h"

class CColumnsPropertyPage;
class CDesignView;

// The "Columns" sheet of the View menu: one Columns page for the "Archive"
// list and one for the "External" list. The pages edit copies loaded from the
// views' column files; OK saves them and makes both views show the new
// columns, Cancel changes nothing.
class CColumnsSheet : public CBWResizePropSheet
{
    Q_OBJECT

public:
    // The views first save what they show, so the pages start from it.
    CColumnsSheet(CDesignView &archive, CDesignView &external, QWidget *parent = nullptr);
    ~CColumnsSheet() override;

    CColumnsPropertyPage *GetColumnsPage(int index) const;

    void accept() override;

private:
    CDesignView &m_archive;
    CDesignView &m_external;
    // The pages read their check marks back into these until they go, so
    // the destructor removes the pages first.
    CDesignViewColumnsManager m_archiveColumns;
    CDesignViewColumnsManager m_externalColumns;
};

namespace pm {

// The View menu's Columns command over the document's two file lists: says
// "Cannot find both view's column managers" unless both are given; true when
// the author pressed OK.
bool showColumnsSheet(CDesignView *archive, CDesignView *external, QWidget *parent);

} // namespace pm

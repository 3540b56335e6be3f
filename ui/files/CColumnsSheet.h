#pragma once

#include "ui/files/core/CDesignViewColumnsManager.h"

#include <QDialog>

class CColumnsPropertyPage;
class CDesignView;
class QTabWidget;

// The "Columns" sheet of the View menu: one Columns page for the "Archive"
// list and one for the "External" list. The pages edit copies loaded from the
// views' column files; OK saves them and makes both views show the new
// columns, Cancel changes nothing.
class CColumnsSheet : public QDialog
{
    Q_OBJECT

public:
    // The views first save what they show, so the pages start from it.
    CColumnsSheet(CDesignView &archive, CDesignView &external, QWidget *parent = nullptr);
    ~CColumnsSheet() override;

    CColumnsPropertyPage *GetPage(int index) const;
    QTabWidget *GetTabs() const { return m_tabs; }

    void accept() override;

signals:
    // The page's help key ("COLUMNS_ARCHIVE", "COLUMNS_EXTERNAL").
    void helpRequested(const QString &key);

private:
    CDesignView &m_archive;
    CDesignView &m_external;
    // Declared before the pages' tab widget, so they outlive the pages.
    CDesignViewColumnsManager m_archiveColumns;
    CDesignViewColumnsManager m_externalColumns;
    QTabWidget *m_tabs = nullptr;
};

namespace pm {

// The View menu's Columns command over the document's two file lists: says
// "Cannot find both view's column managers" unless both are given; true when
// the author pressed OK.
bool showColumnsSheet(CDesignView *archive, CDesignView *external, QWidget *parent);

} // namespace pm

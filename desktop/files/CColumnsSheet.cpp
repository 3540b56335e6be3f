/*
 * Passes column definitions between two views and their pages by way of the column files: each
 * view saves what it shows, the copies load from the same paths, and on OK the copies are saved
 * and the views load again. Nothing goes straight from a page to a view, so each save has to come
 * before the load that depends on it.
 */
#include "desktop/files/CColumnsSheet.h"

#include "platform/UserInteraction.h"
#include "desktop/files/CColumnsPropertyPage.h"
#include "desktop/files/CDesignView.h"

#include <QIcon>
#include <QTableView>

namespace {

void copyPaths(const CDesignViewColumnsManager &from, CDesignViewColumnsManager &to)
{
    to.SetPaths(from.GetUserPath(), from.GetDefaultPath());
    to.Load();
}

} // namespace

CColumnsSheet::CColumnsSheet(CDesignView &archive, CDesignView &external, QWidget *parent)
    : CBWResizePropSheet(QStringLiteral("Columns"), parent), m_archive(archive), m_external(external)
{
    setObjectName(QStringLiteral("Columns"));
    SetPlacementName("Columns");
    for (CDesignView *view : {&m_archive, &m_external}) {
        // Takes over the widths and the visible columns as the list has them now; without this the
        // copies would load older values, and OK would bring those back.
        view->ReadFromList();
        (void)view->GetColumnsManager().Save();
    }
    copyPaths(m_archive.GetColumnsManager(), m_archiveColumns);
    copyPaths(m_external.GetColumnsManager(), m_externalColumns);

    const struct
    {
        CDesignViewColumnsManager *columns;
        const char *title;
        const char *help;
    } pages[] = {{&m_archiveColumns, "Archive", "COLUMNS_ARCHIVE"},
                 {&m_externalColumns, "External", "COLUMNS_EXTERNAL"}};
    QList<QIcon> icons;
    for (const auto &p : pages) {
        auto *page = new CColumnsPropertyPage(this);
        page->SetColumns(p.columns);
        page->SetHelpKey(QString::fromLatin1(p.help));
        AddPage(page, QString::fromLatin1(p.title), p.help);
        icons.push_back(QIcon::fromTheme(QStringLiteral("view-file-columns")));
    }
    SetTabIcons(icons);
}

CColumnsSheet::~CColumnsSheet()
{
    // The pages read their check marks back into the copies, which must
    // still be there.
    while (GetPageCount() > 0)
        delete GetPage(0);
}

CColumnsPropertyPage *CColumnsSheet::GetColumnsPage(int index) const
{
    return qobject_cast<CColumnsPropertyPage *>(GetPage(index));
}

void CColumnsSheet::accept()
{
    for (CDesignView *view : {&m_archive, &m_external})
        view->GetListControl()->setUpdatesEnabled(false);
    const std::pair<CDesignViewColumnsManager *, CDesignView *> pairs[] = {
        {&m_archiveColumns, &m_archive}, {&m_externalColumns, &m_external}};
    // The pages wrote each change of a mark into the copies at once, so the copies are complete
    // here, before the pages are destroyed.
    for (const auto &[copy, view] : pairs) {
        (void)copy->Save();
        view->LoadColumns();
    }
    for (CDesignView *view : {&m_archive, &m_external}) {
        // Passing true also reads the listed files again, so OK on a long list can bring up the
        // progress dialog.
        view->FillList(true);
        view->GetListControl()->setUpdatesEnabled(true);
    }
    CBWResizePropSheet::accept();
}

namespace pm {

bool showColumnsSheet(CDesignView *archive, CDesignView *external, QWidget *parent)
{
    // The sheet holds references to both views, so neither may be null.
    if (!archive || !external) {
        userInteraction().showMessage("Cannot find both view's column managers",
                                      "Can't Edit Columns", MessageIcon::Warning);
        return false;
    }
    CColumnsSheet sheet(*archive, *external, parent);
    return sheet.exec() == QDialog::Accepted;
}

} // namespace pm

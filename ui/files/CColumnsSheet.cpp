/*
 * Lets the user edit the column definitions of two list views through private copies. The column
 * files carry the data both ways: the views write their current state, the copies load it, and on
 * OK the copies are saved and the views load the files again. That makes the order of saving and
 * loading essential in both the constructor and accept().
 */
#include "ui/files/CColumnsSheet.h"

#include "platform/UserInteraction.h"
#include "ui/files/CColumnsPropertyPage.h"
#include "ui/files/CDesignView.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Hands over the paths only and then reads the files, so changes held only in the memory of `from`
// do not arrive. The caller must save `from` first.
void copyPaths(const CDesignViewColumnsManager &from, CDesignViewColumnsManager &to)
{
    to.SetPaths(from.GetUserPath(), from.GetDefaultPath());
    to.Load();
}

} // namespace

CColumnsSheet::CColumnsSheet(CDesignView &archive, CDesignView &external, QWidget *parent)
    : QDialog(parent), m_archive(archive), m_external(external)
{
    setWindowTitle(QStringLiteral("Columns"));
    setObjectName(QStringLiteral("Columns"));
    for (CDesignView *view : {&m_archive, &m_external}) {
        // Records the shown columns in the view's manager before it is saved. Without both steps
        // the copies below would start from older files. These saves happen even if the sheet is
        // cancelled later.
        view->ReadFromList();
        (void)view->GetColumnsManager().Save();
    }
    copyPaths(m_archive.GetColumnsManager(), m_archiveColumns);
    copyPaths(m_external.GetColumnsManager(), m_externalColumns);

    m_tabs = new QTabWidget(this);
    const struct
    {
        CDesignViewColumnsManager *columns;
        const char *title;
        const char *help;
    } pages[] = {{&m_archiveColumns, "Archive", "COLUMNS_ARCHIVE"},
                 {&m_externalColumns, "External", "COLUMNS_EXTERNAL"}};
    const QIcon tabIcon = QIcon::fromTheme(QStringLiteral("view-file-columns"));
    for (const auto &p : pages) {
        // The tab widget owns the pages, so deleting it in the destructor deletes them while the
        // copies still exist.
        auto *page = new CColumnsPropertyPage(m_tabs);
        page->SetColumns(p.columns);
        page->SetHelpKey(QString::fromLatin1(p.help));
        m_tabs->addTab(page, tabIcon, QString::fromLatin1(p.title));
    }

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CColumnsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CColumnsSheet::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        // The cast gives null when there is no current page, and then no signal is sent.
        if (auto *page = qobject_cast<CColumnsPropertyPage *>(m_tabs->currentWidget()))
            emit helpRequested(page->GetHelpKey());
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

CColumnsSheet::~CColumnsSheet()
{
    // The pages read their check marks back into the copies, which must
    // still be there.
    delete m_tabs;
}

CColumnsPropertyPage *CColumnsSheet::GetPage(int index) const
{
    return qobject_cast<CColumnsPropertyPage *>(m_tabs->widget(index));
}

void CColumnsSheet::accept()
{
    // Both lists stop repainting until their columns and rows agree again, so no half-updated
    // state is drawn.
    for (CDesignView *view : {&m_archive, &m_external})
        view->GetListControl()->setUpdatesEnabled(false);
    const std::pair<CDesignViewColumnsManager *, CDesignView *> pairs[] = {
        {&m_archiveColumns, &m_archive}, {&m_externalColumns, &m_external}};
    // Each copy must be saved before its view loads, because LoadColumns reads the definitions
    // from the files and not from the copy.
    for (const auto &[copy, view] : pairs) {
        (void)copy->Save();
        view->LoadColumns();
    }
    for (CDesignView *view : {&m_archive, &m_external}) {
        // The rows are rebuilt only after the new columns are in place, and then painting is
        // switched on again.
        view->FillList(true);
        view->GetListControl()->setUpdatesEnabled(true);
    }
    QDialog::accept();
}

namespace pm {

bool showColumnsSheet(CDesignView *archive, CDesignView *external, QWidget *parent)
{
    // The sheet keeps references to both views, so null has to be stopped before it is built.
    if (!archive || !external) {
        userInteraction().showMessage("Cannot find both view's column managers",
                                      "Can't Edit Columns", MessageIcon::Warning);
        return false;
    }
    CColumnsSheet sheet(*archive, *external, parent);
    return sheet.exec() == QDialog::Accepted;
}

} // namespace pm

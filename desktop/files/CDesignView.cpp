/*
 * Shows one of a document's two file lists as a table, the external one if m_external is 1 and the
 * archive one otherwise. Document changes arrive in OnDocumentChanged, which decides whether to
 * drop the rows, refill them or only renew the status text. FillList inserts the entries that pass
 * the filter, and RefreshFileInfo then reads their files behind a dialog with a Cancel. The rows
 * point to entries of the document and the model to definitions in m_columns, so both must be let
 * go before their targets are replaced or destroyed.
 */
#include "desktop/files/CDesignView.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/PathNames.h"
#include "platform/ReadWalk.h"
#include "document/CDesignDoc.h"
#include "project/shell/DesignApplication.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/files/FileListModel.h"
#include "desktop/files/core/FileListStatus.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>

#include <unordered_set>

namespace {

// Red is in the lowest byte, then green, then blue: 0x0000FF becomes (255, 0, 0). The top byte is
// ignored.
QColor fromColorRef(std::uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

CDesignView::CDesignView(int externalFlag, QWidget *parent)
    : QWidget(parent),
      m_external(externalFlag ? 1 : 0),
      m_iconCache([this](const std::string &path, bool folder) { return m_images.Add(path, folder); }),
      m_addFiles(*this, externalFlag == 0)
{
    m_list = new QTableView(this);
    m_model = new pm::FileListModel(m_images, this);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->setObjectName(m_external ? QStringLiteral("ExternalList")
                                     : QStringLiteral("ArchiveList"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CDesignView::SortByColumn);
    // setModel gives the table a new selection model, so this connection has to come after it.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit rowsChanged(); });
    // A double click on a row opens its properties, even while a build runs.
    connect(m_list, &QTableView::doubleClicked, this, [this] { OnEditProperties(); });
    // Files and folders dropped from the desktop, and the context menu.
    m_list->setAcceptDrops(true);
    m_list->viewport()->setAcceptDrops(true);
    m_list->setDragDropMode(QAbstractItemView::DropOnly);
    // A scroll area's drag and drop events go to its viewport, so the filter sits there and not on
    // the table.
    m_list->viewport()->installEventFilter(this);
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
}

CDesignView::~CDesignView()
{
    // Before the first document no paths are set and no columns loaded, so there is nothing to
    // save.
    if (m_initialised) {
        ReadFromList();
        (void)m_columns.Save();
    }
    // The list outlives this destructor's body; the definitions do not.
    m_model->SetColumns({});
    m_subscription = {};
}

void CDesignView::SetDocument(CDesignDoc *doc)
{
    // Without a document the other overload returns before it uses the folders; the global manager
    // only fills the parameter.
    if (doc)
        SetDocument(doc, doc->Folders());
    else
        SetDocument(nullptr, *CDirectoryManager::GetInstance());
}

void CDesignView::SetDocument(CDesignDoc *doc, const CDirectoryManager &folders)
{
    // The old document is unsubscribed first, so it cannot call this view once m_doc points
    // elsewhere.
    m_subscription = {};
    m_doc = doc;
    if (!m_doc) {
        DeleteAllRows();
        return;
    }
    m_subscription = pm::DocumentSubscription(
        m_doc->Changes(), [this](unsigned changes) { OnDocumentChanged(changes); });
    // Done for the first document only. A later one keeps these paths and the loaded columns, even
    // if its folders differ.
    if (!m_initialised) {
        m_iconCache.SetFallbackFile(pm::HostPath::fromNative(m_doc->Workspace().m_SystemFolder)
                                    / "kernel32.dll");
        // The user's column file has the id here and the default file the next one: 5 and 6 for
        // the external list, 3 and 4 for the archive list.
        const int user = m_external ? 5 : 3;
        m_columns.SetPaths(pm::HostPath::fromNative(folders.GetFilePath(user)),
                           pm::HostPath::fromNative(folders.GetFilePath(user + 1)));
    }
    OnInitialUpdate();
}

void CDesignView::OnInitialUpdate()
{
    // The columns are loaded once, and before the first fill, so that the rows have columns to
    // show.
    if (!m_initialised) {
        LoadColumns();
        m_initialised = 1;
    }
    OnUpdate(0);
    UpdateProjectStatusText();
}

void CDesignView::DeleteAllRows()
{
    m_model->DeleteAllRows();
    // Remembers that the rows were let go, so that ContentsReplaced leads to a refill; FillList
    // resets it.
    m_rowsDropped = true;
    emit rowsChanged();
}

void CDesignView::OnDocumentChanged(unsigned changes)
{
    // The rows let go of entries that are about to go.
    if ((changes & pm::ContentsClearing) != 0)
        DeleteAllRows();
    if (!m_initialised)
        return;
    // This view's own change: its rows are up to date already.
    if (m_notifying) {
        UpdateProjectStatusText();
        return;
    }
    // The first match wins, from the most work to the least: a notice with both FiltersChanged and
    // this view's own flag gets the full OnUpdate(0). A change to the other list alone only renews
    // the status text.
    const unsigned ownList = m_external ? pm::ExternalFilesChanged : pm::ArchiveFilesChanged;
    // Replaced contents and another filter show other entries: the rows are
    // filled and every file read again. An edited list is filled from what
    // its entries already know.
    if ((changes & pm::ContentsReplaced) != 0 && m_rowsDropped)
        OnUpdate(0);
    else if ((changes & pm::FiltersChanged) != 0)
        OnUpdate(0);
    else if ((changes & ownList) != 0)
        OnUpdate(1);
    else if ((changes & (pm::ArchiveFilesChanged | pm::ExternalFilesChanged)) != 0)
        UpdateProjectStatusText();
}

CSetupFileDataList *CDesignView::GetFileList() const
{
    if (!m_doc)
        return nullptr;
    return m_external ? &m_doc->m_Content.m_ExternalFiles : &m_doc->m_Content.m_ArchiveFiles;
}

std::string CDesignView::GetBaseFolder() const
{
    if (!m_doc)
        return {};
    return m_external ? m_doc->m_Content.m_ProjectData.m_BaseFolderExternal
                      : m_doc->m_Content.m_ProjectData.m_BaseFolderArchive;
}

void CDesignView::SetBaseFolder(const std::string &folder)
{
    if (!m_doc)
        return;
    (m_external ? m_doc->m_Content.m_ProjectData.m_BaseFolderExternal
                : m_doc->m_Content.m_ProjectData.m_BaseFolderArchive) = folder;
}

// Needs a document, which both callers check. A folder reference is looked up by its source
// folder, a file by its full name, in each case after variables are expanded and the path is
// resolved.
int CDesignView::IconIndexOf(const CSetupFileData &entry)
{
    const pm::StoredPath path(
        m_doc->m_Constants.ExpandVariables(entry.m_FldRef ? entry.m_Source : entry.m_FullName));
    return m_iconCache.GetIconIndex(m_doc->PathResolver().resolve(path), entry.m_Ext,
                                    entry.m_FldRef != 0);
}

int CDesignView::InsertFileRow(CSetupFileData *entry, bool refresh, bool select)
{
    if (!m_doc || !entry)
        return -1;
    const bool passes = m_doc->PassesCurrentFilter(*entry);
    // The model is told of an entry the filter hides too, but that entry gets no icon, no
    // selection and no signal here.
    if (!passes)
        return m_model->InsertFileRow(entry, false);
    const int icon = IconIndexOf(*entry);
    const int index = m_model->InsertFileRow(entry, true);
    if (index < 0)
        return index;
    m_model->SetIconIndex(entry, icon);
    // While the progress dialog is up, entries to be selected are only collected;
    // SelectPendingRows then selects them in one step when it closes.
    if (select && m_workingDialog) {
        m_pendingSelection.push_back(entry);
        return index;
    }
    if (select) {
        const QModelIndex cell = m_model->index(index, 0);
        // Adds the row to the selection, so that several inserted files end up selected together.
        m_list->selectionModel()->select(
            cell, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current cell without disturbing that selection.
        m_list->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    }
    if (refresh)
        RefreshRow(index, true, false);
    // A fill tells the panes once, at its end.
    if (!m_filling)
        emit rowsChanged();
    return index;
}

void CDesignView::RefreshRow(int index, bool redraw, bool newIcon)
{
    CSetupFileData *entry = m_model->GetEntry(index);
    if (!entry || !m_doc)
        return;
    // Set anew at each reading, so a file that has come back loses its missing mark.
    entry->m_Missing = m_doc->ReadFileVersionInfo(*entry) ? 0 : 1;
    if (newIcon)
        m_model->SetIconIndex(entry, IconIndexOf(*entry));
    if (redraw)
        m_model->RefreshRow(index);
}

void CDesignView::RefreshSelectedRows()
{
    for (const QModelIndex &row : m_list->selectionModel()->selectedRows())
        RefreshRow(row.row(), true, true);
}

void CDesignView::FillList(bool refresh)
{
    if (!m_doc)
        return;
    pm::WaitCursor wait;
    // The constants come first, because the icon lookup for each row expands variables in the
    // paths.
    m_doc->FillDesignTimeConstants();
    m_model->SetMissingColour(fromColorRef(m_doc->Workspace().m_Preferences.m_MissingFile));
    m_model->DeleteAllRows();
    m_rowsDropped = false;
    m_list->setUpdatesEnabled(false);
    // Holds back the rowsChanged of each InsertFileRow; one signal follows after the loop.
    m_filling = true;
    // The list cannot be null here, as m_doc was checked above.
    for (const auto &entry : *GetFileList()) {
        if (m_doc->PassesCurrentFilter(*entry)) {
            m_doc->Application().SetStatusText(pm::addingToFileListText(entry->m_FullName));
            InsertFileRow(entry.get(), false, false);
        }
    }
    m_filling = false;
    m_doc->Application().SetStatusText("Ready");
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
    emit rowsChanged();
    // Without a refresh the rows show what their entries already hold, and no file version is
    // read.
    if (refresh)
        RefreshFileInfo();
}

void CDesignView::RefreshFileInfo()
{
    // An unattended run gets neither the dialog nor the reading; the rows keep what their entries
    // hold.
    if (!m_doc || m_doc->Application().m_unattended)
        return;
    pm::WaitCursor wait;
    // Taken once, so the total in the progress text stays the same even if rows come or go during
    // the loop.
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    // Cleared first: a Cancel while the dialog comes up counts.
    m_cancel = 0;
    ShowWorkingDialog(true);
    // The files of a list lie in few folders: each is walked to once.
    const pm::KeptReadFolders keptFolders;
    // The pump may let the rows change; the loop never reads past them.
    for (int i = 0; i < count && i < m_model->rowCount() && !m_cancel; ++i) {
        SetWorkingMessage(pm::toQString(pm::refreshingFileText(m_external, i + 1, count)));
        // Cancel is taken while the message above is set, and this row is still read. Cancelled at
        // row 41 of 100, the loop reads row 41 and leaves rows 42 to 100 as they were.
        RefreshRow(i, false, true);
    }
    // The loop does not redraw its rows, so this is needed after a Cancel as well.
    m_model->RefreshAllRows();
    m_cancel = 0;
    ShowWorkingDialog(false);
}

void CDesignView::ShowWorkingDialog(bool show)
{
    // Showing it twice keeps the first dialog, and hiding it when there is none does nothing.
    if (show && !m_workingDialog) {
        m_workingDialog = new CWorkingWithCancelDlg(this);
        // Cancel (confirmed) sets the flag the refresh loop polls.
        m_workingDialog->m_pCancelFlag = &m_cancel;
        m_workingDialog->Start(QStringLiteral("Adding files to project..."));
    } else if (!show && m_workingDialog) {
        m_workingDialog->hide();
        delete m_workingDialog.data();
        SelectPendingRows();
    }
}

void CDesignView::SelectPendingRows()
{
    if (m_pendingSelection.empty())
        return;
    // Entries are matched by address and never read through these pointers, so one whose row has
    // gone is simply not found. The set allows a single pass over the rows.
    const std::unordered_set<const CSetupFileData *> pending(m_pendingSelection.begin(),
                                                             m_pendingSelection.end());
    m_pendingSelection.clear();
    QItemSelection rows;
    int first = -1;
    int last = -1;
    // Neighbouring rows become one range: entries in rows 2, 3, 4 and 7 give the ranges 2 to 4 and
    // 7 to 7. Without an open run, when first is -1, it adds nothing.
    const auto addRun = [&] {
        if (first >= 0)
            rows.select(m_model->index(first, 0), m_model->index(last, 0));
        first = -1;
    };
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!pending.contains(m_model->GetEntry(row))) {
            addRun();
            continue;
        }
        if (first < 0)
            first = row;
        last = row;
    }
    // Closes a run that reaches the last row, which no later row would end.
    addRun();
    if (rows.isEmpty())
        return;
    m_list->selectionModel()->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // addRun resets only first, so last still holds the lowest selected row of the table.
    m_list->selectionModel()->setCurrentIndex(m_model->index(last, 0),
                                              QItemSelectionModel::NoUpdate);
    emit rowsChanged();
}

void CDesignView::SetWorkingMessage(const QString &text)
{
    // Sets the text and pumps: the dialog repaints and takes its Cancel,
    // input to every other window is dropped.
    if (m_workingDialog)
        m_workingDialog->SetMessageText(text);
}

void CDesignView::UpdateProjectStatusText()
{
    if (!m_doc)
        return;
    double files = 0;
    double folders = 0;
    double bytes = 0;
    m_doc->GetFileStatistics(files, folders, bytes);
    // The text takes the bytes before the folders, unlike GetFileStatistics; as all three are
    // doubles, the compiler would not notice a swap.
    m_projectStatusText = pm::toQString(pm::projectStatusText(files, bytes, folders));
    emit projectStatusTextChanged(m_projectStatusText);
}

void CDesignView::GetSelectionSize(double &count, double &bytes) const
{
    std::vector<int> rows;
    for (const QModelIndex &row : m_list->selectionModel()->selectedRows())
        rows.push_back(row.row());
    m_model->GetRows().GetSelectionSize(rows, count, bytes);
}

void CDesignView::OnUpdate(int hint)
{
    // Hint 1 refills the rows without reading the files; any other hint, such as 0, reads them
    // too.
    FillList(hint != 1);
    UpdateProjectStatusText();
}

void CDesignView::SortByColumn(int section)
{
    const CDVColumnData *column = m_model->GetColumn(section);
    if (!column)
        return;
    pm::WaitCursor wait;
    // Read before the sort, so the arrow keeps this direction even if sorting changes m_SortAsc.
    const bool ascending = column->m_SortAsc != 0;
    m_model->SortByColumn(section);
    m_list->horizontalHeader()->setSortIndicatorShown(true);
    m_list->horizontalHeader()->setSortIndicator(section, ascending ? Qt::AscendingOrder
                                                                    : Qt::DescendingOrder);
}

void CDesignView::LoadColumns()
{
    // The list lets go of the definitions before they are replaced.
    m_model->SetColumns({});
    m_columns.Load();
    ApplyToList();
}

void CDesignView::ApplyToList()
{
    const std::vector<CDVColumnData *> shown = m_columns.GetVisibleColumns();
    m_model->SetColumns(shown);
    // The section numbers may now stand for other columns, so an old sort arrow would be
    // misleading.
    m_list->horizontalHeader()->setSortIndicatorShown(false);
    // Section i shows shown[i]. The sections exist only once the model has its columns, so the
    // widths are set last.
    for (std::size_t i = 0; i < shown.size(); ++i)
        m_list->horizontalHeader()->resizeSection(static_cast<int>(i), shown[i]->m_Width);
}

// A definition counts as visible if the model holds that same object. Hidden columns keep their
// last width. It must not run between SetColumns({}) and ApplyToList, when it would mark every
// column hidden.
void CDesignView::ReadFromList()
{
    for (const auto &column : m_columns.GetColumns()) {
        column->m_Visible = 0;
        for (int j = 0; j < m_model->columnCount(); ++j) {
            if (m_model->GetColumn(j) == column.get()) {
                column->m_Visible = 1;
                column->m_Width = m_list->horizontalHeader()->sectionSize(j);
            }
        }
    }
}

int CDesignView::GetRowCount() const
{
    return m_model->rowCount();
}

CSetupFileData *CDesignView::GetRowEntry(int row) const
{
    return m_model->GetEntry(row);
}

QString CDesignView::GetSelectionStatusText() const
{
    double count = 0;
    double bytes = 0;
    GetSelectionSize(count, bytes);
    return pm::toQString(pm::selectionStatusText(count, bytes));
}

QString CDesignView::GetItemsStatusText() const
{
    // The row count covers only entries that passed the filter, so the text is told whether one is
    // on; without a document it is not.
    const bool filtered = m_doc && m_doc->Workspace().m_FilterOn;
    return pm::toQString(pm::itemsStatusText(static_cast<std::uint32_t>(GetRowCount()), filtered));
}

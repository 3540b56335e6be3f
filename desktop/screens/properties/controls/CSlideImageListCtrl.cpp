// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/screens/properties/controls/CSlideImageListCtrl.h"

#include "desktop/screens/properties/core/controls/BillboardSettings.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "platform/HostFile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// Copies the view into the std::string that the platform call is given; having a named function
// also lets its address be passed to CollectDroppedImages as the folder test.
bool isFolder(std::string_view path)
{
    return pm::isFolder(std::string(path));
}

// One local file among the URLs is enough. Null data, or a drag with only web links, gives false
// and is left to the base class by the drag handlers.
bool hasLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(),
                       [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

CSlideImageListCtrl::CSlideImageListCtrl(QWidget *parent) : CManagerListCtrlBase(parent)
{
    // The order of m_objects is what GetFileList returns, and moveFocused uses row numbers as
    // indexes into it. Sorting the rows alone would break that match.
    EnableSorting(false);
    EnableReordering(true);
    m_ClipboardRoot = std::string(pm::kSlideClipboardRoot);
    m_bTextByRow = true;
    InitList();
}

CSlideImageListCtrl::~CSlideImageListCtrl()
{
    // The rows point at the objects: they go first.
    DeleteAllItems();
}

void CSlideImageListCtrl::InitColumns()
{
    // Columns are numbered in the order of kSlideColumns, and GetRowItemText relies on it: 0 is
    // the position, 1 the path, 2 the size.
    int index = 0;
    for (const pm::SlideColumn &column : pm::kSlideColumns)
        InsertColumn(index++, std::string(column.heading), column.width);
    SetWidthProfileSection(std::string(pm::kSlideWidthSection));
    // Files and folders dropped from the desktop are taken.
    setAcceptDrops(true);
    // In a Qt scroll area the viewport is the child widget under the mouse, so it has to accept
    // drops as well as the list itself.
    viewport()->setAcceptDrops(true);
}

void CSlideImageListCtrl::SetFileList(const std::vector<std::string> &paths)
{
    // Rows carry raw pointers to the objects, so they must be gone before clear() frees those.
    DeleteAllItems();
    m_objects.clear();
    for (const std::string &path : paths)
        m_objects.push_back(std::make_unique<CPathAndSize>(path));
}

void CSlideImageListCtrl::GetFileList(std::vector<std::string> &paths, bool clear) const
{
    if (clear)
        paths.clear();
    for (const auto &object : m_objects)
        paths.push_back(object->GetPath());
}

// m_objects keeps ownership and the caller gets a plain pointer for the row. The pointer survives
// later growth of the vector, because only the unique_ptrs move, not the objects.
CPathAndSize *CSlideImageListCtrl::append(const std::string &path)
{
    m_objects.push_back(std::make_unique<CPathAndSize>(path));
    return m_objects.back().get();
}

bool CSlideImageListCtrl::AddFile(const std::string &path)
{
    if (path.empty())
        return false;
    CPathAndSize *object = append(path);
    setFocus();
    // The old selection is dropped before the insertion, so that SelectRow below leaves the new
    // row as the only selected one.
    SelectNone();
    const int row = InsertListItem(object, -1);
    if (row >= 0) {
        RedrawRow(row);
        SelectRow(row);
    }
    return true;
}

void CSlideImageListCtrl::RefreshList()
{
    // Only the rows are dropped. The objects stay in m_objects and are inserted again in its
    // order, which brings row numbers and indexes back into step.
    DeleteAllItems();
    for (const auto &object : m_objects)
        InsertListItem(object.get(), -1);
}

int CSlideImageListCtrl::AddDroppedPaths(const std::vector<std::string> &paths)
{
    const std::vector<std::string> files = pm::CollectDroppedImages(paths, &isFolder, [this] {
        return pm::askYesNoBox(this, pm::toQString(pm::kDropRecurseQuestion),
                               pm::toQString(pm::kRecurseCaption), true);
    });
    int added = 0;
    for (const std::string &file : files) {
        // AddFile refuses only an empty path, and the first one ends the run: of three files with
        // the second empty, one is added and 1 is returned.
        if (!AddFile(file))
            break;
        ++added;
    }
    return added;
}

// An empty list means that nothing was chosen; EditItem then leaves its row alone and AddItem
// returns false.
QStringList CSlideImageListCtrl::chooseImages(bool several)
{
    using Pick = pm::HostFileRequest::Pick;
    QStringList chosen;
    for (const pm::HostPath &path :
         pm::chooseHostPaths(this,
                             {.caption = pm::toQString(pm::kSlideImageDialogTitle),
                             .nameFilters = pm::fileTypeFilters(pm::kSlideImageFilter),
                             .pick = several ? Pick::ExistingFiles : Pick::ExistingFile}))
        chosen.push_back(pm::toQString(path.native()));
    return chosen;
}

// Replaces the path inside the existing object, so the row keeps its place. True says only that a
// row was selected: it is also returned when the dialog gave no file.
bool CSlideImageListCtrl::EditItem()
{
    const int row = GetFirstSelectedFocused();
    if (row < 0)
        return false;
    const QStringList chosen = chooseImages(false);
    if (!chosen.isEmpty()) {
        static_cast<CPathAndSize *>(GetItemData(row))->SetPath(pm::toUtf8(chosen.front()));
        RedrawRow(row);
    }
    return true;
}

bool CSlideImageListCtrl::AddItem()
{
    const QStringList chosen = chooseImages(true);
    for (const QString &path : chosen) {
        if (!AddFile(pm::toUtf8(path)))
            break;
    }
    return !chosen.isEmpty();
}

// Looks the object up by address, not by path, so two rows with the same image are told apart. A
// pointer that m_objects does not own, null included, gives -1.
int CSlideImageListCtrl::rowOf(const CPathAndSize *object) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].get() == object)
            return static_cast<int>(i);
    }
    return -1;
}

bool CSlideImageListCtrl::DeleteListItem(int row)
{
    // When deleting is not allowed, m_objects is left whole and the base class alone decides the
    // result.
    if (CanDelete()) {
        const int index = rowOf(static_cast<const CPathAndSize *>(GetItemData(row)));
        if (index >= 0) {
            // The row goes before its object.
            auto at = m_objects.begin() + index;
            // Taking the pointer out lets erase close the gap without freeing the object, so the
            // row's data pointer stays valid while the base class removes the row.
            std::unique_ptr<CPathAndSize> object = std::move(*at);
            m_objects.erase(at);
            const bool deleted = CManagerListCtrlBase::DeleteListItem(row);
            object.reset();
            return deleted;
        }
    }
    return CManagerListCtrlBase::DeleteListItem(row);
}

// Compares the texts the column displays. The row number is looked up first because GetRowItemText
// builds the position column from it and not from the object.
int CSlideImageListCtrl::CompareAscending(int column, void *data1, void *data2)
{
    const std::string a = GetRowItemText(rowOf(static_cast<CPathAndSize *>(data1)), column, data1);
    const std::string b = GetRowItemText(rowOf(static_cast<CPathAndSize *>(data2)), column, data2);
    return a.compare(b);
}

int CSlideImageListCtrl::CompareDescending(int column, void *data1, void *data2)
{
    // Swapping the arguments reverses the order, and equal texts still give 0.
    return CompareAscending(column, data2, data1);
}

bool CSlideImageListCtrl::moveFocused(int step)
{
    const int row = GetFirstSelectedFocused();
    // Both ends are checked before the casts to size_t, where a negative value would become huge.
    // With three images, row 0 and step -1 give -1, row 2 and step 1 give 3; both are refused.
    const int target = row + step;
    if (row < 0 || target < 0 || target >= static_cast<int>(m_objects.size()))
        return false;
    // The objects and the visible row must move together, or the saved order would differ from the
    // one displayed. A swap equals a move only between neighbours, so step has to be 1 or -1.
    std::swap(m_objects[static_cast<std::size_t>(row)],
              m_objects[static_cast<std::size_t>(target)]);
    MoveRow(row, target);
    SelectNone();
    SelectRow(target);
    return true;
}

bool CSlideImageListCtrl::MoveItemUp()
{
    return CanMoveUp() && moveFocused(-1);
}

bool CSlideImageListCtrl::MoveItemDown()
{
    return CanMoveDown() && moveFocused(1);
}

bool CSlideImageListCtrl::WriteSelectionToXml(CXmlDocument &doc)
{
    // Paths are collected rather than object pointers, so what is written does not depend on the
    // rows still existing when it is read back.
    std::vector<std::string> paths;
    for (int row : GetSelectedRows())
        paths.push_back(static_cast<const CPathAndSize *>(GetItemData(row))->GetPath());
    pm::WriteSlidePaths(doc, paths);
    return true;
}

bool CSlideImageListCtrl::ReadFromXml(CXmlDocument &doc)
{
    // Each path read gets a new object at the end of m_objects, wherever the current row is.
    for (const std::string &path : pm::ReadSlidePaths(doc)) {
        CPathAndSize *object = append(path);
        setFocus();
        const int row = InsertListItem(object, -1);
        // Rows selected before stay selected.
        SelectRow(row, false);
    }
    return true;
}

std::string CSlideImageListCtrl::GetRowItemText(int row, int column, void *data)
{
    const auto *object = static_cast<const CPathAndSize *>(data);
    if (!object)
        return {};
    switch (column) {
    case 0:
        // Rows count from 0 and the display from 1, so row 0 reads "1". The number comes from the
        // row passed in and is not stored in the object, so a move needs no renumbering there.
        return std::to_string(row + 1);
    case 1:
        return object->GetPath();
    case 2:
        return object->GetSizeText();
    default:
        return {};
    }
}

void CSlideImageListCtrl::keyPressEvent(QKeyEvent *event)
{
    // The event goes on to the base class even after Ctrl+A, so its own key handling still runs.
    if (event->key() == Qt::Key_A && event->modifiers().testFlag(Qt::ControlModifier))
        SelectAll();
    CManagerListCtrlBase::keyPressEvent(event);
}

void CSlideImageListCtrl::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends the later move and drop events only if the enter event was accepted.
    if (hasLocalFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        CManagerListCtrlBase::dragEnterEvent(event);
}

void CSlideImageListCtrl::dragMoveEvent(QDragMoveEvent *event)
{
    // Uses the same test as dragEnterEvent, so that local files stay accepted while the mouse
    // moves over the list.
    if (hasLocalFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        CManagerListCtrlBase::dragMoveEvent(event);
}

void CSlideImageListCtrl::dropEvent(QDropEvent *event)
{
    // Drags without local files belong to the base class, which also does its own notifying.
    if (!hasLocalFiles(event->mimeData())) {
        CManagerListCtrlBase::dropEvent(event);
        return;
    }
    std::vector<std::string> paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(pm::toUtf8(url.toLocalFile()));
    }
    event->acceptProposedAction();
    AddDroppedPaths(paths);
    // The parent is told once, after the whole drop, and also when no file was added.
    NotifyParent(0);
}

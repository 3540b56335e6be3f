#pragma once

#include "desktop/common/lists/CManagerListCtrlBase.h"

#include "desktop/screens/editor/core/custom/PathAndSize.h"

#include <memory>
#include <string>
#include <vector>

// The image files of the billboard dialog: one row per image with its
// position, path and size. Rows are added through the file dialog, whole
// folders, files and folders dropped on the list, and the clipboard
// ("KDX70_SLIDES"); they are moved up and down, never sorted.
class CSlideImageListCtrl : public CManagerListCtrlBase
{
    Q_OBJECT

public:
    explicit CSlideImageListCtrl(QWidget *parent = nullptr);
    ~CSlideImageListCtrl() override;

    // One row object per path, in order; the rows show at RefreshList.
    void SetFileList(const std::vector<std::string> &paths);
    // The paths in row order (appended; `clear` empties the list first).
    void GetFileList(std::vector<std::string> &paths, bool clear) const;
    // Appends a row for the path, selected and current alone; false for an
    // empty path.
    bool AddFile(const std::string &path);
    void RefreshList();
    // Adds the files a drop of these paths gives (one question about
    // recursion for all dropped folders); the number added.
    int AddDroppedPaths(const std::vector<std::string> &paths);

    bool EditItem() override;
    bool AddItem() override;
    bool DeleteListItem(int row) override;
    int CompareAscending(int column, void *data1, void *data2) override;
    int CompareDescending(int column, void *data1, void *data2) override;
    bool MoveItemUp() override;
    bool MoveItemDown() override;
    bool WriteSelectionToXml(CXmlDocument &doc) override;
    bool ReadFromXml(CXmlDocument &doc) override;
    void InitColumns() override;
    std::string GetRowItemText(int row, int column, void *data) override;
    void RefillList() override { RefreshList(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QStringList chooseImages(bool several);
    int rowOf(const CPathAndSize *object) const;
    bool moveFocused(int step);
    CPathAndSize *append(const std::string &path);

    std::vector<std::unique_ptr<CPathAndSize>> m_objects;
};

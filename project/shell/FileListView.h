#pragma once

namespace pm {

// One of the two file-list views ("Archive" and "External"), as the document
// sees it: it empties its rows before an open and shows the lists again after.
class FileListView
{
public:
    enum ViewId { Archive = 0, External = 1 };

    virtual ~FileListView() = default;
    virtual ViewId GetViewId() const = 0;
    // Removes every row (before the lists they show are emptied).
    virtual void DeleteAllRows() = 0;
    // Shows the document's list again.
    virtual void Refresh() = 0;
};

} // namespace pm

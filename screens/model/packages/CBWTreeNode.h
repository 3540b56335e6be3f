#pragma once

class CPackageTreeData;

// One node of a package tree. The nodes of a level form a chain from the
// parent's first child (or, at the top, the tree's root) through the next
// siblings; there is no parent link. A node owns its data and, through its
// first child and next sibling, every node after it on its level and below it;
// DeleteSubtree frees them. The destructor touches neither links nor data.
class CBWTreeNode
{
public:
    CBWTreeNode() = default;
    CBWTreeNode(const CBWTreeNode &) = delete;
    CBWTreeNode &operator=(const CBWTreeNode &) = delete;
    virtual ~CBWTreeNode() = default;

    CPackageTreeData *GetData() const { return pData; }
    // The node owns the data given (null allowed); data it held before is deleted.
    void SetData(CPackageTreeData *data);
    CBWTreeNode *GetNextSibling() const { return pNextSibling; }
    CBWTreeNode *GetPrevSibling() const { return pPrevSibling; }

    CBWTreeNode *pFirstChild = nullptr;
    CBWTreeNode *pNextSibling = nullptr;
    // The node whose next sibling this one is; null for a first child.
    CBWTreeNode *pPrevSibling = nullptr;
    CPackageTreeData *pData = nullptr;
};

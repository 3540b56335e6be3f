#pragma once

#include <memory>

class CPackageTreeData;

// One node of a package tree. The nodes of a level form a chain from the
// parent's first child (or, at the top, the tree's root) through the next
// siblings; there is no parent link. A node owns its data and, through its
// first child and next sibling, every node after it on its level and below it.
// Nodes are handed over as std::unique_ptr; the links are changed only through
// the members below, which keep the back link of a next sibling in step.
//
// Freeing a node frees what it owns without recursion, so neither a long level
// nor a deep tree uses the call stack; DeleteSubtree (CPackageTree.h) frees a
// tree in its documented order.
class CBWTreeNode
{
public:
    CBWTreeNode();
    explicit CBWTreeNode(std::unique_ptr<CPackageTreeData> data);
    CBWTreeNode(const CBWTreeNode &) = delete;
    CBWTreeNode &operator=(const CBWTreeNode &) = delete;
    virtual ~CBWTreeNode();

    CPackageTreeData *GetData() const { return pData.get(); }
    // The node owns the data given (null allowed); data it held before is deleted.
    void SetData(std::unique_ptr<CPackageTreeData> data);
    CBWTreeNode *GetFirstChild() const { return pFirstChild.get(); }
    CBWTreeNode *GetNextSibling() const { return pNextSibling.get(); }
    // The node whose next sibling this one is; null for a first child or a root.
    CBWTreeNode *GetPrevSibling() const { return pPrevSibling; }

    // The node takes `child` (with its siblings and their children) as its
    // first child; the child level it held before is deleted. Returns the child.
    CBWTreeNode *SetFirstChild(std::unique_ptr<CBWTreeNode> child);
    // The same for the next sibling, whose back link then names this node.
    CBWTreeNode *SetNextSibling(std::unique_ptr<CBWTreeNode> sibling);
    // Hands the child level or the following siblings over to the caller.
    std::unique_ptr<CBWTreeNode> TakeFirstChild();
    std::unique_ptr<CBWTreeNode> TakeNextSibling();

private:
    friend void DeleteSubtree(std::unique_ptr<CBWTreeNode> node);

    std::unique_ptr<CBWTreeNode> pFirstChild;
    std::unique_ptr<CBWTreeNode> pNextSibling;
    // Not owned.
    CBWTreeNode *pPrevSibling = nullptr;
    std::unique_ptr<CPackageTreeData> pData;
};

/*
 * Links tree nodes by first child and next sibling, with ownership running forward along both
 * links and a plain pointer running back to the previous sibling. The setters and takers keep that
 * back pointer right whenever a chain is joined or cut.
 */
#include "project/screens/packages/CBWTreeNode.h"

#include "project/screens/packages/CPackageTreeData.h"

#include <vector>

// Defined here because deleting pData needs the full CPackageTreeData type, which the header only
// declares.
CBWTreeNode::CBWTreeNode() = default;

CBWTreeNode::CBWTreeNode(std::unique_ptr<CPackageTreeData> data) : pData(std::move(data)) {}

CBWTreeNode::~CBWTreeNode()
{
    // Every node below and after this one is unlinked before it goes, so each
    // destructor below finds nothing left to free but its own data.
    std::vector<std::unique_ptr<CBWTreeNode>> pending;
    if (pFirstChild)
        pending.push_back(std::move(pFirstChild));
    if (pNextSibling)
        pending.push_back(std::move(pNextSibling));
    // Each popped node hands both links to the vector before it is destroyed at the end of the
    // pass, so destructors nest only one level deep.
    while (!pending.empty()) {
        std::unique_ptr<CBWTreeNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->pFirstChild)
            pending.push_back(std::move(node->pFirstChild));
        if (node->pNextSibling)
            pending.push_back(std::move(node->pNextSibling));
    }
}

void CBWTreeNode::SetData(std::unique_ptr<CPackageTreeData> data)
{
    pData = std::move(data);
}

CBWTreeNode *CBWTreeNode::SetFirstChild(std::unique_ptr<CBWTreeNode> child)
{
    if (child)
        child->pPrevSibling = nullptr;
    // Assigning frees the level held before; a null child simply leaves the node without children.
    pFirstChild = std::move(child);
    return pFirstChild.get();
}

CBWTreeNode *CBWTreeNode::SetNextSibling(std::unique_ptr<CBWTreeNode> sibling)
{
    if (sibling)
        sibling->pPrevSibling = this;
    pNextSibling = std::move(sibling);
    return pNextSibling.get();
}

std::unique_ptr<CBWTreeNode> CBWTreeNode::TakeFirstChild()
{
    // A first child has no back link, so nothing needs resetting.
    return std::move(pFirstChild);
}

std::unique_ptr<CBWTreeNode> CBWTreeNode::TakeNextSibling()
{
    // The taken node now heads its own chain and must not point back at this one.
    if (pNextSibling)
        pNextSibling->pPrevSibling = nullptr;
    return std::move(pNextSibling);
}

#pragma once

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTreeData.h"

#include <memory>

class CXmlDocument;

namespace pm {
class Archive;
}

// The author's arrangement of the project's packages into categories, as the
// installer's package-selection tree shows it. The root is the first node of
// the top level; the other top-level nodes are its sibling chain. The tree
// owns its nodes.
//
// Every walk (reading, writing, copying, deleting) keeps its own stack of
// levels, so neither a long level nor a deep tree uses the call stack.
class CPackageTree
{
public:
    CPackageTree();
    CPackageTree(const CPackageTree &) = delete;
    CPackageTree &operator=(const CPackageTree &) = delete;
    ~CPackageTree();

    CBWTreeNode *GetRoot() const { return pRoot.get(); }
    // The tree takes `root`; the tree held before is handed back to the caller.
    std::unique_ptr<CBWTreeNode> SetRoot(std::unique_ptr<CBWTreeNode> root);
    // Deletes every node and its data; the tree is empty afterwards.
    void Clear();
    // Replaces this tree by a copy of `other` (data, links and order).
    void CopyFrom(const CPackageTree &other);

    // Archive form: 0 for an empty tree, else 1 and the root node with all
    // that follows from it. Loading clears the tree first.
    void Serialize(pm::Archive &ar);
    // "packages" with the nodes in pre-order, added as a child of the current
    // element; nothing for an empty tree.
    bool SaveXml(CXmlDocument &doc) const;
    // Clears the tree, then reads the current element's "packages" child;
    // false (an empty tree) when there is none. A "packages" without nodes
    // gives one root node without data.
    bool LoadXml(CXmlDocument &doc);

private:
    std::unique_ptr<CBWTreeNode> pRoot;
};

// Deletes a node with its children and its following siblings, without
// recursion: each node after its child subtree and its later siblings, its
// data just before it. Null does nothing.
void DeleteSubtree(std::unique_ptr<CBWTreeNode> node);

// A copy of a node with its children and following siblings; null for null.
std::unique_ptr<CBWTreeNode> CopySubtree(const CBWTreeNode *node);

// One node with its children and following siblings in the archive: record
// version 1, a flag and the data, a flag and the first child's node, a flag
// and the next sibling's node. Loading replaces what the links held.
void SerializePackageNode(pm::Archive &ar, CBWTreeNode *node);

// One node with its children and following siblings as "ptr_node" elements,
// added as children of the current element.
bool SavePackageNodeXml(CXmlDocument &doc, const CBWTreeNode *node);

// Reads into `node` the next "ptr_node" after the current child, then its
// children and, while "node_sibling" is non-zero, its following siblings.
bool LoadPackageNodeXml(CXmlDocument &doc, CBWTreeNode *node);

#pragma once

class CBWTreeNode;

namespace pm {

// A screen that keeps package trees for its package tree controls: the
// Select Packages screen keeps one for its one tree, the Custom and Custom
// Progress screens one per placed tree control in their control records.
class PackageTreeSource
{
public:
    virtual ~PackageTreeSource() = default;

    // The root of the tree the control with this ID shows; null for none.
    virtual CBWTreeNode *PackageTreeForControl(int controlId) const = 0;
};

} // namespace pm

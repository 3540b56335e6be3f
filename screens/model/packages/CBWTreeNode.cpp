/*
 * Replaces a node's owned data; passing the pointer already held deletes nothing.
 */
#include "screens/model/packages/CBWTreeNode.h"

#include "screens/model/packages/CPackageTreeData.h"

void CBWTreeNode::SetData(CPackageTreeData *data)
{
    if (data != pData)
        delete pData;
    pData = data;
}

/*
 * Replaces a node's owned data; passing the pointer already held deletes nothing.
 */
#include "screens/model/CBWTreeNode.h"

#include "screens/model/CPackageTreeData.h"

void CBWTreeNode::SetData(CPackageTreeData *data)
{
    if (data != pData)
        delete pData;
    pData = data;
}

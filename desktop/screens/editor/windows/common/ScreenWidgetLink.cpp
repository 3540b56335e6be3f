/*
 * Keeps a control window's parent pointer and that parent's child list in step, up to the link's
 * destruction.
 */
#include "desktop/screens/editor/windows/common/ScreenWidgetLink.h"

#include "desktop/screens/editor/windows/common/ScreenParentWidget.h"

namespace pm {

ScreenWidgetLink::~ScreenWidgetLink()
{
    DetachFromParent();
}

void ScreenWidgetLink::AttachTo(ScreenParentWidget *parent)
{
    // Leaving the old parent first keeps a link in one list at most.
    DetachFromParent();
    m_parent = parent;
    if (parent)
        parent->Attach(this);
}

void ScreenWidgetLink::DetachFromParent()
{
    if (m_parent)
        m_parent->Detach(this);
    m_parent = nullptr;
}

} // namespace pm

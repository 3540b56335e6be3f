#pragma once

#include "project/screens/windows/ScreenWindow.h"

namespace pm {

// The group box window; made with the design-mode flag of its control.
class GroupBoxWindow : public ScreenWindow
{
public:
    WindowKind Kind() const override { return WindowKind::GroupBox; }

    virtual bool IsDesignMode() const = 0;
};

} // namespace pm

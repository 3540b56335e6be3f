#pragma once

#include "desktop/screens/editor/windows/common/ScreenWidget.h"
#include "project/screens/windows/GroupBoxWindow.h"

#include <QGroupBox>

namespace pm {

// The group box of a screen. In the screen editor (the flag it is made with)
// a click inside its frame reaches the editor, so it can be selected and
// dragged.
class CBWGroupBox final : public ScreenWidget<QGroupBox, GroupBoxWindow>
{
public:
    explicit CBWGroupBox(bool designMode);

    bool IsDesignMode() const override { return m_designMode; }
    void SetWindowText(std::string_view text) override;

protected:
    void OnCreate(const WindowCreateParams &params) override;
    bool IsDesignModeNow() const override { return m_designMode; }

private:
    bool m_designMode;
};

} // namespace pm

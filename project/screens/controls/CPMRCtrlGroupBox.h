#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/GroupBoxWindow.h"

#include <memory>
#include <string>

// A captioned frame that groups other controls on a Custom screen. It stores
// nothing of its own: its archive and XML forms are the base's, and like the
// base's XML writer and reader it leaves the position inside its "Control"
// element, so everything after a group box lands one level deeper. Stored
// project files have that shape.
class CPMRCtrlGroupBox : public CPMRCtrlBase
{
public:
    CPMRCtrlGroupBox();
    ~CPMRCtrlGroupBox() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    pm::ScreenWindow *GetWnd() const override;
    void SetText(std::string_view text) override;

    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    std::string GetText() const { return m_Text; }

    std::string m_Text;

private:
    std::unique_ptr<pm::GroupBoxWindow> m_pWnd;
    pm::ScreenFont m_Font;
};

#pragma once

#include "project/screens/windows/CBWSlideShowCtrl.h"
#include "project/screens/controls/CPMRCtrlBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A billboard: an area of a Custom or Custom Progress screen that shows a
// series of pictures one after the other. It has no window of its own: it
// sets up an embedded slide show and paints it into the screen's canvas when
// the screen is drawn. The build asks it for its picture files.
class CPMRCtrlSlideShow : public CPMRCtrlBase
{
public:
    // The build's image kind of billboard pictures.
    static constexpr int kImageKind = 5;

    CPMRCtrlSlideShow();
    ~CPMRCtrlSlideShow() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    void Serialize(pm::Archive &ar) override;
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    // There is no window: the next draw starts the show again.
    void DestroyWnd() override;
    void Draw(pm::ScreenWindow *window, pm::ScreenCanvas &dc, pm::Point origin) override;

    // Adds each picture file to the build's image list, in order; stops at
    // the first file that does not exist and gives false then.
    bool CollectImages() const;

    // The embedded slide show; null when the screen display makes none.
    CBWSlideShowCtrl *GetSlideShow() const { return m_SlideShow.get(); }
    bool IsPrepared() const { return m_Prepared; }

    std::vector<std::string> m_ImageFiles;
    std::int32_t m_TransparentBackground = 0;
    pm::Colour m_BackColor = 0;
    std::int32_t m_ShowBorder = 0;
    pm::Colour m_BorderColor = 0;
    // 0, 1 or 2; the slide show takes other values as 0.
    std::int32_t m_ResizeMode = 0;
    // Milliseconds per picture.
    std::uint32_t m_Timer = 3000;
    std::int32_t m_AutoStart = 1;
    std::int32_t m_Loop = 1;
    std::int32_t m_Shuffle = 0;
    std::int32_t m_ShowTransitions = 0;
    std::int32_t m_NoEnlarge = 0;

private:
    std::unique_ptr<CBWSlideShowCtrl> m_SlideShow;
    bool m_Prepared = false;
};

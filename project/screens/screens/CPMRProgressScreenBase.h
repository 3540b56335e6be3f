#pragma once

#include "project/screens/screens/CPMRScreenBase.h"

class CPMRCtrlButton;

// The base of the progress screens (Progress Bars, Scrolling Text Progress,
// Custom Progress): a footer with a Cancel button only, and two sets of events,
// one for a screen shown while the installation runs and one for an ordinary
// screen.
class CPMRProgressScreenBase : public CPMRScreenBase
{
public:
    static constexpr int kCancelId = 102;

    CPMRProgressScreenBase();
    ~CPMRProgressScreenBase() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Record version 1 and IsWhileInstallingMode, then the screen base's form.
    // Reading takes the mode without rebuilding the events; the base form
    // rebuilds them at its end.
    void Serialize(pm::Archive &ar) override;
    // Ordinary mode, the base reset, then the Cancel button.
    void ResetToDefaults() override;
    // The base layout, then the Cancel button at the footer's right.
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    // Cancel runs "On Cancel" and closes the parent window; then the base's
    // "On Ctrl Message".
    void OnCtrlMessage(CScreenCtrlMsg *message) override;
    void SetDefaultEvents() override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    // The base reader, then the events of the mode read.
    bool LoadXml(CXmlDocument &doc, bool withLanguages) override;
    // "IsWhileInstallingMode" inside "Screen".
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;
    int IsWhileInstallingMode() const override { return m_IsWhileInstallingMode; }

    int GetWhileInstallingMode() const { return m_IsWhileInstallingMode; }
    // A change of mode brings the events of the new mode.
    void SetWhileInstallingMode(int flag);

    // Set by the preview while it runs "On Preload"; not stored.
    std::int32_t m_PreloadRunning = 0;
    // Shown while the installation runs (the project's while-installing list).
    std::int32_t m_IsWhileInstallingMode = 0;
    // Ordinary mode also offers "On Ctrl Message" (the Custom Progress screen).
    std::uint8_t m_HasCtrlMessageEvent = 0;

protected:
    CPMRCtrlButton *FindCancelButton() const;
    std::string CancelText() const;
};

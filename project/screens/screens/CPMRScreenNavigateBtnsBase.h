#pragma once

#include "project/screens/screens/CPMRScreenBase.h"

class CPMRCtrlButton;

// The base of the screens shown before and after the installation: the four
// footer buttons Help, Back, Next and Cancel with their texts, their places in
// the footer, what a click on them does, and the events the author scripts.
class CPMRScreenNavigateBtnsBase : public CPMRScreenBase
{
public:
    static constexpr int kNextId = 100;
    static constexpr int kBackId = 101;
    static constexpr int kCancelId = 102;
    static constexpr int kHelpId = 103;
    // The narrowest footer button.
    static constexpr int kMinButtonWidth = 90;
    static constexpr int kButtonHeight = 25;
    // Between the footer's edges and the outer buttons.
    static constexpr int kFooterMargin = 15;
    // Between Back, Next and Cancel.
    static constexpr int kButtonGap = 10;
    // What the navigation screens' "On Cancel" does unless the author changes it.
    static constexpr const char *kConfirmAbortScript =
        "if g_ConfirmSetupAbort() then\r\n\tApplication.Exit();\r\nend";
    static constexpr const char *kCtrlMessageArguments =
        "number e_CtrlID, number e_MsgID, table e_Details";

    CPMRScreenNavigateBtnsBase();
    ~CPMRScreenNavigateBtnsBase() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base reset, then Help, Back, Next and Cancel appended in this order.
    void ResetToDefaults() override;
    // The base layout, then the footer buttons.
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    // Next, Back and Cancel run their event and close the parent window; Help
    // runs its event only. Then the base's "On Ctrl Message".
    void OnCtrlMessage(CScreenCtrlMsg *message) override;
    void SetDefaultEvents() override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;

    // The widest measured footer-button text plus the button's edges; 0
    // without a parent window or when nothing could be measured.
    int GetButtonWidth(pm::ScreenParentWindow *parent);

    // The message id of a footer button's text; empty for other IDs.
    static const char *ButtonMessageId(int id);

protected:
    // A footer button of the screen, or null.
    CPMRCtrlButton *FindButton(int id) const;
    // The footer button's text from the current language.
    std::string ButtonText(int id) const;
    // The width a footer button's text asks for in `parent`; 0 when it
    // cannot be measured.
    int MeasureButton(pm::ScreenParentWindow *parent, int id);
    // Runs the event's script with the screen's label and, when asked,
    // closes the parent window.
    void RunButtonEvent(std::string_view eventName, bool closeParent);
};

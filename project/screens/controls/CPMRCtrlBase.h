#pragma once

#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include "platform/ArchiveClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPMRScreenBase;
class CScreenCtrlMsg;
class CStaticLanguageManager;
class CStyleData;
class CXmlDocument;

namespace pm {
class ScreenCanvas;
class ScreenParentWindow;
class ScreenWindow;
struct WindowCreateParams;
}

// The mnemonic rule of captions: the caption (upper-cased) is searched for the
// key from the left; an occurrence after a single "&" (not after "&&")
// answers. With `stopAtFirstCharacter` the search gives up when the key's
// first occurrence is the caption's first character.
bool CaptionAnswersMnemonic(std::string_view caption, std::string_view key,
                            bool stopAtFirstCharacter);

// The model of one control of an installer screen: what the project file
// stores about it (type, ID, visibility, enabled state, tab order, position),
// its archive and XML forms, the window that shows it between CreateWnd and
// DestroyWnd, the language message that carries its text and the Lua constant
// that names it. Every control class derives from it; a screen owns its
// controls. The base class is itself creatable (a control of type 0).
class CPMRCtrlBase : public pm::ArchiveObject
{
public:
    // No such type, or no item number.
    static constexpr int kNoType = -99;

    CPMRCtrlBase();
    ~CPMRCtrlBase() override;
    CPMRCtrlBase(const CPMRCtrlBase &) = delete;
    CPMRCtrlBase &operator=(const CPMRCtrlBase &) = delete;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, Type, ID, Visible, Enabled, TabOrder;
    // each class appends its own part after it.
    void Serialize(pm::Archive &ar) override;
    // Reads the current child "Control" (else the first "Control" child) and
    // stays inside it; false when there is none.
    virtual bool LoadXml(CXmlDocument &doc);
    // Adds "Control" as a child of the current element and stays inside it;
    // classes with data of their own add it there and step out. Always true.
    virtual bool SaveXml(CXmlDocument &doc, bool withRect) const;
    virtual void SetVisible(bool visible);
    virtual void SetEnabled(bool enabled);
    // Stores the screen and the offset; window-backed classes make their
    // window. The base gives true.
    virtual bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                           pm::Point offset, pm::Point origin);
    virtual void DestroyWnd();
    // Windowless classes paint themselves here.
    virtual void Draw(pm::ScreenWindow *window, pm::ScreenCanvas &dc, pm::Point origin);
    // The live window; null when there is none.
    virtual pm::ScreenWindow *GetWnd() const;
    // `key` is one upper-case character.
    virtual bool HandleMnemonic(std::string_view key);
    virtual pm::Size GetDefaultSize() const;
    virtual pm::Size GetMinimumSize() const;
    virtual void LoadLanguageText(const CStaticLanguageManager &manager);
    virtual void SetText(std::string_view text);
    virtual void InitDefaultText(CPMRScreenBase *screen);
    virtual void RemoveMessages(CPMRScreenBase *screen);
    virtual std::string GetDefaultText() const;
    // The message id and the default text; true when the id is not empty.
    virtual bool GetTextMessage(std::string &id, std::string &defaultText) const;
    virtual std::string GetTextMessageId() const;
    // After a screen was read from XML: a control whose element carried a file
    // path of an older version moves it into the screen's language tables.
    virtual void MoveXmlFilePathToLanguages(CPMRScreenBase &screen);

    int GetType() const { return m_Type; }
    int GetID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    pm::Rect GetRect() const { return m_Rect; }
    bool IsSelected() const { return m_Selected != 0; }
    bool IsDesignMode() const { return m_DesignMode != 0; }
    void SetDesignMode(bool designMode) { m_DesignMode = designMode ? 1 : 0; }
    CPMRScreenBase *GetScreen() const { return m_Screen; }
    pm::Point GetOffset() const { return m_Offset; }

    // Rect moved by Offset and then by the origin: where the window goes.
    pm::Rect GetDisplayRect(pm::Point origin) const;
    void SetRect(const pm::Rect &rect, pm::Point origin);
    // The screen editor's inverse of GetDisplayRect.
    void MoveToDisplayRect(const pm::Rect &displayRect, pm::Point scroll);
    // The owning screen's rectangle; empty without a screen.
    pm::Rect GetScreenRect() const;
    // Keeps the control inside the screen; true when something changed.
    bool ClampToScreen(pm::Point scroll);
    bool ClampValuesToScreen(int &left, int &top, int &width, int &height) const;
    void SetSelected(bool selected);
    // Hands a control message to the owning screen; 0 without a screen.
    int NotifyScreen(CScreenCtrlMsg &message);
    void TabToNextControl(bool backwards, pm::ScreenWindow *window);
    void NavigateRadioGroup(int key, pm::ScreenWindow *window);
    const CStyleData *GetScreenStyle() const;
    bool IsOnCustomScreen() const;

    int GetBaseId() const;
    int GetItemNumber() const;
    void SetItemNumber(int number);
    std::string GetMessageIdFormat() const;
    std::string GetConstantFormat() const;
    std::string GetTypeDisplayName() const;
    std::string GetConstantName() const;
    // The constant name as the setup's scripts define it: GetConstantName
    // when it is a name Lua takes (a control whose item number is below 1
    // has none), else "".
    std::string GetScriptConstantName() const;

    std::int32_t m_Type = 0;
    std::int32_t m_ID = 0;
    std::int32_t m_Visible = 1;
    std::int32_t m_Enabled = 1;
    std::int32_t m_TabOrder = 0;
    pm::Rect m_Rect;
    std::int32_t m_Selected = 0;
    std::int32_t m_DesignMode = 0;
    pm::Point m_Offset;
    // Set by CreateWnd; not owned.
    CPMRScreenBase *m_Screen = nullptr;

protected:
    // The archive class of a control class: version 1, versionable, derived
    // from this class.
    template <class Control>
    static const pm::ArchiveClass &ControlArchiveClass(std::string_view name)
    {
        static const pm::ArchiveClass cls(name, 1, true, pm::ArchiveClass::factoryOf<Control>,
                                          &archiveClass());
        return cls;
    }
    // The common start of CreateWnd: the screen and the offset are kept even
    // when there is no screen; false then.
    bool AttachToScreen(CPMRScreenBase *screen, pm::Point offset);
    // Makes `window` a child of `parent` at `rect` under the control's ID;
    // when that fails the control's windows are destroyed (DestroyWnd).
    bool CreateChildWindow(pm::ScreenWindow &window, pm::WindowCreateParams &params,
                           pm::ScreenParentWindow *parent, const pm::Rect &rect);
    // The CreateWnd body of the controls shown by one window of their own
    // (button, check box, radio button, group box, progress bar, package
    // tree), once the control is attached to its screen: the old window is
    // destroyed; `make()` makes the new one, which the control owns in
    // `window`; `font` is made by the common rule; `beforeCreate(window,
    // style)` gives the window what it takes before it exists (the custom
    // colours); the window is created as the control's child of `parent` at
    // `rect` with `params`; `afterCreate(window, style)` finishes it. False,
    // with the control's windows destroyed, when no window could be made or
    // created.
    template <class Window, class Make, class BeforeCreate, class AfterCreate>
    bool CreateOwnWindow(std::unique_ptr<Window> &window, pm::ScreenFont &font,
                         CPMRScreenBase &screen, Make make, pm::WindowCreateParams &params,
                         pm::ScreenParentWindow *parent, const pm::Rect &rect,
                         BeforeCreate beforeCreate, AfterCreate afterCreate)
    {
        DestroyWnd();
        window = make();
        if (!window) {
            DestroyWnd();
            return false;
        }
        const CStyleData &style = PrepareOwnWindow(*window, font, screen);
        beforeCreate(*window, style);
        if (!CreateChildWindow(*window, params, parent, rect))
            return false;
        afterCreate(*window, style);
        return true;
    }
    // CreateOwnWindow's steps that need no window type: this control becomes
    // the window's owner and `font` is made; the screen's style is returned.
    const CStyleData &PrepareOwnWindow(pm::ScreenWindow &window, pm::ScreenFont &font,
                                       CPMRScreenBase &screen);
    // The mnemonic of a captioned button window of a visible, enabled
    // control: a click is posted when the caption answers the key.
    template <class Window>
    bool ClickOnMnemonic(Window *window, std::string_view key, bool stopAtFirstCharacter) const
    {
        if (!window || !m_Visible || !m_Enabled)
            return false;
        if (!CaptionAnswersMnemonic(window->GetWindowText(), key, stopAtFirstCharacter))
            return false;
        window->PostClick();
        return true;
    }
    // The click message of a check box or radio button: it tells whether the
    // control is checked now.
    std::unique_ptr<CScreenCtrlMsg> MakeCheckedClickMessage(int checkState) const;
    // The common font rule of the window-backed controls: the style's fifth
    // font when the screen's style has custom fonts, else the default GUI
    // font; made only when `font` holds none yet.
    static const pm::ScreenFont &MakeCommonFont(pm::ScreenFont &font, CPMRScreenBase *screen);
    // The common DestroyWnd body: a live window is hidden and destroyed, the
    // object deleted; then the font is deleted.
    template <class Window>
    static void DestroyCommonWindow(std::unique_ptr<Window> &window, pm::ScreenFont &font)
    {
        if (window) {
            if (window->IsWindow()) {
                window->ShowWindow(false);
                window->DestroyWindow();
            }
            window.reset();
        }
        font.DeleteObject();
    }
    template <class Window>
    static Window *LiveWindow(const std::unique_ptr<Window> &window)
    {
        return window && window->IsWindow() ? window.get() : nullptr;
    }
};

// The control-type table: ID base (kNoType when the type has none), message-id
// and Lua-constant formats, display name and default text of each code.
int GetControlBaseId(int type);
int ControlIdToItemNumber(int type, int id);
int ItemNumberToControlId(int type, int number);
std::string GetControlMessageIdFormat(int type);
std::string GetControlConstantFormat(int type);
std::string GetControlTypeDisplayName(int type);
pm::Size GetControlDefaultSize(int type);
std::string GetControlDefaultText(int type, int id);
// A text with the project's design-time variables expanded.
std::string ExpandCtrlDesignVariables(std::string_view text);
// The items of a list text: lines separated by CR LF; every piece counts,
// also an empty last one. An empty text has none.
std::vector<std::string> SplitCtrlItemLines(std::string_view text);

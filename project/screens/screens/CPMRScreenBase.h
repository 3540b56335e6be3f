#pragma once

#include "project/screens/controls/CBWActionEditorObject.h"
#include "project/screens/drawing/CISImageEx.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CStaticLanguageManager.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/drawing/ScreenFont.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include "foundation/records/BWEvent.h"
#include "platform/ArchiveClass.h"
#include "platform/Replaceable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CScreenCtrlMsg;
class CXmlDocument;

namespace pm {

// Receives the scripts a screen would run, with their argument prefix. The
// design environment runs no Lua: by default they go nowhere.
struct ScreenScriptHook
{
    std::function<void(std::string_view script, std::string_view label, std::string_view prefix)>
        run;
};
template <>
ScreenScriptHook &defaultService<ScreenScriptHook>();

class ControlConstants;
class ScreenCanvas;
class ScreenParentWindow;
class ScreenWindow;
class SessionVariables;
}

using CPMRCtrlList = std::vector<std::unique_ptr<CPMRCtrlBase>>;
using CBWActionEditorObjectList = std::vector<std::unique_ptr<CBWActionEditorObject>>;

// The model of one installer screen: its type, name and template, its
// controls, the Lua events it fires, one message table per project language,
// its style, and what it needs while the screen editor or the preview shows
// it. One class per screen type derives from it; the base class is itself
// creatable (a screen of type -1). The screen owns its controls, events and
// language tables.
class CPMRScreenBase : public pm::ArchiveObject
{
public:
    // What a control window reports for a click.
    static constexpr int kClickMessage = 110;

    CPMRScreenBase();
    ~CPMRScreenBase() override;
    CPMRScreenBase(const CPMRScreenBase &) = delete;
    CPMRScreenBase &operator=(const CPMRScreenBase &) = delete;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, Type, Name, BannerStyle, TemplateName,
    // OverrideProjTheme, LastEventsTab and LastPropertyPage (0 and 0 while the
    // project builds), the Controls, Events and Languages lists, the style.
    void Serialize(pm::Archive &ar) override;
    // The base reset: everything but the style back to its defaults, then
    // SetDefaultEvents. Each screen class's constructor runs its own.
    virtual void ResetToDefaults();
    // Destroys the control windows and deletes every control, event and table.
    virtual void Clear();
    virtual void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                              std::uint32_t extra);
    virtual void DrawBackground(pm::ScreenWindow *window, pm::ScreenCanvas &dc,
                                pm::Point origin);
    // Runs "On Ctrl Message" with the message's arguments; a missing message
    // or one marked handled is ignored.
    virtual void OnCtrlMessage(CScreenCtrlMsg *message);
    virtual void DestroyControlWindows();
    virtual void SetDefaultEvents();
    virtual void GetDefaultMessages(CPMRMessageIDList &list) const;
    void UpdateDefaultButton();
    // Reads the current child "Screen" (else the first "Screen" child); false
    // without "Screen", "Type" or "Name".
    virtual bool LoadXml(CXmlDocument &doc, bool withLanguages);
    // Adds "Screen" as a child of the current element. Always true.
    bool SaveXml(CXmlDocument &doc, bool withLanguages);
    // The type's own elements inside "Screen".
    virtual bool LoadTypeXml(CXmlDocument &doc);
    virtual bool SaveTypeXml(CXmlDocument &doc) const;
    virtual void RemoveUnusedItemMessages();
    virtual void AddItemMessages();
    // Expands the variables in Name, every event's script and every message.
    void ExpandVariables(const pm::SessionVariables &variables);
    // Custom screens keep a record of each control's rectangle; a control
    // whose rectangle changed tells its screen here.
    virtual void OnControlRectChanged(CPMRCtrlBase &control);
    // The progress screens' while-installing mode; 0 for the other types.
    virtual int IsWhileInstallingMode() const;
    // Frees the prepared images' pixel data; ImagesPrepared becomes 0.
    void FreeImages();
    // Converts the style's banner and body images into the preview folder
    // (TempFilesFolder/pmrscrn_preview_data, or the user's own folder beside
    // it, or elsewhere, told, where other users could rename things in
    // TempFilesFolder: pm::takePreviewFolder) and loads them. ImagesPrepared is
    // 1 afterwards and stays 1 until FreeImages: whatever changes an image
    // name, the banner style, the style or the theme frees the images (the
    // setters below do; the project frees every screen's images when its
    // theme changes).
    void PreparePreviewData();
    std::int32_t GetImagesPrepared() const { return m_ImagesPrepared; }
    // 0 none, 1 side banner, 2 top banner.
    std::int32_t GetBannerStyle() const { return m_BannerStyle; }
    void SetBannerStyle(std::int32_t bannerStyle);
    std::int32_t GetOverrideProjTheme() const { return m_OverrideProjTheme; }
    void SetOverrideProjTheme(std::int32_t overrideProjTheme);
    const CStyleData &GetStyle() const { return m_Style; }
    void SetStyle(const CStyleData &style);
    enum class StyleImage { TopBanner, SideBanner, Body };
    void SetStyleImageName(StyleImage image, std::string_view name);

    // The display name and help topic of the screen's type ("Unknown Screen"
    // and empty for a type the table lacks).
    std::string GetScreenTypeName() const;
    std::string GetHelpTopic() const;

    // The constants the action editor offers for the screen's scripts
    // (ActionEditorObjects). Built once, except on Custom and Custom Progress
    // screens, which rebuild the list on every call.
    void BuildActionEditorObjects();
    void BuildActionEditorObjects(const pm::ControlConstants &constants);
    void AddControlConstants(const CPMRCtrlBase *control, const pm::ControlConstants &constants);
    void RemoveControlConstants(const CPMRCtrlBase *control,
                                const pm::ControlConstants &constants);
    // "Button" (1) ... "Billboard" (13); "NOT_FOUND" for any other code.
    static std::string GetControlTypeKey(int type);
    // The name of the first constant with the value; "NOT_FOUND" when none.
    static std::string LookupConstantName(int value, const pm::ControlConstants &constants);

    CPMRCtrlList &GetControlList() { return m_Controls; }
    pm::Rect GetControlArea() const { return m_ControlArea; }
    pm::ScreenParentWindow *GetParentWindow() const { return m_ParentWindow; }
    // ScreenRect with the style's width and height applied (when not 0).
    pm::Rect GetScreenRect();
    CPMRCtrlBase *FindControlById(int id) const;
    // Creates the control windows in ascending TabOrder (equal values keep
    // list order).
    void CreateControlWindows(pm::ScreenParentWindow *parent, pm::Point offset,
                              pm::Point origin);

    // The project's design-time variables.
    void SetDesignVariable(std::string_view name, std::string_view value);
    int IsUserProfileOff() const;
    std::string ExpandDesignVariables(std::string_view text) const;

    // The screen's message tables, one per language. The language manager may
    // have one of them selected, so tables leave the list only through
    // ClearLanguages and SyncLanguages.
    const CPMRLanguageFileList &GetLanguages() const { return m_Languages; }
    void AddLanguage(std::unique_ptr<CPMRLanguageFile> table);
    void ClearLanguages() { deleteLanguages(); }
    static void SetMessageInList(CPMRMessageIDList &list, std::string_view id,
                                 std::string_view text);
    void AddMessageToAllLanguages(std::string_view id, std::string_view text);
    void RemoveMessageFromAllLanguages(std::string_view id);
    std::string FindMessagesFile(const CPMRLanguageMap *map) const;
    void SyncLanguages(const CPMRLanguageMapList *maps);

    // The screen's events; names compare without regard to case.
    CBWEvent *FindEvent(std::string_view name) const;
    std::string GetEventScript(std::string_view name) const;
    void AddEventIfMissing(std::string_view name, std::string_view arguments,
                           std::string_view script);
    // Keeps only the events named in the list; an empty list keeps them all.
    void RemoveEventsNotInList(const std::vector<std::string> &names);
    // Where a script would run with its argument prefix: the installed
    // pm::ScreenScriptHook (Replaceable.h) receives it.
    void RunScreenEventScript(std::string_view script, std::string_view label,
                              std::string_view prefix);
    using ScriptHook = pm::ScreenScriptHook;
    // "local e_CtrlID=%d; local e_MsgID=%d;" and the details as a Lua table.
    static std::string BuildCtrlMessagePrefix(const CScreenCtrlMsg &message);

    // Keyboard focus through the screen's own handling.
    void TabToNextControl(bool backwards, pm::ScreenWindow *window);
    void NavigateRadioGroup(int key, pm::ScreenWindow *window);

    std::int32_t m_Type = -1;
    std::string m_TemplateName;
    std::string m_Name;
    CPMRCtrlList m_Controls;
    CBWEventList m_Events;
    CStaticLanguageManager m_LanguageManager;
    // Not owned.
    pm::ScreenWindow *m_FocusWindow = nullptr;
    std::int32_t m_LastPropertyPage = 0;
    std::int32_t m_LastEventsTab = 0;
    std::unique_ptr<CBWActionEditorObjectList> m_ActionEditorObjects;
    pm::Rect m_BannerRect;
    pm::Rect m_FooterRect;
    pm::Rect m_BodyRect;
    pm::Rect m_ControlArea;
    pm::Rect m_ScreenRect;
    pm::ScreenFont m_HeadingFont;
    pm::ScreenFont m_SubHeadingFont;
    // Made through the window factory; null when the factory makes none.
    std::unique_ptr<CISImageEx> m_TopBannerImage;
    std::unique_ptr<CISImageEx> m_SideBannerImage;
    std::unique_ptr<CISImageEx> m_BodyImage;
    // Not owned.
    pm::ScreenParentWindow *m_ParentWindow = nullptr;
    std::int32_t m_ControlsNeedSorting = 1;
    pm::ScreenFont m_DefaultFont;

protected:
    // The archive class of a screen class: version 1, versionable, derived
    // from `base`.
    template <class Screen>
    static const pm::ArchiveClass &ScreenArchiveClass(std::string_view name,
                                                      const pm::ArchiveClass &base)
    {
        static const pm::ArchiveClass cls(name, 1, true, pm::ArchiveClass::factoryOf<Screen>,
                                          &base);
        return cls;
    }

private:
    void deleteLanguages();

    // Changing these frees the prepared images (the setters above).
    std::int32_t m_BannerStyle = 2;
    std::int32_t m_OverrideProjTheme = 0;
    CStyleData m_Style;
    std::int32_t m_ImagesPrepared = 0;
    CPMRLanguageFileList m_Languages;
};

/*
 * Owns what the screens have in common: controls, events, language tables, style, fonts and
 * images, together with their reset, storage and teardown. Derived screens plug in through virtual
 * hooks such as SetDefaultEvents and GetDefaultMessages, which the reset, the archive reader and
 * the language synchronization call here. Two orders matter throughout: control windows are
 * destroyed before the controls that own them, and the language manager drops its selection before
 * the tables are deleted.
 */
#include "project/screens/screens/CPMRScreenBase.h"

#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "project/screens/languages/ScreenLanguages.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "project/screens/windows/ScreenWindow.h"
#include "project/screens/windows/ScreenWindowFactory.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/Archive.h"
#include "platform/SoftAssert.h"

#include <algorithm>

namespace {

constexpr int kScreenLicenseAgreement = 125;

} // namespace

const pm::ArchiveClass &CPMRScreenBase::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRScreenBase", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRScreenBase>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenBase = (CPMRScreenBase::archiveClass(), true);

CPMRScreenBase::CPMRScreenBase()
{
    pm::ScreenWindowFactory &factory = pm::screenWindowFactory();
    m_TopBannerImage = factory.CreateImage();
    m_SideBannerImage = factory.CreateImage();
    m_BodyImage = factory.CreateImage();
    m_LanguageManager.SetLanguageList(&m_Languages);
    // Runs this class's reset, and the SetDefaultEvents call inside it also stays in this class
    // while the base is being constructed. Derived constructors must bring their own events.
    CPMRScreenBase::ResetToDefaults();
}

CPMRScreenBase::~CPMRScreenBase()
{
    // The control windows and lists go first, while the default font and the images still exist.
    CPMRScreenBase::Clear();
    m_HeadingFont.DeleteObject();
    m_SubHeadingFont.DeleteObject();
    m_DefaultFont.DeleteObject();
    FreeImages();
    m_ActionEditorObjects.reset();
}

void CPMRScreenBase::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Screen \"" + m_Name + "\"");
        ar << m_Type << m_Name << m_BannerStyle << m_TemplateName << m_OverrideProjTheme;
        // A build stores no editor state.
        if (pm::screenProjectServices().IsBuilding())
            ar << std::int32_t{0} << std::int32_t{0};
        else
            ar << m_LastEventsTab << m_LastPropertyPage;
        ar.writeObjectList(m_Controls);
        ar.writeObjectList(m_Events);
        ar.writeObjectList(m_Languages);
        m_Style.Serialize(ar);
        return;
    }
    ar >> m_Type >> m_Name >> m_BannerStyle >> m_TemplateName >> m_OverrideProjTheme;
    // Read in every case: a build writes two zeros in these places instead of leaving them out, so
    // the layout is the same for both.
    ar >> m_LastEventsTab >> m_LastPropertyPage;
    // Has to come before the list is cleared, because it walks the controls to destroy their
    // windows.
    DestroyControlWindows();
    m_Controls.clear();
    m_Events.clear();
    deleteLanguages();
    ar.readObjectList(m_Controls);
    ar.readObjectList(m_Events);
    ar.readObjectList(m_Languages);
    // Called after the stored events are in, so that an override can complete or trim them. An
    // override that depends on a field of its own needs that field read before this base form, as
    // the progress screens do with their mode.
    SetDefaultEvents();
    m_Style.Serialize(ar);
    // The images were prepared for the old banner style and style.
    FreeImages();
}

void CPMRScreenBase::ResetToDefaults()
{
    Clear();
    m_LastPropertyPage = 0;
    m_LastEventsTab = 0;
    m_Type = -1;
    m_Name.clear();
    m_BannerStyle = 2;
    m_TemplateName.clear();
    m_LanguageManager.SetLanguageList(&m_Languages);
    m_ScreenRect = {};
    m_OverrideProjTheme = 0;
    FreeImages();
    // On a finished object this reaches the derived override, so whatever state the override looks
    // at must be set before the base reset is called.
    SetDefaultEvents();
}

void CPMRScreenBase::Clear()
{
    DestroyControlWindows();
    m_Controls.clear();
    m_Events.clear();
    deleteLanguages();
}

void CPMRScreenBase::AddLanguage(std::unique_ptr<CPMRLanguageFile> table)
{
    if (table)
        m_Languages.push_back(std::move(table));
}

void CPMRScreenBase::deleteLanguages()
{
    // The selected table is one of those about to be deleted, so the manager would otherwise be
    // left pointing at freed memory.
    m_LanguageManager.SelectLanguageFile(nullptr);
    m_Languages.clear();
}

void CPMRScreenBase::DestroyControlWindows()
{
    // The control objects stay, so their windows can be created again later. The two heading fonts
    // go with the windows, but the default font lasts until the destructor.
    for (const auto &control : m_Controls)
        control->DestroyWnd();
    m_HeadingFont.DeleteObject();
    m_SubHeadingFont.DeleteObject();
}

void CPMRScreenBase::SetDefaultEvents() {}

void CPMRScreenBase::GetDefaultMessages(CPMRMessageIDList &list) const
{
    SetMessageInList(list, "IDS_WINDOW_TITLE", "%ProductName% Setup");
    SetMessageInList(list, "IDS_HEADER_TEXT", "Header");
    SetMessageInList(list, "IDS_SUBHEADER_TEXT", "Subheader");
}

bool CPMRScreenBase::LoadTypeXml(CXmlDocument &)
{
    return true;
}

bool CPMRScreenBase::SaveTypeXml(CXmlDocument &) const
{
    return true;
}

void CPMRScreenBase::RemoveUnusedItemMessages() {}

void CPMRScreenBase::AddItemMessages() {}

// Replaces the texts in place, so the variable references are gone afterwards. It covers the name,
// the event scripts and every message of every language; the controls are not touched.
void CPMRScreenBase::ExpandVariables(const pm::SessionVariables &variables)
{
    m_Name = variables.ExpandVariables(m_Name);
    for (const auto &event : m_Events)
        event->m_script = variables.ExpandVariables(event->m_script);
    for (const auto &language : m_Languages) {
        for (const auto &message : language->m_messages)
            message->m_text = variables.ExpandVariables(message->m_text);
    }
}

void CPMRScreenBase::OnControlRectChanged(CPMRCtrlBase &) {}

int CPMRScreenBase::IsWhileInstallingMode() const
{
    return 0;
}

pm::Rect CPMRScreenBase::GetScreenRect()
{
    // A style size of 0 leaves that side as it was. With left at 100 and a style width of 640,
    // right becomes 740; the result is also kept in the member.
    if (m_Style.m_ScreenW != 0)
        m_ScreenRect.right = m_ScreenRect.left + m_Style.m_ScreenW;
    if (m_Style.m_ScreenH != 0)
        m_ScreenRect.bottom = m_ScreenRect.top + m_Style.m_ScreenH;
    return m_ScreenRect;
}

CPMRCtrlBase *CPMRScreenBase::FindControlById(int id) const
{
    // If two controls share an ID, the first in list order is found.
    for (const auto &control : m_Controls) {
        if (control->m_ID == id)
            return control.get();
    }
    return nullptr;
}

void CPMRScreenBase::CreateControlWindows(pm::ScreenParentWindow *parent, pm::Point offset,
                                          pm::Point origin)
{
    std::vector<CPMRCtrlBase *> order;
    order.reserve(m_Controls.size());
    for (const auto &control : m_Controls) {
        // Inserting before the first control with a greater tab order sorts them while equal ones
        // keep their list order. Tab orders 20, 10, 20 become 10, 20, 20, with the first 20 still
        // ahead of the second. A progress screen's Cancel button, at -10, precedes all controls
        // numbered 0 or higher.
        const auto before = std::find_if(order.begin(), order.end(), [&](CPMRCtrlBase *c) {
            return c->m_TabOrder > control->m_TabOrder;
        });
        order.insert(before, control.get());
    }
    for (CPMRCtrlBase *control : order)
        control->CreateWnd(parent, this, offset, origin);
}

void CPMRScreenBase::SetDesignVariable(std::string_view name, std::string_view value)
{
    // Without design variables the value is silently dropped.
    if (pm::SessionVariables *variables = pm::screenProjectServices().DesignVariables())
        variables->SetVariable(name, value, pm::kDesignVariableType);
}

int CPMRScreenBase::IsUserProfileOff() const
{
    return pm::screenProjectServices().UserProfile() == 0 ? 1 : 0;
}

std::string CPMRScreenBase::ExpandDesignVariables(std::string_view text) const
{
    return ExpandCtrlDesignVariables(text);
}

// The leading "::" in the body picks the free function of the same name; without it the method
// would call itself endlessly. The two language wrappers below and SyncLanguages rely on the same
// thing.
void CPMRScreenBase::SetMessageInList(CPMRMessageIDList &list, std::string_view id,
                                      std::string_view text)
{
    ::SetMessageInList(list, id, text);
}

void CPMRScreenBase::AddMessageToAllLanguages(std::string_view id, std::string_view text)
{
    ::AddMessageToAllLanguages(m_Languages, id, text);
}

void CPMRScreenBase::RemoveMessageFromAllLanguages(std::string_view id)
{
    ::RemoveMessageFromAllLanguages(m_Languages, id);
}

std::string CPMRScreenBase::FindMessagesFile(const CPMRLanguageMap *map) const
{
    return ::FindMessagesFile(*CDirectoryManager::GetInstance(), m_TemplateName, map);
}

void CPMRScreenBase::SyncLanguages(const CPMRLanguageMapList *maps)
{
    if (!maps)
        return;
    // Without the project's installed languages every table would look
    // unknown and be dropped: the tables stay as they are.
    const CPMRLanguageMapManager *installed = pm::screenProjectServices().LanguageMapManager();
    PM_CHECK(installed != nullptr, return);
    // Refers to this screen's own tables and manager and captures this, so it must not outlive the
    // call. GetDefaultMessages is virtual, which lets each derived screen supply its own messages.
    ScreenLanguageSource source{
        m_Languages,
        m_LanguageManager,
        [this](const CPMRLanguageMap &map) { return FindMessagesFile(&map); },
        [this](CPMRMessageIDList &list) { GetDefaultMessages(list); },
    };
    ::SyncLanguages(source, maps, *installed);
    // Added after the synchronization, so it reaches the tables the list holds by then.
    if (m_Type == kScreenLicenseAgreement)
        AddMessageToAllLanguages("IDS_CTRL_SCROLLTEXT_FILE", "");
}

/*
 * Couples a navigation-button screen with a list of control records. Storing, resetting, clearing,
 * creating and collecting default messages run the base screen's step first and the records' step
 * after it, while the type's XML and rectangle changes go to the records alone. CreateScreen
 * remembers the parent window before the controls are prepared from the records.
 */
#include "project/screens/screens/CPMRScreenCustom.h"

#include "project/screens/windows/ScreenWindow.h"

#include "platform/Archive.h"

namespace {

constexpr int kScreenCustom = 170;

} // namespace

const pm::ArchiveClass &CPMRScreenCustom::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenCustom>("CPMRScreenCustom",
                                                CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenCustom = (CPMRScreenCustom::archiveClass(), true);

// The records keep to this same object, seen as its screen base; that part is already constructed
// because the screen is the first base class.
CPMRScreenCustom::CPMRScreenCustom() : pm::CustomCtrlRecords(static_cast<CPMRScreenBase &>(*this))
{
    CPMRScreenCustom::ResetToDefaults();
}

CPMRScreenCustom::~CPMRScreenCustom() = default;

void CPMRScreenCustom::Serialize(pm::Archive &ar)
{
    CPMRScreenNavigateBtnsBase::Serialize(ar);
    ar.serializeRecordVersion();
    SerializeRecords(ar);
}

void CPMRScreenCustom::ResetToDefaults()
{
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    ResetRecords();
    // Set after the base reset, so this type stands whatever the base assigns.
    m_Type = kScreenCustom;
    m_ParentWindow = nullptr;
}

void CPMRScreenCustom::Clear()
{
    CPMRScreenNavigateBtnsBase::Clear();
    m_CustomCtrls.clear();
}

void CPMRScreenCustom::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                    pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    // Without a live window the base layout has still run, but no controls are prepared and
    // m_ParentWindow keeps its former value.
    if (!parent || !parent->IsWindow())
        return;
    m_ParentWindow = parent;
    PrepareControls(pm::OriginFromExtra(extra));
}

void CPMRScreenCustom::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    AddDefaultMessages(list);
}

bool CPMRScreenCustom::LoadTypeXml(CXmlDocument &doc)
{
    return LoadRecordsXml(doc);
}

bool CPMRScreenCustom::SaveTypeXml(CXmlDocument &doc) const
{
    return SaveRecordsXml(doc);
}

void CPMRScreenCustom::RemoveUnusedItemMessages() {}

void CPMRScreenCustom::AddItemMessages()
{
    AddControlMessages();
}

void CPMRScreenCustom::OnControlRectChanged(CPMRCtrlBase &control)
{
    UpdateCtrlInfo(control);
}

/*
 * Gives a progress screen freely placed controls by pairing the progress base with a list of
 * control records. Archive, reset, clear, create and default-message calls pass through the
 * progress base first and then reach the records; the type's XML goes to the records alone. The
 * event flag for control messages is raised both on reset and whenever the default events are set.
 */
#include "project/screens/screens/CPMRScreenCustomProgress.h"

#include "project/screens/windows/ScreenWindow.h"

#include "platform/Archive.h"

namespace {

constexpr int kScreenCustomProgress = 175;

} // namespace

const pm::ArchiveClass &CPMRScreenCustomProgress::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenCustomProgress>("CPMRScreenCustomProgress",
                                                        CPMRProgressScreenBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenCustomProgress = (CPMRScreenCustomProgress::archiveClass(), true);

CPMRScreenCustomProgress::CPMRScreenCustomProgress(int whileInstalling)
    : pm::CustomCtrlRecords(static_cast<CPMRScreenBase &>(*this))
{
    // The reset must come first: it returns the screen to the ordinary mode, so a flag assigned
    // before it would be lost.
    CPMRScreenCustomProgress::ResetToDefaults();
    m_IsWhileInstallingMode = whileInstalling;
}

CPMRScreenCustomProgress::~CPMRScreenCustomProgress() = default;

void CPMRScreenCustomProgress::Serialize(pm::Archive &ar)
{
    // Base part, version, records: loading reads in the same order as storing writes, so a step
    // moved here makes existing archives unreadable.
    CPMRProgressScreenBase::Serialize(ar);
    ar.serializeRecordVersion();
    SerializeRecords(ar);
}

void CPMRScreenCustomProgress::ResetToDefaults()
{
    CPMRProgressScreenBase::ResetToDefaults();
    ResetRecords();
    m_Type = kScreenCustomProgress;
    m_ParentWindow = nullptr;
    m_HasCtrlMessageEvent = 1;
}

void CPMRScreenCustomProgress::SetDefaultEvents()
{
    // Raised before the base call, so the flag is already up while the base sets its events.
    m_HasCtrlMessageEvent = 1;
    CPMRProgressScreenBase::SetDefaultEvents();
}

void CPMRScreenCustomProgress::Clear()
{
    CPMRProgressScreenBase::Clear();
    m_CustomCtrls.clear();
}

void CPMRScreenCustomProgress::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                            pm::Rect rect, std::uint32_t extra)
{
    CPMRProgressScreenBase::CreateScreen(parent, designMode, rect, extra);
    if (!parent || !parent->IsWindow())
        return;
    // Stored only for a live window, and before PrepareControls runs.
    m_ParentWindow = parent;
    PrepareControls(pm::OriginFromExtra(extra));
}

void CPMRScreenCustomProgress::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRProgressScreenBase::GetDefaultMessages(list);
    AddDefaultMessages(list);
}

bool CPMRScreenCustomProgress::LoadTypeXml(CXmlDocument &doc)
{
    return LoadRecordsXml(doc);
}

bool CPMRScreenCustomProgress::SaveTypeXml(CXmlDocument &doc) const
{
    return SaveRecordsXml(doc);
}

void CPMRScreenCustomProgress::RemoveUnusedItemMessages() {}

void CPMRScreenCustomProgress::AddItemMessages()
{
    AddControlMessages();
}

void CPMRScreenCustomProgress::OnControlRectChanged(CPMRCtrlBase &control)
{
    UpdateCtrlInfo(control);
}

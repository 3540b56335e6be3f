/*
 * Brackets changes to the project content in scoped edits and turns each outermost one into a
 * checkpoint and a single notice. An edit raises a depth count when it opens and hands its parts
 * back when it is destroyed; the count reaching zero triggers the recording. Replacing the content
 * takes another path: listeners hear that it is being cleared, then that it was replaced. The
 * binary image written and read here carries a small header ahead of the content.
 */
#include "document/Project.h"

#include "platform/Archive.h"
#include "platform/SoftAssert.h"

#include <cstdint>
#include <utility>

namespace pm {

namespace {

constexpr int kFormatNumber = 9;
constexpr int kRevision = 0;
constexpr const char *kProductName = "Pellmoor";
// Snapshots a few times the size of a small project before they grow.
constexpr int kUndoLevels = 25;
constexpr std::size_t kSnapshotGrowth = 32768;

} // namespace

Project::Project() : CUndo(kUndoLevels, kSnapshotGrowth) {}

Project::~Project() = default;

Project::Edit Project::edit(unsigned parts, std::string_view what)
{
    // Only the outermost edit resets the mask and names the step; the name given to a nested edit
    // is dropped.
    if (m_editDepth++ == 0) {
        m_editParts = 0;
        m_pendingEdit = what;
    }
    return Edit(*this, parts);
}

void Project::endEdit(unsigned parts)
{
    // Merged before the depth test, so a nested edit's parts still reach the outermost notice.
    m_editParts |= parts;
    if (--m_editDepth > 0)
        return;
    m_lastEdit = std::move(m_pendingEdit);
    m_pendingEdit.clear();
    unsigned touched = std::exchange(m_editParts, 0u);
    // One notice for the parts, the history and the flag together.
    m_historyHeld = true;
    m_historyMoved = false;
    CheckPoint();
    m_historyHeld = false;
    if (m_historyMoved)
        touched |= HistoryChanged;
    // Only the change from unmodified adds the bit: two package edits after a save both carry
    // PackagesChanged, but only the first carries ModifiedChanged.
    if (!std::exchange(m_modified, true))
        touched |= ModifiedChanged;
    // Sent last, with the depth back at zero, so a listener sees the settled state and an edit it
    // opens starts a step of its own.
    m_changes.notify(touched);
}

void Project::recordChange(unsigned parts, std::string_view what)
{
    const Edit change = edit(parts, what);
}

void Project::OnHistoryChanged()
{
    if (m_historyHeld)
        m_historyMoved = true;
    else
        m_changes.notify(HistoryChanged);
}

void Project::StartHistory()
{
    ClearUndoList();
    CheckPoint();
}

void Project::replaced(unsigned extra)
{
    m_changes.notify(ContentsReplaced | extra);
}

void Project::Serialize(Archive &ar)
{
    if (ar.isStoring()) {
        ar << std::int32_t(kFormatNumber) << std::int32_t(kRevision) << kProductName;
        m_content.Serialize(ar);
        return;
    }
    std::int32_t format = 0, revision = 0;
    std::string product;
    // Must read in the order the storing branch writes; the name is read just to reach the
    // content.
    ar >> format >> revision >> product;
    if (format != kFormatNumber) {
        ar.fail(ArchiveBadSchema, "This is not a valid Pellmoor 9 project file.\nUse the Project "
                                  "Converter to update your project.");
        return;
    }
    if (revision != kRevision) {
        ar.fail(ArchiveBadSchema, "Unrecognized project file version.");
        return;
    }
    m_content.Serialize(ar);
}

void Project::DeleteContents()
{
    // The windows that show entries about to go (a new project, an open, an
    // undo step) let go of them first.
    m_changes.notify(ContentsClearing);
    m_content.Clear();
    m_building = 0;
}

Status Project::RestoreSnapshot(MemoryFile &snapshot)
{
    Status status = CUndo::RestoreSnapshot(snapshot);
    // Sent whatever the status, so windows refresh after a failed restore too.
    m_changes.notify(ContentsReplaced);
    return status;
}

void Project::setPath(HostPath path)
{
    if (path == m_path)
        return;
    m_path = std::move(path);
    m_changes.notify(PathChanged);
}

void Project::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    m_changes.notify(ModifiedChanged);
}

void Project::setBuilding(int building)
{
    if (building == m_building)
        return;
    m_building = building;
    m_changes.notify(BuildingChanged);
}

// ---------------------------------------------------------------------------

Project::Edit::Edit(Edit &&other) noexcept
    : m_project(std::exchange(other.m_project, nullptr)), m_parts(other.m_parts)
{
}

// A moved-from edit has no project and ends nothing, keeping the depth balanced. Listeners run
// inside this destructor, so an exception leaving one would terminate the program.
Project::Edit::~Edit()
{
    if (m_project != nullptr)
        m_project->endEdit(m_parts);
}

ProjectContent &Project::Edit::part(unsigned bit)
{
    PM_CHECK((m_parts & bit) != 0, m_parts |= bit);
    return m_project->m_content;
}

CPMRScreenList &Project::Edit::screens(ScreenPhase phase)
{
    return part(ProjectContent::PartOf(phase).change).Screens(phase);
}

} // namespace pm

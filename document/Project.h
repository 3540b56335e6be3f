#pragma once

#include "platform/SaveFile.h"
#include "platform/Paths.h"

#include "document/DocumentChanges.h"
#include "project/content/ProjectContent.h"
#include "project/storage/CUndo.h"

#include <string>
#include <string_view>

class CDesignDoc;

namespace pm {

// The project as the designer holds it: its content, the undo history of that
// content, the project file's path, the modified flag and the listeners told
// of every change. Everyone reads the content; a change is an edit, whose end
// records one undo step, marks the project modified and tells the listeners
// once which parts it touched.
//
//     {
//         auto edit = project.edit(pm::PackagesChanged, "Remove Package");
//         edit.packages().erase(...);
//     } // one undo step, modified, one notice with PackagesChanged
//
// Edits nest: an edit opened while another lives joins it, and the outermost
// one's end records the step for all of them.
class Project : private CUndo
{
public:
    class Edit;

    Project();
    ~Project() override;
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;

    const ProjectContent &content() const { return m_content; }

    // Write access to the parts named in `parts` (a mask of the project's
    // change bits, see DocumentChanges.h); `what` names the change for the
    // history ("Add Files", "Settings").
    Edit edit(unsigned parts, std::string_view what);
    // Records a change a window made in place while it kept a history of its
    // own (a sheet, a list page): the same end as an edit of `parts`.
    void recordChange(unsigned parts, std::string_view what);
    // The name of the newest edit that recorded a step.
    const std::string &lastEditName() const { return m_lastEdit; }

    // --- The history (an undo step puts the whole content back)
    using CUndo::CanRedo;
    using CUndo::CanUndo;
    using CUndo::ClearRedoList;
    using CUndo::ClearUndoList;
    using CUndo::GetRedoSnapshotCount;
    using CUndo::GetSnapshotMemory;
    using CUndo::GetUndoLevels;
    using CUndo::GetUndoSnapshotCount;
    using CUndo::IsSuspended;
    using CUndo::LastRestoreStatus;
    using CUndo::Redo;
    using CUndo::SetUndoLevels;
    using CUndo::Undo;
    // Forgets the history and starts it again with the content as it stands
    // (a new or opened project); the modified flag is left alone.
    void StartHistory();
    // Keeps the history from recording while it lives: the several changes
    // made meanwhile become one step at the next edit or StartHistory.
    class QuietHistory
    {
    public:
        explicit QuietHistory(Project &project) : m_suspension(project) {}

    private:
        CUndo::Suspension m_suspension;
    };

    // --- The binary image: the format number, its revision and the product's
    // name, then the content. A mismatch fails the archive with the text the
    // author is shown.
    void Serialize(Archive &ar) override;
    // Empties the content (the listeners hear ContentsClearing first).
    void DeleteContents() override;

    // --- The project file's path, the modified flag, the building flag
    const HostPath &path() const { return m_path; }
    void setPath(HostPath path);
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true);
    int building() const { return m_building; }
    void setBuilding(int building);
    // What the project file was when this designer last opened or saved it,
    // and its bytes (the stamp's `exists` false for a project that has no
    // file of its own yet): a file that differs on disk, in its bytes and not
    // only in its time, was saved by someone else since.
    const FileSnapshot &fileSnapshot() const { return m_fileSnapshot; }
    void setFileSnapshot(FileSnapshot snapshot) { m_fileSnapshot = std::move(snapshot); }

    DocumentNotifier &changes() { return m_changes; }

private:
    friend class Edit;
    // The document fills the content as a whole (open, new project), then
    // says so with replaced().
    friend class ::CDesignDoc;
    ProjectContent &contentForDocument() { return m_content; }
    void setPathQuietly(HostPath path) { m_path = std::move(path); }
    void setModifiedQuietly(bool modified) { m_modified = modified; }
    // Tells the listeners the content was replaced, with `extra` changes.
    void replaced(unsigned extra);

    void endEdit(unsigned parts);
    Status RestoreSnapshot(MemoryFile &snapshot) override;
    void OnHistoryChanged() override;

    ProjectContent m_content;
    HostPath m_path;
    bool m_modified = false;
    int m_building = 0;
    FileSnapshot m_fileSnapshot;
    int m_editDepth = 0;
    // While an edit ends, the history's move joins the edit's one notice.
    bool m_historyHeld = false;
    bool m_historyMoved = false;
    unsigned m_editParts = 0;
    std::string m_pendingEdit;
    std::string m_lastEdit;
    DocumentNotifier m_changes;
};

// Write access to some parts of a project for as long as it lives; its end
// records the change (see Project). Asking for a part the edit did not name
// is a soft fault: the part is still given, and its change bit is added.
class Project::Edit
{
public:
    ~Edit();
    Edit(Edit &&other) noexcept;
    Edit(const Edit &) = delete;
    Edit &operator=(const Edit &) = delete;
    Edit &operator=(Edit &&) = delete;

    // Everything; the parts named at the start are what the notice carries.
    ProjectContent &content() { return m_project->m_content; }

    CSetupFileDataList &archiveFiles() { return part(ArchiveFilesChanged).m_ArchiveFiles; }
    CSetupFileDataList &externalFiles() { return part(ExternalFilesChanged).m_ExternalFiles; }
    CProjectData &projectData() { return part(ProjectDataChanged).m_ProjectData; }
    // A phase's screen list; the uninstall phases' lists are the uninstall
    // part's.
    CPMRScreenList &screens(ScreenPhase phase);
    CDuringInstallingScreenData &whileInstalling()
    {
        return part(WhileInstallingChanged).m_DuringInstScreenData;
    }
    CPMRPackageList &packages() { return part(PackagesChanged).m_Packages; }
    CUninstallData &uninstall() { return part(UninstallChanged).m_UninstallData; }
    CDTSessionVarMgr &sessionVariables() { return part(SessionVariablesChanged).m_SessionVars; }
    CGlobalIncludeLuaFileList &globalScripts() { return part(GlobalScriptsChanged).m_GlobalIncludes; }
    CBuildConfigManager &buildConfigs() { return part(BuildConfigsChanged).m_BuildConfigs; }
    CPMRLanguageMapList &languages() { return part(LanguagesChanged).m_Languages; }

    // Adds parts to the notice (a change that turned out to reach further).
    void touch(unsigned parts) { m_parts |= parts; }
    unsigned parts() const { return m_parts; }

private:
    friend class Project;
    Edit(Project &project, unsigned parts) : m_project(&project), m_parts(parts) {}
    ProjectContent &part(unsigned bit);

    Project *m_project;
    unsigned m_parts;
};

} // namespace pm

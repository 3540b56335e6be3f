#pragma once

#include "platform/MemoryFile.h"
#include "platform/Status.h"

#include <cstddef>
#include <deque>
#include <memory>

namespace pm {
class Archive;
}

// Undo and redo by whole snapshots: after each completed change the owner's
// complete archive image is kept in memory, and undoing clears the owner and
// reads an older image back. The newest undo snapshot is always the current
// state, so the undo list holds at most levels + 1 snapshots.
class CUndo
{
public:
    explicit CUndo(int levels = 25, std::size_t growSize = 32768);
    virtual ~CUndo();
    CUndo(const CUndo &) = delete;
    CUndo &operator=(const CUndo &) = delete;

    // Goes back one snapshot; false when there is nothing to undo or the
    // snapshot could not be read back (the reason is in LastRestoreStatus).
    bool Undo();
    // Goes forward one snapshot undone before; false when there is none.
    bool Redo();
    bool CanUndo() const { return m_undo.size() > 1; }
    bool CanRedo() const { return !m_redo.empty(); }

    void ClearUndoList()
    {
        m_undo.clear();
        OnHistoryChanged();
    }
    void ClearRedoList()
    {
        m_redo.clear();
        OnHistoryChanged();
    }

    // Changes the number of undo steps. Lowering it deletes the oldest
    // snapshots while more than n + 1 remain, so the current state is kept.
    void SetUndoLevels(int levels);
    int GetUndoLevels() const { return m_levels; }

    std::size_t GetUndoSnapshotCount() const { return m_undo.size(); }
    std::size_t GetRedoSnapshotCount() const { return m_redo.size(); }
    // Bytes the snapshots of both lists hold in memory.
    std::size_t GetSnapshotMemory() const;
    const pm::Status &LastRestoreStatus() const { return m_restoreStatus; }

    // Keeps checkpoints from being taken while it lives (a change made of
    // several changes records one snapshot at its end).
    class Suspension
    {
    public:
        explicit Suspension(CUndo &owner) : m_owner(owner) { ++m_owner.m_suspendCount; }
        ~Suspension() { --m_owner.m_suspendCount; }
        Suspension(const Suspension &) = delete;
        Suspension &operator=(const Suspension &) = delete;

    private:
        CUndo &m_owner;
    };
    bool IsSuspended() const { return m_suspendCount > 0; }

protected:
    // Records the current state (nothing while suspended) and forgets what
    // could be redone. Returns 0. Only the owner of a history takes its
    // steps: the project when an edit ends, a list when one of its changes
    // is complete.
    int CheckPoint();
    // The owner's archive image, stored or loaded; a snapshot is written in
    // the designer-snapshot form, so it holds what the author edits but no
    // setup reads as well.
    virtual void Serialize(pm::Archive &ar) = 0;
    // Empties the owner before a snapshot is read back.
    virtual void DeleteContents() = 0;
    // Reads one snapshot back into the owner: clearing, then loading. Owners
    // that keep state outside their archive image wrap this.
    virtual pm::Status RestoreSnapshot(pm::MemoryFile &snapshot);
    // Called after the undo or redo list changed (a checkpoint, an undo or
    // redo step, a cleared list, fewer levels).
    virtual void OnHistoryChanged() {}

private:
    using Snapshot = std::unique_ptr<pm::MemoryFile>;
    void trimTo(std::size_t count);

    std::deque<Snapshot> m_undo; // newest first
    std::deque<Snapshot> m_redo; // most recently undone first
    std::size_t m_growSize;
    int m_levels;
    int m_suspendCount = 0;
    pm::Status m_restoreStatus;
};

/*
 * Moves whole-state snapshots between an undo and a redo list. CheckPoint stores the owner through
 * Serialize and makes that image the newest undo entry; Undo and Redo shift one entry between the
 * lists and load the one then at the front of m_undo. Storing and loading both set the
 * designer-snapshot form, so an image is read in the form it was written.
 */
#include "project/storage/CUndo.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include <algorithm>

CUndo::CUndo(int levels, std::size_t growSize)
    : m_growSize(growSize ? growSize : 1), m_levels(std::max(levels, 0))
{
}

CUndo::~CUndo() = default;

void CUndo::trimTo(std::size_t count)
{
    while (m_undo.size() > count)
        m_undo.pop_back();
}

int CUndo::CheckPoint()
{
    if (m_suspendCount > 0)
        return 0;
    auto snapshot = std::make_unique<pm::MemoryFile>(m_growSize);
    // The state seldom changes much between checkpoints: room for the last
    // snapshot's size saves copying while the image is written.
    if (!m_undo.empty())
        snapshot->reserve(m_undo.front()->size());
    {
        pm::Archive ar(*snapshot, pm::Archive::Store);
        ar.setDesignerSnapshot(true);
        Serialize(ar);
    }
    snapshot->shrinkToFit();
    // Room for the new snapshot: the current state and `levels` older ones.
    trimTo(static_cast<std::size_t>(m_levels));
    m_undo.push_front(std::move(snapshot));
    m_redo.clear();
    OnHistoryChanged();
    return 0;
}

pm::Status CUndo::RestoreSnapshot(pm::MemoryFile &snapshot)
{
    DeleteContents();
    snapshot.seekToBegin();
    pm::Archive ar(snapshot, pm::Archive::Load);
    ar.setDesignerSnapshot(true);
    Serialize(ar);
    return ar.status();
}

bool CUndo::Undo()
{
    // A single snapshot is the current state itself, with nothing older to go back to.
    if (m_undo.size() <= 1)
        return false;
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    m_restoreStatus = RestoreSnapshot(*m_undo.front());
    OnHistoryChanged();
    return m_restoreStatus.ok();
}

bool CUndo::Redo()
{
    if (m_redo.empty())
        return false;
    Snapshot snapshot = std::move(m_redo.front());
    m_redo.pop_front();
    // Trimmed before the push, as in CheckPoint: with 25 levels, 25 older snapshots and the redone
    // one make 26.
    trimTo(static_cast<std::size_t>(m_levels));
    m_undo.push_front(std::move(snapshot));
    m_restoreStatus = RestoreSnapshot(*m_undo.front());
    OnHistoryChanged();
    return m_restoreStatus.ok();
}

void CUndo::SetUndoLevels(int levels)
{
    levels = std::max(levels, 0);
    if (levels == m_levels)
        return;
    // One more than the levels, for the current state: lowering 25 to 3 keeps the 4 newest
    // snapshots. The redo list is left alone.
    trimTo(static_cast<std::size_t>(levels) + 1);
    m_levels = levels;
    OnHistoryChanged();
}

std::size_t CUndo::GetSnapshotMemory() const
{
    // Capacity rather than size, so room reserved but not filled is counted too.
    std::size_t total = 0;
    for (const auto &s : m_undo)
        total += s->capacity();
    for (const auto &s : m_redo)
        total += s->capacity();
    return total;
}

/*
 * Tests an undo history that keeps serialized snapshots of its owner's state. A small owner with a
 * growing list of numbers takes a checkpoint after each change, and short scripts drive it through
 * changes, undo, redo and new level limits. The newest entry of the undo list is the current
 * state, so 25 levels allow 26 snapshots and undoing needs at least two. The remaining tests cover
 * restoring, suspended checkpoints and the memory the snapshots take.
 */
#include "project/storage/CUndo.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// An owner whose state is a list of numbers; each change appends the next one.
class NumberList : public CUndo
{
public:
    using CUndo::CUndo;
    using CUndo::CheckPoint;

    // The checkpoint follows the new number, so the newest snapshot equals the owner's present
    // state.
    void change()
    {
        m_values.push_back(++m_counter);
        CheckPoint();
    }
    int current() const { return m_values.empty() ? 0 : m_values.back(); }

    std::vector<std::int32_t> m_values;
    // Not serialized, so undo does not turn it back: in "c c u c" the last change adds 3 and not a
    // second 2.
    int m_counter = 0;
    int m_clearings = 0;

protected:
    // Loading appends, so it gives the stored state only when DeleteContents has emptied the list
    // first.
    void Serialize(pm::Archive &ar) override
    {
        if (ar.isStoring()) {
            ar.writeCount(m_values.size());
            for (auto v : m_values)
                ar << v;
        } else {
            const auto n = ar.readCount(4);
            for (std::uint64_t i = 0; i < n; ++i) {
                std::int32_t v = 0;
                ar >> v;
                m_values.push_back(v);
            }
        }
    }
    void DeleteContents() override
    {
        ++m_clearings;
        m_values.clear();
    }
};

// Runs a script of steps: "c" a change, "c30" thirty changes, "u"/"u25" undo,
// "r" redo, "L10" set the levels to 10. The history starts like a new project's.
void run(NumberList &list, const std::string &script)
{
    // Clearing alone would leave no state to go back to. The checkpoint stores what the list holds
    // now, which need not be empty.
    list.ClearUndoList();
    list.CheckPoint();
    std::istringstream in(script);
    std::string step;
    while (in >> step) {
        const char op = step[0];
        const int n = step.size() > 1 ? std::stoi(step.substr(1)) : 1;
        // Here the number is the limit itself and not a repeat count.
        if (op == 'L') {
            list.SetUndoLevels(n);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            if (op == 'c')
                list.change();
            else if (op == 'u')
                list.Undo();
            else if (op == 'r')
                list.Redo();
        }
    }
}

TEST(Undo, SequencesOfChangesUndoAndRedo)
{
    struct Case
    {
        int levels;
        const char *script;
        int current;    // the last number of the owner's state (0: empty)
        size_t undos;   // snapshots in the undo list
        size_t redos;
        const char *why;
    } cases[] = {
        {25, "", 0, 1, 0, "a new history holds the starting state only"},
        {25, "c", 1, 2, 0, "one change can be undone"},
        {25, "c u", 0, 1, 1, "undoing the only change gives the starting state and allows redo"},
        {25, "c u r", 1, 2, 0, "redo brings the change back"},
        {25, "c c u c", 3, 3, 0, "a change after an undo makes redo impossible"},
        {25, "c30", 30, 26, 0, "thirty changes keep the current state and 25 older ones"},
        {25, "c30 u25", 5, 1, 25, "25 undo steps reach the state after the fifth change"},
        {25, "c30 u26", 5, 1, 25, "a further undo does nothing"},
        {25, "c30 u25 r25", 30, 26, 0, "every undone step can be redone"},
        {25, "c30 L10", 30, 11, 0, "lowering to 10 keeps the 11 newest snapshots"},
        {25, "c30 L10 L25 u25", 20, 1, 10, "raising the levels again brings nothing back"},
        {25, "c2 L0", 2, 1, 0, "a short history keeps its current state"},
        {0, "c5", 5, 1, 0, "with no levels only the current state is kept"},
        {0, "c5 u", 5, 1, 0, "with no levels nothing can be undone"},
        {3, "c5 u3 r", 3, 2, 2, "redo keeps the limit of the undo list"},
    };
    // For "c5 u3 r" with 3 levels the snapshots end in 2, 3, 4 and 5. Three undos reach 2 and the
    // redo gives 3, which leaves two entries on each side.
    for (const auto &c : cases) {
        NumberList list(c.levels);
        run(list, c.script);
        EXPECT_EQ(list.current(), c.current) << c.why;
        EXPECT_EQ(list.GetUndoSnapshotCount(), c.undos) << c.why;
        EXPECT_EQ(list.GetRedoSnapshotCount(), c.redos) << c.why;
        EXPECT_EQ(list.CanUndo(), c.undos > 1) << c.why;
        EXPECT_EQ(list.CanRedo(), c.redos > 0) << c.why;
    }
}

TEST(Undo, RestoringClearsTheOwnerBeforeReading)
{
    NumberList list;
    run(list, "c c");
    list.m_values.push_back(99); // made after the last snapshot
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(list.m_values, (std::vector<std::int32_t>{1}));
    // run() clears the history but not the owner, so the one clearing comes from Undo.
    EXPECT_EQ(list.m_clearings, 1);
    EXPECT_TRUE(list.LastRestoreStatus().ok());
}

TEST(Undo, ASuspensionTakesNoCheckpointsWhileItLives)
{
    NumberList list;
    run(list, "");
    {
        CUndo::Suspension quiet(list);
        list.change();
        list.change();
        EXPECT_TRUE(list.IsSuspended());
    }
    EXPECT_FALSE(list.IsSuspended());
    EXPECT_FALSE(list.CanUndo());
    // This snapshot takes in both quiet changes, so a single undo goes back to the empty list.
    list.CheckPoint();
    ASSERT_TRUE(list.Undo());
    EXPECT_TRUE(list.m_values.empty());
}

TEST(Undo, SnapshotsOfALargeOwnerStayNearTheirSize)
{
    NumberList list(25, 32768);
    run(list, "");
    for (int i = 0; i < 100000; ++i)
        list.m_values.push_back(i);
    // Four bytes a number and eight for the count: 400,008 bytes for 100,000 numbers.
    const std::size_t imageBytes = 8 + 4 * list.m_values.size();
    // The history starts again from the large list. Thirty changes add 120 bytes, which the 4 * 31
    // below covers.
    run(list, "c30");
    EXPECT_EQ(list.GetUndoSnapshotCount(), 26u);
    EXPECT_LE(list.GetSnapshotMemory(), 26 * (imageBytes + 4 * 31 + 32768));
}

} // namespace

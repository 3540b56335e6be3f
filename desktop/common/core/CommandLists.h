#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument;

// What the command lists (`CManagerListCtrlBase`) decide without a window:
// their commands, the keys and the context menu that reach them, the cell
// texts as shown, the sort direction of each column, the stored column
// widths and the clipboard text of the copied rows.
namespace pm {

enum class ListCommand { None, Add, Edit, Cut, Copy, Paste, Delete, MoveUp, MoveDown };

// The keys the list handles itself; every other key is `Other`.
enum class ListKey { Other, Space, Insert, Delete, Up, Down, N, M, C, X, V };

// The command a key gives: Space edits, Insert adds, Delete deletes; with
// Ctrl held Up or N moves up, Down or M moves down, C copies, X cuts and V
// pastes. Letters without Ctrl, and all other keys, give none.
ListCommand commandForKey(ListKey key, bool ctrl);

// One entry of the context menu; `command` None is a separator.
struct ListMenuEntry
{
    ListCommand command = ListCommand::None;
    std::string text;
};

// The context menu: Add, Edit, separator, Cut, Copy, Paste, Delete,
// separator, Move Up, Move Down; without a clipboard root Cut, Copy and
// Paste are left out, without reordering Move Up and Move Down (with the
// separator that would then stand last).
std::vector<ListMenuEntry> commandListMenu(bool hasClipboardRoot, bool reorderEnabled);

// The menu text of a command without its mnemonic and key hint ("Move Up").
std::string commandName(ListCommand command);

// A cell as the list shows it: a text longer than 250 characters keeps its
// first 250 and gets "..." after them. Characters, not bytes: a UTF-8
// sequence is never cut.
inline constexpr std::size_t kCellTextLimit = 250;
std::string commandListCellText(std::string_view text);

// The direction of the next header click, per column: ascending at first,
// then alternating. Any column number is safe; a negative one has none.
class ColumnSortDirections
{
public:
    // Whether the next click on `column` sorts ascending.
    bool NextIsAscending(int column) const;
    // A sort of `column` took place in this direction: the next click on it
    // takes the other one.
    void Sorted(int column, bool ascending);

private:
    // true: the next click sorts ascending.
    std::vector<bool> m_ascending;
};

// The profile key of a column's width: its index in decimal.
std::string columnWidthKey(int column);
// The width a column gets from the profile: `stored` (20 when there is no
// value), unless that is 20 or less and the column is wider than 20 now.
inline constexpr int kStoredWidthFloor = 20;
int restoredColumnWidth(int stored, int current);

// The clipboard text of copied rows: an XML document whose root element is
// `root`, standing on the root while `writeRows` adds the rows; "" when
// `writeRows` gives false.
std::string makeListClipboardText(std::string_view root,
                                  const std::function<bool(CXmlDocument &)> &writeRows);
// Reads such a text back: the top element must be `root`; `readRows` gets the
// document standing on it. False when the text does not parse, its root is
// another, or `readRows` gives false.
bool readListClipboardText(std::string_view text, std::string_view root,
                           const std::function<bool(CXmlDocument &)> &readRows);

} // namespace pm

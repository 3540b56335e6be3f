/*
 * Holds the rules of a command list that need no window: keys and menu entries to commands, cell
 * texts, column widths and clipboard XML. ColumnSortDirections alone keeps state between calls: a
 * list asks it for the next direction, sorts, then reports the sort with Sorted(). The two
 * clipboard functions are a pair and need the same root name; their callbacks handle just the
 * rows.
 */
#include "desktop/common/core/CommandLists.h"

#include "foundation/xml/XmlDocument.h"

namespace pm {

ListCommand commandForKey(ListKey key, bool ctrl)
{
    // These keys are looked up before Ctrl is considered, so Ctrl+Delete deletes too.
    switch (key) {
    case ListKey::Space:
        return ListCommand::Edit;
    case ListKey::Insert:
        return ListCommand::Add;
    case ListKey::Delete:
        return ListCommand::Delete;
    default:
        break;
    }
    if (!ctrl)
        return ListCommand::None;
    switch (key) {
    case ListKey::Up:
    case ListKey::N:
        return ListCommand::MoveUp;
    case ListKey::Down:
    case ListKey::M:
        return ListCommand::MoveDown;
    case ListKey::C:
        return ListCommand::Copy;
    case ListKey::X:
        return ListCommand::Cut;
    case ListKey::V:
        return ListCommand::Paste;
    default:
        return ListCommand::None;
    }
}

std::vector<ListMenuEntry> commandListMenu(bool hasClipboardRoot, bool reorderEnabled)
{
    std::vector<ListMenuEntry> menu{
        {ListCommand::Add, "&Add\tIns"},
        {ListCommand::Edit, "&Edit\tSpace"},
        {ListCommand::None, {}},
    };
    if (hasClipboardRoot) {
        menu.push_back({ListCommand::Cut, "Cu&t\tCtrl+X"});
        menu.push_back({ListCommand::Copy, "&Copy\tCtrl+C"});
        menu.push_back({ListCommand::Paste, "&Paste\tCtrl+V"});
    }
    menu.push_back({ListCommand::Delete, "&Delete\tDel"});
    if (reorderEnabled) {
        menu.push_back({ListCommand::None, {}});
        menu.push_back({ListCommand::MoveUp, "Move &Up\tCtrl+N"});
        menu.push_back({ListCommand::MoveDown, "Move Do&wn\tCtrl+M"});
    }
    return menu;
}

std::string commandName(ListCommand command)
{
    switch (command) {
    case ListCommand::Add:
        return "Add";
    case ListCommand::Edit:
        return "Edit";
    case ListCommand::Cut:
        return "Cut";
    case ListCommand::Copy:
        return "Copy";
    case ListCommand::Paste:
        return "Paste";
    case ListCommand::Delete:
        return "Delete";
    case ListCommand::MoveUp:
        return "Move Up";
    case ListCommand::MoveDown:
        return "Move Down";
    case ListCommand::None:
        break;
    }
    return {};
}

std::string commandListCellText(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A continuation byte belongs to the character before it.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Reached at the first byte of character 251, so the cut at i falls between two characters
        // and a text of exactly 250 stays whole.
        if (characters == kCellTextLimit)
            return std::string(text.substr(0, i)) + "...";
        ++characters;
    }
    return std::string(text);
}

bool ColumnSortDirections::NextIsAscending(int column) const
{
    // A column that was never sorted starts ascending.
    if (column < 0 || static_cast<std::size_t>(column) >= m_ascending.size())
        return true;
    return m_ascending[static_cast<std::size_t>(column)];
}

void ColumnSortDirections::Sorted(int column, bool ascending)
{
    if (column < 0)
        return;
    const auto index = static_cast<std::size_t>(column);
    // Sorting column 3 first grows the list to four entries; columns 0 to 2 get true and so still
    // start ascending.
    if (index >= m_ascending.size())
        m_ascending.resize(index + 1, true);
    m_ascending[index] = !ascending;
}

std::string columnWidthKey(int column)
{
    return std::to_string(column);
}

int restoredColumnWidth(int stored, int current)
{
    // Stored 20 with a current width of 80 keeps 80; stored 15 with a current width of 10 gives
    // 15; stored 120 gives 120.
    if (stored <= kStoredWidthFloor && current > kStoredWidthFloor)
        return current;
    return stored;
}

std::string makeListClipboardText(std::string_view root,
                                  const std::function<bool(CXmlDocument &)> &writeRows)
{
    CXmlDocument doc;
    // An empty root, or one the document does not accept, also gives "", and writeRows is not
    // called.
    if (root.empty() || !doc.AddElementEx(root))
        return {};
    if (!writeRows(doc))
        return {};
    return doc.GetDocument();
}

bool readListClipboardText(std::string_view text, std::string_view root,
                           const std::function<bool(CXmlDocument &)> &readRows)
{
    CXmlDocument doc;
    if (text.empty() || root.empty() || !doc.SetDocument(text))
        return false;
    // The root's name is compared before readRows runs, so rows copied from a list with another
    // root are refused with nothing read.
    if (!doc.FindNextElement() || doc.GetElementNameAt(doc.GetCurrentPosition()) != root)
        return false;
    return readRows(doc);
}

} // namespace pm

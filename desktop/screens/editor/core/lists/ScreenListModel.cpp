/*
 * Edits a project's screen list together with the rows that show it. The list owns the screens
 * while the rows hold plain pointers to them, so every change to one has to be carried to the
 * other: most edits here refill the rows from the list, and Paste inserts matching rows itself.
 * Selection and focus are set next, and RecordChange comes last so that it sees the finished
 * state. An edit that changes nothing returns before that and adds no history step. StartHistory
 * has to run first to fill the rows and begin the history.
 */
#include "desktop/screens/editor/core/lists/ScreenListModel.h"

#include "foundation/text/CBWUniqueNameGenerator.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/ClipboardText.h"
#include "foundation/xml/XmlDocument.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"

#include <algorithm>

namespace pm {

const std::array<NewScreenType, 14> kNewScreenTypes = {{
    {"Static Text", 100},
    {"Scrolling Text", 105},
    {"Install Folder", 110},
    {"Select Shortcut Folder", 115},
    {"Edit Fields", 120},
    {"License Agreement", 125},
    {"Progress Bars", 130},
    {"Radio Buttons", 135},
    {"Combo Boxes", 140},
    {"Select Packages", 145},
    {"Check Boxes", 150},
    {"Scrolling Text Progress", 155},
    {"List Box", 160},
    {"Buttons", 165},
}};

// Keeps a reference to the caller's list, which must therefore outlive the model.
ScreenListModel::ScreenListModel(CPMRScreenList &screens)
    : m_screens(screens), m_access(std::make_unique<ObjectListOf<CPMRScreenBase>>(screens))
{
    m_ColumnNames = {"Screen ID", "Screen Type"};
    m_ColumnWidths = {146, 125};
    m_WidthSection = "ScreenManager";
    SetObjectList(m_access.get());
}

ScreenListModel::~ScreenListModel()
{
    // The adapter in m_access is destroyed before the base class is, so the base must let go of
    // its pointer here.
    SetObjectList(nullptr);
}

CPMRScreenBase *ScreenListModel::ScreenAt(int row) const
{
    return dynamic_cast<CPMRScreenBase *>(Rows().data(row));
}

CPMRScreenBase *ScreenListModel::SelectedScreen() const
{
    return dynamic_cast<CPMRScreenBase *>(GetSelectedObject());
}

int ScreenListModel::RowOf(const CPMRScreenBase *screen) const
{
    for (int row = 0; row < Rows().count(); ++row) {
        if (Rows().data(row) == screen)
            return row;
    }
    return -1;
}

// The order matters: the rows are filled, the old steps are dropped, and then the present state is
// recorded. Recording before the clearing would lose that entry.
void ScreenListModel::StartHistory()
{
    FillList();
    ClearRedoList();
    ClearUndoList();
    RecordChange();
}

ScreenListCommands ScreenListModel::Commands(bool clipboardHoldsScreens) const
{
    const ListRows &rows = Rows();
    const int selected = rows.selectedCount();
    const int focused = rows.focusedRow();
    const int one = selected == 1 ? rows.firstSelected() : -1;
    // The focused selected row moves; without a focus the one selected row does.
    const int moving = one < 0 ? -1 : (focused >= 0 && rows.isSelected(focused) ? focused : one);
    ScreenListCommands c;
    c.remove = selected > 0;
    c.properties = selected == 1;
    c.moveUp = moving >= 0 && rows.count() >= 2 && moving > 0;
    c.moveDown = moving >= 0 && rows.count() >= 2 && moving < rows.count() - 1;
    c.cut = c.copy = selected > 0;
    c.paste = clipboardHoldsScreens;
    c.selectAll = selected < rows.count();
    c.selectNone = selected > 0;
    c.undo = CanUndo();
    c.redo = CanRedo();
    c.preview = selected == 1;
    c.single = selected == 1;
    return c;
}

bool ScreenListModel::RemoveSelected()
{
    if (DeleteSelected() == 0)
        return false;
    RecordChange();
    return true;
}

bool ScreenListModel::MoveUp()
{
    if (!MoveSelectedUp())
        return false;
    RecordChange();
    return true;
}

bool ScreenListModel::MoveDown()
{
    if (!MoveSelectedDown())
        return false;
    RecordChange();
    return true;
}

// Taking the row out first shifts the rows behind it up by one. Moving row 1 to the gap before row
// 3 gives 2, so A B C D becomes A C B D; moving row 3 to gap 1 stays 1.
int droppedRowIndex(int insertedAt, int removedFrom)
{
    return removedFrom < insertedAt ? insertedAt - 1 : insertedAt;
}

bool ScreenListModel::MoveDropped(int insertedAt, int removedFrom)
{
    const int count = static_cast<int>(m_screens.size());
    // The insert position names a gap between rows, so it may equal the count (behind the last
    // row), while the removed row must exist.
    if (removedFrom < 0 || removedFrom >= count || insertedAt < 0 || insertedAt > count)
        return false;
    const int target = droppedRowIndex(insertedAt, removedFrom);
    // Both gaps next to the row end here: for row 2, gap 2 gives 2 and gap 3 gives 3 - 1 = 2.
    // Nothing moved, so nothing is recorded.
    if (target == removedFrom)
        return false;
    // The screen is taken out of its slot before the erase, which then removes an empty pointer;
    // erasing the full slot would delete the screen.
    std::unique_ptr<CPMRScreenBase> moved =
        std::move(m_screens[static_cast<std::size_t>(removedFrom)]);
    m_screens.erase(m_screens.begin() + removedFrom);
    m_screens.insert(m_screens.begin() + target, std::move(moved));
    FillList();
    SelectNone();
    Rows().setSelected(target, true);
    Rows().setFocused(target);
    RecordChange();
    return true;
}

bool ScreenListModel::AddNewScreen(int type, const std::string &name,
                                   const CPMRLanguageMapList *languages)
{
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
    if (!screen)
        return false;
    screen->m_Name = name;
    screen->SyncLanguages(languages);
    m_screens.push_back(std::move(screen));
    return TakeAppended(1);
}

// Expects the caller to have put the new screens at the end of the list already. It refills the
// rows, selects the last `count` of them and records one step for the whole group.
bool ScreenListModel::TakeAppended(std::size_t count)
{
    if (count == 0 || count > m_screens.size())
        return false;
    FillList();
    SelectNone();
    for (int row = Rows().count() - static_cast<int>(count); row < Rows().count(); ++row)
        Rows().setSelected(row, true);
    Rows().setFocused(Rows().count() - 1);
    RecordChange();
    return true;
}

std::string ScreenListModel::CopyText() const
{
    CXmlDocument doc;
    doc.AddElementEx(kClipboardScreensRoot);
    int written = 0;
    for (int row : Rows().selectedRows()) {
        if (CPMRScreenBase *screen = ScreenAt(row)) {
            screen->SaveXml(doc, true);
            ++written;
        }
    }
    // With nothing written the result is empty, not a document with a bare root, so a caller can
    // tell that there is nothing to copy.
    return written > 0 ? doc.GetDocument() : std::string();
}

// Empties `screens` at the start and again on each refusal, so the caller gets either at least one
// screen or none.
Status ReadClipboardScreens(std::string_view text, CPMRScreenList &screens)
{
    screens.clear();
    const auto refuse = [&screens](const std::string &why) {
        screens.clear();
        return Status::failure("The screens on the clipboard cannot be pasted: " + why);
    };
    if (!IsXmlTextOf(text, kClipboardScreensRoot))
        return refuse("the text holds no copied screens.");
    CXmlDocument doc;
    if (!doc.SetDocument(text))
        return refuse("the text is not valid XML.");
    doc.RewindDocument();
    if (!doc.FindNextElement() || doc.GetElementNameAt(doc.GetCurrentPosition())
                                      != kClipboardScreensRoot)
        return refuse("the text holds no copied screens.");
    while (doc.FindNextChildElement("Screen")) {
        // The type has to be known before an object can be made, so the element is entered just to
        // read it and left again: LoadXml is then called from the Screen element itself.
        doc.EnterElement();
        doc.RewindChildren();
        const bool hasType = doc.FindNextChildElement("Type");
        const int type = hasType ? crtStrtol(doc.GetChildText(), 10) : -1;
        doc.LeaveElement();
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
        // A screen of unknown type or one that does not load is skipped and the others are still
        // taken; the paste is refused only when none is left.
        if (screen && screen->LoadXml(doc, true))
            screens.push_back(std::move(screen));
    }
    if (screens.empty())
        return refuse("the text holds no copied screens.");
    return Status::success();
}

int ScreenListModel::Paste(std::string_view clipboardText)
{
    CPMRScreenList pasted;
    if (!ReadClipboardScreens(clipboardText, pasted).ok())
        return 0;
    int index = GetInsertIndex();
    SelectNone();
    Rows().setFocused(-1);
    int count = 0;
    for (auto &screen : pasted) {
        // The name is made unique just before the insert, against a list that already holds the
        // screens pasted before it, so two pasted screens of one name do not end up alike.
        screen->m_Name = MakeUniqueName(screen->m_Name);
        CPMRScreenBase *raw = screen.get();
        // An index past the end is cut to the list's size, which appends the screen.
        const auto at = std::min<std::size_t>(static_cast<std::size_t>(index), m_screens.size());
        m_screens.insert(m_screens.begin() + static_cast<std::ptrdiff_t>(at), std::move(screen));
        Rows().insert(index, raw);
        Rows().setSelected(index, true);
        ++index;
        ++count;
    }
    if (count > 0) {
        // The index has moved one past the last pasted row, so the focus goes one back. One
        // RecordChange covers the whole paste, making it a single history step.
        Rows().setFocused(index - 1);
        RecordChange();
    }
    return count;
}

std::vector<std::string> ScreenListModel::Names() const
{
    std::vector<std::string> names;
    for (const auto &screen : m_screens)
        names.push_back(screen->m_Name);
    return names;
}

std::string ScreenListModel::MakeUniqueName(std::string_view name) const
{
    // Builds the list of names anew at each call, so names changed or added since the last call
    // are taken into account.
    return CBWUniqueNameGenerator(" ", "", 2).MakeUniqueName(name, Names());
}

bool ScreenListModel::UndoStep()
{
    if (!CanUndo())
        return false;
    return Undo();
}

bool ScreenListModel::RedoStep()
{
    if (!CanRedo())
        return false;
    return Redo();
}

std::string ScreenListModel::GetCellText(const ArchiveObject *object, int column,
                                         const std::string &) const
{
    const auto *screen = dynamic_cast<const CPMRScreenBase *>(object);
    if (screen == nullptr)
        return {};
    // Column 0 is the name; any other column number gives the type's name, so a third column would
    // need its own case here.
    return column == 0 ? screen->m_Name : screen->GetScreenTypeName();
}

} // namespace pm

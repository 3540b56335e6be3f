#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/screens/ScreenListXml.h"
#include "desktop/common/core/ObjectListModel.h"

#include "platform/Status.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPMRScreenBase;

namespace pm {

// The clipboard's root of copied screens.
inline constexpr char kClipboardScreensRoot[] = "PMR7_CB_SCREENS";

// A screen type the new-screen dialog offers, with its text.
struct NewScreenType
{
    const char *text;
    int type;
};
// The fourteen standard types, in type order (the dialog sorts them by text).
extern const std::array<NewScreenType, 14> kNewScreenTypes;

// What a screen list page may do with its rows as they stand.
struct ScreenListCommands
{
    bool remove = false;     // Del: at least one selected
    bool properties = false; // Ctrl+P: exactly one selected
    bool moveUp = false;     // Alt+Up
    bool moveDown = false;   // Alt+Down
    bool cut = false;        // Ctrl+X, Ctrl+C: at least one selected
    bool copy = false;
    bool paste = false;      // Ctrl+V: the clipboard holds screens
    bool selectAll = false;  // Ctrl+A: not every row is selected
    bool selectNone = false; // Ctrl+U: at least one selected
    bool undo = false;       // Ctrl+Z: an older snapshot exists
    bool redo = false;       // Ctrl+Y
    bool preview = false;    // Ctrl+T: exactly one selected
    bool single = false;     // Add to gallery, Export and Import language
};

// The screens of one phase as the screen list page shows them: a row per
// screen of the document's list (edited in place; the sheet keeps what Cancel
// puts back), the cells "Screen ID" and "Screen Type", and an undo history of
// its own whose snapshots are the list's archive form. Every change of the
// list takes a checkpoint here; the document itself is marked by the sheet's
// OK, never by the page.
class ScreenListModel : public ObjectListModel
{
public:
    explicit ScreenListModel(CPMRScreenList &screens);
    ~ScreenListModel() override;

    CPMRScreenList &Screens() { return m_screens; }
    CPMRScreenBase *ScreenAt(int row) const;
    // The screen of the one selected row; null unless exactly one is selected.
    CPMRScreenBase *SelectedScreen() const;
    int RowOf(const CPMRScreenBase *screen) const;

    // The rows from the list, an empty history and its first snapshot.
    void StartHistory();

    ScreenListCommands Commands(bool clipboardHoldsScreens) const;

    // Each returns true when the list changed (a checkpoint was taken).
    bool RemoveSelected();
    bool MoveUp();
    bool MoveDown();
    // After the list window moved a row: it was put in at `insertedAt`, then
    // taken out of `removedFrom`. The screen follows and ends selected.
    bool MoveDropped(int insertedAt, int removedFrom);
    // A new empty screen of a type, named, with the project's languages,
    // appended and selected.
    bool AddNewScreen(int type, const std::string &name, const CPMRLanguageMapList *languages);
    // Screens read by the caller (from the gallery) appended in order and
    // selected; `count` of them, already in the list, or none.
    bool TakeAppended(std::size_t count);

    // The selected screens as the clipboard holds them; "" without a selection.
    std::string CopyText() const;
    // Pastes the clipboard's screens before the focused selected row (at the
    // end without one), each named uniquely in the list; only the pasted rows
    // end selected. The number pasted (0: nothing changed).
    int Paste(std::string_view clipboardText);
    // A Name of the list's own: a taken Name gets a blank and a number of two
    // digits ("Welcome 02").
    std::string MakeUniqueName(std::string_view name) const;
    std::vector<std::string> Names() const;

    bool UndoStep();
    bool RedoStep();

protected:
    std::string GetCellText(const ArchiveObject *object, int column,
                            const std::string &heading) const override;

private:
    CPMRScreenList &m_screens;
    std::unique_ptr<ObjectListAccess> m_access;
};

// The row a dropped row ends at: one less than where it was put in when it
// came from above, since its old row is taken out after.
int droppedRowIndex(int insertedAt, int removedFrom);

// Reads the screens of a clipboard text: "PMR7_CB_SCREENS" with a "Screen"
// per screen (its "Type" gives the type; a screen whose type cannot be made or
// that does not read is skipped). Fails, leaving `screens` empty, for text
// that is not screens or holds none that read.
Status ReadClipboardScreens(std::string_view text, CPMRScreenList &screens);

} // namespace pm

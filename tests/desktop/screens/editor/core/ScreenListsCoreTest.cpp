// The screen lists, thumbnails and gallery without a window: the thumbnail's
// scale, the list page's rows and history, the clipboard, the gallery's
// entries and names, and the screens' string files.
#include "FakeProjectServices.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include "foundation/xml/XmlDocument.h"
#include "desktop/screens/editor/core/gallery/ScreenGallery.h"
#include "desktop/screens/editor/core/gallery/ScreenStrings.h"
#include "desktop/screens/editor/core/lists/ScreenListModel.h"
#include "desktop/screens/editor/core/thumbnails/ThumbnailGeometry.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pm {
namespace {

using test::TempDir;

// The area is the client size less 5 pixels at every edge, so a client of 310 leaves 300. One
// whole percentage, cut down and at most 100, is applied to both sides, and the result is centred
// in the area. In the last case 24 % of 50 x 401 gives 12 x 96 (96.24 cut), placed at x 5 + (100 -
// 12) / 2 = 49 and y 5 + (100 - 96) / 2 = 7.
TEST(Thumbnail, IsNeverEnlargedAndScaledByOnePercentForBothSides)
{
    struct Case
    {
        int clientW, clientH, fullW, fullH;
        // Holds x, y, width and height in this order, not a right and bottom edge.
        ThumbnailPlacement expected;
    };
    const Case cases[] = {
        // 600 x 400 in an area of 300 x 300: 50 %, centred at y 55.
        {310, 310, 600, 400, {5, 55, 300, 200}},
        // Smaller than the area: full size, centred.
        {310, 310, 100, 50, {105, 135 - 5, 100, 50}},
        // Exactly the area: as it is.
        {310, 310, 300, 300, {5, 5, 300, 300}},
        // Too high only: the height decides (trunc(100 / 401 * 100) = 24).
        {110, 110, 50, 401, {49, 7, 12, 96}},
    };
    for (const Case &c : cases) {
        const ThumbnailPlacement p = placeThumbnail(c.clientW, c.clientH, c.fullW, c.fullH);
        EXPECT_EQ(p.x, c.expected.x) << c.fullW << "x" << c.fullH;
        EXPECT_EQ(p.y, c.expected.y) << c.fullW << "x" << c.fullH;
        EXPECT_EQ(p.width, c.expected.width) << c.fullW << "x" << c.fullH;
        EXPECT_EQ(p.height, c.expected.height) << c.fullW << "x" << c.fullH;
    }
}

// The copy is another object with equal contents, so equal identities show that the address takes
// no part. Changing the name of one of them then shows that the contents do.
TEST(Thumbnail, AScreenIsKnownByWhatItHoldsNotWhereItLives)
{
    auto a = CreateScreenOfType(100, 0);
    a->m_Name = "Welcome";
    auto b = copyScreen(*a);
    ASSERT_NE(b, nullptr);
    // Two empty identities would also compare equal, so this check gives the next one its meaning.
    EXPECT_FALSE(screenIdentity(*a).empty());
    EXPECT_EQ(screenIdentity(*a), screenIdentity(*b));
    b->m_Name = "Other";
    EXPECT_NE(screenIdentity(*a), screenIdentity(*b));
}

// Builds the rows of a list in the order of the names, each a new screen of type 100. A
// ScreenListModel made on the returned list edits that list itself, so a test declares the list
// first and reads the outcome from it.
CPMRScreenList screensNamed(std::initializer_list<const char *> names)
{
    CPMRScreenList list;
    for (const char *name : names) {
        list.push_back(CreateScreenOfType(100, 0));
        list.back()->m_Name = name;
    }
    return list;
}

// Keeps the row order, so that comparing the result checks positions as well as names. Every
// element is dereferenced, so the list must hold no null screen.
std::vector<std::string> namesOf(const CPMRScreenList &list)
{
    std::vector<std::string> names;
    for (const auto &screen : list)
        names.push_back(screen->m_Name);
    return names;
}

using Names = std::vector<std::string>;

// One clipboard text is pasted into a fresh two-row list for each case. The pasted name Welcome is
// already taken there and becomes "Welcome 01", while Ready is free and stays as it is.
TEST(ScreenList, PasteGoesBeforeTheFocusedSelectedRowAndRenamesTakenNames)
{
    CPMRScreenList source = screensNamed({"Welcome", "Ready"});
    ScreenListModel from(source);
    from.StartHistory();
    // Copying works on the selection, so both rows have to be selected before the text is taken.
    from.SelectAll();
    const std::string text = from.CopyText();
    ASSERT_NE(text.find("<PMR7_CB_SCREENS>"), std::string::npos);

    struct Case
    {
        // With no selection the pasted rows go to the end. Otherwise the first of them takes the
        // index of the focused row, which moves down with the rows below it: focus 1 puts them at
        // rows 1 and 2 and Finish at row 3.
        int focused; // -1: no selection
        Names expected;
        // After the paste the selection is the pasted rows, not the row that marked the place.
        std::vector<int> selected;
    };
    const Case cases[] = {
        {-1, {"Welcome", "Finish", "Welcome 01", "Ready"}, {2, 3}},
        {1, {"Welcome", "Welcome 01", "Ready", "Finish"}, {1, 2}},
        {0, {"Welcome 01", "Ready", "Welcome", "Finish"}, {0, 1}},
    };
    for (const Case &c : cases) {
        CPMRScreenList target = screensNamed({"Welcome", "Finish"});
        ScreenListModel list(target);
        list.StartHistory();
        // The row is both selected and focused here, as the place of insertion depends on the two
        // together. For -1 the model is left with neither.
        if (c.focused >= 0) {
            list.Rows().setSelected(c.focused, true);
            list.Rows().setFocused(c.focused);
        }
        // The return value is the number of screens pasted, which the next test relies on to tell
        // a refused text from an accepted one.
        EXPECT_EQ(list.Paste(text), 2);
        EXPECT_EQ(namesOf(target), c.expected) << c.focused;
        EXPECT_EQ(list.Rows().selectedRows(), c.selected) << c.focused;
        EXPECT_TRUE(list.CanUndo()) << "a paste takes a checkpoint";
        // Both pasted rows go in a single undo step, and the redo brings them back under their new
        // names, without renaming them a second time.
        ASSERT_TRUE(list.UndoStep());
        EXPECT_EQ(namesOf(target), (Names{"Welcome", "Finish"}));
        ASSERT_TRUE(list.RedoStep());
        EXPECT_EQ(namesOf(target), c.expected);
    }
}

TEST(ScreenList, ClipboardTextThatIsNotScreensPastesNothing)
{
    // In order: no text, the marker word without its brackets, elements that are never closed,
    // well-formed text under another root, and the right root around a screen whose type is 7.
    for (const char *text : {"", "PMR7_CB_SCREENS", "<PMR7_CB_SCREENS><Screen>",
                             "<PMR7_CB_FILES><Screen><Type>100</Type></Screen></PMR7_CB_FILES>",
                             "<PMR7_CB_SCREENS><Screen><Type>7</Type><Name>x</Name></Screen>"
                             "</PMR7_CB_SCREENS>"}) {
        CPMRScreenList read;
        EXPECT_FALSE(ReadClipboardScreens(text, read).ok()) << text;
        // A failed read leaves no partly read screens behind in the caller's list.
        EXPECT_TRUE(read.empty());
        CPMRScreenList target = screensNamed({"A"});
        ScreenListModel list(target);
        list.StartHistory();
        EXPECT_EQ(list.Paste(text), 0);
        EXPECT_EQ(target.size(), 1u);
        // A refused paste must take no checkpoint, or the user would get an undo step that changes
        // nothing.
        EXPECT_FALSE(list.CanUndo());
    }
}

TEST(ScreenList, ADroppedRowEndsWhereTheDropPutItAndTakesACheckpoint)
{
    // The drop position comes first, the dragged row second. The position is counted while the
    // dragged row is still in its place. Taking row 0 out moves the later rows up by one, so
    // position 3 becomes row 2. Dragging row 3 up to position 0 shifts nothing before the target,
    // so it stays 0.
    EXPECT_EQ(droppedRowIndex(3, 0), 2);
    EXPECT_EQ(droppedRowIndex(0, 3), 0);
    CPMRScreenList target = screensNamed({"A", "B", "C", "D"});
    ScreenListModel list(target);
    // The history begins with a snapshot of the list as it is now. Without this call before the
    // first change there would be no state for the undo to return to.
    list.StartHistory();
    // Row 0 dragged to position 3 ends at row 2.
    ASSERT_TRUE(list.MoveDropped(3, 0));
    EXPECT_EQ(namesOf(target), (Names{"B", "C", "A", "D"}));
    // The selection follows the dragged screen to its final row, not to the drop position 3.
    EXPECT_EQ(list.Rows().selectedRows(), std::vector<int>{2});
    ASSERT_TRUE(list.UndoStep());
    EXPECT_EQ(namesOf(target), (Names{"A", "B", "C", "D"}));
    // Undo goes back to an earlier snapshot, so the opening one can't be undone and the call
    // returns false.
    EXPECT_FALSE(list.UndoStep()) << "one snapshot left";
}

TEST(ScreenList, EveryChangeTakesACheckpointNewScreensIncluded)
{
    CPMRScreenList target = screensNamed({"A", "B"});
    ScreenListModel list(target);
    list.StartHistory();
    // The snapshot taken by StartHistory doesn't count as a change, so undo is still disabled. It
    // becomes available with the first checkpoint.
    EXPECT_FALSE(list.Commands(false).undo);
    ASSERT_TRUE(list.AddNewScreen(165, "Screen ID", nullptr));
    EXPECT_EQ(namesOf(target), (Names{"A", "B", "Screen ID"}));
    EXPECT_EQ(target.back()->m_Type, 165);
    EXPECT_TRUE(list.Commands(false).undo);
    ASSERT_TRUE(list.UndoStep());
    EXPECT_EQ(namesOf(target), (Names{"A", "B"}));
    ASSERT_TRUE(list.RedoStep());
    EXPECT_EQ(namesOf(target), (Names{"A", "B", "Screen ID"}));

    // Clears whatever selection the steps above have left, so that the commands below are judged
    // for row 0 alone.
    list.SelectNone();
    list.Rows().setSelected(0, true);
    list.Rows().setFocused(0);
    // Row 0 has nothing above it, so it can only go down.
    EXPECT_FALSE(list.Commands(false).moveUp);
    EXPECT_TRUE(list.Commands(false).moveDown);
    ASSERT_TRUE(list.MoveDown());
    EXPECT_EQ(namesOf(target), (Names{"B", "A", "Screen ID"}));
    // The selection moved along with A to row 1, so this removes A and not B, which now stands in
    // row 0 where the selection was set.
    ASSERT_TRUE(list.RemoveSelected());
    EXPECT_EQ(namesOf(target), (Names{"B", "Screen ID"}));
    // The first step back undoes the removal and gives B, A, Screen ID. The second undoes the
    // move, which shows that the two were recorded as separate checkpoints.
    ASSERT_TRUE(list.UndoStep());
    ASSERT_TRUE(list.UndoStep());
    EXPECT_EQ(namesOf(target), (Names{"A", "B", "Screen ID"}));
}

// Commands derives the enabled state of each command from the rows and from its argument, which
// decides about paste: the same unselected list allows paste with true and refuses it with false.
TEST(ScreenList, CommandsFollowTheSelection)
{
    CPMRScreenList target = screensNamed({"A", "B", "C"});
    ScreenListModel list(target);
    list.StartHistory();
    ScreenListCommands none = list.Commands(false);
    // The flags are joined with "or" inside EXPECT_FALSE, so a single one that is set fails the
    // check. The "and" under EXPECT_TRUE further down demands that each one is set.
    EXPECT_FALSE(none.remove || none.properties || none.copy || none.preview || none.selectNone);
    EXPECT_TRUE(none.selectAll);
    EXPECT_FALSE(none.paste);
    EXPECT_TRUE(list.Commands(true).paste);
    list.SelectAll();
    ScreenListCommands all = list.Commands(false);
    EXPECT_TRUE(all.remove && all.copy && all.selectNone);
    // With all three rows selected nothing is left to select and no row can move, and the commands
    // for one screen are off.
    EXPECT_FALSE(all.selectAll || all.properties || all.moveUp || all.moveDown || all.single);
    EXPECT_EQ(list.CellText(2, 0), "C");
    // Column 0 shows the name of the screen, column 1 the name of its type.
    EXPECT_EQ(list.CellText(2, 1), target[2]->GetScreenTypeName());
}

// Writes a gallery entry with one screen and creates the folders above it. A null visibility
// leaves its element out altogether, which is not the same as a mask of 0. The name goes into the
// XML as it is, so it must contain no markup characters.
void writeEntry(const std::string &path, const char *name, const char *visibility)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string text = std::string("<PMR7ScreenData><Name>") + name
                       + "</Name><Description>About " + name + "</Description>";
    if (visibility)
        text += std::string("<GalleryVisiblity>") + visibility + "</GalleryVisiblity>";
    text += "<Screen><Type>100</Type><Name>x</Name></Screen></PMR7ScreenData>";
    test::writeBytes(path, text);
}

// Keeps the order of the scan, so that a comparison also checks the sorting.
std::vector<std::string> entryNames(const std::vector<GalleryEntry> &entries)
{
    std::vector<std::string> names;
    for (const GalleryEntry &entry : entries)
        names.push_back(entry.name);
    return names;
}

// An entry is offered when its visibility shares a bit with the mask asked for. Welcome has 3 (1 +
// 2), Progress 48 (16 + 32) and alpha 15 (1 + 2 + 4 + 8), so a mask of 16 finds Progress and
// passes over alpha.
TEST(Gallery, OffersEachEntryInTheListsOfItsVisibilitySorted)
{
    TempDir dir;
    const std::string program = dir.file("program"), common = dir.file("common");
    writeEntry(program + "/Welcome/Welcome.dat", "Welcome", "3");
    writeEntry(program + "/Progress/Progress.dat", "Progress", "48");
    // Without a visibility the entry appears in no list, not even under the mask 63 with its six
    // bits.
    writeEntry(program + "/Hidden/Hidden.dat", "Hidden", nullptr);
    // Lies two folders deep under a file name that differs from its folder, so the scan must go
    // down through subfolders. Its small first letter also tests the sorting: alpha has to come
    // before Welcome, although by character code "a" follows "W".
    writeEntry(common + "/deep/er/alpha.dat", "alpha", "15");
    // Has every bit of the mask but an empty name, and is offered nowhere.
    writeEntry(common + "/Nameless/Nameless.dat", "", "63");
    // A file that can't be parsed and one with another root element are passed over without
    // spoiling the rest of the scan.
    test::writeBytes(common + "/broken.dat", "<PMR7ScreenData><Name>");
    test::writeBytes(common + "/other.dat", "<Other><Name>Other</Name></Other>");
    // The last folder doesn't exist. It must add nothing and must not stop the two others from
    // being read.
    const std::vector<std::string> folders = {program, common, dir.file("missing")};
    struct Case
    {
        int mask;
        Names expected;
    };
    const Case cases[] = {
        {kGalleryBeforeInstalling, {"alpha", "Welcome"}},
        {kGalleryAfterInstalling, {"alpha", "Welcome"}},
        {kGalleryBeforeUninstalling, {"alpha"}},
        {progressPageMask(false), {"Progress"}},
        {progressPageMask(true), {"Progress"}},
        {63, {"alpha", "Progress", "Welcome"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(entryNames(ScanGallery(folders, c.mask)), c.expected) << c.mask;
    // The two progress pages use different bits, so an entry needs 16 + 32 = 48 to be offered on
    // both.
    EXPECT_EQ(progressPageMask(false), 16);
    EXPECT_EQ(progressPageMask(true), 32);
}

// A shared gallery's entry that is another user's link to the author's
// private screen is passed over and told, naming the link and its owner;
// the author's own link in it is offered.
TEST(Gallery, AnEntryThroughAnotherUsersLinkIsPassedOverAndTold)
{
    TempDir dir;
    // The original lies in "made", which is not scanned, so an entry named Secret can only come
    // from a link in the team folder.
    writeEntry(dir.file("made/Secret.dat"), "Secret", "3");
    test::LinkedPrivateFile linked;
    std::string why;
    // The links may be impossible to set up on the machine or for the account that runs the test.
    // The test is then skipped with the reason instead of failing.
    if (!test::linkPrivateFileIntoTeamFolder(dir.path(), "Secret.dat",
                                             test::readBytes(dir.file("made/Secret.dat")), linked,
                                             why))
        GTEST_SKIP() << why;
    RecordingInteraction interaction;
    // The scan reports through the current user interaction, so the recording one must be in place
    // before ScanGallery runs.
    ScopedUserInteraction scope(interaction);
    const std::vector<GalleryEntry> entries = ScanGallery({dir.file("team")}, 63);
    EXPECT_EQ(entryNames(entries), Names{"Secret"});
    ASSERT_EQ(entries.size(), 1u);
    // The entry carries the path of the link, not that of the file it leads to.
    EXPECT_EQ(entries[0].path, linked.ownLink);
    // Exactly one message: the link that is offered must not be reported as well.
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text,
              "Skipped a link: " + linked.othersLink + " (" + linked.refusal + ")");
}

// The product's own gallery: each progress page offers the progress screens
// of its phase, Custom Progress on both, the plain Custom screen on neither.
TEST(Gallery, BothProgressPagesOfferTheProductsCustomProgressScreen)
{
    // Reads the screens from the build folder, so the build must have put them there before the
    // test runs.
    const std::vector<std::string> folders = {PELLMOOR_BINARY_DIR "/data/Screens"};
    const struct
    {
        bool uninstall;
        // The whole list is compared, so adding a progress screen to the data or renaming one
        // means changing the lists here too.
        Names expected;
    } cases[] = {
        {false, {"Custom Progress", "Installing", "Progress Bars", "Scrolling Text Progress"}},
        {true, {"Custom Progress", "Progress Bars", "Scrolling Text Progress", "Uninstalling"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entryNames(ScanGallery(folders, progressPageMask(c.uninstall))), c.expected)
            << (c.uninstall ? "while uninstalling" : "while installing");
}

TEST(Gallery, RefusesNamesThatAreNoFolderOfTheGallery)
{
    struct Case
    {
        const char *name;
        const char *message; // null: accepted
    };
    // The cases cover four outcomes. Spaces and dots inside a name are accepted, an empty name has
    // its own message, and the separators, colon and bar are bad characters. Names of dots or
    // spaces alone, or ending in one, are reserved, as Windows drops such an ending and would use
    // another folder. "..\x" starts with dots but gets the message for its backslash, so the
    // characters are judged first.
    const Case cases[] = {
        {"My Screen", nullptr},
        {"Screen v1.2 final", nullptr},
        {"", kEnterScreenName},
        {"a:b", kBadNameCharacters},
        {"a/b", kBadNameCharacters},
        {"..\\x", kBadNameCharacters},
        {"x|y", kBadNameCharacters},
        {".", kReservedName},
        {"..", kReservedName},
        {"name.", kReservedName},
        {"name ", kReservedName},
        {"   ", kReservedName},
    };
    for (const Case &c : cases) {
        const Status status = CheckGalleryEntryName(c.name);
        EXPECT_EQ(status.ok(), c.message == nullptr) << '"' << c.name << '"';
        if (c.message) {
            EXPECT_EQ(status.message(), c.message) << '"' << c.name << '"';
        }
    }
}

// A project of two languages, English (the default) and French.
struct TwoLanguages
{
    // Gives the installed languages and the project the same two maps, each list with its own
    // objects. Their order matters: the tests reach English as language 0 and French as language
    // 1.
    TwoLanguages()
    {
        for (CPMRLanguageMapList *list : std::initializer_list<CPMRLanguageMapList *>{
                 &installed.GetMaps(), &project}) {
            for (auto [name, primary] : {std::pair{"English", 9}, std::pair{"French", 12}}) {
                auto map = std::make_unique<CPMRLanguageMap>();
                map->m_name = name;
                map->m_primary = primary;
                map->m_secondary = {1};
                // True for the primary id 9 alone, so each list has exactly one default language.
                map->m_default = primary == 9;
                list->push_back(std::move(map));
            }
        }
        services.installed = &installed;
    }
    CPMRLanguageMapManager installed;
    CPMRLanguageMapList project;
    test::FakeProjectServices services;
    // Declared last so that it is destroyed first, while the services and the installed languages
    // they point to still exist.
    ScopedScreenProjectServices scope{services};

    // SyncLanguages gives the screen a language file for every map of the project. A screen made
    // without this step has no French strings to export or merge.
    std::unique_ptr<CPMRScreenBase> screen()
    {
        auto made = CreateScreenOfType(100, 0);
        made->m_Name = "Welcome";
        made->SyncLanguages(&project);
        return made;
    }
};

// Follows one entry through saving, reading back and scanning, then checks that two failing saves
// leave the screen as the good one left it.
TEST(Gallery, SavesAnEntryThatTheGalleryOffersAndChangesTheScreenAfterwards)
{
    TempDir dir;
    TwoLanguages languages;
    auto screen = languages.screen();
    // The 0 is the visibility mask. The last value tells whether the screen takes the name of the
    // entry: with false m_Name stays "Welcome" and m_TemplateName alone changes.
    GalleryEntryRequest request{dir.file("gallery"), "Greeting", "Greets.", 0, false};
    const GalleryEntryResult saved = SaveGalleryEntry(*screen, request);
    ASSERT_TRUE(saved.status.ok()) << saved.status.message();
    EXPECT_TRUE(saved.failedLanguageFiles.empty());
    EXPECT_EQ(screen->m_TemplateName, "Greeting");
    EXPECT_EQ(screen->m_Name, "Welcome");
    // The strings go beside the entry, one file for each language, named after the language map.
    EXPECT_TRUE(std::filesystem::exists(dir.file("gallery/Greeting/English.xml")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("gallery/Greeting/French.xml")));
    GalleryEntry entry;
    ASSERT_TRUE(ReadGalleryEntry(dir.file("gallery/Greeting/Greeting.dat"), entry));
    EXPECT_EQ(entry.name, "Greeting");
    EXPECT_EQ(entry.description, "Greets.");
    // A mask of 0 would offer the entry nowhere, so it is saved as 1 + 2 + 4 + 8 = 15. The scan
    // with mask 1 below can therefore find it.
    EXPECT_EQ(entry.visibility, 15) << "no list ticked: the four lists";
    EXPECT_EQ(entryNames(ScanGallery({dir.file("gallery")}, 1)), Names{"Greeting"});

    // A refused name or a gallery that cannot be written leaves the screen.
    for (GalleryEntryRequest bad : {GalleryEntryRequest{dir.file("gallery"), "..", "", 1, true},
                                    GalleryEntryRequest{dir.file("file/x"), "New", "", 1, true}}) {
        // Makes "file" a plain file, so that the second request, whose gallery would be a folder
        // inside it, can't be created. Both requests ask for the screen to be renamed, and the
        // name must still be "Welcome" after the failure.
        test::writeBytes(dir.file("file"), "a file, not a folder");
        const GalleryEntryResult failed = SaveGalleryEntry(*screen, bad);
        EXPECT_FALSE(failed.status.ok()) << bad.name;
        EXPECT_EQ(screen->m_Name, "Welcome");
        EXPECT_EQ(screen->m_TemplateName, "Greeting");
    }
}

// The mask 48 holds the bits of both progress pages, 16 and 32. Saving with it switches the screen
// itself to the while-installing mode, and the mask is stored as given.
TEST(Gallery, AProgressScreenSavedForTheWhileListsIsSavedInWhileMode)
{
    TempDir dir;
    auto screen = CreateScreenOfType(130, 0);
    screen->m_Name = "Installing";
    GalleryEntryRequest request{dir.file("gallery"), "Copying", "", 48, true};
    ASSERT_TRUE(SaveGalleryEntry(*screen, request).status.ok());
    EXPECT_EQ(screen->m_Name, "Copying") << "the progress page names the screen after it";
    EXPECT_EQ(screen->IsWhileInstallingMode(), 1);
    GalleryEntry entry;
    ASSERT_TRUE(ReadGalleryEntry(dir.file("gallery/Copying/Copying.dat"), entry));
    EXPECT_EQ(entry.visibility, 48);
}

TEST(ScreenStrings, ExportAndImportRoundTripAndMerge)
{
    TempDir dir;
    TwoLanguages languages;
    auto screen = languages.screen();
    ASSERT_EQ(screen->GetLanguages().size(), 2u);
    CPMRLanguageFile *french = screen->GetLanguages()[1].get();
    ASSERT_FALSE(french->m_messages.empty());
    // The id is kept to find the message again after the merge. The text is changed before the
    // export, so that the file holds a value the test can recognise.
    const std::string id = french->m_messages.front()->m_id;
    french->m_messages.front()->m_text = "Bonjour";
    const std::string text = ExportScreenStrings(*screen, 1);
    ASSERT_NE(text.find("<ExportedScreenData>"), std::string::npos);
    // The languages have the indexes 0 and 1. An index equal to their count gives an empty text,
    // not an error.
    EXPECT_EQ(ExportScreenStrings(*screen, 2), "");
    ASSERT_TRUE(WriteScreenStrings(dir.file("fr.xml"), text).ok());
    // A folder whose name holds a backslash is where the file goes.
    std::filesystem::create_directories(dir.file("my\\strings"));
    ASSERT_TRUE(WriteScreenStrings(dir.file("my\\strings/fr.xml"), text).ok());
    ScreenStringsFile written;
    EXPECT_TRUE(LoadScreenStrings(dir.file("my\\strings/fr.xml"), written).ok());

    // A failed save keeps the file that was there.
    EXPECT_FALSE(WriteScreenStrings(dir.file("no/such/folder/fr.xml"), text).ok());

    // Makes the screen differ from the file. Without this change the check for "Bonjour" below
    // would pass even if the merge did nothing.
    french->m_messages.front()->m_text = "changed";
    ScreenStringsFile file;
    ASSERT_TRUE(LoadScreenStrings(dir.file("fr.xml"), file).ok());
    EXPECT_EQ(file.screenType, 100u);
    EXPECT_FALSE(IsOtherScreenType(file, *screen));
    // The file's ids the screen lacks are ignored; what the file lacks stays.
    auto extra = std::make_unique<CPMRMessageID>();
    extra->m_id = "NO_SUCH_ID";
    extra->m_text = "x";
    file.table->m_messages.push_back(std::move(extra));
    // Counted before the merge, so that an unknown id added to the screen would show as one
    // message more.
    const std::size_t count = french->m_messages.size();
    // No index is passed: the table carries its own language, and the merge finds the matching one
    // in the screen.
    ASSERT_TRUE(MergeScreenStrings(*screen, *file.table).ok());
    EXPECT_EQ(french->FindMessage(id)->m_text, "Bonjour");
    EXPECT_EQ(french->m_messages.size(), count);
    EXPECT_EQ(french->FindMessage("NO_SUCH_ID"), nullptr);

    auto other = CreateScreenOfType(165, 0);
    EXPECT_TRUE(IsOtherScreenType(file, *other));
    // A file type of 0 names no screen type, so the check no longer reports a mismatch, even for
    // this screen of type 165.
    file.screenType = 0;
    EXPECT_FALSE(IsOtherScreenType(file, *other));
    // A language the screen does not have is named and changes nothing.
    EXPECT_EQ(MergeScreenStrings(*other, *file.table).message(),
              "Cannot import messages. Your project does not include support for: French");
}

TEST(ScreenStrings, AnUnreadableImportSaysSo)
{
    TempDir dir;
    struct Case
    {
        const char *text; // null: no file
        const char *message;
    };
    // The first three can't be loaded as an export: no file, no XML, another root. The last has
    // the right root and a screen type but no string table, and gets the message for an invalid
    // file.
    const Case cases[] = {
        {nullptr, "Failed to load language file: "},
        {"not xml <", "Failed to load language file: "},
        {"<Other/>", "Failed to load language file: "},
        {"<ExportedScreenData><ScreenType>100</ScreenType></ExportedScreenData>",
         "Invalid language file: "},
    };
    for (const Case &c : cases) {
        const std::string path = dir.file("strings.xml");
        // Removes the file of the case before, as the null case needs a path without a file.
        // Removing a file that isn't there is no error.
        std::filesystem::remove(path);
        if (c.text)
            test::writeBytes(path, c.text);
        ScreenStringsFile file;
        const Status status = LoadScreenStrings(path, file);
        EXPECT_EQ(status.message(), c.message + path);
        // Each failure leaves the table null, so a caller has to check the status before using it.
        EXPECT_EQ(file.table, nullptr);
    }
}

TEST(Gallery, ALanguageFileNamedOutsideTheEntryIsNotWritten)
{
    TempDir dir;
    TwoLanguages languages;
    auto screen = languages.screen();
    CPMRLanguageFile *french = screen->GetLanguages()[1].get();
    // From the folder gallery/Entry this name would lead two levels up, to Escaped.xml beside the
    // gallery folder. The checks at the end look there and one level up.
    french->m_map.m_name = "../../Escaped";
    const GalleryEntryResult saved =
        SaveGalleryEntry(*screen, {dir.file("gallery"), "Entry", "", 1, false});
    // A language file that fails doesn't fail the entry. It is reported by name in
    // failedLanguageFiles, and the English one is still written.
    ASSERT_TRUE(saved.status.ok());
    ASSERT_EQ(saved.failedLanguageFiles.size(), 1u);
    EXPECT_NE(saved.failedLanguageFiles[0].find("Escaped"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.file("gallery/Entry/English.xml")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Escaped.xml")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("gallery/Escaped.xml")));
}

TEST(ScreenStrings, AnExportReplacesAReadOnlyFileAndAFailedOneKeepsIt)
{
    TempDir dir;
    TwoLanguages languages;
    auto screen = languages.screen();
    const std::string text = ExportScreenStrings(*screen, 0);
    const std::string path = dir.file("en.xml");
    test::writeBytes(path, "old");
    // An ordinary user can't open this file for writing, so the export has to succeed without
    // writing into it as it stands.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    ASSERT_TRUE(WriteScreenStrings(path, text).ok());
    EXPECT_NE(test::readBytes(path).find("<ExportedScreenData>"), std::string::npos);
    // Text that is no exported file is never written over it.
    EXPECT_FALSE(WriteScreenStrings(path, "<broken").ok());
    // The earlier export is still there in full form, as the broken text is refused before it can
    // reach the file.
    EXPECT_NE(test::readBytes(path).find("<ExportedScreenData>"), std::string::npos);
}

} // namespace
} // namespace pm

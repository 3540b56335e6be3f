// The item lists of the Buttons, Check Boxes, Radio Buttons, Combo Boxes and
// Edit Fields pages without a window: numbers and limits, the records' forms,
// Add, Delete, Move, Properties, Copy and Paste with every language's texts,
// undo, the options and the Radio Buttons page's default choice.

#include "desktop/screens/properties/core/items/EditFieldDialog.h"
#include "desktop/screens/properties/core/items/ItemListEditor.h"
#include "desktop/screens/properties/core/items/RadioButtonsEditor.h"

#include "foundation/text/ClipboardText.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/MemoryFile.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/screens/ScreenFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace pm;

namespace {

// Primary language numbers, as a table holds them in m_primary. The pasted XML further down writes
// German as a Primary element with the text 7, so that text and kGerman have to agree.
constexpr int kEnglish = 9;
constexpr int kGerman = 7;

// Adds one language table to the screen, filled with the screen's own default messages, so both
// languages start from the same texts. Only the English table is marked as the default one.
void addItemListLanguage(CPMRScreenBase &screen, const char *name, int primary)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = name;
    table->m_map.m_primary = primary;
    table->m_map.m_default = primary == kEnglish;
    // The table has to be filled before AddLanguage: the move hands its ownership to the screen
    // and leaves the local pointer null.
    screen.GetDefaultMessages(table->m_messages);
    screen.AddLanguage(std::move(table));
}

// A screen of the member's type with no items, in English and German.
template <class Traits>
std::unique_ptr<typename Traits::Screen> emptyScreen()
{
    std::unique_ptr<CPMRScreenBase> made = CreateScreenOfType(Traits::kTypeCode, 0);
    auto *typed = dynamic_cast<typename Traits::Screen *>(made.get());
    if (!typed)
        return nullptr;
    // Ownership moves only once the cast has succeeded. On a wrong type the function returns
    // earlier, and made still deletes the screen.
    made.release();
    std::unique_ptr<typename Traits::Screen> screen(typed);
    // Both the list of numbers and the count are reset, so an editor opened on this screen starts
    // without rows whatever the factory put there.
    screen->ClearItemNumbers();
    screen->m_ItemCount = 0;
    addItemListLanguage(*screen, "English", kEnglish);
    addItemListLanguage(*screen, "German", kGerman);
    // English is selected last. The tests rely on it: what a dialog or the page reads without
    // choosing a language is the English text.
    screen->m_LanguageManager.SelectLanguage(kEnglish, {});
    return screen;
}

// Reads one message of item n in a given language. Item numbers count from 0 and message ids from
// 1, so n = 2 asks for the id ending in 03. The format argument is an index into messageFormats().
// The language selected before is put back, so a check does not change the state under test.
template <class Traits>
std::string textOf(typename Traits::Screen &screen, int language, int n, std::size_t format = 0)
{
    CStaticLanguageManager &manager = screen.m_LanguageManager;
    CPMRLanguageFile *selected = manager.GetSelectedLanguage();
    manager.SelectLanguage(language, {});
    // The text is copied while the asked language is still selected; switching back first would
    // read the other language.
    const std::string text =
        manager.GetMessage(FormatMessageId(Traits::messageFormats()[format], n + 1));
    manager.SelectLanguageFile(selected);
    return text;
}

// The counterpart of textOf: writes one message of item n directly to the language table, past the
// editor, and selects the former language again. Because the editor is not told, such a write is
// no undo step of its own.
template <class Traits>
void setText(typename Traits::Screen &screen, int language, int n, const std::string &text,
             std::size_t format = 0)
{
    CStaticLanguageManager &manager = screen.m_LanguageManager;
    CPMRLanguageFile *selected = manager.GetSelectedLanguage();
    manager.SelectLanguage(language, {});
    manager.SetMessage(FormatMessageId(Traits::messageFormats()[format], n + 1), text);
    manager.SelectLanguageFile(selected);
}

// An item dialog that types the label in English, switches to German (which
// stores it) and types the German label; OK or Cancel as asked.
template <class Traits>
auto typingDialog(const std::string &english, const std::string &german, bool ok)
{
    // The strings are captured by value because the dialog runs after typingDialog has returned.
    // Each message format of the item gets the same text, so a test can check them all in one
    // loop.
    return [=](typename Traits::Screen &screen, typename Traits::Record &record) {
        for (std::size_t f = 0; f < Traits::messageFormats().size(); ++f) {
            setText<Traits>(screen, kEnglish, record.m_ID, english, f);
            setText<Traits>(screen, kGerman, record.m_ID, german, f);
        }
        // The texts are already in the language tables by now, whatever the result is. With ok
        // false it is therefore the editor that has to bring the old texts back.
        return ok;
    };
}

// A dialog that changes nothing and is closed with OK, for tests that only need an item to exist.
template <class Traits>
auto okDialog()
{
    return [](typename Traits::Screen &, typename Traits::Record &) { return true; };
}

// The numbers as the screen lists them. Tests compare them with rowNumbers, which reads the
// editor's rows, to show that a change reached both without a Save.
std::vector<int> numbersOf(const MultiItemScreen &screen) { return screen.GetListedItems(); }

template <class Editor>
std::vector<int> rowNumbers(const Editor &editor)
{
    std::vector<int> numbers;
    for (const auto &item : editor.Items())
        numbers.push_back(item->m_ID);
    return numbers;
}

// What each member maps item number 2 to.
template <class Traits>
struct Expected;

// The expected values are written out rather than built from the Traits, so a wrong format or base
// number there cannot confirm itself. Item number 2 is the third item, hence the 03 in each name.
template <>
struct Expected<ButtonItems>
{
    static constexpr int limit = 6, controlId = 123;
    static constexpr const char *constant = "CTRL_BUTTON_03";
    static std::vector<std::string> ids()
    {
        return {"IDS_CTRL_BUTTON_03", "IDS_CTRL_STATICTEXT_LABEL_03"};
    }
};
template <>
struct Expected<CheckBoxItems>
{
    static constexpr int limit = 32, controlId = 1302;
    static constexpr const char *constant = "CTRL_CHECK_BOX_03";
    static std::vector<std::string> ids() { return {"IDS_CTRL_CHECK_BOX_03"}; }
};
template <>
struct Expected<RadioButtonItems>
{
    // Item 2 has control 606, so item 1 has 605. The test of the default choice uses that number
    // directly.
    static constexpr int limit = 32, controlId = 606;
    static constexpr const char *constant = "CTRL_RADIO_BUTTON_03";
    static std::vector<std::string> ids() { return {"IDS_CTRL_RADIO_BUTTON_03"}; }
};
template <>
struct Expected<ComboBoxItems>
{
    // The smallest limit of the five members. Tests that add or paste several items have to allow
    // for a list that is full after four.
    static constexpr int limit = 4, controlId = 504;
    static constexpr const char *constant = "CTRL_COMBOBOX_03";
    static std::vector<std::string> ids()
    {
        return {"IDS_CTRL_STATICTEXT_LABEL_03", "IDS_CTRL_COMBOBOX_03_DEFAULT",
                "IDS_CTRL_COMBOBOX_03_ITEMS"};
    }
};
template <>
struct Expected<EditFieldItems>
{
    static constexpr int limit = 32, controlId = 823;
    static constexpr const char *constant = "CTRL_EDIT_03";
    static std::vector<std::string> ids()
    {
        // The order is that of messageFormats(), and the position is what textOf and setText take
        // as format. The mask id is at index 3, which the dialog test at the end passes as a bare
        // number.
        return {"IDS_CTRL_STATICTEXT_LABEL_03", "IDS_CTRL_BUTTON_03", "IDS_CTRL_EDIT_03",
                "IDS_CTRL_EDIT_MASK_03", "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_03"};
    }
};

// The fixture for tests that run once for each of the five members. Every test gets its own empty
// screen and its own memory clipboard, so nothing copied in one test can be pasted in another.
template <class Traits>
class ItemMember : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = emptyScreen<Traits>();
        // A failed assertion in SetUp keeps the test body from running, so the tests can use the
        // screen without checking the pointer again.
        ASSERT_NE(screen, nullptr);
    }
    ScopedClipboard clipboardInUse{clipboard};
    MemoryClipboard clipboard;
    std::unique_ptr<typename Traits::Screen> screen;
};

using Members =
    ::testing::Types<ButtonItems, CheckBoxItems, RadioButtonItems, ComboBoxItems, EditFieldItems>;
TYPED_TEST_SUITE(ItemMember, Members);

TYPED_TEST(ItemMember, MapsNumbersToControlsConstantsAndMessageIds)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    EXPECT_EQ(Traits::kLimit, Expected<Traits>::limit);
    EXPECT_EQ(Editor::ControlId(2), Expected<Traits>::controlId);
    EXPECT_EQ(Editor::LuaConstant(2), Expected<Traits>::constant);
    std::vector<std::string> ids;
    for (const std::string &format : Traits::messageFormats())
        ids.push_back(FormatMessageId(format, 3));
    EXPECT_EQ(ids, Expected<Traits>::ids());

    // Every number up to the limit can be added, each with its control.
    Editor editor(this->screen.get());
    // ASSERT stops at the first refused Add, and the streamed index tells at which number the list
    // was cut short.
    for (int i = 0; i < Traits::kLimit; ++i)
        ASSERT_TRUE(editor.Add(okDialog<Traits>())) << i;
    EXPECT_FALSE(editor.CanAdd());
    EXPECT_FALSE(editor.Add(okDialog<Traits>())) << "no item past the limit";
    EXPECT_EQ(editor.RowCount(), Traits::kLimit);
    // Row 2 shows item 2 here because each Add took the lowest free number and went to the end, so
    // rows and numbers run alike.
    EXPECT_EQ(editor.CellText(2, "ID"), Expected<Traits>::constant);
    EXPECT_EQ(this->screen->m_ItemCount, Traits::kLimit);
    EXPECT_NE(this->screen->FindControlById(Editor::ControlId(2)), nullptr);
    // With every number taken there is no free one, and -99 is the answer. New records carry the
    // same value as their ID, and it is also the default selection that stands for NONE.
    EXPECT_EQ(editor.FindFreeItemNumber(), -99);
}

TYPED_TEST(ItemMember, WritesItemsToTheScreenAndLoadsThemBack)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    {
        // The first editor lives only in this block. The second one further down can therefore
        // know the order and the flags only from what was saved to the screen.
        Editor editor(this->screen.get());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(editor.Add(okDialog<Traits>()));
        // The rows are 0, 1, 2. Moving the last one up gives 0, 2, 1, an order that differs from
        // the sorted one, so a load that sorted by number would be noticed.
        editor.Select({2}, 2);
        ASSERT_TRUE(editor.MoveUp());
        editor.Select({0}, 0);
        ASSERT_TRUE(editor.Properties([](typename Traits::Screen &, typename Traits::Record &r) {
            r.m_Enabled = 0;
            r.m_Visible = 0;
            return true;
        }));
        ASSERT_TRUE(editor.Save().ok());
    }
    EXPECT_EQ(numbersOf(*this->screen), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(this->screen->FindControlById(Editor::ControlId(0))->m_Visible, 0);
    Editor again(this->screen.get());
    EXPECT_EQ(rowNumbers(again), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(again.Items()[0]->m_Enabled, 0);
    // Row 1 is item 2, which the Properties dialog did not touch. It shows that the cleared flags
    // stayed with item 0 and did not follow a row position.
    EXPECT_EQ(again.Items()[1]->m_Visible, 1);
    EXPECT_EQ(again.CellText(1, "ID"), Editor::LuaConstant(2));
}

TYPED_TEST(ItemMember, PastesIntoTheSameScreenUnderFreeNumbersWithEveryLanguagesTexts)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    Editor editor(this->screen.get());
    ASSERT_TRUE(editor.Add(typingDialog<Traits>("first", "erste", true)));
    ASSERT_TRUE(editor.Add(typingDialog<Traits>("second", "zweite", true)));
    editor.SelectAll();
    ASSERT_TRUE(editor.Copy());
    EXPECT_TRUE(editor.CanPaste());
    // Without a focused row the paste goes to the end. With the selection of SelectAll still in
    // place the position would depend on the focus.
    editor.SelectNone();
    if (Traits::kLimit < 4) {
        GTEST_SKIP();
    }
    // Numbers 0 and 1 are taken, so the copies become 2 and 3. That fills the combo box list
    // exactly, since its limit is 4.
    ASSERT_EQ(editor.Paste(), 2);
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(numbersOf(*this->screen), (std::vector<int>{0, 1, 2, 3}));
    for (std::size_t f = 0; f < Traits::messageFormats().size(); ++f) {
        EXPECT_EQ(textOf<Traits>(*this->screen, kEnglish, 2, f), "first") << f;
        EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 2, f), "erste") << f;
        EXPECT_EQ(textOf<Traits>(*this->screen, kEnglish, 3, f), "second") << f;
        EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 3, f), "zweite") << f;
    }
    // The pasted rows are left selected, and nothing else is, so a following command acts on the
    // copies.
    EXPECT_EQ(editor.Selected(), (std::vector<int>{2, 3}));

    // Pasted before the focused row.
    editor.Select({1}, 1);
    ASSERT_TRUE(editor.Copy());
    editor.Select({1}, 1);
    // The combo boxes are full after the first paste, so nothing more fits and the result is 0.
    // The other members have room for one copy of item 1.
    ASSERT_EQ(editor.Paste(), Traits::kLimit == 4 ? 0 : 1);
    if (Traits::kLimit > 4) {
        // The copy gets the lowest free number, 4, but stands before row 1, where the focus was.
        // Number and position are chosen independently.
        EXPECT_EQ(rowNumbers(editor), (std::vector<int>{0, 4, 1, 2, 3}));
    }
}

// Numbers no screen could have, negative ones among them, take the lowest
// free numbers and never the ID of another control.
TYPED_TEST(ItemMember, PastedNumbersOutOfRangeTakeTheLowestFreeNumbers)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    Editor editor(this->screen.get());
    ASSERT_TRUE(editor.Add(okDialog<Traits>()));
    // kLimit is the first number past the end, and 40 lies above the largest limit, 32. Both could
    // otherwise yield a control ID belonging to something else on the screen.
    for (int wild : {-1, -99, Traits::kLimit, 40, 100000}) {
        typename Traits::Record record;
        Traits::number(record, 0);
        // Only the ID is made wild, after number() has set the record up as item 0. The paste has
        // to choose by the ID and must not trip over the rest.
        record.m_ID = wild;
        CXmlDocument doc;
        doc.AddElement(Traits::kRoot);
        record.SaveXml(doc);
        editor.SelectNone();
        const int before = editor.RowCount();
        // Each round adds a row, so a short list fills up before the values run out. Combo boxes
        // start with one row, take the first three values and stop at four; buttons take all five
        // and end at six.
        if (before >= Traits::kLimit)
            break;
        ASSERT_EQ(editor.PasteText(doc.GetDocument()), 1) << wild;
        const int n = editor.Items().back()->m_ID;
        // The numbers 0 to before - 1 are taken without gaps, so the lowest free number equals the
        // row count before the paste.
        EXPECT_EQ(n, before) << wild;
        EXPECT_EQ(editor.CellText(before, "ID"), Editor::LuaConstant(before));
    }
    const std::vector<int> listed = numbersOf(*this->screen);
    for (int n : listed)
        EXPECT_TRUE(n >= 0 && n < Traits::kLimit) << n;
    // A set drops duplicates, so equal sizes mean that no number was given out twice.
    EXPECT_EQ(std::set<int>(listed.begin(), listed.end()).size(), listed.size());
}

TYPED_TEST(ItemMember, KeepsTwentyFiveUndoStepsOfItemsAndTexts)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    Editor editor(this->screen.get());
    ASSERT_TRUE(editor.Add(typingDialog<Traits>("one", "eins", true)));
    ASSERT_TRUE(editor.Add(okDialog<Traits>()));
    // 24 more changes: moves back and forth.
    for (int i = 0; i < 24; ++i) {
        // Even rounds move row 0 down, odd rounds move row 1 up. Each round thus swaps the same
        // two rows, no move meets the edge of the list, and after 24 rounds the order is 0, 1
        // again.
        editor.Select({i % 2}, i % 2);
        ASSERT_TRUE(i % 2 ? editor.MoveUp() : editor.MoveDown()) << i;
    }
    // Two additions and 24 moves are 26 changes. Only 25 steps are kept, so the oldest one, the
    // first Add, has dropped out.
    EXPECT_EQ(editor.UndoSteps(), 25u);
    int undone = 0;
    while (editor.Undo())
        ++undone;
    EXPECT_EQ(undone, 25);
    // The first change (the first Add) cannot be undone; its text stays.
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{0}));
    EXPECT_EQ(numbersOf(*this->screen), (std::vector<int>{0}));
    EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 0), "eins");
    // The first Redo repeats the oldest change that was undone, the second Add, so item 1 returns
    // before any of the moves.
    EXPECT_TRUE(editor.Redo());
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{0, 1}));
    // This Add comes while 24 moves could still be redone. It has to discard them, since they
    // describe a list that no longer exists.
    EXPECT_TRUE(editor.Add(okDialog<Traits>()) || Traits::kLimit == 2);
    EXPECT_FALSE(editor.CanRedo()) << "a new change forgets what could be redone";
}

TYPED_TEST(ItemMember, UndoOfAPasteBringsBackEveryLanguagesTexts)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    // Item 1 is not listed yet, but its number already has a German text. The paste will overwrite
    // it, so undo has to save texts of numbers that had no row at the time.
    setText<Traits>(*this->screen, kGerman, 1, "vorher");
    Editor editor(this->screen.get());
    ASSERT_TRUE(editor.Add(typingDialog<Traits>("one", "eins", true)));
    editor.SelectAll();
    ASSERT_TRUE(editor.Copy());
    editor.SelectNone();
    ASSERT_EQ(editor.Paste(), 1);
    EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 1), "eins");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{0}));
    EXPECT_EQ(numbersOf(*this->screen), (std::vector<int>{0}));
    // Taking the row away is not enough: the text of the number the paste used has to be the
    // earlier one again, although German was not the selected language.
    EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 1), "vorher");
    EXPECT_EQ(textOf<Traits>(*this->screen, kEnglish, 0), "one");
}

TYPED_TEST(ItemMember, DeleteThenAddReusesTheNumberAndItsTexts)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    Editor editor(this->screen.get());
    ASSERT_TRUE(editor.Add(typingDialog<Traits>("kept", "behalten", true)));
    ASSERT_TRUE(editor.Add(okDialog<Traits>()));
    editor.Select({0}, 0);
    ASSERT_EQ(editor.Delete(), 1);
    // Deleting row 0 removes the item but not its texts; the number merely becomes free, and the
    // next Add picks it as the lowest one.
    EXPECT_EQ(numbersOf(*this->screen), (std::vector<int>{1}));
    EXPECT_EQ(editor.FindFreeItemNumber(), 0);
    std::string seen;
    // The text is read inside the dialog, before anything could have been typed, to show that the
    // user is offered the old label of the reused number.
    ASSERT_TRUE(editor.Add([&](typename Traits::Screen &s, typename Traits::Record &r) {
        seen = s.m_LanguageManager.GetMessage(FormatMessageId(Traits::messageFormats()[0],
                                                              r.m_ID + 1));
        return true;
    }));
    EXPECT_EQ(seen, "kept");
    // Reuse of number 0 does not restore its old place: the new row goes to the end, after item 1.
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{1, 0}));
    EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 0), "behalten");
}

// Cancel drops the texts the dialog stored at its language switches: for a
// new item as for an edited one.
TYPED_TEST(ItemMember, CancelledDialogsLeaveEveryTextAsItWas)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    Editor editor(this->screen.get());
    // The texts are read before the dialog runs because an empty screen already has default
    // messages for item 0. Cancel has to bring back those, not empty texts.
    const std::string english = textOf<Traits>(*this->screen, kEnglish, 0);
    const std::string german = textOf<Traits>(*this->screen, kGerman, 0);
    EXPECT_FALSE(editor.Add(typingDialog<Traits>("typed", "getippt", false)));
    EXPECT_EQ(editor.RowCount(), 0);
    EXPECT_EQ(textOf<Traits>(*this->screen, kEnglish, 0), english);
    EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 0), german);

    ASSERT_TRUE(editor.Add(typingDialog<Traits>("one", "eins", true)));
    editor.Select({0}, 0);
    // The same dialog on an existing item: Cancel has to return to the texts of the accepted Add,
    // not to the defaults from before it.
    EXPECT_FALSE(editor.Properties(typingDialog<Traits>("changed", "anders", false)));
    EXPECT_EQ(textOf<Traits>(*this->screen, kEnglish, 0), "one");
    EXPECT_EQ(textOf<Traits>(*this->screen, kGerman, 0), "eins");
    EXPECT_EQ(editor.Items()[0]->m_ID, 0);
}

// The instruction texts go back under the language they were shown in, even
// when a dialog has since chosen another language.
TYPED_TEST(ItemMember, StoresInstructionsUnderTheLanguageTheyWereTypedIn)
{
    using Traits = TypeParam;
    using Editor = ItemListEditor<Traits>;
    Editor editor(this->screen.get());
    editor.SelectLanguage(kGerman, {});
    // The texts are loaded while German is selected and stored while English is. The result has to
    // go to German all the same, so the language of the load counts and not that of the store.
    InstructionTexts texts = editor.LoadInstructions();
    texts.top = "Oben";
    texts.bottom = "Unten";
    editor.SelectLanguage(kEnglish, {});
    editor.StoreInstructions(texts);
    CStaticLanguageManager &manager = this->screen->m_LanguageManager;
    EXPECT_NE(manager.GetMessage("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Oben");
    // Storing under another language must not change the selection: the page goes on showing
    // English.
    EXPECT_EQ(manager.GetSelectedLanguage()->m_map.m_primary, kEnglish);
    manager.SelectLanguage(kGerman, {});
    EXPECT_EQ(manager.GetMessage("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Oben");
    EXPECT_EQ(manager.GetMessage("IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS"), "Unten");
}

TYPED_TEST(ItemMember, ClipboardTextOfAnotherListIsNotPasted)
{
    using Traits = TypeParam;
    ItemListEditor<Traits> editor(this->screen.get());
    // An empty text, a foreign root, plain text, and a list that breaks off in its first item. The
    // last one begins like the button list, so for the buttons it checks broken XML and for the
    // other members a foreign list.
    for (const char *text : {"", "<PMR7_CB_OTHER><x/></PMR7_CB_OTHER>", "not xml at all",
                             "<PMR7_CB_BUTTONS><ButtonText><ID>0</ID>"}) {
        SetClipboardText(text);
        EXPECT_EQ(editor.Paste(), 0) << text;
    }
    EXPECT_EQ(editor.RowCount(), 0);
}

// --- The records' own forms

template <class Record>
Record archived(Record &record)
{
    // Stores a record to a file in memory and loads it into a fresh one. The storing archive sits
    // in its own block so that it is closed before the file is rewound and read.
    MemoryFile file;
    {
        Archive out(file, Archive::Store);
        record.Serialize(out);
    }
    file.seekToBegin();
    Record back;
    Archive in(file, Archive::Load);
    back.Serialize(in);
    EXPECT_TRUE(in.ok());
    return back;
}

// Writes a record to XML, parses the text again in a second document and loads it from there.
// LoadXml expects the cursor on the item's element, so the two Find calls have to come first.
template <class Record>
Record throughXml(const Record &record, const char *item)
{
    CXmlDocument doc;
    doc.AddElement("Rows");
    record.SaveXml(doc);
    CXmlDocument in(doc.GetDocument());
    in.FindNextElement("Rows");
    in.FindNextChildElement(item);
    Record back;
    // A value that differs from the expected -99. If LoadXml left the ID alone, the check would
    // see 7 instead of passing on the constructor's default.
    back.m_ID = 7;
    EXPECT_TRUE(back.LoadXml(in));
    return back;
}

TEST(ItemRecords, NewRecordsComeBackFromArchiveAndXmlWithIdMinus99)
{
    // archived takes a non-const reference, which a plain temporary cannot bind to. Dereferencing
    // the unique_ptr gives an lvalue, and the object lives until the end of the full expression.
    EXPECT_EQ(archived(*std::make_unique<CRadioElement>()).m_ID, -99);
    EXPECT_EQ(archived(*std::make_unique<CComboElement>()).m_ID, -99);
    EXPECT_EQ(archived(*std::make_unique<CEditElement>()).m_ID, -99);
    EXPECT_EQ(throughXml(CRadioElement{}, "RadioButton").m_ID, -99);
    EXPECT_EQ(throughXml(CComboElement{}, "ComboBox").m_ID, -99);
    EXPECT_EQ(throughXml(CEditElement{}, "EditField").m_ID, -99);

    CComboElement combo;
    combo.m_ID = 3;
    combo.m_Sorted = 1;
    combo.m_Caption = "IDS_CTRL_STATICTEXT_LABEL_04";
    combo.m_Variable = "%Choice%";
    combo.m_Items = "IDS_CTRL_COMBOBOX_04_ITEMS";
    combo.m_Lines = 12;
    combo.m_ComboType = 1;
    // Both forms are checked by the same loop, so a field that one of them forgets or mixes up
    // shows here. The values are mostly distinct so that swapped fields cannot match by chance.
    for (const CComboElement &back : {archived(combo), throughXml(combo, "ComboBox")}) {
        EXPECT_EQ(back.m_ID, 3);
        EXPECT_EQ(back.m_Sorted, 1);
        EXPECT_EQ(back.m_Caption, combo.m_Caption);
        EXPECT_EQ(back.m_Variable, "%Choice%");
        EXPECT_EQ(back.m_Items, combo.m_Items);
        EXPECT_EQ(back.m_Lines, 12);
        EXPECT_EQ(back.m_ComboType, 1);
    }

    CEditElement edit;
    edit.m_ID = 31;
    edit.m_ShowButton = 1;
    edit.m_Visible = 1;
    edit.m_Mask = "IDS_CTRL_EDIT_MASK_32";
    edit.m_InputStyle = 2;
    edit.m_Alignment = 1;
    edit.m_StartNewRow = 1;
    edit.m_Columns = 3;
    for (const CEditElement &back : {archived(edit), throughXml(edit, "EditField")}) {
        EXPECT_EQ(back.m_ID, 31);
        EXPECT_EQ(back.m_ShowButton, 1);
        EXPECT_EQ(back.m_Mask, edit.m_Mask);
        EXPECT_EQ(back.m_InputStyle, 2);
        EXPECT_EQ(back.m_Alignment, 1);
        EXPECT_EQ(back.m_StartNewRow, 1);
        EXPECT_EQ(back.m_Columns, 3);
    }
    CRadioElement radio;
    radio.m_ID = 5;
    radio.m_Visible = 1;
    radio.m_Caption = "IDS_CTRL_RADIO_BUTTON_06";
    for (const CRadioElement &back : {archived(radio), throughXml(radio, "RadioButton")}) {
        EXPECT_EQ(back.m_ID, 5);
        EXPECT_EQ(back.m_Visible, 1);
        // Never set above, so it also has to come back as 0 while Visible comes back as 1: the two
        // flags must not be exchanged.
        EXPECT_EQ(back.m_Enabled, 0);
        EXPECT_EQ(back.m_Caption, radio.m_Caption);
    }
}

// A record reads only its own element, and only what the element holds.
TEST(ItemRecords, ReadOnlyTheirElementAndKeepWhatIsMissing)
{
    // One XML text with what each record should hold afterwards. A value of -1 in lines or columns
    // means that the combo or the edit record is not tried on this text.
    struct Case
    {
        const char *xml;
        int lines;
        int columns;
        bool read;
    };
    // Lines keeps the preset 9 when its element is missing. Columns behaves differently: an edit
    // field read without it gets kDefaultColumns, while a record that was not read at all stays at
    // 0, as the last case shows.
    const Case cases[] = {
        {"<R><ComboBox><ID>1</ID></ComboBox></R>", 9, -1, true},
        {"<R><ComboBox><Lines>40</Lines></ComboBox></R>", 40, -1, true},
        {"<R><EditField><ID>1</ID></EditField></R>", -1, CEditElement::kDefaultColumns, true},
        {"<R><EditField><Columns>2</Columns></EditField></R>", -1, 2, true},
        {"<R><Other><Lines>3</Lines></Other></R>", 9, 0, false},
    };
    for (const Case &c : cases) {
        CXmlDocument doc(c.xml);
        doc.FindNextElement("R");
        // Called without a name, so it steps to whatever child comes first. That is how the
        // element called Other gets in front of the records, which have to refuse it themselves.
        doc.FindNextChildElement();
        CComboElement combo;
        combo.m_Lines = 9;
        CEditElement edit;
        if (c.lines >= 0) {
            EXPECT_EQ(combo.LoadXml(doc), c.read) << c.xml;
            EXPECT_EQ(combo.m_Lines, c.lines) << c.xml;
        }
        if (c.columns >= 0) {
            EXPECT_EQ(edit.LoadXml(doc), c.read) << c.xml;
            EXPECT_EQ(edit.m_Columns, c.columns) << c.xml;
        }
        CRadioElement radio;
        // None of the texts holds a RadioButton element, so the radio record has to refuse all of
        // them.
        EXPECT_EQ(radio.LoadXml(doc), false) << c.xml;
    }
}

// The button element holds a child of its own name: the message id is the
// child's text, never the element's markup.
TEST(ItemRecords, ButtonTextReadsItsOwnChildOfTheSameName)
{
    CXmlDocument doc("<PMR7_CB_BUTTONS><ButtonText><ID>2</ID>"
                     "<StaticText>IDS_CTRL_STATICTEXT_LABEL_03</StaticText>"
                     "<ButtonText>IDS_CTRL_BUTTON_03</ButtonText></ButtonText>"
                     "</PMR7_CB_BUTTONS>");
    doc.FindNextElement("PMR7_CB_BUTTONS");
    // The cursor now stands on the outer ButtonText, the list item. The child of the same name
    // lies one level deeper.
    doc.FindNextChildElement("ButtonText");
    CButtonTextInfo button;
    ASSERT_TRUE(ButtonItems::loadXml(doc, button));
    EXPECT_EQ(button.m_ID, 2);
    EXPECT_EQ(button.m_ButtonText, "IDS_CTRL_BUTTON_03");
    EXPECT_EQ(button.m_StaticText, "IDS_CTRL_STATICTEXT_LABEL_03");
    // The list has one item, so the search fails only if loadXml climbed back out. With the cursor
    // left inside the item, the same call could find the inner ButtonText and a list loop would
    // take it for another item.
    EXPECT_FALSE(doc.FindNextChildElement("ButtonText")) << "the cursor is back on the list";
}

// A clipboard that has neither the screen's language nor a default table
// leaves that language's texts alone; the languages it has are copied.
TEST(ItemPaste, LanguagesTheClipboardLacksKeepTheirTexts)
{
    MemoryClipboard clipboard;
    ScopedClipboard clipboardInUse{clipboard};
    auto screen = emptyScreen<CheckBoxItems>();
    setText<CheckBoxItems>(*screen, kEnglish, 0, "English text");
    ItemListEditor<CheckBoxItems> editor(screen.get());
    // ID 4 is in range and free, so it is kept rather than replaced by 0. Message ids count from
    // 1, so the text of item 4 has the id ending in 05.
    ASSERT_EQ(editor.PasteText("<PMR7_CB_CHECK_BOXES><CheckBox><ID>4</ID></CheckBox>"
                               "<Languages><PMR70Messages><Language><Name>German</Name>"
                               "<Primary>7</Primary></Language><Messages>"
                               "<IDS_CTRL_CHECK_BOX_05>Deutsch</IDS_CTRL_CHECK_BOX_05>"
                               "</Messages></PMR70Messages></Languages>"
                               "</PMR7_CB_CHECK_BOXES>"),
              1);
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{4}));
    editor.SelectAll();
    ASSERT_TRUE(editor.Copy());
    editor.SelectNone();
    // Number 4 is now taken by the item itself, so the copy becomes 0 and its text moves from the
    // id ending in 05 to the one ending in 01. Copy wrote both languages, so the English text set
    // for item 0 at the start is replaced as well.
    ASSERT_EQ(editor.PasteText(clipboard.text()), 1);
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{4, 0}));
    EXPECT_EQ(textOf<CheckBoxItems>(*screen, kGerman, 0), "Deutsch");
    EXPECT_EQ(textOf<CheckBoxItems>(*screen, kEnglish, 0),
              textOf<CheckBoxItems>(*screen, kEnglish, 4));

    // Without the English table and without a default one, English keeps its
    // text.
    setText<CheckBoxItems>(*screen, kEnglish, 1, "English text");
    editor.SelectNone();
    ASSERT_EQ(editor.PasteText("<PMR7_CB_CHECK_BOXES><CheckBox><ID>4</ID></CheckBox>"
                               "<Languages><PMR70Messages><Language><Name>German</Name>"
                               "<Primary>7</Primary></Language><Messages>"
                               "<IDS_CTRL_CHECK_BOX_05>Zwei</IDS_CTRL_CHECK_BOX_05>"
                               "</Messages></PMR70Messages></Languages>"
                               "</PMR7_CB_CHECK_BOXES>"),
              1);
    EXPECT_EQ(rowNumbers(editor), (std::vector<int>{4, 0, 1}));
    // Numbers 4 and 0 are taken, so the item becomes 1. Its German text follows to the new number,
    // while English, which the pasted text has no table for, stays as it was set.
    EXPECT_EQ(textOf<CheckBoxItems>(*screen, kGerman, 1), "Zwei");
    EXPECT_EQ(textOf<CheckBoxItems>(*screen, kEnglish, 1), "English text");
}

// --- Options

TEST(ItemOptions, RangesAreCheckedWhenThePageIsLeft)
{
    struct Case
    {
        int value;
        bool ok;
    };
    auto buttons = emptyScreen<ButtonItems>();
    ItemListEditor<ButtonItems> editor(buttons.get());
    for (Case c : {Case{0, false}, Case{1, true}, Case{500, true}, Case{501, false},
                   Case{-3, false}}) {
        for (bool height : {true, false}) {
            // Height comes first, width second. Both are valid here, and the next line replaces
            // one of them by the value under test, so a refusal can come from that one only.
            editor.GetOptions() = {40, 50};
            (height ? editor.GetOptions().height : editor.GetOptions().width) = c.value;
            // A marker that is neither the valid height nor one of the tested values, so it shows
            // whether Save wrote to the screen.
            buttons->m_Height = 33;
            const Status status = editor.Save();
            EXPECT_EQ(status.ok(), c.ok) << c.value;
            // When the width is refused, the valid height of 40 is not stored either: the checks
            // of both values come before any writing. When the width is accepted, the height is
            // 40.
            EXPECT_EQ(buttons->m_Height, c.ok ? (height ? c.value : 40) : 33) << c.value;
            if (!c.ok) {
                EXPECT_EQ(status.message(), "Please enter an integer between 1 and 500.");
            }
        }
    }
    auto boxes = emptyScreen<CheckBoxItems>();
    ItemListEditor<CheckBoxItems> boxEditor(boxes.get());
    for (Case c : {Case{0, false}, Case{1, true}, Case{4, true}, Case{5, false}}) {
        boxEditor.GetOptions() = {c.value, 1};
        EXPECT_EQ(boxEditor.Save().ok(), c.ok) << c.value;
    }
    // The last value tried was 5, which was refused, so the 4 saved before it is still there.
    EXPECT_EQ(boxes->m_Cols, 4);
    EXPECT_EQ(boxes->m_Distribute, 1);
}

// --- Radio buttons: the default choice

std::vector<std::string> choiceTexts(const RadioButtonsEditor &editor)
{
    std::vector<std::string> texts;
    // Each entry is a pair whose first part is the shown text; the tests compare only that, in the
    // order of the list.
    for (const auto &entry : editor.DefaultChoices().Entries())
        texts.push_back(entry.first);
    return texts;
}

TEST(RadioDefaultChoice, FollowsTheItemsInTextOrderWithNoneFirst)
{
    auto screen = emptyScreen<RadioButtonItems>();
    // Set before the editor is built, because the editor takes its options from the screen when it
    // is opened.
    screen->m_DefaultSelection = -99;
    RadioButtonsEditor editor(screen.get());
    EXPECT_EQ(choiceTexts(editor), (std::vector<std::string>{"NONE"}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor.Add(okDialog<RadioButtonItems>()));
    EXPECT_EQ(editor.GetOptions().defaultSelection, -99);
    EXPECT_EQ(choiceTexts(editor), (std::vector<std::string>{"NONE", "CTRL_RADIO_BUTTON_01",
                                                            "CTRL_RADIO_BUTTON_02",
                                                            "CTRL_RADIO_BUTTON_03"}));
    // Choosing 02 is a page value, not a list change: the next saving
    // exchange takes it, and undo keeps it while 02 is listed.
    ASSERT_TRUE(editor.ChooseDefault(605));
    // No listed button has control ID 700, so the choice is refused and 605 stays chosen.
    EXPECT_FALSE(editor.ChooseDefault(700));
    ASSERT_TRUE(editor.Undo()); // the addition of 03
    EXPECT_EQ(choiceTexts(editor), (std::vector<std::string>{"NONE", "CTRL_RADIO_BUTTON_01",
                                                            "CTRL_RADIO_BUTTON_02"}));
    EXPECT_EQ(editor.GetOptions().defaultSelection, 605);
    EXPECT_EQ(screen->m_DefaultSelection, 605);
    // Now the chosen button itself disappears, and a default that points to no listed item falls
    // back to NONE.
    ASSERT_TRUE(editor.Undo()); // the addition of 02
    EXPECT_EQ(editor.GetOptions().defaultSelection, -99);
    // Two steps forward bring back 02 and 03, so the part below starts again with three rows.
    ASSERT_TRUE(editor.Redo());
    ASSERT_TRUE(editor.Redo());

    // Moving rows leaves the list in text order.
    editor.Select({2}, 2);
    // The selection has to travel with the moved row. Item 2 goes from row 2 to row 0 in two steps
    // and the rows become 2, 0, 1; if the selection stayed on row 2, the second call would move
    // another item.
    ASSERT_TRUE(editor.MoveUp());
    ASSERT_TRUE(editor.MoveUp());
    EXPECT_EQ(choiceTexts(editor)[1], "CTRL_RADIO_BUTTON_01");

    // Deleting another button keeps the default; deleting it gives NONE.
    ASSERT_TRUE(editor.ChooseDefault(605));
    editor.Select({0}, 0); // 03
    ASSERT_EQ(editor.Delete(), 1);
    EXPECT_EQ(editor.GetOptions().defaultSelection, 605);
    // The row of item 1 is looked up by its number, since moving and deleting have changed the
    // positions.
    for (int row = 0; row < editor.RowCount(); ++row) {
        if (editor.Items()[static_cast<std::size_t>(row)]->m_ID == 1) {
            editor.Select({row}, row);
            ASSERT_EQ(editor.Delete(), 1);
            // The deletion has shortened the rows the loop runs over, so it has to end here.
            break;
        }
    }
    EXPECT_EQ(editor.GetOptions().defaultSelection, -99);
    EXPECT_EQ(choiceTexts(editor), (std::vector<std::string>{"NONE", "CTRL_RADIO_BUTTON_01"}));
    ASSERT_TRUE(editor.Save().ok());
    EXPECT_EQ(screen->m_DefaultSelection, -99);
}

// --- Combo boxes: a freed number comes back at the end

TEST(ComboBoxItemsOrder, RemovedNumberAddedAgainGoesLast)
{
    auto screen = emptyScreen<ComboBoxItems>();
    ItemListEditor<ComboBoxItems> editor(screen.get());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor.Add(okDialog<ComboBoxItems>()));
    // Row 1 is deleted so that the freed number lies between two used ones. An editor that sorted
    // by number would put it back in the middle.
    editor.Select({1}, 1);
    ASSERT_EQ(editor.Delete(), 1);
    EXPECT_EQ(numbersOf(*screen), (std::vector<int>{0, 2}));
    ASSERT_TRUE(editor.Add(okDialog<ComboBoxItems>()));
    EXPECT_EQ(numbersOf(*screen), (std::vector<int>{0, 2, 1}));
    std::vector<std::string> cells;
    for (int row = 0; row < editor.RowCount(); ++row)
        cells.push_back(editor.CellText(row, "ID"));
    // The cells follow the rows and not the numbers, so 02 comes after 03.
    EXPECT_EQ(cells, (std::vector<std::string>{"CTRL_COMBOBOX_01", "CTRL_COMBOBOX_03",
                                               "CTRL_COMBOBOX_02"}));
}

// --- Edit fields: a pasted field without a width

TEST(EditFieldItemsPaste, AFieldWithoutColumnsTakesTheWholeRow)
{
    auto screen = emptyScreen<EditFieldItems>();
    ItemListEditor<EditFieldItems> editor(screen.get());
    ASSERT_EQ(editor.PasteText("<PMR7_CB_EDIT_FIELDS><EditField><ID>0</ID><Visible>1</Visible>"
                               "</EditField></PMR7_CB_EDIT_FIELDS>"),
              1);
    // The missing Columns is replaced while the text is read, before any Save, so the row in the
    // editor already has the full width.
    EXPECT_EQ(editor.Items()[0]->m_Columns, CEditElement::kDefaultColumns);
    ASSERT_TRUE(editor.Save().ok());
    // A second editor reads the field back from the screen, which shows that the width was saved
    // and not only held in the first editor's row.
    ItemListEditor<EditFieldItems> again(screen.get());
    EXPECT_EQ(again.Items()[0]->m_Columns, CEditElement::kDefaultColumns);
}

// --- Edit fields: the dialog's saving exchange

// A click that saves with a Columns the range check refuses reports the
// refusal and stores nothing; the enabling still follows the controls.
TEST(EditFieldDialogExchange, AClickSavesOnlyWhatPassesTheChecks)
{
    struct Case
    {
        const char *columns;
        bool ok;
        const char *message;
    };
    // Blanks around a number are accepted, other characters beside it are not. 0 and 5 are
    // integers outside 1 to 4 and get the range message. The last text has too many digits for a
    // 32-bit integer, so it counts as no integer rather than as out of range.
    const Case cases[] = {
        {"3", true, ""},
        {" 4 ", true, ""},
        {"0", false, "Please enter an integer between 1 and 4."},
        {"5", false, "Please enter an integer between 1 and 4."},
        {"x", false, "Please enter an integer."},
        {"2x", false, "Please enter an integer."},
        {"", false, "Please enter an integer."},
        {"99999999999", false, "Please enter an integer."},
    };
    for (const Case &c : cases) {
        // A new screen and record for every case, so that values stored by an accepted case cannot
        // make a refused one look stored.
        auto screen = emptyScreen<EditFieldItems>();
        CEditElement record;
        EditFieldItems::number(record, 1);
        record.m_Columns = 2;
        // Format 3 is the mask. The text is set before the dialog is built, so that Load has
        // something to show and a refusal something to keep.
        setText<EditFieldItems>(*screen, kEnglish, 1, "old mask", 3);
        EditFieldDialog dialog(screen.get(), record);
        EditFieldDialogValues typed = dialog.Load();
        EXPECT_EQ(typed.mask, "old mask");
        EXPECT_EQ(typed.columns, "2");
        typed.columns = c.columns;
        typed.inputStyle = 2;
        typed.mask = "###";
        typed.showButton = 0;
        // The call both tries to save and works out what is enabled. The dialog holds the record
        // by reference, which is why the checks below can look at the local record.
        const EditFieldEnabling enabling = dialog.UpdateEnabling(typed);
        EXPECT_EQ(enabling.exchange.ok(), c.ok) << c.columns;
        EXPECT_EQ(enabling.exchange.message(), c.message) << c.columns;
        // Input style 2 switches the mask and its placeholder on, and showButton 0 switches the
        // button text off. Both follow the typed values even when Columns is refused and the
        // record still has the old ones.
        EXPECT_TRUE(enabling.maskAndPlaceholder) << c.columns;
        EXPECT_FALSE(enabling.buttonText) << c.columns;
        // The style itself was valid, yet a refused Columns keeps it out of the record, which
        // stays at 0. The mask text below follows the same rule: all values are stored or none.
        EXPECT_EQ(record.m_InputStyle, c.ok ? 2 : 0) << c.columns;
        EXPECT_EQ(textOf<EditFieldItems>(*screen, kEnglish, 1, 3), c.ok ? "###" : "old mask")
            << c.columns;
    }
}

} // namespace

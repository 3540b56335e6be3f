// The combo box, edit field, list box and billboard controls: their items,
// values, masks and pictures, their windows on the fakes, and the XML and
// archive forms they store; the stored forms of the screens with choices,
// their item lists brought into range, and their item messages.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/controls/CButtonTextInfo.h"
#include "project/screens/controls/CCheckBoxInfo.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenInstallFolder.h"
#include "project/screens/screens/CPMRScreenLicenseAgreement.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/screens/CPMRScreenSelectShortcutFolder.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/screens/ScreenFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/ArchiveStream.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace pm;
using pm::test::FakeComboBoxWindow;
using pm::test::FakeListWindow;
using pm::test::FakeMaskedEditWindow;
using pm::test::FakeParentWindow;
using pm::test::FakeProjectServices;
using pm::test::FakeScreenWindowFactory;
using pm::test::FakeSlideShow;
using pm::test::toHex;

namespace {

// The screen display and the project as fakes for every test here.
class ChoiceControls : public ::testing::Test
{
protected:
    // Members are built from the top down and destroyed from the bottom up. Each fake therefore
    // stands before the scoped override that refers to it, and the screen, as the last member,
    // goes first while both overrides are still in force. Controls made in a test body are gone
    // before any of these.
    FakeScreenWindowFactory factory;
    ScopedScreenWindowFactory useFactory{factory};
    FakeProjectServices project;
    ScopedScreenProjectServices useProject{project};
    FakeParentWindow parent;
    CPMRScreenBase screen;
};

// Writes one object with its class through a storing archive and returns a copy of the bytes,
// which outlives the file. A failed write is reported with the archive's own message, but the
// bytes written so far are still returned.
std::string store(ArchiveObject &object)
{
    MemoryFile file(1024);
    Archive ar(file, Archive::Store);
    ar.writeObject(&object);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    // The bytes are taken while the archive is still open, so this relies on the archive having
    // passed everything on to the file by the time writeObject returns.
    return std::string(file.bytes());
}

// Reads back what store() wrote. The object is asked for as CPMRCtrlBase, so the class recorded in
// the bytes decides what is built, and the cast then tests that it is a T. The result is null for
// another class or a failed read, which is why the callers assert on it before using it.
template <class T>
std::unique_ptr<T> load(const std::string &bytes)
{
    ByteViewStream stream(bytes);
    Archive in(stream, Archive::Load);
    auto object = in.readOwnedObject<CPMRCtrlBase>();
    EXPECT_TRUE(in.ok()) << in.status().message();
    // A reader that takes fewer bytes than the writer stored would still give a plausible object;
    // the leftover bytes show the mismatch.
    EXPECT_EQ(stream.remaining(), 0u) << "every byte read";
    return std::unique_ptr<T>(dynamic_cast<T *>(object.release()));
}

// The control's XML, as a screen's writer puts it inside "Controls".
std::string xmlOf(const CPMRCtrlBase &control)
{
    CXmlDocument doc;
    doc.AddElement("Controls");
    EXPECT_TRUE(control.SaveXml(doc, false));
    // The writer has to leave the document at the element it started in. Otherwise the next
    // control of a screen would be written inside this one instead of beside it.
    EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Controls") << "stepped out";
    return doc.GetDocument();
}

// A control of the type read back from `xml` by a control made by the factory.
template <class T>
std::unique_ptr<T> readXml(int type, const std::string &xml)
{
    CXmlDocument doc(xml);
    // LoadXml expects the document to stand at the element that holds the "Control" element, so
    // the search stops at "Controls" and does not enter the control itself.
    doc.FindNextElement("Controls");
    std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
    auto typed = std::unique_ptr<T>(dynamic_cast<T *>(control.release()));
    EXPECT_NE(typed, nullptr);
    // EXPECT_NE does not end the function, so the pointer is tested again before use. The caller
    // gets the null pointer and stops there with its own assertion.
    if (typed) {
        EXPECT_TRUE(typed->LoadXml(doc));
        EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Controls") << "stepped out";
    }
    return typed;
}

// Builds a language file with the given id and text pairs. They are stored in the order given, and
// tests below count on that when they look up a message by its place in the list.
std::unique_ptr<CPMRLanguageFile> englishTable(
    std::vector<std::pair<std::string, std::string>> texts)
{
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_primary = 9;
    file->m_map.m_default = 1;
    for (auto &[id, text] : texts)
        file->m_messages.push_back(std::make_unique<CPMRMessageID>(id, text));
    return file;
}

// Shows each window item as text#data, so one comparison covers the order, the visible text and
// the number attached to the item. "One#10" is the line "One" with item data 10.
std::vector<std::string> windowItems(const FakeComboBoxWindow &window)
{
    std::vector<std::string> items;
    for (const auto &item : window.items)
        items.push_back(item.text + "#" + std::to_string(item.data));
    return items;
}

using Strings = std::vector<std::string>;

} // namespace

// --- combo box --------------------------------------------------------------

TEST(ComboItems, TextIsCutAtEveryLineEndAndSortedByBytes)
{
    // The cut is made at each CR LF, and what follows the last one counts as an item even when it
    // is empty: "a\r\nb\r\n" gives "a", "b" and "". Sorting works on the whole piece, value
    // included. For the last row the bytes must compare as unsigned: 0xE4 is 228 and comes after
    // "z" at 122, while as a signed value it would be negative and come first.
    const struct
    {
        const char *text;
        int sorted;
        Strings items;
        const char *why;
    } rows[] = {
        {"", 0, {}, "an empty text has no items"},
        {"One;;1\r\nTwo\r\nThree;;3", 0, {"One;;1", "Two", "Three;;3"},
         "pieces keep their separator and value"},
        {"a\r\nb\r\n", 0, {"a", "b", ""}, "a final line end makes a trailing empty item"},
        {"a\nb\rc", 0, {"a\nb\rc"}, "only CR LF separates items"},
        {"b\r\nB\r\na", 1, {"B", "a", "b"}, "byte order puts capitals first"},
        {"b;;2\r\na;;1\r\n", 1, {"", "a;;1", "b;;2"}, "the empty item sorts first"},
        {"\xE4\r\nz", 1, {"z", "\xE4"}, "bytes above 127 sort after ASCII"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRCtrlComboBox combo;
        // Sorting happens inside SetItemsFromText, so the flag has to be set before the text is
        // handed over.
        combo.m_Sorted = row.sorted;
        combo.SetItemsFromText(row.text);
        EXPECT_EQ(combo.m_Items, row.items);
    }
}

TEST_F(ChoiceControls, ComboWindowCarriesValuesAndGivesThemBack)
{
    CPMRCtrlComboBox combo;
    combo.m_ID = 502;
    combo.m_Rect = {10, 20, 100, 41};
    // Four kinds of item: with a value, without one, with a value again, and a value with no
    // visible text. The third shows that numbers for values are not simply item positions.
    combo.SetItemsFromText("One;;1\r\nTwo\r\nThree;;3\r\n;;x");
    ASSERT_TRUE(combo.CreateWnd(&parent, &screen, {1, 2}, {100, 200}));
    auto *window = dynamic_cast<FakeComboBoxWindow *>(combo.GetWnd());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetOwner(), &combo);
    EXPECT_EQ(window->params.style, 0x40210002u) << "child, scroll bar, tab stop, drop-down";
    EXPECT_EQ(window->params.id, 502);
    // The window's place is the control's own rectangle plus both offsets: 10 + 1 + 100 = 111 from
    // the left and 20 + 2 + 200 = 222 from the top.
    EXPECT_EQ(window->params.rect.left, 111);
    EXPECT_EQ(window->params.rect.top, 222);
    // The text before ";;" goes to the window, and the value after it goes to m_Values under a
    // number that becomes the item's data. Numbers start at 10 and are used up only by items with
    // a value, so "Three" gets 11 although it is the third item. "Two" has data 0, which means it
    // has no value.
    EXPECT_EQ(windowItems(*window), (Strings{"One#10", "Two#0", "Three#11", "#12"}))
        << "an item of separator and value alone shows an empty line";
    EXPECT_EQ(combo.m_Values[10], "1");
    EXPECT_EQ(combo.m_Values[11], "3");
    EXPECT_EQ(combo.m_Values[12], "x");
    EXPECT_EQ(window->curSel, 0) << "SelectedIndex 0 selects the first item";
    // A start of -1 is how a combo box is told to select nothing in its edit part, so the text
    // does not appear highlighted after the window is made.
    EXPECT_EQ(window->editSel.first, -1);
    // The window counts its items from 0 and the control counts from 1, so curSel 0 is reported as
    // 1.
    EXPECT_EQ(combo.GetSelectedIndex(), 1);

    // Made again while live: the values survive.
    ASSERT_TRUE(combo.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    // The second CreateWnd makes a new window, so the pointer has to be fetched again. The
    // numbering also begins at 10 again, which gives the same data as before and not 13, 14 and
    // 15.
    window = dynamic_cast<FakeComboBoxWindow *>(combo.GetWnd());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(windowItems(*window), (Strings{"One#10", "Two#0", "Three#11", "#12"}));

    combo.DestroyWnd();
    EXPECT_EQ(combo.GetWnd(), nullptr);
    // Once the window is gone the items are whole again, separator and value included, in the form
    // SetItemsFromText left them. "Two" gets no separator, and ";;x" keeps its empty text.
    EXPECT_EQ(combo.m_Items, (Strings{"One;;1", "Two", "Three;;3", ";;x"}));
}

// A text that is not empty decides the selection, and m_SelectedIndex counts only without one. The
// first four rows leave the index at 0, which alone would select item 0, so the results 1, 1 and 3
// can come only from the text.
TEST_F(ChoiceControls, ComboSelectionFollowsTextOrSelectedIndex)
{
    // In the sorted row "Four" joins One, Three and Two and lands in front, at 0. For the index
    // rows, 3 selects item 3 - 1 = 2, while 0 and negative values are raised to the first item.
    const struct
    {
        const char *text;
        int selectedIndex;
        int sorted;
        Strings expected;
        int selection;
        const char *why;
    } rows[] = {
        {"Two", 0, 0, {"One", "Two", "Three"}, 1, "the text found among the items"},
        {"two", 0, 0, {"One", "Two", "Three"}, 1, "found as the window finds it"},
        {"Four", 0, 0, {"One", "Two", "Three", "Four"}, 3, "a new text becomes the last item"},
        {"Four", 0, 1, {"Four", "One", "Three", "Two"}, 0, "at its sorted place when sorted"},
        {"", 3, 0, {"One", "Two", "Three"}, 2, "SelectedIndex counts from 1"},
        {"", 1, 0, {"One", "Two", "Three"}, 0, "1 selects the first"},
        {"", -5, 0, {"One", "Two", "Three"}, 0, "below the first selects the first"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRCtrlComboBox combo;
        combo.m_Sorted = row.sorted;
        combo.SetItemsFromText("One\r\nTwo\r\nThree");
        combo.m_Text = row.text;
        combo.m_SelectedIndex = row.selectedIndex;
        ASSERT_TRUE(combo.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
        auto *window = dynamic_cast<FakeComboBoxWindow *>(combo.GetWnd());
        ASSERT_NE(window, nullptr);
        Strings texts;
        for (const auto &item : window->items)
            texts.push_back(item.text);
        EXPECT_EQ(texts, row.expected);
        EXPECT_EQ(window->curSel, row.selection);
    }
}

TEST_F(ChoiceControls, ComboDropDownHeightAndListStyles)
{
    // The expected height is 17, plus 15 for each line, plus 4 * 2. Four lines give 17 + 60 + 8 =
    // 85, and no lines leave 25. The height of 21 in m_Rect is not used as the window's height,
    // since a drop-down combo box takes its height with the list opened.
    const struct
    {
        int lines;
        int comboType;
        int sorted;
        int height;
        // The low digit is the kind of combo box: type 1 gives CBS_DROPDOWN (2), and both 0 and
        // the unknown 7 give CBS_DROPDOWNLIST (3). Sorting adds CBS_SORT, 0x100, so the third row
        // ends in 0103.
        std::uint32_t style;
    } rows[] = {
        {0, 1, 0, 17 + 4 * 2, 0x40210002u},
        {4, 1, 0, 17 + 4 * 15 + 4 * 2, 0x40210002u},
        {2, 0, 1, 17 + 2 * 15 + 4 * 2, 0x40210103u},
        {2, 7, 0, 17 + 2 * 15 + 4 * 2, 0x40210003u},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE("lines " + std::to_string(row.lines));
        CPMRCtrlComboBox combo;
        combo.m_Rect = {0, 0, 90, 21};
        combo.m_Lines = row.lines;
        combo.m_ComboType = row.comboType;
        combo.m_Sorted = row.sorted;
        ASSERT_TRUE(combo.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
        auto *window = dynamic_cast<FakeComboBoxWindow *>(combo.GetWnd());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->params.style, row.style);
        EXPECT_EQ(window->rect.height(), row.height);
        EXPECT_EQ(window->rect.width(), 90);
    }
}

TEST_F(ChoiceControls, ComboOperationsWithAndWithoutWindow)
{
    CPMRCtrlComboBox combo;
    combo.m_Text = "typed";
    EXPECT_EQ(combo.AddString("x"), -1) << "no window";
    EXPECT_EQ(combo.GetText(true), "typed");
    // Choosing an index clears the text. If "typed" stayed, it would win over the index when the
    // window is made and would be added as a new item.
    combo.SetSelectedIndex(2);
    EXPECT_EQ(combo.m_Text, "");
    EXPECT_EQ(combo.GetSelectedIndex(), 2);

    combo.SetItemsFromText("a\r\nb");
    ASSERT_TRUE(combo.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    auto *window = dynamic_cast<FakeComboBoxWindow *>(combo.GetWnd());
    ASSERT_NE(window, nullptr);
    // The index set before there was a window is applied now: 2 counted from 1 is item 1 of the
    // window.
    EXPECT_EQ(window->curSel, 1);
    // The operations answer with positions counted from 1. "c" becomes the third item, "first"
    // goes in front at 1, and with -1 "last" goes to the end as the fifth.
    EXPECT_EQ(combo.AddString("c"), 3);
    EXPECT_EQ(combo.InsertString(1, "first"), 1);
    EXPECT_EQ(combo.InsertString(-1, "last"), 5);
    combo.SetSelectedIndex(0);
    EXPECT_EQ(window->curSel, 0) << "0 selects item 0";
    EXPECT_EQ(combo.GetText(true), "first");
    // With nothing selected in the window, the text comes from its edit part, and the index is -1
    // and not 0.
    window->curSel = -1;
    window->text = "free text";
    EXPECT_EQ(combo.GetSelectedIndex(), -1);
    EXPECT_EQ(combo.GetText(true), "free text");
    // SetSorted reaches a live window too: the sort bit of its style is switched on and off
    // without making the window again.
    combo.SetSorted(1);
    EXPECT_NE(window->style & CBS_SORT, 0u);
    combo.SetSorted(0);
    EXPECT_EQ(window->style & CBS_SORT, 0u);
    combo.ResetContent();
    EXPECT_EQ(window->GetCount(), 0);
}

TEST_F(ChoiceControls, ComboTextsComeFromTheLanguageTables)
{
    // Message ids end in a two-digit number taken from the control id. Here 503 goes with 02 and
    // 504 with 03. The items message holds a variable, so the test also shows that variables are
    // replaced in the list and not only in the default text.
    screen.AddLanguage(
        englishTable({{"IDS_CTRL_COMBOBOX_02_DEFAULT", "%Pick%"},
                      {"IDS_CTRL_COMBOBOX_02_ITEMS", "%Pick%\r\nOther;;o"}}));
    screen.m_LanguageManager.SelectLanguageFile(screen.GetLanguages()[0].get());
    project.variables.SetVariable("%Pick%", "Red", 10);
    CPMRCtrlComboBox combo;
    combo.m_ID = 503;
    combo.LoadLanguageText(screen.m_LanguageManager);
    EXPECT_EQ(combo.m_Text, "Red");
    EXPECT_EQ(combo.m_Items, (Strings{"Red", "Other;;o"}));

    // No fallback for the items: the id itself is the one item.
    combo.m_ID = 504;
    combo.LoadLanguageText(screen.m_LanguageManager);
    EXPECT_EQ(combo.m_Text, "");
    EXPECT_EQ(combo.m_Items, (Strings{"IDS_CTRL_COMBOBOX_03_ITEMS"}));

    // Only messages the language lacks are added, behind the existing ones: two for 02 are there,
    // and two for 03 make four. RemoveMessages takes out those of the control's own number, so the
    // two for 02 remain.
    combo.InitDefaultText(&screen);
    // This is a reference to the language's own list, so the size checked after RemoveMessages is
    // the current one.
    const auto &messages = screen.GetLanguages()[0]->m_messages;
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[2]->m_id, "IDS_CTRL_COMBOBOX_03_DEFAULT");
    EXPECT_EQ(messages[3]->m_id, "IDS_CTRL_COMBOBOX_03_ITEMS");
    combo.RemoveMessages(&screen);
    EXPECT_EQ(messages.size(), 2u);
}

TEST(ComboForms, XmlAndArchiveKeepEveryStoredField)
{
    CPMRCtrlComboBox combo;
    combo.m_ID = 503;
    combo.m_TabOrder = 4;
    combo.m_Sorted = 1;
    combo.m_ShowShortcutFolders = 1;
    combo.m_PerUser = 0;
    combo.m_Variable = "%Combo02%";
    combo.m_Lines = 9;
    combo.m_ComboType = 2;
    // Text and items come from the language messages, so neither form may carry them. Filling them
    // here proves it: the exact XML below has no place for them, and both controls read back have
    // them empty.
    combo.m_Text = "not stored";
    combo.m_Items = {"not stored"};

    const std::string xml = xmlOf(combo);
    EXPECT_EQ(xml, "<Controls>\r\n<Control>\r\n<Type>4</Type>\r\n<ID>503</ID>\r\n"
                   "<Visible>1</Visible>\r\n<Enabled>1</Enabled>\r\n<TabOrder>4</TabOrder>\r\n"
                   "<Sorted>1</Sorted>\r\n<ShowShortcutFolders>1</ShowShortcutFolders>\r\n"
                   "<PerUser>0</PerUser>\r\n<Variable>%Combo02%</Variable>\r\n"
                   "<Lines>9</Lines>\r\n<ComboType>2</ComboType>\r\n</Control>\r\n"
                   "</Controls>\r\n");
    // The same checks run on the control read from XML and on the one read from the archive, so
    // the two forms cannot drift apart unnoticed. The elements of the braced list are const, hence
    // the reference to const.
    for (const auto &back : {readXml<CPMRCtrlComboBox>(4, xml), load<CPMRCtrlComboBox>(
                                                                    store(combo))}) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_ID, 503);
        EXPECT_EQ(back->m_TabOrder, 4);
        EXPECT_EQ(back->m_Sorted, 1);
        EXPECT_EQ(back->m_ShowShortcutFolders, 1);
        EXPECT_EQ(back->m_PerUser, 0) << "the writer's PerUser is read back";
        EXPECT_EQ(back->m_Variable, "%Combo02%");
        EXPECT_EQ(back->m_Lines, 9);
        EXPECT_EQ(back->m_ComboType, 2);
        EXPECT_EQ(back->m_Text, "");
        EXPECT_TRUE(back->m_Items.empty());
    }

    const std::string bytes = store(combo);
    // The tail is 34 bytes: four numbers of 4 bytes, a length byte with the 9 characters of
    // "%Combo02%", and two more numbers, which is 16 + 10 + 8. Numbers are stored low byte first.
    // A new field changes both the 34 and the text below.
    EXPECT_EQ(toHex(bytes.substr(bytes.size() - 34)),
              "01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 09 "
                  + toHex("%Combo02%") + " 09 00 00 00 02 00 00 00")
        << "version, Sorted, ShowShortcutFolders, PerUser, Variable, Lines, ComboType";
}

TEST(ComboForms, PerUserIsReadUnderBothNames)
{
    // The stored value is 0 where one is expected to be read, because the default is 1. A reader
    // that missed the element would leave 1 and fail the row.
    const struct
    {
        const char *children;
        int perUser;
        const char *why;
    } rows[] = {
        {"<PerUser>0</PerUser>", 0, "the name the writer uses"},
        {"<m_bPerUser>0</m_bPerUser>", 0, "the name older readers looked for"},
        {"<m_bPerUser>1</m_bPerUser><PerUser>0</PerUser>", 0, "PerUser wins"},
        {"", 1, "missing keeps the default"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        auto back = readXml<CPMRCtrlComboBox>(
            4, std::string("<Controls><Control><Type>4</Type>") + row.children
                   + "</Control></Controls>");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_PerUser, row.perUser);
    }
}

// --- edit field -------------------------------------------------------------

TEST_F(ChoiceControls, EditStylesFollowStyleModeAlignmentAndState)
{
    // The style is put together from Windows bits. All rows have WS_CHILD and WS_TABSTOP,
    // 0x40010000. A single line adds ES_AUTOHSCROLL (0x80). Multi-line adds ES_MULTILINE,
    // ES_AUTOVSCROLL and ES_WANTRETURN, 0x1044 together, and then WS_VSCROLL (0x200000) or
    // WS_HSCROLL (0x100000) as asked.
    const struct
    {
        int style;
        int mode;
        int align;
        int vert;
        int horiz;
        int enabled;
        int rtl;
        std::uint32_t windowStyle;
        // WS_EX_CLIENTEDGE, 0x200, is in every row. Right-to-left reading adds WS_EX_RTLREADING,
        // 0x2000. The disabled row also has WS_DISABLED (0x08000000) and ES_READONLY (0x800) in
        // its ordinary style.
        std::uint32_t exStyle;
        const char *why;
    } rows[] = {
        {0, 0, 0, 1, 1, 1, 0, 0x40010080u, 0x200u, "single line ignores scroll bars"},
        {0, 1, 0, 1, 0, 1, 0, 0x400100A0u, 0x200u, "password"},
        {1, 1, 0, 1, 0, 1, 0, 0x40211044u, 0x200u, "multi-line has no password"},
        {1, 0, 0, 0, 1, 1, 0, 0x40111044u, 0x200u, "multi-line with a horizontal bar"},
        {0, 0, 1, 1, 0, 1, 0, 0x40010081u, 0x200u, "centred"},
        {0, 0, 2, 1, 0, 1, 0, 0x40010082u, 0x200u, "right"},
        {0, 0, 3, 1, 0, 1, 0, 0x40010080u, 0x200u, "other alignments are left"},
        {0, 0, 0, 1, 0, 0, 1, 0x48010880u, 0x2200u, "disabled is read-only; RTL reading"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CPMRCtrlEditField edit;
        edit.m_Style = row.style;
        edit.m_Mode = row.mode;
        edit.m_TextAlign = row.align;
        edit.m_VertScroll = row.vert;
        edit.m_HorizScroll = row.horiz;
        edit.m_Enabled = row.enabled;
        edit.m_RTLReadingOrder = row.rtl;
        edit.m_Text = "abc";
        ASSERT_TRUE(edit.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
        auto *window = dynamic_cast<FakeMaskedEditWindow *>(edit.GetWnd());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->params.style, row.windowStyle);
        EXPECT_EQ(window->params.exStyle, row.exStyle);
        EXPECT_EQ(window->params.className, "EDIT");
        EXPECT_EQ(window->text, "abc");
        // None of these rows uses mode 2, so the text must reach the window as plain text and not
        // through the mask.
        EXPECT_TRUE(window->inputData.empty());
        // The background brush has to have the same colour as the text background, or the field
        // would show two shades.
        EXPECT_EQ(window->brush, std::optional<Colour>(window->backColour));
    }
}

TEST_F(ChoiceControls, EditMaskedInputAndEnabling)
{
    CPMRCtrlEditField edit;
    // Mode 2 is the masked one. The multi-line style is set as well, and the mask still applies.
    edit.m_Mode = 2;
    edit.m_Style = 1;
    edit.m_Mask = "###-###";
    edit.m_MaskPlaceholder = "";
    edit.m_Text = "123";
    EXPECT_EQ(edit.GetText(), "123") << "no window";
    // Without a parent nothing is made, and the same control can be given a window straight
    // afterwards.
    EXPECT_FALSE(edit.CreateWnd(nullptr, &screen, {0, 0}, {0, 0})) << "needs a parent";
    ASSERT_TRUE(edit.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    auto *window = dynamic_cast<FakeMaskedEditWindow *>(edit.GetWnd());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->prompt, ' ') << "an empty placeholder prompts with a space";
    EXPECT_EQ(window->mask, "###-###");
    // The stored text goes in through the mask once, from position 0. m_MaskApplied then records
    // that the window carries the mask.
    EXPECT_EQ(window->inputData, (Strings{"123@0 prompt"}));
    EXPECT_TRUE(edit.m_MaskApplied);
    // While there is a window its text counts: GetText gives "456" although m_Text was set to
    // "123".
    window->text = "456";
    EXPECT_EQ(edit.GetText(), "456");

    // Disabling also makes the field read-only, and enabling has to undo both. A field that was
    // only enabled again would accept the focus but no typing.
    edit.SetEnabled(false);
    EXPECT_TRUE(window->readOnly);
    EXPECT_FALSE(window->enabled);
    edit.SetEnabled(true);
    EXPECT_FALSE(window->readOnly);
    EXPECT_TRUE(window->enabled);
    // Setting a selection also scrolls the caret into view and gives the field the focus.
    edit.SetSel(1, 2, false);
    EXPECT_EQ(window->sel, (std::pair<int, int>{1, 2}));
    EXPECT_EQ(window->caretScrolls, 1);
    EXPECT_TRUE(window->hasFocus());

    edit.DestroyWnd();
    // The flag belongs to the window, not to the control. It has to fall with the window so that
    // the next one is given the mask afresh.
    EXPECT_FALSE(edit.m_MaskApplied);
    EXPECT_FALSE(edit.HasWindow());
    edit.m_MaskPlaceholder = "_x";
    ASSERT_TRUE(edit.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    window = dynamic_cast<FakeMaskedEditWindow *>(edit.GetWnd());
    ASSERT_NE(window, nullptr);
    // The prompt is a single character, so only the first of "_x" is used.
    EXPECT_EQ(window->prompt, '_');
}

TEST_F(ChoiceControls, EditTextsComeFromTheLanguageTables)
{
    // A field has three messages: its text, its mask and the mask's placeholder. The table holds
    // the text of number 01 and the mask of number 02, so the control ids 821 and 822 each find
    // one and miss others.
    screen.AddLanguage(englishTable({{"IDS_CTRL_EDIT_01", "%Who%"},
                                               {"IDS_CTRL_EDIT_MASK_02", "%Mask%"}}));
    screen.m_LanguageManager.SelectLanguageFile(screen.GetLanguages()[0].get());
    project.variables.SetVariable("%Who%", "me", 10);
    project.variables.SetVariable("%Mask%", "AAA", 10);
    CPMRCtrlEditField edit;
    edit.m_ID = 821;
    edit.LoadLanguageText(screen.m_LanguageManager);
    EXPECT_EQ(edit.m_Text, "me");
    // A missing mask message gives the message id itself, as does a missing placeholder.
    EXPECT_EQ(edit.m_Mask, "IDS_CTRL_EDIT_MASK_01") << "no fallback for the mask";
    EXPECT_EQ(edit.m_MaskPlaceholder, "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_01");
    edit.m_ID = 822;
    edit.LoadLanguageText(screen.m_LanguageManager);
    EXPECT_EQ(edit.m_Mask, "AAA");

    // The mask of number 02 is already there and keeps its text; only the two missing messages are
    // appended. The new placeholder is a space and not an empty text.
    edit.InitDefaultText(&screen);
    Strings ids;
    for (const auto &m : screen.GetLanguages()[0]->m_messages)
        ids.push_back(m->m_id + "=" + m->m_text);
    EXPECT_EQ(ids, (Strings{"IDS_CTRL_EDIT_01=%Who%", "IDS_CTRL_EDIT_MASK_02=%Mask%",
                            "IDS_CTRL_EDIT_02=", "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_02= "}));
    edit.RemoveMessages(&screen);
    // Of the four messages, the three of number 02 go and the text of 01 stays.
    EXPECT_EQ(screen.GetLanguages()[0]->m_messages.size(), 1u);
}

TEST(EditForms, XmlAndArchiveKeepEveryStoredField)
{
    CPMRCtrlEditField edit;
    edit.m_ID = 801;
    edit.m_TextAlign = 2;
    edit.m_VertScroll = 0;
    edit.m_HorizScroll = 1;
    edit.m_RTLReadingOrder = 1;
    edit.m_Style = 1;
    edit.m_Mode = 2;
    edit.m_MaskReturnMode = 1;
    edit.m_ReadOnly = 1;
    edit.m_StartNewRow = 0;
    edit.m_SizeColumns = 2;
    edit.m_Variable = "%AppFolder%";
    // The text and the mask belong to the language messages. They are set here to show that
    // neither form stores them, and both come back empty below.
    edit.m_Text = "not stored";
    edit.m_Mask = "not stored";

    const std::string xml = xmlOf(edit);
    EXPECT_NE(xml.find("<TabOrder>0</TabOrder>\r\n<TextAlign>2</TextAlign>\r\n<VertScroll>0"
                       "</VertScroll>\r\n<HorizScroll>1</HorizScroll>\r\n<RTLReadingOrder>1"
                       "</RTLReadingOrder>\r\n<Style>1</Style>\r\n<Mode>2</Mode>\r\n"
                       "<MaskReturnMode>1</MaskReturnMode>\r\n<ReadOnly>1</ReadOnly>\r\n"
                       "<StartNewRow>0</StartNewRow>\r\n<SizeColumns>2</SizeColumns>\r\n"
                       "<Variable>%AppFolder%</Variable>\r\n</Control>"),
              std::string::npos)
        << xml;
    const std::string bytes = store(edit);
    // The tail of 56 bytes is the version and ten numbers of 4 bytes, 44 in all, then the length
    // byte 0B and the 11 characters of "%AppFolder%". The order is the same as that of the
    // elements from TextAlign to Variable above.
    EXPECT_EQ(toHex(bytes.substr(bytes.size() - 56)),
              "01 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
              "02 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 0B "
                  + toHex("%AppFolder%"));
    for (const auto &back : {readXml<CPMRCtrlEditField>(6, xml), load<CPMRCtrlEditField>(bytes)}) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_ID, 801);
        EXPECT_EQ(back->m_TextAlign, 2);
        EXPECT_EQ(back->m_VertScroll, 0);
        EXPECT_EQ(back->m_HorizScroll, 1);
        EXPECT_EQ(back->m_RTLReadingOrder, 1);
        EXPECT_EQ(back->m_Style, 1);
        EXPECT_EQ(back->m_Mode, 2);
        EXPECT_EQ(back->m_MaskReturnMode, 1);
        EXPECT_EQ(back->m_ReadOnly, 1);
        EXPECT_EQ(back->m_StartNewRow, 0);
        EXPECT_EQ(back->m_SizeColumns, 2);
        EXPECT_EQ(back->m_Variable, "%AppFolder%");
        EXPECT_EQ(back->m_Text, "");
        EXPECT_EQ(back->m_Mask, "");
    }
}

// --- list box ---------------------------------------------------------------

namespace {

// Shows each item as its text, followed by " S" when it is selected and " C" when it is checked,
// so a test can compare order and states together.
Strings listItems(const CPMRCtrlListBox &list)
{
    Strings items;
    for (const auto &item : list.m_Items) {
        items.push_back(item->m_Text + (item->m_Selected ? " S" : "")
                        + (item->m_Checked ? " C" : ""));
    }
    return items;
}

} // namespace

TEST(ListItems, ItemOperationsWithoutAWindow)
{
    CPMRCtrlListBox list;
    // New texts are laid over the old items by position. Item 0 was selected and item 1 checked,
    // so "Cherries" becomes selected and "Apples" checked, although it was the selected one
    // before. The third item is new and has neither state.
    list.SetItemsFromText("Apples\r\nPears");
    list.m_Items[0]->m_Selected = 1;
    list.m_Items[1]->m_Checked = 1;
    list.SetItemsFromText("Cherries\r\nApples\r\n");
    EXPECT_EQ(listItems(list), (Strings{"Cherries S", "Apples C", ""}))
        << "states follow positions, not texts";

    list.m_Sorted = 1;
    // The texts are sorted before they meet the old states, so the selection stays at the first
    // place and now belongs to "B".
    list.SetItemsFromText("b\r\nB\r\na");
    EXPECT_EQ(listItems(list), (Strings{"B S", "a C", "b"}));
    // Positions are counted from 1. Among B, a and b the first text greater than "Ab" is "B", so
    // the new item goes to 1. "c" is greater than all four that are there and goes to 5. With
    // sorting off, "A" is simply appended.
    EXPECT_EQ(list.AddItem("Ab"), 1) << "before the first greater text";
    EXPECT_EQ(list.AddItem("c"), 5);
    list.m_Sorted = 0;
    EXPECT_EQ(list.AddItem("A"), 6);
    // The list has six items. Valid places are 1 to 6, where the new item goes in front of the one
    // already there, and -1 for the end. Neither 0 nor 7 is a place, so both return -1 and change
    // nothing.
    EXPECT_EQ(list.InsertItem(7, "x"), -1) << "past the end adds nothing";
    EXPECT_EQ(list.InsertItem(0, "x"), -1);
    EXPECT_EQ(list.InsertItem(6, "before A"), 6);
    EXPECT_EQ(list.InsertItem(-1, "end"), 8);
    EXPECT_EQ(listItems(list),
              (Strings{"Ab", "B S", "a C", "b", "c", "before A", "A", "end"}));
    EXPECT_EQ(list.GetCount(), 8);
    // DeleteItem returns how many items are left, so a position that does not exist gives the
    // unchanged 7.
    EXPECT_EQ(list.DeleteItem(3), 7);
    EXPECT_EQ(list.DeleteItem(20), 7);

    EXPECT_EQ(list.GetSelectedCount(), 1);
    // The vector starts with an entry to show that GetSelectedIndices adds to it and does not
    // clear it. The caller has to pass an empty one to get the indices alone.
    std::vector<int> selected{99};
    list.GetSelectedIndices(selected);
    EXPECT_EQ(selected, (std::vector<int>{99, 2})) << "appended";

    CPMRListBoxItem item;
    item.m_Text = "changed";
    item.m_Selected = 1;
    item.m_Value = "v";
    // For setting and getting, -1 means the last item. Just one item is changed: the selected
    // count goes from 1 to 2.
    list.SetItem(-1, item, true);
    auto last = list.GetItem(-1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Text, "changed");
    EXPECT_EQ(last->m_Value, "v");
    auto missing = list.GetItem(50);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->m_Text, "") << "an empty item for a position that does not exist";
    EXPECT_EQ(list.GetSelectedCount(), 2);

    // For deleting, -1 means every item and not the last one, so the result is 0. After that
    // GetItem(-1) has no last item and returns null, unlike position 50 above, which gave an empty
    // item.
    EXPECT_EQ(list.DeleteItem(-1), 0);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetSelectedCount(), 0);
}

TEST(ListItems, FindItemMatchesWildcardsIgnoringCase)
{
    CPMRCtrlListBox list;
    list.SetItemsFromText("Apple\r\nbanana\r\nAvocado");
    // The search begins behind the start position, counted from 1, and both -1 and 0 search from
    // the top. From 1 the pattern "a*" passes over "Apple" and finds "Avocado" at 3, and from 3
    // nothing is left even for "*". In "*AN?NA" the star takes the "b" of "banana" and the
    // question mark its second "a".
    const struct
    {
        int start;
        const char *pattern;
        int expected;
    } rows[] = {
        {-1, "a*", 1}, {1, "a*", 3}, {0, "*AN?NA", 2}, {-1, "[b-c]*", 2}, {3, "*", -1},
        {-1, "pear", -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(list.FindItem(row.start, row.pattern), row.expected);
    }
}

TEST_F(ChoiceControls, ListWindowsOfBothKinds)
{
    // All styles share WS_CHILD, a border, both scroll bars, the tab stop and LBS_NOTIFY. A plain
    // list adds LBS_NOINTEGRALHEIGHT (0x100), and a check list adds LBS_OWNERDRAWFIXED and
    // LBS_HASSTRINGS (0x50). Sorting adds 2, multiple selection LBS_EXTENDEDSEL (0x800), and a
    // disabled list WS_DISABLED. List types 1 and 2 both give a check list.
    const struct
    {
        int listType;
        int sorted;
        int multi;
        int enabled;
        WindowKind kind;
        std::uint32_t style;
    } rows[] = {
        {0, 0, 0, 1, WindowKind::List, 0x40B10101u},
        {0, 1, 1, 0, WindowKind::List, 0x48B10903u},
        {1, 0, 0, 1, WindowKind::CheckList, 0x40B10051u},
        {2, 1, 0, 1, WindowKind::CheckList, 0x40B10053u},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.style));
        CPMRCtrlListBox list;
        list.m_ID = 1400;
        list.m_ListType = row.listType;
        list.m_Sorted = row.sorted;
        list.m_MultiSelect = row.multi;
        list.m_Enabled = row.enabled;
        // "one" and "two" are already in byte order, so the sorted rows keep the same positions
        // and the states set below suit every row.
        list.SetItemsFromText("one\r\ntwo");
        list.m_Items[1]->m_Selected = 1;
        list.m_Items[1]->m_Checked = 1;
        list.m_Items[0]->m_Value = "1st";
        ASSERT_TRUE(list.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
        auto *window = dynamic_cast<FakeListWindow *>(list.GetWnd());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Kind(), row.kind);
        EXPECT_EQ(window->params.style, row.style);
        // Redrawing has to be on when CreateWnd returns, or the filled list would stay blank.
        EXPECT_TRUE(window->redraw);
        ASSERT_EQ(window->items.size(), 2u);
        // As with the combo box, a value is kept under a number starting at 10 and the window item
        // carries that number; 0 stands for no value.
        EXPECT_EQ(window->items[0].data, 10u) << "only items with a value have data";
        EXPECT_EQ(window->items[1].data, 0u);
        EXPECT_EQ(window->GetSel(1), 1);
        EXPECT_EQ(window->items[1].check, row.listType ? 1 : 0);
        // The horizontal extent is worked out once for the filled list and not again for each
        // item.
        EXPECT_EQ(window->extentUpdates, 1);
        EXPECT_EQ(window->useSystemColours, true);

        // GetItem counts from 1, so this is "one", the window's item 0. Its value is found again
        // through the data number 10.
        auto item = list.GetItem(1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_Value, "1st");
        EXPECT_EQ(list.GetSelectedCount(), 1);
        // In a sorted window "three" falls between "one" and "two", at 2; otherwise it goes to the
        // end at 3.
        EXPECT_EQ(list.AddItem("three"), row.sorted ? 2 : 3);
        EXPECT_EQ(list.m_Items.size(), 2u) << "the window's items stay in the window";
        list.DestroyWnd();
        EXPECT_EQ(list.GetWnd(), nullptr);
        // An item added while the window is live does not outlast it: "three" is gone, and the two
        // items the control had before remain.
        EXPECT_EQ(list.GetCount(), 2);
    }
}

TEST_F(ChoiceControls, ListReportsItemChangesAsControlMessages)
{
    std::vector<std::string> prefixes;
    // The hook takes the place of running scripts and keeps only the prefix, the text put in front
    // of the event's script. The item's details are passed there.
    CPMRScreenBase::ScriptHook hook{
        [&](std::string_view, std::string_view, std::string_view prefix) {
            prefixes.emplace_back(prefix);
        }};
    using ScriptsGoHere = pm::ScopedOverride<CPMRScreenBase::ScriptHook>;
    // The override sits in an optional so that it can be ended in the middle of the test. It is
    // dropped before the checks, so none of them runs with the hook in place.
    std::optional<ScriptsGoHere> scriptsGoHere(std::in_place, hook);
    // The screen needs an "On Ctrl Message" event with a script, as the prefix is captured on the
    // way to running it.
    screen.AddEventIfMissing("On Ctrl Message", "", "x()");
    CPMRCtrlListBox list;
    list.m_ID = 1401;
    list.m_ListType = 1;
    list.NotifyItemChange(0, 110);
    EXPECT_TRUE(prefixes.empty()) << "nothing without a window";
    list.SetItemsFromText("say \"hi\"\r\nb");
    list.m_Items[0]->m_Checked = 1;
    ASSERT_TRUE(list.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    list.NotifyItemChange(0, 110);
    scriptsGoHere.reset();
    ASSERT_EQ(prefixes.size(), 1u);
    // The prefix hands over the control id and the message id passed in. The index counts from 0
    // here, unlike the positions of GetItem and AddItem.
    EXPECT_NE(prefixes[0].find("local e_CtrlID=1401; local e_MsgID=110;"), std::string::npos)
        << prefixes[0];
    EXPECT_NE(prefixes[0].find("Index = 0;"), std::string::npos) << prefixes[0];
    // The item's text becomes a quoted string in a script, so its own quotes need a backslash.
    // Without it the text say "hi" would end the string after the first word.
    EXPECT_NE(prefixes[0].find("Text = \"say \\\"hi\\\"\";"), std::string::npos)
        << prefixes[0];
    EXPECT_NE(prefixes[0].find("Selected = false;"), std::string::npos) << prefixes[0];
    EXPECT_NE(prefixes[0].find("Checked = true;"), std::string::npos) << prefixes[0];
}

TEST(ListForms, XmlAndArchiveKeepEveryStoredField)
{
    CPMRCtrlListBox list;
    list.m_ID = 1400;
    list.m_Sorted = 1;
    list.m_ListType = 1;
    list.m_MultiSelect = 1;
    list.SetItemsFromText("not stored");
    const std::string xml = xmlOf(list);
    EXPECT_NE(xml.find("<TabOrder>0</TabOrder>\r\n<Sorted>1</Sorted>\r\n<ListType>1</ListType>"
                       "\r\n<MultiSelect>1</MultiSelect>\r\n</Control>"),
              std::string::npos)
        << xml;
    const std::string bytes = store(list);
    // The tail is four numbers of 4 bytes: the version, then Sorted, ListType and MultiSelect. No
    // item count follows, since the items are not stored.
    EXPECT_EQ(toHex(bytes.substr(bytes.size() - 16)),
              "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00");
    for (const auto &back : {readXml<CPMRCtrlListBox>(11, xml), load<CPMRCtrlListBox>(bytes)}) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_Sorted, 1);
        EXPECT_EQ(back->m_ListType, 1);
        EXPECT_EQ(back->m_MultiSelect, 1);
        EXPECT_TRUE(back->m_Items.empty());
    }
}

// --- billboard --------------------------------------------------------------

TEST_F(ChoiceControls, BillboardSetsUpItsSlideShowAndDraws)
{
    CPMRCtrlSlideShow board;
    EXPECT_EQ(board.GetRect(), (Rect{0, 0, 200, 100}));
    board.m_Rect = {10, 10, 110, 60};
    board.m_ImageFiles = {"a.png", "b.jpg"};
    board.m_TransparentBackground = 1;
    board.m_BackColor = rgb(1, 2, 3);
    board.m_ShowBorder = 1;
    board.m_Loop = 0;
    // 7 is not a resize mode the control knows, so the show is given 0 instead.
    board.m_ResizeMode = 7;
    board.m_Timer = 500;
    board.m_Shuffle = 1;
    // The slide show exists before CreateWnd is called, so the pointer can be kept and used
    // through the whole test.
    auto *show = dynamic_cast<FakeSlideShow *>(board.GetSlideShow());
    ASSERT_NE(show, nullptr);
    // Without a screen the call fails before it touches the show. The complete list of calls below
    // would otherwise contain them twice.
    EXPECT_FALSE(board.CreateWnd(&parent, nullptr, {0, 0}, {0, 0}));
    ASSERT_TRUE(board.CreateWnd(&parent, &screen, {5, 5}, {0, 0}));
    // Old pictures are removed first, then the settings are made, and the pictures come last, each
    // with -1. Two values are turned round or corrected on the way: a transparent background means
    // SetFillBackground 0, and the resize mode is 0. The rectangle is still the control's own; the
    // offset 5,5 enters only when drawing.
    EXPECT_EQ(show->calls,
              (Strings{"RemoveAllImages", "SetFillBackground 0", "SetBackColor #010203",
                       "SetShowBorder 1", "SetBorderColor #000000", "SetLoop 0",
                       "SetDisplayRect (10,10,110,60)", "SetNoEnlarge 0", "SetResizeMode 0",
                       "SetShowTransitions 0", "SetNotifyWindow", "SetTimerInterval 500",
                       "SetOwnerControl", "SetShuffle 1", "AddImageFile a.png -1",
                       "AddImageFile b.jpg -1"}));
    EXPECT_EQ(show->notifyWindow, &parent);
    EXPECT_EQ(show->ownerControl, &board);
    // A billboard has no window of its own. It draws on the parent and has its notifications sent
    // there.
    EXPECT_EQ(board.GetWnd(), nullptr);

    test::FakeCanvas canvas;
    show->calls.clear();
    board.Draw(nullptr, canvas, {0, 0});
    EXPECT_TRUE(show->calls.empty()) << "nothing without a parent window";
    // The place is the control's rectangle plus the offset from CreateWnd plus the one given here:
    // 10 + 5 + 100 = 115 across and 10 + 5 + 0 = 15 down. The first drawing also starts the show
    // with slide 0.
    board.Draw(&parent, canvas, {100, 0});
    EXPECT_EQ(show->calls,
              (Strings{"SetDisplayRect (115,15,215,65)", "ShowSlide 0", "Draw (115,15,215,65)"}));
    show->calls.clear();
    board.Draw(&parent, canvas, {100, 0});
    EXPECT_EQ(show->calls, (Strings{"Draw (115,15,215,65)"})) << "an unchanged place";
    show->calls.clear();
    board.m_Rect = {20, 10, 120, 60};
    board.Draw(&parent, canvas, {100, 0});
    EXPECT_EQ(show->calls, (Strings{"SetDisplayRect (125,15,225,65)", "Draw (125,15,225,65)"}))
        << "a moved billboard goes on without starting again";
    show->calls.clear();
    // DestroyWnd forgets both the last place and that the show has started. The next drawing sets
    // the rectangle again although it is the same as before. The offset 5,5 is kept.
    board.DestroyWnd();
    board.Draw(&parent, canvas, {100, 0});
    EXPECT_EQ(show->calls,
              (Strings{"SetDisplayRect (125,15,225,65)", "ShowSlide 0", "Draw (125,15,225,65)"}))
        << "after DestroyWnd the show starts again";
}

TEST_F(ChoiceControls, BillboardCollectsImagesUntilTheFirstMissingFile)
{
    test::TempDir dir;
    test::writeBytes(dir.file("one.png"), "x");
    test::writeBytes(dir.file("three.png"), "x");
    // Collecting goes through the list in order and ends at the first file it cannot find. What
    // was added until then stays with the project, so "one.png" is there and "three.png" is not,
    // although it exists. The row with "ONE.png" holds where file names differ by case.
    const struct
    {
        Strings files;
        bool result;
        Strings added;
        const char *why;
    } rows[] = {
        {{}, true, {}, "an empty list is complete"},
        {{dir.file("one.png"), dir.file("two.png"), dir.file("three.png")}, false,
         {dir.file("one.png")}, "stops at the missing second file"},
        {{dir.file("one.png"), dir.file("ONE.png"), dir.file("three.png")}, false,
         {dir.file("one.png")}, "names are looked up as the host has them"},
        {{dir.file("three.png"), dir.file("three.png")}, true, {dir.file("three.png")},
         "the list keeps a path once"},
        {{dir.path()}, false, {}, "a folder is no picture"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The project fake is shared by all rows, so its list is emptied to keep one row's
        // pictures out of the next.
        project.images.clear();
        CPMRCtrlSlideShow board;
        board.m_ImageFiles = row.files;
        EXPECT_EQ(board.CollectImages(), row.result);
        Strings added;
        for (const auto &[path, kind] : project.images) {
            EXPECT_EQ(kind, 5);
            added.push_back(path);
        }
        EXPECT_EQ(added, row.added);
    }
}

TEST(BillboardForms, XmlAndArchiveKeepEveryStoredField)
{
    CPMRCtrlSlideShow empty;
    const std::string emptyBytes = store(empty);
    // An empty billboard ends in 50 bytes: the version in 4, the picture count in only 2, and
    // eleven values of 4 bytes each, 4 + 2 + 44. Among the defaults, B8 0B 00 00 is a timer of
    // 3000, and the two ones after it are AutoStart and Loop.
    EXPECT_EQ(toHex(emptyBytes.substr(emptyBytes.size() - 50)),
              "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 B8 0B 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00")
        << "version, the count 0, then the eleven values";

    CPMRCtrlSlideShow board;
    board.m_ID = 1701;
    // The backslashes must come through unchanged, while the ampersand has to be escaped in the
    // XML and turned back when read.
    board.m_ImageFiles = {"C:\\pics\\a.png", "b & c.jpg"};
    board.m_TransparentBackground = 1;
    board.m_BackColor = rgb(0x12, 0x34, 0x56);
    board.m_ShowBorder = 1;
    board.m_BorderColor = rgb(255, 0, 0);
    board.m_ResizeMode = 2;
    // This is above 2147483647, the largest signed 32-bit number, so it shows that both forms
    // treat the timer as unsigned.
    board.m_Timer = 4000000000u;
    board.m_AutoStart = 0;
    board.m_Loop = 0;
    board.m_Shuffle = 1;
    board.m_ShowTransitions = 1;
    board.m_NoEnlarge = 1;
    const std::string xml = xmlOf(board);
    // Colours are written as hexadecimal digits with red first: rgb(0x12, 0x34, 0x56) becomes
    // 123456.
    EXPECT_NE(xml.find("<ImageFiles>\r\n<SlideImage>C:\\pics\\a.png</SlideImage>\r\n"
                       "<SlideImage>b &amp; c.jpg</SlideImage>\r\n</ImageFiles>\r\n"
                       "<TransparentBackground>1</TransparentBackground>\r\n"
                       "<BackColor format=\"hex\">123456</BackColor>\r\n"
                       "<ShowBorder>1</ShowBorder>\r\n"
                       "<BorderColor format=\"hex\">ff0000</BorderColor>\r\n"
                       "<ResizeMode>2</ResizeMode>\r\n<Timer>4000000000</Timer>\r\n"
                       "<AutoStart>0</AutoStart>\r\n<Loop>0</Loop>\r\n<Shuffle>1</Shuffle>\r\n"
                       "<ShowTransitions>1</ShowTransitions>\r\n<NoEnlarge>1</NoEnlarge>\r\n"
                       "</Control>"),
              std::string::npos)
        << xml;
    for (const auto &back :
         {readXml<CPMRCtrlSlideShow>(13, xml), load<CPMRCtrlSlideShow>(store(board))}) {
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_ID, 1701);
        EXPECT_EQ(back->m_ImageFiles, board.m_ImageFiles);
        EXPECT_EQ(back->m_TransparentBackground, 1);
        EXPECT_EQ(back->m_BackColor, board.m_BackColor);
        EXPECT_EQ(back->m_ShowBorder, 1);
        EXPECT_EQ(back->m_BorderColor, board.m_BorderColor);
        EXPECT_EQ(back->m_ResizeMode, 2);
        EXPECT_EQ(back->m_Timer, 4000000000u);
        EXPECT_EQ(back->m_AutoStart, 0);
        EXPECT_EQ(back->m_Loop, 0);
        EXPECT_EQ(back->m_Shuffle, 1);
        EXPECT_EQ(back->m_ShowTransitions, 1);
        EXPECT_EQ(back->m_NoEnlarge, 1);
    }

    // The picture list is emptied before it is read; missing values stay.
    auto partial = readXml<CPMRCtrlSlideShow>(
        13, "<Controls><Control><Type>13</Type><Timer>10</Timer></Control></Controls>");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->m_Timer, 10u);
    EXPECT_EQ(partial->m_Loop, 1);
    EXPECT_TRUE(partial->m_ImageFiles.empty());
}

TEST(ChoiceForms, ReadersWithoutAControlElementReadNothing)
{
    for (int type : {4, 6, 11, 13}) {
        SCOPED_TRACE(type);
        // There is no "Control" element, but "Sorted" and "Timer" lie where a careless reader
        // would find them. LoadXml has to return false and leave the position alone, so that the
        // caller can go on from where it was.
        CXmlDocument doc("<Root><Outer><Sorted>1</Sorted><Timer>5</Timer></Outer></Root>");
        doc.FindNextElement("Root");
        doc.FindNextChildElement("Outer");
        doc.EnterElement();
        auto control = CreateControlOfType(type);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->LoadXml(doc));
        EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Outer") << "not left";
    }
}

// --- screens ----------------------------------------------------------------

namespace {

// The counterpart of load() for screens: the class recorded in the bytes decides which screen is
// built, and unread bytes count as a failure.
std::unique_ptr<CPMRScreenBase> loadScreen(const std::string &bytes)
{
    ByteViewStream stream(bytes);
    Archive in(stream, Archive::Load);
    auto screen = in.readOwnedObject<CPMRScreenBase>();
    EXPECT_TRUE(in.ok()) << in.status().message();
    EXPECT_EQ(stream.remaining(), 0u) << "every byte read";
    return screen;
}

std::string screenXml(CPMRScreenBase &screen)
{
    CXmlDocument doc;
    doc.AddElement("Screens");
    EXPECT_TRUE(screen.SaveXml(doc, false));
    return doc.GetDocument();
}

// The screen is made by type first and then filled, so values missing from the XML keep what the
// factory's screen had. Null is returned when the type gives no screen.
std::unique_ptr<CPMRScreenBase> readScreenXml(int type, const std::string &xml)
{
    CXmlDocument doc(xml);
    doc.FindNextElement("Screens");
    auto screen = CreateScreenOfType(type, 0);
    EXPECT_NE(screen, nullptr);
    if (screen) {
        EXPECT_TRUE(screen->LoadXml(doc, false));
    }
    return screen;
}

std::vector<int> listOf(const CPMRScreenBase &screen)
{
    // The cast is to a reference, so a screen without an item list throws and fails the test
    // instead of giving an empty list that might pass.
    const auto &items = dynamic_cast<const MultiItemScreen &>(screen);
    return items.GetListedItems();
}

// The "Screen" element's children between "StyleData" and "Events", as
// name=value.
Strings typeElements(const std::string &xml)
{
    CXmlDocument doc(xml);
    doc.FindNextElement("Screens");
    doc.FindNextChildElement("Screen");
    doc.EnterElement();
    Strings names;
    bool inType = false;
    while (doc.FindNextChildElement()) {
        const std::string name = doc.GetChildElementName();
        if (name == "Events")
            break;
        // The order of these steps leaves both borders out: "Events" ends the loop before it could
        // be added, and "StyleData" switches collecting on only after its own turn.
        if (inType)
            names.push_back(name + "=" + doc.GetChildText());
        if (name == "StyleData")
            inType = true;
    }
    return names;
}

// A Check Boxes screen's stored bytes with the list part replaced: the
// stored count, the entries, then Cols and Distribute.
std::string checkBoxesWithList(std::int32_t count, const std::vector<std::int32_t> &entries)
{
    // A real screen supplies everything in front of the list, so the record stays valid however
    // its class and base data are laid out.
    CPMRScreenCheckBoxes screen;
    screen.m_Cols = 3;
    screen.m_Distribute = 0;
    const std::string bytes = store(screen);
    // Version, count 0, Cols, Distribute end the record.
    std::string result = bytes.substr(0, bytes.size() - 16);
    MemoryFile tail(64);
    Archive ar(tail, Archive::Store);
    // The count is written as given and need not agree with the number of entries. That is how the
    // callers make lists with a negative or an exaggerated count.
    ar << std::int32_t{1} << count;
    for (std::int32_t entry : entries)
        ar << entry;
    ar << std::int32_t{3} << std::int32_t{0};
    return result + std::string(tail.bytes());
}

} // namespace

TEST_F(ChoiceControls, ScreensKeepTheirDataInXmlAndArchive)
{
    // Each row sets the data of one screen type, checks it on a screen read back, and names the
    // elements that belong to the type alone. The casts in set and check rely on the factory
    // making the class that goes with the type number.
    struct Row
    {
        int type;
        std::function<void(CPMRScreenBase &)> set;
        std::function<void(const CPMRScreenBase &)> check;
        Strings elements;
    };
    const Row rows[] = {
        {110,
         [](CPMRScreenBase &s) {
             static_cast<CPMRScreenInstallFolder &>(s).m_Variable = "%Dest%";
         },
         [](const CPMRScreenBase &s) {
             EXPECT_EQ(static_cast<const CPMRScreenInstallFolder &>(s).m_Variable, "%Dest%");
         },
         {"Variable=%Dest%"}},
        {115,
         [](CPMRScreenBase &s) {
             static_cast<CPMRScreenSelectShortcutFolder &>(s).m_NameVariable = "%Group%";
         },
         [](const CPMRScreenBase &s) {
             EXPECT_EQ(static_cast<const CPMRScreenSelectShortcutFolder &>(s).m_NameVariable,
                       "%Group%");
         },
         {"NameVariable=%Group%"}},
        {125,
         [](CPMRScreenBase &s) { static_cast<CPMRScreenLicenseAgreement &>(s).m_Checked = 1; },
         [](const CPMRScreenBase &s) {
             EXPECT_EQ(static_cast<const CPMRScreenLicenseAgreement &>(s).m_Checked, 1);
         },
         {"Checked=1"}},
        {160, [](CPMRScreenBase &) {}, [](const CPMRScreenBase &) {}, {}},
        {150,
         [](CPMRScreenBase &s) {
             auto &c = static_cast<CPMRScreenCheckBoxes &>(s);
             c.AddCheckBoxNumber(0);
             c.AddCheckBoxNumber(2);
             c.m_Cols = 2;
             c.m_Distribute = 0;
         },
         [](const CPMRScreenBase &s) {
             const auto &c = static_cast<const CPMRScreenCheckBoxes &>(s);
             EXPECT_EQ(listOf(s), (std::vector<int>{0, 2}));
             EXPECT_EQ(c.m_Cols, 2);
             EXPECT_EQ(c.m_Distribute, 0);
         },
         {"NumCheckBoxes=2", "Check0=0", "Check1=2", "Cols=2", "Distribute=0"}},
        {135,
         [](CPMRScreenBase &s) {
             auto &r = static_cast<CPMRScreenRadioButtons &>(s);
             // The items are added out of order on purpose: the list keeps the order of adding, 3
             // before 1, and does not sort. Cols and Distribute are not set and appear with their
             // defaults 4 and 1.
             r.AddRadioButtonNumber(3);
             r.AddRadioButtonNumber(1);
             r.m_DefaultSelection = 605;
             r.m_Variable = "%Pick%";
         },
         [](const CPMRScreenBase &s) {
             const auto &r = static_cast<const CPMRScreenRadioButtons &>(s);
             EXPECT_EQ(listOf(s), (std::vector<int>{3, 1}));
             EXPECT_EQ(r.m_DefaultSelection, 605);
             EXPECT_EQ(r.m_Variable, "%Pick%");
         },
         {"NumRadioButtons=2", "Radio0=3", "Radio1=1", "Cols=4", "Distribute=1",
          "DefaultSelection=605", "Variable=%Pick%"}},
        {140,
         [](CPMRScreenBase &s) {
             auto &c = static_cast<CPMRScreenComboBoxes &>(s);
             c.AddComboBoxNumber(3);
             c.AddComboBoxNumber(0);
         },
         [](const CPMRScreenBase &s) { EXPECT_EQ(listOf(s), (std::vector<int>{3, 0})); },
         {"NumComboBoxes=2", "ComboBox0=3", "ComboBox1=0"}},
        {120,
         [](CPMRScreenBase &s) {
             auto &e = static_cast<CPMRScreenEditFields &>(s);
             e.AddEditFieldNumber(31);
             // Field 31 is control 821 + 31 = 852. Its column size is stored with the control and
             // not with the list, which is why it is missing from the elements expected below but
             // still has to come back.
             static_cast<CPMRCtrlEditField *>(s.FindControlById(852))->m_SizeColumns = 2;
         },
         [](const CPMRScreenBase &s) {
             EXPECT_EQ(listOf(s), (std::vector<int>{31}));
             EXPECT_EQ(static_cast<CPMRCtrlEditField *>(s.FindControlById(852))->m_SizeColumns,
                       2);
         },
         {"NumEditFields=1", "Edit0=31"}},
        {165,
         [](CPMRScreenBase &s) {
             auto &b = static_cast<CPMRScreenButtons &>(s);
             b.AddButtonNumber(5);
             b.m_Height = 40;
             b.m_Width = 80;
         },
         [](const CPMRScreenBase &s) {
             const auto &b = static_cast<const CPMRScreenButtons &>(s);
             EXPECT_EQ(listOf(s), (std::vector<int>{5}));
             EXPECT_EQ(b.m_Height, 40);
             EXPECT_EQ(b.m_Width, 80);
         },
         {"NumButtons=1", "Button0=5", "Height=40", "Width=80"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        auto screen = CreateScreenOfType(row.type, 0);
        ASSERT_NE(screen, nullptr);
        screen->m_Name = "Choice";
        row.set(*screen);
        const std::string xml = screenXml(*screen);
        EXPECT_EQ(typeElements(xml), row.elements);
        // The factory's screen has its controls before anything is read. An equal count shows that
        // the stored controls replace these and are not added to them.
        const std::size_t controls = screen->m_Controls.size();
        for (const auto &back : {readScreenXml(row.type, xml), loadScreen(store(*screen))}) {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->runtimeClass().name(), screen->runtimeClass().name());
            EXPECT_EQ(back->m_Type, row.type);
            EXPECT_EQ(back->m_Name, "Choice");
            EXPECT_EQ(back->m_Controls.size(), controls);
            row.check(*back);
        }
    }
}

TEST(ChoiceScreenForms, ListsReadFromAProjectAreBroughtIntoRange)
{
    // Reading goes forward only: after the count it looks for item 0, then item 1, and so on. With
    // Radio1 written before Radio0, finding Radio0 passes over Radio1, so the list is {3}. A gap
    // at Check1 ends as an empty entry and Check2 is beyond the count of 2. A value that is no
    // number, such as "x", reads as 0.
    const struct
    {
        int type;
        const char *elements;
        std::vector<int> list;
        const char *why;
    } rows[] = {
        {150, "<NumCheckBoxes>2</NumCheckBoxes><Check0>4</Check0><Check1>9</Check1>", {4, 9},
         "a list in range"},
        {150, "<NumCheckBoxes>-3</NumCheckBoxes><Check0>4</Check0>", {}, "a negative count"},
        {150, "<NumCheckBoxes>2</NumCheckBoxes><Check0>4</Check0><Check2>9</Check2>", {4},
         "a missing element leaves an empty entry, which is dropped"},
        {135, "<NumRadioButtons>2</NumRadioButtons><Radio1>1</Radio1><Radio0>3</Radio0>", {3},
         "item elements are looked for in order after the count"},
        {150, "<Check0>4</Check0><NumCheckBoxes>1</NumCheckBoxes>", {},
         "an item before its count is not seen"},
        {150,
         "<NumCheckBoxes>4</NumCheckBoxes><Check0>40</Check0><Check1>-1</Check1>"
         "<Check2>31</Check2><Check3>x</Check3>",
         {31, 0}, "indexes outside 0 to 31 are dropped and the list closed up"},
        {165,
         "<NumButtons>3</NumButtons><Button0>6</Button0><Button1>5</Button1>"
         "<Button2>0</Button2>",
         {5, 0}, "the Buttons screen allows the indexes 0 to 5"},
        {140,
         "<NumComboBoxes>5</NumComboBoxes><ComboBox0>0</ComboBox0><ComboBox1>1</ComboBox1>"
         "<ComboBox2>2</ComboBox2><ComboBox3>3</ComboBox3><ComboBox4>3</ComboBox4>",
         {0, 1, 2, 3}, "a count above the limit is the limit"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        auto screen = readScreenXml(row.type, std::string("<Screens><Screen><Type>")
                                                  + std::to_string(row.type)
                                                  + "</Type><Name>n</Name>" + row.elements
                                                  + "</Screen></Screens>");
        ASSERT_NE(screen, nullptr);
        const auto &items = dynamic_cast<const MultiItemScreen &>(*screen);
        EXPECT_EQ(listOf(*screen), row.list);
        // The count is brought down along with the list, so it never includes the dropped entries.
        // The places behind it hold -99, the mark of an empty entry.
        EXPECT_EQ(items.m_ItemCount, static_cast<int>(row.list.size()));
        for (std::size_t i = row.list.size(); i < items.m_ItemNumbers.size(); ++i)
            EXPECT_EQ(items.m_ItemNumbers[i], -99) << i;
    }

    // Forty stored check boxes: the first 32 count, the rest are read past.
    std::string xml = "<Screens><Screen><Type>150</Type><Name>n</Name>"
                      "<NumCheckBoxes>40</NumCheckBoxes>";
    // Items 32 to 39 repeat the numbers 0 to 7. If any of them were taken into the list, its last
    // number would no longer be 31.
    for (int i = 0; i < 40; ++i)
        xml += "<Check" + std::to_string(i) + ">" + std::to_string(i % 32) + "</Check"
               + std::to_string(i) + ">";
    xml += "<Cols>2</Cols></Screen></Screens>";
    auto many = readScreenXml(150, xml);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(listOf(*many).size(), 32u);
    EXPECT_EQ(listOf(*many).back(), 31);
    // "Cols" follows the surplus items, so finding it shows that reading goes on properly after
    // them.
    EXPECT_EQ(static_cast<CPMRScreenCheckBoxes &>(*many).m_Cols, 2);
}

TEST(ChoiceScreenForms, ArchiveListsAreBroughtIntoRangeAndStayAligned)
{
    std::vector<std::int32_t> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back(i);
    // An archive has no names to search for, so surplus entries must still be read to reach what
    // follows. For forty stored entries 32 are kept and 8 are read and dropped; with -2 nothing is
    // read between the count and Cols.
    const struct
    {
        std::int32_t count;
        std::vector<std::int32_t> entries;
        std::vector<int> list;
        const char *why;
    } rows[] = {
        {2, {7, 1}, {7, 1}, "a list in range"},
        {40, forty, {}, "the first 32 of forty count"},
        {3, {5, 77, -99}, {5}, "entries outside 0 to 31 are dropped"},
        {-2, {}, {}, "a negative count is none"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        auto screen = loadScreen(checkBoxesWithList(row.count, row.entries));
        ASSERT_NE(screen, nullptr);
        auto &boxes = dynamic_cast<CPMRScreenCheckBoxes &>(*screen);
        // The row for forty leaves its list empty, and the expected numbers 0 to 31 are filled in
        // here.
        std::vector<int> expected = row.list;
        if (row.count == 40)
            expected.assign(forty.begin(), forty.begin() + 32);
        EXPECT_EQ(listOf(*screen), expected);
        EXPECT_EQ(boxes.m_Cols, 3) << "what follows the list is read where it was written";
        EXPECT_EQ(boxes.m_Distribute, 0);
    }

    // A count larger than the stored entries is a damaged archive.
    std::string bytes = checkBoxesWithList(1000, {1, 2});
    ByteViewStream stream(bytes);
    Archive in(stream, Archive::Load);
    in.readOwnedObject<CPMRScreenBase>();
    EXPECT_FALSE(in.ok());
}

TEST(ChoiceScreenForms, AddingRemovingAndClearingItems)
{
    const struct
    {
        int type;
        int limit;
    } limits[] = {{165, 6}, {150, 32}, {140, 4}, {120, 32}, {135, 32}};
    for (const auto &row : limits) {
        SCOPED_TRACE(row.type);
        auto screen = CreateScreenOfType(row.type, 0);
        auto &items = dynamic_cast<MultiItemScreen &>(*screen);
        EXPECT_EQ(items.GetItemLimit(), row.limit);
        for (int i = 0; i < row.limit; ++i)
            EXPECT_EQ(items.HasItemNumber(i), false);
        // Each screen class has an add method with its own name, so the switch gives the loop one
        // way to call them all. The casts depend on the type the screen was made with.
        auto add = [&](int index) {
            switch (row.type) {
            case 165: return static_cast<CPMRScreenButtons &>(items).AddButtonNumber(index);
            case 150: return static_cast<CPMRScreenCheckBoxes &>(items).AddCheckBoxNumber(index);
            case 140: return static_cast<CPMRScreenComboBoxes &>(items).AddComboBoxNumber(index);
            case 120: return static_cast<CPMRScreenEditFields &>(items).AddEditFieldNumber(index);
            default:
                return static_cast<CPMRScreenRadioButtons &>(items).AddRadioButtonNumber(index);
            }
        };
        // Adding from the highest index down shows that every index below the limit is accepted
        // and that the order does not matter.
        for (int i = 0; i < row.limit; ++i)
            EXPECT_TRUE(add(row.limit - 1 - i));
        EXPECT_FALSE(add(0)) << "the list is full";
        EXPECT_EQ(items.m_ItemCount, row.limit);
        // Clearing only overwrites the entries with -99. Code that walks the list by its count
        // afterwards meets empty entries and has to expect them.
        items.ClearItemNumbers();
        EXPECT_EQ(items.m_ItemCount, row.limit) << "the count stays";
        EXPECT_EQ(items.m_ItemNumbers[0], -99);
    }

    CPMRScreenCheckBoxes boxes;
    boxes.AddCheckBoxNumber(3);
    boxes.AddCheckBoxNumber(7);
    boxes.AddCheckBoxNumber(5);
    // Check box 7 is control 1300 + 7 = 1307, and its message has the number 08, since message
    // numbers start at 01.
    auto &box = static_cast<CPMRCtrlCheckBox &>(*boxes.FindControlById(1307));
    box.m_Checked = 1;
    box.m_Variable = "mine";
    box.SetText("changed");
    boxes.RemoveCheckBoxNumber(9);
    EXPECT_EQ(listOf(boxes), (std::vector<int>{3, 7, 5})) << "not listed: nothing changes";
    // Removing closes the gap and keeps the order: {3, 7, 5} becomes {3, 5}, and the freed place
    // gets -99. The control itself stays on the screen. It is made visible and enabled and gets
    // its text back from its message, but its checked state and variable are left alone.
    boxes.RemoveCheckBoxNumber(7);
    EXPECT_EQ(listOf(boxes), (std::vector<int>{3, 5}));
    EXPECT_EQ(boxes.m_ItemNumbers[2], -99);
    EXPECT_EQ(box.m_Visible, 1);
    EXPECT_EQ(box.m_Enabled, 1);
    EXPECT_EQ(box.GetText(), "IDS_CTRL_CHECK_BOX_08") << "the text of its message";
    EXPECT_EQ(box.m_Checked, 1);
    EXPECT_EQ(box.m_Variable, "mine");

    CPMRScreenButtons buttons;
    // Button 2 consists of control 123 and the label 213. Removing it resets the button only.
    buttons.AddButtonNumber(2);
    buttons.RemoveButtonNumber(2);
    EXPECT_EQ(buttons.FindControlById(123)->m_Visible, 1);
    EXPECT_EQ(buttons.FindControlById(213)->m_Visible, 0) << "the label keeps its settings";
}

TEST(ChoiceScreenForms, ItemMessagesFollowTheList)
{
    CPMRScreenComboBoxes screen;
    auto file = std::make_unique<CPMRLanguageFile>();
    screen.GetDefaultMessages(file->m_messages);
    screen.AddLanguage(std::move(file));
    // Looks the message up afresh on each call, because the tests below add and remove messages.
    // "(none)" tells a missing message from one that is there with an empty text.
    auto text = [&](const std::string &id) {
        for (const auto &m : screen.GetLanguages()[0]->m_messages) {
            if (m->m_id == id)
                return m->m_text;
        }
        return std::string("(none)");
    };
    EXPECT_EQ(text("IDS_CTRL_STATICTEXT_LABEL_01"), "Combo 01:");
    EXPECT_EQ(text("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "");
    EXPECT_EQ(text("IDS_CTRL_COMBOBOX_04_ITEMS"), "");

    // Index 1 is number 02. Removing unused messages therefore takes the label, default text and
    // items of 01, 03 and 04, and leaves those of 02 and the instructions.
    screen.AddComboBoxNumber(1);
    screen.RemoveUnusedItemMessages();
    for (const char *number : {"01", "03", "04"}) {
        EXPECT_EQ(text(std::string("IDS_CTRL_STATICTEXT_LABEL_") + number), "(none)");
        EXPECT_EQ(text(std::string("IDS_CTRL_COMBOBOX_") + number + "_DEFAULT"), "(none)");
        EXPECT_EQ(text(std::string("IDS_CTRL_COMBOBOX_") + number + "_ITEMS"), "(none)");
    }
    EXPECT_EQ(text("IDS_CTRL_STATICTEXT_LABEL_02"), "Combo 02:");
    EXPECT_EQ(text("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "") << "instructions stay";
    // This adds what is missing for all numbers, whether listed or not, and does not touch what is
    // there. So 02 keeps its colon while 01 returns without one.
    screen.AddItemMessages();
    EXPECT_EQ(text("IDS_CTRL_STATICTEXT_LABEL_01"), "Combo 01") << "added without the colon";
    EXPECT_EQ(text("IDS_CTRL_STATICTEXT_LABEL_02"), "Combo 02:");
    EXPECT_EQ(text("IDS_CTRL_COMBOBOX_04_ITEMS"), "");

    // The lists hold the start of each screen's default messages: the two instructions, then the
    // messages of the first item. Their order matters, as they are compared by position.
    const struct
    {
        int type;
        Strings expected;
    } rows[] = {
        {150, {"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS=Please select from the following options: ",
               "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS=Note: You may select as many options as "
               "you want.\r\n",
               "IDS_CTRL_CHECK_BOX_01=Option 01"}},
        {135, {"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS=Please select one of the following options:",
               "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS=", "IDS_CTRL_RADIO_BUTTON_01=Option 01"}},
        {120, {"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS=Please provide the following information: ",
               "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS=",
               "IDS_CTRL_STATICTEXT_LABEL_01=Prompt 01:",
               "IDS_CTRL_EDIT_01=", "IDS_CTRL_BUTTON_01=...", "IDS_CTRL_EDIT_MASK_01=",
               "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_01="}},
        {165, {"IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS=", "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS=",
               "IDS_CTRL_BUTTON_01=Button 01",
               "IDS_CTRL_STATICTEXT_LABEL_01=Use this text to describe what happens when you "
               "click on button 01."}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.type);
        auto other = CreateScreenOfType(row.type, 0);
        CPMRMessageIDList list;
        other->GetDefaultMessages(list);
        // After the navigation base's seven messages.
        ASSERT_GE(list.size(), 7 + row.expected.size());
        Strings got;
        for (std::size_t i = 7; i < 7 + row.expected.size(); ++i)
            got.push_back(list[i]->m_id + "=" + list[i]->m_text);
        EXPECT_EQ(got, row.expected);
    }
}

TEST(ChoiceScreenForms, ItemRecordsInXmlAndArchive)
{
    CButtonTextInfo button;
    button.m_ID = 3;
    button.m_ButtonText = "IDS_CTRL_BUTTON_04";
    button.m_StaticText = "IDS_CTRL_STATICTEXT_LABEL_04";
    button.m_Visible = 0;
    CXmlDocument doc;
    doc.AddElement("Rows");
    // The record's element and one of its fields are both called "ButtonText", so the document has
    // one inside the other. A reader has to enter the outer one before it looks for the inner.
    ASSERT_TRUE(button.SaveXml(doc));
    EXPECT_EQ(doc.GetDocument(),
              "<Rows>\r\n<ButtonText>\r\n<ID>3</ID>\r\n<ButtonText>IDS_CTRL_BUTTON_04</ButtonText>"
              "\r\n<StaticText>IDS_CTRL_STATICTEXT_LABEL_04</StaticText>\r\n<Enabled>1</Enabled>"
              "\r\n<Visible>0</Visible>\r\n</ButtonText>\r\n</Rows>\r\n");
    CXmlDocument in(doc.GetDocument());
    in.FindNextElement("Rows");
    CButtonTextInfo wrong;
    // The document stands at "Rows" here. LoadXml returns true for an element that is not its own
    // and leaves the fields as they were, so the result alone does not tell whether a record was
    // read.
    EXPECT_TRUE(wrong.LoadXml(in)) << "another element reads nothing";
    EXPECT_EQ(wrong.m_ButtonText, "");
    in.FindNextChildElement("ButtonText");
    in.EnterElement();
    CButtonTextInfo back;
    EXPECT_TRUE(back.LoadXml(in));
    EXPECT_EQ(back.m_ID, 3);
    EXPECT_EQ(back.m_ButtonText, "IDS_CTRL_BUTTON_04");
    EXPECT_EQ(back.m_StaticText, "IDS_CTRL_STATICTEXT_LABEL_04");
    EXPECT_EQ(back.m_Visible, 0);
    // The record starts like any new class in an archive: FF FF, the schema number 1, the name's
    // length 0F 00 and its 15 characters. Then come the version, the ID 3, the two texts with
    // length bytes (12 is 18 and 1C is 28), and Enabled 1 and Visible 0.
    EXPECT_EQ(toHex(store(button)), "FF FF 01 00 0F 00 " + toHex("CButtonTextInfo")
                                        + " 01 00 00 00 03 00 00 00 12 "
                                        + toHex("IDS_CTRL_BUTTON_04") + " 1C "
                                        + toHex("IDS_CTRL_STATICTEXT_LABEL_04")
                                        + " 01 00 00 00 00 00 00 00");

    CCheckBoxInfo box;
    box.m_ID = 1;
    box.m_LocCaption = "IDS_CTRL_CHECK_BOX_02";
    box.m_Variable = "check02";
    box.m_Checked = 1;
    CXmlDocument boxDoc;
    boxDoc.AddElement("Rows");
    ASSERT_TRUE(box.SaveXml(boxDoc));
    CXmlDocument boxIn(boxDoc.GetDocument());
    boxIn.FindNextElement("Rows");
    // As for the button record, the document is taken to the record's own element and entered
    // before LoadXml, which would read nothing from "Rows".
    boxIn.FindNextChildElement("CheckBox");
    boxIn.EnterElement();
    CCheckBoxInfo boxBack;
    EXPECT_TRUE(boxBack.LoadXml(boxIn));
    EXPECT_EQ(boxBack.m_LocCaption, "IDS_CTRL_CHECK_BOX_02");
    EXPECT_EQ(boxBack.m_Variable, "check02");
    EXPECT_EQ(boxBack.m_Checked, 1);
    EXPECT_EQ(boxBack.m_ID, 1);
    const std::string bytes = store(box);
    ByteViewStream stream(bytes);
    Archive ar(stream, Archive::Load);
    // The record is asked for by its own class, because load() above reads controls.
    auto read = ar.readOwnedObject<CCheckBoxInfo>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Variable, "check02");
    EXPECT_EQ(read->m_Checked, 1);
    EXPECT_EQ(toHex(bytes.substr(bytes.size() - 12)), "01 00 00 00 01 00 00 00 01 00 00 00");
}

// The control base and the group box: the control-type table, identifiers,
// message ids and constant names, mnemonics, texts from the language tables,
// keeping a control on the screen, the XML and archive forms, and the group
// box's window on the fakes.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlGroupBox.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using namespace pm;
using pm::test::fromHex;
using pm::test::toHex;

namespace {

// A control of any type that keeps the text it is given.
class TextControl : public CPMRCtrlBase
{
public:
    // The type is stored as given, with no check, so a test can ask the base about types such as
    // 0, 9 or 99 that have no base ID.
    TextControl(int type, int id)
    {
        m_Type = type;
        m_ID = id;
    }
    void SetText(std::string_view text) override
    {
        // The view is copied because the characters behind it may be gone once the call returns.
        m_text = std::string(text);
        ++m_setTextCalls;
    }
    std::string m_text;
    // Tells a control that was never given a text from one given an empty text; m_text is empty in
    // both cases. The tests for type 9 depend on the difference.
    int m_setTextCalls = 0;
};

// Builds one language's table. Messages keep the order they are given in, and duplicates are kept
// as well, which the removal test needs for its table with the same id twice.
std::unique_ptr<CPMRLanguageFile> table(int primary,
                                        std::vector<std::pair<std::string, std::string>> texts)
{
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_primary = primary;
    // Primary language 9 alone becomes the default, so table(7, ...) and table(12, ...) stand for
    // further languages.
    file->m_map.m_default = primary == 9;
    for (auto &[id, text] : texts)
        file->m_messages.push_back(std::make_unique<CPMRMessageID>(id, text));
    return file;
}

// Flattens a table into "id=text" strings in table order, so one comparison catches a missing,
// extra, changed or reordered message.
std::vector<std::string> messageIds(const CPMRLanguageFile &file)
{
    std::vector<std::string> ids;
    for (const auto &m : file.m_messages)
        ids.push_back(m->m_id + "=" + m->m_text);
    return ids;
}

} // namespace

// Checks the getters that answer from the type and ID alone. The item number is the ID less the
// type's base plus one: 125 - 121 + 1 = 5, and a new model's 0 gives 0 - 121 + 1 = -120. That
// number, printed with at least two digits, ends the message id, the constant name and, for
// buttons and option controls, the default text.
TEST(ControlTypes, TableGivesIdsMessagesConstantsNamesAndTexts)
{
    struct Row
    {
        int type;
        int id;
        // The first ID of the type, or -99 for a type that has none; the item number is then -99
        // too.
        int base;
        int item;
        // Empty when the type has no message in the language tables. It differs from the constant
        // for the combo box, which adds _DEFAULT, and for the list box.
        const char *messageId;
        const char *constant;
        const char *displayName;
        const char *defaultText;
        Size size;
    };
    const Row rows[] = {
        {1, 121, 121, 1, "IDS_CTRL_BUTTON_01", "CTRL_BUTTON_01", "Button", "Button 01", {90, 25}},
        {1, 125, 121, 5, "IDS_CTRL_BUTTON_05", "CTRL_BUTTON_05", "Button", "Button 05", {90, 25}},
        // A new model has ID 0: screens assign an ID before they ask for texts.
        {1, 0, 121, -120, "IDS_CTRL_BUTTON_-120", "CTRL_BUTTON_-120", "Button", "Button -120",
         {90, 25}},
        // Nothing bounds an ID from above.
        {1, 220, 121, 100, "IDS_CTRL_BUTTON_100", "CTRL_BUTTON_100", "Button", "Button 100",
         {90, 25}},
        {2, 211, 211, 1, "IDS_CTRL_STATICTEXT_LABEL_01", "CTRL_STATICTEXT_LABEL_01", "Text",
         "Your text goes here.", {175, 50}},
        {3, 400, 400, 1, "IDS_CTRL_SCROLLTEXT_BODY_01", "CTRL_SCROLLTEXT_BODY_01",
         "Scrollable Text", "Insert your text here...", {200, 200}},
        {4, 503, 502, 2, "IDS_CTRL_COMBOBOX_02_DEFAULT", "CTRL_COMBOBOX_02", "Combo Box", "",
         {90, 21}},
        {5, 604, 604, 1, "IDS_CTRL_RADIO_BUTTON_01", "CTRL_RADIO_BUTTON_01", "Radio Button",
         "Option 01", {90, 18}},
        {6, 821, 821, 1, "IDS_CTRL_EDIT_01", "CTRL_EDIT_01", "Edit", "", {150, 20}},
        {7, 900, 900, 1, "IDS_CTRL_PROGRESS_BAR_01", "CTRL_PROGRESS_BAR_01", "Progress Bar", "",
         {175, 16}},
        {8, 1000, 1000, 1, "IDS_CTRL_SELECT_PACKAGE_TREE_01", "CTRL_SELECT_PACKAGE_TREE_01",
         "Select Package Tree", "", {200, 200}},
        {9, 5, -99, -99, "", "", "", "", {50, 16}},
        {10, 1304, 1300, 5, "IDS_CTRL_CHECK_BOX_05", "CTRL_CHECK_BOX_05", "Check Box",
         "Option 05", {90, 18}},
        // The list box's two spellings.
        {11, 1403, 1400, 4, "IDS_CTRL_LISTBOX_04", "CTRL_LIST_BOX_04", "List Box", "", {200, 200}},
        {12, 1600, 1600, 1, "IDS_CTRL_GROUP_BOX_01", "CTRL_GROUP_BOX_01", "Group Box", "GroupBox",
         {100, 100}},
        {13, 1700, 1700, 1, "IDS_CTRL_BILLBOARD_01", "CTRL_BILLBOARD_01", "Billboard", "",
         {200, 100}},
        {0, 1, -99, -99, "", "", "", "", {50, 16}},
        {99, 1, -99, -99, "", "", "", "", {50, 16}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + " id " + std::to_string(row.id));
        const TextControl c(row.type, row.id);
        EXPECT_EQ(c.GetBaseId(), row.base);
        EXPECT_EQ(c.GetItemNumber(), row.item);
        EXPECT_EQ(c.GetTextMessageId(), row.messageId);
        EXPECT_EQ(c.GetConstantName(), row.constant);
        EXPECT_EQ(c.GetTypeDisplayName(), row.displayName);
        EXPECT_EQ(c.GetDefaultText(), row.defaultText);
        EXPECT_EQ(c.GetDefaultSize(), row.size);
        EXPECT_EQ(c.GetMinimumSize(), (Size{10, 10}));
        // Both start with junk so that the rows for types 0, 9 and 99 show that GetTextMessage
        // overwrites its outputs with empty strings even when it returns false.
        std::string id = "x";
        std::string text = "y";
        // The result is true exactly when there is a message id. It says nothing about the text:
        // an edit control has an id and an empty default text.
        EXPECT_EQ(c.GetTextMessage(id, text), *row.messageId != '\0');
        EXPECT_EQ(id, row.messageId);
        EXPECT_EQ(text, row.defaultText);
        // The way back from item number to ID works only with a base. Type 9 with ID 5 has item
        // number -99, and the conversion would give -99 rather than 5.
        if (row.base != -99) {
            EXPECT_EQ(ItemNumberToControlId(row.type, row.item), row.id);
        }
    }
}

TEST(ControlTypes, ItemNumbersSetIdsOnlyForTypesWithABase)
{
    TextControl button(1, 0);
    button.SetItemNumber(3);
    // The base is item 1, so item 3 is 121 + 3 - 1 = 123.
    EXPECT_EQ(button.GetID(), 123);
    TextControl none(9, 42);
    none.SetItemNumber(3);
    // Without a base the setter leaves the old ID alone; it does not store the -99 that
    // ItemNumberToControlId returns for this type.
    EXPECT_EQ(none.GetID(), 42);
    EXPECT_EQ(ControlIdToItemNumber(9, 42), -99);
    EXPECT_EQ(ItemNumberToControlId(9, 3), -99);
    EXPECT_EQ(GetControlDefaultText(1, 0), "Button -120");
    // ID 599 lies below the radio buttons' base: 599 - 604 + 1 = -4, which prints as -04.
    EXPECT_EQ(GetControlDefaultText(5, 599), "Option -04") << "%.2d keeps two digits after the sign";
}

// Runs each caption through both forms of the search. An occurrence of the key counts when a
// single ampersand stands right before it. With the stop on, a key found as the caption's very
// first character ends the search with no answer; with it off, the search goes on to later
// occurrences.
TEST(ControlMnemonics, CaptionRules)
{
    struct Row
    {
        const char *caption;
        const char *key;
        // The result with the third argument true, as the button and check box behave; the next
        // field is the result with false, as the radio button behaves.
        bool answers;
        bool answersWithoutFirstCharacterStop;
        const char *why;
    };
    // "&Back" is no case of the first-character stop, since its first character is the ampersand
    // and B comes second. In "Ne&xt &Cancel" the key C is found past the x that also has an
    // ampersand. The last row holds a small a with umlaut in UTF-8 and looks for the capital, so
    // upper-casing has to work on whole characters, not on bytes.
    const Row rows[] = {
        {"&&Next", "N", false, false, "its only N follows two ampersands"},
        {"E&xit", "X", true, true, "an ampersand before the key"},
        {"Next &N", "N", false, true, "the first N is the first character"},
        {"&Back", "B", true, true, "an ampersand at the start"},
        {"b&ack", "A", true, true, "the caption is upper-cased"},
        {"Ne&xt &Cancel", "C", true, true, "a later occurrence answers"},
        {"Cancel", "C", false, false, "no ampersand"},
        {"A&&B &B", "B", true, true, "passes over the doubled ampersand to the next B"},
        {"", "N", false, false, "empty caption"},
        {"N&", "X", false, false, "no occurrence"},
        {"&\xC3\xA4rger", "\xC3\x84", true, true, "a two-byte key"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(CaptionAnswersMnemonic(row.caption, row.key, true), row.answers) << row.why;
        EXPECT_EQ(CaptionAnswersMnemonic(row.caption, row.key, false),
                  row.answersWithoutFirstCharacterStop)
            << row.why;
    }
    CPMRCtrlBase base;
    EXPECT_FALSE(base.HandleMnemonic("N")) << "the base has no mnemonic";
}

// LoadLanguageText looks up the control's message id in the selected language, expands variables
// in what it finds and hands the result to SetText. The rows cover a usable message, one that only
// repeats its id, and none.
TEST(ControlTexts, LanguageTextFallsBackToTheDefault)
{
    pm::test::FakeProjectServices project;
    project.variables.SetVariable("%When%", "now", 10);
    // In place before any text is loaded, because expanding %When% reads this project's variables.
    // The object refers to project, which therefore has to be declared first.
    const ScopedScreenProjectServices scoped(project);

    CPMRLanguageFileList languages;
    languages.push_back(table(9, {{"IDS_CTRL_BUTTON_01", "Go %When%"},
                                  {"IDS_CTRL_BUTTON_02", "IDS_CTRL_BUTTON_02"}}));
    // The manager is given the list's address, so the list is declared before it and outlives it.
    CStaticLanguageManager manager(&languages);
    manager.SelectLanguage(9, {});

    struct Row
    {
        int id;
        const char *text;
        const char *why;
    };
    const Row rows[] = {
        {121, "Go now", "the message, variables expanded"},
        {122, "Button 02", "a message equal to its id counts as missing"},
        {125, "Button 05", "a language without the message gives the default"},
    };
    for (const Row &row : rows) {
        TextControl c(1, row.id);
        c.LoadLanguageText(manager);
        EXPECT_EQ(c.m_text, row.text) << row.why;
    }
    TextControl none(9, 1);
    none.LoadLanguageText(manager);
    // The counter is checked rather than the text, which would be empty as well if SetText had
    // been called with "".
    EXPECT_EQ(none.m_setTextCalls, 0) << "no message id: nothing happens";
}

// InitDefaultText gives the control its default text and adds that text to the languages without a
// message of that id. RemoveMessages goes by the id alone and takes one message out of each table,
// whoever put it there.
TEST(ControlTexts, DefaultTextGoesIntoTablesThatLackItAndIsRemovedAgain)
{
    CPMRScreenBase screen;
    // The three tables cover the cases: one with its own text, one with nothing, and one with the
    // same id twice.
    screen.AddLanguage(table(9, {{"IDS_CTRL_BUTTON_01", "Mine"}}));
    screen.AddLanguage(table(7, {}));
    screen.AddLanguage(
        table(12, {{"IDS_CTRL_BUTTON_01", "a"}, {"IDS_CTRL_BUTTON_01", "b"}}));

    TextControl c(1, 121);
    // A null screen is accepted and does nothing; the control does not even get its default text.
    c.InitDefaultText(nullptr);
    EXPECT_EQ(c.m_setTextCalls, 0);
    c.InitDefaultText(&screen);
    // The control shows the built-in default although the first language has "Mine"; taking a
    // language's text is the work of LoadLanguageText.
    EXPECT_EQ(c.m_text, "Button 01");
    EXPECT_EQ(messageIds(*screen.GetLanguages()[0]),
              (std::vector<std::string>{"IDS_CTRL_BUTTON_01=Mine"}));
    EXPECT_EQ(messageIds(*screen.GetLanguages()[1]),
              (std::vector<std::string>{"IDS_CTRL_BUTTON_01=Button 01"}));

    c.RemoveMessages(&screen);
    // "Mine" goes too: a message that was there before InitDefaultText is not spared.
    EXPECT_TRUE(screen.GetLanguages()[0]->m_messages.empty());
    EXPECT_TRUE(screen.GetLanguages()[1]->m_messages.empty());
    EXPECT_EQ(messageIds(*screen.GetLanguages()[2]),
              (std::vector<std::string>{"IDS_CTRL_BUTTON_01=b"}))
        << "only the first message with the id goes";

    TextControl none(9, 1);
    none.InitDefaultText(&screen);
    EXPECT_EQ(none.m_setTextCalls, 1) << "without an id the default text is applied alone";
    EXPECT_EQ(none.m_text, "");
}

TEST(ControlPlacement, DisplayRectAndKeepingInsideTheScreen)
{
    CPMRScreenBase screen;  // 497 x 362 at (0, 0)
    CPMRCtrlBase c;
    c.m_Rect = {10, 20, 110, 70};
    c.m_Offset = {20, 70};
    // Offset and origin are both added to each edge: 10 + 20 + 5 = 35 and 20 + 70 + 5 = 95. The
    // size of 100 x 50 stays.
    EXPECT_EQ(c.GetDisplayRect({5, 5}), (Rect{35, 95, 135, 145}));
    EXPECT_FALSE(c.ClampToScreen({0, 0})) << "no screen: nothing moves";
    EXPECT_EQ(c.m_Rect, (Rect{10, 20, 110, 70}));

    c.m_Screen = &screen;
    // Cleared so that the rows below are plain screen coordinates and the limits are 0, 0, 497 and
    // 362.
    c.m_Offset = {0, 0};
    struct Row
    {
        Rect rect;
        Rect clamped;
        bool changed;
        const char *why;
    };
    // A rectangle that is too large is first cut to the screen's size, then moved inside. {450,
    // 340, 550, 390} is 100 x 50 and fits, so it only moves: 497 - 100 = 397 and 362 - 50 = 312.
    // {-10, 0, 590, 20} is 600 wide, becomes 497 wide and starts at 0.
    const Row rows[] = {
        {{10, 20, 110, 70}, {10, 20, 110, 70}, false, "inside stays"},
        {{-5, -8, 95, 42}, {0, 0, 100, 50}, true, "raised to the top-left corner"},
        {{450, 340, 550, 390}, {397, 312, 497, 362}, true, "pulled back from the far edges"},
        {{-10, 0, 590, 20}, {0, 0, 497, 20}, true, "wider than the screen shrinks to it"},
        {{0, 100, 50, 600}, {0, 0, 50, 362}, true, "higher than the screen shrinks to it"},
    };
    for (const Row &row : rows) {
        // Set again for each row because ClampToScreen writes its result back into m_Rect.
        c.m_Rect = row.rect;
        EXPECT_EQ(c.ClampToScreen({0, 0}), row.changed) << row.why;
        EXPECT_EQ(c.m_Rect, row.clamped) << row.why;
    }
    // This form works on left, top, width and height, passed by reference. The right edge would be
    // 400 + 200 = 600, so the left becomes 497 - 200 = 297 and the width is kept.
    int l = 400, t = 0, w = 200, h = 10;
    EXPECT_TRUE(c.ClampValuesToScreen(l, t, w, h));
    EXPECT_EQ(l, 297);
    EXPECT_EQ(w, 200);
}

// Selecting a control posts its address to the screen's parent window. That needs a screen, a
// parent window and that window being live; the flag itself is stored without them.
TEST(ControlPlacement, SelectionIsPostedToALiveEditorWindow)
{
    CPMRScreenBase screen;
    pm::test::FakeParentWindow parent;
    CPMRCtrlBase c;
    c.SetSelected(true);
    EXPECT_TRUE(c.IsSelected()) << "stored without a screen";
    c.m_Screen = &screen;
    screen.m_ParentWindow = &parent;
    c.SetSelected(true);
    c.SetSelected(false);
    // Two calls but one post: clearing the selection tells the window nothing.
    ASSERT_EQ(parent.postedSelections.size(), 1u);
    EXPECT_EQ(parent.postedSelections[0], &c);
    parent.live = false;
    c.SetSelected(true);
    EXPECT_EQ(parent.postedSelections.size(), 1u);
}

// The second argument decides whether the Rect element is written. SaveXml returns with the
// position still inside Control, so further children can be added; the caller has to leave the
// element.
TEST(ControlXml, WritesTheControlElementAndStaysInside)
{
    CXmlDocument doc;
    doc.AddElement("Controls");
    CPMRCtrlBase c;
    c.m_Type = 1;
    c.m_ID = 121;
    c.m_TabOrder = -10;
    c.m_Rect = {5, 6, 95, 31};
    ASSERT_TRUE(c.SaveXml(doc, false));
    EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Control") << "still inside";
    // Without this step the second Control would be written as a child of the first.
    doc.LeaveElement();
    ASSERT_TRUE(c.SaveXml(doc, true));
    // Rect is written as position and size, not as edges: 95 - 5 = 90 and 31 - 6 = 25. The closing
    // tags are there although the second Control was not left.
    EXPECT_EQ(doc.GetDocument(),
              "<Controls>\r\n"
              "<Control>\r\n<Type>1</Type>\r\n<ID>121</ID>\r\n<Visible>1</Visible>\r\n"
              "<Enabled>1</Enabled>\r\n<TabOrder>-10</TabOrder>\r\n</Control>\r\n"
              "<Control>\r\n<Type>1</Type>\r\n<ID>121</ID>\r\n<Visible>1</Visible>\r\n"
              "<Enabled>1</Enabled>\r\n<TabOrder>-10</TabOrder>\r\n"
              "<Rect Left=\"5\" Top=\"6\" Width=\"90\" Height=\"25\"/>\r\n</Control>\r\n"
              "</Controls>\r\n");
}

TEST(ControlXml, ReadingKeepsWhatIsMissing)
{
    struct Row
    {
        const char *xml;
        bool ok;
        int type;
        int id;
        int visible;
        int tabOrder;
        Rect rect;
        const char *why;
    };
    // Right and bottom are computed from the size: 1 + 30 = 31 and 2 + 40 = 42. "x1" has no
    // leading digits and reads as 0, while " 12abc" reads as 12. A Rect element that is present
    // replaces all four edges, even with attributes missing. In the last row INT32_MAX + 100 and
    // INT32_MIN - 5 would overflow, so the sums stop at the limits.
    const Row rows[] = {
        {"<Control><Type>12</Type><ID>1601</ID><Visible>0</Visible><TabOrder>4</TabOrder>"
         "<Rect Left=\"1\" Top=\"2\" Width=\"30\" Height=\"40\"/></Control>",
         true, 12, 1601, 0, 4, {1, 2, 31, 42}, "every field"},
        {"<Control><ID>7</ID></Control>", true, 3, 7, 1, 9, {1, 1, 2, 2},
         "missing children and Rect keep their values"},
        {"<Control><Type>x1</Type><ID> 12abc</ID></Control>", true, 0, 12, 1, 9, {1, 1, 2, 2},
         "text that is no number reads as far as it is one"},
        {"<Control><Rect Left=\"4\"/></Control>", true, 3, 5, 1, 9, {4, 0, 4, 0},
         "missing attributes count as 0"},
        {"<Other/>", false, 3, 5, 1, 9, {1, 1, 2, 2}, "no Control element"},
        {"<Control><Rect Left=\"2147483647\" Top=\"-2147483648\" Width=\"100\" "
         "Height=\"-5\"/></Control>",
         true, 3, 5, 1, 9, {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN},
         "edges past the range of int stop at its ends"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        CXmlDocument doc(std::string("<Controls>") + row.xml + "</Controls>");
        // Moves to the parent element first, since LoadXml looks for Control from the current
        // position.
        doc.FindNextElement("Controls");
        CPMRCtrlBase c;
        // Values that differ from the constructor's, so a field that was kept can be told from one
        // that was reset. m_Visible is left at its initial 1.
        c.m_Type = 3;
        c.m_ID = 5;
        c.m_TabOrder = 9;
        c.m_Rect = {1, 1, 2, 2};
        EXPECT_EQ(c.LoadXml(doc), row.ok);
        EXPECT_EQ(c.m_Type, row.type);
        EXPECT_EQ(c.m_ID, row.id);
        EXPECT_EQ(c.m_Visible, row.visible);
        EXPECT_EQ(c.m_TabOrder, row.tabOrder);
        EXPECT_EQ(c.m_Rect, row.rect);
        // On success the position stays inside Control, so a caller can go on reading its
        // children.
        if (row.ok) {
            EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Control");
        }
    }
}

TEST(ControlArchive, SixIntegersAfterTheClassRecord)
{
    CPMRCtrlGroupBox box;
    box.m_ID = 1601;
    box.m_Enabled = 0;
    box.m_TabOrder = 7;
    box.m_Rect = {1, 2, 3, 4};
    MemoryFile file(1024);
    Archive ar(file, Archive::Store);
    ar.writeObject(&box);
    ASSERT_TRUE(ar.ok());
    // The class record is a new-class tag, a two-byte version, the name's length 0x10 = 16 and the
    // name. Then come six little-endian integers: version 1, type 12, ID 0x641 = 1601, Visible 1,
    // Enabled 0 and TabOrder 7.
    const std::string expected = "FF FF 01 00 10 00 " + toHex("CPMRCtrlGroupBox")
                                 + " 01 00 00 00 0C 00 00 00 41 06 00 00 01 00 00 00"
                                   " 00 00 00 00 07 00 00 00";
    EXPECT_EQ(toHex(file.bytes()), expected);

    // The version is read and not checked; Rect is not stored.
    std::string bytes(file.bytes());
    // Byte 22 is the low byte of the control's own version: 2 for the tag, 2 for the class
    // version, 2 for the length and 16 for the name come before it.
    bytes[22] = '\x09';
    ByteViewStream stream(bytes);
    Archive in(stream, Archive::Load);
    // The base class is asked for, but the name in the record decides which class is made, hence
    // the cast below. The pointer returned owns the object.
    auto back = in.readOwnedObject<CPMRCtrlBase>();
    ASSERT_TRUE(in.ok()) << in.status().message();
    ASSERT_NE(dynamic_cast<CPMRCtrlGroupBox *>(back.get()), nullptr);
    EXPECT_EQ(back->m_Type, 12);
    EXPECT_EQ(back->m_ID, 1601);
    EXPECT_EQ(back->m_Visible, 1);
    EXPECT_EQ(back->m_Enabled, 0);
    EXPECT_EQ(back->m_TabOrder, 7);
    EXPECT_EQ(back->m_Rect, (Rect{0, 0, 100, 100})) << "the constructor's";

    // A base control is creatable on its own.
    MemoryFile baseFile(1024);
    Archive baseAr(baseFile, Archive::Store);
    CPMRCtrlBase base;
    baseAr.writeObject(&base);
    // The name is 0x0C = 12 characters long. The integers show a new control's state: type 0, ID
    // 0, visible, enabled, tab order 0.
    EXPECT_EQ(toHex(baseFile.bytes()), "FF FF 01 00 0C 00 " + toHex("CPMRCtrlBase")
                                           + " 01 00 00 00 00 00 00 00 00 00 00 00"
                                             " 01 00 00 00 01 00 00 00 00 00 00 00");
}

TEST(GroupBox, NewBoxAndItsWindowOnTheFakes)
{
    CPMRCtrlGroupBox box;
    EXPECT_EQ(box.GetType(), 12);
    EXPECT_EQ(box.GetRect(), (Rect{0, 0, 100, 100}));
    EXPECT_FALSE(box.HandleMnemonic("G"));

    pm::test::FakeScreenWindowFactory factory;
    const ScopedScreenWindowFactory scopedFactory(factory);
    pm::test::FakeParentWindow parent;
    CPMRScreenBase screen;
    // The call fails for want of a screen but still stores the offset, as the next line shows.
    EXPECT_FALSE(box.CreateWnd(&parent, nullptr, {1, 2}, {0, 0}));
    EXPECT_EQ(box.GetOffset(), (Point{1, 2}));
    EXPECT_EQ(std::count(factory.made.begin(), factory.made.end(), "group box"), 0)
        << "no window without a screen";

    // Set before there is a window: CreateWnd has to carry ID, text, design mode and the disabled
    // state over to the new one.
    box.m_ID = 1601;
    box.SetText("Options");
    box.SetDesignMode(true);
    box.m_Enabled = 0;
    ASSERT_TRUE(box.CreateWnd(&parent, &screen, {15, 79}, {5, 5}));
    auto *window = dynamic_cast<pm::test::FakeGroupBoxWindow *>(box.GetWnd());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->designMode);
    EXPECT_EQ(window->params.exStyle, 0x100u);
    EXPECT_EQ(window->params.className, "BUTTON");
    EXPECT_EQ(window->params.style, 0x40018007u);
    // The Rect of 0, 0, 100, 100 moved by the offset 15, 79 and the origin 5, 5 starts at 20, 84.
    EXPECT_EQ(window->params.rect, (Rect{20, 84, 120, 184}));
    EXPECT_EQ(window->params.id, 1601);
    EXPECT_EQ(window->text, "Options");
    EXPECT_EQ(window->owner, &box);
    EXPECT_FALSE(window->visible) << "the caller applies Visible";
    EXPECT_FALSE(window->enabled);
    EXPECT_EQ(window->font, DefaultGuiFont());
    box.SetText("Choices");
    EXPECT_EQ(window->text, "Choices");

    // Custom fonts: the style's fifth font with quality 255.
    box.DestroyWnd();
    EXPECT_EQ(box.GetWnd(), nullptr);
    EXPECT_TRUE(parent.children.empty());
    {
        // GetStyle's result is changed as a copy and takes effect through SetStyle. The fonts are
        // checked on a window made afterwards.
        CStyleData style = screen.GetStyle();
        style.m_CstFnts = 1;
        style.GetFont(CStyleData::ControlFont).m_faceName = "Tahoma";
        screen.SetStyle(style);
    }
    ASSERT_TRUE(box.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    auto *second = dynamic_cast<pm::test::FakeGroupBoxWindow *>(box.GetWnd());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->font.faceName, "Tahoma");
    EXPECT_EQ(second->font.quality, 255);
    EXPECT_EQ(second->font.clipPrecision, 128);

    // A window that cannot be made leaves no half-made window behind.
    factory.failingKinds.insert(WindowKind::GroupBox);
    // The box still has its second window when this call fails. That window is gone as well
    // afterwards, so a failed CreateWnd does not fall back on the old one.
    EXPECT_FALSE(box.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    EXPECT_EQ(box.GetWnd(), nullptr);
    EXPECT_TRUE(parent.children.empty());
}

TEST(GroupBox, VisibilityAndStateReachALiveWindow)
{
    pm::test::FakeScreenWindowFactory factory;
    const ScopedScreenWindowFactory scopedFactory(factory);
    pm::test::FakeParentWindow parent;
    CPMRScreenBase screen;
    CPMRCtrlGroupBox box;
    ASSERT_TRUE(box.CreateWnd(&parent, &screen, {0, 0}, {0, 0}));
    auto *window = dynamic_cast<pm::test::FakeGroupBoxWindow *>(box.GetWnd());
    ASSERT_NE(window, nullptr);
    box.SetVisible(true);
    EXPECT_TRUE(window->visible);
    box.SetEnabled(false);
    EXPECT_FALSE(window->enabled);
    // The second argument moves the window and not the stored Rect: 10 + 5 = 15.
    box.SetRect({10, 10, 60, 60}, {5, 5});
    EXPECT_EQ(window->rect, (Rect{15, 15, 65, 65}));
    // Here the second argument is taken away for the window, 20 - 4 = 16 and 30 - 4 = 26, while
    // the box keeps the rectangle as given, its offset being 0, 0.
    box.MoveToDisplayRect({20, 30, 70, 80}, {4, 4});
    EXPECT_EQ(box.GetRect(), (Rect{20, 30, 70, 80}));
    EXPECT_EQ(window->rect, (Rect{16, 26, 66, 76}));
}

// The Custom and Custom Progress screens and their control records: placing,
// removing and ordering controls, preparing them for display, their package
// trees, the records' XML and archive forms; and the while-installing screen
// list.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/controls/CCustomCtrlInfo.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/screens/screens/CPMRScreenCustomProgress.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/controls/ControlConstants.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/screens/ScreenFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pm;
using pm::test::FakePackageTreeWindow;
using pm::test::FakeParentWindow;
using pm::test::FakeProjectServices;
using pm::test::FakeScreenWindowFactory;

namespace {

std::unique_ptr<CPMRLanguageFile> englishTable()
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = "English";
    table->m_map.m_primary = 9;
    table->m_map.m_default = 1;
    return table;
}

// The language has to be selected as well as added, because the tests set and look up messages
// through the language manager. The pointer is fetched back from the screen, which took ownership
// of the table.
void addLanguage(CPMRScreenBase &screen)
{
    screen.AddLanguage(englishTable());
    screen.m_LanguageManager.SelectLanguageFile(screen.GetLanguages().back().get());
}

// An ID of 0 means that the control has none yet, and AddControl then gives it the first free one
// of its type. Any other ID is treated as that of a pasted control and kept.
std::unique_ptr<CPMRCtrlBase> control(int type, pm::Rect rect = {}, int id = 0)
{
    std::unique_ptr<CPMRCtrlBase> c = CreateControlOfType(type);
    c->m_ID = id;
    c->m_Rect = rect;
    return c;
}

// The IDs in the order of the records, which is also the order in which tab orders are handed out
// when the screen is prepared.
std::vector<int> recordIds(const CustomCtrlRecords &records)
{
    std::vector<int> ids;
    for (const auto &r : records.GetCustomCtrls())
        ids.push_back(r->GetID());
    return ids;
}

// What the screen editor does to delete a control.
void deleteControl(CPMRScreenBase &screen, CustomCtrlRecords &records, CPMRCtrlBase *c)
{
    // The record goes first, while the control still exists; erasing the list entry destroys the
    // control, and the pointer must not be used after that. The control must be in the list, since
    // erasing at end() is undefined.
    records.RemoveControl(c);
    CPMRCtrlList &list = screen.GetControlList();
    list.erase(std::find_if(list.begin(), list.end(),
                            [&](const auto &owned) { return owned.get() == c; }));
}

std::vector<std::string> eventNames(const CPMRScreenBase &screen)
{
    std::vector<std::string> names;
    for (const auto &e : screen.m_Events)
        names.push_back(e->m_name);
    return names;
}

// A root node of type 0. The number selects the category's text, and in the round trips it shows
// which tree came back.
std::unique_ptr<CBWTreeNode> categoryNode(int number)
{
    auto data = std::make_unique<CPackageTreeData>();
    data->type = 0;
    data->nCtrlID = number;
    return std::make_unique<CBWTreeNode>(std::move(data));
}

// Calls Serialize directly instead of writeObject, so there is no class record in front and the
// first byte is the first field of the screen. These bytes suit comparison, but readOwnedObject
// could not read them.
std::string archiveBytes(pm::ArchiveObject &object)
{
    MemoryFile file;
    Archive ar(file, Archive::Store);
    object.Serialize(ar);
    EXPECT_TRUE(ar.ok());
    return std::string(file.bytes());
}

std::string xmlOf(CPMRScreenBase &screen)
{
    CXmlDocument doc;
    doc.AddElementEx("Screens");
    screen.SaveXml(doc, true);
    return doc.GetDocument();
}

// The class has to be known before LoadXml can run, so this goes into "Screen" to read the type,
// steps out again and lets the new screen read the element from its parent. The flag goes to the
// factory and makes the screen for a while-installing list when it is 1.
std::unique_ptr<CPMRScreenBase> readScreen(const std::string &xml, int flag)
{
    CXmlDocument doc(xml);
    doc.RewindDocument();
    EXPECT_TRUE(doc.FindNextElement("Screens"));
    doc.RewindChildren();
    EXPECT_TRUE(doc.FindNextChildElement("Screen"));
    doc.EnterElement();
    doc.RewindChildren();
    doc.FindNextChildElement("Type");
    // Throws if the type is missing or not a number, so the text handed in needs a numeric "Type".
    const int type = std::stoi(doc.GetChildText());
    doc.LeaveElement();
    auto screen = CreateScreenOfType(type, flag);
    EXPECT_TRUE(screen && screen->LoadXml(doc, true));
    return screen;
}

// The member order matters. The fake factory and services come before the scoped objects that
// install them, and the screen comes last, so it is built after them and destroyed first, while
// the fakes are still in place.
class CustomScreen : public ::testing::Test
{
protected:
    // Gives the screen a selected language, so that the default texts of added controls have a
    // table to go into.
    CustomScreen() { addLanguage(screen); }

    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    FakeProjectServices project;
    ScopedScreenProjectServices useProject{project};
    FakeParentWindow parent;
    CPMRScreenCustom screen;
};

} // namespace

TEST_F(CustomScreen, NewControlsTakeTheFirstFreeIdOfTheirType)
{
    EXPECT_EQ(screen.m_Type, 170);
    EXPECT_TRUE(screen.GetCustomCtrls().empty());
    std::vector<CPMRCtrlBase *> buttons;
    // Buttons count from 121, so three of them take 121, 122 and 123.
    for (int i = 0; i < 3; ++i)
        buttons.push_back(screen.AddControl(control(1, {0, 0, 90, 25})));
    EXPECT_EQ(recordIds(screen), (std::vector<int>{121, 122, 123}));
    EXPECT_EQ(screen.FindControlById(122), buttons[1]);
    // The default texts went into the language.
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_BUTTON_02"), "Button 02");

    deleteControl(screen, screen, buttons[1]);
    EXPECT_EQ(recordIds(screen), (std::vector<int>{121, 123}));
    // GetMessage answers with the ID itself when the language has no such message, so this shows
    // that deleting the control removed its text.
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_BUTTON_02"), "IDS_CTRL_BUTTON_02");
    EXPECT_EQ(screen.AddControl(control(1))->m_ID, 122);
    // The freed ID is used again, but the new record goes to the end: the order of the records
    // does not follow the IDs.
    EXPECT_EQ(recordIds(screen), (std::vector<int>{121, 123, 122}));

    // A pasted control keeps its ID, even one taken already; IDs have no
    // upper bound.
    EXPECT_EQ(screen.AddControl(control(2, {}, 240))->m_ID, 240);
    EXPECT_EQ(screen.AddControl(control(2, {}, 121))->m_ID, 121);
    // 121 to 123 are taken at this point, so the 99 new buttons get 124 to 222. The label pasted
    // with ID 240 lies beyond that run.
    for (int i = 0; i < 99; ++i)
        screen.AddControl(control(1));
    EXPECT_EQ(screen.GetCustomCtrls().back()->GetID(), 222);

    // A null control is accepted on both calls: adding returns null, and removing does nothing.
    EXPECT_EQ(screen.AddControl(nullptr), nullptr);
    screen.RemoveControl(nullptr);
}

TEST_F(CustomScreen, PlacedControlsListTheirScriptConstants)
{
    // The list of script constants must exist before the controls are placed, because the lines
    // below look into it and AddControl adds to it.
    screen.BuildActionEditorObjects(screen.GetConstants());
    const std::size_t before = screen.m_ActionEditorObjects->size();
    CPMRCtrlBase *text = screen.AddControl(control(2, {}, 212));
    ASSERT_EQ(screen.m_ActionEditorObjects->size(), before + 1);
    // The constant of a new control goes to the front of the list. Static texts count from 211, so
    // ID 212 belongs to label 02.
    EXPECT_EQ(screen.m_ActionEditorObjects->front()->m_kind, "StaticText");
    EXPECT_EQ(screen.m_ActionEditorObjects->front()->m_name, "CTRL_STATICTEXT_LABEL_02");
    deleteControl(screen, screen, text);
    EXPECT_EQ(screen.m_ActionEditorObjects->size(), before);

    // The constants file is read once and shared by every screen.
    const CPMRScreenCustom other;
    const CPMRScreenCustomProgress progress;
    // Addresses are compared, not contents, since the point is that the screens use one and the
    // same object.
    EXPECT_EQ(&screen.GetConstants(), &ControlConstants::Shared());
    EXPECT_EQ(&other.GetConstants(), &ControlConstants::Shared());
    EXPECT_EQ(&progress.GetConstants(), &ControlConstants::Shared());
}

// The start of the record list is the back and the end is the front. Moving past either end, or
// naming an ID without a record, must leave the list unchanged.
TEST_F(CustomScreen, OrderOperationsMoveRecords)
{
    for (int id : {211, 212, 213, 214})
        screen.AddControl(control(2, {}, id));
    // The first words of the operation choose the call and the rest only describes the case. Each
    // step works on the order the one before it left, so steps cannot be moved or removed without
    // changing the expectations after them.
    struct Step
    {
        const char *operation;
        int id;
        std::vector<int> expected;
    };
    const Step steps[] = {
        {"forward", 211, {212, 211, 213, 214}},
        {"forward of the last does nothing", 214, {212, 211, 213, 214}},
        {"forward of an absent ID does nothing", 999, {212, 211, 213, 214}},
        {"to front goes to the end", 212, {211, 213, 214, 212}},
        {"to back goes to the start", 214, {214, 211, 213, 212}},
        {"to back of the first stays", 214, {214, 211, 213, 212}},
        {"backward", 213, {214, 213, 211, 212}},
        {"backward of the first does nothing", 214, {214, 213, 211, 212}},
        {"to front of the last stays", 212, {214, 213, 211, 212}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.operation);
        // rfind with position 0 tests for a prefix. A text that matches none of the three prefixes
        // is run as "backward".
        const std::string op = step.operation;
        if (op.rfind("forward", 0) == 0)
            screen.MoveCtrlForward(step.id);
        else if (op.rfind("to front", 0) == 0)
            screen.MoveCtrlToFront(step.id);
        else if (op.rfind("to back", 0) == 0)
            screen.MoveCtrlToBack(step.id);
        else
            screen.MoveCtrlBackward(step.id);
        EXPECT_EQ(recordIds(screen), step.expected);
    }

    // Backward takes the last record of an ID, forward the first.
    screen.GetCustomCtrls().push_back(std::make_unique<CCustomCtrlInfo>(213, 0, 0, 0, 0));
    // With the extra record the order is 214, 213, 211, 212, 213. The last 213 changes places with
    // 212, and the first 213 does not move.
    screen.MoveCtrlBackward(213);
    EXPECT_EQ(recordIds(screen), (std::vector<int>{214, 213, 211, 213, 212}));
    // Now the first 213, at index 1, changes places with 211, and the two records of that ID end
    // up side by side.
    screen.MoveCtrlForward(213);
    EXPECT_EQ(recordIds(screen), (std::vector<int>{214, 211, 213, 213, 212}));
}

// The records decide and the controls follow: CreateScreen hands tab orders and positions from the
// records to the controls and fills in their texts.
TEST_F(CustomScreen, PreparingNumbersTabOrdersFromTheRecordsAndFillsTexts)
{
    screen.AddControl(control(2, {10, 10, 100, 40}, 211));
    screen.AddControl(control(2, {10, 50, 100, 80}, 212));
    CPMRCtrlBase *radio = screen.AddControl(control(5, {10, 90, 100, 108}, 604));
    // Puts the radio button in front of the two labels. With the stray record inserted after it
    // the list is 604, 999, 211, 212, so the tab orders must be 1, 2 and 3 for the real controls,
    // and 4 is the next one free.
    screen.MoveCtrlToBack(604);
    // A record whose control is gone takes no number.
    screen.GetCustomCtrls().insert(screen.GetCustomCtrls().begin() + 1,
                                   std::make_unique<CCustomCtrlInfo>(999, 0, 0, 1, 1));
    // A message the language lacks comes back with its default text.
    screen.RemoveMessageFromAllLanguages("IDS_CTRL_STATICTEXT_LABEL_02");
    screen.m_LanguageManager.SetMessage("IDS_CTRL_STATICTEXT_LABEL_01", "Hello %Who%");
    project.variables.SetVariable("%Who%", "you", 10);
    // Changes the record alone; the control still has the rectangle it was added with. The check
    // further down shows that preparing the screen copies the position over.
    screen.FindCtrlInfo(212)->SetRect({20, 60, 120, 90});

    screen.CreateScreen(&parent, false, {}, 0);
    EXPECT_EQ(screen.GetParentWindow(), &parent);
    EXPECT_EQ(radio->m_TabOrder, 1);
    EXPECT_EQ(screen.FindControlById(211)->m_TabOrder, 2);
    EXPECT_EQ(screen.FindControlById(212)->m_TabOrder, 3);
    EXPECT_EQ(screen.GetNextTabOrder(), 4);
    auto *first = dynamic_cast<CPMRCtrlStaticText *>(screen.FindControlById(211));
    auto *second = dynamic_cast<CPMRCtrlStaticText *>(screen.FindControlById(212));
    // Variables in a message are replaced when the control gets its text: "Hello %Who%" becomes
    // "Hello you". The message in the table is a separate thing from the text shown.
    EXPECT_EQ(first->GetText(), "Hello you");
    EXPECT_EQ(second->GetText(), "Your text goes here.");
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_STATICTEXT_LABEL_02"),
              "Your text goes here.");
    EXPECT_EQ(second->GetRect(), (Rect{20, 60, 120, 90}));
    auto *radioButton = dynamic_cast<CPMRCtrlRadioButton *>(radio);
    // The test never set either end of the range. It is filled in for a radio button, and 604 to
    // 635 spans 32 IDs.
    EXPECT_EQ(radioButton->m_StartID, 604);
    EXPECT_EQ(radioButton->m_EndID, 635);

    // Moving a control on the screen moves its record.
    screen.CreateControlWindows(&parent, {0, 0}, {0, 0});
    // With the control windows made, a new position given to the control has to reach its record
    // too. Without that, the next CreateScreen would put the control back where it was.
    first->SetRect({1, 2, 3, 4}, {0, 0});
    EXPECT_EQ(screen.FindCtrlInfo(211)->GetRect(), (Rect{1, 2, 3, 4}));
    first->MoveToDisplayRect({5, 6, 7, 8}, {0, 0});
    EXPECT_EQ(screen.FindCtrlInfo(211)->GetRect(), (Rect{5, 6, 7, 8}));

    // The messages of the recorded controls are the screen's defaults too.
    CPMRMessageIDList defaults;
    // Collects into a separate list, so what is checked is what the screen offers as defaults and
    // not what its language holds already.
    screen.GetDefaultMessages(defaults);
    const auto has = [&](const char *id) {
        return std::any_of(defaults.begin(), defaults.end(),
                           [&](const auto &m) { return m->m_id == id; });
    };
    // No control placed in this test uses this message, so the messages of the recorded controls
    // come in addition to the others and do not replace them.
    EXPECT_TRUE(has("IDS_CTRL_BUTTON_NEXT"));
    EXPECT_TRUE(has("IDS_CTRL_STATICTEXT_LABEL_02"));
    EXPECT_TRUE(has("IDS_CTRL_RADIO_BUTTON_01"));
}

TEST(CustomScreenOrigin, ExtraArgumentHoldsTheOriginAsTwoSignedHalves)
{
    // The low 16 bits are x and the high 16 bits are y, each read as signed. 20 in the high half
    // and 10 in the low half give (10, 20); FFFE and FFFF give y = -2 and x = -1.
    EXPECT_EQ(OriginFromExtra(0), (Point{0, 0}));
    EXPECT_EQ(OriginFromExtra((20u << 16) | 10u), (Point{10, 20}));
    EXPECT_EQ(OriginFromExtra(0xFFFEFFFFu), (Point{-1, -2}));
}

// A tree belongs to the record and the control shows it. SetPackageTree takes ownership and passes
// back the tree it displaced, so no call may silently drop one.
TEST_F(CustomScreen, EachPackageTreeControlShowsTheTreeOfItsRecord)
{
    CPMRCtrlBase *tree = screen.AddControl(control(8, {0, 0, 200, 200}));
    CPMRCtrlBase *second = screen.AddControl(control(8, {0, 0, 200, 200}));
    // Fatal, as the IDs 1000 and 1001 are used as literals throughout the rest of the test.
    ASSERT_EQ(tree->m_ID, 1000);
    ASSERT_EQ(second->m_ID, 1001);
    EXPECT_EQ(screen.SetPackageTree(1000, categoryNode(0)), nullptr);
    // The first number in the message ID goes with the control, 01 for 1000 and 02 for 1001, and
    // the second with the category, 001 for number 0. The two trees therefore show different texts
    // although both hold category 0.
    screen.m_LanguageManager.SetMessage("IDS_CTRL_CATEGORY_NAME_01_001", "Tools");
    screen.m_LanguageManager.SetMessage("IDS_CTRL_CATEGORY_NAME_02_001", "Extras");
    // Whatever comes back is the caller's: the tree a record held before, or
    // the tree given when no record takes it (under the leak checker a tree
    // lost on the way fails the run).
    std::unique_ptr<CBWTreeNode> replaced = categoryNode(1);
    // Kept to compare identity after the unique_ptr has been moved from. It does not own the node.
    const CBWTreeNode *const replacedRoot = replaced.get();
    EXPECT_EQ(screen.SetPackageTree(1001, std::move(replaced)), nullptr);
    EXPECT_EQ(screen.SetPackageTree(1001, categoryNode(0)).get(), replacedRoot);
    std::unique_ptr<CBWTreeNode> orphan = categoryNode(0);
    const CBWTreeNode *const orphanRoot = orphan.get();
    EXPECT_EQ(screen.SetPackageTree(4242, std::move(orphan)).get(), orphanRoot)
        << "no record: the tree comes back";

    screen.CreateScreen(&parent, true, {0, 0, 497, 362}, 0);
    screen.CreateControlWindows(&parent, {0, 0}, {0, 0});
    for (auto [c, text] : {std::pair{tree, "Tools"}, std::pair{second, "Extras"}}) {
        // Casting to a reference throws if the window is not the fake one, so a wrong window type
        // ends the test here instead of being read through a bad pointer.
        auto &window = dynamic_cast<FakePackageTreeWindow &>(
            *static_cast<CPMRCtrlSelectPackageTree *>(c)->GetTreeWindow());
        EXPECT_EQ(window.GetItemText(window.GetRootItem()), text);
    }

    screen.ClearPackageTree(1000);
    EXPECT_EQ(screen.GetPackageTree(1000), nullptr);
    EXPECT_NE(screen.GetPackageTree(1001), nullptr);
    // The record owned the tree that has just been destroyed, so the control must drop its pointer
    // as well or it would be left pointing at freed memory.
    EXPECT_EQ(static_cast<CPMRCtrlSelectPackageTree *>(tree)->GetPackageTree(), nullptr);
}

// Checks the XML of the records twice over: the text written by a real screen, and hand-made lists
// that cover what the reader accepts.
TEST_F(CustomScreen, RecordListXmlFormAndItsReader)
{
    screen.AddControl(control(2, {10, 20, 110, 70}, 211));
    screen.AddControl(control(8, {5, 6, 205, 106}));
    std::unique_ptr<CBWTreeNode> root = categoryNode(3);
    root->GetData()->Expanded = 1;
    screen.SetPackageTree(1000, std::move(root));
    const std::string xml = xmlOf(screen);
    // XML holds a position and a size, while a record's rectangle holds edges: 10, 20, 110, 70 is
    // written with width 110 - 10 = 100 and height 70 - 20 = 50. A record without a tree is an
    // empty element; one with a tree carries it in "packages".
    EXPECT_NE(xml.find("<CustomCtrlList>\r\n"
                       "<CustomCtrlInfo Left=\"10\" Top=\"20\" Width=\"100\" Height=\"50\" "
                       "ID=\"211\"/>\r\n"
                       "<CustomCtrlInfo Left=\"5\" Top=\"6\" Width=\"200\" Height=\"100\" "
                       "ID=\"1000\">\r\n<packages>\r\n<ptr_node>\r\n<pck_data>\r\n<type>0</type>"),
              std::string::npos)
        << xml;
    // The list stands after the style, before the events.
    EXPECT_LT(xml.find("</StyleData>"), xml.find("<CustomCtrlList>"));
    EXPECT_LT(xml.find("</CustomCtrlList>"), xml.find("<Events>"));

    auto back = readScreen(xml, 0);
    auto &custom = dynamic_cast<CPMRScreenCustom &>(*back);
    EXPECT_EQ(recordIds(custom), (std::vector<int>{211, 1000}));
    EXPECT_EQ(custom.FindCtrlInfo(1000)->GetRect(), (Rect{5, 6, 205, 106}));
    // Without a "packages" child a record has no tree at all, not an empty one.
    EXPECT_EQ(custom.FindCtrlInfo(211)->GetTreeRoot(), nullptr);
    ASSERT_NE(custom.GetPackageTree(1000), nullptr);
    EXPECT_EQ(custom.GetPackageTree(1000)->GetData()->nCtrlID, 3);
    EXPECT_EQ(custom.GetPackageTree(1000)->GetData()->Expanded, 1);

    // The list is the XML put between the "Screen" tags, and ids are the records expected after
    // reading it.
    struct Case
    {
        const char *name;
        const char *list;
        std::vector<int> ids;
    };
    // The tag of the third record in the damaged list lacks its last letter. The two records
    // before it are kept, and the reader still reports success.
    const Case cases[] = {
        {"no list: no records", "", {}},
        {"a damaged third record ends the list",
         "<CustomCtrlList><CustomCtrlInfo ID=\"1\"/><CustomCtrlInfo ID=\"2\"/>"
         "<CustomCtrlInf ID=\"3\"/></CustomCtrlList>",
         {1, 2}},
        {"missing attributes count as 0",
         "<CustomCtrlList><CustomCtrlInfo Left=\"4\"/></CustomCtrlList>", {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CPMRScreenCustom target;
        // Gives the target a record before reading. It appears in none of the expected lists, so
        // reading replaces the old records, even when the element is absent.
        target.AddControl(control(2, {}, 211));
        CXmlDocument doc(std::string("<Screen>") + c.list + "</Screen>");
        doc.RewindDocument();
        doc.FindNextElement("Screen");
        EXPECT_TRUE(target.LoadTypeXml(doc));
        EXPECT_EQ(recordIds(target), c.ids);
    }
    CPMRScreenCustom target;
    CXmlDocument doc("<Screen><CustomCtrlList><CustomCtrlInfo Left=\"4\" Top=\"5\" Width=\"6\" "
                     "Height=\"7\"/></CustomCtrlList></Screen>");
    doc.RewindDocument();
    doc.FindNextElement("Screen");
    target.LoadTypeXml(doc);
    // The edges are worked out from position and size: right is 4 + 6 = 10 and bottom is 5 + 7 =
    // 12.
    EXPECT_EQ(target.GetCustomCtrls().at(0)->GetRect(), (Rect{4, 5, 10, 12}));
}

TEST_F(CustomScreen, ArchiveFormEndsWithVersionAndRecords)
{
    screen.AddControl(control(2, {10, 20, 110, 70}, 211));
    const std::string bytes = archiveBytes(screen);
    // Version 1, a 16-bit count of 1, then the class record with the name length 0F for 15
    // characters. The record itself has version 1, ID D3 = 211 and the four edges 10, 20, 110 and
    // 70. Unlike the XML, the archive stores right and bottom instead of width and height.
    const std::string tail = pm::test::fromHex(
        "01000000 0100 FFFF 0100 0F00") + "CCustomCtrlInfo"
        + pm::test::fromHex("01000000 D3000000 0A000000 14000000 6E000000 46000000 00000000");
    // Fatal, because a shorter form would make the subtraction in the next line wrap around.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(pm::test::toHex(bytes.substr(bytes.size() - tail.size())), pm::test::toHex(tail));

    screen.AddControl(control(8));
    screen.SetPackageTree(1000, categoryNode(9));
    MemoryFile file;
    Archive out(file, Archive::Store);
    // Uses writeObject this time: the class record in front is what lets the reader create the
    // right screen class.
    out.writeObject(&screen);
    ByteViewStream stream(file.bytes());
    Archive in(stream, Archive::Load);
    auto back = in.readOwnedObject<CPMRScreenBase>();
    ASSERT_TRUE(in.ok());
    // Nothing may be left over. A reader that stopped early would put whatever follows the screen
    // in a larger archive out of step.
    EXPECT_EQ(stream.remaining(), 0u);
    auto &custom = dynamic_cast<CPMRScreenCustom &>(*back);
    EXPECT_EQ(recordIds(custom), (std::vector<int>{211, 1000}));
    EXPECT_EQ(custom.GetPackageTree(1000)->GetData()->nCtrlID, 9);
    EXPECT_EQ(custom.FindCtrlInfo(211)->GetRect(), (Rect{10, 20, 110, 70}));
}

// The mode reaches this screen by two routes: the factory's flag when it is constructed or read
// from XML, and the progress part when it is read from the archive.
TEST(CustomProgressScreen, NewScreenAndItsModeFromConstruction)
{
    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    const std::vector<std::string> ordinary{"On Preload", "On Start", "On Finish", "On Cancel",
                                            "On Ctrl Message"};
    CPMRScreenCustomProgress fresh;
    EXPECT_EQ(fresh.m_Type, 175);
    EXPECT_EQ(fresh.IsWhileInstallingMode(), 0);
    EXPECT_TRUE(fresh.GetCustomCtrls().empty());
    // A new screen already has one control, but no record for it: the record list covers the
    // controls placed through AddControl.
    ASSERT_EQ(fresh.m_Controls.size(), 1u);
    EXPECT_EQ(fresh.m_Controls[0]->m_ID, 102);
    EXPECT_EQ(eventNames(fresh), ordinary);

    // Made for a while-installing list: the mode, but the ordinary events
    // until they are set again.
    auto made = CreateScreenOfType(175, 1);
    EXPECT_EQ(made->IsWhileInstallingMode(), 1);
    EXPECT_EQ(eventNames(*made), ordinary);
    // The mode decides which events are the defaults, but they are applied only on this call. It
    // has to come before the XML below is written, as the three events are expected there.
    made->SetDefaultEvents();
    EXPECT_EQ(eventNames(*made), (std::vector<std::string>{"On Preload", "On Cancel",
                                                           "On Progress"}));

    // The XML form carries no mode: it comes from the construction.
    const std::string xml = xmlOf(*made);
    EXPECT_EQ(xml.find("IsWhileInstallingMode"), std::string::npos);
    // The same text is read twice with different flags, and the mode follows the flag both times.
    EXPECT_EQ(readScreen(xml, 0)->IsWhileInstallingMode(), 0);
    auto inList = readScreen(xml, 1);
    EXPECT_EQ(inList->IsWhileInstallingMode(), 1);
    EXPECT_EQ(eventNames(*inList).size(), 3u);

    // The archive form does: the progress part, then version 1 and the records.
    auto &progress = dynamic_cast<CPMRScreenCustomProgress &>(*made);
    // The first progress bar gets ID 900, which appears in the tail below as 84 03 00 00, followed
    // by the edges 1, 2, 3 and 4.
    progress.AddControl(control(7, {1, 2, 3, 4}));
    const std::string bytes = archiveBytes(progress);
    // The first eight bytes are the version 1 and the mode 1 of the progress part. They stand at
    // offset 0 because archiveBytes writes no class record.
    EXPECT_EQ(pm::test::toHex(bytes.substr(0, 8)), pm::test::toHex(pm::test::fromHex(
                                                       "01000000 01000000")));
    const std::string tail = pm::test::fromHex("01000000 0100 FFFF 0100 0F00") + "CCustomCtrlInfo"
                             + pm::test::fromHex("01000000 84030000 01000000 02000000 03000000"
                                                 "04000000 00000000");
    EXPECT_EQ(pm::test::toHex(bytes.substr(bytes.size() - tail.size())), pm::test::toHex(tail));
    MemoryFile file;
    Archive out(file, Archive::Store);
    out.writeObject(made.get());
    ByteViewStream stream(file.bytes());
    Archive in(stream, Archive::Load);
    auto back = in.readOwnedObject<CPMRScreenBase>();
    ASSERT_TRUE(in.ok());
    // No flag is given on this route, so the mode can have come only from the stored progress
    // part.
    EXPECT_EQ(back->IsWhileInstallingMode(), 1);
    EXPECT_EQ(eventNames(*back).size(), 3u);
    EXPECT_EQ(recordIds(dynamic_cast<CPMRScreenCustomProgress &>(*back)),
              (std::vector<int>{900}));
}

// Runs the record operations on the progress variant, which has to offer the same behaviour as the
// Custom screen although it is a different class.
TEST(CustomProgressScreen, OffersTheRecordOperations)
{
    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    FakeParentWindow parent;
    CPMRScreenCustomProgress screen;
    addLanguage(screen);
    screen.AddControl(control(7, {0, 0, 100, 16}));
    screen.AddControl(control(7, {0, 20, 100, 36}));
    screen.AddControl(control(2, {0, 40, 100, 60}));
    EXPECT_EQ(recordIds(screen), (std::vector<int>{900, 901, 211}));
    // Turns the order into 211, 900, 901, so the label gets tab order 1 and the bars 2 and 3, with
    // 4 as the next one free.
    screen.MoveCtrlToBack(211);
    screen.CreateScreen(&parent, false, {}, 0);
    EXPECT_EQ(screen.FindControlById(211)->m_TabOrder, 1);
    EXPECT_EQ(screen.FindControlById(901)->m_TabOrder, 3);
    EXPECT_EQ(screen.GetNextTabOrder(), 4);
    deleteControl(screen, screen, screen.FindControlById(900));
    EXPECT_EQ(recordIds(screen), (std::vector<int>{211, 901}));
    screen.Clear();
    EXPECT_TRUE(screen.GetCustomCtrls().empty());
}

// Takes one list through XML, the archive and Reset. The flag is set to 0 because its default is
// 1; otherwise a reader that skipped it would go unnoticed.
TEST(WhileInstallingList, ResetXmlAndArchiveForms)
{
    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    CDuringInstallingScreenData list;
    EXPECT_EQ(list.m_ShowProgress, 1);
    EXPECT_TRUE(list.m_Screens.empty());
    // Progress screens moved into the list are switched to its mode; the
    // Custom Progress screen is made in it.
    for (int type : {130, 155, 175}) {
        list.m_Screens.push_back(CreateScreenOfType(type, 1));
        dynamic_cast<CPMRProgressScreenBase &>(*list.m_Screens.back()).SetWhileInstallingMode(1);
    }
    list.m_Screens[0]->m_Name = "Bars";
    list.m_ShowProgress = 0;

    CXmlDocument doc;
    doc.AddElementEx("Project");
    list.WriteXml(doc);
    const std::string xml = doc.GetDocument();
    EXPECT_NE(xml.find("<DuringInstScreenData>\r\n<ShowProgress>0</ShowProgress>\r\n<Screens>\r\n"
                       "<Screen>"),
              std::string::npos)
        << xml;

    CDuringInstallingScreenData read;
    CXmlDocument in(xml);
    in.RewindDocument();
    in.FindNextElement("Project");
    EXPECT_TRUE(read.ReadXml(in));
    EXPECT_EQ(read.m_ShowProgress, 0);
    ASSERT_EQ(read.m_Screens.size(), 3u);
    EXPECT_EQ(read.m_Screens[0]->m_Name, "Bars");
    // The first two screens have the mode in their own XML. The third writes none, so its 1 shows
    // that the list's reader makes screens for the while-installing mode.
    for (const auto &screen : read.m_Screens)
        EXPECT_EQ(screen->IsWhileInstallingMode(), 1) << screen->m_Type;

    MemoryFile file;
    Archive out(file, Archive::Store);
    out.writeObject(&list);
    // The 33 bytes are 2 for the marker, 2 for the 16-bit 1, 2 for the name length and 27 for the
    // name; 1B is 27.
    EXPECT_EQ(pm::test::toHex(std::string(file.bytes()).substr(0, 33)),
              pm::test::toHex(pm::test::fromHex("FFFF 0100 1B00")
                              + "CDuringInstallingScreenData"));
    ByteViewStream stream(file.bytes());
    Archive ain(stream, Archive::Load);
    auto back = ain.readOwnedObject<CDuringInstallingScreenData>();
    ASSERT_TRUE(ain.ok());
    EXPECT_EQ(back->m_ShowProgress, 0);
    ASSERT_EQ(back->m_Screens.size(), 3u);
    EXPECT_EQ(back->m_Screens[2]->m_Type, 175);
    EXPECT_EQ(back->m_Screens[2]->IsWhileInstallingMode(), 1);

    // Has to restore the default flag of 1 as well as empty the list.
    list.Reset();
    EXPECT_EQ(list.m_ShowProgress, 1);
    EXPECT_TRUE(list.m_Screens.empty());
}

// Every case starts from a list that already holds one screen and an odd flag value, so what was
// kept can be told from what was read.
TEST(WhileInstallingList, ReaderKeepsWhatIsMissingAndSkipsUnknownScreens)
{
    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    struct Case
    {
        const char *name;
        const char *xml;
        int showProgress;
        std::vector<int> types;
    };
    const char *screen130 = "<Screen><Type>130</Type><Name>A</Name></Screen>";
    // Mixes readable screens with ones to be skipped. "0175" counts as decimal 175 in spite of the
    // leading zero. The string has to stay alive as long as the table of cases, which keeps a
    // plain pointer into it.
    const std::string withScreens =
        std::string("<P><DuringInstScreenData><ShowProgress>0</ShowProgress><Screens>")
        + "<Screen><Type>160</Type><Name>L</Name></Screen>"
        + "<Screen><Type>999</Type><Name>X</Name></Screen>"
        + "<Screen><Name>NoType</Name></Screen>"
        + "<Screen><Type>175</Type></Screen>"
        + "<Screen><Type>0175</Type><Name>C</Name></Screen>"
        + "</Screens></DuringInstScreenData></P>";
    const Case cases[] = {
        {"no element keeps the list and the flag", "<P><Other/></P>", 5, {130}},
        {"no Screens keeps the screens and reads the flag",
         "<P><DuringInstScreenData><ShowProgress>0</ShowProgress></DuringInstScreenData></P>", 0,
         {130}},
        {"Screens before ShowProgress are not looked for",
         "<P><DuringInstScreenData><Screens/><ShowProgress>0</ShowProgress>"
         "</DuringInstScreenData></P>",
         0, {130}},
        {"any screen type is read; unknown types, screens without a type or a name are skipped",
         withScreens.c_str(), 0, {175}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDuringInstallingScreenData list;
        // Neither the default 1 nor the 0 in the documents, so a 5 at the end proves that the flag
        // was left alone. The seed document has no "ShowProgress", so loading it does not disturb
        // the value.
        list.m_ShowProgress = 5;
        std::string before = std::string("<P><DuringInstScreenData><Screens>") + screen130
                             + "</Screens></DuringInstScreenData></P>";
        CXmlDocument seed(before);
        seed.RewindDocument();
        seed.FindNextElement("P");
        list.ReadXml(seed);
        // Fatal: without the seeded screen, the cases that expect it to be kept would say nothing.
        ASSERT_EQ(list.m_Screens.size(), 1u);

        CXmlDocument doc(c.xml);
        doc.RewindDocument();
        doc.FindNextElement("P");
        // Reading reports success in all cases, also when the element is absent or screens were
        // skipped.
        EXPECT_TRUE(list.ReadXml(doc));
        EXPECT_EQ(list.m_ShowProgress, c.showProgress);
        std::vector<int> types;
        for (const auto &s : list.m_Screens)
            types.push_back(s->m_Type);
        // Recognises the last case by the start of its name, so renaming that case means changing
        // this text too. The screen of type 160 comes first in the document, which is why the
        // first entry is the one taken out before comparing.
        if (std::string(c.name).rfind("any screen", 0) == 0) {
            // Type 160 is read as well when its class is in the screen table.
            if (IsScreenTypeCode(160) && CreateScreenOfType(160, 0))
                types.erase(types.begin());
        }
        EXPECT_EQ(types, c.types);
    }
}

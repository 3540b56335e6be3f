// The Select Packages screen: its controls, the table of category numbers and
// their messages, the layout of the tree, the description panel and the
// space line, and its XML and archive forms, including counts and numbers out
// of range in stored projects.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/screens/ScreenFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pm;
using pm::test::FakeCanvas;
using pm::test::FakeParentWindow;
using pm::test::FakeScreenWindowFactory;

namespace {

// Gives only the used part of the table; the entries from m_NumCategories on are left out. The
// count has to lie between 0 and the table's size.
std::vector<int> categories(const CPMRScreenSelectPackages &screen)
{
    return std::vector<int>(screen.m_CategoryNumbers.begin(),
                            screen.m_CategoryNumbers.begin() + screen.m_NumCategories);
}

// The id is what the tests look for after a round trip. The node owns its data, and the caller
// owns the node until SetPackageTree or SetRoot takes it.
std::unique_ptr<CBWTreeNode> packageNode(const char *id)
{
    auto data = std::make_unique<CPackageTreeData>();
    data->type = 1;
    data->CtrlID = id;
    return std::make_unique<CBWTreeNode>(std::move(data));
}

class SelectPackages : public ::testing::Test
{
protected:
    SelectPackages()
    {
        auto table = std::make_unique<CPMRLanguageFile>();
        table->m_map.m_primary = 9;
        table->m_messages.push_back(
            std::make_unique<CPMRMessageID>("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", "Choose."));
        // Selected by raw pointer before the move: afterwards the local pointer is null, while the
        // object itself stays at the same address.
        screen.m_LanguageManager.SelectLanguageFile(table.get());
        screen.AddLanguage(std::move(table));
    }

    Rect rectOf(int id) const { return screen.FindControlById(id)->GetRect(); }
    bool visible(int id) const { return screen.FindControlById(id)->m_Visible != 0; }

    FakeScreenWindowFactory windows;
    // The members are destroyed in reverse order: the screen goes first, then the parent, then
    // this registration and last the factory it refers to.
    ScopedScreenWindowFactory useWindows{windows};
    FakeParentWindow parent;
    CPMRScreenSelectPackages screen;
};

} // namespace

TEST_F(SelectPackages, NewScreenHasItsControlsAndNoCategories)
{
    EXPECT_EQ(screen.m_Type, 145);
    std::vector<int> ids;
    for (const auto &c : screen.m_Controls)
        ids.push_back(c->m_ID);
    EXPECT_EQ(ids, (std::vector<int>{103, 101, 100, 102, 203, 1000, 200, 208}));
    EXPECT_EQ(screen.FindControlById(1000)->m_Type, 8);
    // The description (200) and the space line (208) exist from the start but are hidden;
    // CreateScreen shows them when m_Descriptions or m_TotalSize is set.
    for (auto [id, tab, shown] : {std::tuple{203, 1, true}, std::tuple{1000, 2, true},
                                  std::tuple{200, 3, false}, std::tuple{208, 4, false}}) {
        EXPECT_EQ(screen.FindControlById(id)->m_TabOrder, tab) << id;
        EXPECT_EQ(visible(id), shown) << id;
    }
    EXPECT_EQ(dynamic_cast<CPMRCtrlStaticText *>(screen.FindControlById(203))->m_bPrefix, 0);
    EXPECT_EQ(screen.m_PackageShowType, 1);
    EXPECT_EQ(screen.GetFreeCategoryNumber(), 0);
    EXPECT_EQ(screen.GetPackageTree(), nullptr);

    // A reset keeps the display option the constructor gave.
    screen.m_PackageShowType = 4;
    screen.ResetToDefaults();
    EXPECT_EQ(screen.m_PackageShowType, 4);
}

TEST_F(SelectPackages, CategoryNumberTable)
{
    // Fills the table from 127 down to 0, which shows that numbers need not arrive sorted and that
    // all 128 fit.
    for (int n = 0; n < 128; ++n)
        ASSERT_TRUE(screen.AddCategoryNumber(127 - n));
    // -99 stands for no number: here none is free, and the same value marks an emptied slot below.
    EXPECT_EQ(screen.GetFreeCategoryNumber(), -99);
    EXPECT_FALSE(screen.AddCategoryNumber(5));
    EXPECT_EQ(screen.m_NumCategories, 128);

    screen.ResetCategoryNumbers();
    for (int n : {3, 1, 4, 5})
        screen.AddCategoryNumber(n);
    EXPECT_EQ(screen.GetFreeCategoryNumber(), 0);
    // Removing closes the gap and keeps the order: 3, 1, 4, 5 becomes 3, 4, 5, and the fourth slot
    // goes back to -99.
    screen.RemoveCategoryNumber(1);
    EXPECT_EQ(categories(screen), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(screen.m_CategoryNumbers[3], -99);
    screen.RemoveCategoryNumber(42);
    EXPECT_EQ(categories(screen), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(screen.IsCategoryNumberUsed(4));
    EXPECT_FALSE(screen.IsCategoryNumberUsed(1));
    EXPECT_EQ(screen.ResetCategoryNumbers(), -99);
    EXPECT_EQ(screen.m_NumCategories, 0);
}

TEST_F(SelectPackages, LayoutOfTreeDescriptionAndSpaceLine)
{
    std::string longText;
    // 1000 characters, more than fit in the space the top text may take, so its height limit comes
    // into play.
    for (int i = 0; i < 200; ++i)
        longText += "word ";
    struct Case
    {
        const char *name;
        int descriptions;
        int totalSize;
        bool longTop;
        Rect top;
        Rect tree;
        Rect description;
        Rect space;
        Rect frame;
    };
    // Control area (15,79,482,296); lines are 13 pixels high.
    const Case cases[] = {
        {"tree fills the area below the top text", 0, 0, false, {15, 79, 482, 92},
         {15, 97, 482, 296}, {15, 97, 482, 296}, {15, 79, 482, 79}, {}},
        {"descriptions take the right half", 1, 0, false, {15, 79, 482, 92}, {15, 97, 245, 296},
         {255, 102, 477, 291}, {15, 79, 482, 79}, {250, 97, 482, 296}},
        {"the space line takes two lines at the bottom", 0, 1, false, {15, 79, 482, 92},
         {15, 97, 482, 265}, {15, 97, 482, 296}, {15, 270, 482, 296}, {}},
        {"both", 1, 1, false, {15, 79, 482, 92}, {15, 97, 245, 265}, {255, 102, 477, 260},
         {15, 270, 482, 296}, {250, 97, 482, 265}},
        {"a long top text leaves half the area and 10 pixels", 0, 0, true, {15, 79, 482, 178},
         {15, 183, 482, 296}, {15, 183, 482, 296}, {15, 79, 482, 79}, {}},
        {"... and the space line", 0, 1, true, {15, 79, 482, 152}, {15, 157, 482, 265},
         {15, 157, 482, 296}, {15, 270, 482, 296}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen.m_Descriptions = c.descriptions;
        screen.m_TotalSize = c.totalSize;
        // One screen serves all cases, so the frame of the case before is cleared; otherwise the
        // third case could still show the second's.
        screen.m_DescriptionFrame = {};
        screen.m_LanguageManager.SetMessage("IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS",
                                            c.longTop ? longText : "Choose.");
        screen.CreateScreen(&parent, false, {}, 0);
        EXPECT_EQ(screen.m_pScreenWnd, &parent);
        EXPECT_EQ(rectOf(203), c.top);
        EXPECT_EQ(rectOf(1000), c.tree);
        EXPECT_EQ(rectOf(200), c.description);
        EXPECT_EQ(rectOf(208), c.space);
        EXPECT_EQ(visible(200), c.descriptions != 0);
        EXPECT_EQ(visible(208), c.totalSize != 0);
        EXPECT_EQ(screen.m_DescriptionFrame, c.frame);
    }
    // The language table has no message under this identifier, and the text read back is the
    // identifier itself.
    auto *space = dynamic_cast<CPMRCtrlStaticText *>(screen.FindControlById(208));
    EXPECT_EQ(space->GetText(), "IDS_CTRL_STATICTEXT_SPACEREQUIRED");
}

TEST_F(SelectPackages, DescriptionFrameAndText)
{
    screen.m_Descriptions = 1;
    screen.CreateScreen(&parent, false, {}, 0);
    // rfind with position 0 can match only at the start, so this keeps the calls that begin with
    // FrameRect and drops the rest of the background.
    const auto frames = [](const FakeCanvas &canvas) {
        std::vector<std::string> found;
        for (const std::string &call : canvas.calls) {
            if (call.rfind("FrameRect", 0) == 0)
                found.push_back(call);
        }
        return found;
    };
    FakeCanvas canvas;
    screen.DrawBackground(&parent, canvas, {100, 100});
    EXPECT_EQ(frames(canvas), (std::vector<std::string>{"FrameRect (250,97,482,296) #000000"}));
    {
        CStyleData style = screen.GetStyle();
        style.m_CstClrs = 1;
        style.m_colors[CStyleData::CTEXT] = rgb(0x12, 0x34, 0x56);
        screen.SetStyle(style);
    }
    FakeCanvas custom;
    screen.DrawBackground(&parent, custom, {0, 0});
    EXPECT_EQ(frames(custom), (std::vector<std::string>{"FrameRect (250,97,482,296) #123456"}));
    // CreateScreen is not run again: the flag is looked at when painting, so the frame goes
    // although its rectangle was worked out before.
    screen.m_Descriptions = 0;
    FakeCanvas none;
    screen.DrawBackground(&parent, none, {0, 0});
    EXPECT_TRUE(frames(none).empty());

    // The text can be set even with descriptions off, and only the description's own rectangle is
    // invalidated. Setting the same text again adds no second repaint.
    screen.SetDescriptionText("About the tools");
    auto *description = dynamic_cast<CPMRCtrlStaticText *>(screen.FindControlById(200));
    EXPECT_EQ(description->GetText(), "About the tools");
    ASSERT_EQ(parent.invalidatedRects.size(), 1u);
    EXPECT_EQ(parent.invalidatedRects[0], (Rect{255, 102, 477, 291}));
    screen.SetDescriptionText("About the tools");
    EXPECT_EQ(parent.invalidatedRects.size(), 1u);
}

TEST_F(SelectPackages, OnlyTheCategoriesInUseKeepTheirMessagesInFiles)
{
    CPMRMessageIDList defaults;
    screen.GetDefaultMessages(defaults);
    // 7 + 3 = 10 messages come before the category ones, so the first category name is at index
    // 10. The 256 are a name and a description for each of the 128 numbers.
    EXPECT_EQ(defaults.size(), 7u + 3u + 256u);
    EXPECT_EQ(defaults[7]->m_id, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS");
    EXPECT_EQ(defaults[7]->m_text, "Please select the program features that you want to install.");
    EXPECT_EQ(defaults[8]->m_text, "Total space required: %SpaceRequired%");
    EXPECT_EQ(defaults[10]->m_id, "IDS_CTRL_CATEGORY_NAME_001");
    EXPECT_EQ(defaults[10]->m_text, "Category001");
    EXPECT_EQ(defaults.back()->m_id, "IDS_CTRL_CATEGORY_DESCRIPTION_128");

    // Numbers count from 0 and identifiers from 1: number 2 goes with IDS_CTRL_CATEGORY_NAME_003.
    screen.AddCategoryNumber(2);
    screen.AddItemMessages();
    // The text pads the number to two digits, the identifier to three: 1 gives Category01 under
    // NAME_001.
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_CATEGORY_NAME_001"), "Category01");
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_CATEGORY_NAME_128"), "Category128");
    screen.m_LanguageManager.SetMessage("IDS_CTRL_CATEGORY_NAME_003", "Tools");

    CXmlDocument doc;
    doc.AddElementEx("Screens");
    screen.SaveXml(doc, true);
    const std::string xml = doc.GetDocument();
    EXPECT_NE(xml.find("<IDS_CTRL_CATEGORY_NAME_003>Tools</IDS_CTRL_CATEGORY_NAME_003>"),
              std::string::npos);
    // Number 0 is not in the table, so its name stays out of the file.
    EXPECT_EQ(xml.find("IDS_CTRL_CATEGORY_NAME_001"), std::string::npos);
    // In memory every number has its messages again.
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_CTRL_CATEGORY_NAME_001"), "Category01");
}

TEST_F(SelectPackages, XmlFormKeepsEverythingAndTheDisplayOption)
{
    screen.m_Descriptions = 1;
    screen.m_TotalSize = 1;
    screen.m_PackageShowType = 7;
    screen.AddCategoryNumber(4);
    screen.AddCategoryNumber(0);
    screen.SetPackageTree(packageNode("core"));
    CXmlDocument doc;
    doc.AddElementEx("Screens");
    screen.SaveXml(doc, true);
    const std::string xml = doc.GetDocument();
    // The order of the elements matters: the reader looks for the categories after the count, as
    // StoredCategoryCountsAreBroughtIntoRange shows.
    EXPECT_NE(xml.find("</StyleData>\r\n<Descriptions>1</Descriptions>\r\n"
                       "<TotalSize>1</TotalSize>\r\n<PackageShowType>7</PackageShowType>\r\n"
                       "<NumCategories>2</NumCategories>\r\n<Category0>4</Category0>\r\n"
                       "<Category1>0</Category1>\r\n<packages>"),
              std::string::npos)
        << xml;

    CXmlDocument in(xml);
    // Reading goes forward from the current element, so the document is rewound and set on Screens
    // before LoadXml.
    in.RewindDocument();
    in.FindNextElement("Screens");
    auto back = CreateScreenOfType(145, 0);
    ASSERT_TRUE(back->LoadXml(in, true));
    auto &read = dynamic_cast<CPMRScreenSelectPackages &>(*back);
    EXPECT_EQ(read.m_Descriptions, 1);
    EXPECT_EQ(read.m_TotalSize, 1);
    EXPECT_EQ(read.m_PackageShowType, 7);
    EXPECT_EQ(categories(read), (std::vector<int>{4, 0}));
    ASSERT_NE(read.GetPackageTree(), nullptr);
    EXPECT_EQ(read.GetPackageTree()->GetData()->CtrlID, "core");
}

TEST_F(SelectPackages, StoredCategoryCountsAreBroughtIntoRange)
{
    struct Case
    {
        const char *name;
        const char *elements;
        std::vector<int> expected;
    };
    // In the first case 4 and 9 are kept, -3 and 128 are dropped and the entries that are not
    // there add nothing, which leaves a count of 2 instead of 300. In the third case 7 and 8 move
    // up to slots 0 and 1, and the count falls from 3 to 2.
    const Case cases[] = {
        {"a count above 128 reads at most 128 entries; numbers outside 0 to 127 are dropped",
         "<NumCategories>300</NumCategories><Category0>4</Category0><Category1>-3</Category1>"
         "<Category2>128</Category2><Category3>9</Category3>",
         {4, 9}},
        {"a negative count is no category", "<NumCategories>-5</NumCategories>"
                                             "<Category0>4</Category0>",
         {}},
        {"a missing entry leaves a gap that is closed up",
         "<NumCategories>3</NumCategories><Category1>7</Category1><Category2>8</Category2>",
         {7, 8}},
        {"entries are looked for after the count",
         "<Category0>3</Category0><NumCategories>1</NumCategories>", {}},
        {"128 entries fit", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string elements = c.elements;
        std::vector<int> expected = c.expected;
        // The case without elements of its own gets a full table here: entry i holds 127 - i, so
        // Category0 is 127 and Category127 is 0.
        if (elements.empty()) {
            elements = "<NumCategories>128</NumCategories>";
            for (int i = 0; i < 128; ++i) {
                elements += "<Category" + std::to_string(i) + ">" + std::to_string(127 - i)
                            + "</Category" + std::to_string(i) + ">";
                expected.push_back(127 - i);
            }
        }
        CPMRScreenSelectPackages target;
        CXmlDocument doc("<Screen>" + elements + "</Screen>");
        doc.RewindDocument();
        doc.FindNextElement("Screen");
        // Counts and numbers out of range do not make the load fail; they are corrected and the
        // call still answers true.
        EXPECT_TRUE(target.LoadTypeXml(doc));
        EXPECT_EQ(categories(target), expected);
        EXPECT_GE(target.m_NumCategories, 0);
        EXPECT_LE(target.m_NumCategories, 128);
    }
}

TEST_F(SelectPackages, ArchiveFormLeavesOutTheDisplayOption)
{
    screen.m_Descriptions = 1;
    screen.m_PackageShowType = 7;
    screen.AddCategoryNumber(4);
    screen.AddCategoryNumber(0);
    MemoryFile file;
    Archive ar(file, Archive::Store);
    screen.Serialize(ar);
    const std::string bytes(file.bytes());
    // Seven 32-bit values, low byte first: a leading 1, m_Descriptions 1, m_TotalSize 0, the count
    // 2, the entries 4 and 0, and a 0 from the tree, which has no root. The display option 7 is
    // not among them.
    const std::string tail = pm::test::fromHex(
        "01000000 01000000 00000000 02000000 04000000 00000000 00000000");
    EXPECT_EQ(pm::test::toHex(bytes.substr(bytes.size() - tail.size())), pm::test::toHex(tail));

    // A build copy or an undo snapshot comes back with the constructor's value.
    screen.SetPackageTree(packageNode("core"));
    MemoryFile copy;
    Archive out(copy, Archive::Store);
    // writeObject records the class along with the members, so the reader can make the right
    // screen when asked for a CPMRScreenBase.
    out.writeObject(&screen);
    ByteViewStream stream(copy.bytes());
    Archive in(stream, Archive::Load);
    auto back = in.readOwnedObject<CPMRScreenBase>();
    ASSERT_TRUE(in.ok());
    auto &read = dynamic_cast<CPMRScreenSelectPackages &>(*back);
    EXPECT_EQ(read.m_PackageShowType, 1);
    EXPECT_EQ(read.m_Descriptions, 1);
    EXPECT_EQ(categories(read), (std::vector<int>{4, 0}));
    EXPECT_EQ(read.GetPackageTree()->GetData()->CtrlID, "core");
}

TEST_F(SelectPackages, ArchiveReaderReadsEveryStoredEntryAndKeepsThoseInRange)
{
    struct Case
    {
        const char *name;
        std::int32_t count;
        std::vector<std::int32_t> stored;
        std::vector<int> expected;
    };
    std::vector<std::int32_t> many;
    std::vector<int> kept;
    // From -1 to 128 makes 130 values: the 128 valid numbers and one out of range at each end.
    for (int i = -1; i <= 128; ++i) {
        many.push_back(i);
        if (i >= 0 && i < 128)
            kept.push_back(i);
    }
    const Case cases[] = {
        {"130 stored entries", 130, many, kept},
        {"out-of-range numbers", 3, {5, -7, 200}, {5}},
        {"a negative count stores nothing", -2, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CPMRScreenSelectPackages source;
        MemoryFile file;
        Archive ar(file, Archive::Store);
        // The qualified call writes only the base class part; the type's own values follow by
        // hand, so count and entries can be chosen freely.
        source.CPMRScreenNavigateBtnsBase::Serialize(ar);
        // In the order the reader expects: a leading 1, m_Descriptions 0, m_TotalSize 1 and the
        // count, each four bytes wide.
        ar << std::int32_t{1} << std::int32_t{0} << std::int32_t{1} << c.count;
        for (std::int32_t entry : c.stored)
            ar << entry;
        // The tree behind the entries shows where the reader stopped: had it read only 128 of the
        // 130 entries, it would take the last two for tree data.
        CPackageTree tree;
        tree.SetRoot(packageNode("after"));
        tree.Serialize(ar);
        ASSERT_TRUE(ar.ok());

        ByteViewStream stream(file.bytes());
        Archive in(stream, Archive::Load);
        CPMRScreenSelectPackages target;
        target.Serialize(in);
        ASSERT_TRUE(in.ok());
        EXPECT_EQ(stream.remaining(), 0u);
        EXPECT_EQ(categories(target), c.expected);
        EXPECT_EQ(target.m_TotalSize, 1);
        ASSERT_NE(target.GetPackageTree(), nullptr);
        EXPECT_EQ(target.GetPackageTree()->GetData()->CtrlID, "after");
    }
}

TEST_F(SelectPackages, TreeBelongsToTheScreen)
{
    std::unique_ptr<CBWTreeNode> first = packageNode("a");
    // Noted before the move, since the local pointer is null afterwards.
    const CBWTreeNode *const firstRoot = first.get();
    EXPECT_EQ(screen.SetPackageTree(std::move(first)), nullptr);
    std::unique_ptr<CBWTreeNode> second = packageNode("b");
    const CBWTreeNode *const secondRoot = second.get();
    // The former root comes back with its ownership, and as nobody keeps it here it is deleted at
    // the end of the statement. firstRoot must not be followed after that.
    EXPECT_EQ(screen.SetPackageTree(std::move(second)).get(), firstRoot);
    EXPECT_EQ(screen.PackageTreeForControl(1000), secondRoot);
    screen.Clear();
    EXPECT_EQ(screen.GetPackageTree(), nullptr);
    EXPECT_TRUE(screen.m_Controls.empty());
}

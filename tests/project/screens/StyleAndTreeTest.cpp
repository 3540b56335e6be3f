/*
 * Checks with GoogleTest that a style record and a package tree keep their content and exact
 * layout in the binary archive and in XML. The archive tests pass a lambda to storeWith or
 * loadWith, which own the stream and the archive, and compare the bytes with ones assembled by
 * hand. The XML tests write below an open element, then parse the text again, so that loading
 * starts from text and not from the writer's cursor. Trees are compared through describe, which
 * turns shape, data and links into one string. The deletion test uses a shared log that it empties
 * before each step it measures.
 */
#include "project/screens/packages/CPackageTree.h"
#include "project/screens/drawing/CStyleData.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using pm::test::fromHex;
using pm::test::toHex;

namespace {

// Puts the low byte first whatever the host's byte order: 497 is 0x1F1 and becomes F1 01 00 00.
std::string le32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
    return bytes;
}

// Runs the callback on a storing archive over an in-memory file and returns a copy of the bytes,
// which outlives both. The check is an EXPECT because a fatal ASSERT cannot be used in a function
// that returns a value.
std::string storeWith(const std::function<void(pm::Archive &)> &write)
{
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    write(ar);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

// Hands the status back unchecked, since some callers expect a failure. The stream reads from the
// caller's bytes, which therefore have to stay alive for the whole call; a temporary string in the
// argument does.
pm::Status loadWith(std::string_view bytes, const std::function<void(pm::Archive &)> &read)
{
    pm::ByteViewStream stream(bytes);
    pm::Archive ar(stream, pm::Archive::Load);
    read(ar);
    return ar.status();
}

// The document's text parsed again, with the cursor on the root.
CXmlDocument reparsed(const CXmlDocument &doc)
{
    CXmlDocument text(doc.GetDocument());
    EXPECT_TRUE(text.FindNextElement());
    return text;
}

} // namespace

TEST(StyleData, DefaultsAndTheirArchiveForm)
{
    const CStyleData style;
    // Listed in the order in which the archive stores them. With the low byte first, 0xD77800 is
    // stored as 00 78 D7 00.
    const std::uint32_t colors[] = {0xFFFFFF, 0xF0F0F0, 0xF0F0F0, 0x000000, 0x000000,
                                    0xFFFFFF, 0xF0F0F0, 0xF0F0F0, 0xFFFFFF, 0xA0A0A0,
                                    0x000000, 0x000000, 0x6D6D6D, 0xD77800, 0x696969};
    std::string expected = le32(1) + le32(0);
    for (std::uint32_t color : colors)
        expected += le32(color);
    expected += le32(0);
    const struct
    {
        int weight;
        int height;
    } fonts[] = {{700, -13}, {700, -13}, {700, -24}, {400, -13}, {400, -13}};
    for (const auto &f : fonts) {
        // The font's bytes come from its own Serialize, so this test fixes the place, weight and
        // height of the five fonts but not the byte layout of a font.
        CBWFont font;
        font.m_weight = f.weight;
        font.m_height = f.height;
        expected += storeWith([&](pm::Archive &ar) { font.Serialize(ar); });
    }
    // A string is stored as a length byte and its characters, so these three zero bytes are three
    // strings without text. The three numbers after them are separate four-byte fields.
    expected += fromHex("00 00 00") + le32(0) + le32(1) + le32(1);
    // Each offsets record is a leading 1, its TP and four margins. The TP is stored with the
    // record although it equals the position here.
    for (int tp = 0; tp < 3; ++tp)
        expected += le32(1) + le32(tp) + le32(15) + le32(15) + le32(15) + le32(15);
    expected += le32(10) + le32(10) + le32(497) + le32(362);
    // Serialize serves both storing and loading and so needs an object it may change; the const
    // defaults are copied for it. Comparing hex text makes a differing byte readable in the
    // failure message.
    CStyleData copy = style;
    EXPECT_EQ(toHex(storeWith([&](pm::Archive &ar) { copy.Serialize(ar); })), toHex(expected));

    // Key numbers may be negative: -3 is a valid argument and gives TBBG, the first colour in the
    // XML.
    EXPECT_STREQ(CStyleData::GetColorKey(-3), "TBBG");
    EXPECT_STREQ(CStyleData::GetColorKey(CStyleData::C3DLIT), "C3DLIT");
    EXPECT_STREQ(CStyleData::GetColorKey(20), "C3DSHDK");
    // The argument runs against the TP: 2 selects the record with TP 0, 1 the one with TP 1, and 0
    // the one with TP 2.
    EXPECT_EQ(style.GetControlAreaOffsets(2).m_TP, 0) << "top banner";
    EXPECT_EQ(style.GetControlAreaOffsets(1).m_TP, 1) << "side banner";
    EXPECT_EQ(style.GetControlAreaOffsets(0).m_TP, 2) << "no banner";
}

TEST(StyleData, ArchiveAndXmlRoundTrips)
{
    CStyleData style;
    style.m_CstClrs = 1;
    // Three different bytes reveal a swapped byte order. The hex text starts with the low byte, so
    // 0x030201 has to appear as 010203 below.
    style.m_colors[CStyleData::TBBG] = 0x030201;
    style.m_colors[CStyleData::C3DSHDK] = 0x123456;
    style.m_CstFnts = 1;
    // GetFont counts from 1, so 5 is the last of the five fonts, while m_offsets is indexed from
    // 0.
    style.GetFont(5).m_faceName = "Tahoma";
    style.GetFont(3).m_italic = 1;
    // The ampersand and angle brackets have to be escaped in the XML and come back unescaped.
    style.m_TBIMG = "top & <banner>.png";
    style.m_SBIMG = "side.bmp";
    style.m_BDIMG = "body.jpg";
    style.m_BDFILL = 1;
    style.m_HDSEP = 0;
    style.m_FTSEP = 0;
    style.m_offsets[1].m_L = 3;
    style.m_offsets[2].m_B = -4;
    style.m_TBTXTX = 11;
    style.m_TBTXTY = 12;
    // Zero is a real value here. It has to be written and read back, not treated as a missing
    // width that leaves the default 497.
    style.m_ScreenW = 0;
    style.m_ScreenH = 600;

    const std::string bytes = storeWith([&](pm::Archive &ar) { style.Serialize(ar); });
    CStyleData fromArchive;
    ASSERT_TRUE(loadWith(bytes, [&](pm::Archive &ar) { fromArchive.Serialize(ar); }).ok());
    EXPECT_EQ(fromArchive, style);
    // Without its last byte the archive ends inside the final four-byte number, so loading has to
    // report the end of the file instead of accepting a partial value.
    CStyleData cut;
    EXPECT_EQ(loadWith(bytes.substr(0, bytes.size() - 1), [&](pm::Archive &ar) {
                  cut.Serialize(ar);
              }).code(),
              pm::ArchiveEndOfFile);

    // SaveXml adds its element below the one the cursor is on, so a parent has to exist first.
    // Afterwards StyleData is the current child.
    CXmlDocument doc;
    ASSERT_TRUE(doc.AddElementEx("Screen"));
    ASSERT_TRUE(style.SaveXml(doc));
    EXPECT_EQ(doc.GetChildElementName(), "StyleData");
    const std::string &text = doc.GetDocument();
    EXPECT_NE(text.find("<StyleData>\r\n<CstClrs>1</CstClrs>\r\n<TBBG format=\"hex\">010203</TBBG>"
                        "\r\n<BDYBG format=\"hex\">f0f0f0</BDYBG>"),
              std::string::npos)
        << text;
    // The XML order differs from the archive order: here the pictures and separators come before
    // the fonts, while the archive stores the fonts first. A change to one form can't be copied
    // blindly to the other.
    EXPECT_NE(text.find("<TBIMG>top &amp; &lt;banner&gt;.png</TBIMG>\r\n<SBIMG>side.bmp</SBIMG>"
                        "\r\n<BDIMG>body.jpg</BDIMG>\r\n<BDFILL>1</BDFILL>\r\n<HDSEP>0</HDSEP>\r\n"
                        "<FTSEP>0</FTSEP>\r\n<CstFnts>1</CstFnts>\r\n<Fonts>\r\n<FontData>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("</Fonts>\r\n<CAOff>\r\n<TP>0</TP>\r\n<L>15</L>\r\n<T>15</T>\r\n"
                        "<R>15</R>\r\n<B>15</B>\r\n</CAOff>\r\n<CAOff>\r\n<TP>1</TP>\r\n<L>3</L>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("</CAOff>\r\n<TBTXTX>11</TBTXTX>\r\n<TBTXTY>12</TBTXTY>\r\n"
                        "<ScreenW>0</ScreenW>\r\n<ScreenH>600</ScreenH>\r\n</StyleData>\r\n"),
              std::string::npos)
        << text;

    CXmlDocument again = reparsed(doc);
    CStyleData fromXml;
    ASSERT_TRUE(fromXml.LoadXml(again));
    EXPECT_EQ(fromXml, style);
}

TEST(StyleData, ReadingKeepsWhatTheElementLeavesOut)
{
    // Each row gives a fragment, the expected result of LoadXml and a check on a style that
    // started with the defaults. The check also runs when loading is expected to fail, to show
    // that nothing was changed.
    const struct
    {
        const char *xml;
        bool ok;
        std::function<bool(const CStyleData &)> check;
        const char *why;
    } rows[] = {
        {"<StyleData><ScreenH>400</ScreenH></StyleData>", true,
         [](const CStyleData &s) { return s.m_ScreenW == 497 && s.m_ScreenH == 400; },
         "a missing ScreenW keeps the width"},
        {"<StyleData><CAOff><TP>5</TP><L>1</L></CAOff></StyleData>", true,
         [](const CStyleData &s) { return s == CStyleData(); }, "a record with TP 5 is ignored"},
        {"<StyleData><CAOff><TP>1</TP><L>1</L></CAOff><CAOff><TP>1</TP><L>2</L><B>7</B></CAOff>"
         "</StyleData>",
         true,
         [](const CStyleData &s) {
             // T is 0 and not 15: a record that is present starts from zeros, not from the default
             // margins, and the L of the first record is not carried over. Record 0 has no element
             // and keeps its 15.
             return s.m_offsets[1].m_L == 2 && s.m_offsets[1].m_T == 0 && s.m_offsets[1].m_B == 7
                 && s.m_offsets[0].m_L == 15;
         },
         "the second record of a TP wins, built from a fresh record"},
        {"<StyleData><Fonts><FontData><Height>-20</Height></FontData><x/>"
         "<FontData><Weight>100</Weight></FontData></Fonts></StyleData>",
         true,
         [](const CStyleData &s) {
             // The position among the FontData elements selects the font. The foreign element
             // between them neither counts nor ends the list, so the second FontData still goes to
             // font 2.
             return s.GetFont(1).m_height == -20 && s.GetFont(2).m_weight == 100
                 && s.GetFont(3) == CStyleData().GetFont(3)
                 && s.GetFont(5) == CStyleData().GetFont(5);
         },
         "two FontData change fonts 1 and 2 only"},
        {"<StyleData><CBG format=\"dec\">197121</CBG><TBTXT>16</TBTXT></StyleData>", true,
         [](const CStyleData &s) {
             // 197121 is 3 * 65536 + 2 * 256 + 1, that is 0x030201. Without a format attribute the
             // text is decimal as well, so 16 stays 16 and is not read as 0x16.
             return s.m_colors[CStyleData::CBG] == 0x030201 && s.m_colors[CStyleData::TBTXT] == 16;
         },
         "colours in decimal form"},
        {"<Other><ScreenW>1</ScreenW></Other>", false,
         [](const CStyleData &s) { return s == CStyleData(); }, "no StyleData changes nothing"},
    };
    for (const auto &row : rows) {
        // The Type element stands before the fragment, so the loader has to find StyleData among
        // the children and can't rely on it being the first.
        CXmlDocument doc(std::string("<Screen><Type>1</Type>") + row.xml + "</Screen>");
        ASSERT_TRUE(doc.FindNextElement());
        CStyleData style;
        EXPECT_EQ(style.LoadXml(doc), row.ok) << row.why;
        EXPECT_TRUE(row.check(style)) << row.why;
    }
}

namespace {

// A compact picture of a tree, level by level: "(" opens a node's children,
// ")" closes them; a node is its data or "-" without data.
std::string describe(const CBWTreeNode *node)
{
    std::string text;
    // Holds the nodes whose children are being walked. An explicit stack replaces recursion
    // because the trees at the end of the file are 10 000 levels deep.
    std::vector<const CBWTreeNode *> resume;
    while (node || !resume.empty()) {
        // A level has ended: close it and go on with the sibling of the node that opened it. That
        // sibling may be null too, in which case the next pass closes another level, until the
        // stack is empty.
        if (!node) {
            text += ")";
            node = resume.back()->GetNextSibling();
            resume.pop_back();
            continue;
        }
        // Siblings are linked both ways. A one-sided link returns a message in place of the shape,
        // which then fails the comparison with a literal shape.
        if (node->GetNextSibling() && node->GetNextSibling()->GetPrevSibling() != node)
            return "broken back link";
        if (const CPackageTreeData *d = node->GetData()) {
            text += d->type == 0   ? "C" + std::to_string(d->nCtrlID)
                    : d->type == 1 ? "P" + d->CtrlID
                                   : "?" + std::to_string(d->type) + d->CtrlID;
            // The three flags are printed only when they differ from 1, 1, 0, in the order
            // Install, Enabled, Expanded. A package with just Install off thus ends in [010].
            if (d->Install != 1 || d->Enabled != 1 || d->Expanded != 0)
                text += "[" + std::to_string(d->Install) + std::to_string(d->Enabled)
                      + std::to_string(d->Expanded) + "]";
        } else {
            text += "-";
        }
        text += " ";
        if (node->GetFirstChild()) {
            // The back link connects siblings only, so the first node of a level has none; it does
            // not point to the parent.
            if (node->GetFirstChild()->GetPrevSibling())
                return "a first child has a back link";
            text += "(";
            resume.push_back(node);
            node = node->GetFirstChild();
        } else {
            node = node->GetNextSibling();
        }
    }
    return text;
}

// Sets only the identity of a node. Install, Enabled and Expanded keep their defaults of 1, 1 and
// 0, which is why describe prints no brackets for such a node.
std::unique_ptr<CBWTreeNode> node(int type, int number, const char *id = "")
{
    auto data = std::make_unique<CPackageTreeData>();
    data->type = type;
    data->nCtrlID = number;
    data->CtrlID = id;
    return std::make_unique<CBWTreeNode>(std::move(data));
}

// Three categories, two packages under the first.
void buildExample(CPackageTree &tree)
{
    // The setters take over the node and return a plain pointer to it, so calls can be chained
    // along a level. Those pointers stay valid when c1 moves into the tree, because only the
    // ownership moves and not the nodes.
    std::unique_ptr<CBWTreeNode> c1 = node(0, 1);
    CBWTreeNode *c3 = c1->SetNextSibling(node(0, 2))->SetNextSibling(node(0, 3));
    c3->GetData()->Expanded = 1;
    CBWTreeNode *b = c1->SetFirstChild(node(1, 0, "A"))->SetNextSibling(node(1, 0, "B<&>"));
    b->GetData()->Install = 0;
    tree.SetRoot(std::move(c1));
}

// Each ptr_node holds its data, then node_children if it has any, then a flag that is 1 when
// another ptr_node follows on the same level. Siblings are written side by side and not nested.
// The tests below cut pieces out of this text by fixed lengths, so a change to its first two or
// last two lines affects those numbers too.
const char *const exampleXml =
    "<Owner>\r\n<packages>\r\n"
    "<ptr_node>\r\n<pck_data>\r\n<type>0</type>\r\n<nCtrlID>1</nCtrlID>\r\n<CtrlID/>\r\n"
    "<Install>1</Install>\r\n<Enabled>1</Enabled>\r\n<Expanded>0</Expanded>\r\n</pck_data>\r\n"
    "<node_children>\r\n"
    "<ptr_node>\r\n<pck_data>\r\n<type>1</type>\r\n<nCtrlID>0</nCtrlID>\r\n<CtrlID>A</CtrlID>\r\n"
    "<Install>1</Install>\r\n<Enabled>1</Enabled>\r\n<Expanded>0</Expanded>\r\n</pck_data>\r\n"
    "<node_sibling>1</node_sibling>\r\n</ptr_node>\r\n"
    "<ptr_node>\r\n<pck_data>\r\n<type>1</type>\r\n<nCtrlID>0</nCtrlID>\r\n"
    "<CtrlID>B&lt;&amp;&gt;</CtrlID>\r\n"
    "<Install>0</Install>\r\n<Enabled>1</Enabled>\r\n<Expanded>0</Expanded>\r\n</pck_data>\r\n"
    "<node_sibling>0</node_sibling>\r\n</ptr_node>\r\n"
    "</node_children>\r\n<node_sibling>1</node_sibling>\r\n</ptr_node>\r\n"
    "<ptr_node>\r\n<pck_data>\r\n<type>0</type>\r\n<nCtrlID>2</nCtrlID>\r\n<CtrlID/>\r\n"
    "<Install>1</Install>\r\n<Enabled>1</Enabled>\r\n<Expanded>0</Expanded>\r\n</pck_data>\r\n"
    "<node_sibling>1</node_sibling>\r\n</ptr_node>\r\n"
    "<ptr_node>\r\n<pck_data>\r\n<type>0</type>\r\n<nCtrlID>3</nCtrlID>\r\n<CtrlID/>\r\n"
    "<Install>1</Install>\r\n<Enabled>1</Enabled>\r\n<Expanded>1</Expanded>\r\n</pck_data>\r\n"
    "<node_sibling>0</node_sibling>\r\n</ptr_node>\r\n"
    "</packages>\r\n</Owner>\r\n";

const char *const exampleShape = "C1 (PA PB<&>[010] )C2 C3[111] ";

} // namespace

TEST(PackageTree, XmlFormInPreOrderWithSiblingFlags)
{
    CPackageTree tree;
    buildExample(tree);
    ASSERT_EQ(describe(tree.GetRoot()), exampleShape);
    CXmlDocument doc;
    ASSERT_TRUE(doc.AddElementEx("Owner"));
    ASSERT_TRUE(tree.SaveXml(doc));
    EXPECT_EQ(doc.GetDocument(), exampleXml);
    EXPECT_EQ(doc.GetChildElementName(), "packages");

    CXmlDocument text = reparsed(doc);
    CPackageTree back;
    // The target already holds a tree, so a load that appended instead of replacing would show up
    // as extra nodes.
    buildExample(back);
    ASSERT_TRUE(back.LoadXml(text));
    EXPECT_EQ(describe(back.GetRoot()), exampleShape);
    EXPECT_EQ(text.GetChildElementName(), "packages");

    // Each node's data and a level of nodes on their own write the same elements.
    CXmlDocument data;
    ASSERT_TRUE(data.AddElementEx("Owner"));
    // This is the second package, whose id has characters to escape and whose Install is 0.
    ASSERT_TRUE(tree.GetRoot()->GetFirstChild()->GetNextSibling()->GetData()->SaveXml(data));
    // Cuts off the 9 characters of the opening Owner line and the 10 of the closing one, 19 in
    // all, which leaves the pck_data element alone.
    const std::string dataXml = data.GetDocument().substr(9, data.GetDocument().size() - 19);
    EXPECT_NE(std::string(exampleXml).find(dataXml), std::string::npos) << dataXml;
    CXmlDocument level;
    ASSERT_TRUE(level.AddElementEx("Owner"));
    ASSERT_TRUE(level.AddElementEx("First", {}, CXmlDocument::AddAsChild));
    ASSERT_TRUE(SavePackageNodeXml(level, tree.GetRoot()));
    ASSERT_TRUE(level.AddElementEx("Last", {}, CXmlDocument::AddAsChild));
    // The Owner and packages lines at the start take 9 + 12 = 21 characters, and the two closing
    // lines removed below take 13 + 10 = 23. What remains is the top level's nodes.
    const std::string body = std::string(exampleXml).substr(21);
    EXPECT_EQ(level.GetDocument(),
              "<Owner>\r\n<First/>\r\n" + body.substr(0, body.size() - 23)
                  + "<Last/>\r\n</Owner>\r\n")
        << "what follows goes after the level's last node";

    // An empty tree writes nothing, and reads back empty.
    CPackageTree empty;
    CXmlDocument none;
    ASSERT_TRUE(none.AddElementEx("Owner"));
    ASSERT_TRUE(empty.SaveXml(none));
    EXPECT_EQ(none.GetDocument(), "<Owner/>\r\n");
    // Without a packages element loading returns false, yet it still empties the tree, which held
    // the example until now. A packages element without nodes is different: it loads and gives one
    // root without data.
    EXPECT_FALSE(back.LoadXml(none));
    EXPECT_EQ(back.GetRoot(), nullptr);
}

TEST(PackageTree, XmlReadingFollowsTheFlagsOnly)
{
    const auto data = [](const char *fields) {
        return std::string("<pck_data>") + fields + "</pck_data>";
    };
    // The flag alone decides whether reading goes on, not the elements that are there. In the last
    // row " 1x" is read as the number 1, so the next ptr_node becomes a sibling. Missing fields
    // get values of their own: type -1, nCtrlID 0, Install and Enabled 1, Expanded 0.
    const struct
    {
        std::string xml;
        const char *shape;
        const char *why;
    } rows[] = {
        {"<packages/>", "- ", "no ptr_node: one root without data"},
        {"<packages><ptr_node><node_sibling>0</node_sibling></ptr_node></packages>", "- ",
         "a node without data"},
        {"<packages><ptr_node>" + data("<type>0</type><nCtrlID>4</nCtrlID>")
             + "<node_sibling>0</node_sibling></ptr_node><ptr_node>"
             + data("<type>0</type>") + "</ptr_node></packages>",
         "C4 ", "a sibling flag 0 ends the level though more nodes follow"},
        {"<packages><ptr_node>" + data("<type>0</type>") + "</ptr_node><ptr_node>"
             + data("<type>0</type>") + "</ptr_node></packages>",
         "C0 ", "a missing flag counts as 0"},
        {"<packages><ptr_node>" + data("<CtrlID>x</CtrlID><Install>0</Install>")
             + "<node_sibling>1</node_sibling></ptr_node></packages>",
         "?-1x[010] - ", "missing type reads -1; a flag 1 without a node adds an empty one"},
        {"<packages><ptr_node>" + data("<type>0</type><Enabled>0</Enabled>")
             + "<node_children><ptr_node>" + data("<type>1</type><CtrlID>P</CtrlID>")
             + "<node_sibling>1</node_sibling></ptr_node><ptr_node>"
             + data("<type>1</type><CtrlID>Q</CtrlID>")
             + "<node_sibling>0</node_sibling></ptr_node></node_children>"
               "<node_sibling> 1x</node_sibling></ptr_node>"
               "<ptr_node><node_sibling>0</node_sibling></ptr_node></packages>",
         "C0[100] (PP PQ )- ", "children, then the next sibling; flags read as numbers"},
    };
    for (const auto &row : rows) {
        // The Other element makes the loader search for packages beyond the first child.
        CXmlDocument doc("<Owner><Other/>" + row.xml + "</Owner>");
        ASSERT_TRUE(doc.FindNextElement());
        CPackageTree tree;
        ASSERT_TRUE(tree.LoadXml(doc)) << row.why;
        EXPECT_EQ(describe(tree.GetRoot()), row.shape) << row.why;
    }
}

TEST(PackageTree, ArchiveFormWithFlagsForDataChildAndSibling)
{
    CPackageTree empty;
    // An empty tree is a single zero, the flag that says whether a root follows.
    EXPECT_EQ(toHex(storeWith([&](pm::Archive &ar) { empty.Serialize(ar); })), "00 00 00 00");

    CPackageTree tree;
    std::unique_ptr<CBWTreeNode> category = node(0, 7);
    category->SetFirstChild(node(1, 0, "P"));
    category->SetNextSibling(std::make_unique<CBWTreeNode>());
    tree.SetRoot(std::move(category));
    const std::string bytes = storeWith([&](pm::Archive &ar) { tree.Serialize(ar); });
    // The data record is a leading 1, type, nCtrlID, CtrlID with its length byte, Install, Enabled
    // and Expanded: 25 bytes here, and 26 for the package with its one-letter id.
    const std::string data0 = le32(1) + le32(0) + le32(7) + fromHex("00") + le32(1) + le32(1)
                            + le32(0);
    const std::string data1 = le32(1) + le32(1) + le32(0) + fromHex("01") + "P" + le32(1)
                            + le32(1) + le32(0);
    // A node is a leading 1, a data flag with the data, a child flag with the whole child level,
    // and a sibling flag followed by the next sibling. The category's sibling flag therefore comes
    // only after its package has been written completely.
    EXPECT_EQ(toHex(bytes),
              toHex(le32(1)                                   // a root
                    + le32(1) + le32(1) + data0 + le32(1)     // category: data, a child
                    + le32(1) + le32(1) + data1 + le32(0) + le32(0)  // package: no child, last
                    + le32(1)                                 // the category's sibling
                    + le32(1) + le32(0) + le32(0) + le32(0)));  // a node without data

    // Loading replaces what the tree held; record versions are not looked at.
    std::string changed = bytes;
    // Bytes 0 to 3 are the root flag, so byte 4 is the low byte of the root node's leading 1,
    // which becomes 9.
    changed[4] = 9;
    CPackageTree back;
    buildExample(back);
    ASSERT_TRUE(loadWith(changed, [&](pm::Archive &ar) { back.Serialize(ar); }).ok());
    EXPECT_EQ(describe(back.GetRoot()), "C7 (PP )- ");

    // A short archive keeps the nodes read so far.
    const pm::Status status =
        loadWith(bytes.substr(0, bytes.size() - 10), [&](pm::Archive &ar) { back.Serialize(ar); });
    // The full form has 103 bytes. Ten fewer leave the last node its leading 1 and two of the four
    // bytes of its data flag, so reading stops inside that node, which still appears in the shape
    // as "-".
    EXPECT_EQ(status.code(), pm::ArchiveEndOfFile);
    EXPECT_EQ(describe(back.GetRoot()), "C7 (PP )- ");

    CPackageTree none;
    buildExample(none);
    // A root flag of zero is a complete archive: loading succeeds and drops the example the tree
    // held.
    ASSERT_TRUE(loadWith(le32(0), [&](pm::Archive &ar) { none.Serialize(ar); }).ok());
    EXPECT_EQ(none.GetRoot(), nullptr);
}

namespace {

// Filled by the destructors of the two tracked types below, in the order in which they run.
std::vector<std::string> deletions;

class TrackedData : public CPackageTreeData
{
public:
    explicit TrackedData(std::string name) : m_name(std::move(name)) {}
    // Runs through a pointer to the base class, as the node owns its data as CPackageTreeData, so
    // the base destructor has to be virtual for the entry to appear.
    ~TrackedData() override { deletions.push_back("data " + m_name); }
    std::string m_name;
};

class TrackedNode : public CBWTreeNode
{
public:
    explicit TrackedNode(std::string name) : m_name(std::move(name))
    {
        SetData(std::make_unique<TrackedData>(m_name));
    }
    // This body runs before the base class destroys its members. Data still held at that point
    // would be logged after the node's name, so the expected "data a2", "a2" requires the data to
    // be released before the node is deleted.
    ~TrackedNode() override { deletions.push_back(m_name); }
    std::string m_name;
};

} // namespace

TEST(PackageTree, ClearingDeletesEachNodeAfterItsChildrenAndLaterSiblings)
{
    auto a = std::make_unique<TrackedNode>("a");
    CBWTreeNode *b = a->SetNextSibling(std::make_unique<TrackedNode>("b"));
    b->SetNextSibling(std::make_unique<TrackedNode>("c"));
    a->SetFirstChild(std::make_unique<TrackedNode>("a1"))
        ->SetNextSibling(std::make_unique<TrackedNode>("a2"));
    b->SetFirstChild(std::make_unique<TrackedNode>("b1"));
    // Ownership goes to the tree two lines on; the plain pointer is kept to change the root's data
    // afterwards.
    CBWTreeNode *root = a.get();
    CPackageTree tree;
    tree.SetRoot(std::move(a));
    deletions.clear();
    root->SetData(std::make_unique<TrackedData>("a'"));
    EXPECT_EQ(deletions, std::vector<std::string>{"data a"}) << "new data replaces the old";
    deletions.clear();
    tree.Clear();
    EXPECT_EQ(tree.GetRoot(), nullptr);
    // For each node the children go first, then the later siblings, then its data, then the node
    // itself. Starting at a, its child level goes as a2, a1. Next comes sibling b, which waits for
    // its child b1 and its sibling c, and a is the last.
    const std::vector<std::string> expected = {
        "data a2", "a2", "data a1", "a1", "data b1", "b1", "data c", "c",
        "data b", "b", "data a'", "a",
    };
    EXPECT_EQ(deletions, expected);
    tree.Clear();
    EXPECT_EQ(deletions.size(), expected.size()) << "an empty tree deletes nothing";
}

TEST(PackageTree, CopiesAreDeepAndIndependent)
{
    CPackageTree tree;
    buildExample(tree);
    CPackageTree copy;
    copy.CopyFrom(tree);
    EXPECT_EQ(describe(copy.GetRoot()), exampleShape);
    // Equal shapes could also come from shared nodes, so the addresses of the root and its data
    // are compared as well.
    EXPECT_NE(copy.GetRoot(), tree.GetRoot());
    EXPECT_NE(copy.GetRoot()->GetData(), tree.GetRoot()->GetData());
    // The copy has to survive the end of its source. The source is then empty, and copying from it
    // below has to empty the target too.
    tree.Clear();
    EXPECT_EQ(describe(copy.GetRoot()), exampleShape);
    copy.CopyFrom(tree);
    EXPECT_EQ(copy.GetRoot(), nullptr);
}

namespace {

// 100 000 categories on one level, or a chain 10 000 levels deep.
std::unique_ptr<CBWTreeNode> wideLevel()
{
    std::unique_ptr<CBWTreeNode> first = node(0, 0);
    // Remembering the last node makes each append a single step; searching for the end each time
    // would take quadratic time over 100 000 nodes.
    CBWTreeNode *last = first.get();
    for (int i = 1; i < 100000; ++i)
        last = last->SetNextSibling(node(0, i % 128));
    return first;
}

std::unique_ptr<CBWTreeNode> deepChain()
{
    std::unique_ptr<CBWTreeNode> root = node(0, 0);
    CBWTreeNode *last = root.get();
    // Odd levels hold a package and even ones a category, so both kinds of data occur at depth.
    for (int i = 1; i < 10000; ++i)
        last = last->SetFirstChild(i % 2 ? node(1, 0, "P") : node(0, i % 128));
    // A sibling at the bottom and at the top, so both flags are walked at depth.
    last->SetNextSibling(node(1, 0, "Q"));
    root->SetNextSibling(node(0, 5));
    return root;
}

} // namespace

TEST(PackageTree, WideAndDeepTreesRoundTripWithoutRecursion)
{
    // One stack frame per sibling would mean 100 000 frames for the first shape, and one per child
    // 10 000 for the second. Copying, both file forms and destruction each have to get through
    // both shapes.
    for (std::unique_ptr<CBWTreeNode> (*build)() : {wideLevel, deepChain}) {
        CPackageTree tree;
        tree.SetRoot(build());
        const std::string shape = describe(tree.GetRoot());

        CPackageTree copy;
        copy.CopyFrom(tree);
        EXPECT_EQ(describe(copy.GetRoot()), shape);

        const std::string bytes = storeWith([&](pm::Archive &ar) { tree.Serialize(ar); });
        CPackageTree fromArchive;
        ASSERT_TRUE(loadWith(bytes, [&](pm::Archive &ar) { fromArchive.Serialize(ar); }).ok());
        EXPECT_EQ(describe(fromArchive.GetRoot()), shape);

        CXmlDocument doc;
        ASSERT_TRUE(doc.AddElementEx("Owner"));
        ASSERT_TRUE(tree.SaveXml(doc));
        CXmlDocument text = reparsed(doc);
        CPackageTree fromXml;
        ASSERT_TRUE(fromXml.LoadXml(text));
        EXPECT_EQ(describe(fromXml.GetRoot()), shape);

        // A tree dropped by its last owner, or replaced below a node, goes
        // the same way as a cleared one.
        std::unique_ptr<CBWTreeNode> dropped = build();
        dropped.reset();
        // The node itself lives on the stack and only its child level is replaced. Setting null
        // has to release the old level at once, before top goes out of scope.
        CBWTreeNode top;
        top.SetFirstChild(build());
        top.SetFirstChild(nullptr);
        EXPECT_EQ(top.GetFirstChild(), nullptr);
    }
}

// The button, check box, radio button, progress bar, scrolling text and
// static text controls in their stored forms: the XML "Control" element and
// the archive form the setup runtime reads byte for byte, with the control
// factory's codes and each class's defaults.

#include "project/screens/controls/CPMRCtrlButton.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlProgressBar.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/screens/ScreenFactory.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <functional>

using pm::test::fromHex;
using pm::test::toHex;

namespace {

// Goes through writeObject, so the bytes open with the class record that readOwnedObject needs to
// choose the class on reading. A failed archive is reported but does not stop the test; whatever
// bytes were written are still returned.
std::string store(pm::ArchiveObject &object)
{
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    ar.writeObject(&object);
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return std::string(file.bytes());
}

// The counterpart of store(). No class is named by the caller: it comes from the class record at
// the start of the bytes. The expectation inside is not fatal, so callers assert that the pointer
// is set before they use it. Bytes that are meant to fail must not come through here, because the
// ok() check would fail the test.
std::unique_ptr<CPMRCtrlBase> load(const std::string &bytes)
{
    pm::ByteViewStream stream(bytes);
    pm::Archive ar(stream, pm::Archive::Load);
    auto control = ar.readOwnedObject<CPMRCtrlBase>();
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    return control;
}

// Writes the control inside a "Controls" element, the parent that the readers in these tests start
// from, and returns the whole document text, so two controls can be compared by comparing strings.
std::string saveXml(const CPMRCtrlBase &control, bool withRect = false)
{
    CXmlDocument doc;
    doc.AddElement("Controls");
    EXPECT_TRUE(control.SaveXml(doc, withRect));
    // SaveXml goes into its "Control" element to write the children and has to come back out. If
    // it stayed inside, the next control written to the same document would be nested in this one
    // instead of standing beside it.
    EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Controls") << "stepped out";
    return doc.GetDocument();
}

// The class record of a class stored for the first time, then the base
// part: version 1, Type, ID, Visible, Enabled, TabOrder.
std::string classRecord(const std::string &name)
{
    // After the marker and the 16-bit 1 comes the length of the name as two bytes, low byte first.
    // The high byte is fixed at 0, so the helper holds for names under 256 characters.
    // "CPMRCtrlButton" has 14, which gives FF FF 01 00 0E 00 and the name, 20 bytes in all.
    std::string bytes = fromHex("FF FF 01 00");
    bytes += static_cast<char>(name.size());
    bytes += '\0';
    return bytes + name;
}

// Four bytes, lowest first, whatever the byte order of the machine running the test. The value is
// made unsigned before the shift so that negative numbers come out in two's complement: -10 gives
// F6 FF FF FF.
std::string le32(std::int32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// Six 32-bit values, so the base part is 24 bytes long. The round-trip test relies on that length
// to find the version of the class's own part, which follows directly.
std::string basePart(int type, int id, int visible, int enabled, int tabOrder)
{
    return le32(1) + le32(type) + le32(id) + le32(visible) + le32(enabled) + le32(tabOrder);
}

// Leaves the "Control" element open on purpose: the caller appends the class's own children and
// then the closing tag. The order of the children and the CR LF after each are part of what is
// compared.
std::string baseXml(int type, int id, int visible, int enabled, int tabOrder)
{
    return "<Control>\r\n<Type>" + std::to_string(type) + "</Type>\r\n<ID>" + std::to_string(id)
           + "</ID>\r\n<Visible>" + std::to_string(visible) + "</Visible>\r\n<Enabled>"
           + std::to_string(enabled) + "</Enabled>\r\n<TabOrder>" + std::to_string(tabOrder)
           + "</TabOrder>\r\n";
}

// What one control class must look like in both stored forms. The numbers here are written out
// separately from the ones make sets on the control, so changing one side means changing the
// other.
struct Row
{
    const char *className;
    int code;
    // A function rather than a finished control, so that each call gives a fresh object. The
    // screen test below can then hand the controls over to a screen that owns them.
    std::function<std::unique_ptr<CPMRCtrlBase>()> make;
    int id;
    int visible;
    int enabled;
    int tabOrder;
    // The class's own children and its own archive part.
    std::string xml;
    // Starts with the class's own version, a 32-bit 1, followed by its fields in the same order as
    // in the XML.
    std::string archive;
};

// Builds the table anew on each call. The codes are the ones the control factory takes, and the
// order of the rows is the order of the controls in the screen test.
std::vector<Row> rows()
{
    std::vector<Row> r;
    // The negative tab order checks the sign in both forms: "-10" in XML and F6 FF FF FF in the
    // archive.
    r.push_back({"CPMRCtrlButton", 1,
                 [] {
                     auto c = std::make_unique<CPMRCtrlButton>();
                     c->m_ID = 100;
                     c->m_TabOrder = -10;
                     c->m_FTButton = 1;
                     // Set here but found in neither expected form: a control's text is not part
                     // of what the control stores.
                     c->m_Text = "&Next >";
                     return c;
                 },
                 100, 1, 1, -10, "<FTButton>1</FTButton>\r\n", le32(1) + le32(1)});
    // Visible is 0 here while the class is otherwise left enabled, so a mix-up of the two
    // neighbouring base fields would show in both forms.
    r.push_back({"CPMRCtrlStaticText", 2,
                 [] {
                     auto c = std::make_unique<CPMRCtrlStaticText>();
                     c->m_ID = 212;
                     c->m_Visible = 0;
                     c->m_IsHeading = 1;
                     c->m_Text = "not stored";
                     return c;
                 },
                 212, 0, 1, 0, "<IsHeading>1</IsHeading>\r\n", le32(1) + le32(1)});
    // The eight numeric fields of this class all differ from the defaults checked further down,
    // for example VertScroll 0 against 1 and Style 0 against 1. A field the reader missed would
    // come back as its default and change the rewritten form.
    r.push_back({"CPMRCtrlScrollingText", 3,
                 [] {
                     auto c = std::make_unique<CPMRCtrlScrollingText>();
                     c->m_ID = 400;
                     c->m_TabOrder = 2;
                     c->m_IsHTML = 1;
                     c->m_TextAlign = 2;
                     c->m_VertScroll = 0;
                     c->m_HorizScroll = 1;
                     c->m_RTLReadingOrder = 1;
                     c->m_Style = 0;
                     c->m_ReadOnly = 1;
                     c->m_SpecifyType = 0;
                     // A short string goes into the archive as one length byte and its characters
                     // without a terminator: 09 and then the nine characters of "%Licence%".
                     c->m_Variable = "%Licence%";
                     // The path is accepted from XML but has no place in either written form, so
                     // setting it must leave both expected strings as they are.
                     c->m_FilePath = "never written";
                     return c;
                 },
                 400, 1, 1, 2,
                 "<IsHTML>1</IsHTML>\r\n<TextAlign>2</TextAlign>\r\n<VertScroll>0</VertScroll>\r\n"
                 "<HorizScroll>1</HorizScroll>\r\n<RTLReadingOrder>1</RTLReadingOrder>\r\n"
                 "<Style>0</Style>\r\n<ReadOnly>1</ReadOnly>\r\n<SpecifyType>0</SpecifyType>\r\n"
                 "<Variable>%Licence%</Variable>\r\n",
                 le32(1) + le32(1) + le32(2) + le32(0) + le32(1) + le32(1) + le32(0) + le32(1)
                     + le32(0) + fromHex("09") + "%Licence%"});
    // Enabled is the base field that differs here. The class's own part is the group flag and the
    // two ends of the ID range, 604 to 635.
    r.push_back({"CPMRCtrlRadioButton", 5,
                 [] {
                     auto c = std::make_unique<CPMRCtrlRadioButton>();
                     c->m_ID = 605;
                     c->m_Enabled = 0;
                     c->m_TabOrder = 3;
                     c->m_Group = 1;
                     c->m_StartID = 604;
                     c->m_EndID = 635;
                     // The check state is run-time state: it is set here, yet neither expected
                     // form mentions it.
                     c->m_CheckState = 1;
                     return c;
                 },
                 605, 1, 0, 3,
                 "<Group>1</Group>\r\n<StartID>604</StartID>\r\n<EndID>635</EndID>\r\n",
                 le32(1) + le32(1) + le32(604) + le32(635)});
    // The range uses values that a narrower or unsigned field would lose: -5 is stored as FB FF FF
    // FF, and 70000, which does not fit in 16 bits, as 70 11 01 00.
    r.push_back({"CPMRCtrlProgressBar", 7,
                 [] {
                     auto c = std::make_unique<CPMRCtrlProgressBar>();
                     c->m_ID = 900;
                     c->m_Style = 1;
                     c->m_Min = -5;
                     c->m_Max = 70000;
                     c->m_XPStyleBars = 1;
                     return c;
                 },
                 900, 1, 1, 0,
                 "<Style>1</Style>\r\n<Min>-5</Min>\r\n<Max>70000</Max>\r\n"
                 "<XPStyleBars>1</XPStyleBars>\r\n",
                 le32(1) + le32(1) + le32(-5) + le32(70000) + le32(1)});
    r.push_back({"CPMRCtrlCheckBox", 10,
                 [] {
                     auto c = std::make_unique<CPMRCtrlCheckBox>();
                     c->m_ID = 1301;
                     c->m_TabOrder = 1;
                     c->m_Checked = 1;
                     c->m_Variable = "check02";
                     // Like the text of a button, this is set but expected in neither form. The
                     // class stores its checked state and its variable name, nothing more.
                     c->m_ClipToWidth = 1;
                     return c;
                 },
                 1301, 1, 1, 1,
                 "<Checked>1</Checked>\r\n<Variable>check02</Variable>\r\n",
                 le32(1) + le32(1) + fromHex("07") + "check02"});
    return r;
}

} // namespace

// Loading is proved by saving again: the control that was read must write exactly the same XML or
// bytes. A child the reader forgets would leave the default in place and show up as a difference,
// without a comparison for each field.
TEST(ControlForms, EachTypeWritesItsXmlAndArchiveFormsAndReadsThemBack)
{
    for (const Row &row : rows()) {
        SCOPED_TRACE(row.className);
        const std::unique_ptr<CPMRCtrlBase> control = row.make();
        // Fatal checks, because the expected strings below are built from the row's code and class
        // name and would mean nothing if make returned another class.
        ASSERT_EQ(control->GetType(), row.code);
        ASSERT_EQ(control->runtimeClass().name(), row.className);

        const std::string xml = saveXml(*control);
        EXPECT_EQ(xml, "<Controls>\r\n"
                           + baseXml(row.code, row.id, row.visible, row.enabled, row.tabOrder)
                           + row.xml + "</Control>\r\n</Controls>\r\n");

        // Read back into a control the factory makes for the code, as the
        // screens' readers do; the reader steps back out of "Control".
        CXmlDocument doc(xml);
        // LoadXml looks for a "Control" child of the element the position is in, so the position
        // has to be put into "Controls" first.
        doc.FindNextElement("Controls");
        std::unique_ptr<CPMRCtrlBase> fromXml = CreateControlOfType(row.code);
        ASSERT_TRUE(fromXml);
        EXPECT_EQ(fromXml->runtimeClass().name(), row.className);
        ASSERT_TRUE(fromXml->LoadXml(doc));
        EXPECT_EQ(doc.GetElementNameAt(doc.GetCurrentPosition()), "Controls");
        EXPECT_EQ(saveXml(*fromXml), xml);

        // For the button the expected bytes are 20 for the class record, 24 for the base part and
        // 8 for its own part, 52 in all.
        const std::string bytes = store(*control);
        EXPECT_EQ(toHex(bytes),
                  toHex(classRecord(row.className)
                        + basePart(row.code, row.id, row.visible, row.enabled, row.tabOrder)
                        + row.archive));
        std::unique_ptr<CPMRCtrlBase> fromArchive = load(bytes);
        ASSERT_TRUE(fromArchive);
        EXPECT_EQ(fromArchive->runtimeClass().name(), row.className);
        EXPECT_EQ(toHex(store(*fromArchive)), toHex(bytes));

        // The record versions are read and not looked at.
        std::string otherVersions = bytes;
        // The offset of the base part's version. With the button this is 20, and the version of
        // its own part stands 24 bytes later, at 44.
        const std::size_t base = classRecord(row.className).size();
        // Changes the low byte of a little-endian 32-bit value, so the version read is 7 instead
        // of 1; the next line makes the other one 9.
        otherVersions[base] = 7;
        otherVersions[base + 24] = 9;
        std::unique_ptr<CPMRCtrlBase> tolerant = load(otherVersions);
        ASSERT_TRUE(tolerant);
        // The comparison is with the unchanged bytes: a control writes version 1 again, whatever
        // version it was read with.
        EXPECT_EQ(toHex(store(*tolerant)), toHex(bytes));

        // A cut archive is refused.
        pm::ByteViewStream cut(std::string_view(bytes).substr(0, bytes.size() - 1));
        // Uses its own archive instead of load(), whose check that the archive is fine would fail
        // here. One missing byte cuts the last field short: the top byte of a number, or the last
        // character of the check box's variable name.
        pm::Archive damaged(cut, pm::Archive::Load);
        EXPECT_FALSE(damaged.readOwnedObject<CPMRCtrlBase>());
        EXPECT_FALSE(damaged.ok());
    }
}

// These values matter beyond new controls: a reader leaves a field alone when its child element is
// absent, so a freshly made control read from a sparse file ends up with them.
TEST(ControlForms, NewControlsHaveTheirDefaults)
{
    CPMRCtrlButton button;
    EXPECT_EQ(button.m_FTButton, 0);
    EXPECT_EQ(button.GetRect(), pm::Rect{});
    EXPECT_EQ(button.GetDefaultSize(), (pm::Size{90, 25}));

    CPMRCtrlStaticText label;
    EXPECT_EQ(label.m_IsHeading, 0);
    // On by default and not part of the stored forms, so a label read from a file starts with it
    // on as well.
    EXPECT_EQ(label.m_bPrefix, 1);
    EXPECT_EQ(label.GetDefaultSize(), (pm::Size{175, 50}));

    CPMRCtrlScrollingText scrolling;
    EXPECT_EQ(scrolling.m_IsHTML, 0);
    EXPECT_EQ(scrolling.m_TextAlign, 0);
    EXPECT_EQ(scrolling.m_VertScroll, 1);
    EXPECT_EQ(scrolling.m_HorizScroll, 0);
    EXPECT_EQ(scrolling.m_RTLReadingOrder, 0);
    EXPECT_EQ(scrolling.m_Style, 1);
    EXPECT_EQ(scrolling.m_ReadOnly, 0);
    EXPECT_EQ(scrolling.m_SpecifyType, 1);
    // Both flags start cleared. The first is raised when a "FilePath" child is read, and it
    // decides whether there is a path to move into the language tables.
    EXPECT_EQ(scrolling.m_bFilePathFromXml, 0);
    EXPECT_EQ(scrolling.m_bHtmlPending, 0);
    EXPECT_EQ(scrolling.GetWindowKind(), -99);

    CPMRCtrlRadioButton radio;
    EXPECT_EQ(radio.m_Group, 0);
    EXPECT_EQ(radio.m_StartID, 0);
    EXPECT_EQ(radio.m_EndID, 0);
    EXPECT_EQ(radio.m_CheckState, 0);
    EXPECT_EQ(radio.m_ClipToWidth, 0);

    // A new bar has the range 0 to 100, no text, and a frame without
    // rounded corners.
    CPMRCtrlProgressBar bar;
    EXPECT_EQ(bar.m_Style, 0);
    EXPECT_EQ(bar.m_Min, 0);
    EXPECT_EQ(bar.m_Max, 100);
    EXPECT_EQ(bar.m_XPStyleBars, 0);
    EXPECT_EQ(bar.GetText(), "");
    const std::string xml = saveXml(bar);
    CXmlDocument doc(xml);
    doc.FindNextElement("Controls");
    CPMRCtrlProgressBar back;
    // Moved off its default first, so that the 100 found after loading can have come only from the
    // "Max" element and not from the constructor.
    back.m_Max = 1;
    ASSERT_TRUE(back.LoadXml(doc));
    EXPECT_EQ(back.m_Min, 0);
    EXPECT_EQ(back.m_Max, 100);

    CPMRCtrlCheckBox check;
    EXPECT_EQ(check.m_Checked, 0);
    EXPECT_EQ(check.m_Variable, "");
    // The archive form of an empty Variable still holds the empty string.
    EXPECT_EQ(toHex(store(check)), toHex(classRecord("CPMRCtrlCheckBox")
                                         + basePart(10, 0, 1, 1, 0) + le32(1) + le32(0)
                                         + fromHex("00")));
}

// Each class is read from an element holding just Type and ID. Where a field was given another
// value beforehand, that value has to survive, which shows that the readers do not reset absent
// fields to their defaults.
TEST(ControlForms, ReadingKeepsWhatTheElementLeavesOut)
{
    // Returns a document whose position is already in "Controls". At the calls below the pointer
    // is a temporary, which lives until the end of the full expression and so outlasts the LoadXml
    // call that uses it. "Next" gives the control a sibling that is not a control.
    auto docFor = [](int type) {
        auto doc = std::make_unique<CXmlDocument>(
            "<Controls><Control><Type>" + std::to_string(type)
            + "</Type><ID>7</ID></Control><Next/></Controls>");
        doc->FindNextElement("Controls");
        return doc;
    };

    CPMRCtrlButton button;
    EXPECT_TRUE(button.LoadXml(*docFor(1)));
    EXPECT_EQ(button.m_FTButton, 0) << "a button without FTButton keeps 0";

    CPMRCtrlCheckBox check;
    check.m_Variable = "mine";
    check.m_Checked = 1;
    EXPECT_TRUE(check.LoadXml(*docFor(10)));
    EXPECT_EQ(check.m_Variable, "mine");
    EXPECT_EQ(check.m_Checked, 1);

    CPMRCtrlRadioButton radio;
    radio.m_StartID = 604;
    EXPECT_TRUE(radio.LoadXml(*docFor(5)));
    EXPECT_EQ(radio.m_StartID, 604);

    CPMRCtrlProgressBar bar;
    bar.m_XPStyleBars = 1;
    EXPECT_TRUE(bar.LoadXml(*docFor(7)));
    EXPECT_EQ(bar.m_XPStyleBars, 1);

    CPMRCtrlStaticText label;
    label.m_IsHeading = 1;
    EXPECT_TRUE(label.LoadXml(*docFor(2)));
    EXPECT_EQ(label.m_IsHeading, 1);

    CPMRCtrlScrollingText scrolling;
    EXPECT_TRUE(scrolling.LoadXml(*docFor(3)));
    // The flag must follow the presence of the "FilePath" child. If it were raised here, moving
    // the path to the languages would add an entry with no path from the file.
    EXPECT_EQ(scrolling.m_bFilePathFromXml, 0);
    EXPECT_EQ(scrolling.m_VertScroll, 1);

    // Without a "Control" element nothing is read and the position stays in
    // the caller's element.
    CXmlDocument other("<Controls><Other/></Controls>");
    other.FindNextElement("Controls");
    CPMRCtrlCheckBox none;
    // A false result tells the caller that there was no control to read. The unchanged position
    // lets the caller go on searching in its own element.
    EXPECT_FALSE(none.LoadXml(other));
    EXPECT_EQ(other.GetElementNameAt(other.GetCurrentPosition()), "Controls");
}

// Follows a path from an old file: LoadXml takes it into m_FilePath and raises the flag,
// MoveXmlFilePathToLanguages adds it as a message to the languages of the screen and clears the
// flag, and from then on the text lives in the tables.
TEST(ControlForms, ScrollingTextTakesAFilePathOfOlderFilesIntoTheLanguageTables)
{
    // "FilePath" stands in front of "SpecifyType" here, and both have to be read. SpecifyType is 0
    // because its default is 1, so the value shows that the element was found.
    CXmlDocument doc("<Controls><Control><Type>3</Type><ID>400</ID>"
                     "<FilePath>C:\\licence.txt</FilePath><SpecifyType>0</SpecifyType>"
                     "</Control></Controls>");
    doc.FindNextElement("Controls");
    CPMRCtrlScrollingText scrolling;
    ASSERT_TRUE(scrolling.LoadXml(doc));
    EXPECT_EQ(scrolling.m_FilePath, "C:\\licence.txt");
    EXPECT_EQ(scrolling.m_bFilePathFromXml, 1);
    EXPECT_EQ(scrolling.m_SpecifyType, 0);
    EXPECT_EQ(saveXml(scrolling).find("FilePath"), std::string::npos) << "never written";

    CPMRScreenBase screen;
    // Two languages, both of which already hold a message with the same ID. That separates adding
    // an entry from replacing one, and filling all languages from filling just the first.
    for (int primary : {9, 7}) {
        auto file = std::make_unique<CPMRLanguageFile>();
        file->m_map.m_primary = primary;
        file->m_messages.push_back(
            std::make_unique<CPMRMessageID>("IDS_CTRL_SCROLLTEXT_FILE", "older"));
        screen.AddLanguage(std::move(file));
    }
    // Also ties the control to the screen, as the next check shows.
    scrolling.MoveXmlFilePathToLanguages(screen);
    EXPECT_EQ(scrolling.GetScreen(), &screen);
    EXPECT_EQ(scrolling.m_bFilePathFromXml, 0);
    for (const auto &file : screen.GetLanguages()) {
        // Fatal, since the lines below index the second entry. The old entry stays at index 0 and
        // the moved path comes after it.
        ASSERT_EQ(file->m_messages.size(), 2u) << "a new entry beside the old one";
        EXPECT_EQ(file->m_messages[1]->m_id, "IDS_CTRL_SCROLLTEXT_FILE");
        EXPECT_EQ(file->m_messages[1]->m_text, "C:\\licence.txt");
    }
    // The first call cleared the flag, so this one must do nothing; otherwise the tables would
    // gain a further copy with each call.
    scrolling.MoveXmlFilePathToLanguages(screen);
    EXPECT_EQ(screen.GetLanguages()[0]->m_messages.size(), 2u) << "moved once";
}

// One screen holds a control of each class in the table, so the screen's reader has to pick the
// right class by code for each element and leave the position ready for the next one.
TEST(ControlForms, AScreenKeepsItsControlsThroughBothForms)
{
    CPMRScreenBase screen;
    screen.m_Type = 170;
    screen.m_Name = "Licence";
    for (const Row &row : rows())
        screen.m_Controls.push_back(row.make());

    CXmlDocument doc;
    doc.AddElement("Screens");
    ASSERT_TRUE(screen.SaveXml(doc, false));
    const std::string xml = doc.GetDocument();
    CXmlDocument reading(xml);
    reading.FindNextElement("Screens");
    CPMRScreenBase back;
    ASSERT_TRUE(back.LoadXml(reading, false));
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(back.m_Controls.size(), rows().size());
    for (std::size_t i = 0; i < back.m_Controls.size(); ++i)
        EXPECT_EQ(back.m_Controls[i]->runtimeClass().name(), rows()[i].className);
    CXmlDocument again;
    again.AddElement("Screens");
    ASSERT_TRUE(back.SaveXml(again, false));
    EXPECT_EQ(again.GetDocument(), xml);

    // load() is typed for controls, so the screen is read through an archive of its own. As with
    // the controls, equal bytes after a second store prove the reading.
    const std::string bytes = store(screen);
    pm::ByteViewStream stream(bytes);
    pm::Archive ar(stream, pm::Archive::Load);
    auto fromArchive = ar.readOwnedObject<CPMRScreenBase>();
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    ASSERT_TRUE(fromArchive);
    EXPECT_EQ(toHex(store(*fromArchive)), toHex(bytes));
}

// The text and progress screen types: the screen base's forms, with the
// progress part (record version 1 and IsWhileInstallingMode) before the
// base's archive form and "IsWhileInstallingMode" after "StyleData" in XML;
// Progress Bars and Scrolling Text Progress end their archive form with a 1.
namespace {

// One screen type in one mode. In the archive the progress part goes in front of the base form and
// the trailing 1 behind it, which is why they have separate flags, although the rows below set
// both alike.
struct ScreenRow
{
    const char *className;
    int code;
    int whileInstalling;
    // Must be true only for classes derived from CPMRProgressScreenBase: makeScreen relies on it
    // for a static_cast that is not checked at run time.
    bool progress;
    bool trailingOne;
};

// Type 155 is listed twice, once in each mode, so that both 1 and 0 go through the stored forms
// for the same class.
const ScreenRow kScreenRows[] = {
    {"CPMRScreenStaticText", 100, 0, false, false},
    {"CPMRScreenScrollingText", 105, 0, false, false},
    {"CPMRScreenProgressBars", 130, 1, true, true},
    {"CPMRScreenScrollingTextProgress", 155, 1, true, true},
    {"CPMRScreenScrollingTextProgress", 155, 0, true, true},
};

// Makes the screen in the ordinary mode and then switches progress screens to the mode of the row.
// Name, banner style, script and language are filled in so that the forms carry more than
// defaults.
std::unique_ptr<CPMRScreenBase> makeScreen(const ScreenRow &row)
{
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(row.code, 0);
    screen->m_Name = "Step";
    screen->SetBannerStyle(1);
    // Needs a screen that already has an event when it leaves the factory. The script makes
    // eventNames show whether scripts survive as well as names.
    screen->m_Events.front()->m_script = "x = 1";
    if (row.progress)
        static_cast<CPMRProgressScreenBase &>(*screen).SetWhileInstallingMode(
            row.whileInstalling);
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_primary = 9;
    // The messages are put in while the table is still held here; the next line hands it over to
    // the screen and leaves the local pointer empty.
    screen->GetDefaultMessages(file->m_messages);
    screen->AddLanguage(std::move(file));
    return screen;
}

// The names of the direct children of "Screen" in document order. Without a "Screen" element the
// result is empty, which then fails the comparison in the test.
std::vector<std::string> screenChildren(const std::string &xml)
{
    CXmlDocument doc(xml);
    doc.FindNextElement("Screens");
    std::vector<std::string> names;
    if (!doc.FindNextChildElement("Screen") || !doc.EnterElement())
        return names;
    while (doc.FindNextChildElement())
        names.push_back(doc.GetChildElementName());
    return names;
}

// Joins name and script so that one comparison covers both, along with the number and order of the
// events.
std::vector<std::string> eventNames(const CPMRScreenBase &screen)
{
    std::vector<std::string> names;
    for (const auto &event : screen.m_Events)
        names.push_back(event->m_name + ":" + event->m_script);
    return names;
}

} // namespace

TEST(ScreenForms, TextAndProgressScreensWriteTheirFormsAndReadThemBack)
{
    for (const ScreenRow &row : kScreenRows) {
        // The mode is part of the trace because type 155 appears twice and the class name alone
        // would not tell the rows apart.
        SCOPED_TRACE(std::string(row.className) + " mode " + std::to_string(row.whileInstalling));
        const std::unique_ptr<CPMRScreenBase> screen = makeScreen(row);
        ASSERT_EQ(screen->runtimeClass().name(), row.className);
        ASSERT_EQ(screen->m_Type, row.code);

        // XML: the type's element stands after "StyleData".
        CXmlDocument doc;
        doc.AddElement("Screens");
        ASSERT_TRUE(screen->SaveXml(doc, true));
        const std::string xml = doc.GetDocument();
        std::vector<std::string> children = {"Type",         "Name",      "BannerStyle",
                                             "TemplateName", "OverrideProjTheme", "StyleData"};
        if (row.progress)
            children.push_back("IsWhileInstallingMode");
        children.insert(children.end(), {"Events", "Controls", "Languages"});
        // Comparing the whole list catches a missing child, an extra one and a wrong order in one
        // step.
        EXPECT_EQ(screenChildren(xml), children);
        if (row.progress) {
            EXPECT_NE(xml.find("<IsWhileInstallingMode>" + std::to_string(row.whileInstalling)
                               + "</IsWhileInstallingMode>"),
                      std::string::npos);
        }
        CXmlDocument reading(xml);
        reading.FindNextElement("Screens");
        // Made with mode flag 0, so a mode of 1 after loading must have come from the element in
        // the file.
        std::unique_ptr<CPMRScreenBase> fromXml = CreateScreenOfType(row.code, 0);
        ASSERT_TRUE(fromXml->LoadXml(reading, true));
        EXPECT_EQ(fromXml->IsWhileInstallingMode(), row.whileInstalling);
        EXPECT_EQ(eventNames(*fromXml), eventNames(*screen)) << "the events of the mode read";
        CXmlDocument again;
        again.AddElement("Screens");
        ASSERT_TRUE(fromXml->SaveXml(again, true));
        EXPECT_EQ(again.GetDocument(), xml);

        // Archive: the progress part first, the base form, then the type's 1.
        const std::string bytes = store(*screen);
        // Builds the expected start of the form piece by piece. The progress part adds 8 bytes for
        // the rows that have it, which moves the base form's version back by as much.
        std::string head = classRecord(row.className);
        if (row.progress)
            head += le32(1) + le32(row.whileInstalling);
        head += le32(1) + le32(row.code) + fromHex("04") + "Step" + le32(1);
        EXPECT_EQ(toHex(bytes.substr(0, head.size())), toHex(head));
        // The last two values of the base form are 497 (F1 01 00 00) and 362 (6A 01 00 00). The
        // tail is therefore 8 bytes long, or 12 with the trailing 1. What lies between head and
        // tail is covered by the comparison after reading back.
        const std::string tail = le32(497) + le32(362) + (row.trailingOne ? le32(1) : "");
        EXPECT_EQ(toHex(bytes.substr(bytes.size() - tail.size())), toHex(tail))
            << "the style's screen size ends the base form";

        pm::ByteViewStream stream(bytes);
        pm::Archive ar(stream, pm::Archive::Load);
        auto fromArchive = ar.readOwnedObject<CPMRScreenBase>();
        ASSERT_TRUE(ar.ok()) << ar.status().message();
        ASSERT_TRUE(fromArchive);
        EXPECT_EQ(fromArchive->runtimeClass().name(), row.className);
        EXPECT_EQ(fromArchive->IsWhileInstallingMode(), row.whileInstalling);
        EXPECT_EQ(eventNames(*fromArchive), eventNames(*screen));
        EXPECT_EQ(fromArchive->m_Controls.size(), screen->m_Controls.size());
        EXPECT_EQ(toHex(store(*fromArchive)), toHex(bytes));

        // The record versions are read and not looked at.
        std::string otherVersions = bytes;
        // The first byte after the class record is a version in both layouts: that of the progress
        // part for progress screens, and that of the base form for the text screens.
        otherVersions[classRecord(row.className).size()] = 7;
        // The low byte of the closing 32-bit value becomes 9. The screen must still load, and it
        // writes 1 again.
        if (row.trailingOne)
            otherVersions[bytes.size() - 4] = 9;
        pm::ByteViewStream tolerantStream(otherVersions);
        pm::Archive tolerantAr(tolerantStream, pm::Archive::Load);
        auto readTolerant = tolerantAr.readOwnedObject<CPMRScreenBase>();
        ASSERT_TRUE(readTolerant);
        EXPECT_EQ(toHex(store(*readTolerant)), toHex(bytes));

        // Without its last bytes the form is refused: the 1 is read.
        pm::ByteViewStream cut(std::string_view(bytes).substr(0, bytes.size() - 1));
        pm::Archive damaged(cut, pm::Archive::Load);
        // On progress rows the missing byte belongs to the closing 1, so the refusal shows that
        // the value is really consumed. On text rows it belongs to the 362 of the base form.
        EXPECT_FALSE(damaged.readOwnedObject<CPMRScreenBase>());
        EXPECT_FALSE(damaged.ok());
    }
}

// A reader that took too few or too many bytes could still return a good first screen; the damage
// would show in the one after it. The table holds CPMRScreenScrollingTextProgress twice, so the
// list also stores a class the archive has already met.
TEST(ScreenForms, AListOfScreensReadsBackInStep)
{
    // Each screen's form is consumed exactly, so the next one reads right.
    std::vector<std::unique_ptr<CPMRScreenBase>> screens;
    for (const ScreenRow &row : kScreenRows)
        screens.push_back(makeScreen(row));
    pm::MemoryFile file;
    {
        pm::Archive ar(file, pm::Archive::Store);
        ar.writeObjectList(screens);
        ASSERT_TRUE(ar.ok());
    }
    pm::ByteViewStream stream(file.bytes());
    pm::Archive ar(stream, pm::Archive::Load);
    std::vector<std::unique_ptr<CPMRScreenBase>> back;
    ar.readObjectList(back);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    ASSERT_EQ(back.size(), screens.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i]->runtimeClass().name(), kScreenRows[i].className);
        // The mode is what tells the last two screens apart, as they have the same class and name.
        EXPECT_EQ(back[i]->IsWhileInstallingMode(), kScreenRows[i].whileInstalling);
        EXPECT_EQ(back[i]->m_Name, "Step");
    }
}

// The screen base: its XML and archive forms (group-box nesting included),
// control creation by type code, the event list, the "On Ctrl Message"
// arguments, variables and languages through the project services.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/controls/CPMRCtrlGroupBox.h"
#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/CScreenCtrlMsg.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenListXml.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/text/LuaStrings.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"

#include "support/HexBytes.h"
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace pm;
using pm::test::toHex;

namespace {

// A control with data of its own, as every control type but the group box
// has: it writes "Extra" and steps back out of its "Control".
class TestControl : public CPMRCtrlBase
{
public:
    // The descriptor is a function-local static, so it is built on the first call and every later
    // call returns the same object. It links to the base control's descriptor and carries a
    // factory for TestControl.
    static const ArchiveClass &archiveClass()
    {
        static const ArchiveClass cls("TestControl", 1, true, ArchiveClass::factoryOf<TestControl>,
                                      &CPMRCtrlBase::archiveClass());
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The type code has to match the 1 under which the fixture registers makeTestControl. The code
    // written to XML is what leads the reader back to this class.
    TestControl() { m_Type = 1; }
    // The base part comes first, then this class's record version, then its own field. Storing and
    // loading share one sequence of calls, so a field added on one side needs its counterpart at
    // the same place on the other.
    void Serialize(Archive &ar) override
    {
        CPMRCtrlBase::Serialize(ar);
        ar.serializeRecordVersion();
        if (ar.isStoring())
            ar << m_extra;
        else
            ar >> m_extra;
    }
    // After the base call the cursor is still inside the open "Control" element, which is why
    // "Extra" ends up in there. The LeaveElement call then makes the next control a sibling.
    // Without it the next control would be nested inside this one, as happens after a group box.
    bool SaveXml(CXmlDocument &doc, bool withRect) const override
    {
        CPMRCtrlBase::SaveXml(doc, withRect);
        WriteXmlInt(doc, "Extra", m_extra);
        doc.LeaveElement();
        return true;
    }
    // Reading mirrors SaveXml step for step: the base enters "Control" and stays in it, the extra
    // value is read there, and the cursor leaves again so that the caller can go on to the next
    // sibling.
    bool LoadXml(CXmlDocument &doc) override
    {
        CPMRCtrlBase::LoadXml(doc);
        ReadXmlInt(doc, "Extra", m_extra);
        doc.LeaveElement();
        return true;
    }

    // The tests give this field values other than 0. A control that was rebuilt without its
    // derived data would show up as 0.
    std::int32_t m_extra = 0;
};

std::unique_ptr<CPMRCtrlBase> makeTestControl()
{
    return std::make_unique<TestControl>();
}

// A screen type with an element of its own and the events it requires.
class TestScreen : public CPMRScreenBase
{
public:
    static const ArchiveClass &archiveClass()
    {
        static const ArchiveClass cls("TestScreen", 1, true, ArchiveClass::factoryOf<TestScreen>,
                                      &CPMRScreenBase::archiveClass());
        return cls;
    }
    const ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The tests use m_Events[0] straight after construction, so the base reset reached from here
    // has to fill the event list. That works because virtual calls made from this constructor's
    // body already reach TestScreen's SetDefaultEvents; during the base constructor they would
    // not.
    TestScreen() { TestScreen::ResetToDefaults(); }
    // The base reset has to run first, because a plain CPMRScreenBase has type -1 and would
    // otherwise overwrite the 100 set here.
    void ResetToDefaults() override
    {
        CPMRScreenBase::ResetToDefaults();
        m_Type = 100;
        m_value = 0;
    }
    // The required event is added with an empty script if it is not there, and a script that
    // already exists is kept. "On Next" is allowed but not created. A list holding just "On Next"
    // therefore ends as "On Next", "On Ctrl Message", with the added event last.
    void SetDefaultEvents() override
    {
        AddEventIfMissing("On Ctrl Message", "number e_CtrlID, number e_MsgID, table e_Details",
                          "");
        RemoveEventsNotInList({"On Ctrl Message", "On Next"});
    }
    // The base writer calls this between the style data and the events, which is where the XML
    // test expects "TestValue" among the children of "Screen".
    bool SaveTypeXml(CXmlDocument &doc) const override
    {
        return WriteXmlInt(doc, "TestValue", m_value);
    }
    // The result does not depend on the element being there: several tests load screens without a
    // "TestValue" and still expect success.
    bool LoadTypeXml(CXmlDocument &doc) override
    {
        ReadXmlInt(doc, "TestValue", m_value);
        return true;
    }

    std::int32_t m_value = 0;
};

// The type code passed in is ignored. A new screen starts with 100, and reading its XML may then
// replace that with the code in the "Type" element.
std::unique_ptr<CPMRScreenBase> makeTestScreen(int)
{
    return std::make_unique<TestScreen>();
}

// Test screens and controls stand for the types that are registered later.
class ScreenFixture : public ::testing::Test
{
protected:
    // Members are built in the order of declaration and destroyed in reverse. The type
    // registrations are therefore in place before a test body runs, and m_services, which refers
    // to m_project, has to stay below it so that it goes away first.
    ScopedScreenType m_screenType{100, &makeTestScreen};
    ScopedControlType m_controlType{1, &makeTestControl};
    pm::test::FakeProjectServices m_project;
    ScopedScreenProjectServices m_services{m_project};

    // One entry for each script run, in the form "label | prefix | script". No script is executed;
    // the tests compare this text instead.
    std::vector<std::string> m_scripts;
    // The hook receives script, label and prefix in that order but records the label first and the
    // script last. Keep this in mind when writing an expected string.
    CPMRScreenBase::ScriptHook m_hook{
        [this](std::string_view script, std::string_view label, std::string_view prefix) {
            m_scripts.push_back(std::string(label) + " | " + std::string(prefix) + " | "
                                + std::string(script));
        }};
    // This is initialised from m_hook and so must be declared after it.
    pm::ScopedOverride<CPMRScreenBase::ScriptHook> m_scriptsGoHere{m_hook};
};

// The result is typed as the base control, because that is what a screen's list holds. Tests that
// want m_extra back have to cast down to TestControl.
std::unique_ptr<CPMRCtrlBase> testControl(int id, int extra, int tabOrder = 0)
{
    auto c = std::make_unique<TestControl>();
    c->m_ID = id;
    c->m_extra = extra;
    c->m_TabOrder = tabOrder;
    return c;
}

std::unique_ptr<CPMRCtrlBase> groupBox(int id)
{
    auto c = std::make_unique<CPMRCtrlGroupBox>();
    c->m_ID = id;
    return c;
}

// A table with a single message, which tells it apart from tables filled with a screen type's
// three default messages. With m_default set it also answers when the selected language has no
// table of its own.
std::unique_ptr<CPMRLanguageFile> englishTable()
{
    auto file = std::make_unique<CPMRLanguageFile>();
    file->m_map.m_name = "English";
    file->m_map.m_primary = 9;
    file->m_map.m_default = 1;
    file->m_messages.push_back(std::make_unique<CPMRMessageID>("IDS_HEADER_TEXT", "Welcome"));
    return file;
}

// The values are chosen to differ from the defaults: banner style 1 instead of 2, width 500
// instead of 497, m_value 42 instead of 0. A field lost in a round trip then shows up as its
// default.
std::unique_ptr<TestScreen> sampleScreen(const char *name)
{
    auto screen = std::make_unique<TestScreen>();
    screen->m_Name = name;
    screen->m_TemplateName = "Welcome";
    screen->SetBannerStyle(1);
    screen->SetOverrideProjTheme(1);
    screen->m_value = 42;
    {
        // The style is changed by taking a copy, editing it and handing it back with SetStyle.
        // Editing the copy alone would leave the screen as it was.
        CStyleData style = screen->GetStyle();
        style.m_ScreenW = 500;
        screen->SetStyle(style);
    }
    // Index 0 is the "On Ctrl Message" event that the constructor has just added.
    screen->m_Events[0]->m_script = "x = 1";
    screen->AddLanguage(englishTable());
    return screen;
}

// Every element's path, in document order.
std::vector<std::string> elementPaths(const std::string &text)
{
    CXmlDocument doc(text);
    std::vector<std::string> paths;
    std::vector<int> stack;
    doc.RewindDocument();
    // Depth-first walk with the cursor.
    std::function<void()> walk = [&]() {
        // Each child is recorded, entered, walked and left again. The leave is what lets the loop
        // carry on with the next sibling at this level. In the paths a first sibling has no index
        // and a second one ends in "[2]".
        while (doc.FindNextChildElement()) {
            paths.push_back(doc.BuildElementPath(doc.GetChildPosition()));
            doc.EnterElement();
            walk();
            doc.LeaveElement();
        }
    };
    // The root is recorded by itself, because walk lists only the children of the element the
    // cursor is on. A document without a root gives an empty list.
    if (doc.FindNextElement()) {
        paths.push_back(doc.BuildElementPath(doc.GetCurrentPosition()));
        walk();
    }
    return paths;
}

bool hasPath(const std::vector<std::string> &paths, const std::string &path)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// This runs the child cursor to the end of the list, so a caller that wants to look up a child
// afterwards has to rewind first.
std::vector<std::string> childNames(CXmlDocument &doc)
{
    std::vector<std::string> names;
    doc.RewindChildren();
    while (doc.FindNextChildElement())
        names.push_back(doc.GetChildElementName());
    return names;
}

} // namespace

TEST_F(ScreenFixture, XmlFormHoldsTheFieldsInOrderAndReadsBack)
{
    auto screen = sampleScreen("Welcome");
    screen->m_Controls.push_back(testControl(121, 5));
    CXmlDocument doc;
    // A screen writes itself as a child of the current element, so the document needs a parent
    // before SaveXml is called.
    doc.AddElement("Screens");
    ASSERT_TRUE(screen->SaveXml(doc, true));

    CXmlDocument check(doc.GetDocument());
    check.FindNextElement("Screens");
    check.FindNextChildElement("Screen");
    check.EnterElement();
    // The order is part of the format. "TestValue" comes from TestScreen::SaveTypeXml and marks
    // the place where a screen type's own elements go.
    EXPECT_EQ(childNames(check),
              (std::vector<std::string>{"Type", "Name", "BannerStyle", "TemplateName",
                                        "OverrideProjTheme", "StyleData", "TestValue", "Events",
                                        "Controls", "Languages"}));
    // The call to childNames left the child cursor behind the last element, so without this rewind
    // the search for "Type" would start at the end.
    check.RewindChildren();
    check.FindNextChildElement("Type");
    EXPECT_EQ(check.GetChildText(), "100");

    CXmlDocument in(doc.GetDocument());
    // The reader expects the cursor on the parent, with the screen as the next child, just as the
    // writer had it.
    in.FindNextElement("Screens");
    TestScreen back;
    ASSERT_TRUE(back.LoadXml(in, true));
    EXPECT_EQ(back.m_Name, "Welcome");
    EXPECT_EQ(back.m_TemplateName, "Welcome");
    EXPECT_EQ(back.GetBannerStyle(), 1);
    EXPECT_EQ(back.GetOverrideProjTheme(), 1);
    EXPECT_EQ(back.m_value, 42);
    EXPECT_EQ(back.GetStyle().m_ScreenW, 500);
    ASSERT_EQ(back.m_Events.size(), 1u);
    EXPECT_EQ(back.m_Events[0]->m_script, "x = 1");
    ASSERT_EQ(back.m_Controls.size(), 1u);
    EXPECT_EQ(static_cast<TestControl &>(*back.m_Controls[0]).m_extra, 5);
    ASSERT_EQ(back.GetLanguages().size(), 1u);
    EXPECT_EQ(back.GetLanguages()[0]->m_messages[0]->m_text, "Welcome");
    EXPECT_EQ(in.GetChildElementName(), "Screen") << "back on the screen, one level up";

    // Writing the loaded screen again and comparing the whole text also covers the fields that
    // have no check of their own above.
    CXmlDocument again;
    again.AddElement("Screens");
    back.SaveXml(again, true);
    EXPECT_EQ(again.GetDocument(), doc.GetDocument());
}

TEST_F(ScreenFixture, GroupBoxesNestWhatFollowsAndReadBackTheSame)
{
    // In memory the controls are a flat list: 121, box 1600, 122, box 1601, 123. The nesting
    // exists only in the XML, because a group box does not step out of its "Control" and whatever
    // is written next becomes its child.
    CPMRScreenList screens;
    auto first = sampleScreen("First");
    first->m_Controls.push_back(testControl(121, 1));
    first->m_Controls.push_back(groupBox(1600));
    first->m_Controls.push_back(testControl(122, 2));
    first->m_Controls.push_back(groupBox(1601));
    first->m_Controls.push_back(testControl(123, 3));
    screens.push_back(std::move(first));
    auto second = sampleScreen("Second");
    second->m_Controls.push_back(testControl(124, 4));
    screens.push_back(std::move(second));

    CXmlDocument doc;
    doc.AddElement("Project");
    ASSERT_TRUE(WriteXmlObjectList(doc, "Screens", screens));
    const std::string text = doc.GetDocument();

    const std::vector<std::string> paths = elementPaths(text);
    const std::string controls = "/Project/Screens/Screen/Controls";
    // Box 1600 is the second "Control" under "Controls", after 121. Inside it 122 comes first and
    // box 1601 second, and 123 goes into box 1601. When the list ends the cursor is two levels too
    // deep. Leaving "Controls" therefore only gets back into box 1600, where the languages are
    // written, and leaving "Screen" only gets back to "Controls", where the next screen goes.
    const std::string box1 = controls + "/Control[2]";
    const std::string box2 = box1 + "/Control[2]";
    EXPECT_TRUE(hasPath(paths, controls + "/Control/Extra"));
    EXPECT_TRUE(hasPath(paths, box1 + "/Control/Extra")) << "inside the first group box";
    EXPECT_TRUE(hasPath(paths, box2 + "/Control/Extra")) << "one level deeper";
    EXPECT_TRUE(hasPath(paths, box1 + "/Languages/PMR70Messages"))
        << "two group boxes put Languages in the first box's Control";
    EXPECT_TRUE(hasPath(paths, controls + "/Screen/Name"))
        << "the next screen lands inside this screen's Controls";
    EXPECT_FALSE(hasPath(paths, "/Project/Screens/Screen[2]"));

    CXmlDocument in(text);
    in.FindNextElement("Project");
    CPMRScreenList back;
    // The reader must make the same unbalanced steps as the writer to find both screens. Balancing
    // one side alone would lose the second screen and the languages.
    ASSERT_TRUE(ReadXmlScreenList(in, back, "Screens", 0));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->m_Name, "First");
    std::vector<int> ids;
    for (const auto &c : back[0]->m_Controls)
        ids.push_back(c->m_ID);
    // The nested elements come back as the flat list, in the order in which they were written.
    EXPECT_EQ(ids, (std::vector<int>{121, 1600, 122, 1601, 123}));
    EXPECT_EQ(static_cast<TestControl &>(*back[0]->m_Controls[4]).m_extra, 3);
    EXPECT_EQ(back[0]->GetLanguages().size(), 1u);
    EXPECT_EQ(back[1]->m_Name, "Second");
    ASSERT_EQ(back[1]->m_Controls.size(), 1u);
    EXPECT_EQ(back[1]->m_Controls[0]->m_ID, 124);
    EXPECT_EQ(back[1]->GetLanguages().size(), 1u);

    CXmlDocument again;
    again.AddElement("Project");
    WriteXmlObjectList(again, "Screens", back);
    EXPECT_EQ(again.GetDocument(), text);
}

TEST_F(ScreenFixture, OneGroupBoxPutsLanguagesInControlsAndTheCallersNextElementInScreen)
{
    auto screen = sampleScreen("One");
    screen->m_Controls.push_back(groupBox(1600));
    screen->m_Controls.push_back(testControl(121, 1));
    CXmlDocument doc;
    doc.AddElement("Root");
    screen->SaveXml(doc, true);
    // The extra element is written wherever SaveXml left the cursor, which makes that level
    // visible. With one group box the cursor ends one level too deep: the languages go into
    // "Controls" and this element goes into "Screen" instead of "Root".
    doc.AddElementEx("After", "1", CXmlDocument::AddAsChild);
    const std::vector<std::string> paths = elementPaths(doc.GetDocument());
    EXPECT_TRUE(hasPath(paths, "/Root/Screen/Controls/Control/Control/Extra"));
    EXPECT_TRUE(hasPath(paths, "/Root/Screen/Controls/Languages"));
    EXPECT_TRUE(hasPath(paths, "/Root/Screen/After"));

    CXmlDocument in(doc.GetDocument());
    in.FindNextElement("Root");
    TestScreen back;
    ASSERT_TRUE(back.LoadXml(in, true));
    EXPECT_EQ(back.m_Controls.size(), 2u);
    EXPECT_EQ(back.GetLanguages().size(), 1u);
    EXPECT_TRUE(in.FindNextChildElement("After")) << "the reader ends where the writer did";
}

TEST_F(ScreenFixture, XmlReadingEdgeCases)
{
    // Wraps the fragment in a root, loads one screen and returns the result together with the name
    // of the child the cursor is on afterwards. That name shows whether the reader got back to the
    // level where it started.
    auto load = [](TestScreen &screen, const std::string &xml, bool languages = true) {
        CXmlDocument doc("<Root>" + xml + "</Root>");
        doc.FindNextElement("Root");
        const bool ok = screen.LoadXml(doc, languages);
        return std::make_pair(ok, doc.GetChildElementName());
    };

    TestScreen minimal;
    // The control is there before loading, so the checks below can tell a missing "Controls"
    // element, which leaves the list alone, from an empty one, which clears it.
    minimal.m_Controls.push_back(testControl(121, 1));
    auto [ok, after] = load(minimal, "<Screen><Type>0130</Type><Name>N</Name></Screen>");
    EXPECT_TRUE(ok);
    // Read as octal, 0130 would give 88 instead of 130.
    EXPECT_EQ(minimal.m_Type, 130) << "leading zeros read as decimal";
    EXPECT_EQ(minimal.GetBannerStyle(), 2);
    EXPECT_EQ(minimal.GetStyle().m_ScreenW, 497);
    EXPECT_EQ(minimal.m_Controls.size(), 1u) << "controls stay without a Controls element";
    load(minimal, "<Screen><Type>100</Type><Name>N</Name><Controls/></Screen>");
    EXPECT_TRUE(minimal.m_Controls.empty()) << "an empty Controls removes them all";

    TestScreen skipping;
    // The list mixes codes that make no control with one that does. A control that cannot be made
    // is passed over, and reading goes on with the next one.
    load(skipping, "<Screen><Type>100</Type><Name>N</Name><Controls>"
                   "<Control><Type>9</Type><ID>1</ID></Control>"
                   "<Control><Type>99</Type><ID>2</ID></Control>"
                   "<Control><ID>3</ID></Control>"
                   "<Control><Type>12</Type><ID>4</ID></Control>"
                   "</Controls></Screen>");
    ASSERT_EQ(skipping.m_Controls.size(), 1u) << "codes 9 and 99 and no code make nothing";
    EXPECT_EQ(skipping.m_Controls[0]->m_ID, 4);

    TestScreen noName;
    auto [named, position] =
        load(noName, "<Screen><Type>100</Type></Screen><Screen><Type>100</Type></Screen>");
    EXPECT_FALSE(named);
    // Had the reader stayed inside the failed screen, the child here would be "Type".
    EXPECT_EQ(position, "Screen") << "the cursor is back out of the screen";
    TestScreen noType;
    // A screen needs both a type and a name, and a parent without any "Screen" child fails as
    // well.
    EXPECT_FALSE(load(noType, "<Screen><Name>N</Name></Screen>").first);
    EXPECT_FALSE(load(noType, "<Other/>").first);

    TestScreen badEvents;
    load(badEvents, "<Screen><Type>100</Type><Name>N</Name><Events>"
                    "<Event><Name>On Next</Name><Script>a</Script></Event>"
                    "<Event><Script>b</Script></Event></Events></Screen>");
    ASSERT_EQ(badEvents.m_Events.size(), 1u) << "an event that fails to read is dropped";
    EXPECT_EQ(badEvents.m_Events[0]->m_name, "On Next");

    TestScreen keepLanguages;
    keepLanguages.AddLanguage(englishTable());
    load(keepLanguages, "<Screen><Type>100</Type><Name>N</Name><Languages/></Screen>", false);
    EXPECT_EQ(keepLanguages.GetLanguages().size(), 1u) << "languages are read only when asked";
    load(keepLanguages, "<Screen><Type>100</Type><Name>N</Name><Languages/></Screen>", true);
    EXPECT_TRUE(keepLanguages.GetLanguages().empty());
}

TEST_F(ScreenFixture, WritingWithoutLanguagesOmitsThem)
{
    auto screen = sampleScreen("S");
    CXmlDocument without;
    without.AddElement("Root");
    screen->SaveXml(without, false);
    EXPECT_EQ(without.GetDocument().find("Languages"), std::string::npos);

    TestScreen empty;
    CXmlDocument with;
    with.AddElement("Root");
    empty.SaveXml(with, true);
    // An empty "Languages" element is written even when there are no tables. On reading, such an
    // element clears the tables if languages were asked for.
    EXPECT_NE(with.GetDocument().find("<Languages/>"), std::string::npos) << with.GetDocument();
}

TEST_F(ScreenFixture, ReadingAScreenListSkipsWhatNoTypeMakes)
{
    CXmlDocument doc("<Root><Screens>"
                     "<Screen><Type>101</Type><Name>unknown</Name></Screen>"
                     "<Screen><Name>untyped</Name></Screen>"
                     "<Screen><Type>105</Type><Name>unregistered</Name></Screen>"
                     "<Screen><Type>100</Type><Name>kept</Name></Screen>"
                     "</Screens></Root>");
    doc.FindNextElement("Root");
    // Code 105 is registered with a null factory, a different case from 101, which this test does
    // not register, and from a screen with no type at all. All three are skipped without making
    // the read fail.
    const ScopedScreenType unregistered(105, nullptr);
    CPMRScreenList screens;
    // A screen already in the list shows that reading replaces the contents and does not append to
    // them.
    screens.push_back(std::make_unique<TestScreen>());
    ASSERT_TRUE(ReadXmlScreenList(doc, screens, "Screens", 0));
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->m_Name, "kept");

    CXmlDocument none("<Root/>");
    none.FindNextElement("Root");
    // A missing list element counts as an empty list: the call succeeds and the screen read before
    // is removed.
    EXPECT_TRUE(ReadXmlScreenList(none, screens, "Screens", 0));
    EXPECT_TRUE(screens.empty());
}

TEST_F(ScreenFixture, ArchiveFormInTheSetupLayout)
{
    TestScreen screen;
    screen.m_Name = "S";
    screen.m_TemplateName = "T";
    screen.SetBannerStyle(0);
    screen.m_LastEventsTab = 3;
    screen.m_LastPropertyPage = 4;
    screen.m_Events.clear();

    // Serialize is called directly and not through writeObject, so the bytes hold the screen's own
    // record without the class information needed to recreate an object.
    auto store = [](CPMRScreenBase &s) {
        MemoryFile file(4096);
        Archive ar(file, Archive::Store);
        s.Serialize(ar);
        EXPECT_TRUE(ar.ok());
        return std::string(file.bytes());
    };
    // The style is stored separately so that its bytes can be appended to the expected text. A
    // change to the style's layout then does not break this test, while a change in the screen's
    // own fields or their order does.
    MemoryFile styleFile(4096);
    Archive styleAr(styleFile, Archive::Store);
    CStyleData style = screen.GetStyle();
    style.Serialize(styleAr);
    const std::string styleBytes(styleFile.bytes());

    const std::string head = "01 00 00 00 64 00 00 00 01 53 00 00 00 00 01 54 00 00 00 00"
                             " 03 00 00 00 04 00 00 00 00 00 00 00 00 00";
    EXPECT_EQ(toHex(store(screen)), head + " " + toHex(styleBytes));

    // The same screen is stored again as part of a build. The last events tab and property page,
    // set to 3 and 4 above, are now expected as 0, and the rest stays the same.
    m_project.building = 1;
    EXPECT_EQ(toHex(store(screen)), "01 00 00 00 64 00 00 00 01 53 00 00 00 00 01 54 00 00 00 00"
                                    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                        + toHex(styleBytes))
        << "a build stores no editor state";
}

TEST_F(ScreenFixture, ArchiveRoundTripKeepsListsAndRebuildsRequiredEvents)
{
    auto screen = sampleScreen("Archived");
    screen->m_Controls.push_back(testControl(121, 7, 2));
    screen->m_Controls.push_back(groupBox(1600));
    // CBWEvent takes the script as its second argument and AddEventIfMissing takes it as its
    // third. Swapping them compiles, since both are text.
    screen->m_Events.push_back(std::make_unique<CBWEvent>("On Next", "go()", ""));
    screen->m_Events.erase(screen->m_Events.begin());  // drop "On Ctrl Message"

    MemoryFile file(8192);
    Archive ar(file, Archive::Store);
    // Unlike a direct Serialize call, writeObject also stores which class the object has. That is
    // how a read through the base type below can return a TestScreen.
    ar.writeObject(screen.get());
    ASSERT_TRUE(ar.ok());

    ByteViewStream stream(file.bytes());
    Archive in(stream, Archive::Load);
    auto back = in.readOwnedObject<CPMRScreenBase>();
    ASSERT_TRUE(in.ok()) << in.status().message();
    auto *typed = dynamic_cast<TestScreen *>(back.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->m_Name, "Archived");
    EXPECT_EQ(typed->GetBannerStyle(), 1);
    ASSERT_EQ(typed->m_Controls.size(), 2u);
    EXPECT_EQ(static_cast<TestControl &>(*typed->m_Controls[0]).m_extra, 7);
    EXPECT_NE(dynamic_cast<CPMRCtrlGroupBox *>(typed->m_Controls[1].get()), nullptr);
    ASSERT_EQ(typed->m_Events.size(), 2u) << "the type's events are put back after reading";
    // The stored "On Next" keeps its place, and the required event is appended after it, hence
    // index 1.
    EXPECT_EQ(typed->m_Events[0]->m_script, "go()");
    EXPECT_EQ(typed->m_Events[1]->m_name, "On Ctrl Message");
    ASSERT_EQ(typed->GetLanguages().size(), 1u);
    EXPECT_EQ(typed->GetStyle().m_ScreenW, 500);
    // Nothing may be left over. Remaining bytes would mean that loading reads less than storing
    // wrote.
    EXPECT_EQ(stream.remaining(), 0u);
}

TEST_F(ScreenFixture, EventListOperations)
{
    TestScreen screen;
    screen.m_Events.clear();
    screen.AddEventIfMissing("On Next", "", "Screen.Next();");
    // The second call finds the first event despite the different case and changes nothing,
    // neither its arguments nor its script.
    screen.AddEventIfMissing("on next", "x", "other");
    ASSERT_EQ(screen.m_Events.size(), 1u) << "names compare without regard to case";
    EXPECT_EQ(screen.GetEventScript("ON NEXT"), "Screen.Next();");
    EXPECT_EQ(screen.GetEventScript("On Back"), "");

    screen.AddEventIfMissing("On Preload", "", "a");
    // Pushing straight into the list goes around the duplicate check, which gives two events whose
    // names differ only in case.
    screen.m_Events.push_back(std::make_unique<CBWEvent>("ON PRELOAD", "b", ""));
    screen.RemoveEventsNotInList({});
    EXPECT_EQ(screen.m_Events.size(), 3u) << "an empty list keeps every event";
    // "On Next" is not listed and goes. Both "On Preload" events stay, because the names are
    // matched without regard to case and duplicates are not merged.
    screen.RemoveEventsNotInList({"On Preload"});
    ASSERT_EQ(screen.m_Events.size(), 2u);
    EXPECT_EQ(screen.m_Events[0]->m_script, "a");
    EXPECT_EQ(screen.m_Events[1]->m_script, "b");
}

TEST_F(ScreenFixture, CtrlMessageArgumentsAreLuaExactly)
{
    struct Row
    {
        const char *why;
        std::vector<CScreenCtrlMsgDetail> details;
        const char *prefix;
    };
    // Kinds 1 and 2 go into the Lua table as they are, and kind 0 is put in quotes. The builder
    // adds the quotes but does not escape, so whoever makes a text detail has to escape it once
    // beforehand. Escaping in the builder too would double the backslashes in the last row.
    const Row rows[] = {
        {"no details", {}, "local e_CtrlID=400; local e_MsgID=110;local e_Details=nil;"},
        {"a check box's click",
         {{1, "Checked", "true"}},
         "local e_CtrlID=400; local e_MsgID=110;local e_Details={Checked = true;};"},
        {"a number and a text",
         {{2, "Index", "3"}, {0, "Text", "abc"}},
         "local e_CtrlID=400; local e_MsgID=110;local e_Details={Index = 3;Text = \"abc\";};"},
        {"a text escaped once by its maker",
         {{0, "Text", EscapeLuaString("say \"hi\"\r\nbye\n")}},
         "local e_CtrlID=400; local e_MsgID=110;"
         "local e_Details={Text = \"say \\\"hi\\\"\\r\\nbye\\n\";};"},
    };
    for (const Row &row : rows) {
        CScreenCtrlMsg message(400, 110);
        for (const CScreenCtrlMsgDetail &d : row.details)
            message.AddDetail(d.m_ValueKind, d.m_Name, d.m_Value);
        EXPECT_EQ(CPMRScreenBase::BuildCtrlMessagePrefix(message), row.prefix) << row.why;
    }
    // Adding a name twice keeps both details, and the lookup stops at the first. The lookup
    // respects case, unlike the one for event names.
    CScreenCtrlMsg message(1, 2);
    message.AddDetail(1, "Checked", "true");
    message.AddDetail(1, "Checked", "false");
    ASSERT_NE(message.FindDetail("Checked"), nullptr);
    EXPECT_EQ(message.FindDetail("Checked")->m_Value, "true") << "the first one";
    EXPECT_EQ(message.FindDetail("checked"), nullptr) << "names compare with case";
}

TEST_F(ScreenFixture, ControlMessagesReachTheOwningScreensScript)
{
    TestScreen screen;
    screen.m_Name = "Options";
    // The lower-case name shows that the event is found regardless of case, and that the script
    // label uses the spelling stored in the event.
    screen.m_Events[0]->m_name = "on ctrl message";
    screen.m_Events[0]->m_script = "print(e_CtrlID)";

    CPMRCtrlGroupBox box;
    box.m_ID = 1600;
    CScreenCtrlMsg message(1600, 110);
    message.AddDetail(1, "Checked", "true");
    EXPECT_EQ(box.NotifyScreen(message), 0) << "no screen yet";
    EXPECT_TRUE(m_scripts.empty());

    // The control holds a plain pointer to its screen. Until it is set, NotifyScreen returns 0 and
    // runs nothing.
    box.m_Screen = &screen;
    EXPECT_EQ(box.NotifyScreen(message), 1);
    ASSERT_EQ(m_scripts.size(), 1u);
    EXPECT_EQ(m_scripts[0], "Options > on ctrl message | local e_CtrlID=1600; local e_MsgID=110;"
                            "local e_Details={Checked = true;}; | print(e_CtrlID)");

    message.m_Handled = 1;
    box.NotifyScreen(message);
    screen.OnCtrlMessage(nullptr);
    EXPECT_EQ(m_scripts.size(), 1u) << "handled and missing messages run nothing";
    // The flag is cleared again so that the missing event is the only reason why no script runs.
    message.m_Handled = 0;
    screen.m_Events.clear();
    screen.OnCtrlMessage(&message);
    EXPECT_EQ(m_scripts.size(), 1u) << "no event, no script";
}

TEST_F(ScreenFixture, ControlsAndWindowsByIdAndTabOrder)
{
    pm::test::FakeScreenWindowFactory factory;
    const ScopedScreenWindowFactory scopedFactory(factory);
    pm::test::FakeParentWindow parent;
    TestScreen screen;
    // The ids 1601 to 1604 get tab orders 3, 1, 3, 2. Sorted, that gives 1602, 1604, 1601, 1603:
    // the two controls with order 3 keep the order they had in the list, so the sort has to be
    // stable.
    const int tabOrders[] = {3, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        auto box = groupBox(1601 + i);
        box->m_TabOrder = tabOrders[i];
        screen.m_Controls.push_back(std::move(box));
    }
    screen.m_Controls.push_back(groupBox(1601));
    EXPECT_EQ(screen.FindControlById(1601), screen.m_Controls[0].get()) << "the first of two";
    EXPECT_EQ(screen.FindControlById(9), nullptr);
    // The duplicate is removed before any windows are created, so that four are expected below and
    // not five.
    screen.m_Controls.pop_back();

    // Creating the windows also gives each control its screen and the offset passed here, which
    // the checks after the order rely on.
    screen.CreateControlWindows(&parent, {15, 79}, {0, 0});
    std::vector<int> order;
    for (const auto *child : parent.children)
        order.push_back(child->params.id);
    EXPECT_EQ(order, (std::vector<int>{1602, 1604, 1601, 1603}));
    EXPECT_EQ(screen.m_Controls[0]->GetScreen(), &screen);
    EXPECT_EQ(screen.m_Controls[0]->GetOffset(), (Point{15, 79}));

    screen.DestroyControlWindows();
    EXPECT_TRUE(parent.children.empty());
    // The windows are created a second time so that Clear has some to destroy without a call to
    // DestroyControlWindows before it.
    screen.CreateControlWindows(&parent, {0, 0}, {0, 0});
    screen.Clear();
    EXPECT_TRUE(parent.children.empty()) << "clearing destroys the windows";
    EXPECT_TRUE(screen.m_Controls.empty());
    EXPECT_TRUE(screen.m_Events.empty());
}

TEST_F(ScreenFixture, VariablesGoThroughTheProject)
{
    m_project.variables.SetVariable("%Product%", "Demo", 10);
    TestScreen screen;
    screen.m_Name = "%Product% screen";
    screen.m_Events[0]->m_script = "x = \"%Product%\"";
    screen.AddLanguage(englishTable());
    screen.GetLanguages()[0]->m_messages[0]->m_text = "Welcome to %Product%";
    // This returns the expanded text and leaves the screen alone, whereas ExpandVariables below
    // rewrites the name, the scripts and the messages in place.
    EXPECT_EQ(screen.ExpandDesignVariables("%Product% Setup"), "Demo Setup");

    screen.ExpandVariables(m_project.variables);
    EXPECT_EQ(screen.m_Name, "Demo screen");
    EXPECT_EQ(screen.m_Events[0]->m_script, "x = \"Demo\"");
    EXPECT_EQ(screen.GetLanguages()[0]->m_messages[0]->m_text, "Welcome to Demo");

    // The variable does not exist yet, so it is added as the second one, with type 10.
    screen.SetDesignVariable("%Choice%", "605");
    ASSERT_EQ(m_project.variables.variables.size(), 2u);
    EXPECT_EQ(m_project.variables.variables[1].value, "605");
    EXPECT_EQ(m_project.variables.variables[1].type, 10);

    // The answer is the reverse of the project's setting: userProfile 0 gives 1 here.
    EXPECT_EQ(screen.IsUserProfileOff(), 0);
    m_project.userProfile = 0;
    EXPECT_EQ(screen.IsUserProfileOff(), 1);
    // Without project variables a text comes back unexpanded. Setting a variable has no result to
    // check; the call only has to return.
    m_project.hasVariables = false;
    EXPECT_EQ(screen.ExpandDesignVariables("%Product%"), "%Product%");
    screen.SetDesignVariable("%Other%", "1");
}

TEST_F(ScreenFixture, DefaultsResetAndScreenRect)
{
    TestScreen screen;
    CPMRMessageIDList messages;
    screen.GetDefaultMessages(messages);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]->m_id, "IDS_WINDOW_TITLE");
    EXPECT_EQ(messages[0]->m_text, "%ProductName% Setup");
    EXPECT_EQ(messages[1]->m_text, "Header");
    EXPECT_EQ(messages[2]->m_text, "Subheader");
    EXPECT_EQ(screen.IsWhileInstallingMode(), 0);
    EXPECT_EQ(screen.m_ControlsNeedSorting, 1);

    screen.m_ScreenRect = {10, 20, 0, 0};
    // The style's size is added to the rectangle's corner: 10 + 497 = 507 and 20 + 362 = 382.
    EXPECT_EQ(screen.GetScreenRect(), (Rect{10, 20, 507, 382}));
    {
        CStyleData style = screen.GetStyle();
        style.m_ScreenW = 0;
        screen.SetStyle(style);
    }
    screen.m_ScreenRect = {0, 0, 300, 200};
    // A style width of 0 leaves the right edge at the 300 of m_ScreenRect. The height is decided
    // separately: the style still has 362, so the 200 is not used.
    EXPECT_EQ(screen.GetScreenRect(), (Rect{0, 0, 300, 362}));

    screen.m_Name = "x";
    {
        CStyleData style = screen.GetStyle();
        style.m_ScreenH = 100;
        screen.SetStyle(style);
    }
    screen.m_LastPropertyPage = 2;
    screen.ResetToDefaults();
    EXPECT_EQ(screen.m_Name, "");
    EXPECT_EQ(screen.m_LastPropertyPage, 0);
    EXPECT_EQ(screen.GetStyle().m_ScreenH, 100) << "the style is not reset";

    // The plain base has no type code and no events of its own, and both come from the derived
    // screen type.
    CPMRScreenBase base;
    EXPECT_EQ(base.m_Type, -1);
    EXPECT_TRUE(base.m_Events.empty());
}

TEST_F(ScreenFixture, AScreenWithoutItsLanguageTellsTheUserAndShowsIds)
{
    RecordingInteraction interaction;
    const ScopedUserInteraction scoped(interaction);
    TestScreen screen;
    // There are no tables at all here, so not even a default one can step in. The user gets one
    // message, and texts are then answered with their own id.
    screen.m_LanguageManager.SelectLanguage(7, {});
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, "Error finding language.");
    EXPECT_TRUE(interaction.questions.empty()) << "nothing waits for an answer";
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_HEADER_TEXT"), "IDS_HEADER_TEXT");

    screen.AddLanguage(englishTable());
    // The language has to be selected again after the table was added. There is still no table for
    // 7, so the English one, marked as default, is used.
    screen.m_LanguageManager.SelectLanguage(7, {});
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_HEADER_TEXT"), "Welcome")
        << "the default table answers";
    screen.Clear();
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_HEADER_TEXT"), "IDS_HEADER_TEXT")
        << "a cleared screen keeps no selection of a deleted table";
}

TEST_F(ScreenFixture, LanguagesFollowTheProjectThroughTheInstalledMaps)
{
    // Maps are held by unique pointers, so the installed list and the project's list each need
    // objects of their own. Entries correspond through their values, not through their addresses.
    auto map = [](const char *name, int primary, int isDefault) {
        auto m = std::make_unique<CPMRLanguageMap>();
        m->m_name = name;
        m->m_primary = primary;
        m->m_default = isDefault;
        return m;
    };
    CPMRLanguageMapManager installed;
    installed.GetMaps().push_back(map("English", 9, 1));
    installed.GetMaps().push_back(map("German", 7, 0));
    m_project.installed = &installed;

    CPMRLanguageMapList project;
    project.push_back(map("English", 9, 1));
    project.push_back(map("German", 7, 0));

    TestScreen screen;
    screen.SyncLanguages(nullptr);
    EXPECT_TRUE(screen.GetLanguages().empty()) << "a null list changes nothing";
    screen.SyncLanguages(&project);
    ASSERT_EQ(screen.GetLanguages().size(), 2u);
    EXPECT_EQ(screen.GetLanguages()[0]->m_map.m_primary, 9);
    ASSERT_EQ(screen.GetLanguages()[0]->m_messages.size(), 3u) << "the type's default messages";
    EXPECT_EQ(screen.GetLanguages()[0]->m_messages[1]->m_text, "Header");
    EXPECT_EQ(screen.GetLanguages()[1]->m_messages.size(), 3u) << "a copy of the default table";

    // German is selected before it is removed, so the manager would be left pointing at a deleted
    // table if SyncLanguages did not drop the selection.
    screen.m_LanguageManager.SelectLanguage(7, {});
    project.pop_back();
    screen.SyncLanguages(&project);
    ASSERT_EQ(screen.GetLanguages().size(), 1u) << "German left the project";
    EXPECT_EQ(screen.m_LanguageManager.GetMessage("IDS_HEADER_TEXT"), "IDS_HEADER_TEXT")
        << "the removed table is no longer selected";

    TestScreen licence;
    // The object is still a TestScreen. Changing the type code alone is enough to get the extra
    // message, so the rule depends on the code and not on the class.
    licence.m_Type = 125;
    licence.SyncLanguages(&project);
    ASSERT_EQ(licence.GetLanguages().size(), 1u);
    EXPECT_NE(licence.GetLanguages()[0]->FindMessage("IDS_CTRL_SCROLLTEXT_FILE"), nullptr)
        << "a licence screen always has its file message";

    // A project that installed no languages is a fault of the wiring: every
    // table would look unknown. The texts stay, and the check reports it.
    m_project.installed = nullptr;
    // The recorder has to exist before SyncLanguages runs, so that it can collect the failed
    // check.
    pm::test::RecordedChecks checks;
    screen.SyncLanguages(&project);
    EXPECT_EQ(screen.GetLanguages().size(), 1u) << "the tables are kept";
    // The recorded text is the checked condition word for word. Renaming that variable in the code
    // under test, or failing a second check, breaks this comparison.
    EXPECT_EQ(checks.conditions, std::vector<std::string>{"installed != nullptr"});
}

// One screen of every type, the Custom screens holding a control of every
// type, and the progress types also in a while-installing list: saved to XML,
// read back and saved again gives the same bytes; the same through the
// archive. What only one form carries comes back as the forms say.

#include "FakeProjectServices.h"
#include "FakeWindows.h"

#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenCustom.h"
#include "project/screens/screens/CPMRScreenCustomProgress.h"
#include "project/screens/screens/CPMRScreenLicenseAgreement.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/packages/CPackageTreeData.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenListXml.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include <gtest/gtest.h>

using namespace pm;
using pm::test::FakeCanvas;
using pm::test::FakeParentWindow;
using pm::test::FakeProjectServices;
using pm::test::FakeScreenWindowFactory;

namespace {

// The tests expect std::size(kControlTypes) + 1 controls on a Custom screen, here 12 + 1 = 13, the
// extra one being the second tree control, so a type added here raises the expected count by
// itself.
constexpr int kControlTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};

// The node takes ownership of its data and of the first child with whatever siblings hang on that
// child. Siblings of the node itself are linked by the caller.
std::unique_ptr<CBWTreeNode> treeNode(int type, int number, const char *id,
                                      std::unique_ptr<CBWTreeNode> firstChild = nullptr)
{
    auto data = std::make_unique<CPackageTreeData>();
    data->type = type;
    data->nCtrlID = number;
    data->CtrlID = id;
    // Only nodes of type 0 start expanded, so the sample tree holds both states of the flag.
    data->Expanded = type == 0;
    auto node = std::make_unique<CBWTreeNode>(std::move(data));
    node->SetFirstChild(std::move(firstChild));
    return node;
}

// Builds two top nodes of type 0, numbered 3 and 0. The first has the children "core" and "docs",
// the second has none. The numbers match the category numbers 3 and 0 given to the screens and
// controls that hold this tree.
std::unique_ptr<CBWTreeNode> sampleTree()
{
    std::unique_ptr<CBWTreeNode> core = treeNode(1, 0, "core");
    // The sibling has to be linked before core is moved into the root, because core is null after
    // that move.
    core->SetNextSibling(treeNode(1, 0, "docs"));
    std::unique_ptr<CBWTreeNode> root = treeNode(0, 3, "", std::move(core));
    root->SetNextSibling(treeNode(0, 0, ""));
    return root;
}

// A language table holding the type's default messages, as a screen gets
// when the project synchronises its languages.
void addRoundTripLanguage(CPMRScreenBase &screen)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = "English";
    table->m_map.m_primary = 9;
    table->m_map.m_default = 1;
    screen.GetDefaultMessages(table->m_messages);
    // Selecting comes before adding: AddLanguage takes the table by move, and table.get() would
    // give null afterwards.
    screen.m_LanguageManager.SelectLanguageFile(table.get());
    screen.AddLanguage(std::move(table));
}

// Both parameters refer to the same object at every call. The function returns void because
// ASSERT_NE needs that; a failed assertion leaves only this function, and the caller carries on
// with the screen as far as it was filled.
void placeEveryControl(CPMRScreenBase &screen, CustomCtrlRecords &records)
{
    int y = 0;
    for (int type : kControlTypes) {
        std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
        ASSERT_NE(control, nullptr) << "control type " << type;
        const Size size = control->GetDefaultSize();
        control->m_Rect = {10, y, 10 + size.cx, y + size.cy};
        // Each control's top lies 3 below the one before, so the tops run 0, 3, 6 up to 33 and no
        // two controls share a rectangle.
        y += 3;
        // The records own the control from here on and control is null, so the rest of the loop
        // works through the returned pointer and the ID it carries.
        CPMRCtrlBase *placed = records.AddControl(std::move(control));
        if (type == 8) {
            auto *tree = static_cast<CPMRCtrlSelectPackageTree *>(placed);
            tree->SetCategoryNumbers({3, 0});
            records.SetPackageTree(placed->m_ID, sampleTree());
        }
    }
    // A second tree control with a tree of its own.
    CPMRCtrlBase *second = records.AddControl(CreateControlOfType(8));
    // The tree is stored under the control's ID. This one is a single node numbered 1, unlike the
    // sample tree, so mixing up the two controls' trees would change what is saved.
    records.SetPackageTree(second->m_ID, treeNode(0, 1, ""));
    (void)screen;
}

// Holds the two lists that are saved together. whileInstalling exists from the start, so the
// helpers and tests use it without a null check.
struct Screens
{
    std::vector<std::unique_ptr<CPMRScreenBase>> screens;
    std::unique_ptr<CDuringInstallingScreenData> whileInstalling =
        std::make_unique<CDuringInstallingScreenData>();
};

// One screen of every type that has a class, and the progress types again in
// the while-installing list. `missing` receives the codes without a class.
Screens makeScreens(std::vector<int> &missing)
{
    Screens made;
    // The codes run from 100 to 175 in steps of 5, which makes (175 - 100) / 5 + 1 = 16 screens
    // when every code has a class.
    for (int type = 100; type <= 175; type += 5) {
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
        if (!screen) {
            missing.push_back(type);
            continue;
        }
        screen->m_Name = "Screen " + std::to_string(type);
        addRoundTripLanguage(*screen);
        if (auto *packages = dynamic_cast<CPMRScreenSelectPackages *>(screen.get())) {
            packages->m_Descriptions = 1;
            // 7 differs from the constructor's value 1, so a form that drops the display option
            // gives a visibly different copy.
            packages->m_PackageShowType = 7;
            packages->AddCategoryNumber(3);
            packages->AddCategoryNumber(0);
            packages->SetPackageTree(sampleTree());
        }
        if (auto *custom = dynamic_cast<CPMRScreenCustom *>(screen.get()))
            placeEveryControl(*custom, *custom);
        if (auto *custom = dynamic_cast<CPMRScreenCustomProgress *>(screen.get()))
            placeEveryControl(*custom, *custom);
        made.screens.push_back(std::move(screen));
    }
    // A type that can't be created is skipped here without being noted in `missing`; the expected
    // size of 3 in EveryTypeHasAClass catches it. The cast to a reference below throws
    // std::bad_cast if one of these types isn't a progress screen.
    for (int type : {130, 155, 175}) {
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 1);
        if (!screen)
            continue;
        screen->m_Name = "While installing " + std::to_string(type);
        // Made in the mode (175) or switched to it; the events follow the mode
        // as they do once the project has read the list.
        dynamic_cast<CPMRProgressScreenBase &>(*screen).SetWhileInstallingMode(1);
        screen->SetDefaultEvents();
        addRoundTripLanguage(*screen);
        if (auto *custom = dynamic_cast<CPMRScreenCustomProgress *>(screen.get()))
            placeEveryControl(*custom, *custom);
        made.whileInstalling->m_Screens.push_back(std::move(screen));
    }
    made.whileInstalling->m_ShowProgress = 0;
    return made;
}

std::string saveXml(Screens &s)
{
    CXmlDocument doc;
    doc.AddElementEx("Project");
    WriteXmlObjectList(doc, "Screens", s.screens);
    s.whileInstalling->WriteXml(doc);
    return doc.GetDocument();
}

// Reads the two lists in the order saveXml writes them. The check is an EXPECT because ASSERT
// macros can't be used in a function that returns a value.
Screens loadXml(const std::string &text)
{
    Screens read;
    CXmlDocument doc(text);
    doc.RewindDocument();
    EXPECT_TRUE(doc.FindNextElement("Project"));
    ReadXmlScreenList(doc, read.screens, "Screens", 0);
    read.whileInstalling->ReadXml(doc);
    return read;
}

// `snapshot`: in the designer-snapshot form of the undo steps.
std::string saveArchive(Screens &s, bool snapshot = false)
{
    // The file is declared before the archive that writes to it, so it is destroyed after it. The
    // bytes are returned as a string of their own because the file ends with this function.
    MemoryFile file;
    Archive ar(file, Archive::Store);
    ar.setDesignerSnapshot(snapshot);
    ar.writeObjectList(s.screens);
    ar.writeObject(s.whileInstalling.get());
    EXPECT_TRUE(ar.ok());
    return std::string(file.bytes());
}

// `snapshot` must be the value the bytes were saved with, and the list and the object are read in
// the order saveArchive wrote them.
Screens loadArchive(const std::string &bytes, bool snapshot = false)
{
    Screens read;
    ByteViewStream stream(bytes);
    Archive ar(stream, Archive::Load);
    ar.setDesignerSnapshot(snapshot);
    ar.readObjectList(read.screens);
    auto list = ar.readOwnedObject<CDuringInstallingScreenData>();
    EXPECT_TRUE(ar.ok()) << ar.status().message();
    // Bytes left over mean that a reader took less than its writer stored, which the archive's own
    // status need not show.
    EXPECT_EQ(stream.remaining(), 0u);
    // Without a list in the archive the empty default object stays, so whileInstalling is never
    // null for the caller.
    if (list)
        read.whileInstalling = std::move(list);
    return read;
}

// Looks only through the ordinary screens, so type 175 gives that copy and not the one in the
// while-installing list. The result is null if the type is absent or isn't a T, and it stays owned
// by `s`.
template <class T>
T *findScreen(const Screens &s, int type)
{
    for (const auto &screen : s.screens) {
        if (screen->m_Type == type)
            return dynamic_cast<T *>(screen.get());
    }
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so a test may change `original` without affecting
// the others.
class AllScreens : public ::testing::Test
{
protected:
    AllScreens()
    {
        original = makeScreens(missing);
        if (!missing.empty()) {
            std::string codes;
            for (int type : missing)
                codes += " " + std::to_string(type);
            RecordProperty("missing_screen_types", codes);
        }
    }

    // The order of the members matters: the fakes and the scopes that install them are built
    // before the constructor body makes the screens, and they are destroyed after `original`,
    // which is declared last.
    FakeScreenWindowFactory windows;
    ScopedScreenWindowFactory useWindows{windows};
    FakeProjectServices project;
    ScopedScreenProjectServices useProject{project};
    std::vector<int> missing;
    Screens original;
};

} // namespace

TEST_F(AllScreens, EveryTypeHasAClass)
{
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(original.screens.size(), 16u);
    EXPECT_EQ(original.whileInstalling->m_Screens.size(), 3u);
}

TEST_F(AllScreens, XmlReadBackSavesTheSameBytes)
{
    const std::string first = saveXml(original);
    Screens read = loadXml(first);
    // The sizes are asserted first because the loop below uses one index for both lists.
    ASSERT_EQ(read.screens.size(), original.screens.size());
    ASSERT_EQ(read.whileInstalling->m_Screens.size(), original.whileInstalling->m_Screens.size());
    const std::string second = saveXml(read);
    // Equal bytes can't reveal a value that both saves leave out, so the checks that follow look
    // at the loaded objects directly.
    EXPECT_EQ(first, second);

    for (std::size_t i = 0; i < read.screens.size(); ++i) {
        EXPECT_EQ(read.screens[i]->m_Type, original.screens[i]->m_Type);
        EXPECT_EQ(read.screens[i]->m_Controls.size(), original.screens[i]->m_Controls.size())
            << read.screens[i]->m_Type;
        EXPECT_EQ(read.screens[i]->IsWhileInstallingMode(), 0) << read.screens[i]->m_Type;
    }
    // The Custom Progress mode comes back only through the while-installing list.
    EXPECT_EQ(read.whileInstalling->m_ShowProgress, 0);
    for (const auto &screen : read.whileInstalling->m_Screens)
        EXPECT_EQ(screen->IsWhileInstallingMode(), 1) << screen->m_Type;
    // The XML form keeps the display option of the package tree.
    auto *packages = findScreen<CPMRScreenSelectPackages>(read, 145);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->m_PackageShowType, 7);
    auto *custom = findScreen<CPMRScreenCustom>(read, 170);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetCustomCtrls().size(), std::size(kControlTypes) + 1);
    EXPECT_NE(custom->GetPackageTree(1000), nullptr);
}

TEST_F(AllScreens, ArchiveReadBackSavesTheSameBytes)
{
    const std::string first = saveArchive(original);
    Screens read = loadArchive(first);
    ASSERT_EQ(read.screens.size(), original.screens.size());
    ASSERT_EQ(read.whileInstalling->m_Screens.size(), original.whileInstalling->m_Screens.size());
    const std::string second = saveArchive(read);
    EXPECT_EQ(first.size(), second.size());
    // Compared inside EXPECT_TRUE so that a failure doesn't print the binary archives; the size
    // check before it gives the numbers.
    EXPECT_TRUE(first == second);

    for (const auto &screen : read.screens)
        EXPECT_EQ(screen->IsWhileInstallingMode(), 0) << screen->m_Type;
    for (const auto &screen : read.whileInstalling->m_Screens)
        EXPECT_EQ(screen->IsWhileInstallingMode(), 1) << screen->m_Type;
    // The archive form has no place for the display option: the copy has the
    // constructor's value.
    auto *packages = findScreen<CPMRScreenSelectPackages>(read, 145);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->m_PackageShowType, 1);
    auto *custom = findScreen<CPMRScreenCustomProgress>(read, 175);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetCustomCtrls().size(), std::size(kControlTypes) + 1);

    // Apart from that option, the archive copy saves the XML of the original.
    auto *originalPackages = findScreen<CPMRScreenSelectPackages>(original, 145);
    // Sets the original's 7 to the 1 that the copy holds. This must follow the archive save above,
    // and it leaves any other difference to show in the XML.
    originalPackages->m_PackageShowType = 1;
    EXPECT_EQ(saveXml(read), saveXml(original));
}

// An undo snapshot of the screens gives each back as the project file holds
// it: the package tree's display option and the scripts' bookmarks too.
TEST_F(AllScreens, ADesignerSnapshotGivesBackWhatTheProjectFileHolds)
{
    std::int32_t line = 0;
    const auto mark = [&line](CPMRScreenBase &screen) {
        // The counter runs on across both lists, giving {0, 100}, {1, 100} and so on, so bookmarks
        // that end up on the wrong event change the saved bytes.
        for (const auto &event : screen.m_Events)
            event->m_bookmarks = {line++, 100};
    };
    for (const auto &screen : original.screens)
        mark(*screen);
    for (const auto &screen : original.whileInstalling->m_Screens)
        mark(*screen);
    // Without a single event the test would say nothing about bookmarks.
    ASSERT_GT(line, 0);
    const std::string bytes = saveArchive(original, true);
    Screens read = loadArchive(bytes, true);
    ASSERT_EQ(read.screens.size(), original.screens.size());
    EXPECT_TRUE(saveArchive(read, true) == bytes);
    // Unlike in the plain archive test, the original needs no adjustment first, because the
    // snapshot brings the 7 back.
    EXPECT_EQ(saveXml(read), saveXml(original));
    auto *packages = findScreen<CPMRScreenSelectPackages>(read, 145);
    ASSERT_NE(packages, nullptr);
    EXPECT_EQ(packages->m_PackageShowType, 7);
}

TEST_F(AllScreens, ReadingALicenseAgreementKeepsItsStoredChoice)
{
    // Both values are tried, because one of them may equal what a new screen starts with and would
    // then pass even if reading lost the choice.
    for (int checked : {0, 1}) {
        auto *licence = findScreen<CPMRScreenLicenseAgreement>(original, 125);
        ASSERT_NE(licence, nullptr);
        licence->m_Checked = checked;
        Screens read = loadXml(saveXml(original));
        EXPECT_EQ(findScreen<CPMRScreenLicenseAgreement>(read, 125)->m_Checked, checked);
        read = loadArchive(saveArchive(original));
        EXPECT_EQ(findScreen<CPMRScreenLicenseAgreement>(read, 125)->m_Checked, checked);
    }
}

TEST_F(AllScreens, EveryScreenIsLaidOutDrawnAndShownAndStillReadsBack)
{
    FakeParentWindow parent;
    std::vector<CPMRScreenBase *> all;
    for (const auto &screen : original.screens)
        all.push_back(screen.get());
    for (const auto &screen : original.whileInstalling->m_Screens)
        all.push_back(screen.get());
    for (CPMRScreenBase *screen : all) {
        SCOPED_TRACE(screen->m_Type);
        screen->CreateScreen(&parent, true, {0, 0, 497, 362}, 0);
        // Within the 497 by 362 area this leaves 15 on the left, 497 - 482 = 15 on the right, 79
        // above and 362 - 296 = 66 below, the same for every type.
        EXPECT_EQ(screen->GetControlArea(), (Rect{15, 79, 482, 296}));
        screen->CreateControlWindows(&parent, {0, 0}, {0, 0});
        EXPECT_FALSE(parent.children.empty());
        FakeCanvas canvas;
        screen->DrawBackground(&parent, canvas, {0, 0});
        EXPECT_FALSE(canvas.calls.empty());
        screen->DestroyControlWindows();
        // One parent serves all the screens, so its children must be gone here for the next
        // screen's check for new windows to mean anything.
        EXPECT_TRUE(parent.children.empty());
    }
    // Showing puts the controls in tab order and numbers the Custom screens'
    // controls; what is saved then reads back as it was.
    auto *custom = findScreen<CPMRScreenCustom>(original, 170);
    // With 13 controls the last one must have tab order 13; numbering from zero would give 12 and
    // fail.
    EXPECT_EQ(custom->FindControlById(custom->GetCustomCtrls().back()->GetID())->m_TabOrder,
              static_cast<int>(custom->GetCustomCtrls().size()));
    const std::string xml = saveXml(original);
    Screens fromXml = loadXml(xml);
    EXPECT_EQ(saveXml(fromXml), xml);
    const std::string bytes = saveArchive(original);
    Screens fromArchive = loadArchive(bytes);
    EXPECT_TRUE(saveArchive(fromArchive) == bytes);
}

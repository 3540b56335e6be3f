// The control windows of a screen as the author meets them: in the preview
// (run mode) they report to the screen; in the screen editor (design mode)
// their mouse goes to the editor and they change nothing.

#include "support/ScreenRig.h"
#include "support/ui/QtTestEnvironment.h"

#include "FakeProjectServices.h"
#include "support/TestSupport.h"
#include "support/ui/UserInput.h"

#include "desktop/screens/editor/canvas/QtScreenCanvas.h"
#include "desktop/screens/editor/canvas/ScreenFonts.h"
#include "desktop/screens/editor/core/controls/DesignModeForwarding.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/windows/buttons/CPMRCheckBox.h"
#include "desktop/screens/editor/windows/edits/CPMRHtmlView.h"
#include "desktop/screens/editor/windows/lists/CPMRCheckListBox.h"
#include "desktop/screens/editor/windows/lists/CPMRComboBox.h"
#include "desktop/screens/editor/windows/lists/CPMRSelectPackageTree.h"

#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRListBoxItem.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/drawing/HeadlessImage.h"
#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/packages/CPackageTreeData.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace pm;
using namespace pm::test;
using Messages = std::vector<std::string>;

// Every expected message below starts with this decimal control ID, so the tests never depend on
// which number a newly placed control is given.
std::string id(const CPMRCtrlBase *control)
{
    return std::to_string(control->GetID());
}

// The tests call this before the screen is shown, so that the text is already there when the
// control windows are made.
void setMessage(CPMRScreenBase &screen, const std::string &messageId, std::string_view text)
{
    screen.m_LanguageManager.SetMessage(messageId, text);
}

// The desktop's double click: press, release, double click, release.
void doubleClick(QWidget *widget, QPoint at)
{
    // The first press and release make a complete click of their own, so a check box sees two
    // clicks: one here and one from the double-click event that follows.
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, which is why an event on the stack is enough
    // and why the closing release cannot overtake it.
    QApplication::sendEvent(widget, &dbl);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// The names of the files opened in the watched folders since it was made
// (the folder itself, listed, as "."), in order.
class FilesOpened
{
public:
    // IN_NONBLOCK lets names() stop when the queue is empty instead of waiting for another event.
    // IN_CLOEXEC keeps the descriptor out of programs the process starts.
    explicit FilesOpened(const std::vector<std::string> &folders)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // A watch is not recursive: it covers the folder and the files directly in it, so a
        // subfolder of interest must be listed separately. A watch that cannot be added fails the
        // test but does not stop the loop.
        for (const std::string &folder : folders)
            EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS), 0) << folder;
    }
    ~FilesOpened() { ::close(m_fd); }
    // The destructor closes the descriptor, so a copy would close it a second time; copying is
    // therefore ruled out.
    FilesOpened(const FilesOpened &) = delete;
    FilesOpened &operator=(const FilesOpened &) = delete;

    // Reading takes the events out of the kernel's queue, so a second call returns just what
    // happened since the first, even though the method is const. One file can appear more than
    // once, since opening and reading are separate events.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        // The bytes are read in place as inotify_event records, so the buffer needs that type's
        // alignment. It must also hold at least one event with the longest file name, or read()
        // fails.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            // An empty queue makes the non-blocking read return -1, which is the normal way out of
            // the loop. Any other read error ends it the same way, with the names found so far.
            if (length <= 0)
                break;
            for (const char *at = buffer; at < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                found.emplace_back(event->len > 0 ? event->name : ".");
                // Records vary in length, and len counts the zero bytes that pad the name. For
                // near.png the name takes 9 bytes with its terminator and is padded to 16, so the
                // next record starts 16 + 16 = 32 bytes further on.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return found;
    }

private:
    int m_fd;
};

// A Custom screen in the preview, its messages recorded from the moment it is shown.
struct RunMode : ::testing::Test
{
    CPMRScreenBase &screen() { return *list.front(); }
    // Place the controls and set their fields and messages before calling this. Pending events are
    // handled before the recorder is cleared, so messages sent while the windows are being made do
    // not show up in a test's expected list.
    void show()
    {
        ASSERT_TRUE(rig.Show(list));
        QApplication::processEvents();
        recorder.clear();
    }

    // Members are destroyed in reverse order: the rig goes before the screens it shows, and the
    // recorder and the window environment outlast both. Keep that order when adding a member.
    QtWindows windows;
    ScriptRecorder recorder;
    // A braced list would have to copy its elements and a unique_ptr cannot be copied, so a lambda
    // builds the vector and moves the screen in.
    std::vector<std::unique_ptr<CPMRScreenBase>> list = [] {
        std::vector<std::unique_ptr<CPMRScreenBase>> screens;
        screens.push_back(MakeCustomScreen());
        return screens;
    }();
    PreviewRig rig;
};

// The second argument of Place picks the kind of control: here 1 is a push button, 10 a check box
// and 5 a radio button. The rectangle is left, top, right, bottom, so {10, 80, 90, 103} is 80 wide
// and 23 high.
TEST_F(RunMode, ButtonsCheckBoxesAndRadioButtonsReportClicks)
{
    CPMRCtrlBase *button = Place(screen(), 1, {10, 80, 90, 103}, "Go");
    CPMRCtrlBase *check = Place(screen(), 10, {10, 110, 200, 127}, "Option");
    CPMRCtrlBase *first = Place(screen(), 5, {10, 130, 200, 147}, "First");
    CPMRCtrlBase *second = Place(screen(), 5, {10, 150, 200, 167}, "Second");
    show();

    QTest::mouseClick(WidgetOf(*button), Qt::LeftButton);
    QTest::mouseClick(WidgetOf(*check), Qt::LeftButton, {}, {5, 8});
    EXPECT_EQ(dynamic_cast<CPMRCtrlCheckBox *>(check)->m_Checked, 1)
        << "the model follows every click";
    // A double click is two clicks, each toggling, without waiting.
    doubleClick(WidgetOf(*check), {5, 8});
    // The single click has set the check to 1. The double click's first press takes it to 0 and
    // its second back to 1, which the recorded true, false, true also shows.
    EXPECT_EQ(dynamic_cast<CPMRCtrlCheckBox *>(check)->GetChecked(), 1);
    QTest::mouseClick(WidgetOf(*first), Qt::LeftButton, {}, {5, 8});
    QTest::mouseClick(WidgetOf(*first), Qt::LeftButton, {}, {5, 8});
    QTest::mouseClick(WidgetOf(*second), Qt::LeftButton, {}, {5, 8});
    EXPECT_EQ(recorder.messages,
              (Messages{id(button) + ":110", id(check) + ":110 Checked=true",
                        id(check) + ":110 Checked=false", id(check) + ":110 Checked=true",
                        id(first) + ":110 Checked=true",
                        id(first) + ":110 Checked=true",  // a checked radio stays checked
                        id(second) + ":110 Checked=true"}));
    // The check is also read from the parent window by control ID, since the recorded messages
    // alone would not show that the first button was unchecked.
    auto &parent = dynamic_cast<ScreenParentWidget &>(rig.Canvas());
    EXPECT_EQ(parent.IsDlgButtonChecked(first->GetID()), 0) << "the group has one check";
    EXPECT_EQ(parent.IsDlgButtonChecked(second->GetID()), 1);

    // The arrow keys move the check through the group.
    recorder.clear();
    QTest::keyClick(WidgetOf(*second), Qt::Key_Up);
    // Only the button that gains the check reports; the one that loses it is silent, so one key
    // press gives exactly one message.
    EXPECT_EQ(recorder.messages, (Messages{id(first) + ":110 Checked=true"}));
    EXPECT_EQ(parent.IsDlgButtonChecked(first->GetID()), 1);
    EXPECT_TRUE(WidgetOf(*first)->hasFocus());
}

TEST_F(RunMode, ComboBoxesReportTypingAndTheSelection)
{
    CPMRCtrlBase *combo = Place(screen(), 4, {10, 80, 200, 180});
    // The items live in one message, one per line with \r\n between them, so this text gives three
    // entries.
    setMessage(screen(), dynamic_cast<CPMRCtrlComboBox *>(combo)->GetItemsMessageId(),
               "Alpha\r\nBeta\r\nGamma");
    show();
    auto *window = dynamic_cast<CPMRComboBox *>(combo->GetWnd());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCount(), 3);
    EXPECT_LT(window->height(), 40) << "the rest of the height is the drop-down list's";

    window->setFocus();
    QTest::keyClick(window->lineEdit(), Qt::Key_Down);
    // These two calls produce a single message, 130 with CurSel=-1 and an empty text. Emptying the
    // field from code is not reported as typing, which would be 115.
    window->SetCurSel(-1);
    window->lineEdit()->clear();
    QTest::keyClicks(window->lineEdit(), QStringLiteral("Ze"));
    // CurSel counts from one in the report, so Beta, the second item, is 2, while -1 stands for no
    // selection. List boxes differ: their Index counts from zero. Typing reports once per key,
    // with the whole text so far.
    EXPECT_EQ(recorder.messages,
              (Messages{id(combo) + ":130 CurSel=2 Text=Beta", id(combo) + ":130 CurSel=-1 Text=",
                        id(combo) + ":115 Text=Z", id(combo) + ":115 Text=Ze"}));
}

TEST_F(RunMode, EditFieldsReportTypingAndLeaveEnterToTheScreen)
{
    CPMRCtrlBase *line = Place(screen(), 6, {10, 80, 200, 101}, "hello \"you\"");
    auto *multi = dynamic_cast<CPMRCtrlEditField *>(Place(screen(), 6, {10, 110, 200, 170}));
    // The style decides which editor the window contains, here a QPlainTextEdit instead of a
    // QLineEdit, so it has to be set before the screen is shown.
    multi->m_Style = 1;
    auto *masked = dynamic_cast<CPMRCtrlEditField *>(Place(screen(), 6, {10, 180, 200, 201}));
    masked->m_Mode = 2;
    setMessage(screen(), masked->GetMaskMessageId(), "##-##");
    setMessage(screen(), masked->GetPlaceholderMessageId(), "_");
    show();

    // The control's own widget is a frame around the real editor, so key presses must go to the
    // child found here.
    auto *lineEdit = WidgetOf(*line)->findChild<QLineEdit *>();
    ASSERT_NE(lineEdit, nullptr);
    // Focus goes to another field first, because a widget that already has the focus gets no focus
    // event and would not select its text.
    WidgetOf(*multi)->setFocus();
    WidgetOf(*line)->setFocus();
    EXPECT_EQ(lineEdit->selectedText().toStdString(), "hello \"you\"") << "focus selects all";
    // With everything selected, the typed letter replaces the old text, leaving just "x". The
    // Return that follows adds nothing to the field and sends no text message.
    QTest::keyClick(lineEdit, Qt::Key_X);
    QTest::keyClick(lineEdit, Qt::Key_Return);
    EXPECT_EQ(line->GetWnd()->GetWindowText(), "x") << "Enter is the screen's";

    auto *multiEdit = WidgetOf(*multi)->findChild<QPlainTextEdit *>();
    ASSERT_NE(multiEdit, nullptr);
    multiEdit->setFocus();
    QTest::keyClick(multiEdit, Qt::Key_A);
    QTest::keyClick(multiEdit, Qt::Key_Return);
    QTest::keyClick(multiEdit, Qt::Key_B);
    // The window text uses \r\n for a line break, although QPlainTextEdit itself works with a
    // single \n.
    EXPECT_EQ(multi->GetWnd()->GetWindowText(), "a\r\nb")
        << "a multi-line field of a Custom screen takes Enter as a line break";

    auto *maskedEdit = WidgetOf(*masked)->findChild<QLineEdit *>();
    maskedEdit->setFocus();
    maskedEdit->setCursorPosition(0);
    // The x does not fit a # position and is dropped without a message, so five keys give four
    // reports: 1_-__, 12-__, 12-3_ and 12-34. The cursor passes over the fixed hyphen by itself.
    QTest::keyClicks(maskedEdit, QStringLiteral("12x34"));
    EXPECT_EQ(masked->GetWnd()->GetWindowText(), "12-34");
    // Reports write a line break as the visible characters \r\n, hence the doubled backslashes
    // here, while GetWindowText above returns the real control characters.
    EXPECT_EQ(recorder.messages,
              (Messages{id(line) + ":115 Text=x", id(multi) + ":115 Text=a",
                        id(multi) + ":115 Text=a\\r\\n", id(multi) + ":115 Text=a\\r\\nb",
                        id(masked) + ":115 Text=1_-__", id(masked) + ":115 Text=12-__",
                        id(masked) + ":115 Text=12-3_", id(masked) + ":115 Text=12-34"}));
}

TEST_F(RunMode, ListBoxesReportItemsAndGiveThemBackWhenClosed)
{
    CPMRCtrlBase *plain = Place(screen(), 11, {10, 80, 150, 160}, "One\r\nTwo\r\nThree");
    auto *checks = dynamic_cast<CPMRCtrlListBox *>(Place(screen(), 11, {160, 80, 300, 160}));
    // List type 1 makes the window a CPMRCheckListBox; it must be set before the window exists.
    checks->m_ListType = 1;
    setMessage(screen(), checks->GetTextMessageId(), "Red\r\nGreen");
    show();

    auto *list = dynamic_cast<QListWidget *>(WidgetOf(*plain));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    dynamic_cast<ListWindow *>(plain->GetWnd())->AddString(std::string(80, 'W'));
    // Adding the item and working out the scroll range are separate calls. 80 wide letters cannot
    // fit a box 140 pixels across, so the maximum has to rise above zero.
    dynamic_cast<ListWindow *>(plain->GetWnd())->UpdateHorizontalExtent();
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0)
        << "a wide item widens the horizontal scroll range";
    // Indexes start at zero, so this removes the fourth, added item. The clicks and the count of
    // three after closing rely on the original items being alone again.
    dynamic_cast<ListWindow *>(plain->GetWnd())->DeleteString(3);
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(0, 0, 0)) << "dark text on light";
    const QRect two = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, two.center());
    // The point is 3 pixels above the bottom of the viewport. It must stay below the last item, so
    // a larger box is fine but more items would turn this into a real click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, {5, list->viewport()->height() - 3});

    auto *checkList = dynamic_cast<CPMRCheckListBox *>(WidgetOf(*checks));
    ASSERT_NE(checkList, nullptr);
    const QRect red = checkList->visualItemRect(checkList->item(0));
    // CheckCell narrows the item's rectangle to the part that holds the check, so the click
    // toggles it as well as selecting the item.
    QTest::mouseClick(checkList->viewport(), Qt::LeftButton, {},
                      checkList->CheckCell(red).center());
    // The click has checked Red; the first Space clears it and the second sets it again. That
    // final state is what the model must hold after closing.
    QTest::keyClick(checkList, Qt::Key_Space);
    QTest::keyClick(checkList, Qt::Key_Space);
    // A click on a new item sends 130 for the selection and then 110 with the item's state. Space
    // leaves the selection alone and sends 110 only.
    EXPECT_EQ(recorder.messages,
              (Messages{id(plain) + ":130",
                        id(plain) + ":110 Index=1 Text=Two Selected=true Checked=false",
                        id(checks) + ":130",
                        id(checks) + ":110 Index=0 Text=Red Selected=true Checked=true",
                        id(checks) + ":110 Index=0 Text=Red Selected=true Checked=false",
                        id(checks) + ":110 Index=0 Text=Red Selected=true Checked=true"}))
        << "a click below the last item reports nothing";

    // Closing moves the items and their state from the windows back to the controls, so the models
    // are examined only after this call.
    rig.controller.Close();
    auto *plainModel = dynamic_cast<CPMRCtrlListBox *>(plain);
    ASSERT_EQ(plainModel->m_Items.size(), 3u);
    EXPECT_EQ(plainModel->m_Items[1]->m_Selected, 1) << "the selection survives the window";
    ASSERT_EQ(checks->m_Items.size(), 2u);
    EXPECT_EQ(checks->m_Items[0]->m_Checked, 1);
    EXPECT_EQ(checks->m_Items[1]->m_Checked, 0);
}

TEST_F(RunMode, ScrollingTextReportsTheEndOfTheText)
{
    std::string text;
    // Sixty lines are far more than a field 80 pixels high can show, which gives the scroll bar a
    // range to move through.
    for (int i = 1; i <= 60; ++i)
        text += "Line " + std::to_string(i) + "\r\n";
    CPMRCtrlBase *licence = Place(screen(), 3, {10, 80, 200, 160}, text);
    show();
    auto *edit = WidgetOf(*licence)->findChild<QPlainTextEdit *>();
    ASSERT_NE(edit, nullptr);
    QScrollBar *bar = edit->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // One step down is not yet the end and reports 155, the jump to the maximum reports 160, and a
    // page back up reports 155 again. The order matters, as 160 comes only with the bar at its
    // end.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_EQ(recorder.messages.size(), 3u);
    // The text that follows is long, so only the start is compared: the ID plus five characters, a
    // colon, three digits and a space. The size check above keeps these indexes valid.
    EXPECT_EQ(recorder.messages[0].substr(0, id(licence).size() + 5), id(licence) + ":155 ");
    EXPECT_EQ(recorder.messages[1].substr(0, id(licence).size() + 5), id(licence) + ":160 ");
    EXPECT_EQ(recorder.messages[2].substr(0, id(licence).size() + 5), id(licence) + ":155 ");
    EXPECT_NE(recorder.messages[1].find("Text=Line 1\\r\\nLine 2"), std::string::npos)
        << recorder.messages[1];
}

TEST_F(RunMode, PackageTreesCheckAndReportAndGoBackIntoTheScreen)
{
    FakeProjectServices project;
    for (const char *packageId : {"core", "docs"}) {
        project.packages.push_back(std::make_unique<FakePackage>(packageId));
        project.packages.back()->size = 1024;
    }
    // Declared after the project, so it stops being the one in use before the project is
    // destroyed.
    const ScopedScreenProjectServices projectInUse(project);
    CPMRCtrlBase *tree = Place(screen(), 8, {10, 80, 250, 200});
    // Makes the data of one node: type 0 is a category known by its number, type 1 a package known
    // by its string ID.
    auto data = [](int type, int number, const char *packageId) {
        auto d = std::make_unique<CPackageTreeData>();
        d->type = type;
        d->nCtrlID = number;
        d->CtrlID = packageId;
        d->Install = 0;
        return d;
    };
    auto root = std::make_unique<CBWTreeNode>(data(0, 0, ""));
    root->GetData()->Install = 1;
    // Each setter takes ownership of the node it is given, and SetFirstChild returns a plain
    // pointer so that the sibling can be linked to it. The tree must be complete before root is
    // moved into the records.
    CBWTreeNode *core = root->SetFirstChild(std::make_unique<CBWTreeNode>(data(1, 0, "core")));
    core->SetNextSibling(std::make_unique<CBWTreeNode>(data(1, 0, "docs")));
    root->GetData()->Expanded = 1;
    auto &records = dynamic_cast<CustomCtrlRecords &>(screen());
    EXPECT_EQ(records.SetPackageTree(tree->GetID(), std::move(root)), nullptr);
    setMessage(screen(), "IDS_CTRL_CATEGORY_NAME_01_001", "Tools");
    setMessage(screen(), "IDS_CTRL_CATEGORY_DESCRIPTION_01_001", "All the \"tools\"");
    // The rig is called directly because show() would clear the recorder, and the message sent
    // while the tree is made is the one under test.
    ASSERT_TRUE(rig.Show(list));
    QApplication::processEvents();
    EXPECT_EQ(recorder.messages.size(), 1u) << "making the tree selects its first item";
    EXPECT_EQ(recorder.messages.front(),
              id(tree) + ":130 Type=0 nCtrlID=1100 strCtrlID= State=2 Size=0 "
                         "Description=All the \\\"tools\\\" Expanded=true TotalSizeVisible=false");
    recorder.clear();

    auto *view = dynamic_cast<CPMRSelectPackageTree *>(WidgetOf(*tree));
    ASSERT_NE(view, nullptr);
    const QModelIndex top = view->model()->index(0, 0);
    const QModelIndex docs = view->model()->index(1, 0, top);
    // The category was selected when the tree was made, so a click on its check sends 135 for the
    // check and no 130 for the selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->CheckCell(view->visualRect(top)).center());
    EXPECT_EQ(view->Checks().TopItems().front()->children[1]->index, 1)
        << "unchecking the category unchecks its packages";
    const QRect docsLabel = view->visualRect(docs);
    // Two pixels inside the right edge lies on the label, well away from the check cell at the
    // other end.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      {docsLabel.right() - 2, docsLabel.center().y()});
    EXPECT_EQ(recorder.messages,
              (Messages{id(tree) + ":135 Type=0 nCtrlID=1100 strCtrlID= State=1 Size=0 "
                                   "Description=All the \\\"tools\\\" Expanded=true "
                                   "TotalSizeVisible=false",
                        id(tree) + ":130 Type=1 nCtrlID=0 strCtrlID=docs State=1 Size=1024 "
                                   "Description=IDS_PACKAGE_DESCRIPTION Expanded=false "
                                   "TotalSizeVisible=false"}))
        << "a click on the label selects without changing the check";

    rig.controller.Close();
    // Ownership went to the records above, so the tree has to be asked for again after closing
    // instead of being reached through root.
    const CBWTreeNode *kept = records.GetPackageTree(tree->GetID());
    ASSERT_NE(kept, nullptr);
    // The reports gave this category the number 1100, but that number is for the window alone: the
    // stored data still has its 0.
    EXPECT_EQ(kept->GetData()->nCtrlID, 0);
    ASSERT_NE(kept->GetFirstChild(), nullptr);
    EXPECT_EQ(kept->GetFirstChild()->GetData()->Install, 0) << "the user's check went back";
}

// A page's pictures and style sheets, named by an absolute path, a file
// address or a name in the designer's working folder (with or without its
// extension), are neither read nor drawn, and no link is followed.
TEST_F(RunMode, HtmlTextLoadsNothingAndFollowsNoLink)
{
    TempDir dir;
    TempDir work;
    const std::string pictures = dir.file("pictures");
    std::filesystem::create_directories(pictures);
    const std::string absolute = pictures + "/local.png";
    HeadlessImage picture;
    picture.Create(30, 30, 24);
    picture.Fill(rgb(30, 200, 40));
    for (const std::string &file : {absolute, work.file("near.png"), work.file("guessed.png")})
        ASSERT_EQ(picture.SaveFile(pm::HostPath::fromNative(file), CISImageEx::kFormatAuto), 0);
    // The colour is the same green as the pictures: 1e, c8 and 28 are 30, 200 and 40. One pixel
    // count therefore covers both pictures and style sheet.
    writeBytes(work.file("sheet.css"), "p { background-color: #1ec828 }");
    // Names without a folder are resolved against the working directory, so near.png, guessed and
    // sheet.css could really be found from here.
    const ScopedWorkingDirectory there(work.path());
    auto *html = dynamic_cast<CPMRCtrlScrollingText *>(Place(screen(), 3, {10, 80, 300, 200}));
    html->m_IsHTML = 1;
    // The remote addresses use the reserved .invalid domain, which never resolves, so the test
    // does not depend on a network.
    setMessage(screen(), html->GetTextMessageId(),
               "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"sheet.css\"></head>"
               "<body><p>Local <img src=\"" + absolute + "\"> <img src=\"file://" + absolute
                   + "\" width=\"30\" height=\"30\"> near <img src=\"near.png\"> "
                     "<img src=\"guessed\"> remote <img src=\"http://example.invalid/a.png\"> "
                     "<a href=\"http://example.invalid/\">a link</a></p>"
                     "<table background=\"" + absolute + "\"><tr><td background=\"near.png\">"
                     "cell</td></tr></table></body></html>");
    // inotify reports only what happens after a watch is added. Starting here leaves out the files
    // written during setup and still covers everything from the making of the window on.
    FilesOpened opened({pictures, work.path()});
    show();
    auto *view = dynamic_cast<CPMRHtmlView *>(WidgetOf(*html));
    ASSERT_NE(view, nullptr);
    // The text reaches the view only after events have been handled, so this keeps running them
    // until the link's text, near the end of the page, is there.
    QTRY_VERIFY_WITH_TIMEOUT(view->toPlainText().contains(QStringLiteral("a link")),
                             pm::test::kEventGuardMs);
    EXPECT_EQ(html->m_bHtmlPending, 0) << "the text waited for the blank page";
    const QImage shot = view->grab().toImage();
    int green = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The three channel differences are added up, with room for colours blended by
            // scaling. White gives 225 + 55 + 215 = 495, far above 60, and is not counted.
            if (std::abs(c.red() - 30) + std::abs(c.green() - 200) + std::abs(c.blue() - 40) < 60)
                ++green;
        }
    }
    EXPECT_EQ(green, 0) << "no picture and no style sheet is drawn";
    // Read after the grab, so a file opened only while painting would be listed too.
    EXPECT_EQ(opened.names(), std::vector<std::string>{}) << "no file is opened";
    // Asks the document for the picture by its address; a null result means it was neither kept
    // nor loaded on demand.
    EXPECT_TRUE(view->document()
                    ->resource(QTextDocument::ImageResource,
                               QUrl(QString::fromStdString("file://" + absolute)))
                    .isNull());
    QTextCursor at = view->document()->find(QStringLiteral("a link"));
    ASSERT_FALSE(at.isNull());
    view->setTextCursor(at);
    const QRect link = view->cursorRect(at);
    // find() leaves the cursor at the end of the match, so its rectangle is at the link's right
    // edge. Ten pixels to the left is inside the link's text.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, link.center() - QPoint(10, 0));
    EXPECT_TRUE(view->source().isEmpty()) << "no link is followed";
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("Local")));
}

TEST_F(RunMode, ABillboardShowsItsFirstPicture)
{
    TempDir dir;
    HeadlessImage picture;
    picture.Create(40, 20, 24);
    picture.Fill(rgb(200, 30, 40));
    ASSERT_EQ(picture.SaveFile(pm::HostPath::fromNative(dir.file("slide.png")), CISImageEx::kFormatAuto), 0);
    auto *board = dynamic_cast<CPMRCtrlSlideShow *>(Place(screen(), 13, {20, 90, 120, 160}));
    ASSERT_NE(board, nullptr);
    board->m_ImageFiles = {dir.file("slide.png")};
    board->m_ShowBorder = 1;
    board->m_BorderColor = rgb(0, 0, 255);
    show();
    // The whole canvas is grabbed, so the pixel positions below are screen coordinates. The board
    // covers 20 to 120 by 90 to 160: its centre is (70, 125) and its top left corner (20, 90).
    const QImage shot = rig.Canvas().grab().toImage();
    EXPECT_EQ(shot.pixelColor(70, 125), QColor(200, 30, 40)) << "the picture, fitted";
    EXPECT_EQ(shot.pixelColor(20, 90), QColor(0, 0, 255)) << "the border";
    EXPECT_NE(board->GetSlideShow(), nullptr);
}

TEST_F(RunMode, TabMovesThroughTheTabStops)
{
    CPMRCtrlBase *a = Place(screen(), 10, {10, 80, 150, 97}, "A");
    CPMRCtrlBase *off = Place(screen(), 10, {10, 100, 150, 117}, "Off");
    off->m_Enabled = 0;
    CPMRCtrlBase *b = Place(screen(), 6, {10, 120, 150, 141});
    CPMRCtrlBase *c = Place(screen(), 1, {10, 150, 90, 173}, "C");
    show();
    // Names the control with the focus. The focus may be on a child, such as the line edit inside
    // an edit field, so ancestors count as well. Windows that belong to the screen itself are
    // given by their control ID.
    const auto focused = [&]() -> std::string {
        for (CPMRCtrlBase *control : {a, off, b, c}) {
            QWidget *w = WidgetOf(*control);
            if (w && (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())))
                return id(control);
        }
        if (ScreenWindow *focus = dynamic_cast<ScreenParentWidget &>(rig.Canvas()).GetFocus())
            return std::to_string(focus->GetDlgCtrlID());
        return "none";
    };
    EXPECT_EQ(focused(), "100") << "the first tab stop (Next) has the focus";
    WidgetOf(*a)->setFocus();
    std::vector<std::string> order{focused()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(focused());
    }
    // The disabled check box is passed by; after the last control the
    // navigation buttons (Help, Back, Next, Cancel) come round again.
    EXPECT_EQ(order, (std::vector<std::string>{id(a), id(b), id(c), "103", "101"}));
    // From Back at 101, the first step returns to 103 and the second to the last placed control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focused(), id(c));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(RunMode, TheCheckBoxFitsItsLabelAndShowsTheMouseOverIt)
{
    CPMRCtrlBase *check = Place(screen(), 10, {10, 80, 300, 97}, "Short");
    // The rectangle is only 20 pixels wide, so the final width comes from the label and its limit,
    // not from the placement.
    CPMRCtrlBase *wide = Place(screen(), 10, {10, 100, 30, 117}, std::string(200, 'W'));
    show();
    QWidget *box = WidgetOf(*check);
    EXPECT_LT(box->width(), 100) << "a short label makes the window narrower";
    EXPECT_EQ(WidgetOf(*wide)->width(), screen().GetControlArea().width())
        << "a long label widens it up to the control area";
    auto *mark = dynamic_cast<CPMRCheckBox *>(box);
    QTest::mouseMove(box, {5, 5});
    EXPECT_TRUE(mark->IsHover());
    EXPECT_TRUE(mark->HoverTimerRunning()) << "the 15 ms timer watches the mouse";
    QTest::mouseMove(&rig.Canvas(), {400, 300});
    // Leaving is noticed by the timer, not at the moment the mouse moves, so the test has to wait
    // for it. Once the hover has ended, the timer must have stopped too.
    QTRY_VERIFY_WITH_TIMEOUT(!mark->IsHover(), pm::test::kEventGuardMs);
    EXPECT_FALSE(mark->HoverTimerRunning());
}

TEST(Canvas, FontsMetricsThemesAndTheBufferedCanvas)
{
    EXPECT_EQ(ResolveFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(ResolveFontFamily("MS Shell Dlg"), "Liberation Sans");
    EXPECT_EQ(ResolveFontFamily("Courier New"), "Liberation Mono");
    LogFont font;
    // A negative height is the character height in pixels, the Windows convention, so -11 becomes
    // a pixel size of 11.
    font.height = -11;
    font.weight = 700;
    font.faceName = "Arial";
    const QFont q = ToQFont(font);
    EXPECT_EQ(q.family().toStdString(), "Liberation Sans");
    EXPECT_EQ(q.pixelSize(), 11);
    EXPECT_EQ(font.faceName, "Arial") << "the stored name stays";

    QImage target(120, 60, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        QtScreenCanvas canvas(painter);
        canvas.SelectFont(font);
        Rect r{0, 0, 200, 0};
        // DT_CALCRECT measures without drawing: it replaces the 200 by 0 rectangle with the size
        // the text needs.
        canvas.DrawText("Next >", r, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(r.width(), canvas.Metrics().textWidth(font, "Next >"));
        EXPECT_EQ(r.height(), QFontMetrics(q).height());
        {
            // The classic look lasts for this block only, so the same call succeeds right after
            // it.
            const ScopedScreenLook classic(false);
            EXPECT_FALSE(canvas.DrawThemeBackground("BUTTON", 1, 1, {0, 0, 75, 23}))
                << "the classic look draws its own parts";
        }
        EXPECT_TRUE(canvas.DrawThemeBackground("BUTTON", 1, 1, {0, 0, 75, 23}));
        // A false result means that nothing was drawn for this part, so a caller has to draw it
        // itself.
        EXPECT_FALSE(canvas.DrawThemeBackground("WINDOW", 1, 1, {0, 0, 75, 23}));
        // The buffer covers an area of the target and uses the target's coordinates: the fill from
        // (85, 25) to (95, 35) is later found at (90, 30), not shifted by the corner.
        std::unique_ptr<ScreenCanvas> buffer = canvas.CreateBufferedCanvas({80, 20, 100, 40});
        ASSERT_NE(buffer, nullptr);
        buffer->FillSolidRect({85, 25, 95, 35}, rgb(10, 200, 30));
        EXPECT_EQ(target.pixelColor(90, 30), QColor(Qt::white)) << "not before it goes";
        // Destroying the buffer copies it to the target, so it has to go while the canvas and its
        // painter still exist.
        buffer.reset();
    }
    EXPECT_EQ(target.pixelColor(90, 30), QColor(10, 200, 30));
    EXPECT_EQ(target.pixelColor(81, 21), QColor(Qt::white)) << "the buffer starts white";
}

// A screen in the screen editor's place: a window of its own, the controls
// in design mode.
struct DesignMode : ::testing::Test
{
    // Call this after placing the controls. The host is shown and exposed first, so that the mouse
    // events sent later reach visible windows.
    void create()
    {
        host.resize(497, 362);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, pm::test::kEventGuardMs));
        screen->CreateScreen(&host, true, {0, 0, 497, 362}, 0);
        screen->CreateControlWindows(&host, {0, 0}, {0, 0});
        // Each forwarded event is kept as message@x,y in the host's coordinates, so order, kind
        // and position can be compared in one go.
        QObject::connect(&host, &ScreenParentWidget::forwardedMouse, &host,
                         [this](int message, QPoint p) {
                             forwarded.push_back(std::to_string(message) + "@"
                                                 + std::to_string(p.x()) + ","
                                                 + std::to_string(p.y()));
                         });
    }

    QtWindows windows;
    ScriptRecorder recorder;
    // The screen is declared before the host, so the host window with its child widgets is
    // destroyed while the screen still exists.
    std::unique_ptr<CPMRScreenBase> screen = MakeCustomScreen();
    ScreenParentWidget host;
    std::vector<std::string> forwarded;
};

TEST_F(DesignMode, ClicksReachTheEditorAndChangeNothing)
{
    CPMRCtrlBase *check = Place(*screen, 10, {40, 80, 200, 97}, "Option");
    CPMRCtrlBase *list = Place(*screen, 11, {40, 110, 200, 180}, "One\r\nTwo");
    CPMRCtrlBase *tree = Place(*screen, 8, {220, 110, 400, 180});
    CPMRCtrlBase *button = Place(*screen, 1, {220, 80, 300, 103}, "Go");
    create();

    QWidget *box = WidgetOf(*check);
    QTest::mouseClick(box, Qt::LeftButton, {}, {5, 6});
    QApplication::processEvents();
    EXPECT_EQ(dynamic_cast<CPMRCtrlCheckBox *>(check)->GetChecked(), 0)
        << "a click in the editor does not toggle the check box";
    auto *listView = dynamic_cast<QListWidget *>(WidgetOf(*list));
    // The two clicks differ by one pixel in x, so the expected list, built from (6, 5), shows
    // which of them was forwarded.
    QTest::mouseClick(listView->viewport(), Qt::RightButton, {}, {5, 5});
    QTest::mouseClick(listView->viewport(), Qt::LeftButton, {}, {6, 5});
    EXPECT_EQ(listView->selectedItems().size(), 0);
    auto *treeView = dynamic_cast<QTreeView *>(WidgetOf(*tree));
    ASSERT_NE(treeView, nullptr);
    QTest::mouseClick(treeView->viewport(), Qt::RightButton, {}, {5, 5});
    QTest::mouseClick(WidgetOf(*button), Qt::LeftButton, {}, {3, 3});
    // A drag that leaves the editor to the left and above keeps its sign.
    QTest::mousePress(box, Qt::LeftButton, {}, {5, 6});
    // The check box starts at (40, 80), so (-60, -90) inside it is (-20, -10) in the host. Packing
    // positions into unsigned values would lose these signs.
    QTest::mouseMove(box, {-60, -90});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {-60, -90});
    QApplication::processEvents();

    // The viewport may be set in by a frame, so the position is mapped through the widgets instead
    // of added up from the placement.
    const QPoint listAt = listView->viewport()->mapTo(&host, QPoint(6, 5));
    const QPoint treeAt = treeView->viewport()->mapTo(&host, QPoint(5, 5));
    const auto at = [](int message, QPoint p) {
        return std::to_string(message) + "@" + std::to_string(p.x()) + "," + std::to_string(p.y());
    };
    // Positions are the control's corner plus the point clicked: 40 + 5 and 80 + 6 give (45, 86)
    // for the check box, 220 + 3 and 80 + 3 give (223, 83) for the button.
    const std::vector<std::string> expected{
        at(WM_LBUTTONDOWN, {45, 86}), at(WM_LBUTTONUP, {45, 86}),
        // The list box's right button stays with it; its left button comes.
        at(WM_LBUTTONDOWN, listAt), at(WM_LBUTTONUP, listAt),
        at(WM_RBUTTONDOWN, treeAt), at(WM_RBUTTONUP, treeAt),
        at(WM_LBUTTONDOWN, {223, 83}), at(WM_LBUTTONUP, {223, 83}),
        at(WM_LBUTTONDOWN, {45, 86}), at(WM_MOUSEMOVE, {-20, -10}), at(WM_LBUTTONUP, {-20, -10})};
    EXPECT_EQ(forwarded, expected);
    EXPECT_TRUE(recorder.messages.empty()) << "nothing reaches the screen from the editor";
}

} // namespace

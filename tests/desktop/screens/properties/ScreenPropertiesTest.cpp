// The Screen Properties and Theme Properties sheets as the author meets
// them, on the sample project: the pages edited then confirmed or cancelled,
// the checks that keep the author on a page, Preview, the languages, the
// Style page's grid, its images and its themes.

// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "desktop/screens/properties/CScreenPropsAttributesNavBtns.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/CScreenPropsStyle.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/StyleGridItems.h"
#include "desktop/screens/properties/StylePreviewWidget.h"
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"
#include "project/resources/CPMRThemeManager.h"
#include "desktop/screens/properties/core/StyleItemTable.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "project/shell/DesignApplication.h"
#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/canvas/WindowFramePainter.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "desktop/screens/editor/themes/CAppearanceThemePage.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/grid/CBWPropertyGridItemColor.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/appearance/CImagePreviewFileDlg.h"
#include "desktop/settings/project/NamingDialogs.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/SampleDocument.h"
#include "support/ui/UserInput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTreeView>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own: calls `onAllocate` with the size of every block
// allocated from then on (sanitizer/allocator_interface.h).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onAllocate)(const volatile void *, std::size_t), void (*onFree)(const volatile void *));
#endif

using namespace pm;
using namespace pm::test;
using Attributes = CScreenPropsAttributesNavBtns;

namespace {

// The previews the sheet asks for, with the title each screen showed.
class RecordingPreview : public CScreenController
{
public:
    // Nothing is drawn and no window opens: the call notes one title per screen it is given and
    // returns, so a test can tell from `titles` both how often Preview got through and what text
    // the screen held at that moment.
    void Run(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
             std::string_view) override
    {
        for (const auto &screen : screens)
            titles.push_back(screen->m_LanguageManager.GetMessage("IDS_WINDOW_TITLE"));
    }
    // Stays empty as long as the sheet refuses to preview, and the preview test relies on that.
    std::vector<std::string> titles;
};

// The sample project open in a document, with the build tree's data folder,
// the designer's screen windows and a preview that records.
struct SampleProject : SampleDocument
{
    // The members declared below are built before this body runs, and `project` dereferences
    // `doc`, so the base class must have made the document by then. The sample is loaded into it
    // only here.
    SampleProject()
    {
        EXPECT_NE(testApplication(), nullptr);
        openSample();
        // Temporary files go below the test's own folder, which is made here as well so that it
        // exists before a sheet opens.
        doc->Workspace().m_Preferences.m_TempFilesFolder = dir.file("temp");
        std::filesystem::create_directories(dir.file("temp"));
    }

    // A reference to the document's own list, so a change a test makes to one of these screens is
    // a change to the document.
    CPMRScreenList &before() { return doc->m_Content.Screens(ScreenPhase::BeforeInstalling); }
    // The IDs in list order, the edited screen's own among them. It is a copy taken at the time of
    // the call: a test that alters an ID beforehand, as the one on empty and taken IDs does,
    // passes the altered list to the sheet.
    std::vector<std::string> names()
    {
        std::vector<std::string> ids;
        for (const auto &screen : before())
            ids.push_back(screen->m_Name);
        return ids;
    }

    ScopedScreenProjectServices project{*doc};
    ScreenDisplayServices display;
    // Has to stand before `previewInstalled`, which is given a reference to it: members are built
    // in this order and destroyed in the reverse one, so the recorder is there for as long as it
    // is installed.
    RecordingPreview preview;
    ScopedScreenController previewInstalled{preview};
};

// Used inside the dialog handlers, where a failure prints the class of the dialog that came up
// instead of the screen sheet. The theme sheet is a plain CBWResizePropSheet and is cast by its
// tests themselves.
CScreenPropsPropertySheet &sheetOf(QWidget &dialog)
{
    auto *sheet = qobject_cast<CScreenPropsPropertySheet *>(&dialog);
    EXPECT_NE(sheet, nullptr) << dialog.metaObject()->className();
    return *sheet;
}

// Finds a page by its class, not by a fixed number, because the positions shift when a Settings
// page is installed in front. The first match counts, and -1 means the sheet has no such page.
template <class Page>
int pageIndex(CBWResizePropSheet &sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (qobject_cast<Page *>(sheet.GetPage(i)))
            return i;
    }
    return -1;
}

// Goes through the sheet's own page change, so the page being left is written to the screen as
// when the author clicks a tab. Null means that the sheet has no such page; the pointer does not
// tell whether the change of page was accepted.
template <class Page>
Page *showPage(CBWResizePropSheet &sheet)
{
    const int index = pageIndex<Page>(sheet);
    if (index < 0)
        return nullptr;
    sheet.SetActivePage(index);
    return qobject_cast<Page *>(sheet.GetPage(index));
}

// Presses the real button, so the page's checks run and may keep the sheet open. After this call
// the sheet is closed only if they passed.
void clickOk(CBWResizePropSheet &sheet)
{
    sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
}

void clickCancel(CBWResizePropSheet &sheet)
{
    sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
}

// A message box the next step shows: its text and icon, answered with OK.
struct MessageSeen
{
    // A box that never came leaves the texts empty and the icon at NoIcon, so a test that compares
    // them with the expected message fails in that case too.
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Makes a handler for a ModalDialogDriver. It keeps a reference to `seen`, which must therefore
// outlive the driver, but its own copy of the button's text.
std::function<void(QWidget &)> answerMessage(MessageSeen &seen,
                                            const QString &button = QStringLiteral("OK"))
{
    return [&seen, button](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        // Inside the handler an ASSERT leaves just the handler; the test around it goes on.
        ASSERT_NE(box, nullptr) << dialog.metaObject()->className();
        // The box is read before the button is pressed, since the press ends it.
        seen.text = box->text();
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        EXPECT_TRUE(clickButton(dialog, button));
    };
}

// The screen as text, for comparing its state before and after a sheet. The element added first
// gives the XML a root for the screen to be saved under. What the XML leaves out goes unnoticed
// here; bytesOf() compares the serialized form instead.
std::string xmlOf(CPMRScreenBase &screen)
{
    CXmlDocument doc;
    doc.AddElementEx("Project");
    screen.SaveXml(doc, true);
    return doc.GetDocument();
}

std::string message(CPMRScreenBase &screen, const char *language, const char *id)
{
    for (const auto &table : screen.GetLanguages()) {
        if (table->m_map.m_name == language) {
            for (const auto &entry : table->m_messages) {
                if (entry->m_id == id)
                    return entry->m_text;
            }
        }
    }
    return "<none>";
}

// Follows one OK from the controls to the screen: ID, texts, banner choice and button states, and
// then the effect on a second screen that the sheet did not show.
TEST(ScreenProperties, AttributesEditedThenOkReachTheScreen)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    ASSERT_EQ(screen.m_Type, 100) << "the sample starts with a Static Text screen";
    screen.m_LastPropertyPage = 0;
    // Another screen that follows the theme, its style out of step: OK
    // applies the project's theme to every screen again.
    CPMRScreenBase &other = *p.before().back();
    // With a single screen in the list front() and back() would be the same object, and the check
    // on the other screen would prove nothing.
    ASSERT_NE(&other, &screen);
    other.SetOverrideProjTheme(0);
    // The style is copied, changed and set back. The width of 123 makes it differ from the
    // theme's, so the equality at the end can come only from the theme being applied again.
    CStyleData stale = other.GetStyle();
    stale.m_ScreenW = 123;
    other.SetStyle(stale);
    int attributesIndex = -1;
    // The driver has to exist before runScreenProperties is called, as that call does not return
    // until the sheet is closed; the handler works the sheet meanwhile. The same order holds for
    // the drivers in the tests below.
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Screen Properties"));
        EXPECT_EQ(sheet.PlacementName(), "ScreenProperties");
        ASSERT_EQ(sheet.GetPageCount(), 2) << "Attributes and Style; no settings pages yet";
        attributesIndex = pageIndex<Attributes>(sheet);
        Attributes *page = showPage<Attributes>(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sheet.ActiveHelpKey(), "STATIC_TEXT_ATTRIBUTES");
        // Going to Style and back shows that the help key follows the active page. `page` still
        // points to the same page object afterwards.
        showPage<CScreenPropsStyle>(sheet);
        EXPECT_EQ(sheet.ActiveHelpKey(), "STATIC_TEXT_STYLE");
        showPage<Attributes>(sheet);
        EXPECT_EQ(page->ScreenIdEdit()->text().toStdString(), screen.m_Name);
        page->ScreenIdEdit()->setText(QStringLiteral("Greeting"));
        page->TextEdit(Attributes::WindowTitle)->setText(QStringLiteral("Hello there"));
        page->TextEdit(Attributes::Next)->setText(QStringLiteral("&Onward >"));
        // The three banner choices are tried in turn, as each sets which texts can be edited: the
        // second disables the header, the first enables it again, and the third disables the
        // subheader. The third is the one OK writes.
        page->BannerRadio(1)->click();
        EXPECT_FALSE(page->TextEdit(Attributes::Header)->isEnabled());
        page->BannerRadio(0)->click();
        EXPECT_TRUE(page->TextEdit(Attributes::Header)->isEnabled());
        page->BannerRadio(2)->click();
        EXPECT_FALSE(page->TextEdit(Attributes::Subheader)->isEnabled());
        ASSERT_NE(page->EnabledCheck(1), nullptr);
        // The index of a box and the control's ID go together: box 1 belongs to control 101 and
        // box 3 to control 103, which are the ones looked up after OK.
        page->EnabledCheck(1)->setChecked(false);
        page->VisibleCheck(3)->setChecked(false);
        clickOk(sheet);
    });
    // True stands for a sheet closed with OK, false for one cancelled.
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(screen.m_Name, "Greeting");
    // The position of the radio button is not the number of the style: the third button, index 2,
    // gives style 0.
    EXPECT_EQ(screen.GetBannerStyle(), 0) << "None";
    EXPECT_EQ(screen.FindControlById(101)->m_Enabled, 0);
    EXPECT_EQ(screen.FindControlById(103)->m_Visible, 0);
    // A button whose box was left alone keeps its state, so the unchecked box did not reach its
    // neighbour.
    EXPECT_EQ(screen.FindControlById(100)->m_Enabled, 1);
    EXPECT_EQ(message(screen, "English", "IDS_WINDOW_TITLE"), "Hello there");
    EXPECT_EQ(message(screen, "English", "IDS_CTRL_BUTTON_NEXT"), "&Onward >");
    EXPECT_EQ(screen.m_LastPropertyPage, attributesIndex);
    EXPECT_FALSE(p.doc->IsModified()) << "the caller marks the document";
    const CPMRThemeData *theme = p.doc->Workspace().m_Themes.FindTheme(p.doc->GetProjectTheme());
    ASSERT_NE(theme, nullptr);
    // The width of 123 is gone: the other screen has the theme's whole style again.
    EXPECT_EQ(other.GetStyle(), theme->m_style);
}

// The sheet writes edits to the screen while it is open, so Cancel has to undo what has already
// arrived. The test changes both pages and makes sure the changes were there before it cancels.
TEST(ScreenProperties, CancelPutsEveryEditBackButKeepsThePage)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    // Starting from the first page makes the remembered page a change the test can see, as it
    // leaves the sheet on Style.
    screen.m_LastPropertyPage = 0;
    const std::string before = xmlOf(screen);
    int styleIndex = -1;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        Attributes *attributes = showPage<Attributes>(sheet);
        ASSERT_NE(attributes, nullptr);
        attributes->ScreenIdEdit()->setText(QStringLiteral("Changed"));
        attributes->TextEdit(Attributes::WindowTitle)->setText(QStringLiteral("Changed"));
        attributes->BannerRadio(1)->click();
        attributes->EnabledCheck(0)->setChecked(false);
        styleIndex = pageIndex<CScreenPropsStyle>(sheet);
        auto *style = showPage<CScreenPropsStyle>(sheet);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(screen.m_Name, "Changed") << "leaving the page wrote it";
        // click() toggles the box. Without the condition a screen that already overrides the theme
        // would be handed back to it, and the rows edited below would be read-only.
        if (!style->OverrideCheck()->isChecked())
            style->OverrideCheck()->click();
        style->Item(style_items::kUseCustomColors)->OnValueChanged("True");
        style->Item(3)->OnValueChanged("FF0000");
        // Row 51 is the screen's width, as the next check shows: "640" typed there is 640 in the
        // screen's style before any button is pressed.
        style->Item(51)->OnValueChanged("640");
        EXPECT_EQ(screen.GetStyle().m_ScreenW, 640);
        clickCancel(sheet);
    });
    EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_TRUE(driver.ran());
    // Equal although the remembered page has changed, so that page is not part of the XML.
    EXPECT_EQ(xmlOf(screen), before);
    EXPECT_EQ(screen.m_LastPropertyPage, styleIndex);

    // The next opening starts where the author left.
    int startedOn = -1;
    // A second run on the same screen, with a driver of its own. It reads the active page before
    // touching anything and then cancels.
    ModalDialogDriver again([&](QWidget &dialog) {
        startedOn = sheetOf(dialog).GetActiveIndex();
        clickCancel(sheetOf(dialog));
    });
    runScreenProperties(nullptr, *p.doc, screen, p.names());
    EXPECT_EQ(startedOn, styleIndex);
}

// OK is pressed three times on one sheet: with no ID, with the ID of the second screen and with a
// free one. The first two must each show a message and leave the sheet open on the page.
TEST(ScreenProperties, TheScreenIdMayNeitherBeEmptyNorTaken)
{
    SampleProject p;
    ASSERT_GE(p.before().size(), 2u);
    CPMRScreenBase &screen = *p.before().front();
    const std::string taken = p.before()[1]->m_Name;
    // A screen that had no ID is checked against the others too.
    screen.m_Name.clear();
    MessageSeen empty;
    MessageSeen duplicate;
    bool stayedOpen = false;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        Attributes *page = showPage<Attributes>(sheet);
        ASSERT_NE(page, nullptr);
        {
            // The message box opens inside the click, so its driver must be in place first, and
            // clickOk returns once the box has been answered. The block ends this driver before
            // the next one is made.
            ModalDialogDriver box(answerMessage(empty));
            clickOk(sheet);
        }
        page->ScreenIdEdit()->setText(QString::fromStdString(taken));
        {
            ModalDialogDriver box(answerMessage(duplicate));
            clickOk(sheet);
        }
        // Has to be read here, before the last OK closes the sheet.
        stayedOpen = sheet.isVisible() && sheet.GetActiveIndex() == pageIndex<Attributes>(sheet);
        page->ScreenIdEdit()->setText(QStringLiteral("Unique"));
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_EQ(empty.text, QStringLiteral("You must specify a screen ID."));
    EXPECT_EQ(duplicate.text,
              QStringLiteral("That Screen ID has already been used during this screen stage."));
    EXPECT_EQ(duplicate.caption, QStringLiteral("Duplicate Screen ID"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(screen.m_Name, "Unique");
}

// Preview takes the same way through the page's checks as OK does, but what it writes to the
// screen is still undone by Cancel.
TEST(ScreenProperties, PreviewRunsOnlyOnceThePageValidates)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    const std::string titleBefore = message(screen, "English", "IDS_WINDOW_TITLE");
    MessageSeen refused;
    QString tip;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        tip = sheet.PreviewButton()->toolTip();
        Attributes *page = showPage<Attributes>(sheet);
        ASSERT_NE(page, nullptr);
        // The title is typed before the ID is cleared, so the refused preview and the successful
        // one differ in the ID alone.
        page->TextEdit(Attributes::WindowTitle)->setText(QStringLiteral("Previewed"));
        page->ScreenIdEdit()->clear();
        {
            ModalDialogDriver box(answerMessage(refused));
            sheet.PreviewButton()->click();
        }
        // The refusal came before the preview was started, not after it.
        EXPECT_TRUE(p.preview.titles.empty());
        page->ScreenIdEdit()->setText(QStringLiteral("Shown"));
        // The sheet is still open and not confirmed, yet the recorder sees the typed title: the
        // page's contents are put into the screen before the preview starts.
        sheet.PreviewButton()->click();
        // The Preview button sits at the left of the row, level with OK.
        QPushButton *ok = sheet.Buttons()->button(QDialogButtonBox::Ok);
        // Both positions are mapped to the sheet, since the buttons need not have the same parent
        // and their own coordinates could then not be compared.
        const QPoint previewAt = sheet.PreviewButton()->mapTo(&sheet, QPoint(0, 0));
        const QPoint okAt = ok->mapTo(&sheet, QPoint(0, 0));
        EXPECT_LT(previewAt.x(), okAt.x());
        // The middles are compared rather than the tops, so the buttons may differ in height and
        // still count as level.
        EXPECT_EQ(previewAt.y() + sheet.PreviewButton()->height() / 2,
                  okAt.y() + ok->height() / 2);
        clickCancel(sheet);
    });
    EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_EQ(tip, QStringLiteral("Preview screen with these settings"));
    EXPECT_EQ(refused.text, QStringLiteral("You must specify a screen ID."));
    // Exactly one title: the refused click has left nothing behind, and the second ran a single
    // preview of one screen.
    EXPECT_EQ(p.preview.titles, std::vector<std::string>{"Previewed"});
    EXPECT_EQ(message(screen, "English", "IDS_WINDOW_TITLE"), titleBefore);
}

// Texts typed in one language stay with it when the author moves to another
// with the keyboard (the list closed) or with the mouse (the list opened).
TEST(ScreenProperties, SwitchingLanguageKeepsTheTypedText)
{
    SampleProject p;
    // Added before the sheet opens, so that the selector offers a second language.
    p.addGerman();
    CPMRScreenBase &screen = *p.before().front();
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        Attributes *page = showPage<Attributes>(sheet);
        ASSERT_NE(page, nullptr);
        CLanguageSelectorComboBox *languages = page->LanguageSelector();
        ASSERT_GE(languages->count(), 2);
        const int english = languages->findText(QStringLiteral("English"));
        const int german = languages->findText(QStringLiteral("German"));
        ASSERT_GE(english, 0);
        ASSERT_GE(german, 0);
        // Sets a known starting language, whichever one the sheet opened with, before anything is
        // typed.
        languages->setCurrentIndex(english);
        page->TextEdit(Attributes::WindowTitle)->setText(QStringLiteral("English typed"));
        // By keyboard, the list closed.
        languages->setFocus();
        // One key press moves the selection by one entry, so the test needs the two languages next
        // to each other. With English at 0 and German at 1 the key is Down; the other way round it
        // is Up.
        pressKey(*languages, german > english ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(languages->currentIndex(), german);
        page->TextEdit(Attributes::WindowTitle)->setText(QStringLiteral("Deutsch getippt"));
        // By mouse, through the open list.
        languages->showPopup();
        // visualRect gives the row's place in the coordinates of the view's viewport, so the click
        // is sent to the viewport and not to the view.
        QAbstractItemView *view = languages->view();
        const QRect row = view->visualRect(view->model()->index(english, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(languages->currentIndex(), english);
        // Coming back loads the English text into the field again; the German one typed in between
        // has neither replaced it nor stayed on show.
        EXPECT_EQ(page->TextEdit(Attributes::WindowTitle)->text(),
                  QStringLiteral("English typed"));
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_TRUE(driver.ran());
    // Both languages are written by one OK, including German, which was not the one shown when the
    // sheet closed.
    EXPECT_EQ(message(screen, "English", "IDS_WINDOW_TITLE"), "English typed");
    EXPECT_EQ(message(screen, "German", "IDS_WINDOW_TITLE"), "Deutsch getippt");
}

// The screen as its binary form. Unlike the XML it takes in the page the sheet was left on, so a
// caller comparing two of these has to put that field back first.
std::string bytesOf(CPMRScreenBase &screen)
{
    MemoryFile image;
    Archive ar(image, Archive::Store);
    screen.Serialize(ar);
    return std::string(image.bytes());
}

// One screen of every type (the progress types also while installing): the
// sheet's OK writes what the pages hold, its Cancel gives back the screen
// byte for byte, the page it was left on aside.
TEST(ScreenProperties, EveryTypeOkWritesAndCancelRestores)
{
    SampleProject p;
    p.addGerman();
    // Pairs of type and mode. The loop gives 100, 105 and so on up to 175, which is 16 types; the
    // three progress types follow once more with the mode set, so 19 cases are run.
    std::vector<std::pair<int, int>> types;
    for (int type = 100; type <= 175; type += 5)
        types.emplace_back(type, 0);
    for (int type : {130, 155, 175})
        types.emplace_back(type, 1);
    for (const auto &[type, whileInstalling] : types) {
        SCOPED_TRACE(std::to_string(type) + (whileInstalling ? " while installing" : ""));
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, whileInstalling);
        ASSERT_NE(screen, nullptr);
        if (whileInstalling != 0) {
            // The cast is to a reference, so a type that is not a progress screen throws and fails
            // the test instead of going on with a null pointer.
            dynamic_cast<CPMRProgressScreenBase &>(*screen).SetWhileInstallingMode(1);
            screen->SetDefaultEvents();
        }
        screen->m_Name = "Screen" + std::to_string(type);
        // The screen does not belong to the document's lists, so it has to be given the project's
        // languages here; the texts are looked up by language at the end.
        screen->SyncLanguages(&p.doc->m_Content.m_Languages);
        // The theme is applied before the bytes are taken, so `before` describes the screen with
        // its style already in place.
        p.doc->Workspace().m_Themes.ApplyTheme(screen.get(), nullptr);
        // Contains the screen's own name, as names() would, and one other, so the unchanged ID
        // must not be taken for a duplicate in the second run.
        const std::vector<std::string> names{screen->m_Name, "Other"};
        const int lastPage = screen->m_LastPropertyPage;
        const std::string before = bytesOf(*screen);

        ModalDialogDriver cancelled([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            Attributes *attributes = showPage<Attributes>(sheet);
            ASSERT_NE(attributes, nullptr);
            // Compares two conditions, so it fails both when a progress type has the first box and
            // when another type lacks it.
            EXPECT_EQ(attributes->EnabledCheck(0) == nullptr, type == 130 || type == 155 ||
                                                                   type == 175)
                << "the progress screens have Cancel only";
            attributes->ScreenIdEdit()->setText(QStringLiteral("Renamed"));
            attributes->TextEdit(Attributes::WindowTitle)->setText(QStringLiteral("Changed"));
            attributes->BannerRadio(1)->click();
            auto *style = showPage<CScreenPropsStyle>(sheet);
            ASSERT_NE(style, nullptr);
            style->OverrideCheck()->click();
            style->Item(style_items::kUseCustomColors)->OnValueChanged("True");
            style->Item(4)->OnValueChanged("#102030");
            clickCancel(sheet);
        });
        EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, *screen, names));
        EXPECT_TRUE(cancelled.ran());
        // Cancel keeps the page the author was on, and the bytes contain it. Set back to the value
        // from before, it no longer counts as a difference.
        screen->m_LastPropertyPage = lastPage;
        // Compared inside EXPECT_TRUE, which keeps the raw bytes of both screens out of the
        // failure message.
        EXPECT_TRUE(bytesOf(*screen) == before) << "not as it was";

        // Runs on the same screen straight after the Cancel, so OK is tried on a restored screen
        // and not on a fresh one.
        ModalDialogDriver confirmed([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            Attributes *attributes = showPage<Attributes>(sheet);
            ASSERT_NE(attributes, nullptr);
            attributes->TextEdit(Attributes::WindowTitle)->setText(QStringLiteral("Confirmed"));
            attributes->BannerRadio(2)->click();
            clickOk(sheet);
        });
        EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, names));
        EXPECT_EQ(message(*screen, "English", "IDS_WINDOW_TITLE"), "Confirmed");
        // The third banner choice is style 0 for every type in the list.
        EXPECT_EQ(screen->GetBannerStyle(), 0);
    }
}

// A page that says when it is shown, as a type's Settings page or the
// Actions page would.
class StubPage : public CBWPropertyPage
{
public:
    // Without an argument the page stands for one that has no tabs to remember. The integer
    // belongs to the caller and must live as long as the page can be shown.
    explicit StubPage(int *tab = nullptr) : m_tab(tab) {}
    void OnSetActive() override
    {
        // Being shown is enough to write 2, as if the author had moved to the third tab; the test
        // then looks for that number in the screen.
        if (m_tab != nullptr)
            *m_tab = 2;
    }

private:
    int *m_tab;
};

// The pages later parts of the program add: a type's Settings page comes
// first, the Actions page last, each with its help; the actions tab the
// author was on is remembered, also after Cancel.
TEST(ScreenProperties, InstalledPagesTakeTheirPlaces)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    // Both remembered values start at 0, so the 3 and the 2 found at the end must come from this
    // run of the sheet.
    screen.m_LastPropertyPage = 0;
    screen.m_LastEventsTab = 0;
    ScreenPropertyPages pages;
    CDesignDoc *given = nullptr;
    // The Settings pages are entered by screen type, and 100 is the type of the sample's first
    // screen. The factory notes the document it was given, which must be the one the sheet was
    // opened for.
    pages.settings[100] = [&](CDesignDoc &doc, CPMRScreenBase &) {
        given = &doc;
        return new StubPage;
    };
    // The pointer is where the page leaves its current tab. The stub passes it on unread and
    // writes through it when it is shown.
    pages.actions = [](CDesignDoc &, CPMRScreenBase &, int *tab) { return new StubPage(tab); };
    ScopedScreenPropertyPages installed(pages);
    std::vector<QString> titles;
    std::vector<std::string> help;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            // Each page is made active before its help key is read, because the key is that of the
            // active page. The loop ends on the last page, which is the one the sheet is then left
            // on.
            sheet.SetActivePage(i);
            titles.push_back(sheet.TabControl()->tabText(i));
            help.push_back(sheet.ActiveHelpKey());
        }
        clickCancel(sheet);
    });
    EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_EQ(given, p.doc.get());
    const std::vector<QString> expected{QStringLiteral("Settings"), QStringLiteral("Attributes"),
                                        QStringLiteral("Style"), QStringLiteral("Actions")};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(help, (std::vector<std::string>{"STATIC_TEXT_PROPERTIES", "STATIC_TEXT_ATTRIBUTES",
                                              "STATIC_TEXT_STYLE", "STATIC_TEXT_ACTIONS"}));
    // The index of the fourth page, Actions, counted from 0.
    EXPECT_EQ(screen.m_LastPropertyPage, 3);
    // The tab is kept although the sheet was cancelled, like the page and unlike the edits.
    EXPECT_EQ(screen.m_LastEventsTab, 2);
}

// Works the Style page row by row, with some checks made while the sheet is still open and others
// after OK. Rows are addressed by number; the numbers of a row and the style field it fills can be
// read from the pairs of edit and check.
TEST(StylePage, EditsReachTheScreenAtOnce)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    // Starts from a screen that follows the theme, which is the state in which the page has to be
    // locked.
    screen.SetOverrideProjTheme(0);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        auto *page = showPage<CScreenPropsStyle>(sheet);
        ASSERT_NE(page, nullptr);
        // Following the theme: nothing to edit.
        EXPECT_FALSE(page->OverrideCheck()->isChecked());
        EXPECT_FALSE(page->Grid()->isEnabled());
        EXPECT_TRUE(page->Item(51)->GetReadOnly());
        for (int choice = 0; choice < 3; ++choice)
            EXPECT_FALSE(page->BannerRadio(choice)->isEnabled());
        EXPECT_FALSE(page->Preview()->Picture().isNull());

        page->OverrideCheck()->click();
        EXPECT_TRUE(page->Grid()->isEnabled());
        // The switch is in the screen at once, without leaving the page or pressing OK.
        EXPECT_EQ(screen.GetOverrideProjTheme(), 1);
        // The colours have a second lock below the first: even with the theme overridden, a colour
        // can be edited only while custom colours are on. Both positions are set explicitly, so
        // the style the sample starts with does not matter.
        page->Item(style_items::kUseCustomColors)->OnValueChanged("False");
        EXPECT_TRUE(page->Item(3)->GetReadOnly());
        page->Item(style_items::kUseCustomColors)->OnValueChanged("True");
        EXPECT_FALSE(page->Item(3)->GetReadOnly());
        page->Item(3)->OnValueChanged("#00FF00");
        // All four sides are set to 0 first, so the summary below depends on nothing but the 12
        // entered next.
        for (int side : {39, 40, 41, 42})
            page->Item(side)->OnValueChanged("0");
        page->Item(39)->OnValueChanged("12");
        // The summary row is made from the four side rows and follows a change to any one of them;
        // row 39 is its first number.
        EXPECT_EQ(page->Item(style_items::kSideOffsetsSummary)->GetValue(), "12, 0, 0, 0");
        // No negative size or offset.
        page->Item(style_items::kScreenWidth)->OnValueChanged("-40");
        page->Item(44)->OnValueChanged("-3");
        // The same -3 as in row 44, with another outcome: row 44 ends as 0, while this one is
        // kept.
        page->Item(48)->OnValueChanged("-3");
        // Row 3 is the colour BDYBG, and "#00FF00" is stored as 0x00FF00. The check comes before
        // OK to show that the edit is there already.
        EXPECT_EQ(screen.GetStyle().m_colors[CStyleData::BDYBG], 0x00FF00u);
        EXPECT_EQ(screen.GetStyle().m_offsets[1].m_L, 12);
        // The menu belongs to the preview alone; over the grid the page offers none.
        EXPECT_TRUE(page->OffersContextMenu(page->Preview()->geometry().center()));
        EXPECT_FALSE(page->OffersContextMenu(page->Grid()->geometry().center()));
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    const CStyleData &style = screen.GetStyle();
    EXPECT_EQ(screen.GetOverrideProjTheme(), 1);
    EXPECT_EQ(style.m_CstClrs, 1);
    EXPECT_EQ(style.m_colors[CStyleData::BDYBG], 0x00FF00u) << "kept: the screen overrides";
    EXPECT_EQ(style.m_offsets[1].m_L, 12);
    // The -40 typed for the width has become 0.
    EXPECT_EQ(style.m_ScreenW, 0);
    EXPECT_EQ(style.m_offsets[2].m_L, 0);
    EXPECT_EQ(style.m_TBTXTX, -3) << "the banner text may start left of the banner";
}

// When a screen stops following its theme, an image named without a folder would lose the folder
// it was meant in. The page puts the theme's folder in front of such a name and leaves a full path
// alone.
TEST(StylePage, TakingTheStyleOverRebasesBareImageNames)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    const CPMRThemeData *theme = p.doc->Workspace().m_Themes.FindTheme(p.doc->GetProjectTheme());
    ASSERT_NE(theme, nullptr);
    CStyleData style = screen.GetStyle();
    // Nothing in the test creates this file. The name is completed all the same, so the result
    // does not depend on the image being there.
    style.m_TBIMG = "no_such_banner.bmp";
    style.m_SBIMG = "/elsewhere/side.bmp";
    screen.SetStyle(style);
    // Set after the style, so the screen carries these two names while it still counts as
    // following the theme.
    screen.SetOverrideProjTheme(0);
    std::string folderBefore;
    // The process has one current folder, shared by all its code. The test takes it before the
    // sheet and again after the switch, to show that completing the names does not move it.
    ASSERT_TRUE(currentFolder(folderBefore));
    std::string folderDuring;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        auto *page = showPage<CScreenPropsStyle>(sheet);
        ASSERT_NE(page, nullptr);
        page->OverrideCheck()->click();
        currentFolder(folderDuring);
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_EQ(screen.GetStyle().m_TBIMG, theme->m_folder + "/no_such_banner.bmp");
    EXPECT_EQ(screen.GetStyle().m_SBIMG, "/elsewhere/side.bmp");
    EXPECT_EQ(folderDuring, folderBefore);
}

// The page fills its grid again (the screen follows the theme once more)
// while the image browser of one of its rows runs: the picture chosen there
// goes nowhere, for its row is gone.
TEST(StylePage, AnImageChosenAfterThePageFilledItsGridAgainGoesNowhere)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    const CPMRThemeData *theme = p.doc->Workspace().m_Themes.FindTheme(p.doc->GetProjectTheme());
    ASSERT_NE(theme, nullptr);
    // The image row can be browsed only while the screen overrides the theme; the handler takes
    // this state away while the browser is open.
    screen.SetOverrideProjTheme(1);
    const std::string picture = p.dir.file("chosen.png");
    // A real picture file, so that the chooser has something valid to select and the choice itself
    // cannot be what fails.
    QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(picture));
    std::string shown;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        auto *page = showPage<CScreenPropsStyle>(sheet);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->OverrideCheck()->isChecked());
        auto *image = static_cast<CStyleImageItem *>(page->Item(style_items::kTopBannerImage));
        ModalDialogDriver files([&](QWidget &shownDialog) {
            auto *chooser = qobject_cast<CImagePreviewFileDlg *>(&shownDialog);
            ASSERT_NE(chooser, nullptr) << shownDialog.metaObject()->className();
            // Unchecking the box makes the page build its rows anew while Browse() of an old row
            // is still running. From here on `image` points to a row that no longer exists.
            page->OverrideCheck()->click();
            selectFileAsUser(*chooser, QString::fromStdString(picture));
            // Called through QDialog because accept() is protected in QFileDialog. The call is
            // virtual, so the chooser's own accept still runs.
            static_cast<QDialog *>(chooser)->accept();
        });
        image->Browse();
        EXPECT_TRUE(files.ran());
        // The row is asked for again by its number, and `image` is not used after Browse() has
        // returned.
        shown = page->Item(style_items::kTopBannerImage)->GetValue();
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, screen, p.names()));
    EXPECT_EQ(shown, theme->m_style.m_TBIMG) << "the row filled again shows the theme's";
    EXPECT_EQ(screen.GetOverrideProjTheme(), 0);
    EXPECT_EQ(screen.GetStyle().m_TBIMG, theme->m_style.m_TBIMG);
}

TEST(StylePage, SaveAsThemeReportsSuccessAsInformation)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    screen.SetOverrideProjTheme(0);
    MessageSeen seen;
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        auto *page = showPage<CScreenPropsStyle>(sheet);
        ASSERT_NE(page, nullptr);
        // Its own style, the theme's images named where they are.
        page->OverrideCheck()->click();
        // Declared outside the handler that fills it: the message box appears after the naming
        // dialog has been accepted, when that handler has already ended, and its driver must still
        // be alive then.
        std::unique_ptr<ModalDialogDriver> report;
        ModalDialogDriver name([&](QWidget &named) {
            auto *ask = qobject_cast<CNewThemeName *>(&named);
            ASSERT_NE(ask, nullptr);
            ask->NameEdit()->setText(QStringLiteral("Mine"));
            // Made before accept(), so that it is waiting when the message comes.
            report = std::make_unique<ModalDialogDriver>(answerMessage(seen));
            ask->accept();
        });
        page->OnSaveAsTheme();
        EXPECT_TRUE(name.ran());
        clickCancel(sheet);
    });
    runScreenProperties(nullptr, *p.doc, screen, p.names());
    EXPECT_EQ(seen.text, QStringLiteral("Theme added successfully.")) << seen.text.toStdString();
    EXPECT_EQ(seen.caption, QStringLiteral("Status"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    // The sheet was cancelled, but the saved theme stays: Cancel undoes edits to the screen, not a
    // theme that has been stored.
    const CPMRThemeData *mine = p.doc->Workspace().m_Themes.FindTheme("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(isPathInside(mine->m_folder, p.dir.path())) << "the test's own data folder";
}

// A theme of its own in a folder of the test's, with the sample's first
// screen as the sample.
struct ThemeProject : SampleProject
{
    // The theme is filled in by hand and not entered among the document's themes. Its folder is
    // created but its XML file is not, so a test can tell from the file whether a sheet saved the
    // theme.
    ThemeProject()
    {
        theme.m_name = "Blue";
        theme.m_folder = dir.file("themes/Blue");
        theme.m_file = theme.m_folder + "/Blue.xml";
        theme.m_style.SetDefaults();
        std::filesystem::create_directories(theme.m_folder);
        // Lies in the test's folder but not in the theme's, which is the case where the page asks
        // whether to copy the image.
        outside = dir.file("outside.png");
        QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(outside));
    }
    CPMRThemeData theme;
    std::string outside;
};

// Answers the image file dialog with `path`, then the question that follows
// with `answer` (none: no question expected).
struct ImageAnswers
{
    // The handlers keep `this` and a reference to `question`, so the object has to stay where it
    // was built and `question` must outlive it. The path and the answer are copied. With `report`
    // set, one more message is expected after the answer and is recorded there.
    ImageAnswers(const std::string &path, const QString &answer, MessageSeen &question,
                 MessageSeen *report = nullptr)
        : files([this, path, answer, &question, report](QWidget &dialog) {
              auto *chooser = qobject_cast<CImagePreviewFileDlg *>(&dialog);
              ASSERT_NE(chooser, nullptr);
              pm::test::selectFileAsUser(*chooser, QString::fromStdString(path));
              // The driver for the question is made while the file dialog is still open, because
              // the question follows as soon as that is accepted. An empty answer makes none.
              if (!answer.isEmpty())
                  next = std::make_unique<ModalDialogDriver>(
                      [this, answer, &question, report](QWidget &box) {
                          auto *ask = qobject_cast<QMessageBox *>(&box);
                          ASSERT_NE(ask, nullptr);
                          question.text = ask->text();
                          question.caption = ask->windowTitle();
                          // In the same way the driver for the closing message is made before the
                          // question is answered.
                          if (report != nullptr)
                              after = std::make_unique<ModalDialogDriver>(answerMessage(*report));
                          clickButton(box, answer);
                      });
              static_cast<QDialog *>(chooser)->accept();
          })
    {
    }
    // Both pointers stand before `files`: they already exist when its handler can first fill them,
    // and `files` is destroyed before them.
    std::unique_ptr<ModalDialogDriver> next;
    std::unique_ptr<ModalDialogDriver> after;
    ModalDialogDriver files;
};

// Takes a theme through the sheet with OK: the banner choice, an image copied in, an image already
// in the folder, and the saved XML. The service is called instead of runThemeProperties, because
// it is the service that saves.
TEST(ThemeProperties, EditsTheThemeAndSavesItOnOk)
{
    ThemeProject p;
    CPMRScreenBase &sample = *p.before().front();
    QString heading;
    // Starts as true, so the check below fails if the handler never reached the line that reads
    // it. The visibility has to be read while the sheet is open.
    bool checkShown = true;
    MessageSeen question;
    ModalDialogDriver driver([&](QWidget &dialog) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&dialog);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Theme Properties"));
        EXPECT_EQ(sheet->PlacementName(), "ThemeProps");
        auto *page = qobject_cast<CScreenPropsStyle *>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        heading = page->Heading()->text();
        checkShown = page->OverrideCheck()->isVisible();
        EXPECT_TRUE(page->Grid()->isEnabled());
        // The radio buttons change the sample screen, not the theme: the theme's style is shown on
        // whichever screen was passed in.
        page->BannerRadio(1)->click();
        EXPECT_EQ(sample.GetBannerStyle(), 1) << "the sample shows the side banner";
        // An image outside the theme's folder, copied in.
        auto *image = static_cast<CStyleImageItem *>(page->Item(style_items::kSideBannerImage));
        {
            ImageAnswers answers(p.outside, QStringLiteral("Yes"), question);
            image->Browse();
        }
        EXPECT_EQ(image->GetValue(), "outside.png");
        // One directly inside it: its name only.
        {
            // Depends on the copy made just before: that step put outside.png into the theme's
            // folder, and the same file is now picked from there. No question is expected, hence
            // the empty answer.
            MessageSeen none;
            ImageAnswers answers(p.theme.m_folder + "/outside.png", {}, none);
            // Emptied first, so that the name found afterwards must come from the browsing.
            page->Item(style_items::kBodyImage)->SetValue("");
            static_cast<CStyleImageItem *>(page->Item(style_items::kBodyImage))->Browse();
        }
        EXPECT_EQ(page->Item(style_items::kBodyImage)->GetValue(), "outside.png");
        page->Item(style_items::kUseCustomFonts)->OnValueChanged("True");
        EXPECT_FALSE(page->OffersContextMenu(page->Preview()->geometry().center()))
            << "no Save as theme for a theme";
        clickOk(*sheet);
    });
    // The service saves the theme the sheet edited.
    QtScreenPropertiesService service(*p.doc);
    EXPECT_TRUE(service.DisplayThemeProperties(&p.theme, &sample));
    EXPECT_EQ(heading, QStringLiteral("Style Settings for Theme \"Blue\""));
    EXPECT_FALSE(checkShown);
    EXPECT_EQ(question.caption, QStringLiteral("Confirm File Copy"));
    EXPECT_TRUE(std::filesystem::exists(p.theme.m_folder + "/outside.png"));
    // The sheet works on the theme object it was given, so the edits are found in it directly and
    // the file is checked separately.
    EXPECT_EQ(p.theme.m_style.m_SBIMG, "outside.png");
    EXPECT_EQ(p.theme.m_style.m_CstFnts, 1);
    std::string saved = readBytes(p.theme.m_file);
    EXPECT_NE(saved.find("<SBIMG>outside.png</SBIMG>"), std::string::npos) << saved;
}

// The pixels of a grid row's margin cell `cell` (0 = leftmost indentation)
// that are not the margin's own colour.
int marksInMargin(QTreeView &view, const QModelIndex &row, int cell)
{
    // The picture is taken of the viewport, whose coordinates visualRect uses too, so both can be
    // combined without mapping. This counts on one image pixel for each logical pixel.
    const QImage image = view.viewport()->grab().toImage();
    const QRect rect = view.visualRect(row);
    const QColor band = view.palette().color(QPalette::Button);
    int marks = 0;
    // bottom() is the last line inside the rectangle, so this loop leaves the row's lowest line of
    // pixels out of the count.
    for (int y = rect.top(); y <= rect.bottom() - 1; ++y) {
        // A cell is as wide as one step of indentation: with steps of 20 pixels, cell 1 covers x
        // from 20 to 39.
        for (int x = cell * view.indentation(); x < (cell + 1) * view.indentation(); ++x) {
            if (image.pixelColor(x, y) != band)
                ++marks;
        }
    }
    return marks;
}

// A theme with its own colours shows them under "Use Custom Colors" at once,
// the switch with its expand arrow; the fonts' switch, off, keeps them folded
// until it is turned on. The preview is the whole preview window: its frame
// and caption bar above the screen.
TEST(ThemeProperties, SwitchedOnColoursShowUnderTheirSwitchAndThePreviewHasItsCaption)
{
    ThemeProject p;
    // Set before the sheet opens: the row has to be unfolded from the start and not by an edit.
    // The fonts' switch stays as SetDefaults() left it.
    p.theme.m_style.m_CstClrs = 1;
    CPMRScreenBase &sample = *p.before().front();
    ModalDialogDriver driver([&](QWidget &dialog) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&dialog);
        ASSERT_NE(sheet, nullptr);
        // The size is fixed before any row is measured, as the rows' places and the preview depend
        // on it.
        sheet->resize(760, 520);
        auto *page = qobject_cast<CScreenPropsStyle *>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        QTreeView &view = *page->Grid()->View();
        PropertyGridItem *colours = page->Item(style_items::kUseCustomColors);
        PropertyGridItem *fonts = page->Item(style_items::kUseCustomFonts);
        EXPECT_TRUE(colours->IsExpanded());
        EXPECT_FALSE(fonts->IsExpanded());
        // The first colour is a row of its own, right below its switch.
        const QModelIndex switchRow = page->Grid()->indexOf(*colours);
        const QModelIndex firstColour = page->Grid()->indexOf(*page->Item(2));
        EXPECT_FALSE(view.isRowHidden(firstColour.row(), switchRow));
        // bottom() of a QRect is the last line that belongs to it, so a row starting directly
        // below has a top one greater.
        EXPECT_EQ(view.visualRect(firstColour).top(), view.visualRect(switchRow).bottom() + 1);
        // The switch's arrow stands in its margin; a colour has none there.
        EXPECT_GT(marksInMargin(view, switchRow, 1), 0);
        EXPECT_EQ(marksInMargin(view, firstColour, 1), 0);
        EXPECT_GT(marksInMargin(view, page->Grid()->indexOf(*fonts), 1), 0) << "folded, not gone";
        page->Item(style_items::kUseCustomFonts)->OnValueChanged("True");
        EXPECT_TRUE(fonts->IsExpanded());

        // The preview's picture: the screen inside the frame and caption.
        const QImage picture = page->Preview()->Picture().toImage();
        const Size client = PreviewClientSize(&sample);
        // An ASSERT, because the pixel loop below reads both pictures at the same places and needs
        // them equal in size.
        ASSERT_EQ(picture.size(), WindowFramePainter::FramedSize({client.cx, client.cy}));
        // The expected frame is drawn around a blank white client area with the same caption. The
        // client area differs from the real preview, so just the lines above it are compared.
        QImage empty(client.cx, client.cy, QImage::Format_ARGB32);
        empty.fill(Qt::white);
        const QImage frame = WindowFramePainter::Framed(
            empty, toQString(ScreenCaption(sample)), IsAppThemed());
        const QRect inside = WindowFramePainter::ClientRect(picture.size());
        // Above the screen: the caption bar (its right half, past the
        // window title's text) and the frame, as the frame painter draws them.
        for (int y = 0; y < inside.top(); ++y) {
            // Starts at half the width: in a picture 500 pixels wide, x runs from 250 to 499.
            for (int x = picture.width() / 2; x < picture.width(); ++x)
                ASSERT_EQ(picture.pixel(x, y), frame.pixel(x, y)) << x << "," << y;
        }
        clickCancel(*sheet);
    });
    runThemeProperties(nullptr, *p.doc, p.theme, &sample);
    EXPECT_TRUE(driver.ran());
}

// The Theme page shown as the sheet shows it, the program's Default theme chosen.
void showWithDefaultChosen(CAppearanceThemePage &page)
{
    // The selection is set before OnInitDialog(), which chooses the list's entry from it. The
    // ASSERT at the end leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    page.m_strSelectedTheme = "Default";
    page.resize(700, 500);
    page.show();
    page.OnInitDialog();
    ASSERT_EQ(page.ThemeList()->currentText(), QStringLiteral("Default"));
}

// Save As on the Theme page, with a data folder that cannot be written (its
// common folder a plain file, the folder read-only): the new theme goes to
// the user folder's themes, is chosen in the list and is found there by the
// next document.
TEST(ThemePage, SaveAsWritesTheNewThemeIntoTheUserFolder)
{
    SampleProject p;
    namespace fs = std::filesystem;
    const std::string data = p.dir.file("data");
    // A plain file takes the folder's name, so nothing can be created below it. This blocks root
    // too, for whom the read-only modes set next are no obstacle.
    fs::remove_all(data + "/Common");
    std::ofstream(data + "/Common") << "not a folder";
    // Installed read-only, files and all.
    for (const auto &file : fs::directory_iterator(data + "/Themes/Default"))
        fs::permissions(file.path(), fs::perms::owner_write | fs::perms::group_write
                                         | fs::perms::others_write,
                        fs::perm_options::remove);
    // The folder's own mode comes last, since removing Common and writing the file in its place
    // need write access to it.
    fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Gives the write permission back when the test ends, also when an ASSERT leaves it early, so
    // the folder can be cleaned up. Declared after `p`, it is destroyed before it, while the
    // folder is still there.
    struct Writable
    {
        std::string folder;
        ~Writable() { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }
    } restore{data};

    CAppearanceThemePage page(*p.doc);
    ASSERT_NO_FATAL_FAILURE(showWithDefaultChosen(page));
    ModalDialogDriver naming([](QWidget &dialog) {
        auto *name = qobject_cast<CNewThemeName *>(&dialog);
        ASSERT_NE(name, nullptr) << dialog.metaObject()->className();
        name->NameEdit()->setText(QStringLiteral("Harbour"));
        name->accept();
    });
    // Returns only when the naming dialog is done and the theme has been saved or refused, so the
    // results can be checked right after it.
    page.SaveAsButton()->click();
    EXPECT_TRUE(naming.ran());

    const std::string own = p.folders.GetUserThemesFolder();
    EXPECT_EQ(own, p.dir.file("user/Brackwater/Pellmoor/9.0/Themes"));
    const CPMRThemeData *harbour = p.doc->Workspace().m_Themes.FindTheme("Harbour");
    ASSERT_NE(harbour, nullptr) << p.doc->Workspace().m_Themes.GetLastError();
    EXPECT_EQ(harbour->m_folder, own + "/Harbour");
    EXPECT_TRUE(fs::exists(own + "/Harbour/Harbour.xml"));
    EXPECT_EQ(page.ThemeList()->currentText(), QStringLiteral("Harbour"));
    // The copy is the author's: its images may be written (the modes tell, as
    // root writes anyway).
    for (const char *image : {"top_banner.bmp", "side_banner.bmp"}) {
        const std::string copy = own + "/Harbour/" + image;
        ASSERT_TRUE(fs::exists(copy)) << image;
        // The source files were made read-only above, so a copy that took over their modes would
        // fail here.
        EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none)
            << image;
    }

    // A second document with the same application and folders. It has themes of its own, so it can
    // know the new one only from what was written to disk.
    CDesignDoc next(CDesignDoc::Environment{p.app, p.folders});
    ASSERT_NE(next.Workspace().m_Themes.FindTheme("Harbour"), nullptr);
    EXPECT_NE(next.Workspace().m_Themes.FindTheme("Default"), nullptr) << "the program's too";
}

// Save As with a name Windows takes for the program's Default theme (another
// letter case, a dot or a space at its end) or for the themes folder itself
// (spaces only) is refused in the naming dialog, which stays open with the
// name as typed; Cancel then makes nothing, in the author's folder neither.
TEST(ThemePage, SaveAsRefusesANameWindowsTakesForAThemeThere)
{
    SampleProject p;
    namespace fs = std::filesystem;
    CAppearanceThemePage page(*p.doc);
    ASSERT_NO_FATAL_FAILURE(showWithDefaultChosen(page));
    // Count and folder contents are noted before the attempts, so that a theme left behind shows
    // in either.
    const int listed = page.ThemeList()->count();
    const std::string own = p.folders.GetUserThemesFolder();
    // The user's themes folder need not exist yet. In that case the list is empty, and comparing
    // before with after also shows whether a refused name created something in it.
    const auto ownThemes = [&own] {
        std::vector<std::string> names;
        if (fs::is_directory(own)) {
            for (const auto &entry : fs::directory_iterator(own))
                names.push_back(entry.path().filename().string());
        }
        return names;
    };
    const std::vector<std::string> before = ownThemes();
    ModalDialogDriver naming([](QWidget &dialog) {
        auto *name = qobject_cast<CNewThemeName *>(&dialog);
        ASSERT_NE(name, nullptr) << dialog.metaObject()->className();
        // Each name is tried in the same open dialog, so a refusal that closed it would make the
        // remaining rounds fail.
        for (const QString &typed :
             {QStringLiteral("default"), QStringLiteral("DEFAULT"), QStringLiteral("Default."),
              QStringLiteral("Default "), QStringLiteral("   ")}) {
            SCOPED_TRACE("\"" + typed.toStdString() + "\"");
            name->NameEdit()->setText(typed);
            MessageSeen seen;
            {
                // A driver for each round: the refusal opens inside the click on OK and is
                // answered before that click returns.
                ModalDialogDriver refusal(answerMessage(seen));
                EXPECT_TRUE(clickButton(dialog, QStringLiteral("OK")));
                EXPECT_TRUE(refusal.ran());
            }
            EXPECT_EQ(seen.text, QStringLiteral("A theme with that name already exists. Choose "
                                                "a unique theme name."));
            EXPECT_EQ(seen.caption, QStringLiteral("Theme Already Exists"));
            EXPECT_TRUE(name->isVisible());
            // The field keeps the text exactly as typed, the dot and the spaces at the end
            // included, although the comparison with existing themes disregards them.
            EXPECT_EQ(name->NameEdit()->text(), typed);
        }
        EXPECT_TRUE(clickButton(dialog, QStringLiteral("Cancel")));
    });
    page.SaveAsButton()->click();
    EXPECT_TRUE(naming.ran());
    EXPECT_EQ(page.ThemeList()->count(), listed);
    EXPECT_EQ(page.ThemeList()->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(ownThemes(), before);
}

// The theme's sheet edits the theme object in place, so Cancel has to bring back the whole style.
// A colour switch, a colour and a plain number are changed to cover different kinds of rows.
TEST(ThemeProperties, CancelGivesTheStyleBack)
{
    ThemeProject p;
    // A copy, not a reference, or the comparison at the end would compare the edited style with
    // itself.
    const CStyleData before = p.theme.m_style;
    ModalDialogDriver driver([&](QWidget &dialog) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&dialog);
        ASSERT_NE(sheet, nullptr);
        auto *page = qobject_cast<CScreenPropsStyle *>(sheet->GetPage(0));
        page->Item(style_items::kUseCustomColors)->OnValueChanged("True");
        page->Item(2)->OnValueChanged("#123456");
        page->Item(52)->OnValueChanged("500");
        clickCancel(*sheet);
    });
    EXPECT_FALSE(runThemeProperties(nullptr, *p.doc, p.theme, p.before().front().get()));
    EXPECT_EQ(p.theme.m_style, before);
    EXPECT_FALSE(std::filesystem::exists(p.theme.m_file)) << "nothing saved";
}

// The image cannot be copied (the theme's folder lies below a file): the
// author is told and the image is referenced where it is.
TEST(ThemeProperties, AFailedImageCopyIsReported)
{
    ThemeProject p;
    // With a plain file in the place of a parent folder, plain/Blue cannot be created by any user,
    // so the copy fails regardless of permissions.
    std::ofstream(p.dir.file("plain")) << "a file";
    p.theme.m_folder = p.dir.file("plain/Blue");
    MessageSeen question;
    MessageSeen report;
    std::string value;
    ModalDialogDriver driver([&](QWidget &dialog) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&dialog);
        ASSERT_NE(sheet, nullptr);
        auto *page = qobject_cast<CScreenPropsStyle *>(sheet->GetPage(0));
        auto *image = static_cast<CStyleImageItem *>(page->Item(style_items::kTopBannerImage));
        {
            // Three dialogs follow one another here: the file chooser, the question answered with
            // Yes, and the error message, which goes into `report`.
            ImageAnswers answers(p.outside, QStringLiteral("Yes"), question, &report);
            image->Browse();
        }
        value = image->GetValue();
        clickCancel(*sheet);
    });
    runThemeProperties(nullptr, *p.doc, p.theme, p.before().front().get());
    EXPECT_EQ(report.caption, QStringLiteral("Error"));
    EXPECT_EQ(report.icon, QMessageBox::Critical);
    EXPECT_TRUE(report.text.startsWith(
        QStringLiteral("Could not copy the image file to the theme's folder")))
        << report.text.toStdString();
    // The full path, where a successful copy would have left the bare name outside.png.
    EXPECT_EQ(value, p.outside);
}

// The style page's picture of a screen shows what its preview would: no side
// beyond the desktop, and a side of 0 or less at the preview's own size, so a
// theme's screen size of any number costs no more than the desktop holds.
TEST(StylePreview, APictureOfAScreenOfAnySizeStaysWithinTheDesktop)
{
    ScreenDisplayServices display;
    const Size desktop = PreviewDesktopSize();
    // 497 by 362 is the preview's own size. The rows below expect it uncut, which holds only on a
    // desktop larger than that.
    ASSERT_GT(desktop.cx, 497);
    ASSERT_GT(desktop.cy, 362);
    const struct
    {
        // Each side is handled by itself. In {497, 0} the width is kept and the height becomes
        // 362; in {497, 100000} the width is kept and the height is cut to the desktop's. The last
        // row uses the largest int, to which not even a frame could be added without overflow, so
        // the cut has to come first.
        int width, height;
        Size client;
    } rows[] = {
        {600, 400, {600, 400}},
        {497, 0, {497, 362}},
        {-5, -5, {497, 362}},
        {497, 100000, {497, desktop.cy}},
        {2147483647, 2147483647, desktop},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        const auto screen = CreateScreenOfType(100, 0);
        CStyleData style = screen->GetStyle();
        style.m_ScreenW = row.width;
        style.m_ScreenH = row.height;
        screen->SetStyle(style);
        const QPixmap picture = renderScreenPicture(*screen);
        // The picture includes the window's frame, so the expected client size is put through the
        // same calculation before comparing.
        EXPECT_EQ(picture.size(), WindowFramePainter::FramedSize({row.client.cx, row.client.cy}));
    }
}

namespace {

// The largest block of memory allocated while `work` ran, by any thread; -1
// where allocations cannot be watched (a build without AddressSanitizer).
std::atomic<bool> g_watchingAllocations{false};
// Set to 0 before each measurement and raised by noteAllocation from whichever thread allocates,
// hence atomic.
std::atomic<std::size_t> g_largestAllocation{0};

// Called by the allocator itself, from any thread, so it must not allocate. It touches nothing but
// the two atomics and does nothing while no measurement runs.
void noteAllocation(const volatile void *, std::size_t size)
{
    if (!g_watchingAllocations.load(std::memory_order_relaxed))
        return;
    std::size_t largest = g_largestAllocation.load(std::memory_order_relaxed);
    // A lock-free maximum. When the exchange fails, `largest` is reloaded and the condition tested
    // again: for a block of 800 against a noted 500, if another thread has meanwhile stored 900,
    // the exchange fails, `largest` becomes 900 and the loop ends without overwriting it.
    while (size > largest && !g_largestAllocation.compare_exchange_weak(largest, size)) {
    }
}

// The hooks are installed as a pair, and a freed block has no bearing on a maximum.
void noteFree(const volatile void *) {}

long long largestAllocationDuring(const std::function<void()> &work)
{
#if defined(__SANITIZE_ADDRESS__)
    // Static, so the hooks go in once per process however many measurements are made. They stay in
    // afterwards; the flag decides whether they count.
    static const int installed =
        __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree);
    if (installed == 0)
        return -1;
    // The old maximum is cleared before counting is switched on, so no block from outside `work`
    // stays in the result.
    g_largestAllocation = 0;
    g_watchingAllocations = true;
    work();
    g_watchingAllocations = false;
    return static_cast<long long>(g_largestAllocation.load());
#else
    // The work is done in this build too, because the caller also checks what it produced,
    // whatever the allocations.
    work();
    return -1;
#endif
}

} // namespace

// A theme may give its screens any width. The pictures of a screen 10 000 000
// pixels wide (the theme page's and the style page's, of the theme page's
// sample, whose folder list is as wide as the screen) show what the desktop
// holds, and nothing drawn for them takes more memory than the picture shown.
TEST(StylePreview, APictureOfAScreenTenMillionWideTakesNoMoreMemoryThanItShows)
{
    SampleProject p;
    const CPMRThemeData *theme = p.doc->Workspace().m_Themes.FindTheme("Default");
    ASSERT_NE(theme, nullptr);
    const Size desktop = PreviewDesktopSize();
    // The expected size: the width cut to the desktop's and the height of 362 kept, plus the
    // frame.
    const QSize shown = WindowFramePainter::FramedSize({desktop.cx, 362});
    const struct
    {
        const char *picture;
        std::function<QSize(CPMRScreenBase &)> take;
    } rows[] = {
        {"the theme page's",
         [](CPMRScreenBase &screen) {
             // The window lives just for this call, so the size is returned by value. With no
             // picture the invalid QSize makes the comparison fail.
             CScreenPreviewWindow window;
             window.resize(300, 200);
             window.show();
             window.ShowScreen(&screen);
             return window.Current() != nullptr ? window.Current()->full.size() : QSize();
         }},
        {"the style page's",
         [](CPMRScreenBase &screen) { return renderScreenPicture(screen).size(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.picture);
        // "Select Shortcut Folder", the theme page's sample.
        const auto screen = CreateScreenOfType(115, 0);
        ASSERT_NE(screen, nullptr);
        CStyleData style = theme->m_style;
        // Uncut, a picture with 4 bytes a pixel would need 10 000 000 x 362 x 4 = 14 480 000 000
        // bytes, so one full-width buffer anywhere in the drawing is enough to break the limit
        // below.
        style.m_ScreenW = 10000000;
        style.m_ScreenH = 362;
        screen->SetStyle(style);
        QSize picture;
        const long long largest = largestAllocationDuring([&] { picture = row.take(*screen); });
        // Checked before the skip, so the size is tested in builds that cannot watch allocations
        // as well.
        EXPECT_EQ(picture, shown);
        if (largest < 0)
            GTEST_SKIP() << "allocations are watched only with AddressSanitizer";
        // Four bytes a pixel. For a shown picture of 1920 x 362 the limit would be 2 780 160
        // bytes. The width is widened first so that the product is not calculated in int.
        EXPECT_LE(largest, static_cast<long long>(shown.width()) * shown.height() * 4)
            << "the largest block, against the picture's own pixels";
    }
}

TEST(ScreenPropertiesPictures, AttributesAndStylePages)
{
    SampleProject p;
    CPMRScreenBase &screen = *p.before().front();
    // With the theme overridden the Style page is drawn with its rows enabled, whatever the sample
    // says.
    screen.SetOverrideProjTheme(1);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        // The stored pictures are compared with what the sheet looks like at this size, so
        // changing it means making them anew.
        sheet.resize(760, 520);
        Attributes *attributes = showPage<Attributes>(sheet);
        ASSERT_NE(attributes, nullptr);
        expectMatchesGolden(sheet.grab().toImage(), "screen_properties_attributes");
        auto *style = showPage<CScreenPropsStyle>(sheet);
        ASSERT_NE(style, nullptr);
        expectMatchesGolden(sheet.grab().toImage(), "screen_properties_style");
        clickCancel(sheet);
    });
    runScreenProperties(nullptr, *p.doc, screen, p.names());
    EXPECT_TRUE(driver.ran());
}

// Two sheets in turn, each with its own driver: a progress screen's Attributes page, then the
// theme's sheet with the sample's first screen in its preview.
TEST(ScreenPropertiesPictures, ProgressAttributesAndThemeProperties)
{
    ThemeProject p;
    CPMRScreenList &whileInstalling = p.doc->m_Content.Screens(ScreenPhase::WhileInstalling);
    ASSERT_FALSE(whileInstalling.empty());
    CPMRScreenBase &progress = *whileInstalling.front();
    ModalDialogDriver attributes([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        sheet.resize(760, 520);
        ASSERT_NE(showPage<Attributes>(sheet), nullptr);
        expectMatchesGolden(sheet.grab().toImage(), "screen_properties_progress_attributes");
        clickCancel(sheet);
    });
    // No names are passed: the sheet is cancelled, so the ID is not checked against others.
    runScreenProperties(nullptr, *p.doc, progress, {});
    EXPECT_TRUE(attributes.ran());

    ModalDialogDriver theme([&](QWidget &dialog) {
        auto *sheet = qobject_cast<CBWResizePropSheet *>(&dialog);
        ASSERT_NE(sheet, nullptr);
        sheet->resize(760, 520);
        auto *page = qobject_cast<CScreenPropsStyle *>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        // The side banner is chosen explicitly, so the picture does not depend on the banner the
        // sample starts with.
        page->BannerRadio(1)->click();
        expectMatchesGolden(sheet->grab().toImage(), "theme_properties");
        clickCancel(*sheet);
    });
    runThemeProperties(nullptr, *p.doc, p.theme, p.before().front().get());
    EXPECT_TRUE(theme.ran());
}

} // namespace

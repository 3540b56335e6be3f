// The Settings pages of the screens made of fixed controls as the author
// meets them in the Screen Properties sheet, with the pages the program
// registers: fields edited by keys and clicks, then OK checked against the
// screen, Cancel giving back both languages' texts; the switches enabling
// their fields; Browse and Import of the scrolling-text and licence pages.

// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/core/ScreenPageRules.h"
#include "desktop/screens/properties/core/fixed/FixedPageTable.h"
#include "desktop/screens/properties/core/fixed/FixedPageValues.h"
#include "desktop/screens/properties/core/packages/TextImport.h"
#include "desktop/screens/properties/fixed/CScreenPropsFixedPage.h"
#include "desktop/screens/properties/fixed/CScreenPropsScrollingText.h"
#include "desktop/screens/properties/fixed/FixedSettingsPages.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/shell/DesignApplication.h"
#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/SampleDocument.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace pm;
using namespace pm::test;

namespace {

// The previews the sheet asks for, with the body text each screen showed.
class RecordingPreview : public CScreenController
{
public:
    void Run(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
             std::string_view) override
    {
        for (const auto &screen : screens)
            bodies.push_back(screen->m_LanguageManager.GetMessage("IDS_CTRL_STATICTEXT_BODY"));
    }
    std::vector<std::string> bodies;
};

// The sample project open in a document, with the build tree's data folder,
// the designer's screen windows, a preview that shows nothing, and the
// program's fixed-type Settings pages installed as the program installs them.
struct SampleProject : SampleDocument
{
    SampleProject()
    {
        EXPECT_NE(testApplication(), nullptr);
        openSample();
        doc->Workspace().m_Preferences.m_TempFilesFolder = dir.file("temp");
        std::filesystem::create_directories(dir.file("temp"));
        addFixedSettingsPages(pages);
        addGerman();
    }

    // A new screen of the type in the project's languages and theme.
    std::unique_ptr<CPMRScreenBase> screenOf(int type)
    {
        std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(type, 0);
        EXPECT_NE(screen, nullptr) << type;
        if (!screen)
            return nullptr;
        screen->m_Name = "Screen" + std::to_string(type);
        screen->SyncLanguages(&doc->m_Content.m_Languages);
        doc->Workspace().m_Themes.ApplyTheme(screen.get(), nullptr);
        screen->m_LastPropertyPage = 0;
        return screen;
    }

    ScopedScreenProjectServices project{*doc};
    ScreenDisplayServices display;
    RecordingPreview preview;
    ScopedScreenController previewInstalled{preview};
    ScreenPropertyPages pages;
    ScopedScreenPropertyPages installed{pages};
};

CScreenPropsPropertySheet &sheetOf(QWidget &dialog)
{
    auto *sheet = qobject_cast<CScreenPropsPropertySheet *>(&dialog);
    EXPECT_NE(sheet, nullptr) << dialog.metaObject()->className();
    return *sheet;
}

// The Settings page, shown.
CScreenPropsFixedPage *settingsPage(CBWResizePropSheet &sheet)
{
    sheet.SetActivePage(0);
    return qobject_cast<CScreenPropsFixedPage *>(sheet.GetPage(0));
}

void clickOk(CBWResizePropSheet &sheet)
{
    sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
}

void clickCancel(CBWResizePropSheet &sheet)
{
    sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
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

std::string bytesOf(CPMRScreenBase &screen)
{
    MemoryFile image;
    Archive ar(image, Archive::Store);
    screen.Serialize(ar);
    return std::string(image.bytes());
}

// Types into an edit as the author does: focus, select all, the keys.
void typeInto(QWidget &edit, const QString &text)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
}

// A click on a check box or radio button where the author clicks: on its
// box, at its left.
void clickSwitch(QWidget &button)
{
    clickAsUser(button, QPoint(6, button.height() / 2));
}

QString fieldText(CScreenPropsFixedPage &page, int id)
{
    if (auto *line = qobject_cast<QLineEdit *>(page.Control(id)))
        return line->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(page.Control(id)))
        return text->toPlainText();
    return QStringLiteral("<no edit>");
}

void chooseLanguage(CScreenPropsFixedPage &page, const QString &name)
{
    CLanguageSelectorComboBox *languages = page.LanguageSelector();
    const int index = languages->findText(name);
    ASSERT_GE(index, 0);
    if (languages->currentIndex() == index)
        return;
    // By keyboard, the list closed: the texts shown are stored first.
    languages->setFocus();
    pressKey(*languages, index > languages->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(languages->currentIndex(), index);
}

bool isSwitch(const FixedBinding &row)
{
    return row.widget == FixedWidget::CheckBox || row.widget == FixedWidget::RadioPair;
}

std::vector<int> allTypes()
{
    std::vector<int> types = simpleFixedScreenTypes();
    for (int type : textFileScreenTypes())
        types.push_back(type);
    return types;
}

// Each type's page opens as the sheet's first tab with its help; every text
// typed in English and in German and every switch turned over reach the
// screen on OK, each text in its own language.
TEST(FixedPages, EachPageEditedThenOkReachesTheScreen)
{
    SampleProject p;
    for (int type : allTypes()) {
        SCOPED_TRACE(type);
        const FixedPageTable &table = *fixedPageTable(type);
        std::unique_ptr<CPMRScreenBase> screen = p.screenOf(type);
        ASSERT_NE(screen, nullptr);
        FixedPageValues before(table);
        std::vector<int> turned;
        CPMRLanguageMap english = *p.doc->m_Content.m_Languages.front();
        before.Load(*screen, &english);
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsFixedPage *page = settingsPage(sheet);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(sheet.TabControl()->tabText(0), QStringLiteral("Settings"));
            EXPECT_EQ(sheet.ActiveHelpKey(), screenTypePages(type).settingsTopic);
            EXPECT_EQ(qobject_cast<CScreenPropsScrollingText *>(page) != nullptr,
                      type == 105 || type == 125);
            chooseLanguage(*page, QStringLiteral("English"));
            // The switches others depend on last, so that their dependants
            // can still be clicked.
            for (const bool dependants : {true, false}) {
                for (const FixedBinding &row : table.bindings) {
                    if (!isSwitch(row) || (row.enabledBy != 0) != dependants)
                        continue;
                    const int id = before.Switch(row.id) == 0 && row.secondId ? row.secondId
                                                                               : row.id;
                    QWidget *button = page->Control(id);
                    ASSERT_NE(button, nullptr) << row.id;
                    if (!button->isEnabled())
                        continue;
                    clickSwitch(*button);
                    turned.push_back(row.id);
                }
            }
            for (const FixedBinding &row : table.bindings) {
                if (row.target == FixedTarget::Message || row.widget == FixedWidget::Line) {
                    QWidget *edit = page->Control(row.id);
                    ASSERT_NE(edit, nullptr) << row.id;
                    if (!edit->isEnabled())
                        continue;
                    typeInto(*edit, QStringLiteral("E%1").arg(row.id));
                }
            }
            chooseLanguage(*page, QStringLiteral("German"));
            for (const FixedBinding &row : table.bindings) {
                if (row.target == FixedTarget::Message && page->Control(row.id)->isEnabled())
                    typeInto(*page->Control(row.id), QStringLiteral("D%1").arg(row.id));
            }
            clickOk(sheet);
        });
        EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, {}));
        EXPECT_TRUE(driver.ran());
        FixedPageValues after(table);
        after.Load(*screen, &english);
        for (const FixedBinding &row : table.bindings) {
            if (std::find(turned.begin(), turned.end(), row.id) != turned.end()) {
                EXPECT_EQ(after.Switch(row.id), 1 - before.Switch(row.id)) << row.id;
            } else if (isSwitch(row)) {
                EXPECT_EQ(after.Switch(row.id), before.Switch(row.id)) << row.id;
            }
            if (row.target == FixedTarget::ScreenField && row.widget == FixedWidget::Line) {
                EXPECT_EQ(after.Text(row.id), "E" + std::to_string(row.id));
            }
            if (row.target != FixedTarget::Message)
                continue;
            // A text whose switch was turned off was left as it stood.
            const bool typed = after.IsEnabled(row.id);
            EXPECT_EQ(message(*screen, "English", row.messageId),
                      typed ? "E" + std::to_string(row.id) : textForScreen(before.Text(row.id)))
                << row.id;
            if (typed) {
                EXPECT_EQ(message(*screen, "German", row.messageId), "D" + std::to_string(row.id))
                    << row.id;
            }
        }
    }
}

// Cancel after texts typed in both languages and switches turned over gives
// the screen back byte for byte, the page it was left on aside.
TEST(FixedPages, CancelGivesBackBothLanguagesTexts)
{
    SampleProject p;
    for (int type : allTypes()) {
        SCOPED_TRACE(type);
        const FixedPageTable &table = *fixedPageTable(type);
        std::unique_ptr<CPMRScreenBase> screen = p.screenOf(type);
        ASSERT_NE(screen, nullptr);
        const std::string before = bytesOf(*screen);
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsFixedPage *page = settingsPage(sheet);
            ASSERT_NE(page, nullptr);
            for (const char *language : {"English", "German"}) {
                chooseLanguage(*page, QString::fromLatin1(language));
                for (const FixedBinding &row : table.bindings) {
                    if (row.target == FixedTarget::Message && page->Control(row.id)->isEnabled())
                        typeInto(*page->Control(row.id), QString::fromLatin1(language));
                }
            }
            for (const FixedBinding &row : table.bindings) {
                if (row.widget == FixedWidget::CheckBox)
                    qobject_cast<QAbstractButton *>(page->Control(row.id))->click();
            }
            // Written into the screen while the sheet is open.
            sheet.SetActivePage(1);
            clickCancel(sheet);
        });
        EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, *screen, {}));
        EXPECT_TRUE(driver.ran());
        screen->m_LastPropertyPage = 0;
        EXPECT_TRUE(bytesOf(*screen) == before) << "not as it was";
    }
}

// The enabling switches write the page into the screen before they enable
// or disable their fields; the dependants follow them from the start.
TEST(FixedPages, SwitchesSaveFirstAndEnableTheirFields)
{
    SampleProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screenOf(100);
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsFixedPage *page = settingsPage(sheet);
        ASSERT_NE(page, nullptr);
        chooseLanguage(*page, QStringLiteral("English"));
        EXPECT_TRUE(page->Control(1496)->isEnabled());
        typeInto(*page->Control(1084), QStringLiteral("Typed body"));
        typeInto(*page->Control(1496), QStringLiteral("Typed heading"));
        clickSwitch(*page->Control(1012));
        EXPECT_EQ(message(*screen, "English", "IDS_CTRL_STATICTEXT_BODY"), "Typed body")
            << "saved before the enabling";
        EXPECT_EQ(screen->FindControlById(300)->m_Visible, 0);
        EXPECT_FALSE(page->Control(1496)->isEnabled());
        EXPECT_EQ(fieldText(*page, 1496), QStringLiteral("Typed heading"));
        // Preview shows what was typed since.
        typeInto(*page->Control(1084), QStringLiteral("Previewed body"));
        sheet.findChild<QPushButton *>(QStringLiteral("Preview"))->click();
        ASSERT_EQ(p.preview.bodies.size(), 1u);
        EXPECT_EQ(p.preview.bodies.front(), "Previewed body");
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, {}));
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(message(*screen, "English", "IDS_CTRL_HEADINGTEXT_BODY"), "Typed heading");

    // Scrolling text: the source decides which of path and text is edited;
    // both keep their values.
    std::unique_ptr<CPMRScreenBase> scrolling = p.screenOf(105);
    ModalDialogDriver source([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsFixedPage *page = settingsPage(sheet);
        ASSERT_NE(page, nullptr);
        chooseLanguage(*page, QStringLiteral("English"));
        qobject_cast<QAbstractButton *>(page->Control(1544))->click();
        typeInto(*page->Control(1084), QStringLiteral("Typed text"));
        clickSwitch(*page->Control(1543));
        for (int id : {1545, 1047})
            EXPECT_TRUE(page->Control(id)->isEnabled()) << id;
        for (int id : {1084, 1009})
            EXPECT_FALSE(page->Control(id)->isEnabled()) << id;
        EXPECT_EQ(message(*scrolling, "English", "IDS_CTRL_SCROLLTEXT_BODY"), "Typed text");
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *scrolling, {}));
    auto *text = dynamic_cast<CPMRCtrlScrollingText *>(scrolling->FindControlById(400));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_SpecifyType, 0);
    EXPECT_EQ(message(*scrolling, "English", "IDS_CTRL_SCROLLTEXT_BODY"), "Typed text");
}

// With the per-user and all-users choice switched off, its two texts start
// disabled, as the check box shows; the default folder completes from the
// project's destination folders.
TEST(FixedPages, ShortcutFolderTextsStartAsTheCheckBoxShows)
{
    SampleProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screenOf(115);
    for (int id : {600, 601}) {
        screen->FindControlById(id)->m_Visible = 0;
        screen->FindControlById(id)->m_Enabled = 0;
    }
    std::vector<std::string> folders;
    p.doc->GetDestinationFolderList(folders);
    ASSERT_FALSE(folders.empty());
    ModalDialogDriver driver([&](QWidget &dialog) {
        CScreenPropsPropertySheet &sheet = sheetOf(dialog);
        CScreenPropsFixedPage *page = settingsPage(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(qobject_cast<QAbstractButton *>(page->Control(1012))->isChecked());
        for (int id : {1006, 1007}) {
            EXPECT_FALSE(page->Control(id)->isEnabled()) << id;
            EXPECT_FALSE(page->Label(id)->isEnabled()) << id;
        }
        clickSwitch(*page->Control(1012));
        for (int id : {1006, 1007})
            EXPECT_TRUE(page->Control(id)->isEnabled()) << id;
        auto *folder = qobject_cast<CPMREdit *>(page->Control(1002));
        ASSERT_NE(folder, nullptr);
        ASSERT_NE(folder->completer(), nullptr);
        auto *offered = qobject_cast<QStringListModel *>(folder->completer()->model());
        ASSERT_NE(offered, nullptr);
        for (const std::string &entry : folders)
            EXPECT_TRUE(offered->stringList().contains(QString::fromStdString(entry))) << entry;
        clickOk(sheet);
    });
    EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, {}));
    EXPECT_TRUE(driver.ran());
    for (int id : {600, 601}) {
        EXPECT_EQ(screen->FindControlById(id)->m_Visible, 1) << id;
        EXPECT_EQ(screen->FindControlById(id)->m_Enabled, 1) << id;
    }
}

// What the file dialog of Browse or Import offered, and the file chosen in
// it (none: Cancel).
struct FileChoice
{
    std::string chosen;
    QStringList filters;
    QString folder;
    std::unique_ptr<ModalDialogDriver> next;
    std::function<void(QWidget &)> afterwards;
};

std::function<void(QWidget &)> answerFileDialog(FileChoice &choice)
{
    return [&choice](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
        choice.filters = files->nameFilters();
        choice.folder = files->directory().absolutePath();
        if (choice.afterwards)
            choice.next = std::make_unique<ModalDialogDriver>(choice.afterwards);
        if (choice.chosen.empty()) {
            files->reject();
            return;
        }
        pm::test::selectFileAsUser(*files, QString::fromStdString(choice.chosen));
        static_cast<QDialog *>(files)->accept();
    };
}

// The sheet's scrolling-text or licence page showing the German text, given
// now (the page's Import is then enabled).
CScreenPropsScrollingText *germanTextGivenNow(CScreenPropsPropertySheet &sheet)
{
    auto *page = qobject_cast<CScreenPropsScrollingText *>(settingsPage(sheet));
    if (page != nullptr) {
        chooseLanguage(*page, QStringLiteral("German"));
        clickSwitch(*page->Control(1541));
        clickSwitch(*page->Control(1544));
    }
    return page;
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Import reads the file whole in its encoding (UTF-16 with its mark; a
// zero byte inside, which a text cannot hold, is left out and what follows
// it kept) into the text of the language shown, and only there; a
// file over 10 MB is refused with the reason, the text left as it was.
TEST(FixedPages, ImportReadsTheWholeFileInItsEncoding)
{
    SampleProject p;
    const std::string utf16 = p.dir.file("utf16.txt");
    // "Grüße" and "zwei" on two lines, UTF-16LE with its byte-order mark.
    writeFile(utf16, std::string("\xFF\xFEG\0r\0\xFC\0\xDF\0""e\0\r\0\n\0z\0w\0""e\0i\0", 24));
    const std::string zero = p.dir.file("zero.txt");
    writeFile(zero, std::string("before\0after", 12));
    const std::string large = p.dir.file("large.txt");
    writeFile(large, std::string(kTextImportLimit + 1, 'x'));

    for (int type : textFileScreenTypes()) {
        SCOPED_TRACE(type);
        std::unique_ptr<CPMRScreenBase> screen = p.screenOf(type);
        const std::string english = message(*screen, "English", "IDS_CTRL_SCROLLTEXT_BODY");
        QString refusal;
        QString caption;
        FileChoice first;
        first.chosen = utf16;
        FileChoice second;
        second.chosen = zero;
        FileChoice third;
        third.chosen = large;
        FileChoice cancelled;
        third.afterwards = [&](QWidget &box) {
            auto *shown = qobject_cast<QMessageBox *>(&box);
            ASSERT_NE(shown, nullptr);
            refusal = shown->text();
            caption = shown->windowTitle();
            EXPECT_EQ(shown->icon(), QMessageBox::Critical);
            EXPECT_TRUE(clickButton(box, QStringLiteral("OK")));
        };
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsScrollingText *page = germanTextGivenNow(sheet);
            ASSERT_NE(page, nullptr);
            QWidget &import = *page->Control(CScreenPropsScrollingText::kImportId);
            ASSERT_TRUE(import.isEnabled());
            {
                ModalDialogDriver files(answerFileDialog(first));
                clickAsUser(import);
                EXPECT_TRUE(files.ran());
            }
            EXPECT_EQ(fieldText(*page, 1084), QString::fromUtf8("Grüße\nzwei"));
            EXPECT_EQ(message(*screen, "German", "IDS_CTRL_SCROLLTEXT_BODY"),
                      "Grüße\r\nzwei");
            {
                ModalDialogDriver files(answerFileDialog(second));
                clickAsUser(import);
            }
            EXPECT_EQ(message(*screen, "German", "IDS_CTRL_SCROLLTEXT_BODY"), "beforeafter");
            {
                ModalDialogDriver files(answerFileDialog(third));
                clickAsUser(import);
                EXPECT_TRUE(third.next && third.next->ran());
            }
            EXPECT_EQ(fieldText(*page, 1084), QStringLiteral("beforeafter")) << "kept";
            {
                ModalDialogDriver files(answerFileDialog(cancelled));
                clickAsUser(import);
            }
            clickOk(sheet);
        });
        EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, {}));
        EXPECT_TRUE(driver.ran());
        // The licence text is text whatever its type; the scrolling text
        // offers HTML first when it is HTML.
        ASSERT_FALSE(first.filters.isEmpty());
        EXPECT_EQ(first.filters.front().startsWith(QStringLiteral("HTML Files")), type == 105);
        EXPECT_EQ(refusal, QString::fromStdString("Error: The specified file: '" + large +
                                                  "' is to large to read."));
        EXPECT_EQ(caption, QStringLiteral("Error"));
        EXPECT_EQ(message(*screen, "German", "IDS_CTRL_SCROLLTEXT_BODY"), "beforeafter");
        EXPECT_EQ(message(*screen, "English", "IDS_CTRL_SCROLLTEXT_BODY"), english)
            << "only the language shown";
    }
}

// A team file that is another member's link to the author's private text is
// not imported: the page's error names the link and its owner, and nothing
// of the private text reaches the screen. The author's own link to the same
// text is imported as the text.
TEST(FixedPages, AnImportThroughAnotherUsersLinkIsRefusedNamingIt)
{
    SampleProject p;
    LinkedPrivateFile linked;
    std::string why;
    if (!linkPrivateFileIntoTeamFolder(p.dir.path(), "Terms.txt", "the author's private terms",
                                       linked, why))
        GTEST_SKIP() << why;
    for (int type : textFileScreenTypes()) {
        SCOPED_TRACE(type);
        std::unique_ptr<CPMRScreenBase> screen = p.screenOf(type);
        const std::string before = message(*screen, "German", "IDS_CTRL_SCROLLTEXT_BODY");
        QString refusal;
        std::string whileRefused;
        FileChoice others;
        others.chosen = linked.othersLink;
        others.afterwards = [&](QWidget &box) {
            auto *shown = qobject_cast<QMessageBox *>(&box);
            ASSERT_NE(shown, nullptr);
            refusal = shown->text();
            EXPECT_TRUE(clickButton(box, QStringLiteral("OK")));
        };
        FileChoice own;
        own.chosen = linked.ownLink;
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsScrollingText *page = germanTextGivenNow(sheet);
            ASSERT_NE(page, nullptr);
            QWidget &import = *page->Control(CScreenPropsScrollingText::kImportId);
            {
                ModalDialogDriver files(answerFileDialog(others));
                clickAsUser(import);
                EXPECT_TRUE(others.next && others.next->ran());
            }
            whileRefused = message(*screen, "German", "IDS_CTRL_SCROLLTEXT_BODY");
            EXPECT_EQ(fieldText(*page, 1084).toStdString().find("private"), std::string::npos);
            {
                ModalDialogDriver files(answerFileDialog(own));
                clickAsUser(import);
                EXPECT_TRUE(files.ran());
            }
            clickOk(sheet);
        });
        EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, {}));
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(refusal.toStdString(), "Error: The specified file: '" + linked.othersLink +
                                             "' could not be opened (" + linked.refusal + ").");
        EXPECT_EQ(whileRefused, before) << "nothing of the private text";
        EXPECT_EQ(message(*screen, "German", "IDS_CTRL_SCROLLTEXT_BODY"),
                  "the author's private terms")
            << "the author's own link is followed";
    }
}

// Browse starts in the folder of the path with the project's variables
// expanded, and stores the chosen file's path in the language shown.
TEST(FixedPages, BrowseStartsInTheFolderOfTheExpandedPath)
{
    SampleProject p;
    const std::string docs = p.dir.file("project/Docs");
    std::filesystem::create_directories(docs);
    writeFile(docs + "/License.txt", "Terms");
    writeFile(docs + "/Other.htm", "<p>Other</p>");
    for (int type : textFileScreenTypes()) {
        SCOPED_TRACE(type);
        std::unique_ptr<CPMRScreenBase> screen = p.screenOf(type);
        FileChoice choice;
        choice.chosen = docs + "/Other.htm";
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            CScreenPropsFixedPage *page = settingsPage(sheet);
            ASSERT_NE(page, nullptr);
            chooseLanguage(*page, QStringLiteral("English"));
            clickSwitch(*page->Control(1541));
            clickSwitch(*page->Control(1543));
            typeInto(*page->Control(1545), QStringLiteral("#PROJECTFILEDIR#\\Docs\\License.txt"));
            ModalDialogDriver files(answerFileDialog(choice));
            clickAsUser(*page->Control(CScreenPropsScrollingText::kBrowseId));
            EXPECT_TRUE(files.ran());
            clickOk(sheet);
        });
        EXPECT_TRUE(runScreenProperties(nullptr, *p.doc, *screen, {}));
        EXPECT_TRUE(driver.ran());
        EXPECT_TRUE(std::filesystem::equivalent(choice.folder.toStdString(), docs))
            << choice.folder.toStdString();
        ASSERT_FALSE(choice.filters.isEmpty());
        EXPECT_TRUE(choice.filters.front().startsWith(QStringLiteral("HTML Files")));
        EXPECT_EQ(message(*screen, "English", "IDS_CTRL_SCROLLTEXT_FILE"), docs + "/Other.htm");
    }
}

// The pictures of the pages as the author first sees them.
TEST(FixedPages, EachPageLooksAsItShould)
{
    SampleProject p;
    for (int type : allTypes()) {
        SCOPED_TRACE(type);
        std::unique_ptr<CPMRScreenBase> screen = p.screenOf(type);
        ModalDialogDriver driver([&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            sheet.resize(760, 520);
            ASSERT_NE(settingsPage(sheet), nullptr);
            chooseLanguage(*settingsPage(sheet), QStringLiteral("English"));
            expectMatchesGolden(grabActive(sheet), "fixed_page_" + std::to_string(type));
            clickCancel(sheet);
        });
        EXPECT_FALSE(runScreenProperties(nullptr, *p.doc, *screen, {}));
        EXPECT_TRUE(driver.ran());
    }
}

} // namespace

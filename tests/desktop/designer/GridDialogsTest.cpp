// The dialogs the property grids open from their in-place editors, as the
// author meets them in the designer's own windows over the sample project:
// each kind of "..." and drop-down button through its real sheet, answered
// through the modal-dialog driver, and what the author chose in the saved
// project. Messages are the program's real message boxes.

// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "program/CommandTable.h"
#include "desktop/common/controls/CSpellCheckEdit.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/dialogs/CBWFontDialog.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CMLTextEditDlg.h"
#include "desktop/common/dialogs/CVarListDlg.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/grid/PropertyGridItem.h"
#include "desktop/common/interaction/QtUserInteraction.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/DesignerEditServices.h"
#include "desktop/designer/PreferencesCommand.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/preferences/CBWEditListBox.h"
#include "desktop/preferences/CSAPrefsDialog.h"
#include "desktop/preferences/CSAPrefsSubDlg.h"
#include "desktop/preferences/core/PreferenceRules.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/CScreenPropsStyle.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/core/StyleItemTable.h"
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/actions/CBWActionSettingsGrid.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/settings/appearance/CImagePreviewFileDlg.h"
#include "desktop/settings/project/CGenDesignSessionVariablesPg.h"
#include "desktop/settings/scripts/CScriptPage.h"
#include "document/CDesignDoc.h"
#include "document/DataFolders.h"
#include "foundation/records/BWEvent.h"
#include "foundation/records/BWFont.h"
#include "project/screens/drawing/CStyleData.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenListXml.h"
#include "project/screens/screens/ScreenProjectServices.h"

#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/SampleDocument.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using pm::test::ModalDialogDriver;

// The designer's main window over a copy of the sample project, with the
// program's own sheet pages, message boxes and edit services.
struct Designer : pm::test::SampleDocument
{
    Designer()
    {
        EXPECT_NE(pm::test::testApplication(), nullptr);
        pm::useDesignerIcons();
        openSample();
        doc->SetModifiedFlag(false);
        frame = std::make_unique<CMainFrame>(
            CMainFrame::Environment{*doc, profile, dir.file("cmdbars.dat")});
        pm::installSheetPages(frame->Sheets());
        preferences = std::make_unique<pm::PreferencesCommand>(
            *frame, *doc, profile, [](int) {}, clock);
        preferences->install();
        frame->UpdateCommandStates();
        ui.setParentWindow(frame.get());
        frame->resize(1000, 700);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get(), pm::test::kEventGuardMs));
    }

    // The project saved to a file of its own and opened again.
    std::unique_ptr<CDesignDoc> savedAndOpened(const char *name)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(doc->OnSaveDocument(pm::HostPath::fromNative(path)).ok());
        auto opened = std::make_unique<CDesignDoc>(CDesignDoc::Environment{app, folders});
        EXPECT_TRUE(opened->OnOpenDocument(pm::HostPath::fromNative(path)).ok());
        return opened;
    }

    pm::QtUserInteraction ui;
    pm::ScopedUserInteraction uiScope{ui};
    pm::IniSettingsProfile profile{dir.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> windowProfile{profile};
    pm::DesignerEditServices services{*doc};
    pm::ScopedEditServices servicesScope{services};
    pm::ScopedScreenProjectServices screenServices{*doc};
    pm::ScreenDisplayServices display;
    pm::FixedClock clock{1700000000};
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<pm::PreferencesCommand> preferences;
};

// Runs a window from `open` and acts on it while it is up, as `Window`.
template <class Window>
void answer(const std::function<void(Window &)> &act, const std::function<void()> &open)
{
    bool ran = false;
    ModalDialogDriver driver(
        [&](QWidget &shown) {
            auto *window = qobject_cast<Window *>(&shown);
            ASSERT_NE(window, nullptr) << shown.metaObject()->className();
            ran = true;
            act(*window);
        },
        120000);
    open();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(driver.timedOut());
}

// Opens the row's in-place editor as the author does, with the focus in it,
// and presses its "..." or drop-down button.
void pressTheRowsButton(pm::PropertyGrid &grid, pm::PropertyGridItem &item)
{
    item.Select();
    QWidget *editor = grid.GetInplaceEditor();
    ASSERT_NE(editor, nullptr) << item.GetCaption();
    editor->setFocus();
    pm::test::processPendingEvents();
    const auto buttons = editor->findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), 1) << item.GetCaption();
    pm::test::clickAsUser(*buttons.front());
}

CScriptPage *scriptPageOf(CBWResizePropSheet &sheet)
{
    return qobject_cast<CScriptPage *>(sheet.GetPage(sheet.GetActiveIndex()));
}

// Project > Actions, `line` as the On Startup script with the caret in its
// call, Edit > Action Properties (Ctrl+E): `act` acts on its grid; then OK in
// both windows.
void editActionProperties(Designer &t, const std::string &line,
                          const std::function<void(CBWActionSettingsGrid &)> &act)
{
    answer<CBWResizePropSheet>(
        [&](CBWResizePropSheet &sheet) {
            CScriptPage *page = scriptPageOf(sheet);
            ASSERT_NE(page, nullptr);
            CBWCodeEditorWnd *code = page->Panel().CodeControl();
            code->SetText(line);
            code->SetCaret(0, 3);
            code->setFocus();
            answer<QDialog>(
                [&](QDialog &properties) {
                    auto *grid = properties.findChild<CBWActionSettingsGrid *>();
                    ASSERT_NE(grid, nullptr);
                    act(*grid);
                    EXPECT_TRUE(pm::test::clickButton(properties, QStringLiteral("OK")));
                },
                [&] { pm::test::pressKey(*code, Qt::Key_E, Qt::ControlModifier); });
            EXPECT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
        },
        [&] { t.frame->action(pm::ID_ACTIONS)->trigger(); });
}

std::string onStartup(CDesignDoc &doc)
{
    const CBWEvent *event = doc.m_Content.m_ProjectData.FindEvent("On Startup");
    return event ? event->m_script : "<no event>";
}

// A dictionary listed in the preferences that cannot be opened (a text file
// named as one) is told once, naming it and why, when the action's text is
// edited in the text editor; the editor works without it and the text reaches
// the action. The warning runs its own event loop while the grid's in-place
// editor has lost the focus to it: nothing the text editor needs may go with
// that editor.
TEST(GridDialogs, ABadDictionaryIsToldOnceAndTheTextEditorStillEditsTheAction)
{
    Designer t;
    const std::string bad = t.dir.file("dictionaries/en_GB.dic");
    std::filesystem::create_directories(t.dir.file("dictionaries"));
    pm::test::writeBytes(bad, "These words are no dictionary.\n");

    // Edit > Preferences > Spell Checker > Dictionary Paths: the file, OK.
    answer<CSAPrefsDialog>(
        [&](CSAPrefsDialog &dialog) {
            ASSERT_TRUE(dialog.ShowPage(pm::PrefsSpellChecker));
            auto *paths = dialog.Page(pm::PrefsSpellChecker)
                              ->findChild<CBWEditListBox *>(QStringLiteral("Dictionary"));
            ASSERT_NE(paths, nullptr);
            paths->AddItem(QString::fromStdString(bad));
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
        },
        [&] { t.frame->action(pm::ID_PREFERENCES)->trigger(); });
    ASSERT_EQ(t.doc->Workspace().m_Preferences.m_Dictionaries, std::vector<std::string>{bad});

    std::vector<std::pair<std::string, std::string>> warnings;
    std::unique_ptr<ModalDialogDriver> editor;
    bool edited = false;
    editActionProperties(t, "Dialog.Message(\"T\", \"Hello\");", [&](CBWActionSettingsGrid &grid) {
        pm::PropertyGridItem *text = grid.FindItem("Text");
        ASSERT_NE(text, nullptr);
        // The text editor comes up, and over it the warning.
        ModalDialogDriver warning(
            [&](QWidget &box) {
                auto *message = qobject_cast<QMessageBox *>(&box);
                ASSERT_NE(message, nullptr) << box.metaObject()->className();
                warnings.emplace_back(message->text().toStdString(),
                                      message->windowTitle().toStdString());
                // Once the warning is answered, the text editor below it.
                editor = std::make_unique<ModalDialogDriver>(
                    [&](QWidget &window) {
                        auto *dialog = qobject_cast<CMLTextEditDlg *>(&window);
                        ASSERT_NE(dialog, nullptr) << window.metaObject()->className();
                        EXPECT_EQ(dialog->parentWidget(), nullptr) << "a window of its own";
                        EXPECT_EQ(dialog->Edit()->toPlainText(), QStringLiteral("Hello"));
                        dialog->Edit()->setFocus();
                        dialog->Edit()->selectAll();
                        pm::test::typeAsUser(*dialog->Edit(), QStringLiteral("Hello, world"));
                        edited = pm::test::clickButton(*dialog, QStringLiteral("OK"));
                    },
                    120000);
                EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
            },
            120000);
        pressTheRowsButton(grid, *text);
        EXPECT_TRUE(warning.ran());
        EXPECT_EQ(text->GetValue(), "\"Hello, world\"");
    });
    EXPECT_TRUE(edited);
    EXPECT_EQ(warnings, (std::vector<std::pair<std::string, std::string>>{
                            {"Specified dictionary file is not a valid LEX dictionary.", bad}}))
        << "told once, naming the dictionary";
    EXPECT_EQ(onStartup(*t.doc), "Dialog.Message(\"T\", \"Hello, world\");");
}

// An action of the test's own whose argument is a file of the project, for
// the file-reference button.
constexpr const char *kFixtureActions =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ActionTemplates><Action>"
    "<Name>Fixture.Open</Name><Description>Opens a file.</Description>"
    "<ReturnValueType>nil</ReturnValueType><Arguments><Arg><Name>Path</Name>"
    "<Description>The file.</Description><Type>string</Type><Default></Default>"
    "<Required>1</Required><EasyMode><Default>\"\"</Default><DataType>file</DataType>"
    "<Constraints>none</Constraints></EasyMode></Arg></Arguments></Action>"
    "</ActionTemplates>\n";

CPMRScreenBase &firstScreen(CDesignDoc &doc)
{
    return *doc.m_Content.Screens(pm::ScreenPhase::BeforeInstalling).front();
}

std::vector<std::string> screenNames(CDesignDoc &doc)
{
    std::vector<std::string> names;
    for (const auto &screen : doc.m_Content.Screens(pm::ScreenPhase::BeforeInstalling))
        names.push_back(screen->m_Name);
    return names;
}

// Screen Properties of the first screen > Style, the project's theme
// overridden and the row's switch on: `act` acts on the page; then OK.
void editScreenStyle(Designer &t, const std::function<void(CScreenPropsStyle &)> &act)
{
    CPMRScreenBase &screen = firstScreen(*t.doc);
    answer<CScreenPropsPropertySheet>(
        [&](CScreenPropsPropertySheet &sheet) {
            CScreenPropsStyle *page = nullptr;
            for (int i = 0; i < sheet.GetPageCount() && !page; ++i) {
                page = qobject_cast<CScreenPropsStyle *>(sheet.GetPage(i));
                if (page)
                    sheet.SetActivePage(i);
            }
            ASSERT_NE(page, nullptr);
            pm::test::processPendingEvents();
            if (!page->OverrideCheck()->isChecked())
                page->OverrideCheck()->click();
            for (int on : {pm::style_items::kUseCustomColors, pm::style_items::kUseCustomFonts}) {
                page->Item(on)->OnValueChanged("True");
                page->Item(on)->Expand();
            }
            act(*page);
            sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
        },
        [&] { runScreenProperties(t.frame.get(), *t.doc, screen, screenNames(*t.doc)); });
}

// Project > Session Variables: `act` acts on the page's grid; then OK.
void editSessionVariables(Designer &t, const std::function<void(pm::PropertyGrid &)> &act)
{
    answer<CBWResizePropSheet>(
        [&](CBWResizePropSheet &sheet) {
            auto *page =
                qobject_cast<CGenDesignSessionVariablesPg *>(sheet.GetPage(sheet.GetActiveIndex()));
            ASSERT_NE(page, nullptr);
            pm::test::processPendingEvents();
            act(*page->Grid());
            EXPECT_TRUE(pm::test::clickButton(sheet, QStringLiteral("OK")));
        },
        [&] { t.frame->action(pm::ID_SESSION_VARIABLES)->trigger(); });
}

// Every kind of grid row with a button, each through the sheet that shows it:
// the dialog the button opens is answered, and what was chosen is in the
// project and in the project saved and opened again; Cancel changes nothing.
// The dialogs take the focus from the row's in-place editor while they run.
TEST(GridDialogs, EachButtonsChoiceReachesTheProjectAndItsFile)
{
    Designer t;
    const std::string picture = t.dir.file("banner.png");
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(picture)));
    const std::string actions = t.folders.GetFolderPath(pm::datafolders::ActionsFolder);
    pm::test::writeBytes(actions + "/Fixture.xml", kFixtureActions);
    ASSERT_TRUE(t.doc->Workspace().m_ActionTemplates.LoadFolder(actions));

    using Read = std::function<std::string(CDesignDoc &)>;
    const Read bodyColour = [](CDesignDoc &doc) {
        return std::to_string(firstScreen(doc).GetStyle().m_colors[CStyleData::BDYBG]);
    };
    const Read headingFont = [](CDesignDoc &doc) {
        const CBWFont &font = firstScreen(doc).GetStyle().GetFont(CStyleData::HeadingFont);
        return std::to_string(font.m_height) + " " + std::to_string(font.m_weight);
    };
    const Read topBanner = [](CDesignDoc &doc) {
        return std::filesystem::path(firstScreen(doc).GetStyle().m_TBIMG).filename().string();
    };
    const Read script = [](CDesignDoc &doc) { return onStartup(doc); };
    const Read productName = [](CDesignDoc &doc) {
        return doc.m_Content.m_SessionVars.GetValue("%ProductName%");
    };

    const struct
    {
        const char *row;
        int styleItem;         // a row of the Style page, or
        const char *action;    // a call whose row Action Properties shows, or
        const char *argument;  // (without a call) a session variable, whose
                               // editor inserts a variable (Ctrl+B)
        std::function<void(QWidget &)> choose;
        Read read;
        std::string expected;  // empty: as before
    } rows[] = {
        {"colour: the drop-down's colour dialog", 3, nullptr, nullptr,
         [](QWidget &dialog) {
             auto *colors = qobject_cast<QColorDialog *>(&dialog);
             ASSERT_NE(colors, nullptr) << dialog.metaObject()->className();
             colors->setCurrentColor(QColor(0x12, 0x34, 0x56));
             static_cast<QDialog *>(colors)->accept();
         },
         bodyColour, std::to_string(0x563412)},
        {"font: the font dialog", 19, nullptr, nullptr,
         [](QWidget &dialog) {
             auto *fonts = qobject_cast<CBWFontDialog *>(&dialog);
             ASSERT_NE(fonts, nullptr) << dialog.metaObject()->className();
             fonts->setCurrentFont(QFont(fonts->currentFont().family(), 14, QFont::Bold));
             EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
         },
         headingFont, "-19 700"},
        {"image: Cancel in the image dialog", pm::style_items::kTopBannerImage, nullptr, nullptr,
         [](QWidget &dialog) {
             ASSERT_NE(qobject_cast<CImagePreviewFileDlg *>(&dialog), nullptr)
                 << dialog.metaObject()->className();
             static_cast<QDialog &>(dialog).reject();
         },
         topBanner, ""},
        {"image: a picture chosen in the image dialog", pm::style_items::kTopBannerImage, nullptr,
         nullptr,
         [&](QWidget &dialog) {
             auto *chooser = qobject_cast<CImagePreviewFileDlg *>(&dialog);
             ASSERT_NE(chooser, nullptr) << dialog.metaObject()->className();
             pm::test::selectFileAsUser(*chooser, QString::fromStdString(picture));
             static_cast<QDialog *>(chooser)->accept();
         },
         topBanner, "banner.png"},
        {"multi-line text: Cancel in the text editor", 0, "Dialog.Message(\"T\", \"Hello\");",
         "Text",
         [](QWidget &dialog) {
             auto *text = qobject_cast<CMLTextEditDlg *>(&dialog);
             ASSERT_NE(text, nullptr) << dialog.metaObject()->className();
             text->Edit()->setPlainText(QStringLiteral("Dropped"));
             EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
         },
         script, "Dialog.Message(\"T\", \"Hello\");"},
        {"multi-line text: the text editor", 0, "Dialog.Message(\"T\", \"Hello\");", "Text",
         [](QWidget &dialog) {
             auto *text = qobject_cast<CMLTextEditDlg *>(&dialog);
             ASSERT_NE(text, nullptr) << dialog.metaObject()->className();
             text->Edit()->setPlainText(QStringLiteral("Two\nlines"));
             EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
         },
         script, "Dialog.Message(\"T\", \"Two\\r\\nlines\");"},
        {"file reference: Insert File Reference", 0, "Fixture.Open(\"\");", "Path",
         [](QWidget &dialog) {
             auto *references = qobject_cast<CInsertFileReferenceDlg *>(&dialog);
             ASSERT_NE(references, nullptr) << dialog.metaObject()->className();
             ASSERT_GT(references->List()->count(), 0);
             references->List()->setCurrentRow(0);
             EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
         },
         script, ""},
        {"session variable: the editor's Insert Variable", 0, nullptr, "%ProductName%",
         [](QWidget &dialog) {
             auto *names = qobject_cast<CVarListDlg *>(&dialog);
             ASSERT_NE(names, nullptr) << dialog.metaObject()->className();
             const auto found = names->List()->findItems(QStringLiteral("%AppFolder%"),
                                                         Qt::MatchExactly);
             ASSERT_EQ(found.size(), 1);
             names->List()->setCurrentItem(found.front());
             EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
         },
         productName, "%AppFolder%"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        const std::string before = row.read(*t.doc);
        bool chose = false;
        const auto press = [&](pm::PropertyGrid &grid, pm::PropertyGridItem &item) {
            ModalDialogDriver dialog(
                [&](QWidget &shown) {
                    chose = true;
                    row.choose(shown);
                },
                120000);
            pressTheRowsButton(grid, item);
            EXPECT_TRUE(dialog.ran());
            // The row's editor, still open, shows the row's value.
            auto *editor = qobject_cast<QLineEdit *>(grid.GetInplaceEditor());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text().toStdString(), item.GetValue());
        };
        if (!row.action && row.argument) {
            editSessionVariables(t, [&](pm::PropertyGrid &grid) {
                pm::PropertyGridItem *item = grid.FindItem(row.argument);
                ASSERT_NE(item, nullptr);
                item->Select();
                QWidget *editor = grid.GetInplaceEditor();
                ASSERT_NE(editor, nullptr);
                editor->setFocus();
                static_cast<QLineEdit *>(editor)->selectAll();
                ModalDialogDriver dialog(
                    [&](QWidget &shown) {
                        chose = true;
                        row.choose(shown);
                    },
                    120000);
                pm::test::pressKey(*editor, Qt::Key_B, Qt::ControlModifier);
                EXPECT_TRUE(dialog.ran());
                ASSERT_EQ(grid.GetInplaceEditor(), editor) << "the editor stays open";
            });
        } else if (row.action) {
            editActionProperties(t, row.action, [&](CBWActionSettingsGrid &grid) {
                pm::PropertyGridItem *item = grid.FindItem(row.argument);
                ASSERT_NE(item, nullptr);
                press(grid, *item);
            });
        } else {
            editScreenStyle(t, [&](CScreenPropsStyle &page) {
                pm::PropertyGridItem *item = page.Item(row.styleItem);
                ASSERT_NE(item, nullptr);
                press(*page.Grid(), *item);
            });
        }
        EXPECT_TRUE(chose);
        const std::string now = row.read(*t.doc);
        if (!row.expected.empty())
            EXPECT_EQ(now, row.expected);
        else if (row.action)
            EXPECT_NE(now.find("SessionVar.Expand("), std::string::npos) << now;
        else
            EXPECT_EQ(now, before) << "Cancel changes nothing";
        const std::unique_ptr<CDesignDoc> saved = t.savedAndOpened("Saved.pmr");
        EXPECT_EQ(row.read(*saved), now) << "the saved project holds it";
    }
}

} // namespace

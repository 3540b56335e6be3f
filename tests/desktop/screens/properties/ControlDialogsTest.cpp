// The property dialogs of a custom screen's controls as the author meets
// them: each one opened on its control, edited in two languages, confirmed
// or cancelled (with the editor's backup of the screen around it, as the
// custom screen page does), the enabling rules of the edit field, scrolling
// text and billboard dialogs, and the slide list taking dropped folders.

// Before Qt: it has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"

#include "desktop/screens/properties/controls/CCustCtrlEditFieldPropDlg.h"
#include "desktop/screens/properties/controls/CCustCtrlPropDlg.h"
#include "desktop/screens/properties/controls/CCustCtrlScrollingTextPropDlg.h"
#include "desktop/screens/properties/controls/CCustCtrlSlideShowPropDlg.h"
#include "desktop/screens/properties/controls/CSlideImageListCtrl.h"
#include "desktop/screens/properties/controls/ControlDialogs.h"
#include "desktop/screens/properties/core/controls/BillboardSettings.h"
#include "desktop/screens/properties/core/controls/ControlDialogTables.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Clipboard.h"
#include "project/shell/DesignApplication.h"
#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/appearance/CBWColorButton.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/SampleDocument.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace pm;
using namespace pm::test;

namespace {

std::unique_ptr<CPMRLanguageMap> languageMap(const char *name, int primary, bool isDefault)
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    map->m_primary = primary;
    map->m_default = isDefault ? 1 : 0;
    return map;
}

// A project with English (the default and current language) and German,
// and a custom screen with a message table for each, edited by the editor.
struct CustomScreen : SampleDocument
{
    CustomScreen()
    {
        // Widgets need a running application object, so it is asked for before a test opens a
        // dialog.
        EXPECT_NE(testApplication(), nullptr);
        auto &languages = doc->m_Content.m_Languages;
        languages.clear();
        languages.push_back(languageMap("English", 9, true));
        languages.push_back(languageMap("German", 7, false));
        CopyLanguageMap(languages.front().get(), &doc->Workspace().m_CurrentDesignLanguage);
        // The screen gets one table for each project language, in the same order, so the front
        // table is the English one selected below.
        for (const auto &language : languages) {
            auto table = std::make_unique<CPMRLanguageFile>();
            table->m_map.m_name = language->m_name;
            table->m_map.m_primary = language->m_primary;
            table->m_map.m_default = language->m_default;
            screen->AddLanguage(std::move(table));
        }
        screen->m_LanguageManager.SelectLanguageFile(screen->GetLanguages().front().get());
    }

    // The rectangle's right and bottom lie before its start, so it carries no usable size of its
    // own.
    CPMRCtrlBase *insert(int type) { return editor.InsertControl({10, 10, 0, 0}, type); }

    std::string message(const char *language, const std::string &id) const
    {
        for (const auto &table : screen->GetLanguages()) {
            if (table->m_map.m_name != language)
                continue;
            for (const auto &entry : table->m_messages) {
                if (entry->m_id == id)
                    return entry->m_text;
            }
        }
        return "<none>";
    }

    // Runs the control's dialog as the custom screen page does: with the
    // editor's backup around it. `action` works on the dialog shown.
    bool run(CPMRCtrlBase &control, std::function<void(QWidget &)> action)
    {
        editor.BeginControlDialog(control);
        // The driver has to be in place first: the dialog is modal, and the next call returns only
        // once something has closed it.
        ModalDialogDriver driver(std::move(action));
        const bool confirmed = runControlPropertiesDialog(nullptr, *doc, *screen, control);
        // The editor must hear the outcome: it keeps the changes after OK and goes back to its
        // backup after Cancel.
        editor.EndControlDialog(confirmed);
        // Without this a dialog that never opened would pass for a cancelled one.
        EXPECT_TRUE(driver.ran());
        return confirmed;
    }

    // Members are built in this order and destroyed in reverse. The profile therefore outlives the
    // override that refers to it, and the screen outlives the editor that works on it.
    ScopedScreenProjectServices project{*doc};
    IniSettingsProfile profile;
    ScopedOverride<SettingsProfile> profileInUse{profile};
    std::unique_ptr<CPMRScreenBase> screen = CreateScreenOfType(170, 0);
    CustomScreenEditor editor{*screen, nullptr};
};

// The check is an EXPECT because ASSERT needs a function without a return value. On a mismatch the
// message names the class that did open.
template <class Dialog = CCustCtrlPropDlg>
Dialog &dialogOf(QWidget &widget)
{
    auto *dialog = qobject_cast<Dialog *>(&widget);
    EXPECT_NE(dialog, nullptr) << widget.metaObject()->className();
    return *dialog;
}

// Finds the button by its standard role, so the wording on it does not matter.
void clickOk(QDialogButtonBox *buttons)
{
    buttons->button(QDialogButtonBox::Ok)->click();
}

void clickCancel(QDialogButtonBox *buttons)
{
    buttons->button(QDialogButtonBox::Cancel)->click();
}

// The language selector moved to the next language with the keyboard.
void nextLanguage(CCustCtrlPropDlg &dialog)
{
    dialog.LanguageSelector()->setFocus();
    // For a key Qt emits activated as it does for a user's choice; setCurrentIndex would report
    // only the changed index.
    pressKey(*dialog.LanguageSelector(), Qt::Key_Down);
}

TEST(ControlDialogs, EachDialogOpensOnItsControlWithCaptionTopicAndTexts)
{
    CustomScreen s;
    struct Case
    {
        int type;
        const char *golden; // "" when another row's dialog looks the same
    };
    const Case cases[] = {
        {1, "control_dialog_button"}, {5, ""}, {12, ""},
        {2, "control_dialog_static_text"}, {10, "control_dialog_check_box"},
        {4, "control_dialog_combo_box"}, {6, "control_dialog_edit_field"},
        {11, "control_dialog_list_box"}, {7, "control_dialog_progress_bar"},
        {3, "control_dialog_scrolling_text"},
    };
    // The controls stay on the screen, so later rows open their dialog among those inserted
    // before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        CPMRCtrlBase *control = s.insert(c.type);
        ASSERT_NE(control, nullptr);
        const ControlDialogTable &table = *controlDialogTable(c.type);
        // The ID is worked out from the dialog's table and the control's item number,
        // independently of the dialog. The text is stored under it before the dialog opens and
        // must show up in field 0.
        const std::string firstId = controlTextMessageId(table.texts[0], control->GetItemNumber());
        s.screen->m_LanguageManager.SetMessage(firstId, "First text");
        const bool confirmed = s.run(*control, [&](QWidget &widget) {
            CCustCtrlPropDlg &dialog = dialogOf(widget);
            EXPECT_EQ(toUtf8(dialog.windowTitle()), controlDialogCaption(c.type));
            EXPECT_EQ(toUtf8(dialog.objectName()), table.className);
            EXPECT_EQ(dialog.HelpTopic(), controlDialogHelpTopic(c.type));
            EXPECT_EQ(toUtf8(dialog.FieldText(0)), "First text");
            EXPECT_EQ(dialog.LanguageSelector()->currentText(), QStringLiteral("English"));
            if (*c.golden) {
                // A fixed width and the hinted height keep the picture independent of the size the
                // dialog opened with.
                dialog.resize(520, dialog.sizeHint().height());
                expectMatchesGolden(grabActive(dialog), c.golden);
            }
            clickCancel(dialog.Buttons());
        });
        EXPECT_FALSE(confirmed);
    }
}

TEST(ControlDialogs, TextsInTwoLanguagesAndSettingsReachTheControlOnOkOnly)
{
    CustomScreen s;
    auto &box = static_cast<CPMRCtrlCheckBox &>(*s.insert(10));
    const std::string id = box.GetTextMessageId();
    const std::string englishBefore = s.message("English", id);
    const std::string germanBefore = s.message("German", id);
    const std::string variableBefore = box.m_Variable;

    // Builds the same action for both rounds, which differ only in the closing button. The inner
    // function copies confirm, because the parameter is gone by the time the dialog runs it; the
    // rest is captured by reference and lives as long as the test.
    auto edit = [&](bool confirm) {
        return [&, confirm](QWidget &widget) {
            CCustCtrlPropDlg &dialog = dialogOf(widget);
            dialog.SetFieldText(0, QStringLiteral("I agree"));
            // The second argument is the value the button stands for: choosing 1 makes m_Checked 1
            // after OK.
            dialog.Radio("Checked", 1)->click();
            dialog.Edit("Variable")->setText(QStringLiteral("bAgree"));
            dialog.Check("Visible")->setChecked(false);
            // The switch stores the English text typed above and loads the German one, so a single
            // dialog edits both tables.
            nextLanguage(dialog);
            EXPECT_EQ(dialog.LanguageSelector()->currentText(), QStringLiteral("German"));
            EXPECT_EQ(toUtf8(dialog.FieldText(0)), germanBefore);
            // The settings are the same in every language.
            EXPECT_TRUE(dialog.Radio("Checked", 1)->isChecked());
            dialog.SetFieldText(0, QStringLiteral("Ich stimme zu"));
            if (confirm)
                clickOk(dialog.Buttons());
            else
                clickCancel(dialog.Buttons());
        };
    };

    // Cancel: nothing changed, in either language, though the first text was
    // stored while the language changed.
    EXPECT_FALSE(s.run(box, edit(false)));
    // The checks below go on reading box. This shows that undoing the dialog kept the control
    // object itself and did not put another one in its place.
    CPMRCtrlCheckBox &after = static_cast<CPMRCtrlCheckBox &>(*s.screen->GetControlList().back());
    EXPECT_EQ(&after, &box);
    EXPECT_EQ(s.message("English", id), englishBefore);
    EXPECT_EQ(s.message("German", id), germanBefore);
    EXPECT_EQ(box.m_Checked, 0);
    EXPECT_EQ(box.m_Variable, variableBefore);
    EXPECT_EQ(box.m_Visible, 1);
    // The language chosen stays the project's current one; the next dialog
    // opens on it. This one starts in English again.
    EXPECT_EQ(s.doc->Workspace().m_CurrentDesignLanguage.m_primary, 7);
    CopyLanguageMap(s.doc->m_Content.m_Languages.front().get(), &s.doc->Workspace().m_CurrentDesignLanguage);

    EXPECT_TRUE(s.run(box, edit(true)));
    EXPECT_EQ(s.message("English", id), "I agree");
    EXPECT_EQ(s.message("German", id), "Ich stimme zu");
    EXPECT_EQ(box.GetChecked(), 1);
    EXPECT_EQ(box.m_Variable, "bAgree");
    EXPECT_EQ(box.m_Visible, 0);
    // The project's current language is the one last chosen, and the screen
    // shows it.
    EXPECT_EQ(s.doc->Workspace().m_CurrentDesignLanguage.m_primary, 7);
    EXPECT_EQ(s.screen->m_LanguageManager.GetMessage(id), "Ich stimme zu");
}

TEST(ControlDialogs, TheStaticTextKeepsEnabledAndTheComboTakesItsLinesAndItems)
{
    CustomScreen s;
    CPMRCtrlBase &text = *s.insert(2);
    // Starts from 0, so a dialog that wrote a default of 1 for its absent check box would be
    // noticed.
    text.m_Enabled = 0;
    EXPECT_TRUE(s.run(text, [](QWidget &widget) {
        CCustCtrlPropDlg &dialog = dialogOf(widget);
        // Check gives null for a setting the dialog does not offer.
        EXPECT_EQ(dialog.Check("Enabled"), nullptr);
        dialog.Check("IsHeading")->setChecked(true);
        clickOk(dialog.Buttons());
    }));
    EXPECT_EQ(text.m_Enabled, 0);

    auto &combo = static_cast<CPMRCtrlComboBox &>(*s.insert(4));
    EXPECT_TRUE(s.run(combo, [](QWidget &widget) {
        CCustCtrlPropDlg &dialog = dialogOf(widget);
        // Field 0 is the combo's text and field 1 its items, one on a line.
        dialog.SetFieldText(1, QStringLiteral("red\ngreen"));
        dialog.Spin("Lines")->setValue(12);
        // The value 0 chosen here is what m_ComboType must hold after OK.
        dialog.Radio("ComboType", 0)->click();
        dialog.Check("Sorted")->setChecked(true);
        clickOk(dialog.Buttons());
    }));
    EXPECT_EQ(combo.m_Lines, 12);
    EXPECT_EQ(combo.m_ComboType, 0);
    EXPECT_EQ(combo.m_Sorted, 1);
    // Items are stored one per line with Windows line ends.
    EXPECT_EQ(s.message("English", combo.GetItemsMessageId()), "red\r\ngreen");
}

TEST(ControlDialogs, TheEditFieldsMaskFieldsFollowTheInputStyle)
{
    CustomScreen s;
    auto &edit = static_cast<CPMRCtrlEditField &>(*s.insert(6));
    // The test relies on starting in mode 0, where fields 1 and 2 are disabled.
    ASSERT_EQ(edit.m_Mode, 0);
    // The mask is put in the message table only, so the dialog has to fetch it from there even
    // while the field is disabled.
    s.screen->m_LanguageManager.SetMessage(edit.GetMaskMessageId(), "###");
    EXPECT_TRUE(s.run(edit, [](QWidget &widget) {
        auto &dialog = dialogOf<CCustCtrlEditFieldPropDlg>(widget);
        // Disabled, yet showing the language's mask.
        EXPECT_FALSE(dialog.TextField(1)->isEnabled());
        EXPECT_FALSE(dialog.TextField(2)->isEnabled());
        EXPECT_EQ(dialog.FieldText(1), QStringLiteral("###"));
        // The click alone must enable both fields, without OK or reopening.
        dialog.Radio("Mode", 2)->click();
        EXPECT_TRUE(dialog.TextField(1)->isEnabled());
        EXPECT_TRUE(dialog.TextField(2)->isEnabled());
        dialog.SetFieldText(1, QStringLiteral("(###) ###-####"));
        dialog.Check("Style")->setChecked(true);
        clickOk(dialog.Buttons());
    }));
    EXPECT_EQ(edit.m_Mode, 2);
    // The mask arrives in two places, in the control and in the selected language's table.
    EXPECT_EQ(edit.m_Mask, "(###) ###-####");
    EXPECT_EQ(edit.m_Style, 1);
    EXPECT_EQ(s.message("English", edit.GetMaskMessageId()), "(###) ###-####");
}

// Picks `path` in the next file dialog.
std::function<void(QWidget &)> pickFile(const std::string &path)
{
    // Holds its own copy of the path, since it runs later, when the caller's string may be gone.
    return [path](QWidget &widget) {
        auto *files = qobject_cast<QFileDialog *>(&widget);
        ASSERT_NE(files, nullptr) << widget.metaObject()->className();
        pm::test::selectFileAsUser(*files, toQString(path));
        // QFileDialog makes accept protected, while QDialog has it public. The cast only changes
        // the access: the call is virtual and still runs the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    };
}

TEST(ControlDialogs, TheScrollingTextsSourceDecidesItsFieldsAndImportReadsTheWholeFile)
{
    CustomScreen s;
    auto &scroll = static_cast<CPMRCtrlScrollingText &>(*s.insert(3));
    // Source 1 is the text typed into field 0 and source 0 is the file named in field 1. Only the
    // fields of the chosen source are enabled.
    ASSERT_EQ(scroll.m_SpecifyType, 1);
    // The literal written below is split after \xDF because the e that follows is a hex digit and
    // would be read as part of the escape. The stream is a temporary, so the file is closed at the
    // end of that statement.
    const std::string picture = s.dir.file("licence.txt");
    // Windows-1252 text with a line end and a character past ASCII.
    std::ofstream(picture, std::ios::binary) << "Gr\xFC\xDF" "e\r\nzweite Zeile";
    EXPECT_TRUE(s.run(scroll, [&](QWidget &widget) {
        auto &dialog = dialogOf<CCustCtrlScrollingTextPropDlg>(widget);
        EXPECT_TRUE(dialog.TextField(0)->isEnabled());
        EXPECT_TRUE(dialog.ImportButton()->isEnabled());
        EXPECT_FALSE(dialog.TextField(1)->isEnabled());
        EXPECT_FALSE(dialog.BrowseButton()->isEnabled());

        // Set up before the click, which returns only after the file dialog has closed.
        ModalDialogDriver files(pickFile(picture));
        dialog.ImportButton()->click();
        EXPECT_TRUE(files.ran());
        // The field shows bare line feeds, while the table keeps Windows line ends. The bytes past
        // ASCII arrive as the letters they stand for in Windows-1252.
        EXPECT_EQ(dialog.FieldText(0), QStringLiteral(u"Grüße\nzweite Zeile"));
        // Stored at once in the selected language.
        EXPECT_EQ(s.message("English", scroll.GetTextMessageId()), "Grüße\r\nzweite Zeile");

        dialog.Radio("SpecifyType", 0)->click();
        EXPECT_FALSE(dialog.TextField(0)->isEnabled());
        EXPECT_TRUE(dialog.TextField(1)->isEnabled());
        EXPECT_TRUE(dialog.BrowseButton()->isEnabled());
        ModalDialogDriver browse(pickFile(picture));
        dialog.BrowseButton()->click();
        // Browse takes over the path where Import took the file's content. The path, too, is
        // stored before OK is pressed.
        EXPECT_EQ(toUtf8(dialog.FieldText(1)), picture);
        EXPECT_EQ(s.message("English", scroll.GetFileMessageId()), picture);
        clickOk(dialog.Buttons());
    }));
    EXPECT_EQ(scroll.m_SpecifyType, 0);
}

// The control's Import refuses a team file that is another member's link to
// the author's private text, naming the link and its owner: the control
// keeps its text. The author's own link is imported.
TEST(ControlDialogs, TheScrollingTextsImportRefusesAnotherUsersLinkNamingIt)
{
    CustomScreen s;
    auto &scroll = static_cast<CPMRCtrlScrollingText &>(*s.insert(3));
    pm::test::LinkedPrivateFile linked;
    std::string why;
    // Where the link cannot be made the test is skipped with the reason, as there is nothing to
    // refuse.
    if (!pm::test::linkPrivateFileIntoTeamFolder(s.dir.path(), "Terms.txt",
                                                 "the author's private terms", linked, why))
        GTEST_SKIP() << why;
    const std::string before = s.message("English", scroll.GetTextMessageId());
    std::string refusal;
    std::string whileRefused;
    EXPECT_TRUE(s.run(scroll, [&](QWidget &widget) {
        auto &dialog = dialogOf<CCustCtrlScrollingTextPropDlg>(widget);
        // Declared outside the chooser's function because the message box comes up after that
        // function has returned. A driver local to it would be gone by then.
        std::unique_ptr<ModalDialogDriver> told;
        ModalDialogDriver files([&](QWidget &chooser) {
            told = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
                if (auto *shown = qobject_cast<QMessageBox *>(&box))
                    refusal = toUtf8(shown->text());
                pm::test::clickButton(box, QStringLiteral("OK"));
            });
            // The file is picked last, when the driver for the refusal is already waiting.
            pickFile(linked.othersLink)(chooser);
        });
        dialog.ImportButton()->click();
        EXPECT_TRUE(files.ran());
        EXPECT_TRUE(told && told->ran());
        // Read between the two imports, since the second one replaces the text.
        whileRefused = s.message("English", scroll.GetTextMessageId());
        EXPECT_EQ(toUtf8(dialog.FieldText(0)).find("private"), std::string::npos);

        ModalDialogDriver own(pickFile(linked.ownLink));
        dialog.ImportButton()->click();
        EXPECT_TRUE(own.ran());
        clickOk(dialog.Buttons());
    }));
    // The user sees the link as it was picked, followed by the refusal's own wording in brackets.
    EXPECT_EQ(refusal, "Error: The specified file: '" + linked.othersLink +
                           "' could not be opened (" + linked.refusal + ").");
    EXPECT_EQ(whileRefused, before) << "nothing of the private text";
    EXPECT_EQ(s.message("English", scroll.GetTextMessageId()), "the author's private terms");
}

TEST(BillboardDialog, OpensWithTheBillboardsValuesAndFollowsItsEnablingRules)
{
    CustomScreen s;
    auto &billboard = static_cast<CPMRCtrlSlideShow &>(*s.insert(13));
    // Only one.png is written to disk. two.png stays a bare path, which the size column shows as
    // "0 bytes".
    billboard.m_ImageFiles = {s.dir.file("one.png"), s.dir.file("two.png")};
    std::ofstream(s.dir.file("one.png")) << std::string(1023, 'x');

    // Both rounds begin with the same checks on the opening values, so the second one also shows
    // that the cancelled first round left nothing behind.
    auto look = [&](bool confirm) {
        return [&, confirm](QWidget &widget) {
            auto &dialog = dialogOf<CCustCtrlSlideShowPropDlg>(widget);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Billboard Properties"));
            EXPECT_EQ(dialog.Interval()->value(), 3000);
            EXPECT_EQ(dialog.Interval()->maximum(), 100000);
            EXPECT_TRUE(dialog.AutoStart()->isChecked());
            EXPECT_TRUE(dialog.Loop()->isChecked());
            EXPECT_FALSE(dialog.Shuffle()->isChecked());
            EXPECT_TRUE(dialog.BackColorButton()->isEnabled());
            EXPECT_FALSE(dialog.BorderColorButton()->isEnabled());
            EXPECT_TRUE(dialog.NoEnlarge()->isEnabled());
            CSlideImageListCtrl &list = *dialog.ImageList();
            ASSERT_EQ(list.GetItemCount(), 2);
            // Column 0 counts from 1 and column 2 holds the size text.
            EXPECT_EQ(list.GetDisplayText(0, 0), "1");
            EXPECT_EQ(list.GetDisplayText(0, 2), "1,023 bytes");
            EXPECT_EQ(list.GetDisplayText(1, 2), "0 bytes");
            // No row is selected yet, so there is nothing to change.
            EXPECT_FALSE(dialog.ChangeButton()->isEnabled());

            // The two groups number their buttons in opposite senses: 1 here makes the background
            // transparent, while 0 in the border group turns the border on. The colour button
            // beside a group is enabled only while its colour is used.
            dialog.Background()->button(1)->click();
            EXPECT_FALSE(dialog.BackColorButton()->isEnabled());
            dialog.Border()->button(0)->click();
            EXPECT_TRUE(dialog.BorderColorButton()->isEnabled());
            dialog.ResizeMode()->setCurrentIndex(1);
            EXPECT_FALSE(dialog.NoEnlarge()->isEnabled());
            dialog.Interval()->setValue(100000);

            // The first row moved down, a file added at the end.
            list.SelectRow(0);
            // The row was selected from code, so the buttons are brought up to date before they
            // are read.
            dialog.UpdateButtonStates();
            EXPECT_TRUE(dialog.MoveDownButton()->isEnabled());
            EXPECT_FALSE(dialog.MoveUpButton()->isEnabled());
            dialog.MoveDownButton()->click();
            // The file does not exist; the list takes the path all the same.
            EXPECT_TRUE(list.AddFile(s.dir.file("three.jpg")));
            if (confirm)
                clickOk(dialog.Buttons());
            else
                clickCancel(dialog.Buttons());
        };
    };
    // Compared after Cancel. The dialog had moved a row and added a file by then, so an edit made
    // directly on the control would show.
    const std::vector<std::string> before = billboard.m_ImageFiles;
    EXPECT_FALSE(s.run(billboard, look(false)));
    EXPECT_EQ(billboard.m_ImageFiles, before);
    EXPECT_EQ(billboard.m_TransparentBackground, 0);
    EXPECT_EQ(billboard.m_Timer, 3000u);

    EXPECT_TRUE(s.run(billboard, look(true)));
    // One move down turns one, two into two, one, and the added file follows as the third.
    EXPECT_EQ(billboard.m_ImageFiles,
              (std::vector<std::string>{s.dir.file("two.png"), s.dir.file("one.png"),
                                        s.dir.file("three.jpg")}));
    EXPECT_EQ(billboard.m_TransparentBackground, 1);
    EXPECT_EQ(billboard.m_ShowBorder, 1);
    EXPECT_EQ(billboard.m_ResizeMode, 1);
    EXPECT_EQ(billboard.m_Timer, 100000u);

    // The picture: paths that are the same on every machine.
    billboard.m_ImageFiles = {"C:\\Slides\\welcome.png", "C:\\Slides\\features.jpg"};
    // Apart from the image list the billboard keeps the values confirmed above: transparent, with
    // a border, stretched, at an interval of 100000. The picture depends on them.
    EXPECT_FALSE(s.run(billboard, [](QWidget &widget) {
        auto &dialog = dialogOf<CCustCtrlSlideShowPropDlg>(widget);
        // A billboard that stretches opens with no-enlarging disabled.
        EXPECT_EQ(dialog.ResizeMode()->currentText(), QStringLiteral("Stretch"));
        EXPECT_FALSE(dialog.NoEnlarge()->isEnabled());
        dialog.resize(640, dialog.sizeHint().height());
        expectMatchesGolden(grabActive(dialog), "billboard_dialog");
        clickCancel(dialog.Buttons());
    }));
}

TEST(BillboardDialog, AddFolderRemembersTheFolderAndAsksAboutSubfolders)
{
    CustomScreen s;
    // The folder holds a picture, a text file and a subfolder with another picture. Yes to the
    // question brings in both pictures, and the text file stays out.
    std::filesystem::create_directories(s.dir.file("pics/sub"));
    for (const char *name : {"pics/a.png", "pics/sub/b.gif", "pics/c.txt"})
        std::ofstream(s.dir.file(name)) << "x";
    auto &billboard = static_cast<CPMRCtrlSlideShow &>(*s.insert(13));
    QString question;
    // Armed while the folder picker is up, it answers the question that
    // follows the picker.
    std::unique_ptr<ModalDialogDriver> recurse;
    EXPECT_TRUE(s.run(billboard, [&](QWidget &widget) {
        auto &dialog = dialogOf<CCustCtrlSlideShowPropDlg>(widget);
        ModalDialogDriver folder([&](QWidget &picker) {
            auto *files = qobject_cast<QFileDialog *>(&picker);
            ASSERT_NE(files, nullptr) << picker.metaObject()->className();
            recurse = std::make_unique<ModalDialogDriver>([&](QWidget &box) {
                question = qobject_cast<QMessageBox *>(&box)->text();
                EXPECT_TRUE(clickButton(box, QStringLiteral("Yes")));
            });
            pm::test::selectFileAsUser(*files, toQString(s.dir.file("pics")));
            static_cast<QDialog *>(files)->accept();
        });
        // The click covers both dialogs, the picker and then the question, and returns when the
        // files are in the list.
        dialog.AddFolderButton()->click();
        clickOk(dialog.Buttons());
    }));
    EXPECT_EQ(toUtf8(question), kAddFolderRecurseQuestion);
    // The folder's own files come before those of its subfolder.
    EXPECT_EQ(billboard.m_ImageFiles,
              (std::vector<std::string>{s.dir.file("pics/a.png"), s.dir.file("pics/sub/b.gif")}));
    // Read from the test's own settings profile, which is in use in place of the real one.
    EXPECT_EQ(s.profile.GetProfileString("DlgDefaults", "BillBoardSettingsFolder"),
              s.dir.file("pics"));
}

TEST(SlideImageList, TakesDroppedFoldersWithOneQuestion)
{
    CustomScreen s;
    for (const char *folder : {"one", "two/deeper"})
        std::filesystem::create_directories(s.dir.file(folder));
    for (const char *name : {"one/a.png", "two/b.JPG", "two/deeper/c.bmp", "d.PNG", "e.txt"})
        std::ofstream(s.dir.file(name)) << "x";
    CSlideImageListCtrl list;
    list.show();
    QMimeData data;
    // Two folders and two single files are dropped together. Only "two" has a subfolder, and the
    // question comes once for the whole drop.
    data.setUrls({QUrl::fromLocalFile(toQString(s.dir.file("one"))),
                  QUrl::fromLocalFile(toQString(s.dir.file("two"))),
                  QUrl::fromLocalFile(toQString(s.dir.file("d.PNG"))),
                  QUrl::fromLocalFile(toQString(s.dir.file("e.txt")))});
    // The event only points to the data, so the data must outlive both events.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    int questions = 0;
    QString question;
    ModalDialogDriver answer([&](QWidget &box) {
        ++questions;
        question = qobject_cast<QMessageBox *>(&box)->text();
        EXPECT_TRUE(clickButton(box, QStringLiteral("No")));
    });
    // As a drag from the desktop does: the list is entered, then dropped on.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A scroll area such as this list receives its drag and drop events through the viewport, so
    // they are sent there.
    QApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QApplication::sendEvent(list.viewport(), &drop);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(toUtf8(question), kDropRecurseQuestion);
    std::vector<std::string> files;
    list.GetFileList(files, true);
    // Without recursion the deeper folder's picture stays out; the text file
    // is ignored; the upper-case extensions count.
    EXPECT_EQ(files, (std::vector<std::string>{s.dir.file("one/a.png"), s.dir.file("two/b.JPG"),
                                               s.dir.file("d.PNG")}));
    // Three files came in, and the last of them, row 2, is the selected one.
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{2}));
}

} // namespace

namespace {

TEST(SlideImageList, CopiedRowsPasteIntoAnotherListAndMovesStopAtTheEnds)
{
    CustomScreen s;
    MemoryClipboard clipboard;
    // The copied rows go to a clipboard in memory, so the desktop's own is neither read nor
    // changed.
    ScopedClipboard clipboardInUse{clipboard};
    CSlideImageListCtrl first;
    first.SetFileList({"a.png", "b.png", "c.png"});
    // SetFileList only hands over the paths; RefreshList follows it before the rows are used.
    first.RefreshList();
    first.show();
    first.setFocus();

    // Move Up on the first row and Move Down on the last do nothing.
    first.SelectRow(0);
    EXPECT_FALSE(first.MoveItemUp());
    first.SelectRow(2);
    EXPECT_FALSE(first.MoveItemDown());
    // The refused moves left row 2 selected, so this one lifts c.png over b.png. The selection
    // goes along to row 1, and the index column is numbered anew, so that row still reads "2".
    EXPECT_TRUE(first.MoveItemUp());
    std::vector<std::string> files;
    first.GetFileList(files, true);
    EXPECT_EQ(files, (std::vector<std::string>{"a.png", "c.png", "b.png"}));
    EXPECT_EQ(first.GetFirstSelectedFocused(), 1);
    EXPECT_EQ(first.GetDisplayText(1, 0), "2");

    first.SelectRow(0);
    // With false the new row joins the selection; without it row 0 would be dropped. In the order
    // a, c, b the rows 0 and 2 are a.png and b.png.
    first.SelectRow(2, false);
    pressKey(first, Qt::Key_C, Qt::ControlModifier);
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the mark.
    EXPECT_EQ(clipboard.text().rfind("<KDX70_SLIDES>", 0), 0u) << clipboard.text();

    CSlideImageListCtrl second;
    second.SetFileList({"z.png"});
    second.RefreshList();
    // The pasted rows go in after the selected one.
    second.SelectRow(0);
    EXPECT_TRUE(second.PasteItems());
    // The vector still holds the three names of the first list. With true the call replaces them
    // instead of adding to them.
    second.GetFileList(files, true);
    EXPECT_EQ(files, (std::vector<std::string>{"z.png", "a.png", "b.png"}));
    // The pasted rows are selected beside the row selected before.
    EXPECT_EQ(second.GetSelectedRows(), (std::vector<int>{0, 1, 2}));

    // Ctrl+A selects every row, Delete takes them all.
    pressKey(first, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(first.GetSelectedCount(), 3);
    pressKey(first, Qt::Key_Delete);
    first.GetFileList(files, true);
    // Deleting from the first list leaves the second alone, as the paste made rows of its own
    // there.
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(first.GetItemCount(), 0);
}

} // namespace

namespace {

TEST(ControlDialogs, WithoutLanguagesOnlyTheSettingsAreExchanged)
{
    CustomScreen s;
    CPMRCtrlBase &button = *s.insert(1);
    const std::string id = button.GetTextMessageId();
    const std::string before = s.message("English", id);
    // Only the project's languages go. The screen keeps its tables, so its English text can still
    // be read and compared afterwards.
    s.doc->m_Content.m_Languages.clear();
    EXPECT_TRUE(s.run(button, [](QWidget &widget) {
        CCustCtrlPropDlg &dialog = dialogOf(widget);
        EXPECT_EQ(dialog.LanguageSelector()->count(), 0);
        EXPECT_EQ(dialog.FieldText(0), QString());
        // With no language selected there is no table to take this text, so OK drops it while the
        // Enabled setting still reaches the control.
        dialog.SetFieldText(0, QStringLiteral("never stored"));
        dialog.Check("Enabled")->setChecked(false);
        clickOk(dialog.Buttons());
    }));
    EXPECT_EQ(button.m_Enabled, 0);
    EXPECT_EQ(s.message("English", id), before);
}

} // namespace

namespace {

TEST(SlideImageList, AddAndChangeTakeFilesFromTheImageDialog)
{
    CustomScreen s;
    for (const char *name : {"a.png", "b.gif", "c.jpg"})
        std::ofstream(s.dir.file(name)) << "x";
    CSlideImageListCtrl list;
    list.show();
    QString title;
    ModalDialogDriver add([&](QWidget &widget) {
        auto *files = qobject_cast<QFileDialog *>(&widget);
        ASSERT_NE(files, nullptr) << widget.metaObject()->className();
        title = files->windowTitle();
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
        const QString a = toQString(s.dir.file("a.png"));
        const QString b = toQString(s.dir.file("b.gif"));
        // The dialog takes several files as quoted names separated by a space, the way a user
        // would type them.
        pm::test::selectFileAsUser(*files, QStringLiteral("\"%1\" \"%2\"").arg(a, b));
        static_cast<QDialog *>(files)->accept();
    });
    // Returns true after the dialog was accepted; the driver set up above has answered it by then.
    EXPECT_TRUE(list.AddItem());
    EXPECT_EQ(title, QStringLiteral("Select Image File"));
    std::vector<std::string> files;
    list.GetFileList(files, true);
    EXPECT_EQ(files, (std::vector<std::string>{s.dir.file("a.png"), s.dir.file("b.gif")}));
    // The last file added is the one selected.
    EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{1}));

    // Change works on the selected row. That is row 1, the file added last, so c.jpg replaces
    // b.gif and a.png stays.
    ModalDialogDriver change(pickFile(s.dir.file("c.jpg")));
    EXPECT_TRUE(list.EditItem());
    list.GetFileList(files, true);
    EXPECT_EQ(files, (std::vector<std::string>{s.dir.file("a.png"), s.dir.file("c.jpg")}));
    // The file holds a single character, and the size text has no singular form.
    EXPECT_EQ(list.GetDisplayText(1, 2), "1 bytes");
}

} // namespace

namespace {

TEST(ControlDialogs, ComboLinesThatAreNoIntegerKeepTheDialogOpen)
{
    CustomScreen s;
    auto &combo = static_cast<CPMRCtrlComboBox &>(*s.insert(4));
    QString notice;
    EXPECT_TRUE(s.run(combo, [&](QWidget &widget) {
        CCustCtrlPropDlg &dialog = dialogOf(widget);
        QSpinBox *lines = dialog.Spin("Lines");
        // An empty entry cannot be made with setValue, which takes a number. The line edit inside
        // is found as a child because the spin box gives no public access to it.
        lines->findChild<QLineEdit *>()->setText(QString());
        {
            // The inner block ends this driver before the second OK, which is expected to bring no
            // message.
            ModalDialogDriver box([&](QWidget &message) {
                notice = qobject_cast<QMessageBox *>(&message)->text();
                EXPECT_TRUE(clickButton(message, QStringLiteral("OK")));
            });
            clickOk(dialog.Buttons());
        }
        // The first OK was refused and the modal call is still running, so the same dialog can be
        // corrected and confirmed.
        EXPECT_TRUE(dialog.isVisible());
        // The field is the one that takes the keys when the dialog is back.
        QWidget *focus = dialog.focusWidget();
        // The focus may be on the spin box or on the line edit inside it, so both count.
        EXPECT_TRUE(focus == lines || lines->isAncestorOf(focus));
        lines->findChild<QLineEdit *>()->setText(QStringLiteral("7"));
        clickOk(dialog.Buttons());
    }));
    EXPECT_EQ(notice, QStringLiteral("Please enter an integer."));
    EXPECT_EQ(combo.m_Lines, 7);
}

} // namespace

namespace {

TEST(SlideImageList, KeepsItsColumnWidthsUnderItsSection)
{
    CustomScreen s;
    // Written before the list exists, because the list reads its widths while it is built. Columns
    // 0 and 2 have no entry and take their defaults, 50 and 75.
    s.profile.WriteProfileInt("SlideImageListCtrlColumns", "1", 320);
    {
        // The inner block destroys the list, and the widths must be in the profile after that.
        CSlideImageListCtrl list;
        ASSERT_EQ(list.GetColumnCount(), 3);
        EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Index"));
        EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("File"));
        EXPECT_EQ(list.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
        EXPECT_EQ(list.columnWidth(0), 50);
        EXPECT_EQ(list.columnWidth(1), 320);
        EXPECT_EQ(list.columnWidth(2), 75);
        list.setColumnWidth(2, 90);
        // Sorting stays off: a header click leaves the order.
        list.SetFileList({"b.png", "a.png"});
        list.RefreshList();
        // Sends the signal a click on the File header would cause. Sorted by name a.png would come
        // first, so b.png in row 0 shows that the order stood.
        emit list.horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(list.GetDisplayText(0, 1), "b.png");
    }
    // The fallback is 0, so a width that was not written would show. Column 0 is stored even
    // though nobody changed it, and column 2 holds the 90 set above.
    EXPECT_EQ(s.profile.GetProfileInt("SlideImageListCtrlColumns", "0", 0), 50);
    EXPECT_EQ(s.profile.GetProfileInt("SlideImageListCtrlColumns", "2", 0), 90);
}

} // namespace

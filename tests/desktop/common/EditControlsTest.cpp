// The edit fields of the dialogs: the standard edit's insertions and menu,
// the spelling dialog, and the multi-line text editor, run as the author
// runs them and answered through the modal-dialog driver.

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/CSpellCheckEdit.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/core/FileReferences.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CMLTextEditDlg.h"
#include "desktop/common/dialogs/CSpellingDlg.h"
#include "desktop/common/dialogs/CVarListDlg.h"
#include "desktop/common/interaction/QtText.h"

#include "foundation/files/SettingsProfile.h"
#include "platform/Clipboard.h"
#include "project/preferences/CPreferences.h"
#include "scripting/spelling/CSpellChecker.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using pm::test::ModalDialogDriver;

// The project and the designer as the edit fields see them: two variables,
// one archive file, fixture dictionaries and a preferences object of the test.
class Services : public pm::EditServices, public pm::FileReferenceProject
{
public:
    Services()
        : preferences(profile, folders())
    {
        ::mkdir(dir.file("user").c_str(), 0755);
        ::mkdir(dir.file("data").c_str(), 0755);
        // A Hunspell dictionary is a pair of files with one base name; the .dic opens with its
        // word count, here 7. Words such as stp and fldr are absent, so a check stops at them,
        // while texts built from the seven words pass without a question.
        pm::test::writeBytes(dir.file("small.aff"), "SET UTF-8\nTRY esianrtolcdugmfphbyvkw\n");
        pm::test::writeBytes(dir.file("small.dic"),
                             "7\nthe\nsetup\nprogram\nfolder\nis\nhere\nwords\n");
        pm::test::writeBytes(dir.file("data/Custom.dic"), "Pellmoor\n");
        // The tests for a missing or a bad dictionary replace this list before they make the
        // control.
        preferences.m_Dictionaries = {dir.file("small.dic")};
        archive.push_back(std::make_unique<CSetupFileData>());
        // Folder and name are joined with a backslash when a reference to the file is inserted,
        // giving %AppFolder%\Docs\manual.pdf.
        archive.back()->m_Dest = "%AppFolder%\\Docs";
        archive.back()->m_FileName = "manual.pdf";
    }

    void GetVariableNames(std::vector<std::string> &names) override
    {
        // Counted so that a test can tell that the control asks once. The names are given
        // unsorted, which lets the list's own sorting show: %ProductName% comes first here and
        // second in the dialog.
        ++variableCalls;
        names = {"%ProductName%", "%AppFolder%"};
    }
    pm::FileReferenceProject *FileReferences() override { return this; }
    CPreferences *Preferences() override { return &preferences; }
    // Of these three paths the constructor writes only data/Custom.dic, so a test that clears the
    // preferences' list has no SpellUS.lex to fall back on.
    pm::SpellingFiles DictionaryFiles() override
    {
        return {dir.file("user/Custom.dic"), dir.file("data/Custom.dic"),
                dir.file("data/SpellUS.lex")};
    }
    std::unique_ptr<CSpellChecker> CreateSpellChecker() override
    {
        return std::make_unique<CSpellChecker>(dir.path());
    }

    // The external list stays empty, so the reference dialog shows just the one archive file.
    const CSetupFileDataList &Files(bool isArchive) const override
    {
        return isArchive ? archive : external;
    }
    CPrimerFileList &PrimerFiles() override { return primers; }
    CSetupFileData *AddFileToList(bool, const std::string &) override { return nullptr; }

    // Called from the initializer list while preferences is being built, so it may use only dir,
    // which is declared earlier.
    CPreferences::Folders folders()
    {
        CPreferences::Folders f;
        f.userFolder = dir.file("user");
        f.tempFolder = dir.path();
        f.dataFolder = dir.file("data");
        return f;
    }

    // The order matters: members are built from top to bottom, and preferences takes profile and,
    // through folders(), dir. Moving preferences above them would use objects that do not exist
    // yet.
    pm::test::TempDir dir;
    pm::IniSettingsProfile profile;
    CPreferences preferences;
    CSetupFileDataList archive, external;
    CPrimerFileList primers;
    int variableCalls = 0;
};

// Puts the services, settings and clipboard of a test in place of the program's for as long as it
// lives. Each scope is declared after the object it refers to, so it ends first. A test declares
// this before its controls, which are then destroyed while the services are still there.
struct Installed
{
    Installed() { EXPECT_NE(pm::test::testApplication(), nullptr); }
    Services services;
    pm::ScopedEditServices scope{services};
    // Receives what the controls store in the program's settings, such as the last browse folder,
    // so that a test can read it.
    pm::IniSettingsProfile windows;
    pm::ScopedOverride<pm::SettingsProfile> windowsScope{windows};
    pm::MemoryClipboard clipboard;
    pm::ScopedClipboard clipboardScope{clipboard};
};

// Answers a message box with OK, keeping its caption and text.
std::function<void(QWidget &)> answerOk(QString &caption, QString &text)
{
    // The callback keeps references, so both strings must outlive the driver that holds it. A
    // dialog that is no QMessageBox leaves text as it was.
    return [&caption, &text](QWidget &dialog) {
        caption = dialog.windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            text = box->text();
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    };
}

// The menu's items by command: their text and whether they are enabled.
std::map<int, std::pair<QString, bool>> itemsOf(const QMenu &menu)
{
    // Goes one level into a submenu and takes its items in place of the submenu's own entry;
    // separators are left out because they carry no command. Text and state are copied, so the
    // result does not depend on the menu.
    std::map<int, std::pair<QString, bool>> items;
    for (QAction *action : menu.actions()) {
        if (action->menu())
            for (QAction *inner : action->menu()->actions())
                items[inner->data().toInt()] = {inner->text(), inner->isEnabled()};
        else if (!action->isSeparator())
            items[action->data().toInt()] = {action->text(), action->isEnabled()};
    }
    return items;
}

TEST(StandardEdit, InsertsASessionVariableInPlaceOfTheSelectionAsOneUndoStep)
{
    Installed setup;
    CPMREdit edit;
    edit.setText(QStringLiteral("Install to HERE now"));
    edit.show();
    // "Install to " is 11 characters long, so these 4 are HERE.
    edit.setSelection(11, 4);
    // Made before the key press, because the dialog opens inside keyClick and blocks it until the
    // driver has answered.
    ModalDialogDriver pick([&](QWidget &dialog) {
        auto *list = qobject_cast<CVarListDlg *>(&dialog);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Insert Variable");
        ASSERT_EQ(list->List()->count(), 2);
        list->List()->setCurrentRow(1); // sorted: %AppFolder%, %ProductName%
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    QTest::keyClick(&edit, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(pick.ran());
    EXPECT_EQ(edit.text().toStdString(), "Install to %ProductName% now");
    // One undo has to bring back the replaced word as well as take out the variable; two steps
    // would leave a text in between.
    edit.undo();
    EXPECT_EQ(edit.text().toStdString(), "Install to HERE now")
        << "the edit's own Undo takes it back";

    // The names are taken once and kept for the control's life.
    ModalDialogDriver again(
        [&](QWidget &dialog) { pm::test::clickButton(dialog, QStringLiteral("Cancel")); });
    edit.OnCommand(CPMREdit::ID_INSERT_VARIABLE);
    EXPECT_TRUE(again.ran());
    EXPECT_EQ(setup.services.variableCalls, 1);
    EXPECT_EQ(edit.text().toStdString(), "Install to HERE now") << "Cancel changes nothing";
}

TEST(StandardEdit, InsertsAFileReferenceThroughItsDialog)
{
    Installed setup;
    CPMREdit edit;
    edit.setText(QStringLiteral("Open "));
    edit.show();
    // The end of "Open ", which is 5 characters long; nothing is selected, so the reference is
    // added there.
    edit.setCursorPosition(5);
    ModalDialogDriver pick([&](QWidget &dialog) {
        auto *references = qobject_cast<CInsertFileReferenceDlg *>(&dialog);
        ASSERT_NE(references, nullptr);
        ASSERT_EQ(references->List()->count(), 1);
        references->List()->setCurrentRow(0);
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    QTest::keyClick(&edit, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(pick.ran());
    EXPECT_EQ(edit.text().toStdString(), "Open %AppFolder%\\Docs\\manual.pdf");
}

TEST(StandardEdit, AChosenFileIsInsertedAndItsFolderRemembered)
{
    Installed setup;
    const std::string file = setup.services.dir.file("user/read me.txt");
    pm::test::writeBytes(file, "x");
    CPMREdit edit;
    edit.show();
    ModalDialogDriver choose([&](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_NE(files, nullptr);
        pm::test::selectFileAsUser(*files, pm::toQString(file));
        // QFileDialog makes accept protected, while QDialog has it public; through the base
        // pointer the call compiles and still reaches the file dialog's own version.
        static_cast<QDialog *>(files)->accept();
    });
    QTest::keyClick(&edit, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(choose.ran());
    EXPECT_EQ(edit.text().toStdString(), file);
    // Read from the profile that Installed put in place; the stored value is the folder of the
    // chosen file, not the file itself.
    EXPECT_EQ(setup.windows.GetProfileString("Prefs", "LastBWBrowseFolder", ""),
              setup.services.dir.file("user"));
}

TEST(StandardEdit, TheMenuFollowsTheFieldsStateAndFeatures)
{
    Installed setup;
    CPMREdit edit;
    edit.show();
    struct Row
    {
        const char *text;
        bool readOnly;
        bool selectAll;
        const char *clipboard;
        // A row names only the commands it is about; the others are not checked.
        std::map<int, bool> enabled;
        const char *why;
    };
    using E = CPMREdit;
    const Row rows[] = {
        {"",
         false,
         false,
         "",
         {{E::ID_EDIT_PASTE, false},
          {E::ID_EDIT_SELECT_ALL, false},
          {E::ID_EDIT_COPY, false},
          {E::ID_EDIT_UNDO, false}},
         "an empty field: nothing to select, copy or paste"},
        {"text",
         false,
         false,
         "x",
         {{E::ID_EDIT_PASTE, true},
          {E::ID_EDIT_SELECT_ALL, true},
          {E::ID_EDIT_CUT, false},
          {E::ID_EDIT_COPY, false}},
         "text on the clipboard; no selection"},
        {"text",
         false,
         true,
         "",
         {{E::ID_EDIT_SELECT_ALL, false},
          {E::ID_EDIT_CUT, true},
          {E::ID_EDIT_COPY, true},
          {E::ID_EDIT_CLEAR, true}},
         "all selected"},
        {"text",
         true,
         true,
         "x",
         {{E::ID_EDIT_COPY, true},
          {E::ID_EDIT_CUT, false},
          {E::ID_EDIT_PASTE, false},
          {E::ID_EDIT_CLEAR, false}},
         "read-only: Copy but no Cut, Paste or Delete"},
    };
    for (const Row &row : rows) {
        edit.setReadOnly(row.readOnly);
        // setText drops the selection and the undo history of the row before, so it comes ahead of
        // selectAll, and Undo is off in the first row. The clipboard is filled before the menu is
        // made, since the items get their state then.
        edit.setText(QString::fromLatin1(row.text));
        if (row.selectAll)
            edit.selectAll();
        setup.clipboard.setText(row.clipboard);
        const auto items = itemsOf(*edit.CreateContextMenu());
        // at() throws for a command the menu does not have, so a missing item fails the test
        // instead of counting as disabled.
        for (const auto &[command, enabled] : row.enabled)
            EXPECT_EQ(items.at(command).second, enabled) << row.why << ": item " << command;
    }

    // Features switched off take their items away; all four take the submenu.
    edit.setReadOnly(false);
    edit.m_bInsertVariable = edit.m_bInsertFilePath = edit.m_bInsertFolderPath = false;
    auto items = itemsOf(*edit.CreateContextMenu());
    EXPECT_EQ(items.count(CPMREdit::ID_INSERT_FILE_REFERENCE), 1u);
    EXPECT_EQ(items.count(CPMREdit::ID_INSERT_VARIABLE), 0u);
    // This is the last of the four insert features, so the submenu goes with it, and without
    // spelling Select All is left as the last entry.
    edit.m_bInsertFileReference = false;
    edit.m_bSpellCheck = false;
    const auto menu = edit.CreateContextMenu();
    for (QAction *action : menu->actions())
        EXPECT_EQ(action->menu(), nullptr) << "no Insert submenu";
    EXPECT_TRUE(menu->actions().back()->text().contains(QStringLiteral("Select")))
        << "nor the separator before it, nor Check Spelling";

    // Suggestions: the owner's strings, or the folders of the disk.
    edit.AddSearchStrings({"%AppFolder%", "%ProductName%"});
    EXPECT_EQ(edit.completer()->model()->rowCount(), 2);
    // Swaps the completer's model. The strings are kept meanwhile, so switching back below gives
    // the same 2 rows.
    edit.SetFolderCompletion(true);
    const auto *folders = qobject_cast<QFileSystemModel *>(edit.completer()->model());
    ASSERT_NE(folders, nullptr);
    EXPECT_TRUE(folders->isReadOnly()) << "nothing is renamed, removed or made through it";
    edit.SetFolderCompletion(false);
    EXPECT_EQ(edit.completer()->model()->rowCount(), 2);

    // Copy and paste go through the program's clipboard.
    edit.setText(QStringLiteral("abc"));
    edit.setSelection(0, 2);
    edit.OnCommand(CPMREdit::ID_EDIT_COPY);
    EXPECT_EQ(setup.clipboard.text(), "ab");
    // Moves to the end and drops the selection, so the paste adds "ab" after "abc" instead of
    // replacing the first two letters.
    edit.setCursorPosition(3);
    edit.OnCommand(CPMREdit::ID_EDIT_PASTE);
    EXPECT_EQ(edit.text().toStdString(), "abcab");
}

TEST(StandardEdit, ARightClickIntoAnUnfocusedFieldSelectsItAll)
{
    Installed setup;
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *edit = new CPMREdit(&window);
    edit->move(0, 40);
    edit->setText(QStringLiteral("some text"));
    window.show();
    window.activateWindow();
    // A field has the focus only in an active window, hence the wait before the focus is moved.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, pm::test::kEventGuardMs));
    // Puts the focus elsewhere, so that the right click is what brings it into the edit.
    other->setFocus();
    QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(edit, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText().toStdString(), "some text");
}

TEST(StandardEdit, TheMenuLooksAsItsGolden)
{
    Installed setup;
    CPMREdit edit;
    edit.setText(QStringLiteral("%AppFolder%"));
    edit.show();
    edit.setSelection(0, 4);
    const auto menu = edit.CreateContextMenu();
    // The menu was never popped up, so it has no proper size until this call; grab would draw it
    // at the wrong one.
    menu->adjustSize();
    expectMatchesGolden(menu->grab().toImage(), "standard_edit_menu");
}

TEST(SpellingDialog, ChangesAWordToALongerOneAndKeepsItWhole)
{
    Installed setup;
    CPMREdit edit;
    edit.setText(QStringLiteral("The stp folder is here"));
    edit.show();
    QString caption, text;
    // Declared outside the callback, because the message box may come after the callback has
    // returned; a driver local to it would be gone by then.
    std::unique_ptr<ModalDialogDriver> complete;
    ModalDialogDriver change([&](QWidget &dialog) {
        auto *spelling = qobject_cast<CSpellingDlg *>(&dialog);
        ASSERT_NE(spelling, nullptr);
        EXPECT_NE(spelling->Context()->toPlainText().indexOf(QStringLiteral("The stp folder")),
                  -1);
        spelling->ChangeTo()->setText(QStringLiteral("setup program"));
        // Made only when the spelling dialog is already open, so that it meets the next dialog,
        // the closing message.
        complete = std::make_unique<ModalDialogDriver>(answerOk(caption, text));
        spelling->Button(pm::SpellAnswer::Change)->click();
    });
    edit.OnCommand(CPMREdit::ID_CHECK_SPELLING);
    EXPECT_TRUE(change.ran());
    ASSERT_TRUE(complete && complete->ran());
    // The word grows from 3 to 13 characters and folder moves from index 8 to 18; the check goes
    // on at the shifted places, finds only known words and ends.
    EXPECT_EQ(edit.text().toStdString(), "The setup program folder is here")
        << "a correction longer than the word is kept whole";
    EXPECT_EQ(caption.toStdString(), "Pellmoor 9");
    EXPECT_EQ(text.toStdString(), "The spelling check is complete.")
        << "the standard edit reports every normal end";
    edit.undo();
    EXPECT_EQ(edit.text().toStdString(), "The stp folder is here");
}

TEST(SpellingDialog, LooksAsItsGolden)
{
    Installed setup;
    CSpellChecker checker(setup.services.dir.path());
    ASSERT_EQ(checker.OpenDictionary(setup.services.dir.file("small.dic")), 0);
    CSpellingDlg dialog(checker);
    ModalDialogDriver look([&](QWidget &) {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
        expectMatchesGolden(dialog.grab().toImage(), "spelling_dialog");
        dialog.Button(pm::SpellAnswer::Cancel)->click();
    });
    pm::SpellQuestion question;
    question.text = "The setup writes its fles into the program folder.";
    // Index of fles in the text: "The setup writes its " is 21 characters long.
    question.offset = 21;
    question.word = "fles";
    question.suggestions = {"files", "flies", "flees"};
    // ask blocks until an answer is clicked; the Cancel from the callback comes back as the
    // action.
    EXPECT_EQ(dialog.ask(question).action, pm::SpellAnswer::Cancel);
    EXPECT_TRUE(look.ran());
}

TEST(SpellingDialog, WithoutADictionaryTheCheckerIsNotAvailable)
{
    Installed setup;
    setup.services.preferences.m_Dictionaries.clear(); // and no SpellUS.lex in the data folder
    CSpellCheckEdit edit;
    edit.setPlainText(QStringLiteral("the stp"));
    QString caption, text;
    ModalDialogDriver notice(answerOk(caption, text));
    edit.CheckSpelling();
    EXPECT_TRUE(notice.ran());
    EXPECT_EQ(caption.toStdString(), "Spell Checker not Available");
    EXPECT_NE(text.indexOf(QStringLiteral("hunspell-en-us")), -1) << text.toStdString();
    EXPECT_EQ(edit.toPlainText().toStdString(), "the stp");
}

// A listed dictionary that cannot be opened (a text file named as one) is
// told once the text editor is up, never while it is being built, with its
// path as the caption; the check goes on with the dictionaries that opened and
// tells it no more.
TEST(TextEditor, ADictionaryThatCannotBeOpenedIsToldOnceTheEditorIsUp)
{
    Installed setup;
    const std::string bad = setup.services.dir.file("en_GB.dic");
    // The first line is no word count, so the file cannot be read as a dictionary. It is listed
    // ahead of small.dic, which shows that the check gets past it.
    pm::test::writeBytes(bad, "These words are no dictionary.\n");
    setup.services.preferences.m_Dictionaries = {bad, setup.services.dir.file("small.dic")};
    // Records messages instead of showing them, and is put in place before the dialog is built so
    // that a message from the constructor would be seen.
    pm::RecordingInteraction told;
    pm::ScopedUserInteraction toldScope{told};

    CMLTextEditDlg dialog;
    dialog.m_strText = QStringLiteral("The setup is here");
    EXPECT_TRUE(told.messages.empty()) << "nothing told while the window is built";
    ModalDialogDriver run([&](QWidget &) {
        // The notice is queued until the window is up, so the waiting events are handled before
        // the messages are counted.
        pm::test::processPendingEvents();
        ASSERT_EQ(told.messages.size(), 1u);
        EXPECT_EQ(told.messages[0].text, "Specified dictionary file is not a valid LEX dictionary.");
        EXPECT_EQ(told.messages[0].caption, bad);
        QString caption, text;
        ModalDialogDriver complete(answerOk(caption, text));
        // All words of the text are in small.dic, so the first dialog to come is the closing
        // message, not a spelling question.
        dialog.SpellButton()->click();
        EXPECT_TRUE(complete.ran());
        EXPECT_EQ(text.toStdString(), "The spelling check is complete.");
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(told.messages.size(), 1u) << "told once";
}

TEST(TextEditor, SpellingEndsWithTheMessageOnlyWhenNothingChanged)
{
    Installed setup;
    CMLTextEditDlg dialog;
    // fldr is the one word not in the dictionary, so each check asks exactly once. Ignore holds
    // for one check only: the second click asks about fldr again.
    dialog.m_strText = QStringLiteral("The setup is here\nthe fldr");
    ModalDialogDriver run([&](QWidget &) {
        // Nothing to correct after Ignore: the message.
        QString caption, text;
        std::unique_ptr<ModalDialogDriver> complete;
        ModalDialogDriver ignore([&](QWidget &spelling) {
            complete = std::make_unique<ModalDialogDriver>(answerOk(caption, text));
            static_cast<CSpellingDlg &>(spelling).Button(pm::SpellAnswer::Ignore)->click();
        });
        dialog.SpellButton()->click();
        EXPECT_TRUE(ignore.ran());
        ASSERT_TRUE(complete && complete->ran());
        EXPECT_EQ(text.toStdString(), "The spelling check is complete.");

        // A correction: the text changes and no message follows.
        ModalDialogDriver change([&](QWidget &spelling) {
            auto &dlg = static_cast<CSpellingDlg &>(spelling);
            dlg.ChangeTo()->setText(QStringLiteral("folder"));
            dlg.Button(pm::SpellAnswer::Change)->click();
        });
        dialog.SpellButton()->click();
        EXPECT_TRUE(change.ran());
        EXPECT_EQ(dialog.Edit()->toPlainText().toStdString(), "The setup is here\nthe folder");
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(run.ran());
    // OK copies the edit's text back into m_strText; the list of dictionaries is left as the
    // services gave it.
    EXPECT_EQ(dialog.m_strText.toStdString(), "The setup is here\nthe folder");
    EXPECT_EQ(setup.services.preferences.m_Dictionaries,
              std::vector<std::string>{setup.services.dir.file("small.dic")});
}

TEST(TextEditor, CorrectsSlipsAndSentenceCapitalsAsTheAuthorTypes)
{
    Installed setup;
    CMLTextEditDlg dialog;
    ModalDialogDriver run([&](QWidget &) {
        CSpellCheckEdit &edit = *dialog.Edit();
        edit.setFocus();
        // Covers a slip at a sentence start (teh to The), a small letter after a full stop (it to
        // It) and two capitals (THe to The). The dot in setup.exe starts no sentence, as no space
        // follows it.
        pm::test::typeAsUser(edit, QStringLiteral("teh setup. it is THe folder, see setup.exe"));
        pm::test::pressKey(edit, Qt::Key_Return);
        // The line before ends without a full stop, so adn becomes and, not And, although it
        // starts a new line.
        pm::test::typeAsUser(edit, QStringLiteral("adn more"));
        EXPECT_EQ(edit.toPlainText().toStdString(),
                  "The setup. It is The folder, see setup.exe\nand more");
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(dialog.m_strText.toStdString(),
              "The setup. It is The folder, see setup.exe\nand more");

    // A single-line value (a path, a name) is never changed as it is typed.
    CPMREdit line;
    line.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line, pm::test::kEventGuardMs));
    line.setFocus();
    // The space at the end finishes the last word too, so a correction made at the end of a word
    // would have shown.
    pm::test::typeAsUser(line, QStringLiteral("teh folder "));
    EXPECT_EQ(line.text().toStdString(), "teh folder ");
}

TEST(TextEditor, SavedTextLoadsBackWhole)
{
    Installed setup;
    const std::string path = setup.services.dir.file("notes.txt");
    CMLTextEditDlg dialog;
    dialog.m_strText = QStringLiteral("first line\nsecond line");
    ModalDialogDriver run([&](QWidget &) {
        ModalDialogDriver save([&](QWidget &files) {
            auto *fileDialog = qobject_cast<QFileDialog *>(&files);
            ASSERT_NE(fileDialog, nullptr);
            pm::test::selectFileAsUser(*fileDialog, pm::toQString(path));
            static_cast<QDialog *>(fileDialog)->accept();
        });
        dialog.SaveButton()->click();
        EXPECT_TRUE(save.ran());
        // Without a different text in between, the check after loading could not tell a real load
        // from an edit left alone.
        dialog.Edit()->setPlainText(QStringLiteral("something else"));
        ModalDialogDriver load([&](QWidget &files) {
            auto *fileDialog = qobject_cast<QFileDialog *>(&files);
            ASSERT_NE(fileDialog, nullptr);
            pm::test::selectFileAsUser(*fileDialog, pm::toQString(path));
            static_cast<QDialog *>(fileDialog)->accept();
        });
        dialog.LoadButton()->click();
        EXPECT_TRUE(load.ran());
        EXPECT_EQ(dialog.Edit()->toPlainText().toStdString(), "first line\nsecond line")
            << "the loaded text replaces the edit's";
        pm::test::clickButton(dialog, QStringLiteral("Cancel"));
    });
    dialog.exec();
    EXPECT_TRUE(run.ran());
    // The file has plain line feeds and no line end added after the last line.
    EXPECT_EQ(pm::test::readBytes(path), "first line\nsecond line");
}

// Counts the page objects in the PDF's bytes. "/Type /Page" is also the start of "/Type /Pages",
// the node of the page tree, so a hit whose 12 characters are that is skipped: one tree node and 4
// pages give 5 hits and a count of 4. It works as long as these objects are written uncompressed.
int pdfPages(const std::string &bytes)
{
    int pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    return pages;
}

TEST(TextEditor, PrintsPageAfterPageAndNoPageForAnEmptyText)
{
    Installed setup;
    CMLTextEditDlg dialog;
    QString text;
    for (int line = 1; line <= 200; ++line)
        text +=
            QStringLiteral("Line %1 of the text that the author wrote to be printed.\n").arg(line);
    const std::string pdf = setup.services.dir.file("text.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pm::toQString(pdf));
    EXPECT_TRUE(dialog.PrintText(printer, text));
    const int pages = pdfPages(pm::test::readBytes(pdf));
    EXPECT_GE(pages, 3) << "200 lines of 10 points do not fit on two pages";
    // The limits form a range, because the number of lines on a page depends on the font and the
    // paper.
    EXPECT_LE(pages, 6);

    const std::string empty = setup.services.dir.file("empty.pdf");
    QPrinter nothing(QPrinter::HighResolution);
    nothing.setOutputFormat(QPrinter::PdfFormat);
    nothing.setOutputFileName(pm::toQString(empty));
    // An empty text counts as success, yet printing is never started, so the file must not appear.
    EXPECT_TRUE(dialog.PrintText(nothing, QString()));
    struct stat info
    {
    };
    EXPECT_NE(::stat(empty.c_str(), &info), 0) << "no page, no document";
}

TEST(TextEditor, ReopensAtTheSizeItWasClosedAt)
{
    Installed setup;
    {
        CMLTextEditDlg dialog;
        ModalDialogDriver grow([&](QWidget &) {
            dialog.resize(640, 410);
            // Cancel is enough for the size to be kept; it does not depend on the text being
            // accepted.
            pm::test::clickButton(dialog, QStringLiteral("Cancel"));
        });
        dialog.exec();
        EXPECT_TRUE(grow.ran());
    }
    // Both dialogs run under one Installed, so the second reads the settings the first wrote.
    CMLTextEditDlg again;
    QSize size;
    ModalDialogDriver look([&](QWidget &) {
        size = again.size();
        pm::test::clickButton(again, QStringLiteral("Cancel"));
    });
    again.exec();
    EXPECT_EQ(size, QSize(640, 410)) << "kept under \"MLTextEdit\"";
}

TEST(TextEditor, LooksAsItsGolden)
{
    Installed setup;
    CMLTextEditDlg dialog;
    dialog.m_strText = QStringLiteral("Welcome to the setup of %ProductName%.\n\n"
                                      "This program installs the files into %AppFolder%.");
    ModalDialogDriver look([&](QWidget &) {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
        // Puts the text cursor at a fixed place and clears a selection, so the picture does not
        // depend on how the edit opens.
        dialog.Edit()->moveCursor(QTextCursor::End);
        expectMatchesGolden(dialog.grab().toImage(), "text_editor_dialog");
        pm::test::clickButton(dialog, QStringLiteral("Cancel"));
    });
    dialog.exec();
    EXPECT_TRUE(look.ran());
}

} // namespace

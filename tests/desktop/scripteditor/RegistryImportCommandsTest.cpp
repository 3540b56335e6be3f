/*
 * Runs the script editor's two commands that turn registry content into Registry calls: one reads
 * a .reg file, the other reads a Wine prefix through a tree of keys. Each test shows a real editor
 * and sets up drivers for the modal windows before it starts the command, because the command
 * returns only after they have been answered. Where one window follows another, the handler of the
 * first creates the driver of the next. The drivers keep captions and texts, which are checked
 * afterwards together with the text of the editor.
 */
#include "desktop/scripteditor/CBWCodeEditorWnd.h"
#include "desktop/scripteditor/CImportRegistryValuesDlg.h"

#include "foundation/system/WinePrefix.h"
#include "foundation/text/LuaStrings.h"
#include "desktop/common/dialogs/CWorkingWithCancelDlg.h"
#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/common/interaction/QtUserInteraction.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using pm::test::ModalDialogDriver;

// The editor as a script page shows it, with the program's message boxes and
// file dialogs.
struct RegistryEditor
{
    explicit RegistryEditor(const char *text)
    {
        editor.resize(520, 260);
        editor.SetText(text);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor, pm::test::kEventGuardMs));
    }

    // The scope refers to qt and so comes after it. The editor is last and is destroyed first,
    // while the message boxes and file dialogs are still in place.
    pm::QtUserInteraction qt;
    pm::ScopedUserInteraction scope{qt};
    CBWCodeEditorWnd editor;
};

// Every text the working window shows while it is up.
class WorkingTexts : public QObject
{
public:
    WorkingTexts()
    {
        // An interval of 0 fires on each pass of the event loop, so a text is caught if events are
        // handled while it shows. The object must exist before the command starts.
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running())
                texts.insert(working->MessageLabel()->text().toStdString());
        });
        m_poll.start();
    }
    // A set, because the poll sees the same text many times: count() is 1 for a text that appeared
    // and 0 for one that did not.
    std::set<std::string> texts;

private:
    QTimer m_poll;
};

// Answers a message box, keeping its caption and text.
std::function<void(QWidget &)> answer(const char *button, QString &caption, QString &text)
{
    // Caption and text are held by reference and must outlive the driver that gets this handler.
    // The button name is kept as a bare pointer, which suits the string literals passed here.
    return [button, &caption, &text](QWidget &dialog) {
        caption = dialog.windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            text = box->text();
        EXPECT_TRUE(pm::test::clickButton(dialog, QString::fromLatin1(button))) << button;
    };
}

// Chooses `path` in the file dialog after checking its filters.
std::function<void(QWidget &)> chooseRegFile(const std::string &path)
{
    // The path is copied into the handler, since it runs later, when the file dialog opens.
    return [path](QWidget &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_NE(files, nullptr);
        auto *program = qobject_cast<pm::ProgramFileDialog *>(files);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->nameFilters().value(0).toStdString(), "Registration Entries (*.reg)");
        pm::test::selectFileAsUser(*files, QString::fromStdString(path));
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(files)->accept();
    };
}

TEST(RegistryImportCommands, RegFileLinesGoToTheCaret)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    pm::test::TempDir dir;
    const std::string path = dir.file("settings.reg");
    pm::test::writeBytes(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brackwater]\r\n"
                               "\"Count\"=dword:0000000a\r\n\"Path\"=\"C:\\\\Tools\"\r\n");
    RegistryEditor e("a = 1\r\nb = 2");
    // Column 5 is the end of "a = 1", so the lines have to go between it and its line break.
    e.editor.SetCaret(0, 5);
    WorkingTexts working;
    ModalDialogDriver open(chooseRegFile(path));
    e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegFile);
    EXPECT_TRUE(open.ran());
    // The inserted block starts and ends with a line break. The dword 0000000a is written as
    // decimal "10", and backslashes in keys and values are doubled for Lua, as they are in the
    // path.
    const std::string lines =
        "\r\n--Imported from REG file: " + EscapeLuaString(path)
        + "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Brackwater\",\"Count\",\"10\",REG_DWORD);"
          "\r\nRegistry.SetValue(HKEY_CURRENT_USER,\"Software\\\\Brackwater\",\"Path\",\"C:\\\\Tools\",REG_SZ);"
          "\r\n";
    EXPECT_EQ(e.editor.GetText(), "a = 1" + lines + "\r\nb = 2");
    EXPECT_EQ(e.editor.CaretLine(), 4) << "the caret ends behind the lines";
    EXPECT_EQ(e.editor.CaretColumn(), 0);
    EXPECT_EQ(working.texts.count("Loading REG file..."), 1u);
    EXPECT_EQ(CWorkingWithCancelDlg::Running(), nullptr) << "the working window is gone";

    // A cancelled file dialog does nothing.
    const std::string before = e.editor.GetText();
    ModalDialogDriver cancel([](QWidget &dialog) { static_cast<QDialog &>(dialog).reject(); });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegFile);
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(e.editor.GetText(), before);
}

TEST(RegistryImportCommands, CancelInTheWorkingWindowStopsTheRegImport)
{
    pm::test::TempDir dir;
    const std::string path = dir.file("settings.reg");
    pm::test::writeBytes(path, "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"x\"=\"1\"\r\n");
    RegistryEditor e("a = 1");
    e.editor.SetCaret(0, 5);

    // Cancel is pressed as soon as the working window is up; the question
    // is answered Yes, then the error is read.
    QTimer pressCancel;
    pressCancel.setInterval(0);
    QObject::connect(&pressCancel, &QTimer::timeout, &e.editor, [&] {
        if (CWorkingWithCancelDlg *working = CWorkingWithCancelDlg::Running()) {
            // Stopped before the click, because the click brings up a question with its own event
            // loop, in which a running timer would press Cancel again.
            pressCancel.stop();
            working->CancelButton()->click();
        }
    });
    pressCancel.start();
    QString confirmCaption, confirmText, errorCaption, errorText;
    // Declared out here so that they outlive the handlers that create them. The chain is file
    // dialog, question, error box, and each driver is made once the window before it has been
    // answered.
    std::unique_ptr<ModalDialogDriver> yes, error;
    ModalDialogDriver open([&](QWidget &dialog) {
        chooseRegFile(path)(dialog);
        yes = std::make_unique<ModalDialogDriver>([&](QWidget &question) {
            answer("Yes", confirmCaption, confirmText)(question);
            error = std::make_unique<ModalDialogDriver>(answer("OK", errorCaption, errorText));
        });
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegFile);
    ASSERT_TRUE(open.ran());
    ASSERT_TRUE(yes && yes->ran());
    ASSERT_TRUE(error && error->ran());
    EXPECT_EQ(confirmText.toStdString(), "Are you sure that you want to stop this operation?");
    EXPECT_EQ(errorCaption.toStdString(), "Error");
    EXPECT_EQ(errorText.toStdString(), "Failed to import REG file:\r\nOperation cancelled by user");
    EXPECT_EQ(e.editor.GetText(), "a = 1") << "cancelled before the first line";
}

// A team ".reg" file that is another member's link to the author's private
// export is not imported: the error names the link and its owner, and no line
// of it reaches the script. The author's own link is imported.
TEST(RegistryImportCommands, ARegFileThroughAnotherUsersLinkIsRefusedNamingIt)
{
    pm::test::TempDir dir;
    pm::test::LinkedPrivateFile linked;
    std::string why;
    if (!pm::test::linkPrivateFileIntoTeamFolder(
            dir.path(), "settings.reg",
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Private]\r\n\"Key\"=\"secret\"\r\n",
            linked, why))
        GTEST_SKIP() << why;
    // Reached only if the links could be made. Otherwise the test has been skipped with the
    // reason.
    RegistryEditor e("a = 1");
    e.editor.SetCaret(0, 5);
    QString caption, text;
    std::unique_ptr<ModalDialogDriver> error;
    ModalDialogDriver open([&](QWidget &dialog) {
        // The driver for the error box is set up before the file is chosen, so it is waiting when
        // the import fails.
        error = std::make_unique<ModalDialogDriver>(answer("OK", caption, text));
        chooseRegFile(linked.othersLink)(dialog);
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegFile);
    ASSERT_TRUE(open.ran());
    ASSERT_TRUE(error && error->ran());
    EXPECT_EQ(caption.toStdString(), "Error");
    EXPECT_EQ(text.toStdString(), "Failed to import REG file:\r\nFailed to read file: " +
                                      linked.othersLink + " (" + linked.refusal + ")");
    EXPECT_EQ(e.editor.GetText(), "a = 1") << "nothing of the private export";

    // The same command in the same editor with the author's own link, which shows that being a
    // link is not by itself a reason for refusal.
    ModalDialogDriver own(chooseRegFile(linked.ownLink));
    e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegFile);
    EXPECT_TRUE(own.ran());
    EXPECT_NE(e.editor.GetText().find("\"Software\\\\Private\",\"Key\",\"secret\""),
              std::string::npos)
        << e.editor.GetText();
}

// Puts a Wine prefix in place of the design machine for one test.
struct DesignMachine
{
    explicit DesignMachine(const std::string &userReg)
    {
        // An empty text stands for a machine without a registry: no user.reg is written and the
        // prefix gets an empty path instead of the folder.
        if (!userReg.empty())
            pm::test::writeBytes(prefix.file("user.reg"), userReg);
        pm::setCurrentWinePrefix(std::make_shared<pm::WinePrefix>(userReg.empty() ? "" : prefix.path()));
    }
    // The current prefix is global, so it is reset for the tests that follow. This runs before the
    // temporary folder is removed, as members are destroyed after the destructor's body.
    ~DesignMachine() { pm::setCurrentWinePrefix(nullptr); }

    pm::test::TempDir prefix;
};

// Looks at direct children only and gives null if none has the name. Keys below an unexpanded one
// are not found, so expand the parent first.
QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const char *name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == QLatin1String(name))
            return parent->child(i);
    }
    return nullptr;
}

QStringList childTexts(const QTreeWidgetItem *parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

TEST(RegistryImportCommands, RegistryValuesFromTheLazyTree)
{
    // Software and Brackwater have no section of their own and exist only as parents of the keys
    // listed. Tool stands before Other, and Count before the default value "@", so that the
    // expected sorting differs from the order in the file.
    DesignMachine machine("WINE REGISTRY Version 2\n\n"
                          "[Software\\\\Brackwater\\\\Tool] 1600000000\n"
                          "\"Count\"=dword:0000000a\n"
                          "@=\"C:\\\\Tools\"\n\n"
                          "[Software\\\\Brackwater\\\\Tool\\\\Deep] 1600000000\n"
                          "\"Names\"=str(7):\"a\\0b\\0\"\n\n"
                          "[Software\\\\Brackwater\\\\Other] 1600000000\n");
    RegistryEditor e("x = 1");
    WorkingTexts working;
    ModalDialogDriver pick([&](QWidget &widget) {
        auto *dialog = qobject_cast<CImportRegistryValuesDlg *>(&widget);
        ASSERT_NE(dialog, nullptr);
        QTreeWidget *tree = dialog->Tree();
        // The roots are waited for with events running, since the tree need not be filled when the
        // handler starts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->topLevelItemCount() == 5; },
                                    pm::test::kEventGuardMs));
        QStringList roots;
        for (int i = 0; i < 5; ++i)
            roots << tree->topLevelItem(i)->text(0);
        EXPECT_EQ(roots.join(QLatin1Char(',')).toStdString(),
                  "HKEY_CLASSES_ROOT,HKEY_CURRENT_CONFIG,HKEY_CURRENT_USER,HKEY_LOCAL_MACHINE,"
                  "HKEY_USERS");
        EXPECT_TRUE(dialog->ModeButton(2)->isChecked()) << "keys and values, as the command presets";
        EXPECT_FALSE(dialog->IncludeSubkeysBox()->isChecked());

        // A key with sub-keys shows the expand button before it was expanded.
        QTreeWidgetItem *user = tree->topLevelItem(2);
        // This one child is the placeholder that gives the item its expand button. Expanding puts
        // the real key Software in its place, so the count stays 1 and the text has to be
        // compared.
        EXPECT_EQ(user->childCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0) << "no classes in this registry";
        tree->expandItem(user);
        EXPECT_EQ(childTexts(user).join(QLatin1Char(',')).toStdString(), "Software");
        QTreeWidgetItem *software = childNamed(user, "Software");
        tree->expandItem(software);
        QTreeWidgetItem *brackwater = childNamed(software, "Brackwater");
        ASSERT_NE(brackwater, nullptr);
        tree->expandItem(brackwater);
        EXPECT_EQ(childTexts(brackwater).join(QLatin1Char(',')).toStdString(), "Other,Tool")
            << "expanding replaces the placeholder by every sub-key in order";
        EXPECT_EQ(childNamed(brackwater, "Tool")->childCount(), 1);
        EXPECT_EQ(childNamed(brackwater, "Other")->childCount(), 0);
        EXPECT_EQ(dialog->GetItemPath(childNamed(brackwater, "Tool")),
                  "HKEY_CURRENT_USER\\Software\\Brackwater\\Tool");
        EXPECT_EQ(dialog->WorkingWindow(), nullptr) << "the working window goes when the keys are read";

        // The key chosen has no values itself. What is imported besides its own CreateKey line
        // comes from its sub-keys, through the box ticked next.
        tree->setCurrentItem(brackwater);
        dialog->IncludeSubkeysBox()->setChecked(true);
        // The selection's colour depends on the window being active.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, pm::test::kEventGuardMs));
        expectMatchesGolden(dialog->grab().toImage(), "registry_values_dialog");
        EXPECT_TRUE(pm::test::clickButton(*dialog, QStringLiteral("OK")));
    });
    e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegistryValues);
    ASSERT_TRUE(pick.ran());
    EXPECT_EQ(working.texts.count("Enumerating Registry..."), 1u);
    EXPECT_EQ(working.texts.count("Importing Registry values...\r\nHKEY_CURRENT_USERSoftware\\Brackwater"), 1u);

    // Both texts stop inside the quoted key name, so that the expected lines below can add a
    // sub-key and close the quote.
    const std::string key = "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\Brackwater";
    const std::string value = "Registry.SetValue(HKEY_CURRENT_USER, \"Software\\\\Brackwater\\\\Tool";
    // A key comes before its values and its sub-keys, and siblings are sorted. The default value
    // has an empty name and precedes Count, and the two strings of the str(7) value are joined as
    // "a|b".
    EXPECT_EQ(e.editor.GetText(),
              "x = 1\r\n-- Values imported from the Registry:\r\n"
              + key + "\");\r\n"
              + key + "\\\\Other\");\r\n"
              + key + "\\\\Tool\");\r\n"
              + value + "\", \"\", \"C:\\\\Tools\", REG_SZ);\r\n"
              + value + "\", \"Count\", \"10\", REG_DWORD);\r\n"
              + key + "\\\\Tool\\\\Deep\");\r\n"
              + value + "\\\\Deep\", \"Names\", \"a|b\", REG_MULTI_SZ);\r\n");
}

TEST(RegistryImportCommands, RegistryValuesNeedAKeyAndARegistry)
{
    {
        DesignMachine machine("WINE REGISTRY Version 2\n\n[Software\\\\A] 1600000000\n");
        RegistryEditor e("x = 1");
        QString caption, text;
        std::unique_ptr<ModalDialogDriver> notice;
        // OK without a selected key brings up the notice, and the click returns only after it was
        // answered. Its driver is therefore made first, and ran() can be checked right behind the
        // click.
        ModalDialogDriver pick([&](QWidget &dialog) {
            notice = std::make_unique<ModalDialogDriver>(answer("OK", caption, text));
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
            EXPECT_TRUE(notice->ran());
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
        });
        e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegistryValues);
        ASSERT_TRUE(pick.ran());
        EXPECT_EQ(caption.toStdString(), "Notice");
        EXPECT_EQ(text.toStdString(), "Please select a key.");
        EXPECT_EQ(e.editor.GetText(), "x = 1") << "Cancel imports nothing";
    }
    // The block above has to end before this line. The destructor of its machine resets the global
    // prefix and would otherwise take this one away.
    DesignMachine none("");
    RegistryEditor e("x = 1");
    QString caption, text;
    // Without a registry the first window is already the message box, so one driver is enough.
    ModalDialogDriver notice(answer("OK", caption, text));
    e.editor.OnCommand(CBWCodeEditorWnd::CmdImportRegistryValues);
    ASSERT_TRUE(notice.ran());
    EXPECT_EQ(text.toStdString(),
              "There is no registry to read: no Wine prefix was found on this machine. Set "
              "WINEPREFIX to the prefix that stands for the design machine, or create ~/.wine.");
    EXPECT_EQ(e.editor.GetText(), "x = 1");
}

} // namespace

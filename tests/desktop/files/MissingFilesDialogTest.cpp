/*
 * Runs the dialog for files whose sources are gone by pressing its real buttons, then looks at
 * what is left in the list the caller passed in. The fixture owns the entries in one vector and
 * hands the dialog a second vector of plain pointers, so the dialog can drop entries from that
 * list while the test still reads them. Yes/No questions are answered from scripted replies, which
 * have to be queued before the dialog is closed. A modal window is handled by a driver that must
 * exist before the click that opens the window.
 */
#include "project/files/CSetupFileData.h"
#include "support/ScriptedAnswers.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"
#include "desktop/common/dialogs/ProgramFileDialog.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/missing/CMissingFilesDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using pm::test::ModalDialogDriver;
using pm::test::ScriptedAnswers;

// Three entries whose sources are gone; "copies" holds two of them.
struct MissingFilesDialogTest : ::testing::Test
{
    MissingFilesDialogTest()
    {
        std::filesystem::create_directories(dir.file("copies"));
        // No copy is made of gamma.dll, so it is the entry that stays missing after the folder has
        // been located.
        for (const char *name : {"beta.dll", "Alpha.ocx"})
            std::ofstream(dir.file(std::string("copies/") + name)) << "MZ";
        for (const char *name : {"gamma.dll", "beta.dll", "Alpha.ocx"}) {
            auto entry = std::make_unique<CSetupFileData>();
            entry->m_FileName = name;
            entry->m_Source = "/gone";
            entry->m_FullName = std::string("/gone/") + name;
            // The pointer is taken before the entry is moved into its owner. Both vectors end up
            // in the same order: 0 is gamma.dll, 1 is beta.dll, 2 is Alpha.ocx.
            missing.push_back(entry.get());
            owned.push_back(std::move(entry));
        }
    }

    // The dialog works on the fixture's own list, which is why the tests read `missing`
    // afterwards. Its callbacks capture the fixture and count the entries read again and the view
    // refreshes, so the dialog must not outlive the fixture.
    std::unique_ptr<CMissingFilesDialog> makeDialog()
    {
        auto dialog = std::make_unique<CMissingFilesDialog>(
            missing, [this](CSetupFileData &entry) {
                reread.push_back(entry.m_FileName);
                return true;
            });
        dialog->m_refreshViews = [this] { ++refreshes; };
        return dialog;
    }

    // Returns the rows in the order shown, so comparing them also checks the sorting.
    static QStringList lines(const CMissingFilesDialog &dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.List()->count(); ++i)
            names << dialog.List()->item(i)->text();
        return names;
    }

    pm::test::TempDir dir;
    ScriptedAnswers ui;
    // Refers to `ui`, so it has to be declared after it and is destroyed before it.
    pm::ScopedUserInteraction scope{ui};
    std::vector<std::unique_ptr<CSetupFileData>> owned;
    std::vector<CSetupFileData *> missing;
    std::vector<std::string> reread;
    int refreshes = 0;
};

TEST_F(MissingFilesDialogTest, LocatingOneFileRepairsEveryFileOfItsFolder)
{
    auto dialog = makeDialog();
    EXPECT_EQ(lines(*dialog), (QStringList{QStringLiteral("Alpha.ocx"), QStringLiteral("beta.dll"),
                                          QStringLiteral("gamma.dll")}));
    // The real locate dialog: it starts in the home folder with the selected
    // name; a file of another name than the selected one is chosen.
    dialog->List()->setCurrentRow(2);
    const QString chosen = pm::toQString(dir.file("copies/beta.dll"));
    // The click on Locate returns after the file dialog has closed, so the driver has to be
    // waiting before the click.
    ModalDialogDriver driver([&](QWidget &shown) {
        auto *files = qobject_cast<QFileDialog *>(&shown);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Locate File"));
        // Both folders go through QDir, so a mere difference in spelling, such as a trailing
        // slash, does not fail the comparison.
        EXPECT_EQ(QDir(files->directory()).absolutePath(),
                  QDir(pm::toQString(pm::MissingFilesRepair::StartFolder())).absolutePath());
        auto *program = qobject_cast<pm::ProgramFileDialog *>(files);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->nameFilters(), QStringList{QStringLiteral("gamma.dll (gamma.dll)")});
        pm::test::selectFileAsUser(*files, chosen);
        // QFileDialog's accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(files, "accept");
    });
    dialog->LocateButton()->click();
    EXPECT_TRUE(driver.ran());
    // Both files of that folder are found, the selected one is not.
    EXPECT_EQ(lines(*dialog), QStringList{QStringLiteral("gamma.dll")});
    EXPECT_EQ(missing, std::vector<CSetupFileData *>{owned[0].get()});
    EXPECT_EQ(owned[1]->m_FullName, dir.file("copies/beta.dll"));
    // Two entries are read again, one call for each, but the views are refreshed once for the
    // whole repair.
    EXPECT_EQ(reread.size(), 2u);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(MissingFilesDialogTest, LocatingTheLastFileClosesWithoutAQuestion)
{
    // Drops gamma.dll, the one without a copy. Locating Alpha.ocx then also finds beta.dll beside
    // it, and nothing stays listed.
    missing.erase(missing.begin());
    auto dialog = makeDialog();
    // Replaces the file dialog with a fixed choice, so no driver is needed here.
    dialog->m_chooseFile = [this](QWidget *, const QString &, const QString &, const QString &) {
        return pm::toQString(dir.file("copies/Alpha.ocx"));
    };
    dialog->show();
    dialog->LocateButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(ui.questions.empty());
}

// Files still listed leave the project only when the author says so: the
// list the caller removes keeps them on Yes and is emptied on No, whichever
// way the dialog is closed.
TEST_F(MissingFilesDialogTest, ClosingAsksBeforeUnfoundFilesAreRemoved)
{
    struct Case
    {
        bool answer;
        bool closeButton;
        std::size_t left;
    };
    for (const Case &c : {Case{true, true, 3}, Case{false, true, 0}, Case{true, false, 3},
                          Case{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.answer << c.closeButton);
        // Refilled for each case, because a No in the case before has emptied the list. The
        // entries themselves are still held by `owned`.
        missing = {owned[0].get(), owned[1].get(), owned[2].get()};
        ui.questions.clear();
        ui.answers = {c.answer};
        auto dialog = makeDialog();
        dialog->show();
        if (c.closeButton)
            dialog->CloseButton()->click();
        else
            dialog->reject();
        EXPECT_FALSE(dialog->isVisible());
        // Stops here if no question was asked, since the next check reads the first one.
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].text, "These files could not be found:\n\nAlpha.ocx\nbeta.dll\n"
                                        "gamma.dll\n\nRemove them from the project?");
        EXPECT_EQ(missing.size(), c.left);
    }
}

TEST_F(MissingFilesDialogTest, Picture)
{
    auto dialog = makeDialog();
    dialog->resize(420, 300);
    dialog->show();
    expectMatchesGolden(dialog->grab().toImage(), "missing_files");
    // Closing with files still listed asks the question, so a reply has to be waiting.
    ui.answers = {false};
    dialog->reject();
}

} // namespace

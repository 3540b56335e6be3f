/*
 * Drives the build settings sheet through its widgets and compares the stored configurations, the
 * messages and the page images with what is expected. Each test builds a BuildSheet, which puts
 * five pages over one document and one shared record of the current configuration. Edits sit in a
 * page's fields until an action such as choosing a configuration, adding one or leaving the page
 * stores them, so the tests trigger such an action before they read the configuration back. Modal
 * dialogs block the call that opens them; their answers are therefore queued beforehand through
 * answerInTurn.
 */
#include "DocumentFixture.h"

#include "desktop/settings/build/CBldSettingsSetupFile.h"
#include "desktop/settings/build/CBuildSettingsCodeSigning.h"
#include "desktop/settings/build/CBuildSettingsDTConstants.h"
#include "desktop/settings/build/CBuildSettingsPrePostBuild.h"
#include "desktop/settings/build/CBuildSettingsResources.h"
#include "desktop/settings/core/build/BuildConstantRules.h"
#include "desktop/settings/project/SessionVariableDialogs.h"

#include "desktop/common/conditions/CBuildConfigSelectorCombo.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "document/CDesignDoc.h"
#include "project/build/CBuildConfigManager.h"

#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using pm::test::ModalDialogDriver;
using Action = std::function<void(QWidget &)>;

// Runs `step` and lets each action answer the dialog that comes up next, in
// turn; the texts of the message boxes among them, in order.
std::vector<QString> answerInTurn(const std::function<void()> &step, std::vector<Action> actions)
{
    std::vector<QString> messages;
    // Held by pointer because a callback adds the next driver while its own is still running; the
    // vector may reallocate then, but the drivers themselves stay where they are.
    std::vector<std::unique_ptr<ModalDialogDriver>> drivers;
    // Takes the index as a parameter and the callback copies it, since the callback runs long
    // after arm has returned. The other captures are references to locals that live until the end
    // of this function.
    std::function<void(std::size_t)> arm = [&](std::size_t i) {
        if (i >= actions.size())
            return;
        drivers.push_back(std::make_unique<ModalDialogDriver>([&, i](QWidget &dialog) {
            // The next driver is armed before this dialog is answered, because the answer itself
            // may open the next dialog. An OK that is refused, for example, brings up a message
            // box while the click is still in progress.
            arm(i + 1);
            if (auto *box = qobject_cast<QMessageBox *>(&dialog))
                messages.push_back(box->text());
            actions[i](dialog);
        }));
    };
    // With an empty list this arms nothing, and both the driver count and the messages stay empty.
    arm(0);
    step();
    // Driver i + 1 exists once dialog i has come, so with two actions a count of 1 means the first
    // dialog was missing. If only the last one is missing the count still matches, and the ran()
    // check below catches it.
    EXPECT_EQ(drivers.size(), actions.size()) << "a dialog did not come";
    for (const auto &driver : drivers)
        EXPECT_TRUE(driver->ran());
    return messages;
}

const Action kOk = [](QWidget &dialog) { pm::test::clickButton(dialog, QStringLiteral("OK")); };

// A constant dialog answered with a name and a value.
Action constantDialog(const QString &name, const QString &value, QString *title = nullptr)
{
    // Copies the name, the value and the title pointer, so the action may outlive this call, but
    // the string behind title must still exist when the dialog comes up.
    return [=](QWidget &window) {
        auto *dialog = qobject_cast<CNewSessionVarDlg *>(&window);
        // A failed ASSERT returns from this lambda alone; the calling test goes on.
        ASSERT_NE(dialog, nullptr);
        if (title != nullptr)
            *title = dialog->windowTitle();
        dialog->NameEdit()->setText(name);
        dialog->ValueEdit()->setText(value);
        dialog->accept();
    };
}

// The Build Settings sheet's five pages over a project with the
// configurations "Default" and "Release", each with "#VERSION#".
struct BuildSheet
{
    BuildSheet()
    {
        CBuildConfigManager &configs = doc->m_Content.m_BuildConfigs;
        // Starts from an empty list, so the counts and neighbours checked by the tests depend on
        // these two configurations alone.
        configs.DeleteAllConfigs();
        // Release is added first, so a list that shows Default first can't owe that to the order
        // of insertion.
        for (const char *name : {"Release", "Default"}) {
            CBuildConfig *config = configs.AddConfig(name);
            config->m_OutputFolder = "/srv/setups";
            config->m_Vars.clear();
            config->m_Vars.push_back(
                std::make_unique<CBCVar>("#VERSION#", std::string(name) == "Default" ? "1" : "2"));
        }
        // Set before the pages are made, as they are all given this shared record and work on its
        // current configuration.
        shared.current = configs.FindConfig("Default");
        setup = new CBldSettingsSetupFile(shared);
        constants = new CBuildSettingsDTConstants(shared);
        signing = new CBuildSettingsCodeSigning(shared);
        resources = new CBuildSettingsResources(shared);
        prePost = new CBuildSettingsPrePostBuild(shared);
        // The position here is the page index that the tests pass to SetActivePage: 0 is Setup
        // File, 4 is Pre/Post Build.
        const QString titles[] = {QStringLiteral("Setup File"), QStringLiteral("Constants"),
                                  QStringLiteral("Code Signing"), QStringLiteral("Resources"),
                                  QStringLiteral("Pre/Post Build")};
        QWidget *pages[] = {setup, constants, signing, resources, prePost};
        for (int i = 0; i < 5; ++i)
            sheet.AddPage(pages[i], titles[i]);
        sheet.show();
        // EXPECT and not ASSERT, because a fatal assertion returns a value-less result and can't
        // be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet, pm::test::kEventGuardMs));
    }
    ~BuildSheet()
    {
        // Closes a sheet that is still open while the pages, the shared record and the document
        // exist; the members are destroyed after this body, in reverse order of declaration.
        if (sheet.isVisible())
            sheet.reject();
    }
    // The name must belong to an existing configuration, since the result of the lookup is
    // dereferenced unchecked. A renamed configuration is found under its new name.
    CBuildConfig &config(const char *name) const
    {
        return *doc->m_Content.m_BuildConfigs.FindConfig(name);
    }
    // Chooses a configuration in the bar of `page` as the author does.
    static void choose(CBuildSettingsPage &page, const QString &name)
    {
        CBuildConfigSelectorCombo *combo = page.ConfigBar()->Combo();
        const int index = combo->findText(name);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex doesn't emit activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand to make the page react.
        emit combo->activated(index);
    }

    // The order of these members matters: doc is made from f, shared refers to parts of doc, and
    // the pages in the sheet use shared. Destruction runs the other way, so the sheet goes first.
    pm::test::DocumentFixture f;
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    BuildSettingsShared shared{doc->m_Content.m_BuildConfigs, doc->m_ConfigTransactions,
                               [this](const CBuildConfig &config, const std::string &text) {
                                   // Loads the constants of the given configuration before
                                   // expanding, so the text gets that configuration's values and
                                   // not those loaded by an earlier call. With #VERSION#, Default
                                   // yields "1" and Release "2".
                                   doc->LoadDesignTimeConstants(&config);
                                   return doc->m_Constants.ExpandVariables(text);
                               }};
    CBWResizePropSheet sheet{QStringLiteral("Build Settings"), nullptr, 0, 560, 560};
    CBldSettingsSetupFile *setup;
    CBuildSettingsDTConstants *constants;
    CBuildSettingsCodeSigning *signing;
    CBuildSettingsResources *resources;
    CBuildSettingsPrePostBuild *prePost;
};

// Choosing another configuration first checks and stores the fields of the page. A refused field
// keeps both the list and the selection on Default; an accepted set is written to Default before
// Release is shown.
TEST(BuildSettingsBar, AnotherConfigurationIsShownOnlyOnceThePageIsAccepted)
{
    BuildSheet t;
    CBldSettingsSetupFile &page = *t.setup;
    EXPECT_EQ(page.ConfigBar()->Combo()->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(page.ConfigBar()->Combo()->itemText(1), QStringLiteral("Release")) << "sorted";

    struct Case
    {
        const char *fileName;
        const char *size;
        int unit;
        const char *refusal; // "" : Release is shown
    };
    // The first two sizes are the same limit in different units: 2048 MB and 2097152 KB are both 2
    // GB, which is already too much, while 2047 MB passes. The accepted case must stay last,
    // because it moves the page to Release and the other cases expect to start from Default.
    const Case cases[] = {
        {"setup.exe", "2048", 2, "Custom size must be less than 2 GB"},
        {"setup.exe", "2097152", 1, "Custom size must be less than 2 GB"},
        {"setup.exe", "0", 0, "Custom size must be greater than 0 bytes."},
        {"#BAD#.exe", "1", 0,
         "The setup filename contains one or more of the following invalid characters:\r\n"
         "\\, /, :, *, ?, \", <, >, |"},
        {"", "1", 0, "The setup filename cannot be empty."},
        {"#GOOD#-setup.exe", "2047", 2, ""},
    };
    // The name is checked after its constants are expanded: "#BAD#.exe" becomes "a/b.exe" and
    // fails on the slash, while "#GOOD#-setup.exe" becomes "app-setup.exe". Both configurations
    // get the constants, so the outcome doesn't depend on which one is loaded.
    for (CBuildConfig *config : {&t.config("Default"), &t.config("Release")}) {
        config->m_Vars.push_back(std::make_unique<CBCVar>("#BAD#", "a/b"));
        config->m_Vars.push_back(std::make_unique<CBCVar>("#GOOD#", "app"));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName + std::string(" ") + c.size);
        page.FileNameEdit()->setText(QString::fromUtf8(c.fileName));
        // Selects the custom segment size, so that the size and unit entered next are the ones
        // checked.
        page.SegmentButtons()->button(5)->click();
        page.CustomSizeEdit()->setText(QString::fromLatin1(c.size));
        page.CustomUnitList()->setCurrentIndex(c.unit);
        const bool refused = *c.refusal != '\0';
        const std::vector<QString> messages = answerInTurn(
            [&] { BuildSheet::choose(page, QStringLiteral("Release")); },
            refused ? std::vector<Action>{kOk} : std::vector<Action>{});
        if (refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].toStdString(), c.refusal);
            EXPECT_EQ(page.ConfigBar()->Combo()->currentText(), QStringLiteral("Default"))
                << "the list stays on the configuration refused";
            EXPECT_EQ(page.SelectedConfig(), &t.config("Default"));
        }
    }
    EXPECT_EQ(page.SelectedConfig(), &t.config("Release"));
    EXPECT_EQ(t.config("Default").m_Filename, "#GOOD#-setup.exe") << "the name keeps its constant";
    EXPECT_EQ(t.config("Default").m_CustomSegSize, 2047u);
    EXPECT_EQ(page.FileNameEdit()->text(), QStringLiteral("setup.exe")) << "Release's own";
    EXPECT_EQ(t.shared.current, &t.config("Release"));
}

// The bar's buttons act on the configurations at once, while the transaction record keeps the old
// and new names. The steps build on each other: add Beta, rename it to Gamma, remove it, then
// remove down to the last one.
TEST(BuildSettingsBar, AddRenameAndRemoveChangeTheConfigurationsAndRecordForOk)
{
    BuildSheet t;
    CBuildSettingsPrePostBuild &page = *t.prePost;
    t.sheet.SetActivePage(4);
    // Typed but not yet stored. Add has to store it in Default first, or the copy made for Beta
    // would lack it.
    page.ProgramEdit(true)->setText(QStringLiteral("/usr/bin/true"));
    answerInTurn([&] { page.ConfigBar()->OnAddConfig(); },
                 {[](QWidget &dialog) {
                     auto *edit = dialog.findChild<QLineEdit *>();
                     EXPECT_EQ(edit->text(), QStringLiteral("New Configuration"));
                     edit->setText(QStringLiteral("Beta"));
                     pm::test::clickButton(dialog, QStringLiteral("OK"));
                 }});
    EXPECT_EQ(t.config("Default").m_PreBuildProg, "/usr/bin/true") << "stored before the add";
    ASSERT_EQ(page.SelectedConfig(), &t.config("Beta"));
    EXPECT_EQ(page.ProgramEdit(true)->text(), QStringLiteral("/usr/bin/true")) << "a copy";

    // A name in use, without regard to case, is refused; "Gamma" is taken.
    const std::vector<QString> refused =
        answerInTurn([&] { page.ConfigBar()->OnRenameConfig(); },
                     {[](QWidget &dialog) {
                          // One rename dialog serves both attempts. The first OK opens the refusal
                          // box, which the queued kOk closes while this action is still running;
                          // the dialog stays open, and the second OK succeeds with "Gamma".
                          auto *edit = dialog.findChild<QLineEdit *>();
                          edit->setText(QStringLiteral("default"));
                          pm::test::clickButton(dialog, QStringLiteral("OK"));
                          edit->setText(QStringLiteral("Gamma"));
                          pm::test::clickButton(dialog, QStringLiteral("OK"));
                      },
                      kOk});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].startsWith(QStringLiteral("A build configuration with that name")));
    EXPECT_EQ(page.ConfigBar()->Combo()->currentText(), QStringLiteral("Gamma"));
    // The sorted list is Default, Gamma, Release at this point, so the selection moves to Default.
    // No answer is queued, since removing asks no question.
    page.ConfigBar()->OnRemoveConfig();
    EXPECT_EQ(page.ConfigBar()->Combo()->currentText(), QStringLiteral("Default"))
        << "the one before it";
    // The rename is recorded as Beta to Gamma and the removal as Gamma to an empty name. Adding
    // Beta leaves no entry.
    EXPECT_EQ(t.doc->m_ConfigTransactions.GetOldNames(),
              (std::vector<std::string>{"Beta", "Gamma"}));
    EXPECT_EQ(t.doc->m_ConfigTransactions.GetNewNames(), (std::vector<std::string>{"Gamma", ""}));

    // Removes Default, which leaves Release as the last configuration; the next attempt is refused
    // with a message box.
    page.ConfigBar()->OnRemoveConfig();
    answerInTurn([&] { page.ConfigBar()->OnRemoveConfig(); },
                     {[](QWidget &dialog) {
                         EXPECT_EQ(dialog.windowTitle(),
                                   QStringLiteral("Can't Remove Build Configuration"));
                         pm::test::clickButton(dialog, QStringLiteral("OK"));
                     }});
    EXPECT_EQ(t.doc->m_Content.m_BuildConfigs.GetConfigs().size(), 1u);
    EXPECT_EQ(t.shared.current, page.SelectedConfig()) << "never a removed configuration";
}

// The set of constant names is common to all configurations, while the values may differ. Adding,
// renaming and removing therefore touch both Default and Release, but an edit in the grid changes
// the selected configuration alone.
TEST(BuildSettingsConstants, AddKeepsTypedValuesRefusesNamesInUseAndRenameSetsEveryValue)
{
    BuildSheet t;
    t.sheet.SetActivePage(1);
    CBuildSettingsDTConstants &page = *t.constants;
    pm::PropertyGrid *grid = page.Grid();
    ASSERT_NE(page.FindConstant("#VERSION#"), nullptr);
    EXPECT_EQ(page.FindConstant("#VERSION#")->GetValue(), "1");

    // A value still in the grid's editor when Add is pressed is kept.
    page.FindConstant("#VERSION#")->Select();
    // The in-place editor may be a line edit itself or a widget that contains one. findChild looks
    // at descendants only, hence the second attempt with a cast.
    auto *editor = grid->GetInplaceEditor()->findChild<QLineEdit *>();
    if (editor == nullptr)
        editor = qobject_cast<QLineEdit *>(grid->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    // The text is set without Enter or a change of focus, so it is still pending in the editor
    // when Add is clicked.
    editor->setText(QStringLiteral("1.5"));
    QString title;
    answerInTurn([&] { page.AddButton()->click(); },
                 {constantDialog(QStringLiteral("#EDITION#"), QStringLiteral("Full"), &title)});
    EXPECT_EQ(title, QStringLiteral("New Constant"));
    // Reads the rows from the stored configuration and not from the grid, so a value that is
    // merely displayed doesn't count.
    const auto rows = [&t](const char *config) { return pm::constantRows(t.config(config)); };
    using Rows = std::vector<pm::ConstantRow>;
    // The pending 1.5 went to Default alone, and Release keeps its 2; the new constant has the
    // value Full in both.
    EXPECT_EQ(rows("Default"), (Rows{{"#VERSION#", "1.5"}, {"#EDITION#", "Full"}}));
    EXPECT_EQ(rows("Release"), (Rows{{"#VERSION#", "2"}, {"#EDITION#", "Full"}}));
    EXPECT_EQ(page.FindConstant("#VERSION#")->GetValue(), "1.5");

    // A name in use is refused, and nothing is added.
    const std::vector<QString> refused =
        answerInTurn([&] { page.AddButton()->click(); },
                     {constantDialog(QStringLiteral("#EDITION#"), QStringLiteral("x")), kOk});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].toStdString(), pm::kConstantNameTaken);
    EXPECT_EQ(rows("Release").size(), 2u);

    // Rename: the value typed in the dialog goes into every configuration.
    page.FindConstant("#VERSION#")->Select();
    // The differing values 1.5 and 2 are both replaced by 3.0, and the renamed constant keeps its
    // place as the first row.
    answerInTurn([&] { page.RenameButton()->click(); },
                 {constantDialog(QStringLiteral("#VER#"), QStringLiteral("3.0"), &title)});
    EXPECT_EQ(title, QStringLiteral("Rename Constant"));
    EXPECT_EQ(rows("Default"), (Rows{{"#VER#", "3.0"}, {"#EDITION#", "Full"}}));
    EXPECT_EQ(rows("Release"), (Rows{{"#VER#", "3.0"}, {"#EDITION#", "Full"}}));

    // The category row removes nothing; a constant row removes it everywhere.
    grid->FindItem(std::string(pm::kConstantsCategory))->Select();
    page.RemoveButton()->click();
    EXPECT_EQ(rows("Release").size(), 2u);
    page.FindConstant("#EDITION#")->Select();
    page.RemoveButton()->click();
    EXPECT_EQ(rows("Default"), (Rows{{"#VER#", "3.0"}}));
    EXPECT_EQ(rows("Release"), (Rows{{"#VER#", "3.0"}}));

    // Values are per configuration: Release's edit stays Release's.
    BuildSheet::choose(page, QStringLiteral("Release"));
    page.FindConstant("#VER#")->SetValue("4.0");
    // Leaving the page is what stores the 4.0 set in the grid.
    t.sheet.SetActivePage(0);
    EXPECT_EQ(rows("Release"), (Rows{{"#VER#", "4.0"}}));
    EXPECT_EQ(rows("Default"), (Rows{{"#VER#", "3.0"}}));
}

// Which fields can be edited depends on the signing check box and the chosen tool. Greying a field
// out doesn't clear it, so its value comes through switching tools and turning signing off.
TEST(BuildSettingsCodeSigning, TheKeyOnlyForSignCodeAndThePickersRememberTheirFolders)
{
    BuildSheet t;
    // Set before the page is first shown, so that the key field is filled with it.
    t.config("Default").m_CodeSignPVKFile = "/keys/old.pvk";
    t.sheet.SetActivePage(2);
    CBuildSettingsCodeSigning &page = *t.signing;
    EXPECT_FALSE(page.ToolList()->isEnabled());
    EXPECT_FALSE(page.PrivateKeyEdit()->isEnabled());
    page.SignCheck()->click();
    EXPECT_TRUE(page.ToolList()->isEnabled());
    EXPECT_TRUE(page.CertificateEdit()->isEnabled());
    EXPECT_FALSE(page.PrivateKeyEdit()->isEnabled()) << "SignTool.exe takes no key";
    EXPECT_EQ(page.PrivateKeyEdit()->text(), QStringLiteral("/keys/old.pvk"));
    page.ToolList()->setCurrentIndex(1);
    // As in BuildSheet::choose, the signal has to be sent by hand for the page to follow the
    // change. Index 1 is the tool that takes a private key.
    emit page.ToolList()->activated(1);
    EXPECT_TRUE(page.PrivateKeyEdit()->isEnabled());
    EXPECT_TRUE(page.PrivateKeyBrowse()->isEnabled());

    // The certificate picker offers SignCode's certificates and keeps the folder.
    const std::string folder = t.f.file("certs");
    // The folder and file are created for real, because the file dialog is to pick an existing
    // file.
    std::filesystem::create_directories(folder);
    pm::test::writeBytes(folder + "/my.spc", "certificate");
    QStringList filters;
    answerInTurn([&] { page.OnBrowse(pm::CodeSigningFile::Certificate); },
                 {[&](QWidget &window) {
                     auto *dialog = qobject_cast<QFileDialog *>(&window);
                     ASSERT_NE(dialog, nullptr);
                     filters = dialog->nameFilters();
                     pm::test::selectFileAsUser(*dialog,
                                                QString::fromStdString(folder + "/my.spc"));
                     // QFileDialog::accept is protected, so it is called by name through the
                     // meta-object.
                     QMetaObject::invokeMethod(dialog, "accept");
                 }});
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Software Publisher Certificates")))
        << filters[0].toStdString();
    EXPECT_EQ(page.CertificateEdit()->text().toStdString(), folder + "/my.spc");
    // The profile keeps the folder without the file name, while the field and the configuration
    // get the full path.
    EXPECT_EQ(pm::windowProfile().GetProfileString("Directories", "LastCertificateDir", ""),
              folder);
    // Already stored here, although the page hasn't been left since the file was picked.
    EXPECT_EQ(t.config("Default").m_CodeSignCertificateFile, folder + "/my.spc");

    // Signing off: every field greyed, the values kept.
    page.SignCheck()->click();
    EXPECT_FALSE(page.CertificateEdit()->isEnabled());
    EXPECT_FALSE(page.PrivateKeyEdit()->isEnabled());
    // Changing the page stores the cleared check box. The tool index 1 and the key path must still
    // be there afterwards.
    t.sheet.SetActivePage(0);
    EXPECT_EQ(t.config("Default").m_CodeSignSetups, 0u);
    EXPECT_EQ(t.config("Default").m_CodeSigningTool, 1);
    EXPECT_EQ(t.config("Default").m_CodeSignPVKFile, "/keys/old.pvk");
}

// A custom icon that is switched on without a file blocks leaving the page; switching it off lifts
// the block. The version text is stored even when its check box is off.
TEST(BuildSettingsResources, TheCustomIconNeedsItsFileBeforeThePageIsLeft)
{
    BuildSheet t;
    t.sheet.SetActivePage(3);
    CBuildSettingsResources &page = *t.resources;
    EXPECT_FALSE(page.IconEdit()->isEnabled());
    page.VersionCheck()->click();
    EXPECT_TRUE(page.VersionEdit(CBuildSettingsResources::FileVersion)->isEnabled());
    page.VersionEdit(CBuildSettingsResources::FileVersion)->setText(QStringLiteral("2.5.0.0"));
    page.CustomIconCheck()->click();
    EXPECT_TRUE(page.IconEdit()->isEnabled());
    const std::vector<QString> messages =
        answerInTurn([&] { t.sheet.TabControl()->setCurrentIndex(4); }, {kOk});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(), pm::kCustomIconNeedsFile);
    EXPECT_EQ(t.sheet.GetActiveIndex(), 3) << "the page stays";
    page.CustomIconCheck()->click();
    page.VersionCheck()->click();
    EXPECT_FALSE(page.VersionEdit(CBuildSettingsResources::FileVersion)->isEnabled());
    t.sheet.TabControl()->setCurrentIndex(4);
    EXPECT_EQ(t.sheet.GetActiveIndex(), 4);
    EXPECT_EQ(t.config("Default").m_ResourceFileVersion, "2.5.0.0") << "kept while off";
    EXPECT_EQ(t.config("Default").m_StampResources, 0u);
}

// The choices in the thread list depend on the compression type, so a change of type can make the
// selected count impossible. The other lists show a text but store a number of their own.
TEST(BuildSettingsSetupFile, ThreadsFollowTheCompressionTypeAndListsCarryTheirValues)
{
    BuildSheet t;
    CBuildConfig &config = t.config("Default");
    config.m_Compression.SetType(CCompressionType::Lzma2High);
    config.m_Compression.SetCPUThreads(12);
    config.m_Compression.SetDictionarySize(26);
    config.m_Compression.SetWordSize(64);
    CBldSettingsSetupFile &page = *t.setup;
    // The sheet filled this page before the values above were set, so it has to be shown again to
    // pick them up.
    page.ConfigBar()->ShowConfig(&config);
    EXPECT_EQ(page.ThreadList()->count(), 16);
    EXPECT_EQ(page.ThreadList()->currentData().toInt(), 12);
    // The dictionary size is stored as a power of two: 26 stands for 2^26 bytes, which is 64 MB.
    EXPECT_EQ(page.DictionaryList()->currentText(), QStringLiteral("64 MB"));
    EXPECT_EQ(page.WordSizeList()->currentData().toInt(), 64);
    // The 12 threads chosen before don't fit a list of two entries, so the selection falls to 2.
    page.CompressionButtons()->button(CCompressionType::LzmaLow)->click();
    EXPECT_EQ(page.ThreadList()->count(), 2);
    EXPECT_EQ(page.ThreadList()->currentData().toInt(), 2) << "the type's default";
    page.CompressionButtons()->button(CCompressionType::Lzma2Low)->click();
    // The longer list is back, but the earlier 12 isn't restored; the 2 carries on.
    EXPECT_EQ(page.ThreadList()->currentData().toInt(), 2);
    page.DictionaryList()->setCurrentIndex(0);
    // Web drops the custom size when stored.
    page.SegmentButtons()->button(0)->click();
    EXPECT_FALSE(page.CustomSizeEdit()->isEnabled());
    // Leaving the page writes the fields to config; the checks below read the stored values.
    t.sheet.SetActivePage(2);
    EXPECT_EQ(config.m_Compression.GetType(), CCompressionType::Lzma2Low);
    EXPECT_EQ(config.m_Compression.GetCPUThreads(), 2);
    // The first entry of the dictionary list stores the exponent 16, that is 2^16 bytes or 64 KB.
    EXPECT_EQ(config.m_Compression.GetDictionarySize(), 16);
    EXPECT_EQ(config.m_CustomSegSize, 0u);
    EXPECT_EQ(config.m_CustomSegSizeMode, CBuildConfig::UnitBytes);
}

// Fills the fields of all five pages with fixed values, then compares a picture of each page with
// its stored image. A change in layout, text or enabled state shows up here even if the stored
// values are right.
TEST(BuildSettingsPages, EachPageLooksAsBefore)
{
    BuildSheet t;
    CBuildConfig &config = t.config("Default");
    config.m_Filename = "#PRODUCT#-setup.exe";
    config.m_SegmentSizeMode = CBuildConfig::SegmentsCustom;
    config.m_CustomSegSize = 700;
    config.m_CustomSegSizeMode = CBuildConfig::UnitMB;
    // Gives the file name above a constant to expand, to "Sample-setup.exe". With 700 MB, below
    // the 2 GB limit, the first page has nothing to refuse when it is left.
    config.m_Vars.push_back(std::make_unique<CBCVar>("#PRODUCT#", "Sample"));
    config.m_CodeSignSetups = 1;
    config.m_CodeSignLocation = "/opt/sign/osslsigncode";
    config.m_CodeSignCertificateFile = "/srv/certs/sample.pfx";
    config.m_CodeSignTimeStampURL = "http://timestamp.example.com";
    config.m_CodeSignDescription = "Sample";
    config.m_StampResources = 1;
    config.m_ResourceFileVersion = "1.0.0.0";
    config.m_ResourceProductVersion = "1.0";
    config.m_PreBuildProg = "/srv/tools/prepare.sh";
    config.m_PreBuildCmdLine = "--fast";
    config.m_PreBuildWait = 1;
    // The first page was filled when the sheet came up: show the values above.
    t.setup->ConfigBar()->ShowConfig(&config);
    // In the order of the page indexes, as the loop uses one index for both.
    const char *names[] = {"build_setup_file_page", "build_constants_page",
                           "build_code_signing_page", "build_resources_page",
                           "build_pre_post_page"};
    for (int i = 0; i < 5; ++i) {
        t.sheet.SetActivePage(i);
        QWidget *page = t.sheet.GetPage(i);
        // Takes the focus off the input fields, so that no blinking caret gets into the picture,
        // and the pending events are handled before the grab.
        page->setFocus();
        QApplication::processEvents();
        expectMatchesGolden(page->grab().toImage(), names[i]);
    }
}

} // namespace

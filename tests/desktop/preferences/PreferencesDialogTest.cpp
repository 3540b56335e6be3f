#include "desktop/preferences/CSAPrefsDialog.h"
#include "desktop/preferences/CSAPrefsStatic.h"
#include "desktop/preferences/PreferencesLauncher.h"
#include "desktop/preferences/CBWEditListBox.h"
#include "desktop/preferences/CIntegerEdit.h"
#include "desktop/preferences/pages/languages/CPrefsLanguageListCtrl.h"
#include "desktop/preferences/pages/CSAPrefsCodeSigningPage.h"
#include "desktop/preferences/pages/CSAPrefsEnvironmentPage.h"
#include "desktop/preferences/pages/CSAPrefsFoldersPage.h"
#include "desktop/preferences/pages/languages/CSAPrefsLanguages.h"
#include "desktop/preferences/pages/CSAPrefsSpellChecking.h"
#include "desktop/settings/languages/CLanguageAddDlg.h"

#include "foundation/files/PathFunctions.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/Clock.h"
#include "platform/Replaceable.h"
#include "project/preferences/CPreferences.h"
#include "project/shell/HelpTopicDisplayer.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

class FakeHost : public pm::PreferencesHost
{
public:
    void setAutoSaveTimer(int minutes) override
    {
        calls.push_back("timer " + std::to_string(minutes));
    }
    void setUndoLevels(int levels) override { calls.push_back("undo " + std::to_string(levels)); }
    void applyGuiThemes() override { calls.push_back("themes"); }
    void refreshFileInfo() override { calls.push_back("refresh"); }
    pm::ThemeChoices themeChoices() const override
    {
        return {{"Paint A", "Paint B", "Paint C", "Paint D"},
                {"Dock A", "Dock B", "Dock C", "Dock D", "Dock E"},
                {"Panel A", "Panel B", "Panel C", "Panel D", "Panel E", "Panel F"},
                {"Desktop Setting", "On", "Off"}};
    }
    std::string dictionaryFolder() const override { return folder; }
    std::function<void()> internetOptions() override { return internet; }

    std::vector<std::string> calls;
    std::string folder;
    std::function<void()> internet;
};

std::unique_ptr<CPMRLanguageMap> language(const char *name)
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    return map;
}

template <typename T>
T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Selects a page in the tree as the author does; the page follows once the
// tree's own work is done.
void selectPage(CSAPrefsDialog &dialog, int index)
{
    QTreeWidgetItemIterator it(dialog.PageTree());
    for (; *it != nullptr; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == index)
            break;
    }
    ASSERT_NE(*it, nullptr);
    dialog.PageTree()->setCurrentItem(*it);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog.CurrentPage(), index);
}

void setText(QWidget &page, const char *name, const QString &text)
{
    if (auto *edit = child<QLineEdit>(page, name))
        edit->setText(text);
}

void setNumber(QWidget &page, const char *name, const QString &text)
{
    if (auto *edit = child<CIntegerEdit>(page, name))
        edit->Edit()->setText(text);
}

void click(QWidget &page, const char *name)
{
    if (auto *button = child<QAbstractButton>(page, name))
        button->click();
}

void choose(QWidget &page, const char *name, int index)
{
    if (auto *box = child<QComboBox>(page, name))
        box->setCurrentIndex(index);
}

// Every value a page shows, side by side.
std::vector<std::string> shownValues(const CPreferences &p)
{
    auto n = [](auto value) { return std::to_string(value); };
    std::string dlls;
    for (const std::string &dll : p.m_IgnoreDLLs)
        dlls += dll + "|";
    std::string languages;
    for (const std::string &name : p.m_DefaultLanguages)
        languages += name + "|";
    std::string dictionaries;
    for (const std::string &file : p.m_Dictionaries)
        dictionaries += file + "|";
    return {n(p.m_BuildWithWizard), n(p.m_BuildConfirm), n(p.m_OpenFolderAfterBuild),
            n(p.m_ReportStatusDuringBuild), n(p.m_NoUPX), p.m_ExcludeFonts,
            n(p.m_CodeSignSetups), n(p.m_CodeSignTool), p.m_CodeSignLocation,
            p.m_CodeSignSPCFile, p.m_CodeSignPVKFile, p.m_CodeSignTimeStampURL,
            p.m_CodeSignArguments, n(p.m_AutoSaveEnabled), n(p.m_AutoSaveInterval),
            n(p.m_AutoSavePurgeLevel), n(p.m_UndoRedoLevels), n(p.m_ShowProjWizard),
            p.m_CreateSCExtensions, n(p.m_RegisterTTF), n(p.m_ScanDLL), dlls,
            p.m_VersionFileExtensions, n(p.m_SaveFileTimeStatInfo), n(p.m_SaveFileVersionInfo),
            n(p.m_FileDestinationOption), n(p.m_DropFolderMode), languages, p.m_DefaultLang,
            n(p.m_MissingFile), n(p.m_GUIPaintTheme), n(p.m_DockingPaneTheme),
            n(p.m_TaskPanelTheme), n(p.m_TaskPanelAnimation), p.m_TempFilesFolder,
            p.m_OutputFolder, p.m_PreferencesXMLLocation, p.m_ProjectsFolder,
            p.m_AdditionalThemesFolder, n(p.m_DoubleClickEditsAction), n(p.m_AutoSyntaxCheck),
            n(p.m_ConfirmScriptCancel), n(p.m_AlwaysSuggestCorrections),
            n(p.m_SuggestFromMainDictionariesOnly), n(p.m_IgnoreWordsInUppercase),
            n(p.m_IgnoreWordsWithNumbers), n(p.m_IgnoreInternetAddresses),
            n(p.m_CapitalizeSentences), p.m_LastCustDict, dictionaries, n(p.m_StartupOption),
            n(p.m_UpdateEnabled), n(p.m_Frequency), n(p.m_HideInterface)};
}

class PreferencesDialogTest : public ::testing::Test
{
protected:
    PreferencesDialogTest() : scoped(interaction), help(displayer)
    {
        folders.userFolder = user.path();
        folders.tempFolder = user.path();
        folders.outputFolder = user.file("Output");
        folders.projectsFolder = user.file("Projects");
        folders.dataFolder = user.path();
        prefs = std::make_unique<CPreferences>(profile, folders, clock);
        prefs->Load();
        installed.push_back(language("English"));
        installed.push_back(language("French"));
        installed.push_back(language("German"));
        host.folder = user.file("hunspell");
        (void)pm::createFolderLevels(pm::HostPath::fromStoredText(host.folder));
        for (const char *name : {"en_GB.aff", "en_GB.dic", "xx_XX.aff", "xx_XX.dic"})
            std::ofstream(host.folder + "/" + name) << "x";
    }

    // Runs the dialog from `startPage`, `action` answering it.
    int run(int startPage, const std::function<void(CSAPrefsDialog &)> &action)
    {
        bool ran = false;
        pm::test::ModalDialogDriver driver([&](QWidget &shown) {
            auto *dialog = qobject_cast<CSAPrefsDialog *>(&shown);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(*dialog);
        });
        const int next =
            pm::showPreferences(nullptr, *prefs, installed, profile, host, startPage, clock);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(driver.timedOut());
        return next;
    }

    pm::test::TempDir user;
    CPreferences::Folders folders;
    pm::IniSettingsProfile profile;
    pm::FixedClock clock{946684800};
    pm::RecordingInteraction interaction;
    pm::ScopedUserInteraction scoped;
    CPMRHelpTopicDisplayer displayer;
    pm::ScopedOverride<CPMRHelpTopicDisplayer> help;
    std::unique_ptr<CPreferences> prefs;
    CPMRLanguageMapList installed;
    FakeHost host;
};

TEST_F(PreferencesDialogTest, EveryPageChangedIsReadBackEqualFromTheFile)
{
    const std::vector<std::string> before = shownValues(*prefs);
    run(0, [&](CSAPrefsDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
        EXPECT_EQ(d.PageCount(), 13);
        selectPage(d, 0);
        QWidget &build = *d.Page(0);
        click(build, "BuildWithWizard");
        click(build, "UseUPX");
        click(build, "BuildConfirm");
        click(build, "OpenFolderAfterBuild");
        click(build, "ReportStatusDuringBuild");
        setText(build, "ExcludeFonts", QStringLiteral("Tahoma"));

        selectPage(d, 1);
        QWidget &signing = *d.Page(1);
        click(signing, "CodeSignSetups");
        choose(signing, "CodeSignTool", 1);
        setText(signing, "CodeSignLocation", QStringLiteral("/opt/sign/osslsigncode"));
        setText(signing, "CodeSignSPCFile", QStringLiteral("/keys/c.spc"));
        setText(signing, "CodeSignPVKFile", QStringLiteral("/keys/k.pvk"));
        setText(signing, "CodeSignTimeStampURL", QStringLiteral("http://ts.example"));
        setText(signing, "CodeSignArguments", QStringLiteral("-h sha256"));

        selectPage(d, 2);
        QWidget &document = *d.Page(2);
        setNumber(document, "AutoSaveInterval", QStringLiteral("7"));
        setNumber(document, "AutoSavePurgeLevel", QStringLiteral("3"));
        setNumber(document, "UndoRedoLevels", QStringLiteral("20"));
        click(document, "NewProject1");
        click(document, "AutoSaveEnabled");
        EXPECT_FALSE(child<CIntegerEdit>(document, "AutoSaveInterval")->isEnabled());

        selectPage(d, 3);
        QWidget &files = *d.Page(3);
        setText(files, "CreateSCExtensions", QStringLiteral("exe;txt"));
        click(files, "RegisterTTF");
        click(files, "ScanDLL");
        setText(files, "IgnoreDLLs", QStringLiteral("a.dll; ;b.dll;a.dll"));
        setText(files, "VersionFileExtensions", QStringLiteral("exe"));
        click(files, "SaveFileTimeStatInfo");
        click(files, "SaveFileVersionInfo");

        selectPage(d, 4);
        click(*d.Page(4), "Destination0");
        selectPage(d, 5);
        click(*d.Page(5), "DropFolder1");

        selectPage(d, 6);
        auto *languages = qobject_cast<CSAPrefsLanguages *>(d.Page(6));
        ASSERT_NE(languages, nullptr);
        {
            pm::test::ModalDialogDriver add([](QWidget &shown) {
                auto *dialog = qobject_cast<CLanguageAddDlg *>(&shown);
                ASSERT_NE(dialog, nullptr);
                const auto items = dialog->List()->findItems(QStringLiteral("French"),
                                                             Qt::MatchStartsWith);
                ASSERT_EQ(items.size(), 1);
                dialog->List()->setCurrentItem(items.front());
                EXPECT_TRUE(pm::test::clickButton(*dialog, QStringLiteral("OK")));
            });
            click(*languages, "Add");
            EXPECT_TRUE(add.ran());
        }
        ASSERT_EQ(languages->List()->GetRowCount(), 2);
        languages->List()->SelectNone();
        languages->List()->SelectRow(1);
        click(*languages, "SetDefault");
        EXPECT_EQ(languages->List()->GetCellTextAt(1, 1), "TRUE");
        languages->List()->SelectNone();
        languages->List()->SelectRow(0);
        click(*languages, "Remove");
        ASSERT_EQ(languages->List()->GetRowCount(), 1);

        selectPage(d, 7);
        auto *environment = qobject_cast<CSAPrefsEnvironmentPage *>(d.Page(7));
        ASSERT_NE(environment, nullptr);
        environment->SetMissingFileColour(QColor(0, 128, 0));
        choose(*environment, "GUIPaintTheme", 2);
        choose(*environment, "DockingPaneTheme", 3);
        choose(*environment, "TaskPanelTheme", 4);
        choose(*environment, "TaskPanelAnimation", 2);

        selectPage(d, 8);
        auto *foldersPage = qobject_cast<CSAPrefsFoldersPage *>(d.Page(8));
        ASSERT_NE(foldersPage, nullptr);
        setText(*foldersPage, "TempFilesFolder", QStringLiteral("/scratch"));
        setText(*foldersPage, "OutputFolder", QString::fromStdString(user.file("Out2")));
        setText(*foldersPage, "ProjectsFolder", QString::fromStdString(user.file("Proj2")));
        QStringList chosen = {QStringLiteral("/themes/b"), QStringLiteral(" /themes/a ")};
        foldersPage->SetFolderChooser([&chosen](const QString &) { return chosen.takeLast(); });
        foldersPage->ThemeFolders()->OnNew();
        foldersPage->ThemeFolders()->OnNew();

        selectPage(d, 9);
        for (const char *box :
             {"DoubleClickEditsAction", "AutoSyntaxCheck", "ConfirmScriptCancel"})
            click(*d.Page(9), box);

        selectPage(d, 10);
        auto *spelling = qobject_cast<CSAPrefsSpellChecking *>(d.Page(10));
        ASSERT_NE(spelling, nullptr);
        for (const char *box : {"AlwaysSuggestCorrections", "SuggestFromMainDictionariesOnly",
                                "IgnoreWordsInUppercase", "IgnoreWordsWithNumbers",
                                "IgnoreInternetAddresses", "CapitalizeSentences"})
            click(*spelling, box);
        setText(*spelling, "LastCustDict", QStringLiteral("/dict/custom.dic"));
        auto *list = child<CBWEditListBox>(*spelling, "Dictionary");
        while (list->List()->count() > 0) {
            list->List()->setCurrentRow(0);
            list->OnDelete();
        }
        auto *installedBox = child<QComboBox>(*spelling, "InstalledDictionaries");
        ASSERT_EQ(installedBox->count(), 2) << "the two pairs of the folder";
        EXPECT_EQ(installedBox->itemText(1), QStringLiteral("xx_XX"));
        installedBox->setCurrentIndex(1);
        spelling->OnAddInstalled();
        spelling->OnAddInstalled();
        EXPECT_EQ(list->List()->count(), 1) << "an installed dictionary is listed once";

        selectPage(d, 11);
        click(*d.Page(11), "Startup2");

        selectPage(d, 12);
        QWidget &updates = *d.Page(12);
        setNumber(updates, "Frequency", QStringLiteral("12"));
        click(updates, "HideInterface");
        click(updates, "UpdateEnabled");
        EXPECT_FALSE(child<CIntegerEdit>(updates, "Frequency")->isEnabled());

        EXPECT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
    });

    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"timer 0", "undo 20", "themes", "refresh"}));
    EXPECT_EQ(prefs->m_NoUPX, 1) << "the UPX box cleared";
    EXPECT_EQ(prefs->m_IgnoreDLLs, (std::vector<std::string>{"a.dll", "b.dll"}));
    EXPECT_EQ(prefs->m_DefaultLanguages, (std::vector<std::string>{"French"}));
    EXPECT_EQ(prefs->m_DefaultLang, "French");
    EXPECT_EQ(prefs->m_MissingFile, 0x008000u);
    EXPECT_EQ(prefs->m_AdditionalThemesFolder, "/themes/a;/themes/b");
    EXPECT_EQ(prefs->m_Dictionaries, (std::vector<std::string>{host.folder + "/xx_XX.dic"}));
    EXPECT_EQ(prefs->m_ShowProjWizard, 0);
    EXPECT_EQ(prefs->m_UpdateEnabled, 0);
    EXPECT_EQ(prefs->m_Frequency, 12);

    // Every value differs from before, and the file gives them all back.
    const std::vector<std::string> after = shownValues(*prefs);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The preferences folder stayed where it was.
        if (before[i] != prefs->m_PreferencesXMLLocation) {
            EXPECT_NE(after[i], before[i]) << "value " << i << " was changed on its page";
        }
    }
    CPreferences back(profile, folders, clock);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(shownValues(back), after);
}

// The Folders page shows the system's temporary folder while the author has
// chosen none; OK with it unchanged stores none, so that each run takes the
// system's own. A folder typed there is stored, and the system's folder typed
// back is the default again.
TEST_F(PreferencesDialogTest, TheTemporaryFolderIsStoredOnlyWhenTheAuthorChoseOne)
{
    const std::string file = user.file("Preferences.xml");
    const auto stored = [&] {
        return pm::test::readBytes(file).find("<TempFilesFolder>") != std::string::npos;
    };
    const struct
    {
        QString typed; // empty: left as shown
        std::string shown;
        bool stored;
    } rows[] = {
        {QString(), folders.tempFolder, false},
        {QStringLiteral("/scratch"), folders.tempFolder, true},
        {QString(), "/scratch", true},
        {QString::fromStdString(folders.tempFolder), "/scratch", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed.toStdString() + " over " + row.shown);
        QString shown;
        run(8, [&](CSAPrefsDialog &d) {
            auto *page = qobject_cast<CSAPrefsFoldersPage *>(d.Page(8));
            ASSERT_NE(page, nullptr);
            auto *edit = child<QLineEdit>(*page, "TempFilesFolder");
            shown = edit->text();
            if (!row.typed.isEmpty()) {
                edit->clear();
                QTest::keyClicks(edit, row.typed);
            }
            EXPECT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
        });
        EXPECT_EQ(shown.toStdString(), row.shown);
        EXPECT_EQ(stored(), row.stored);
    }
}

TEST_F(PreferencesDialogTest, TheLastPageIsRememberedAfterOkOnly)
{
    EXPECT_EQ(run(99, [](CSAPrefsDialog &d) {
                  EXPECT_EQ(d.CurrentPage(), 0) << "a start page outside the list gives the first";
                  selectPage(d, 10);
                  EXPECT_EQ(d.CaptionBar()->Text(), QStringLiteral("Spell Checker"));
                  pm::test::clickButton(d, QStringLiteral("OK"));
              }),
              10);
    EXPECT_EQ(run(10, [](CSAPrefsDialog &d) {
                  EXPECT_EQ(d.CurrentPage(), 10);
                  selectPage(d, 3);
                  pm::test::clickButton(d, QStringLiteral("Cancel"));
              }),
              10)
        << "Cancel keeps the page of the opening before";
}

TEST_F(PreferencesDialogTest, OkStaysOnThePageThatRefusesItsValues)
{
    const std::vector<std::string> before = shownValues(*prefs);
    const struct
    {
        int page;
        const char *field;
        const char *typed;
        const char *message;
    } rows[] = {
        {12, "Frequency", "often", "Please enter an integer."},
        {2, "AutoSavePurgeLevel", "0",
         "The number of autosave copies to keep must be at least 1."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.field);
        run(0, [&](CSAPrefsDialog &d) {
            selectPage(d, row.page);
            setNumber(*d.Page(row.page), row.field, QString::fromLatin1(row.typed));
            selectPage(d, 0);
            QString said;
            {
                pm::test::ModalDialogDriver notice([&](QWidget &box) {
                    said = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) != nullptr
                               ? box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text()
                               : QString();
                    EXPECT_EQ(box.windowTitle(), QStringLiteral("Notice"));
                    pm::test::clickButton(box, QStringLiteral("OK"));
                });
                pm::test::clickButton(d, QStringLiteral("OK"));
                EXPECT_TRUE(notice.ran());
            }
            EXPECT_EQ(said, QString::fromLatin1(row.message));
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            EXPECT_EQ(d.CurrentPage(), row.page) << "on the page that refused";
            EXPECT_EQ(d.CaptionBar()->Text(),
                      d.PageTree()->currentItem()->text(0));
            pm::test::clickButton(d, QStringLiteral("Cancel"));
        });
    }
    EXPECT_EQ(shownValues(*prefs), before) << "nothing was written back";
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PreferencesDialogTest, EscapeDoesNotCloseAndHelpShowsThePagesTopic)
{
    run(0, [&](CSAPrefsDialog &d) {
        for (const int page : {0, 6, 12}) {
            selectPage(d, page);
            QTest::keyClick(d.PageTree(), Qt::Key_Escape);
            QTest::keyClick(d.Page(page), Qt::Key_Escape);
            EXPECT_TRUE(d.isVisible());
            d.HelpButton()->click();
        }
        pm::test::clickButton(d, QStringLiteral("Cancel"));
    });
    EXPECT_EQ(displayer.ShownTopics(),
              (std::vector<std::string>{"PREFERENCES_BUILD", "PREFERENCES_LANGUAGES",
                                        "PREFERENCES_UPDATES"}));
}

TEST_F(PreferencesDialogTest, RemovingTheDefaultLanguageIsRefused)
{
    prefs->m_DefaultLanguages = {"English", "German"};
    run(6, [&](CSAPrefsDialog &d) {
        auto *page = qobject_cast<CSAPrefsLanguages *>(d.Page(6));
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->List()->GetRowCount(), 2);
        page->List()->SelectAll();
        {
            pm::test::ModalDialogDriver refusal([](QWidget &box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Cannot Remove Item"));
                pm::test::clickButton(box, QStringLiteral("OK"));
            });
            page->OnRemove();
            EXPECT_TRUE(refusal.ran());
        }
        EXPECT_EQ(page->List()->GetRowCount(), 2);
        page->List()->SelectNone();
        page->List()->SelectRow(1);
        page->OnRemove();
        EXPECT_EQ(page->List()->GetRowCount(), 1) << "the only other language may go";
        pm::test::clickButton(d, QStringLiteral("OK"));
    });
    EXPECT_EQ(prefs->m_DefaultLanguages, (std::vector<std::string>{"English"}));
}

TEST_F(PreferencesDialogTest, SigningFilesArePickedFromTheFolderLastUsedForEach)
{
    profile.WriteProfileString("Directories", "LastCertificateDir", "/keys/old");
    std::vector<std::string> startedIn;
    run(1, [&](CSAPrefsDialog &d) {
        auto *page = qobject_cast<CSAPrefsCodeSigningPage *>(d.Page(1));
        ASSERT_NE(page, nullptr);
        page->SetFileChooser([&](CSAPrefsCodeSigningPage::Picker picker, const QString &folder) {
            startedIn.push_back(folder.toStdString());
            return picker == CSAPrefsCodeSigningPage::Certificate
                       ? QStringLiteral("/keys/new/cert.pfx")
                       : QString();
        });
        click(*page, "BrowseCertificate");
        click(*page, "BrowseKey");
        EXPECT_EQ(child<QLineEdit>(*page, "CodeSignSPCFile")->text(),
                  QStringLiteral("/keys/new/cert.pfx"));
        EXPECT_TRUE(child<QLineEdit>(*page, "CodeSignPVKFile")->text().isEmpty())
            << "a cancelled picker changes nothing";
        pm::test::clickButton(d, QStringLiteral("OK"));
    });
    ASSERT_EQ(startedIn.size(), 2u);
    EXPECT_EQ(startedIn[0], "/keys/old");
    EXPECT_EQ(profile.GetProfileString("Directories", "LastCertificateDir", ""), "/keys/new");
    EXPECT_EQ(prefs->m_CodeSignSPCFile, "/keys/new/cert.pfx");
}

TEST_F(PreferencesDialogTest, InternetOptionsNeedTheDesktopsSettingsProgram)
{
    int opened = 0;
    for (const bool known : {false, true}) {
        host.internet = known ? std::function<void()>([&opened] { ++opened; }) : nullptr;
        run(12, [&](CSAPrefsDialog &d) {
            auto *button = child<QPushButton>(*d.Page(12), "InternetOptions");
            EXPECT_EQ(button->isEnabled(), known);
            button->click();
            pm::test::clickButton(d, QStringLiteral("Cancel"));
        });
    }
    EXPECT_EQ(opened, 1);
}

TEST_F(PreferencesDialogTest, PicturesOfTheDialogOnEachPage)
{
    // Values that are the same on every machine.
    prefs->m_TempFilesFolder = "/tmp";
    prefs->m_OutputFolder = "/home/author/Documents/Pellmoor/Output";
    prefs->m_ProjectsFolder = "/home/author/Documents/Pellmoor/Projects";
    prefs->m_PreferencesXMLLocation = "/home/author/.local/share/Brackwater/Pellmoor/9.0";
    prefs->m_AdditionalThemesFolder = "/home/author/Themes; /opt/themes";
    prefs->m_Dictionaries = {"/usr/share/hunspell/en_US.dic"};
    prefs->m_DefaultLanguages = {"English", "German"};
    run(0, [&](CSAPrefsDialog &d) {
        d.resize(660, 470);
        for (int page = 0; page < d.PageCount(); ++page) {
            selectPage(d, page);
            std::string name = "preferences_" + d.CaptionBar()->Text().toLower().toStdString();
            std::replace(name.begin(), name.end(), ' ', '_');
            expectMatchesGolden(d.grab().toImage(), name);
        }
        pm::test::clickButton(d, QStringLiteral("Cancel"));
    });
}

} // namespace

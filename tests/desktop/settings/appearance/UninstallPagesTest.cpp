/*
 * Drives the five pages of an uninstall settings sheet through their real widgets and checks what
 * reaches a CUninstallData. Tests fill that object with fillSample, build an UninstallSheet over
 * it, then click and type in the pages' controls. They go on to read back widget states, or the
 * data once the sheet has closed. The pages work on the caller's object by reference, so the data
 * is declared before the sheet and outlives it. Page numbers follow the order in which the sheet
 * adds its pages, and the constants, loops and picture names rely on that order.
 */
#include "desktop/settings/appearance/CAppearanceBGWindowPage.h"
#include "desktop/settings/appearance/CBWColorButton.h"
#include "desktop/settings/uninstall/CIconIndexField.h"
#include "desktop/settings/uninstall/CUninstallBasicSettingsPage.h"
#include "desktop/settings/uninstall/CUninstallControlPanelPage.h"
#include "desktop/settings/uninstall/CUninstallLogsPage.h"
#include "desktop/settings/uninstall/CUninstallShortcutPage.h"

#include "project/settings/CUninstallData.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/grid/PropertyGridItem.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// The pages' places in the sheet.
constexpr int kBackground = 1;
constexpr int kControlPanel = 2;
constexpr int kShortcut = 3;
constexpr int kLogs = 4;

// Serializes the whole object into memory, so two states can be compared with one string
// comparison instead of field by field.
std::string bytesOf(CUninstallData &data)
{
    pm::MemoryFile image;
    {
        // The inner block ends the archive's life before the image is read, so whatever it still
        // writes on destruction is included in the bytes.
        pm::Archive ar(image, pm::Archive::Store);
        data.Serialize(ar);
    }
    return std::string(image.bytes());
}

void fillSample(CUninstallData &data)
{
    // Defaults come first so that fields not listed below also have a known value; calling it
    // later would wipe the sample.
    data.SetDefaults();
    data.m_CreateUninstall = 1;
    data.m_UninstallFilesFolder = "%AppFolder%\\Uninstall";
    data.m_AllowSilent = 0;
    data.m_StartSilent = 1; // stored, but not reachable while silent is not allowed
    data.m_CreateCPEntry = 1;
    // Control Panel starts on the default icon although an icon file is stored, while the shortcut
    // below starts on a custom one. Between them the two pages cover both starting states of the
    // icon controls.
    data.m_UseCustomCPIcon = 0;
    data.m_CustCPIconFN = "%AppFolder%\\app.ico";
    data.m_CPSIPublisher = "Someone Ltd";
    data.m_CreateAppFldSC = 1;
    data.m_UseCustomAppFldSCIcon = 1;
    data.m_AppFolderSCIconIndex = 3;
    data.m_LFCreate = 1;
    data.m_LFFilename = "uninstall.log";
    data.m_LFWriteMode = 1;
    data.m_LFActionDetailLevel = 2;
}

// The Uninstall Settings sheet with its five pages in the command's order.
struct UninstallSheet
{
    // The object passed in must outlive this struct: the pages receive it, or parts of it, by
    // reference, and the background page also takes the address of m_CreateUninstall.
    explicit UninstallSheet(CUninstallData &data)
        : sheet(QStringLiteral("Uninstall Settings"), nullptr, 0, 600, 560)
    {
        settings = new CUninstallBasicSettingsPage(data);
        controlPanel = new CUninstallControlPanelPage(data);
        shortcut = new CUninstallShortcutPage(data);
        logs = new CUninstallLogsPage(data);
        background = new CAppearanceBGWindowPage(data.m_MainWindowSettings,
                                                 &data.m_CreateUninstall);
        // The order of the AddPage calls fixes the indexes: Settings 0, Background Window 1,
        // Control Panel 2, Shortcut 3, Log Files 4. The order of creation above has no say in it.
        // Moving a call means changing the constants at the top and the name list in the Pictures
        // test.
        sheet.AddPage(settings, QStringLiteral("Settings"), CUninstallBasicSettingsPage::kHelpKey);
        sheet.AddPage(background, QStringLiteral("Background Window"),
                      CAppearanceBGWindowPage::kHelpKey);
        sheet.AddPage(controlPanel, QStringLiteral("Control Panel"),
                      CUninstallControlPanelPage::kHelpKey);
        sheet.AddPage(shortcut, QStringLiteral("Shortcut"), CUninstallShortcutPage::kHelpKey);
        sheet.AddPage(logs, QStringLiteral("Log Files"), CUninstallLogsPage::kHelpKey);
        sheet.show();
    }
    // Makes each page active once, then returns to Settings, so a test may touch controls on
    // several pages without switching itself. The bound of 5 has to match the number of AddPage
    // calls.
    void showEveryPage()
    {
        for (int i = 0; i < 5; ++i)
            sheet.SetActivePage(i);
        sheet.SetActivePage(0);
    }

    CBWResizePropSheet sheet;
    // These typed pointers give tests direct access to each page's controls; the struct itself
    // doesn't delete them.
    CUninstallBasicSettingsPage *settings;
    CUninstallControlPanelPage *controlPanel;
    CUninstallShortcutPage *shortcut;
    CUninstallLogsPage *logs;
    CAppearanceBGWindowPage *background;
};

TEST(UninstallPages, FilledChangedAndWrittenBackOnOk)
{
    // Qt needs an application object before the first widget is created, so this check stands
    // ahead of the sheet.
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CUninstallData data;
    fillSample(data);
    UninstallSheet s(data);
    s.showEveryPage();

    EXPECT_EQ(s.settings->FolderEdit()->text(), QStringLiteral("%AppFolder%\\Uninstall"));
    EXPECT_TRUE(s.controlPanel->IconButton(0)->isChecked());
    EXPECT_EQ(s.controlPanel->Grid()->FindItem("Publisher")->GetValue(), "Someone Ltd");
    EXPECT_EQ(s.shortcut->IconIndexField()->Edit()->text(), QStringLiteral("3"));
    EXPECT_EQ(s.logs->FileNameEdit()->text(), QStringLiteral("uninstall.log"));
    EXPECT_TRUE(s.logs->WriteModeButton(1)->isChecked());
    EXPECT_EQ(s.logs->DetailList()->currentIndex(), 2);

    s.settings->FolderEdit()->setText(QStringLiteral("%AppFolder%\\Remove"));
    // The sample has silent uninstallation off, so one click turns it on and 1 is expected after
    // OK.
    s.settings->AllowSilentCheck()->click();
    s.settings->AlwaysOnTopCheck()->click();
    s.controlPanel->DescriptionEdit()->setText(QStringLiteral("My Product"));
    s.controlPanel->Grid()->FindItem("Comments")->SetValue("Thanks");
    s.controlPanel->IconButton(1)->click();
    // 300 lies above the 255 at which the field's arrows stop; it is typed here to show that OK
    // accepts it and stores it unchanged.
    s.controlPanel->IconIndexField()->Edit()->setText(QStringLiteral("300"));
    s.shortcut->CommentEdit()->setText(QStringLiteral("Removes My Product"));
    s.logs->FileNameEdit()->setText(QStringLiteral("no-full-path.log"));
    // The button number equals the stored mode: the sample's 1 had button 1 checked, and clicking
    // button 0 must store 0.
    s.logs->WriteModeButton(0)->click();
    s.background->TextEdit(0)->setText(QStringLiteral("Removing"));
    s.sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
    ASSERT_FALSE(s.sheet.isVisible()) << "neither the log name nor an index above 255 is refused";

    EXPECT_EQ(data.m_UninstallFilesFolder, "%AppFolder%\\Remove");
    EXPECT_EQ(data.m_AllowSilent, 1);
    // Nobody touched this box, and it was disabled when the sheet opened. The stored 1 must still
    // survive the write-back.
    EXPECT_EQ(data.m_StartSilent, 1);
    EXPECT_EQ(data.m_MainWindowSettings.m_AlwaysOnTop, 1);
    EXPECT_EQ(data.m_CPDesc, "My Product");
    EXPECT_EQ(data.m_CPSIComments, "Thanks");
    EXPECT_EQ(data.m_CPSIPublisher, "Someone Ltd");
    EXPECT_EQ(data.m_UseCustomCPIcon, 1);
    EXPECT_EQ(data.m_CustCPIconIndex, 300);
    EXPECT_EQ(data.m_SCComment, "Removes My Product");
    EXPECT_EQ(data.m_LFFilename, "no-full-path.log");
    EXPECT_EQ(data.m_LFWriteMode, 0);
    // Like the publisher above, the detail level was never edited, so it shows that OK keeps
    // untouched values.
    EXPECT_EQ(data.m_LFActionDetailLevel, 2);
    EXPECT_EQ(data.m_MainWindowSettings.m_Headline, "Removing");
}

TEST(UninstallPages, CancelWritesNothingButTheLiveSwitch)
{
    CUninstallData data;
    fillSample(data);
    // Taken before the sheet exists, so a change made merely by building or showing the pages
    // would also break the final comparison.
    const std::string before = bytesOf(data);
    UninstallSheet s(data);
    s.showEveryPage();
    s.settings->ConfigFileEdit()->setText(QStringLiteral("other.dat"));
    s.controlPanel->Grid()->FindItem("Publisher")->SetValue("Nobody");
    s.shortcut->CreateShortcutCheck()->click();
    s.logs->CreateLogCheck()->click();
    s.background->ShowCheck()->click();
    // Clicked last, so the edits above are made while the uninstaller is still switched on.
    s.settings->CreateCheck()->click();
    EXPECT_EQ(data.m_CreateUninstall, 0) << "the switch reaches the project at once";
    s.sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
    // Cancel doesn't undo the switch: the 0 written by the click is still there.
    EXPECT_EQ(data.m_CreateUninstall, 0);
    data.m_CreateUninstall = 1; // what the settings command puts back on Cancel
    EXPECT_EQ(bytesOf(data), before);
}

TEST(UninstallPages, EnablingFollowsTheUninstallerAndEachPagesSwitches)
{
    CUninstallData data;
    fillSample(data);
    UninstallSheet s(data);
    s.showEveryPage();

    // Settings: starting silently needs silent uninstallation.
    EXPECT_TRUE(s.settings->StartSilentCheck()->isChecked());
    // Checked yet disabled: the page shows the stored 1 even while silent uninstallation is off.
    EXPECT_FALSE(s.settings->StartSilentCheck()->isEnabled());
    s.settings->AllowSilentCheck()->click();
    EXPECT_TRUE(s.settings->StartSilentCheck()->isEnabled());

    // Control Panel: the default icon leaves the icon file and index off.
    s.sheet.SetActivePage(kControlPanel);
    EXPECT_TRUE(s.controlPanel->DescriptionEdit()->isEnabled());
    EXPECT_FALSE(s.controlPanel->IconFileEdit()->isEnabled());
    EXPECT_FALSE(s.controlPanel->BrowseButton()->isEnabled());
    EXPECT_FALSE(s.controlPanel->IconIndexField()->isEnabled());
    s.controlPanel->IconButton(1)->click();
    EXPECT_TRUE(s.controlPanel->IconFileEdit()->isEnabled());
    EXPECT_TRUE(s.controlPanel->IconIndexField()->isEnabled());
    // The entry box outranks the icon choice: the custom icon is still selected, yet the icon file
    // goes off with everything else checked here.
    s.controlPanel->CreateEntryCheck()->click();
    EXPECT_FALSE(s.controlPanel->DescriptionEdit()->isEnabled());
    EXPECT_FALSE(s.controlPanel->Grid()->isEnabled());
    EXPECT_FALSE(s.controlPanel->IconFileEdit()->isEnabled());

    // Shortcut: custom icon chosen in the sample.
    s.sheet.SetActivePage(kShortcut);
    EXPECT_TRUE(s.shortcut->IconFileEdit()->isEnabled());
    // Going back to the default icon disables the icon file only; the comment depends on the
    // shortcut itself and stays editable.
    s.shortcut->IconButton(0)->click();
    EXPECT_FALSE(s.shortcut->IconFileEdit()->isEnabled());
    EXPECT_TRUE(s.shortcut->CommentEdit()->isEnabled());

    // Log: its box decides the rest.
    s.sheet.SetActivePage(kLogs);
    EXPECT_TRUE(s.logs->FileNameEdit()->isEnabled());
    s.logs->CreateLogCheck()->click();
    EXPECT_FALSE(s.logs->FileNameEdit()->isEnabled());
    EXPECT_FALSE(s.logs->DetailList()->isEnabled());
    // Turns the log on again, so that when the file name is found disabled further down, the cause
    // is the missing uninstaller and not this box.
    s.logs->CreateLogCheck()->click();

    // No uninstaller: every page but the switch is off when next shown.
    s.sheet.SetActivePage(0);
    s.settings->CreateCheck()->click();
    EXPECT_TRUE(s.settings->CreateCheck()->isEnabled());
    EXPECT_FALSE(s.settings->FolderEdit()->isEnabled());
    EXPECT_FALSE(s.settings->AllowSilentCheck()->isEnabled());
    EXPECT_FALSE(s.settings->StartSilentCheck()->isEnabled());
    // Each page is activated before its controls are checked, because the new state of the switch
    // is expected once a page is shown again.
    s.sheet.SetActivePage(kControlPanel);
    EXPECT_FALSE(s.controlPanel->CreateEntryCheck()->isEnabled());
    s.sheet.SetActivePage(kShortcut);
    EXPECT_FALSE(s.shortcut->CreateShortcutCheck()->isEnabled());
    EXPECT_FALSE(s.shortcut->CommentEdit()->isEnabled());
    s.sheet.SetActivePage(kLogs);
    EXPECT_FALSE(s.logs->CreateLogCheck()->isEnabled());
    EXPECT_FALSE(s.logs->FileNameEdit()->isEnabled());
    s.sheet.SetActivePage(kBackground);
    EXPECT_FALSE(s.background->ShowCheck()->isEnabled());
    s.sheet.reject();
}

TEST(UninstallPages, AnIconIndexThatIsNoNumberIsRefusedWhenLeft)
{
    CUninstallData data;
    fillSample(data);
    UninstallSheet s(data);
    for (int pageIndex : {kControlPanel, kShortcut}) {
        s.sheet.SetActivePage(pageIndex);
        CIconIndexField *field = pageIndex == kControlPanel ? s.controlPanel->IconIndexField()
                                                            : s.shortcut->IconIndexField();
        // The sample leaves Control Panel on the default icon, which disables its index field;
        // Shortcut already uses a custom icon and needs no click.
        if (pageIndex == kControlPanel)
            s.controlPanel->IconButton(1)->click();
        field->Edit()->setText(QStringLiteral("abc"));
        QString text;
        // The driver has to exist before the page change below, since the message box opens during
        // that call and must be answered from within it. The lambda also copies the text out,
        // because the box can't be relied on afterwards.
        pm::test::ModalDialogDriver driver([&](QWidget &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            ASSERT_NE(box, nullptr);
            text = box->text();
            pm::test::clickButton(dialog, QStringLiteral("OK"));
        });
        s.sheet.SetActivePage(0);
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(text, QStringLiteral("Please enter an integer.")) << pageIndex;
        // The refusal keeps the sheet where it was: leaving page 2 for page 0 with "abc" in the
        // field still reports 2.
        EXPECT_EQ(s.sheet.GetActiveIndex(), pageIndex);
        // The arrows stay within 0 to 255; typing is not limited.
        field->Edit()->setText(QStringLiteral("255"));
        field->UpButton()->click();
        EXPECT_EQ(field->Edit()->text(), QStringLiteral("255"));
        field->Edit()->setText(QStringLiteral("0"));
        field->DownButton()->click();
        EXPECT_EQ(field->Edit()->text(), QStringLiteral("0"));
        // Leaves 1 in the field, a valid number, so the first round can leave Control Panel and
        // the second can open Shortcut.
        field->UpButton()->click();
        EXPECT_EQ(field->Edit()->text(), QStringLiteral("1"));
    }
    s.sheet.reject();
}

TEST(UninstallPages, Pictures)
{
    CUninstallData data;
    fillSample(data);
    // Set before the sheet is built, so that the pages are filled with these values when their
    // pictures are taken.
    data.m_CPDesc = "My Product";
    data.m_RegKeyName = "MyProduct";
    UninstallSheet s(data);
    // Listed in page order, since the loop uses one index for both: page 1 is compared with the
    // background window picture.
    const char *names[] = {"uninstall_settings_page", "uninstall_background_window_page",
                           "uninstall_control_panel_page", "uninstall_shortcut_page",
                           "uninstall_logs_page"};
    for (int i = 0; i < 5; ++i) {
        s.sheet.SetActivePage(i);
        // Grabs the page widget alone, so the sheet around it, with its buttons, plays no part in
        // the comparison.
        expectMatchesGolden(s.sheet.GetPage(i)->grab().toImage(), names[i]);
    }
    s.sheet.reject();
}

} // namespace

/*
 * Runs the condition widgets with simulated clicks and keys and checks the conditions, lists and
 * signals they give back. A tree is shown in a window of its own, given a state, changed through
 * its check boxes or the space bar and then read back. The configuration tests share a small
 * manager, declared before the widget so that it outlives it. The name dialog blocks in exec, so a
 * driver is made beforehand and acts from inside the dialog's loop. Some looks are compared with
 * golden images.
 */
#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "desktop/common/conditions/CBuildConfigNameDlg.h"
#include "desktop/common/conditions/CBuildConfigSelectorCombo.h"
#include "desktop/common/conditions/COSCheckTreeCtrl.h"
#include "desktop/common/core/CheckBoxStates.h"

#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pm::test::ModalDialogDriver;

// Index of the word that holds Windows XP's bits; the bare index 8 below is the word of Windows 7.
constexpr std::size_t kXP = 4;

OSCondition zeroCondition()
{
    return OSCondition(COSConditionManager::kWordCount, 0);
}

// A tree shown on its own, as a page shows it.
template <class Tree>
struct Shown
{
    // The wait is needed because clickBox takes its target from the laid-out tree. If it runs out,
    // the EXPECT marks the test as failed but lets it go on.
    explicit Shown(int width = 300, int height = 260)
    {
        tree.resize(width, height);
        tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree, pm::test::kEventGuardMs));
    }
    // The box's rectangle is in viewport coordinates, so the item is scrolled into view first;
    // otherwise the click could land outside the visible area.
    void clickBox(QTreeWidgetItem *item)
    {
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.StateImageRect(item).center());
    }
    void space(QTreeWidgetItem *item)
    {
        tree.setCurrentItem(item);
        tree.setFocus();
        pm::test::pressKey(tree, Qt::Key_Space);
    }
    Tree tree;
};

// --- the operating-system tree

TEST(OSCheckTreeCtrl, ClicksAndTheSpaceBarChangeTheConditionOnlyWhenTheAuthorDoes)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    Shown<COSCheckTreeCtrl> t;
    ASSERT_EQ(t.tree.topLevelItemCount(), 1);
    EXPECT_EQ(t.tree.topLevelItem(0)->text(0).toStdString(), "Any OS");
    EXPECT_EQ(t.tree.topLevelItem(0)->childCount(), 7);

    // Bits that no item stands for stay while the author changes nothing.
    OSCondition stored = zeroCondition();
    // One bit alone turns XP mixed. As long as nothing is changed, GetCondition hands back the
    // words as they were set.
    stored[kXP] = 0x0001;
    t.tree.SetCondition(stored);
    QTreeWidgetItem *xp = t.tree.Item(pm::OSCheckTreeModel::WindowsXP);
    EXPECT_EQ(t.tree.GetCheckState(xp), pm::CheckedGreyed);
    OSCondition read;
    t.tree.GetCondition(read);
    EXPECT_EQ(read, stored);

    // A click on "Windows 7 (All Future SP)": the author's change is written.
    t.tree.RestoreExpandState(std::vector<std::uint8_t>(26, 0x20));
    // Created after SetCondition and the expansion, so the count holds only the author's own
    // changes.
    QSignalSpy changed(&t.tree, &CBWCheckBoxTreeCtrl::checkChanged);
    t.clickBox(t.tree.Item(pm::OSCheckTreeModel::Windows7 + 2));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(t.tree.IsChanged());
    t.tree.GetCondition(read);
    // The words now come from the check states. The one clicked item gives 0xFFF2 in word 8, and
    // Windows 7 turns mixed because it is only partly checked.
    OSCondition expected = zeroCondition();
    expected[8] = 0xFFF2;
    EXPECT_EQ(read, expected) << "XP's stray bit goes once the author changed the tree";
    EXPECT_EQ(t.tree.GetCheckState(t.tree.Item(pm::OSCheckTreeModel::Windows7)),
              pm::CheckedGreyed);

    // The space bar on a mixed parent checks it and everything below it.
    t.space(xp);
    EXPECT_EQ(changed.count(), 2);
    // Item numbers run from a parent through its children to the next system, so this range is XP
    // and what lies below it.
    for (int i = pm::OSCheckTreeModel::WindowsXP; i < pm::OSCheckTreeModel::WindowsServer2003; ++i)
        EXPECT_EQ(t.tree.GetCheckState(t.tree.Item(i)), pm::Checked) << i;
    t.tree.GetCondition(read);
    EXPECT_EQ(read[kXP], 0xFFFF);
    // And again: everything below it unchecked.
    t.space(xp);
    EXPECT_EQ(t.tree.GetCheckState(t.tree.Item(2)), pm::Unchecked);
    t.tree.GetCondition(read);
    EXPECT_EQ(read[kXP], 0);
    EXPECT_TRUE(xp->isExpanded()) << "the space bar neither expands nor collapses";
}

TEST(OSCheckTreeCtrl, TheExpandStateIsKeptAsBytesAndSharedForTheRun)
{
    // The shared state belongs to the class and outlives the trees, so it is copied here and put
    // back at the end for the other tests of the run. The checks between are EXPECTs, which do not
    // return early, so the last line is reached.
    const std::vector<std::uint8_t> before = COSCheckTreeCtrl::SharedExpandState();
    // The three bytes show that SaveExpandState replaces both content and length: 26 zeros come
    // back.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    {
        Shown<COSCheckTreeCtrl> first;
        first.tree.SaveExpandState(bytes);
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(26, 0)) << "nothing expanded at first";
        first.tree.Item(pm::OSCheckTreeModel::AnyOS)->setExpanded(true);
        first.tree.Item(pm::OSCheckTreeModel::WindowsVista)->setExpanded(true);
        first.tree.SaveExpandState(bytes);
        // The index is the item's number and 0x20 means expanded: the two opened items give two
        // such bytes among 24 zeros.
        std::vector<std::uint8_t> expected(26, 0);
        expected[pm::OSCheckTreeModel::AnyOS] = 0x20;
        expected[pm::OSCheckTreeModel::WindowsVista] = 0x20;
        EXPECT_EQ(bytes, expected);
        first.tree.SaveSharedExpandState();
    }
    // The next page's tree opens as the last one was left.
    Shown<COSCheckTreeCtrl> second;
    second.tree.RestoreSharedExpandState();
    EXPECT_TRUE(second.tree.Item(pm::OSCheckTreeModel::AnyOS)->isExpanded());
    EXPECT_TRUE(second.tree.Item(pm::OSCheckTreeModel::WindowsVista)->isExpanded());
    EXPECT_FALSE(second.tree.Item(pm::OSCheckTreeModel::WindowsXP)->isExpanded());
    // A short array expands what it names; a byte other than 0x20 expands nothing.
    Shown<COSCheckTreeCtrl> third;
    third.tree.RestoreExpandState({0x20, 0x01});
    EXPECT_TRUE(third.tree.Item(0)->isExpanded());
    EXPECT_FALSE(third.tree.Item(1)->isExpanded());
    COSCheckTreeCtrl::SharedExpandState() = before;
}

TEST(OSCheckTreeCtrl, MixedStatesLookAsTheirGolden)
{
    Shown<COSCheckTreeCtrl> t(300, 330);
    OSCondition cond = zeroCondition();
    cond[kXP] = 0x000C;
    cond[8] = 0xFFFF;
    t.tree.SetCondition(cond);
    std::vector<std::uint8_t> expand(26, 0);
    // The systems hang below this single top-level item; with it closed, opening XP and Windows 7
    // would show nothing.
    expand[pm::OSCheckTreeModel::AnyOS] = 0x20;
    expand[pm::OSCheckTreeModel::WindowsXP] = 0x20;
    expand[pm::OSCheckTreeModel::Windows7] = 0x20;
    t.tree.RestoreExpandState(expand);
    expectMatchesGolden(t.tree.grab().toImage(), "os_check_tree");
}

// --- the build-configuration tree, list and name dialog

struct Configs
{
    // The order counts: the tree keeps it, so ConfigItem(0) to ConfigItem(2) are Release, Debug
    // and Beta, while the combo sorts them.
    Configs()
    {
        for (const char *name : {"Release", "Debug", "Beta"})
            manager.AddConfig(name);
    }
    CBuildConfigManager manager;
};

// Gives the root's state and then a digit for each configuration until ConfigItem returns null
// past the last. In the expected strings 1 is unchecked, 2 checked, 3 a partly checked root and 4
// a mixed configuration. Release and Debug checked and Beta not gives 3221.
std::string treeStates(const CBuildConfigCheckTreeCtrl &tree)
{
    std::string text = std::to_string(tree.GetCheckState(tree.RootItem()));
    for (int i = 0; tree.ConfigItem(i) != nullptr; ++i)
        text += std::to_string(tree.GetCheckState(tree.ConfigItem(i)));
    return text;
}

TEST(BuildConfigCheckTreeCtrl, OneItemsConfigurationsFollowClicksAndTheSpaceBar)
{
    Configs configs;
    Shown<CBuildConfigCheckTreeCtrl> t;
    EXPECT_EQ(t.tree.topLevelItemCount(), 1) << "only the root without configurations";
    // Goes in filled, because a tree without a manager must leave the caller's list as it is.
    ConfigNameList list{"Debug"};
    t.tree.GetCheckedConfigs(list);
    EXPECT_EQ(list, ConfigNameList{"Debug"});

    t.tree.SetConfigManager(&configs.manager);
    ASSERT_NE(t.tree.RootItem(), nullptr);
    EXPECT_EQ(t.tree.RootItem()->text(0).toStdString(), "All Build Configurations");
    EXPECT_TRUE(t.tree.RootItem()->isExpanded());
    EXPECT_EQ(t.tree.ConfigItem(2)->text(0).toStdString(), "Beta");
    t.tree.SetCheckedConfigs({"Release", "Debug"});
    EXPECT_EQ(treeStates(t.tree), "3221");

    // Beta was the last one unchecked, so the root goes from 3 to 2 and the getter gives the
    // single name All instead of three names.
    t.clickBox(t.tree.ConfigItem(2));
    EXPECT_EQ(treeStates(t.tree), "2222");
    t.tree.GetCheckedConfigs(list);
    EXPECT_EQ(list, ConfigNameList{"All"});

    t.space(t.tree.RootItem());
    EXPECT_EQ(treeStates(t.tree), "1111");
    t.tree.GetCheckedConfigs(list);
    EXPECT_TRUE(list.empty());
    t.space(t.tree.ConfigItem(1));
    EXPECT_EQ(treeStates(t.tree), "3121");
    t.tree.GetCheckedConfigs(list);
    EXPECT_EQ(list, ConfigNameList{"Debug"});
}

TEST(BuildConfigCheckTreeCtrl, SeveralItemsCycleThroughMixedAndLookAsTheirGolden)
{
    Configs configs;
    Shown<CBuildConfigCheckTreeCtrl> t(260, 120);
    t.tree.SetConfigManager(&configs.manager);
    t.tree.SetMultiItem(true);
    // The first list is checked, the second mixed, and Beta, in neither, is unchecked. With the
    // root this reads 3241.
    t.tree.SetMultiState({"Release"}, {"Debug"});
    EXPECT_EQ(treeStates(t.tree), "3241");
    t.tree.setCurrentItem(t.tree.ConfigItem(2));
    expectMatchesGolden(t.tree.grab().toImage(), "build_config_tree");

    // Beta: unchecked, checked, mixed, unchecked.
    t.space(t.tree.ConfigItem(2));
    EXPECT_EQ(treeStates(t.tree), "3242");
    t.clickBox(t.tree.ConfigItem(2));
    EXPECT_EQ(treeStates(t.tree), "3244");
    ConfigNameList all, some, none;
    t.tree.GetMultiState(all, some, none);
    EXPECT_EQ(all, ConfigNameList{"Release"});
    EXPECT_EQ(some, (ConfigNameList{"Debug", "Beta"}));
    EXPECT_TRUE(none.empty());
    t.space(t.tree.ConfigItem(2));
    EXPECT_EQ(treeStates(t.tree), "3241");
}

TEST(BuildConfigSelectorCombo, ListsTheConfigurationsSortedAndTellsTheOwner)
{
    Configs configs;
    CBuildConfigSelectorCombo combo;
    QSignalSpy load(&combo, &CBuildConfigSelectorCombo::loadPage);
    QSignalSpy store(&combo, &CBuildConfigSelectorCombo::storePage);
    combo.SetConfigManager(&configs.manager);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0).toStdString() + "," + combo.itemText(1).toStdString() + ","
                  + combo.itemText(2).toStdString(),
              "Beta,Debug,Release");
    EXPECT_EQ(combo.GetSelectedConfig()->m_Name, "Beta") << "the first entry is selected";
    EXPECT_EQ(load.count(), 0) << "filling loads nothing";

    const struct
    {
        const char *name;
        const char *selected;
    } rows[] = {
        {"release", "Release"},
        {"DEBUG", "Debug"},
        {"Nightly", "Beta"}, // no such configuration: the first entry
    };
    for (const auto &row : rows) {
        combo.SelectConfigByName(row.name);
        ASSERT_NE(combo.GetSelectedConfig(), nullptr);
        EXPECT_EQ(combo.GetSelectedConfig()->m_Name, row.selected) << row.name;
        ASSERT_FALSE(load.isEmpty());
        // Taking the signal out empties the spy when a selection sends exactly one. That is why
        // the count after the next SelectConfig is 1 and not 4.
        EXPECT_EQ(load.takeLast().at(0).value<CBuildConfig *>(), combo.GetSelectedConfig());
    }
    // The combo hands out the manager's own objects, so pointers can be compared.
    CBuildConfig *debug = configs.manager.FindConfig("Debug");
    combo.SelectConfig(debug);
    EXPECT_EQ(combo.GetSelectedConfig(), debug);
    EXPECT_EQ(load.count(), 1);
    combo.SelectConfig(nullptr);
    EXPECT_EQ(load.count(), 1) << "no configuration given: nothing";

    // Opening the list stores the page into the configuration shown.
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo, pm::test::kEventGuardMs));
    combo.showPopup();
    ASSERT_EQ(store.count(), 1);
    EXPECT_EQ(store.at(0).at(0).value<CBuildConfig *>(), debug);
    combo.hidePopup();
}

// Types `name` into the dialog's edit and presses OK; answers a notice.
struct NameDialogRun
{
    // Does the whole run in the constructor: the driver is made first because exec blocks until
    // the dialog is closed, and the fields are ready to read when the constructor returns.
    NameDialogRun(CBuildConfigNameDlg &dialog, const QString &name)
    {
        ModalDialogDriver run([&](QWidget &) {
            shownName = dialog.NameEdit()->text();
            dialog.NameEdit()->setText(name);
            // Made before the click, since a notice opens inside that click and blocks it. An
            // accepted name brings no notice, so caption and text stay empty, as the rows with an
            // empty message expect.
            ModalDialogDriver answer([&](QWidget &box) {
                caption = box.windowTitle();
                if (auto *message = qobject_cast<QMessageBox *>(&box))
                    text = message->text();
                EXPECT_TRUE(pm::test::clickButton(box, QStringLiteral("OK")));
            });
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
            // An accepted dialog is hidden by now, so a visible one has refused the name. It has
            // to be cancelled, or exec would not return; that also gives the Rejected result.
            if (dialog.isVisible()) {
                EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit());
                editAfterRefusal = dialog.NameEdit()->text();
                selectedAfterRefusal = dialog.NameEdit()->selectedText();
                EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
            }
        });
        result = dialog.exec();
    }
    int result = 0;
    QString shownName, caption, text, editAfterRefusal, selectedAfterRefusal;
};

TEST(BuildConfigNameDlg, RefusesAnEmptyNameAndANameInUse)
{
    Configs configs;
    const struct
    {
        const char *typed;
        int result;
        const char *message;
        const char *why;
    } rows[] = {
        {"Release", QDialog::Accepted, "", "the name it opened with"},
        {"Nightly", QDialog::Accepted, "", "a new name"},
        {"release", QDialog::Rejected,
         "A build configuration with that name already exists. Choose a different name.",
         "case alone makes no new name"},
        {"Debug", QDialog::Rejected,
         "A build configuration with that name already exists. Choose a different name.",
         "another configuration's name"},
        {"", QDialog::Rejected, "The name cannot be empty.", "no name"},
    };
    for (const auto &row : rows) {
        CBuildConfigNameDlg dialog(&configs.manager);
        // Fills the edit and is the one existing name that OK accepts: Release passes, while
        // release and Debug are refused as in use.
        dialog.m_strName = QStringLiteral("Release");
        NameDialogRun run(dialog, QString::fromUtf8(row.typed));
        EXPECT_EQ(run.shownName.toStdString(), "Release") << row.why;
        EXPECT_EQ(run.result, row.result) << row.why;
        EXPECT_EQ(run.text.toStdString(), row.message) << row.why;
        if (row.result == QDialog::Accepted) {
            EXPECT_EQ(dialog.m_strName.toStdString(), row.typed) << row.why;
            continue;
        }
        EXPECT_EQ(run.caption.toStdString(), "Notice") << row.why;
        // After a name in use the old name comes back selected, ready to be typed over; after an
        // empty name the edit's content is not checked.
        if (*row.typed != '\0') {
            EXPECT_EQ(run.editAfterRefusal.toStdString(), "Release")
                << row.why << ": the name it opened with is back";
            EXPECT_EQ(run.selectedAfterRefusal.toStdString(), "Release") << row.why;
        }
    }
}

TEST(BuildConfigNameDlg, LooksAsItsGolden)
{
    Configs configs;
    CBuildConfigNameDlg dialog(&configs.manager);
    dialog.m_strName = QStringLiteral("Release");
    // The picture is taken from the active window, because focus and cursor change its look. An
    // ASSERT in the callback leaves only the callback, so ran() is checked separately after exec.
    ModalDialogDriver look([&](QWidget &) {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
        expectMatchesGolden(dialog.grab().toImage(), "build_config_name_dialog");
    });
    dialog.exec();
    EXPECT_TRUE(look.ran());
}

} // namespace

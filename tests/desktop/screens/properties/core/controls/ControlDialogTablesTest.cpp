// The control property dialogs' tables and working copies, and the billboard
// dialog's values and image files, without a window.

#include "desktop/screens/properties/core/controls/BillboardSettings.h"
#include "desktop/screens/properties/core/controls/ControlDialogTables.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlCheckBox.h"
#include "project/screens/controls/CPMRCtrlComboBox.h"
#include "project/screens/controls/CPMRCtrlEditField.h"
#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/controls/CPMRCtrlStaticText.h"
#include "project/screens/controls/ControlFactory.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace pm;

namespace {

// Uses EXPECT_NE because the fatal ASSERT macros work only in functions that return void. A failed
// creation is therefore returned as null, and a caller that loops over types has to check for it.
std::unique_ptr<CPMRCtrlBase> controlOf(int type, int itemNumber)
{
    std::unique_ptr<CPMRCtrlBase> control = CreateControlOfType(type);
    EXPECT_NE(control, nullptr) << type;
    if (control)
        control->SetItemNumber(itemNumber);
    return control;
}

TEST(ControlDialogTables, EachTypeHasItsDialogHelpCaptionAndTextIds)
{
    struct Case
    {
        int type;
        const char *className;
        const char *help;
        const char *caption;
        std::vector<std::string> ids; // for item number 3
        std::vector<std::string> applyOrder;
    };
    // Types 1, 5 and 12 share one dialog class and differ only in help topic, caption and text ID.
    // The item number is written with two digits, so 3 becomes "03", and it may stand in the
    // middle of an ID, as in IDS_CTRL_COMBOBOX_03_ITEMS.
    const Case cases[] = {
        {1, "CCustCtrlButtonPropDlg", "CUSTOM_BUTTON_PROPERTIES", "Button Properties",
         {"IDS_CTRL_BUTTON_03"}, {"Enabled", "Visible"}},
        {5, "CCustCtrlButtonPropDlg", "CUSTOM_RADIO_BUTTON_PROPERTIES",
         "Radio Button Properties", {"IDS_CTRL_RADIO_BUTTON_03"}, {"Enabled", "Visible"}},
        {12, "CCustCtrlButtonPropDlg", "CUSTOM_GROUP_BOX_PROPERTIES", "Group Box Properties",
         {"IDS_CTRL_GROUP_BOX_03"}, {"Enabled", "Visible"}},
        {2, "CCustCtrlStaticTextPropDlg", "CUSTOM_STATIC_TEXT_PROPERTIES", "Text Properties",
         {"IDS_CTRL_STATICTEXT_LABEL_03"}, {"Visible", "IsHeading"}},
        {10, "CCustCtrlCheckBoxPropDlg", "CUSTOM_CHECK_BOX_PROPERTIES", "Check Box Properties",
         {"IDS_CTRL_CHECK_BOX_03"}, {"Enabled", "Visible", "Checked", "Variable"}},
        {4, "CCustCtrlComboBoxPropDlg", "CUSTOM_COMBO_BOX_PROPERTIES", "Combo Box Properties",
         {"IDS_CTRL_COMBOBOX_03_DEFAULT", "IDS_CTRL_COMBOBOX_03_ITEMS"},
         {"Enabled", "Visible", "ComboType", "Sorted", "Variable", "Lines"}},
        {6, "CCustCtrlEditFieldPropDlg", "CUSTOM_EDIT_FIELD_PROPERTIES", "Edit Properties",
         {"IDS_CTRL_EDIT_03", "IDS_CTRL_EDIT_MASK_03", "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_03"},
         {"Enabled", "Visible", "Variable", "Mode", "Mask", "MaskPlaceholder", "TextAlign",
          "Style"}},
        {11, "CCustCtrlListBoxPropDlg", "CUSTOM_LIST_BOX_PROPERTIES", "List Box Properties",
         {"IDS_CTRL_LISTBOX_03"}, {"Enabled", "Visible", "Sorted", "MultiSelect", "ListType"}},
        {7, "CCustCtrlProgressBarPropDlg", "CUSTOM_PROGRESS_BAR_PROPERTIES",
         "Progress Bar Properties", {"IDS_CTRL_PROGRESS_BAR_03"},
         {"Enabled", "Visible", "Style", "XPStyleBars"}},
        {3, "CCustCtrlScrollingTextPropDlg", "CUSTOM_SCROLLABLE_TEXT_PROPERTIES",
         "Scrollable Text Properties",
         {"IDS_CTRL_SCROLLTEXT_BODY_03", "IDS_CTRL_SCROLLTEXT_FILE_03"},
         {"Enabled", "Visible", "IsHTML", "SpecifyType"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const ControlDialogTable *table = controlDialogTable(c.type);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->className, c.className);
        EXPECT_EQ(controlDialogHelpTopic(c.type), c.help);
        EXPECT_EQ(controlDialogCaption(c.type), c.caption);
        // The vectors are compared element by element, so the order in which fields are applied is
        // part of the contract, not just which fields there are.
        EXPECT_EQ(table->applyOrder, c.applyOrder);
        std::vector<std::string> ids;
        // The table stores the texts without an item number; the ID is formed for each control
        // when it is needed.
        for (const ControlTextField &text : table->texts)
            ids.push_back(controlTextMessageId(text, 3));
        EXPECT_EQ(ids, c.ids);

        // The first text is the one the control itself reads (the combo box's
        // items aside), and every setting names a field the control has.
        auto control = controlOf(c.type, 3);
        ASSERT_NE(control, nullptr);
        if (c.type != 4) {
            EXPECT_EQ(ids.front(), control->GetTextMessageId());
        }
        // The lookup goes by field name and returns false for a name the control does not have, so
        // a misspelt entry in the table shows up here.
        for (const ControlSetting &setting : table->settings) {
            ControlFieldValue value;
            EXPECT_TRUE(readControlField(*control, setting.field, value)) << setting.field;
        }
        // The apply order may name only fields that have a working copy. Find returns null for a
        // field that is not among the settings.
        for (const std::string &field : table->applyOrder)
            EXPECT_NE(ControlDialogValues(*table, *control).Find(field), nullptr) << field;
    }
    // The package tree and the billboard have dialogs of their own; the
    // category pseudo-type and unknown types none.
    for (int type : {0, 8, 9, 13, 14, -1})
        EXPECT_EQ(controlDialogTable(type), nullptr) << type;
    // Help topic and caption do not come from the table alone: type 13 has both although its table
    // is null. Type 9 has neither a table nor a topic.
    EXPECT_EQ(controlDialogHelpTopic(13), "CUSTOM_BILLBOARD_PROPERTIES");
    EXPECT_EQ(controlDialogCaption(13), "Billboard Properties");
    EXPECT_EQ(controlDialogHelpTopic(9), "");
}

TEST(ControlDialogValues, WorkingCopiesReachTheControlOnlyOnApply)
{
    auto control = controlOf(6, 1);
    // The cast is unchecked and relies on the factory creating an edit field for type 6.
    auto &edit = static_cast<CPMRCtrlEditField &>(*control);
    edit.m_Style = 1;
    edit.m_Mode = 0;
    edit.m_Variable = "strName";
    const ControlDialogTable &table = *controlDialogTable(6);
    // The working copies are filled from the control here, so the fields above have to be set
    // first.
    ControlDialogValues values(table, edit);
    EXPECT_EQ(values.Find("Style")->number, 1);
    EXPECT_EQ(values.Find("Variable")->text, "strName");

    // Position i in the settings is also position i in the values, so the index found by field
    // name can be used with At.
    for (std::size_t i = 0; i < table.settings.size(); ++i) {
        if (table.settings[i].field == "Mode")
            values.At(i).number = 2;
        if (table.settings[i].field == "Mask")
            values.At(i).text = "###-###";
        if (table.settings[i].field == "Style")
            values.At(i).number = 0;
        if (table.settings[i].field == "Visible")
            values.At(i).number = 0;
    }
    // Still the old mode: changing a working copy must not reach the control before it is applied,
    // or cancelling the dialog could not discard the change.
    EXPECT_EQ(edit.m_Mode, 0);
    values.ApplyToControl(edit);
    EXPECT_EQ(edit.m_Mode, 2);
    EXPECT_EQ(edit.m_Mask, "###-###");
    EXPECT_EQ(edit.m_Style, 0);
    EXPECT_EQ(edit.m_Visible, 0);
    // A setting that was not touched is written back with the value it was read with.
    EXPECT_EQ(edit.m_Variable, "strName");

    // A style other than 1 is not multi-line; applying writes 0 or 1 only.
    edit.m_Style = 2;
    // Style 2 is read as 0, so opening the dialog on such a control and applying it unchanged
    // would store 0.
    EXPECT_EQ(ControlDialogValues(table, edit).Find("Style")->number, 0);
}

TEST(ControlDialogValues, TheStaticTextDialogNeverChangesEnabled)
{
    auto control = controlOf(2, 1);
    // The field starts at 0, so a stray write of 1 would be noticed.
    control->m_Enabled = 0;
    ControlDialogValues values(*controlDialogTable(2), *control);
    // This dialog has no working copy for Enabled, which is why applying cannot touch it.
    EXPECT_EQ(values.Find("Enabled"), nullptr);
    values.ApplyToControl(*control);
    EXPECT_EQ(control->m_Enabled, 0);
}

TEST(ControlDialogValues, TheCheckBoxStateGoesThroughSetChecked)
{
    auto control = controlOf(10, 2);
    auto &box = static_cast<CPMRCtrlCheckBox &>(*control);
    ControlDialogValues values(*controlDialogTable(10), box);
    const auto &settings = controlDialogTable(10)->settings;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].field == "Checked")
            values.At(i).number = 1;
    }
    values.ApplyToControl(box);
    // The state is read back through the getter, not from a member, so the test does not depend on
    // how the box stores it.
    EXPECT_EQ(box.GetChecked(), 1);
}

TEST(BillboardSettings, ANewBillboardOpensWithItsDefaultsAndAppliesInFull)
{
    CPMRCtrlSlideShow billboard;
    BillboardValues values = BillboardValues::FromControl(billboard);
    EXPECT_EQ(values.interval, 3000);
    EXPECT_TRUE(values.autoStart);
    EXPECT_TRUE(values.loop);
    EXPECT_FALSE(values.shuffle || values.showTransitions || values.noEnlarge);
    EXPECT_EQ(values.background, 0);
    EXPECT_EQ(values.border, 1);
    // The colour fields follow the choices: background 0 enables its colour, while border 1
    // disables its own.
    EXPECT_TRUE(values.BackColorEnabled());
    EXPECT_FALSE(values.BorderColorEnabled());
    EXPECT_TRUE(values.NoEnlargeEnabled());

    // The names are deliberately not in alphabetical order: the list is the order of the slides
    // and must arrive as given.
    values.imageFiles = {"b.png", "a.jpg"};
    values.background = 1;
    // Border 0 means a border is shown, so it becomes 1 in m_ShowBorder below. Background 1 is
    // stored as 1 in m_TransparentBackground, without such a reversal.
    values.border = 0;
    values.borderColor = 0x123456;
    // Larger than a 16-bit field can hold (65535), so an interval that is cut short on the way
    // would be noticed.
    values.interval = 100000;
    values.shuffle = true;
    // With this resize mode the choice not to enlarge is no longer available, as the next check
    // shows.
    values.resizeMode = 2;
    EXPECT_FALSE(values.NoEnlargeEnabled());
    values.ApplyToControl(billboard);
    EXPECT_EQ(billboard.m_ImageFiles, values.imageFiles);
    EXPECT_EQ(billboard.m_TransparentBackground, 1);
    EXPECT_EQ(billboard.m_ShowBorder, 1);
    EXPECT_EQ(billboard.m_BorderColor, 0x123456u);
    EXPECT_EQ(billboard.m_Timer, 100000u);
    EXPECT_EQ(billboard.m_Shuffle, 1);
    EXPECT_EQ(billboard.m_ResizeMode, 2);
}

TEST(BillboardSettings, DropsAndFoldersTakeTheImageMasksInOrder)
{
    struct Case
    {
        const char *path;
        bool taken;
    };
    // The extension is compared without regard to case. It must belong to the last path component:
    // in "/x.png/readme" the dot is in the folder's name, so the file has no extension.
    const Case cases[] = {
        {"/x/a.png", true},   {"/x/A.PNG", true},  {"c:\\x\\b.Jpeg", true},
        {"/x/c.tiff", true},  {"/x/d.txt", false}, {"/x/noextension", false},
        {"/x.png/readme", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsDroppableSlideImage(c.path), c.taken) << c.path;

    test::TempDir dir;
    std::filesystem::create_directories(dir.file("pics/sub"));
    // The files are created out of order, so the sorted result below cannot come from the order of
    // creation. Each temporary stream closes its file at the end of the statement.
    for (const char *name : {"pics/b.png", "pics/a.bmp", "pics/sub/c.gif", "pics/notes.txt",
                             "pics/d.tiff"})
        std::ofstream(dir.file(name)) << "x";
    std::vector<std::string> files{"kept"};
    // With both flags off, the existing entry stays in front, the new files follow in name order,
    // and the subfolder is not entered.
    CollectImageFiles(files, dir.file("pics"), false, false);
    EXPECT_EQ(files, (std::vector<std::string>{"kept", dir.file("pics/a.bmp"),
                                               dir.file("pics/b.png"),
                                               dir.file("pics/d.tiff")}));
    CollectImageFiles(files, dir.file("pics"), true, true);
    // The count is 4 again, but with different members: "kept" has been replaced, and the
    // subfolder's c.gif has joined a.bmp, b.png and d.tiff. Appending would have left more than
    // four entries.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(files.back(), dir.file("pics/sub/c.gif"));

    // Two folders of a drop ask once; files are taken by their extension.
    int questions = 0;
    // The caller supplies both the folder test and the question about subfolders, so no dialog is
    // needed here. The dropped paths are handled in the order given.
    const auto dropped = CollectDroppedImages(
        {dir.file("pics"), dir.file("pics/notes.txt"), dir.file("pics/sub"),
         dir.file("pics/b.png")},
        [](std::string_view path) { return std::filesystem::is_directory(path); },
        [&] {
            ++questions;
            // The answer no applies to both folders. So c.gif appears once, through its own
            // folder, and not a second time through "pics".
            return false;
        });
    EXPECT_EQ(questions, 1);
    // The text file is skipped although it was dropped directly. b.png stands twice, once from its
    // folder and once from its own path: duplicates are kept, and the drop order decides the
    // places.
    EXPECT_EQ(dropped, (std::vector<std::string>{dir.file("pics/a.bmp"), dir.file("pics/b.png"),
                                                 dir.file("pics/d.tiff"),
                                                 dir.file("pics/sub/c.gif"),
                                                 dir.file("pics/b.png")}));
}

} // namespace

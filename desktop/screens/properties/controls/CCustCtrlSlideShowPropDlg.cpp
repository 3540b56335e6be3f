/*
 * Edits a billboard's settings on a private copy, m_values, which is read from the control at
 * construction and written back by ApplyToControl. The constructor builds the widgets, shows the
 * copy in them and then sets the enabled states that depend on it. While the dialog is open, the
 * image list holds the files and the Update methods keep buttons and options in step with the
 * selection and the choices. Accepting gathers every widget into the copy before the dialog
 * closes, so the caller applies it after that.
 */
#include "desktop/screens/properties/controls/CCustCtrlSlideShowPropDlg.h"

#include "desktop/screens/properties/controls/CSlideImageListCtrl.h"
#include "desktop/screens/properties/core/controls/ControlDialogTables.h"

#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/settings/appearance/CBWColorButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Selects the caption and the help topic from the control dialog tables.
constexpr int kSlideShowBillboardType = 13;
} // namespace

// The order matters here: build() creates the widgets, the values are then shown in them, and the
// enabling routines run last because they read both. The screen parameter is not used.
CCustCtrlSlideShowPropDlg::CCustCtrlSlideShowPropDlg(CPMRCtrlSlideShow &control,
                                                     CPMRScreenBase &, QWidget *parent)
    : QDialog(parent), m_values(pm::BillboardValues::FromControl(control))
{
    setObjectName(QStringLiteral("CCustCtrlSlideShowPropDlg"));
    setWindowTitle(pm::toQString(pm::controlDialogCaption(kSlideShowBillboardType)));
    setSizeGripEnabled(true);
    build();

    // The controls show the values.
    m_background->button(m_values.background)->setChecked(true);
    m_border->button(m_values.border)->setChecked(true);
    m_backColor->SetColor(m_values.backColor);
    m_borderColor->SetColor(m_values.borderColor);
    // An interval outside the range is shown as the nearest limit, and accepting the dialog then
    // stores that limit. Until then m_values keeps the original number.
    m_interval->setValue(std::clamp(m_values.interval, pm::kBillboardTimerMin,
                                    pm::kBillboardTimerMax));
    m_autoStart->setChecked(m_values.autoStart);
    m_loop->setChecked(m_values.loop);
    m_shuffle->setChecked(m_values.shuffle);
    m_transitions->setChecked(m_values.showTransitions);
    m_noEnlarge->setChecked(m_values.noEnlarge);
    {
        // Filling the list must not change the mode it is to show.
        const QSignalBlocker blocker(m_resizeMode);
        // Adding the first entry to an empty combo box makes it current. With signals on,
        // UpdateNoEnlarge would copy that entry's mode into m_values, and the lookup after the
        // loop would find the wrong one.
        for (const pm::ResizeModeEntry &entry : pm::kResizeModes)
            m_resizeMode->addItem(pm::toQString(entry.text), entry.mode);
        // A mode missing from the table gives index -1 and an empty selection; UpdateData and
        // UpdateNoEnlarge then leave the stored mode alone.
        m_resizeMode->setCurrentIndex(m_resizeMode->findData(m_values.resizeMode));
    }

    m_list->SetFileList(m_values.imageFiles);
    m_list->RefreshList();
    UpdateButtonStates();
    UpdateColorButtons();
    // Needed because the index change above was blocked and did not trigger it.
    UpdateNoEnlarge();
}

void CCustCtrlSlideShowPropDlg::build()
{
    auto *layout = new QVBoxLayout(this);

    auto *images = new QGroupBox(QStringLiteral("Images"), this);
    auto *imagesLayout = new QVBoxLayout(images);
    m_list = new CSlideImageListCtrl(images);
    m_list->setMinimumSize(450, 130);
    imagesLayout->addWidget(m_list, 1);
    auto *listButtons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("&Add..."), images);
    m_add->setToolTip(QStringLiteral("Add a new item"));
    m_addFolder = new QPushButton(QStringLiteral("Add &Folder..."), images);
    m_addFolder->setToolTip(QStringLiteral("Add images from a folder."));
    m_change = new QPushButton(QStringLiteral("C&hange..."), images);
    m_change->setToolTip(QStringLiteral("Edit the selected item"));
    m_delete = new QPushButton(QStringLiteral("&Delete"), images);
    m_delete->setToolTip(QStringLiteral("Delete the selected item"));
    m_moveUp = new QPushButton(QStringLiteral("Move &Up"), images);
    m_moveUp->setToolTip(QStringLiteral("Move the selected item up"));
    m_moveDown = new QPushButton(QStringLiteral("Move Do&wn"), images);
    m_moveDown->setToolTip(QStringLiteral("Move the selected item down"));
    for (QPushButton *button : {m_add, m_addFolder, m_change})
        listButtons->addWidget(button);
    listButtons->addStretch(1);
    for (QPushButton *button : {m_delete, m_moveUp, m_moveDown})
        listButtons->addWidget(button);
    imagesLayout->addLayout(listButtons);
    layout->addWidget(images, 1);

    // The list commands share one runner, so the button states are refreshed after each of them.
    // Add Folder has its own handler, which does that refresh itself.
    connect(m_add, &QPushButton::clicked, this,
            [this] { runListCommand(&CSlideImageListCtrl::AddItem); });
    connect(m_change, &QPushButton::clicked, this,
            [this] { runListCommand(&CSlideImageListCtrl::EditItem); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { runListCommand(&CSlideImageListCtrl::DeleteItems); });
    connect(m_moveUp, &QPushButton::clicked, this,
            [this] { runListCommand(&CSlideImageListCtrl::MoveItemUp); });
    connect(m_moveDown, &QPushButton::clicked, this,
            [this] { runListCommand(&CSlideImageListCtrl::MoveItemDown); });
    connect(m_addFolder, &QPushButton::clicked, this, [this] { OnAddFolder(); });
    // The list can also change state without a button of this dialog being pressed; its
    // notification brings the buttons up to date then.
    connect(m_list, &CManagerListCtrlBase::commandListNotify, this,
            [this] { UpdateButtonStates(); });

    auto *middle = new QHBoxLayout;
    // Builds one box with two radios and a colour button, and hands the group and the button back
    // through the reference parameters. Id 0 is the solid choice and id 1 the other; these ids are
    // the numbers kept in m_values.background and m_values.border.
    auto colourGroup = [this](const QString &title, const QString &solid, const QString &other,
                              QButtonGroup *&group, CBWColorButton *&button) {
        auto *box = new QGroupBox(title, this);
        auto *boxLayout = new QGridLayout(box);
        group = new QButtonGroup(this);
        auto *first = new QRadioButton(solid, box);
        auto *second = new QRadioButton(other, box);
        group->addButton(first, 0);
        group->addButton(second, 1);
        // The colour 0 is a placeholder until the constructor sets the stored one.
        button = new CBWColorButton(0, box);
        boxLayout->addWidget(first, 0, 0);
        boxLayout->addWidget(button, 0, 1);
        boxLayout->addWidget(second, 1, 0);
        connect(group, &QButtonGroup::idClicked, this, [this] { UpdateColorButtons(); });
        return box;
    };
    middle->addWidget(colourGroup(QStringLiteral("Background"), QStringLiteral("&Solid"),
                                  QStringLiteral("&Transparent"), m_background, m_backColor));
    middle->addWidget(colourGroup(QStringLiteral("Border"), QStringLiteral("S&olid"),
                                  QStringLiteral("&None"), m_border, m_borderColor));
    layout->addLayout(middle);

    auto *bottom = new QHBoxLayout;
    auto *timer = new QGroupBox(QStringLiteral("Timer"), this);
    auto *timerLayout = new QGridLayout(timer);
    m_interval = new QSpinBox(timer);
    // The interval OK accepts, and no other.
    m_interval->setRange(pm::kBillboardTimerMin, pm::kBillboardTimerMax);
    m_interval->setSingleStep(100);
    auto *intervalLabel = new QLabel(QStringLiteral("&Interval (milliseconds):"), timer);
    intervalLabel->setBuddy(m_interval);
    m_autoStart = new QCheckBox(QStringLiteral("Start &automatically"), timer);
    timerLayout->addWidget(intervalLabel, 0, 0);
    timerLayout->addWidget(m_interval, 0, 1);
    timerLayout->addWidget(m_autoStart, 1, 0, 1, 2);
    bottom->addWidget(timer);

    auto *display = new QGroupBox(QStringLiteral("Display"), this);
    auto *displayLayout = new QGridLayout(display);
    m_resizeMode = new QComboBox(display);
    auto *resizeLabel = new QLabel(QStringLiteral("&Resize mode:"), display);
    resizeLabel->setBuddy(m_resizeMode);
    m_loop = new QCheckBox(QStringLiteral("&Loop"), display);
    m_shuffle = new QCheckBox(QStringLiteral("S&huffle"), display);
    m_transitions = new QCheckBox(QStringLiteral("Show t&ransitions"), display);
    m_noEnlarge = new QCheckBox(QStringLiteral("Do not &enlarge"), display);
    displayLayout->addWidget(resizeLabel, 0, 0);
    displayLayout->addWidget(m_resizeMode, 0, 1);
    displayLayout->addWidget(m_loop, 1, 0);
    displayLayout->addWidget(m_shuffle, 1, 1);
    displayLayout->addWidget(m_transitions, 2, 0);
    displayLayout->addWidget(m_noEnlarge, 2, 1);
    // This also fires when items are added, which is why the constructor blocks the combo box's
    // signals while filling it.
    connect(m_resizeMode, &QComboBox::currentIndexChanged, this, [this] { UpdateNoEnlarge(); });
    bottom->addWidget(display, 1);
    layout->addLayout(bottom);

    m_buttons = pm::addDialogButtons(*this, *layout,
                                     pm::controlDialogHelpTopic(kSlideShowBillboardType));
}

// Runs a list command given as a member pointer. Its result is ignored and the buttons are
// refreshed either way, so a command that changed nothing costs just a refresh.
void CCustCtrlSlideShowPropDlg::runListCommand(bool (CSlideImageListCtrl::*command)())
{
    (m_list->*command)();
    UpdateButtonStates();
}

// Copies each widget into m_values and leaves the control itself untouched.
void CCustCtrlSlideShowPropDlg::UpdateData()
{
    m_list->GetFileList(m_values.imageFiles, true);
    // checkedId() is -1 when no radio is checked, which counts as 0 here, the solid choice.
    m_values.background = m_background->checkedId() == 1 ? 1 : 0;
    m_values.border = m_border->checkedId() == 1 ? 1 : 0;
    m_values.backColor = m_backColor->GetColor();
    m_values.borderColor = m_borderColor->GetColor();
    // Makes the spin box parse text that is still being typed. Without it, a number entered just
    // before OK might not yet be in value().
    m_interval->interpretText();
    m_values.interval = m_interval->value();
    m_values.autoStart = m_autoStart->isChecked();
    m_values.loop = m_loop->isChecked();
    m_values.shuffle = m_shuffle->isChecked();
    m_values.showTransitions = m_transitions->isChecked();
    m_values.noEnlarge = m_noEnlarge->isChecked();
    // With nothing selected there is no data to read, and toInt() would turn that into mode 0; the
    // stored mode is kept instead.
    if (m_resizeMode->currentIndex() >= 0)
        m_values.resizeMode = m_resizeMode->currentData().toInt();
}

// Writes the values as last gathered, so it belongs after accept(). The Update methods change
// m_values while the dialog is open, but that has no effect on the control unless this is called.
void CCustCtrlSlideShowPropDlg::ApplyToControl(CPMRCtrlSlideShow &control)
{
    m_values.ApplyToControl(control);
}

// The list decides what its current state allows. Add and Add Folder depend on no selection and
// are left out.
void CCustCtrlSlideShowPropDlg::UpdateButtonStates()
{
    m_change->setEnabled(m_list->CanEdit());
    m_delete->setEnabled(m_list->CanDelete());
    m_moveUp->setEnabled(m_list->CanMoveUp());
    m_moveDown->setEnabled(m_list->CanMoveDown());
}

void CCustCtrlSlideShowPropDlg::UpdateColorButtons()
{
    // The enabling rules are methods of m_values, so the radio choices are copied there before
    // they are asked.
    m_values.background = m_background->checkedId() == 1 ? 1 : 0;
    m_values.border = m_border->checkedId() == 1 ? 1 : 0;
    m_backColor->setEnabled(m_values.BackColorEnabled());
    m_borderColor->setEnabled(m_values.BorderColorEnabled());
}

void CCustCtrlSlideShowPropDlg::UpdateNoEnlarge()
{
    // Same order as for the colours: NoEnlargeEnabled() judges the stored mode, so the selected
    // one goes in first.
    if (m_resizeMode->currentIndex() >= 0)
        m_values.resizeMode = m_resizeMode->currentData().toInt();
    m_noEnlarge->setEnabled(m_values.NoEnlargeEnabled());
}

// Adds a folder's images to the list. The picker opens at the folder remembered in the profile,
// and cancelling it leaves both the profile and the list as they were.
void CCustCtrlSlideShowPropDlg::OnAddFolder()
{
    auto &profile = pm::windowProfile();
    const std::string start =
        profile.GetProfileString(pm::kBillboardFolderSection, pm::kBillboardFolderKey, "");
    CShellFolderDialog picker(QStringLiteral("Select Folder"), pm::toQString(start), this);
    if (picker.DoModal() != 1)
        return;
    const std::string folder = pm::toUtf8(picker.m_szPath);
    // Stored before the search, so the folder is remembered even if no image is found in it.
    profile.WriteProfileString(pm::kBillboardFolderSection, pm::kBillboardFolderKey, folder);
    // The answer settles just whether subfolders are searched; answering No still adds the
    // folder's own images.
    const bool recursive = pm::askYesNoBox(this, pm::toQString(pm::kAddFolderRecurseQuestion),
                                           pm::toQString(pm::kRecurseCaption), true);
    std::vector<std::string> files;
    {
        // The dialog takes no input while files are gathered and added. The wait cursor lasts
        // until the end of this block.
        setEnabled(false);
        const pm::WaitCursor wait;
        pm::CollectImageFiles(files, folder, recursive, false);
        for (const std::string &file : files)
            m_list->AddFile(file);
        setEnabled(true);
    }
    // One refresh after the whole batch, since the added files can change what the list allows.
    UpdateButtonStates();
}

void CCustCtrlSlideShowPropDlg::accept()
{
    // Has to come before the base call, which ends the dialog: the caller reads m_values
    // afterwards through Values() or ApplyToControl. Rejecting skips this step.
    UpdateData();
    QDialog::accept();
}

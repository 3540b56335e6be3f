/*
 * Edits the shortcuts made for a file: where they are placed, their properties and their icon.
 * OnInitDialog loads the members into the widgets and UpdateControlState greys whatever the ticked
 * locations and the icon choice make irrelevant. OnKillActive takes the fields back and checks
 * them, but with no location ticked it accepts the page unchecked. The hot key and the icon index
 * are not part of takeFields; OnKillActive takes them separately, after the earlier checks have
 * passed. The hot key field can record several combinations, so it is cut down to one both while
 * editing and when it is stored.
 */
#include "desktop/files/properties/CFilePropShortcut.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/files/core/properties/EntryChecks.h"
#include "desktop/files/properties/HotKeys.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace pm::pages;

namespace {

// A hot key is one key combination: a new one replaces the one before, and
// Backspace or Delete alone takes the hot key away, as in Windows' own field.
QKeySequence oneKeyOf(const QKeySequence &sequence)
{
    // Guards the index below, which would be -1 for an empty sequence.
    if (sequence.isEmpty())
        return {};
    // The latest combination wins: "Ctrl+A, Ctrl+B" gives Ctrl+B.
    const QKeyCombination last = sequence[sequence.count() - 1];
    // Only the bare keys clear the field; Ctrl+Delete has a modifier and stays a valid hot key.
    if (last.keyboardModifiers() == Qt::NoModifier
        && (last.key() == Qt::Key_Backspace || last.key() == Qt::Key_Delete)) {
        return {};
    }
    return QKeySequence(last);
}

// Setting the sequence raises keySequenceChanged and leads back here once more. The second pass
// finds a single key or an empty field, sees no difference and ends the cycle.
void keepOneKey(QKeySequenceEdit *edit)
{
    const QKeySequence one = oneKeyOf(edit->keySequence());
    if (one != edit->keySequence())
        edit->setKeySequence(one);
}

} // namespace

CFilePropShortcut::CFilePropShortcut(QWidget *parent) : CBWPropertyPage(parent)
{
    setObjectName(QStringLiteral("Shortcut"));
    auto *layout = new QVBoxLayout(this);

    auto *places = new QGroupBox(QStringLiteral("Shortcut locations"), this);
    auto *placesGrid = new QGridLayout(places);
    // Both name arrays are indexed by the location constants, as are m_locations and m_bLocations,
    // so their order has to match those constants. A new location needs an entry at the same index
    // in each.
    const char *names[LocationCount] = {"&Desktop", "Start&up", "&Quick Launch", "&Start Menu",
                                        "Start Menu > &Programs", "Start Menu > &AppFolder",
                                        "&Custom"};
    const char *objectNames[LocationCount] = {"Desktop", "Startup", "QuickLaunch", "StartMenu",
                                              "Programs", "AppFolder", "Custom"};
    for (int i = 0; i < LocationCount; ++i) {
        m_locations[i] = new QCheckBox(QString::fromLatin1(names[i]), places);
        m_locations[i]->setObjectName(QString::fromLatin1(objectNames[i]));
        // The clicked signal is raised by the user and not by setChecked, so loading the page does
        // not run UpdateControlState once per box.
        connect(m_locations[i], &QCheckBox::clicked, this,
                &CFilePropShortcut::UpdateControlState);
    }
    placesGrid->addWidget(m_locations[Desktop], 0, 0);
    placesGrid->addWidget(m_locations[Startup], 1, 0);
    placesGrid->addWidget(m_locations[QuickLaunch], 2, 0);
    placesGrid->addWidget(m_locations[StartMenu], 0, 1);
    placesGrid->addWidget(m_locations[Programs], 1, 1);
    placesGrid->addWidget(m_locations[AppFolder], 2, 1);
    m_customPath = makeEdit(places, "CustomPath", FolderPath | Variable);
    placesGrid->addWidget(m_locations[Custom], 3, 0);
    placesGrid->addWidget(m_customPath, 3, 1);
    placesGrid->setColumnStretch(1, 1);
    layout->addWidget(places);

    m_properties = new QGroupBox(QStringLiteral("Shortcut properties"), this);
    m_properties->setObjectName(QStringLiteral("PropertiesGroup"));
    auto *grid = new QGridLayout(m_properties);
    m_description = makeEdit(m_properties, "Description", Variable | SpellCheck);
    m_comment = makeEdit(m_properties, "Comment");
    m_startIn = makeEdit(m_properties, "StartIn", FolderPath | Variable);
    m_arguments = makeEdit(m_properties, "Arguments", FilePath | FolderPath | Variable
                                                          | FileReference);
    m_runMode = new QComboBox(m_properties);
    m_runMode->setObjectName(QStringLiteral("RunMode"));
    // The position in this list is the stored run mode: 0 normal, 1 minimized, 2 maximized.
    // Reordering the items would change the meaning of saved values.
    m_runMode->addItems({QStringLiteral("Normal window"), QStringLiteral("Minimized"),
                         QStringLiteral("Maximized")});
    m_hotKey = new QKeySequenceEdit(m_properties);
    m_hotKey->setObjectName(QStringLiteral("HotKey"));
    m_hotKey->setClearButtonEnabled(true);
    // After the field has taken the key it is recording.
    connect(m_hotKey, &QKeySequenceEdit::keySequenceChanged, this,
            [this] { keepOneKey(m_hotKey); }, Qt::QueuedConnection);
    const struct
    {
        const char *label;
        QWidget *field;
    } rows[] = {{"D&escription:", m_description}, {"Co&mment:", m_comment},
                {"S&tart in:", m_startIn},        {"A&rguments:", m_arguments}};
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(QString::fromLatin1(r.label), m_properties);
        label->setBuddy(r.field);
        grid->addWidget(label, row, 0);
        // Spans three columns because the run mode and hot key row below uses four: label, combo,
        // label, key field.
        grid->addWidget(r.field, row, 1, 1, 3);
        ++row;
    }
    auto *runLabel = new QLabel(QStringLiteral("R&un:"), m_properties);
    runLabel->setBuddy(m_runMode);
    auto *keyLabel = new QLabel(QStringLiteral("&Hot key:"), m_properties);
    keyLabel->setBuddy(m_hotKey);
    // The loop leaves row at 4, one past the four text fields, so both pairs share the next free
    // row.
    grid->addWidget(runLabel, row, 0);
    grid->addWidget(m_runMode, row, 1);
    grid->addWidget(keyLabel, row, 2);
    grid->addWidget(m_hotKey, row, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(m_properties);

    m_iconGroup = new QGroupBox(QStringLiteral("Icon"), this);
    m_iconGroup->setObjectName(QStringLiteral("IconGroup"));
    auto *iconGrid = new QGridLayout(m_iconGroup);
    m_defaultIcon = new QRadioButton(QStringLiteral("De&fault icon"), m_iconGroup);
    m_defaultIcon->setObjectName(QStringLiteral("DefaultIcon"));
    m_customIcon = new QRadioButton(QStringLiteral("Cust&om icon"), m_iconGroup);
    m_customIcon->setObjectName(QStringLiteral("CustomIcon"));
    auto *radios = new QButtonGroup(this);
    radios->addButton(m_defaultIcon, 0);
    radios->addButton(m_customIcon, 1);
    connect(m_defaultIcon, &QRadioButton::clicked, this, &CFilePropShortcut::UpdateControlState);
    connect(m_customIcon, &QRadioButton::clicked, this, &CFilePropShortcut::UpdateControlState);
    m_iconFile = makeEdit(m_iconGroup, "IconFile", FilePath | Variable | FileReference);
    m_iconBrowse = makeToolButton(m_iconGroup, "IconBrowse", "folder-open",
                                  QStringLiteral("Browse for icon file"));
    connect(m_iconBrowse, &QToolButton::clicked, this, &CFilePropShortcut::OnBrowseIcon);
    m_iconIndex = new QSpinBox(m_iconGroup);
    m_iconIndex->setObjectName(QStringLiteral("IconIndex"));
    // Limits the arrows and the loaded value; OnKillActive still checks the typed text on its own.
    m_iconIndex->setRange(0, static_cast<int>(pm::kMaxIconIndex));
    m_iconFileLabel = new QLabel(QStringLiteral("Icon &file:"), m_iconGroup);
    m_iconFileLabel->setBuddy(m_iconFile);
    m_iconIndexLabel = new QLabel(QStringLiteral("Icon i&ndex:"), m_iconGroup);
    m_iconIndexLabel->setBuddy(m_iconIndex);
    iconGrid->addWidget(m_defaultIcon, 0, 0);
    iconGrid->addWidget(m_customIcon, 0, 1);
    iconGrid->addWidget(m_iconFileLabel, 1, 0);
    iconGrid->addWidget(m_iconFile, 1, 1);
    iconGrid->addWidget(m_iconBrowse, 1, 2);
    iconGrid->addWidget(m_iconIndexLabel, 1, 3);
    iconGrid->addWidget(m_iconIndex, 1, 4);
    iconGrid->setColumnStretch(1, 1);
    layout->addWidget(m_iconGroup);
    layout->addStretch(1);
}

void CFilePropShortcut::OnInitDialog()
{
    for (int i = 0; i < LocationCount; ++i)
        m_locations[i]->setChecked(m_bLocations[i]);
    m_customPath->setText(pm::toQString(m_strCustomPath));
    m_description->setText(pm::toQString(m_strDescription));
    m_comment->setText(pm::toQString(m_strComment));
    m_startIn->setText(pm::toQString(m_strStartIn));
    // A stored value outside 0 to 2 shows the first entry: 3 appears as "Normal window", and
    // takeFields then stores 0.
    m_runMode->setCurrentIndex(m_nRunMode >= 0 && m_nRunMode < 3 ? m_nRunMode : 0);
    m_arguments->setText(pm::toQString(m_strArguments));
    m_hotKey->setKeySequence(pm::sequenceFromHotKey(m_wHotKey));
    (m_nIconStyle == 1 ? m_customIcon : m_defaultIcon)->setChecked(true);
    m_iconFile->setText(pm::toQString(m_strIconFile));
    // Limited while still unsigned. Cast first, a value such as 4294967295 would turn negative and
    // show as 0 instead of the maximum.
    m_iconIndex->setValue(static_cast<int>(std::min<std::uint32_t>(m_nIconIndex,
                                                                   pm::kMaxIconIndex)));
    // Needed here because the setChecked calls above do not raise clicked, so nothing else would
    // set the enabled states.
    UpdateControlState();
}

// Reads the boxes rather than m_bLocations, so the answer is current even before takeFields has
// run.
bool CFilePropShortcut::anyLocation() const
{
    for (QCheckBox *box : m_locations) {
        if (box->isChecked())
            return true;
    }
    return false;
}

// Run after each click on a location or icon choice. With only Desktop ticked and the default icon
// chosen, both groups are enabled while the custom path and the icon fields stay grey. Disabled
// fields keep their text, so ticking a box again brings the earlier entries back.
void CFilePropShortcut::UpdateControlState()
{
    m_customPath->setEnabled(m_locations[Custom]->isChecked());
    const bool any = anyLocation();
    m_properties->setEnabled(any);
    m_iconGroup->setEnabled(any);
    // Needs both conditions: a custom icon has no use when no shortcut is made.
    const bool custom = any && m_customIcon->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(m_iconFileLabel),
                           static_cast<QWidget *>(m_iconFile),
                           static_cast<QWidget *>(m_iconBrowse),
                           static_cast<QWidget *>(m_iconIndexLabel),
                           static_cast<QWidget *>(m_iconIndex)})
        field->setEnabled(custom);
}

// Leaves out m_wHotKey and m_nIconIndex, which OnKillActive sets only after its checks on the text
// fields.
void CFilePropShortcut::takeFields()
{
    for (int i = 0; i < LocationCount; ++i)
        m_bLocations[i] = m_locations[i]->isChecked();
    m_strCustomPath = pm::toUtf8(m_customPath->text());
    m_strDescription = pm::toUtf8(m_description->text());
    m_strComment = pm::toUtf8(m_comment->text());
    m_strStartIn = pm::toUtf8(m_startIn->text());
    m_nRunMode = m_runMode->currentIndex();
    m_strArguments = pm::toUtf8(m_arguments->text());
    m_nIconStyle = m_customIcon->isChecked() ? 1 : 0;
    m_strIconFile = pm::toUtf8(m_iconFile->text());
}

void CFilePropShortcut::OnBrowseIcon()
{
    // Brings the members up to date with the typed text before the dialog opens; cancelling leaves
    // the icon field as it was.
    takeFields();
    // Null when no project can supply file references; Browse then does nothing.
    pm::FileReferenceProject *project = pm::editServices().FileReferences();
    if (!project)
        return;
    CInsertFileReferenceDlg dialog(*project, this);
    dialog.m_strFilter = "*.ico|*.exe|*.dll";
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Member and field are set together so that they agree without another takeFields.
    m_strIconFile = dialog.m_strResult;
    m_iconFile->setText(pm::toQString(m_strIconFile));
}

bool CFilePropShortcut::OnKillActive()
{
    takeFields();
    // With no location there is no shortcut to check, so half-filled fields do not keep the user
    // on the page. The text fields have been taken by now, while the hot key and icon index keep
    // their former values.
    if (!anyLocation())
        return true;
    const pm::EntryCheck description = pm::CheckShortcutDescription(m_strDescription);
    if (!description)
        return Refuse(m_description, pm::toQString(description.text), pm::toQString(description.caption));
    // An empty path is refused only while Custom is ticked; otherwise the field is disabled and
    // its text does not matter.
    if (m_bLocations[Custom] && m_strCustomPath.empty()) {
        return Refuse(m_customPath,
                      QStringLiteral("Please specify a custom shortcut path.\nExample: "
                                     "%DesktopFolder%\\MyFolder"));
    }
    // The default icon needs no file, so an empty field passes with style 0.
    if (m_nIconStyle == 1 && m_strIconFile.empty()) {
        return Refuse(m_iconFile, QStringLiteral("Please specify an external icon path.\n"
                                                 "Example: %AppFolder%\\MyIcon.ico"));
    }
    // Reduced again here because keepOneKey runs from a queued signal and may still be waiting
    // when the page is left right after a key press.
    m_wHotKey = pm::hotKeyFromSequence(oneKeyOf(m_hotKey->keySequence()));
    // The spin box holds 0 to 5000 only; its text is checked as typed.
    std::uint32_t index = m_nIconIndex;
    // The result goes into a local first, so a refused index leaves m_nIconIndex unchanged. This
    // check runs for the default icon too, although its field is then disabled.
    const pm::EntryCheck iconIndex = pm::CheckIconIndex(pm::toUtf8(m_iconIndex->text()), index);
    if (!iconIndex)
        return Refuse(m_iconIndex, pm::toQString(iconIndex.text), pm::toQString(iconIndex.caption));
    m_nIconIndex = index;
    return true;
}

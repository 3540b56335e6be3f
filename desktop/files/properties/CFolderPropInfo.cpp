/*
 * Builds and runs the page that edits one folder reference's source, masks, run-time folder and
 * destination. Values live twice, in the public members and in the widgets: the owner sets the
 * members first, OnInitDialog shows them, and takeFields copies the widgets back. OnKillActive and
 * OnBrowse both start with takeFields, so they work on what is typed at that moment. OnKillActive
 * then checks and tidies the values, and OnBrowse derives new ones from the chosen folder through
 * the view. A null view is allowed: the search lists, built-in constants and derived folders are
 * then left out.
 */
#include "desktop/files/properties/CFolderPropInfo.h"

#include "document/CDesignDoc.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/core/properties/EntryChecks.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "platform/HostFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace pm::pages;

// Creates and lays out the controls without any values, because the owner assigns the members
// after construction. Qt's parent links own the widgets, so there is nothing to delete here.
CFolderPropInfo::CFolderPropInfo(QWidget *parent) : CBWPropertyPage(parent)
{
    setObjectName(QStringLiteral("General"));
    auto *layout = new QVBoxLayout(this);

    auto *source = new QGroupBox(QStringLiteral("Source"), this);
    auto *grid = new QGridLayout(source);
    m_localFolder = makeEdit(source, "LocalFolder");
    m_browse = makeToolButton(source, "Browse", "folder-open",
                              QStringLiteral("Browse for local folder"));
    m_recurse = new QCheckBox(QStringLiteral("Include &subfolders"), source);
    m_recurse->setObjectName(QStringLiteral("Recurse"));
    m_match[0] = new QRadioButton(QStringLiteral("&Include files matching:"), source);
    m_match[0]->setObjectName(QStringLiteral("MatchFiles"));
    m_match[1] = new QRadioButton(QStringLiteral("E&xclude files matching:"), source);
    m_match[1]->setObjectName(QStringLiteral("ExcludeFiles"));
    // The button ids equal the m_nMatchMode values, 0 for include and 1 for exclude, as do the
    // indexes into m_match.
    auto *matchGroup = new QButtonGroup(this);
    matchGroup->addButton(m_match[0], 0);
    matchGroup->addButton(m_match[1], 1);
    m_mask = makeEdit(source, "Mask");
    m_description = makeEdit(source, "Description");
    m_runtimeFolder = makeEdit(source, "RunTimeFolder");
    auto *folderLabel = new QLabel(QStringLiteral("&Local folder:"), source);
    folderLabel->setBuddy(m_localFolder);
    auto *maskLabel = new QLabel(QStringLiteral("File &mask:"), source);
    maskLabel->setBuddy(m_mask);
    auto *descriptionLabel = new QLabel(QStringLiteral("D&escription:"), source);
    descriptionLabel->setBuddy(m_description);
    m_runtimeLabel = new QLabel(QStringLiteral("&Run-time folder:"), source);
    m_runtimeLabel->setBuddy(m_runtimeFolder);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(m_localFolder, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(m_recurse, 1, 1);
    auto *matchRow = new QHBoxLayout;
    matchRow->addWidget(m_match[0]);
    matchRow->addWidget(m_match[1]);
    matchRow->addStretch(1);
    grid->addLayout(matchRow, 2, 1);
    grid->addWidget(maskLabel, 3, 0);
    grid->addWidget(m_mask, 3, 1);
    grid->addWidget(descriptionLabel, 4, 0);
    grid->addWidget(m_description, 4, 1);
    grid->addWidget(m_runtimeLabel, 5, 0);
    grid->addWidget(m_runtimeFolder, 5, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(source);

    // The helper creates these two controls and hands them back through the members, so both are
    // usable only after this call.
    layout->addWidget(makeDestinationGroup(this, m_destination, m_overwrite));
    layout->addStretch(1);

    connect(m_browse, &QToolButton::clicked, this, &CFolderPropInfo::OnBrowse);
}

// Copies the members into the widgets. The members and m_pView must be set before this runs.
void CFolderPropInfo::OnInitDialog()
{
    if (m_bExternal) {
        m_runtimeFolder->setText(pm::toQString(m_strRuntimeFolder));
    } else {
        // An entry that is not external shows a fixed, disabled text here. The text is for
        // display: m_strRuntimeFolder keeps its own value, which takeFields leaves alone.
        m_runtimeFolder->setText(QStringLiteral("Archive"));
        m_runtimeFolder->setEnabled(false);
        m_runtimeLabel->setEnabled(false);
    }
    if (CDesignDoc *doc = m_pView ? m_pView->GetDocument() : nullptr) {
        std::vector<std::string> strings;
        doc->GetDestinationFolderList(strings);
        m_destination->AddSearchStrings(strings);
        // The vector serves two lists, so it is emptied to keep the destination folders out of the
        // description's suggestions.
        strings.clear();
        doc->GetFileDescriptions(strings);
        m_description->AddSearchStrings(strings);
    }
    m_localFolder->SetFolderCompletion(true);
    m_localFolder->setText(pm::toQString(m_strLocalFolder));
    m_recurse->setChecked(m_bRecurse);
    // With -1 neither button is ticked, and takeFields reads that state back as -1.
    if (m_nMatchMode == 0 || m_nMatchMode == 1)
        m_match[m_nMatchMode]->setChecked(true);
    m_mask->setText(pm::toQString(m_strMask));
    m_description->setText(pm::toQString(m_strDescription));
    m_destination->setText(pm::toQString(m_strDestination));
    // A stored mode outside the combo's range selects index 1, the member's own default, instead
    // of leaving the combo without a choice.
    m_overwrite->setCurrentIndex(m_nOverwrite >= 0 && m_nOverwrite < m_overwrite->count()
                                     ? m_nOverwrite
                                     : 1);
}

// Copies the widgets into the members without checking anything, so until OnKillActive has
// accepted them the members can hold values it would refuse.
void CFolderPropInfo::takeFields()
{
    m_strLocalFolder = pm::toUtf8(m_localFolder->text());
    m_bRecurse = m_recurse->isChecked();
    m_nMatchMode = m_match[0]->isChecked() ? 0 : m_match[1]->isChecked() ? 1 : -1;
    m_strMask = pm::toUtf8(m_mask->text());
    m_strDescription = pm::toUtf8(m_description->text());
    // Without this test the placeholder "Archive" would replace the stored run-time folder of an
    // entry that is not external.
    if (m_bExternal)
        m_strRuntimeFolder = pm::toUtf8(m_runtimeFolder->text());
    m_strDestination = pm::toUtf8(m_destination->text());
    m_nOverwrite = m_overwrite->currentIndex();
}

// Checks the fields in turn and stops at the first one refused, passing its widget to Refuse with
// the message. Returning true means that the members hold the accepted values.
bool CFolderPropInfo::OnKillActive()
{
    takeFields();
    if (m_strLocalFolder.empty())
        return Refuse(m_localFolder, QStringLiteral("The local folder cannot be empty."));
    // The same list of names serves the destination check and the run-time folder check. It stays
    // empty when there is no document.
    std::vector<std::string> constants;
    if (m_pView && m_pView->GetDocument())
        m_pView->GetDocument()->AddBuiltInConstantNames(constants);
    const pm::EntryCheck destination = pm::CheckDestinationFolder(m_strDestination, constants);
    if (!destination)
        return Refuse(m_destination, pm::toQString(destination.text), pm::toQString(destination.caption));
    // The tidied folder goes back into both the member and the widget, so that a later takeFields
    // does not bring the trailing backslashes back.
    m_strLocalFolder = pm::RemoveTrailingBackslashes(m_strLocalFolder);
    m_localFolder->setText(pm::toQString(m_strLocalFolder));
    const pm::EntryCheck mask = pm::CheckFileMask(m_strMask);
    if (!mask)
        return Refuse(m_mask, pm::toQString(mask.text), pm::toQString(mask.caption));
    if (m_bExternal) {
        const pm::EntryCheck runtime = pm::CheckRunTimeFolder(m_strRuntimeFolder, constants);
        if (!runtime)
            return Refuse(m_runtimeFolder, pm::toQString(runtime.text), pm::toQString(runtime.caption));
        m_strRuntimeFolder = pm::RemoveTrailingBackslashes(m_strRuntimeFolder);
        m_runtimeFolder->setText(pm::toQString(m_strRuntimeFolder));
    }
    return true;
}

// Lets the user pick the local folder, then replaces the fields that follow from it. Cancelling
// leaves the widgets as they were.
void CFolderPropInfo::OnBrowse()
{
    // Taken first so that the picker opens at the folder now typed, not at the one last stored.
    takeFields();
    CShellFolderDialog picker(QStringLiteral("Select Folder"), pm::toQString(m_strLocalFolder), this);
    if (picker.DoModal() != 1)
        return;
    // A folder behind another user's link is not the author's to reference:
    // the choice is not taken, and the author is told whose link it is.
    const std::string chosen = pm::RemoveTrailingBackslashes(pm::toUtf8(picker.m_szPath));
    struct stat info {};
    // Only a refused link ends the browse here; any other failed look-up goes on with the chosen
    // folder. The stat result itself is not used.
    if (const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(chosen), info);
        pm::isRefusedLink(looked)) {
        pm::showMessageBox(this, pm::toQString(looked.message()), QStringLiteral("Error"),
                           pm::MessageIcon::Warning);
        return;
    }
    m_strLocalFolder = chosen;
    m_localFolder->setText(pm::toQString(m_strLocalFolder));
    if (!m_pView)
        return;
    // The run-time folder and destination are worked out anew from the chosen folder, which
    // overwrites anything typed in them. The run-time folder changes only for an external entry,
    // where its field is enabled.
    if (m_bExternal) {
        m_strRuntimeFolder = m_pView->RunTimeFolderOf(m_strLocalFolder);
        m_runtimeFolder->setText(pm::toQString(m_strRuntimeFolder));
    }
    m_strDestination = m_pView->DestinationOfFolder(m_strLocalFolder);
    m_destination->setText(pm::toQString(m_strDestination));
}

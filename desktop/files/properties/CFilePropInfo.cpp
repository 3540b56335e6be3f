/*
 * Moves one file entry's values between the public members and the edit fields, and checks them
 * before the page is left. OnInitDialog copies members to widgets, so the members, m_pView and
 * m_bExternal have to be set before it runs. takeFields copies the other way and comes first in
 * OnKillActive, OnBrowse and OnDetails, so these work on what is typed at that moment. A new local
 * folder, typed or picked, sets m_bLocalFolderChanged and drops the file from the view's add-files
 * memory under its former folder. Without a view the steps that need it are skipped.
 */
#include "desktop/files/properties/CFilePropInfo.h"

#include "document/CDesignDoc.h"
#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"
#include "project/storage/DocumentPaths.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/core/properties/EntryChecks.h"
#include "desktop/files/properties/CFileInfoDlg.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/stat.h>

using namespace pm::pages;

CFilePropInfo::CFilePropInfo(QWidget *parent) : CBWPropertyPage(parent)
{
    setObjectName(QStringLiteral("General"));
    auto *layout = new QVBoxLayout(this);

    auto *source = new QGroupBox(QStringLiteral("Source"), this);
    source->setObjectName(QStringLiteral("SourceGroup"));
    auto *sourceGrid = new QGridLayout(source);
    m_fileName = makeEdit(source, "FileName", 0);
    m_localFolder = makeEdit(source, "LocalFolder", FolderPath | Variable);
    m_localFolder->setMaxLength(255);
    m_description = makeEdit(source, "Description", Variable | SpellCheck);
    m_runtimeFolder = makeEdit(source, "RunTimeFolder");
    m_details = makeToolButton(source, "Details", "document-properties",
                               QStringLiteral("View file's properties"));
    m_browse = makeToolButton(source, "Browse", "folder-open",
                              QStringLiteral("Browse for local folder"));
    // Kept in a member, unlike the other labels, because OnInitDialog greys it together with its
    // field.
    m_runtimeLabel = new QLabel(QStringLiteral("&Run-time folder:"), source);
    m_runtimeLabel->setBuddy(m_runtimeFolder);
    const struct
    {
        const char *label;
        QWidget *field;
        QToolButton *button;
    } rows[] = {{"&Filename:", m_fileName, m_details},
                {"&Local folder:", m_localFolder, m_browse},
                {"D&escription:", m_description, nullptr},
                {nullptr, m_runtimeFolder, nullptr}};
    int row = 0;
    for (const auto &r : rows) {
        // A null label text selects the run-time label made above, so the last row reuses it
        // instead of creating a second one.
        QLabel *label =
            r.label ? new QLabel(QString::fromLatin1(r.label), source) : m_runtimeLabel;
        label->setBuddy(r.field);
        sourceGrid->addWidget(label, row, 0);
        sourceGrid->addWidget(r.field, row, 1);
        if (r.button)
            sourceGrid->addWidget(r.button, row, 2);
        ++row;
    }
    sourceGrid->setColumnStretch(1, 1);
    layout->addWidget(source);

    layout->addWidget(makeDestinationGroup(this, m_destination, m_overwrite, FolderPath | Variable));
    layout->addStretch(1);

    connect(m_browse, &QToolButton::clicked, this, &CFilePropInfo::OnBrowse);
    connect(m_details, &QToolButton::clicked, this, &CFilePropInfo::OnDetails);
}

QLineEdit *CFilePropInfo::FileNameEdit() const
{
    return m_fileName;
}

void CFilePropInfo::OnInitDialog()
{
    if (m_bExternal) {
        m_runtimeFolder->setText(pm::toQString(m_strRuntimeFolder));
    } else {
        // This text is for display only. takeFields reads the run-time field only for external
        // files, so m_strRuntimeFolder keeps its stored value here.
        m_runtimeFolder->setText(QStringLiteral("Archive"));
        m_runtimeFolder->setEnabled(false);
        m_runtimeLabel->setEnabled(false);
    }
    CDesignDoc *doc = m_pView ? m_pView->GetDocument() : nullptr;
    if (doc) {
        std::vector<std::string> strings;
        doc->GetDestinationFolderList(strings);
        m_destination->AddSearchStrings(strings);
        // The same vector serves both lists; without clearing it, destination folders could be
        // offered as descriptions.
        strings.clear();
        doc->GetFileDescriptions(strings);
        m_description->AddSearchStrings(strings);
    }
    m_destination->setText(pm::toQString(m_strDestination));
    m_localFolder->setText(pm::toQString(m_strLocalFolder));
    m_localFolder->SetFolderCompletion(true);
    // The starting point for OnKillActive, which compares the final folder with it. Browse leaves
    // it alone.
    m_strInitialLocalFolder = m_strLocalFolder;
    m_fileName->setText(pm::toQString(m_strFileName));
    m_description->setText(pm::toQString(m_strDescription));
    // A stored mode outside the combo's entries, such as -1, shows entry 1, which is also the
    // member's default. takeFields then stores 1 in its place.
    m_overwrite->setCurrentIndex(m_nOverwrite >= 0 && m_nOverwrite < m_overwrite->count()
                                     ? m_nOverwrite
                                     : 1);
}

// Copies the widgets into the members without any check, so after a refused OnKillActive the
// members already hold the refused text.
void CFilePropInfo::takeFields()
{
    m_strFileName = pm::toUtf8(m_fileName->text());
    m_strLocalFolder = pm::toUtf8(m_localFolder->text());
    m_strDescription = pm::toUtf8(m_description->text());
    if (m_bExternal)
        m_strRuntimeFolder = pm::toUtf8(m_runtimeFolder->text());
    m_strDestination = pm::toUtf8(m_destination->text());
    m_nOverwrite = m_overwrite->currentIndex();
}

// Uses the current m_strFileName, so takeFields has to run first; the folder is passed in because
// callers need the one being left, not the new one.
void CFilePropInfo::forgetFile(const std::string &folder)
{
    if (m_pView)
        m_pView->GetAddFilesMemory().RemoveFile(folder, m_strFileName);
}

// Stops at the first failing check and returns what Refuse gives for that field. The order is
// filename, local folder, destination, then run-time folder for external files only.
bool CFilePropInfo::OnKillActive()
{
    takeFields();
    if (m_strFileName.empty())
        return Refuse(m_fileName, QStringLiteral("The filename cannot be empty."));
    if (m_strLocalFolder.empty())
        return Refuse(m_localFolder, QStringLiteral("The local folder cannot be empty."));
    // Stays empty without a document; the folder checks below still run, just with no constant
    // names to go by.
    std::vector<std::string> constants;
    if (m_pView && m_pView->GetDocument())
        m_pView->GetDocument()->AddBuiltInConstantNames(constants);
    const pm::EntryCheck destination = pm::CheckDestinationFolder(m_strDestination, constants);
    if (!destination)
        return Refuse(m_destination, pm::toQString(destination.text), pm::toQString(destination.caption));
    // Trimmed before the comparison below, so typing "C:\Src\" over an initial "C:\Src" is not
    // taken for a change. The field is rewritten to show the stored form.
    m_strLocalFolder = pm::RemoveTrailingBackslashes(m_strLocalFolder);
    m_localFolder->setText(pm::toQString(m_strLocalFolder));
    if (m_bExternal) {
        const pm::EntryCheck runtime = pm::CheckRunTimeFolder(m_strRuntimeFolder, constants);
        if (!runtime)
            return Refuse(m_runtimeFolder, pm::toQString(runtime.text), pm::toQString(runtime.caption));
        m_strRuntimeFolder = pm::RemoveTrailingBackslashes(m_strRuntimeFolder);
        m_runtimeFolder->setText(pm::toQString(m_strRuntimeFolder));
    }
    // Case is ignored: "c:\src" against "C:\Src" is the same folder, and the memory is left alone.
    // The flag is only ever set on this page, so changing back does not clear it.
    if (!pm::equalsNoCase(m_strLocalFolder, m_strInitialLocalFolder)) {
        m_bLocalFolderChanged = true;
        forgetFile(m_strInitialLocalFolder);
    }
    return true;
}

void CFilePropInfo::OnDetails()
{
    takeFields();
    // Trailing backslashes go first so that one separator joins the parts: "C:\Src\" and "a.txt"
    // give "C:\Src/a.txt".
    const std::string stored = pm::RemoveTrailingBackslashes(m_strLocalFolder) + "/" + m_strFileName;
    // The file as the build finds it: a relative folder starts at the
    // project's, and one on a Windows drive is no file here.
    CDesignDoc *doc = m_pView ? m_pView->GetDocument() : nullptr;
    const pm::HostPath file = doc ? doc->HostPathOf(stored) : pm::HostPath::fromStoredText(stored);
    struct stat info {};
    const pm::Status looked = pm::lookAtFile(file, info);
    // Only a refused link gets a message; other failures end quietly below.
    if (pm::isRefusedLink(looked)) {
        pm::showMessageBox(this, pm::toQString(looked.message()), QStringLiteral("Error"),
                           pm::MessageIcon::Warning);
        return;
    }
    // The status is tested first because info is meaningful only after a successful look. Folders
    // and devices are not regular files and open no window.
    if (!looked.ok() || !S_ISREG(info.st_mode))
        return;
    CFileInfoDlg dialog(file.native(), this);
    dialog.exec();
}

void CFilePropInfo::OnBrowse()
{
    takeFields();
    CShellFolderDialog picker(QStringLiteral("Select Folder"), pm::toQString(m_strLocalFolder), this);
    // 1 is the picker's OK result; anything else leaves the folders as they were.
    if (picker.DoModal() != 1)
        return;
    const std::string chosen = pm::RemoveTrailingBackslashes(pm::toUtf8(picker.m_szPath));
    const std::string newPath = chosen + "/" + m_strFileName;
    // Worked out before m_strLocalFolder is overwritten further down.
    const bool otherFolder = !pm::equalsNoCase(chosen, m_strLocalFolder);

    // The file behind another user's link is not the author's to add: the
    // choice is not taken, and the author is told whose link it is.
    struct stat info {};
    // Other failures pass on purpose of the test: a folder that does not hold the file yet can
    // still be chosen.
    if (const pm::Status looked = pm::lookAtFile(pm::HostPath::fromNative(newPath), info);
        pm::isRefusedLink(looked)) {
        pm::showMessageBox(this, pm::toQString(looked.message()), QStringLiteral("Error"),
                           pm::MessageIcon::Warning);
        return;
    }

    // The duplicate is refused before the memory forgets the file where it is
    // now: a refused Browse leaves the memory as it was.
    std::string destination;
    // Both strings stay empty unless the query below fills them; empty means that the defaults of
    // the chosen folder are used.
    std::string runtime;
    if (m_pView) {
        // A non-zero result means that the path is already in the project, and the method ends
        // before any member other than the typed values has changed.
        if (m_pView->GetAddFilesMemory().QueryAddFile(newPath, destination, runtime) != 0) {
            pm::showMessageBox(this,
                               QStringLiteral("A file already exists in the project with the "
                                              "same path:\r\n%1")
                                   .arg(pm::toQString(newPath)),
                               QStringLiteral("Notice"), pm::MessageIcon::Error);
            return;
        }
    }
    // Forgets the file under the old folder, so this has to come before m_strLocalFolder takes the
    // new one.
    if (otherFolder) {
        m_bLocalFolderChanged = true;
        forgetFile(m_strLocalFolder);
    }
    m_strLocalFolder = chosen;
    m_localFolder->setText(pm::toQString(m_strLocalFolder));

    CDesignDoc *doc = m_pView ? m_pView->GetDocument() : nullptr;
    // The new local folder is already in place here; declining only keeps the destination and
    // run-time folder. A non-null doc also implies a non-null m_pView, which the calls below rely
    // on.
    if (!doc || !doc->Workspace().m_Preferences.ConfirmDestinationUpdate({}))
        return;
    if (m_bExternal) {
        // A folder returned by the query wins over the one derived from the chosen folder.
        m_strRuntimeFolder = !runtime.empty() ? runtime : m_pView->RunTimeFolderOf(chosen);
        m_runtimeFolder->setText(pm::toQString(m_strRuntimeFolder));
    }
    m_strDestination = !destination.empty() ? destination : m_pView->DestinationOfFolder(chosen);
    m_destination->setText(pm::toQString(m_strDestination));
}

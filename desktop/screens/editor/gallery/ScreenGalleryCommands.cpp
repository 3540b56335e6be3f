/*
 * Carries out the gallery save and the export and import of strings for one screen, with their
 * dialogs and messages. The string operations get their path from the replaceable
 * ScreenStringFileDialogs, where an empty path means the author cancelled, and both start from
 * ExportFolder(). That function reads back the folder which the last export stored in the window
 * profile. SaveScreenToGallery() and ImportScreenLanguage() return true when they succeed, and it
 * is then the caller's part to record the change and refresh its views.
 */
#include "desktop/screens/editor/gallery/ScreenGalleryCommands.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "foundation/files/CDirectoryManager.h"
#include "desktop/screens/editor/core/gallery/ScreenGallery.h"
#include "desktop/screens/editor/core/gallery/ScreenStrings.h"
#include "desktop/screens/editor/gallery/CExportScreenDlg.h"
#include "project/preferences/CPreferences.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/interaction/WindowProfile.h"

#include <QMenu>

#include <filesystem>

namespace {

constexpr char kPreferences[] = "Preferences";
// Export writes this key once a file is chosen; ExportFolder() reads it for export and import
// alike.
constexpr char kLastFolder[] = "LastExportedLanguageFolder";

pm::FileTypeFilters xmlFilters()
{
    return {QStringLiteral("XML files (*.xml)"), QStringLiteral("All files (*.*)")};
}

std::string saveDialog(QWidget *parent, const QString &title, const std::string &proposed)
{
    // The proposed name is a whole path, so it brings the starting folder with it.
    return pm::chooseHostPath(parent,
                              {.caption = title,
                               .nameFilters = xmlFilters(),
                               .pick = pm::HostFileRequest::Pick::SaveFile,
                               .proposedName = pm::toQString(proposed),
                               .defaultSuffix = QStringLiteral("xml")})
        .native();
}

std::string openDialog(QWidget *parent, const std::string &folder)
{
    return pm::chooseHostPath(parent,
                              {.start = pm::HostPath::fromNative(folder),
                               .nameFilters = xmlFilters(),
                               .defaultSuffix = QStringLiteral("xml")})
        .native();
}

void error(QWidget *parent, const std::string &text, pm::MessageIcon icon)
{
    pm::showMessageBox(parent, pm::toQString(text), QStringLiteral("Error"), icon);
}

void status(QWidget *parent, const char *text)
{
    pm::showMessageBox(parent, QString::fromLatin1(text), QStringLiteral("Status"),
                       pm::MessageIcon::Information);
}

} // namespace

template <>
pm::ScreenStringFileDialogs &pm::defaultService<pm::ScreenStringFileDialogs>()
{
    // Made on the first call and returned by reference, so later calls get the same object.
    static ScreenStringFileDialogs dialogs{saveDialog, openDialog};
    return dialogs;
}

namespace pm {

bool SaveScreenToGallery(QWidget *parent, CPMRScreenBase &screen, bool progressPage)
{
    // One folder serves both the dialog's question about an existing entry and the save, so the
    // question concerns the place that is written to.
    const std::string gallery = CDirectoryManager::GetFolder(4);
    CExportScreenDlg dialog(gallery, parent);
    dialog.m_strScreenName = screen.m_Name;
    // A screen named Welcome is proposed with the description "Welcome screen."
    dialog.m_strDescription = screen.m_Name + " screen.";
    dialog.m_WhileScreens = progressPage;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const GalleryEntryResult result = SaveGalleryEntry(
        screen, {gallery, dialog.m_strScreenName, dialog.m_strDescription, dialog.m_Visibility,
                 progressPage});
    // A failed entry ends the operation, unlike a failed language file below.
    if (!result.status.ok()) {
        error(parent, result.status.message(), MessageIcon::Error);
        return false;
    }
    // The entry itself is written by now, so each language file that failed is reported and the
    // result is still true.
    for (const std::string &path : result.failedLanguageFiles)
        error(parent, "Failed to save language file: " + path, MessageIcon::Error);
    return true;
}

std::string ExportFolder(const CPreferences &preferences)
{
    const std::string last = windowProfile().GetProfileString(kPreferences, kLastFolder, "");
    // A remembered folder wins over the one derived from the preferences.
    if (!last.empty())
        return last;
    std::string base = preferences.m_ProjectsFolder;
    // Trailing slashes have to go first: the parent of "/data/Projects/" would be "/data/Projects"
    // itself. Stripped, it gives "/data/Exported Screen Strings". The size test keeps a lone "/"
    // from becoming empty.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::filesystem::path projects(base);
    // A bare name such as "Projects" has no parent, so the folder is then placed inside it.
    return (projects.has_parent_path() ? projects.parent_path() : projects).string()
           + "/Exported Screen Strings";
}

void ExportScreenLanguage(QWidget *parent, CPMRScreenBase &screen, std::size_t index,
                          const CPreferences &preferences)
{
    const CPMRLanguageFileList &tables = screen.GetLanguages();
    // An index past the tables ends here, before a folder is made or a dialog opens.
    if (index >= tables.size())
        return;
    const std::string language = tables[index]->m_map.m_name;
    const std::string folder = ExportFolder(preferences);
    // Made before the dialog opens, so the proposed path can point into it; the folder stays if
    // the author cancels.
    CreateFolderPath(pm::HostPath::fromNative(folder));
    // For the screen Welcome and the language English the file is Welcome_English.xml.
    const std::string proposed = folder + "/" + screen.m_Name + "_" + language + ".xml";
    const std::string path = Replaceable<ScreenStringFileDialogs>::current().chooseSaveFile(
        parent, QStringLiteral("Export %1 Strings").arg(toQString(language)), proposed);
    if (path.empty())
        return;
    // The folder is remembered before the write, so it is kept even if saving fails.
    // "/data/out/a.xml" stores "/data/out"; a path without a slash stores nothing.
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        windowProfile().WriteProfileString(kPreferences, kLastFolder, path.substr(0, slash));
    const std::string text = ExportScreenStrings(screen, index);
    // Empty text counts as a failure, and no file is then written.
    const Status saved = text.empty() ? Status::failure("Failed to save file: " + path)
                                      : WriteScreenStrings(path, text);
    if (saved.ok())
        status(parent, "Messages exported successfully.");
    else
        error(parent, saved.message(), MessageIcon::Warning);
}

bool ImportScreenLanguage(QWidget *parent, CPMRScreenBase &screen,
                          const CPreferences &preferences)
{
    const std::string path =
        Replaceable<ScreenStringFileDialogs>::current().open(parent, ExportFolder(preferences));
    if (path.empty())
        return false;
    ScreenStringsFile file;
    {
        // The block ends the wait cursor before the author is asked about the screen type.
        const WaitCursor wait;
        const Status read = LoadScreenStrings(path, file);
        if (!read.ok()) {
            error(parent, read.message(), MessageIcon::Warning);
            return false;
        }
    }
    // The question comes up only when the types differ, and answering no leaves the screen as it
    // was.
    if (IsOtherScreenType(file, screen)
        && !askYesNoBox(parent, QString::fromLatin1(kOtherScreenTypeQuestion),
                        QStringLiteral("Wrong Screen Type"), true))
        return false;
    // This is the step that changes the screen; file.table is used only after the file was read
    // successfully.
    const Status merged = MergeScreenStrings(screen, *file.table);
    if (!merged.ok()) {
        error(parent, merged.message(), MessageIcon::Warning);
        return false;
    }
    status(parent, "Messages imported successfully.");
    return true;
}

void FillExportLanguageMenu(QMenu &menu, const CPMRScreenBase *screen,
                            const std::function<void(std::size_t)> &exportOne)
{
    // The menu is refilled for the present screen, so items of an earlier one must go. Without a
    // screen it stays empty.
    menu.clear();
    if (screen == nullptr)
        return;
    const CPMRLanguageFileList &tables = screen->GetLanguages();
    // The commands 8800 to 9000 number the tables.
    for (std::size_t i = 0; i < tables.size() && i <= 200; ++i) {
        QAction *action = menu.addAction(toQString(tables[i]->m_map.m_name));
        // Table 0 gets 8800 and table 200 gets 9000, so at most 201 tables have an item.
        action->setProperty("commandId", static_cast<int>(8800 + i));
        // The index and the function are captured by value, since the item is triggered long after
        // this call has returned.
        QObject::connect(action, &QAction::triggered, &menu, [exportOne, i] { exportOne(i); });
    }
}

} // namespace pm

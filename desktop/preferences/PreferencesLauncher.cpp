/*
 * Runs the Preferences dialog over a working copy of the settings and writes the copy back only
 * when the dialog is accepted. The pages share that copy by reference and are added in the order
 * of the page table, which supplies their captions and parents. The returned page number can be
 * passed in as the start page next time.
 */
#include "desktop/preferences/PreferencesLauncher.h"

#include "desktop/preferences/CSAPrefsDialog.h"
#include "desktop/preferences/CSAPrefsSubDlg.h"
#include "desktop/preferences/core/PreferenceRules.h"
#include "desktop/preferences/pages/CSAPrefsAddingFilesDlg.h"
#include "desktop/preferences/pages/CSAPrefsBuildPage.h"
#include "desktop/preferences/pages/CSAPrefsCodeSigningPage.h"
#include "desktop/preferences/pages/CSAPrefsDocumentPage.h"
#include "desktop/preferences/pages/CSAPrefsDropPage.h"
#include "desktop/preferences/pages/CSAPrefsEnvironmentPage.h"
#include "desktop/preferences/pages/CSAPrefsFileOptionsPage.h"
#include "desktop/preferences/pages/CSAPrefsFoldersPage.h"
#include "desktop/preferences/pages/languages/CSAPrefsLanguages.h"
#include "desktop/preferences/pages/CSAPrefsScriptEditor.h"
#include "desktop/preferences/pages/CSAPrefsSpellChecking.h"
#include "desktop/preferences/pages/CSAPrefsStartupPage.h"
#include "desktop/preferences/pages/CSAPrefsUpdatesPage.h"

#include <array>

namespace pm {

std::string PreferencesHost::dictionaryFolder() const
{
    // The folder used when a host does not supply its own.
    return kSystemDictionaryFolder;
}

int showPreferences(QWidget *parent, CPreferences &preferences,
                    const CPMRLanguageMapList &installed, SettingsProfile &profile,
                    PreferencesHost &host, int startPage, const Clock &clock)
{
    // The preferences as they are now, unsaved changes included: the file is
    // not read again over them.
    PreferencePageValues values = preferencePagesFrom(preferences, installed);

    // Declared after values so that it is destroyed first: the pages hold references to values.
    CSAPrefsDialog dialog(parent);
    dialog.SetTitle(QStringLiteral("Preferences"));
    dialog.SetConstantText(QString());
    // The order must match preferencesPages(), since captions and parents are looked up by
    // position. The pages start without a parent and pass to the dialog in AddPage.
    const std::array<CSAPrefsSubDlg *, PrefsPageCount> pages = {
        new CSAPrefsBuildPage(values),
        new CSAPrefsCodeSigningPage(values, profile),
        new CSAPrefsDocumentPage(values),
        new CSAPrefsAddingFilesDlg(values),
        new CSAPrefsFileOptionsPage(values),
        new CSAPrefsDropPage(values),
        new CSAPrefsLanguages(values, installed),
        new CSAPrefsEnvironmentPage(values, host.themeChoices()),
        new CSAPrefsFoldersPage(values),
        new CSAPrefsScriptEditor(values),
        new CSAPrefsSpellChecking(values, host.dictionaryFolder()),
        new CSAPrefsStartupPage(values),
        new CSAPrefsUpdatesPage(values, host.internetOptions()),
    };
    const std::span<const PreferencesPageInfo> info = preferencesPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A negative parent means a top-level page. Otherwise it is an index into the same array,
        // and it must be smaller than i for the tree to nest the page.
        CSAPrefsSubDlg *parentPage =
            info[i].parent >= 0 ? pages[static_cast<std::size_t>(info[i].parent)] : nullptr;
        dialog.AddPage(pages[i], QString::fromLatin1(info[i].caption), parentPage);
    }
    dialog.m_nStartPage = startPage;
    // On cancel the edited copy is dropped, preferences is not written, and the caller gets back
    // the page number it passed in, even if other pages were visited.
    if (dialog.exec() != QDialog::Accepted)
        return startPage;
    // By now this member holds the page last selected in the tree, or 0 if the requested start
    // page did not exist.
    const int lastPage = dialog.m_nStartPage;
    applyPreferencePages(preferences, values, profile, host, clock);
    return lastPage;
}

} // namespace pm

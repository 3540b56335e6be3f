/*
 * Checks the path typed for a script file and remembers the folder it was browsed from.
 * CheckAndRead lets the project validate the path, then looks through m_pList for another entry of
 * the same name and leaves the one to be replaced in m_pReplace; the list itself is not changed
 * here. BrowseFolder and Browsed share one profile entry, so what the second writes is what the
 * first returns next time.
 */
#include "desktop/settings/resources/files/CGlobalScriptIncludeProperties.h"

#include "document/CDesignDoc.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/settings/core/resources/ResourceListRules.h"

#include "platform/PathNames.h"

namespace {

constexpr char kProfileSection[] = "Preferences";
constexpr char kLastFolderKey[] = "LastScriptFolder";

} // namespace

CGlobalScriptIncludeProperties::CGlobalScriptIncludeProperties(CDesignDoc *doc, QWidget *parent)
    : CFileConfigsDlg("GlobalScriptFileProps", kHelpKey, parent), m_doc(doc)
{
    setObjectName(QStringLiteral("GlobalScriptIncludeProperties"));
    setWindowTitle(QStringLiteral("Script File Properties"));
}

bool CGlobalScriptIncludeProperties::CheckAndRead()
{
    // Cleared on every attempt, so that consent given for one name cannot remain after the name is
    // changed.
    m_pReplace = nullptr;
    // Without a document the path check is left out, but the search for a file of the same name
    // still runs.
    if (m_doc != nullptr) {
        std::string error;
        if (m_doc->ValidatePath(m_Path, true, true, true, true, error) != 0) {
            pm::showMessageBox(this, pm::toQString(error), QStringLiteral("Invalid Filename"),
                               pm::MessageIcon::Warning);
            FocusPath();
            return false;
        }
    }
    if (m_pList == nullptr)
        return true;
    for (const auto &file : m_pList->GetFiles()) {
        // The edited entry is recognised by its address, not its name, so changing "a.lua" to
        // "A.lua" in that entry does not ask about replacing itself.
        if (file.get() == m_pEditing || !pm::equalsNoCaseName(file->m_Filename, m_Path))
            continue;
        if (!pm::askYesNoBox(this, pm::toQString(pm::formatWith(pm::kScriptReplace, m_Path)),
                             QString::fromLatin1(pm::kReplaceCaption), true)) {
            FocusPath();
            return false;
        }
        m_pReplace = file.get();
        break;
    }
    return true;
}

std::string CGlobalScriptIncludeProperties::BrowseFolder() const
{
    // With no document there is no program folder to build on, and the fallback is an empty
    // string.
    const std::string fallback = m_doc
        ? (pm::HostPath::fromNative(m_doc->ProgramFolder()) / "Includes/Scripts").native()
        : std::string();
    return pm::windowProfile().GetProfileString(kProfileSection, kLastFolderKey, fallback);
}

void CGlobalScriptIncludeProperties::Browsed(const std::string &path)
{
    // A path without a folder part leaves the remembered folder as it was.
    const pm::HostPath folder = pm::HostPath::fromNative(path).folder();
    if (!folder.empty())
        pm::windowProfile().WriteProfileString(kProfileSection, kLastFolderKey, folder.native());
}

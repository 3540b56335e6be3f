// Feeds arbitrary bytes to the designer's preferences as "Preferences.xml":
// the load (its encodings, damaged files set aside, the language count and
// the lists), a save of what was read and a second load of that.
//
// The preferences name folders that loading and saving create. An input whose
// folders would lie outside the run's private folder is skipped, so that the
// fuzzer never makes folders or files elsewhere on the machine.
#include "FuzzSupport.h"

#include "foundation/files/SettingsProfile.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "project/preferences/CPreferences.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Whether every folder the load or a save may create stays below `inside`:
// the values read as the preferences read them.
bool foldersStayInside(const std::uint8_t *data, std::size_t size, const std::string &inside)
{
    std::string text;
    std::string result;
    int flags = 0;
    CXmlDocument doc;
    if (!CXmlDocument::DecodeFileBytes(std::string(reinterpret_cast<const char *>(data), size),
                                       text, result, flags)
        || !doc.SetDocumentString(std::move(text)))
        return true;
    doc.RewindDocument();
    if (!doc.FindNextElement("Preferences") || !FindXmlElement(doc, "Folders")
        || !doc.EnterElement())
        return true;
    for (const char *key : {"OutputFolder", "ProjectsFolder", "PreferencesXMLLocation"}) {
        std::string folder;
        if (!ReadXmlString(doc, key, folder))
            continue;
        const std::string resolved = pm::resolveStoredHostPath(folder);
        if (!resolved.empty() && resolved.compare(0, inside.size() + 1, inside + "/") != 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string folder = pm::fuzz::privateFolder() + "/preferences";
    if (!foldersStayInside(data, size, folder))
        return 0;
    pm::fuzz::emptyFolder(folder);
    pm::fuzz::writeInput("preferences/Preferences.xml", data, size);

    pm::IniSettingsProfile profile;
    (void)profile.WriteProfileString("Preferences", "FolderLocation", folder);
    const CPreferences::Folders folders{folder, folder + "/tmp", folder + "/Output",
                                        folder + "/Projects", folder + "/data"};
    static const pm::FixedClock clock(1700000000);
    CPreferences prefs(profile, folders, clock);
    prefs.Load();
    std::vector<std::string> fonts;
    prefs.GetExcludedFonts(fonts);
    (void)prefs.GetIgnoreDLLsText();
    prefs.Save();

    CPreferences again(profile, folders, clock);
    again.Load();
    return 0;
}

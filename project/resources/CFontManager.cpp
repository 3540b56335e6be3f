/*
 * Keeps a list of fonts, each with its face, the file found for it and a numbered setup name.
 * Adding a face first rules out empty, listed and system faces, then asks the registry for a file,
 * and only when that fails searches the fonts folder. Both lookups work on the current Wine prefix
 * and hand back host paths. A failed lookup travels between the methods as the text "Error", not
 * as an empty string.
 */
#include "project/resources/CFontManager.h"

#include "foundation/files/CFileInfoArray.h"
#include "foundation/fonts/FontFileName.h"
#include "foundation/system/WinePrefix.h"
#include "foundation/text/CaseFold.h"
#include "platform/Archive.h"
#include "platform/Paths.h"


namespace {

// Compared with std::string results, so the test is on the text, not on the pointer.
const char *const Error = "Error";

// Fonts every Windows has: a setup never needs to carry them.
constexpr std::string_view SystemFonts[] = {"arial", "times new roman", "courier new",
                                            "ms sans serif", "system", "symbol"};

// Empty when there is no prefix, no such value or a value that is no string; callers can't tell
// these apart from an empty text.
std::string registryText(pm::RegistryRoot root, std::string_view key, std::string_view value)
{
    const auto prefix = pm::currentWinePrefix();
    if (!prefix)
        return {};
    const pm::RegistryValue *found = prefix->findValue(root, key, value);
    return found && found->isString() ? found->text() : std::string();
}

// The pattern with its "%d" replaced by the number, at most 19 characters.
// Only "%d" is a field: the pattern is never handed to a formatter.
std::string setupName(std::string_view pattern, std::int32_t number)
{
    std::string name(pattern);
    // Only the first "%d" is replaced: "font%d.dat" with 3 gives "font3.dat". A pattern without it
    // gives the same name for every number.
    if (const auto at = name.find("%d"); at != std::string::npos)
        name.replace(at, 2, std::to_string(number));
    // The cut takes the end of the name, extension included. "font%d.dat" stays whole even with a
    // ten-digit number: 4 + 10 + 4 = 18 characters.
    if (name.size() > 19)
        name.resize(19);
    return name;
}

} // namespace

const pm::ArchiveClass &CFontManager::archiveClass()
{
    // Built on the first call, so code running during static initialisation can already use it.
    static const pm::ArchiveClass cls("CFontManager", 1, true,
                                      pm::ArchiveClass::factoryOf<CFontManager>);
    return cls;
}

static const bool registeredCFontManager = (CFontManager::archiveClass(), true);

void CFontManager::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar.writeObjectList(m_fonts);
    } else {
        m_fonts.clear();
        ar.readObjectList(m_fonts);
    }
}

void CFontManager::RemoveAll()
{
    // The list owns its entries, so pointers to them dangle after this.
    m_fonts.clear();
    m_nextNumber = 1;
}

bool CFontManager::FindFont(std::string_view face) const
{
    for (const auto &font : m_fonts) {
        if (pm::equalsNoCase(font->m_faceName, face))
            return true;
    }
    return false;
}

// False covers a font added as well as one skipped as empty, listed or a system font; only a
// failed search gives true.
bool CFontManager::AddFont(std::string_view face)
{
    if (face.empty() || FindFont(face))
        return false;
    for (const auto system : SystemFonts) {
        if (pm::equalsNoCase(face, system))
            return false;
    }
    // The registry costs one lookup, while the folder search reads family names file by file, so
    // it comes second.
    std::string file = GetFontFileByFace(face);
    if (file == Error)
        file = FindFontFileByName(face);
    if (file == Error)
        return true;
    auto font = std::make_unique<CFontManagerInfo>();
    font->m_faceName = face;
    font->m_fontFile = file;
    // A number is used up only once a file is found, so a failed face leaves no gap in the names.
    font->m_setupName = setupName(m_namePattern, m_nextNumber);
    ++m_nextNumber;
    m_fonts.push_back(std::move(font));
    return false;
}

std::string CFontManager::fontsFolder() const
{
    std::string folder = registryText(pm::RegistryRoot::CurrentUser,
                                      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                      "Fonts");
    if (!folder.empty()) {
        // A Windows folder: "\\" ends it.
        while (!folder.empty() && folder.back() == '\\')
            folder.pop_back();
        return pm::hostPathForWindowsPath(folder);
    }
    // A prefix made without a desktop session lists no shell folders.
    const auto prefix = pm::currentWinePrefix();
    return prefix ? prefix->specialFolder(pm::csidl::Fonts) : std::string();
}

std::string CFontManager::registryFontFile(const std::string &valueName) const
{
    const char *key = m_platform == 1 ? "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts"
                                      : "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
    const std::string value = registryText(pm::RegistryRoot::LocalMachine, key, valueName);
    // An empty value counts as missing; joined to the folder it would name no font file.
    if (value.empty())
        return Error;
    // "C:\..." is a full path; anything else is a name in the fonts folder.
    if (value.size() > 1 && value[1] == ':')
        return pm::hostPathForWindowsPath(value);
    const std::string folder = fontsFolder();
    if (folder.empty())
        return Error;
    return (pm::HostPath::fromNative(folder) / value).native();
}

std::string CFontManager::GetFontFileByFace(std::string_view face) const
{
    return registryFontFile(std::string(face) + " (TrueType)");
}

std::string CFontManager::GetFontFileByFaceAndStyle(std::string_view face,
                                                    std::string_view style) const
{
    std::string name(face);
    if (!style.empty())
        name += " " + std::string(style);
    // "Arial" with "Bold" asks for "Arial Bold (TrueType)", then falls back to "Arial (TrueType)",
    // so the result may be the file of the plain face.
    const std::string file = registryFontFile(name + " (TrueType)");
    return file != Error ? file : GetFontFileByFace(face);
}

std::string CFontManager::FindFontFileByName(std::string_view face) const
{
    const std::string folder = fontsFolder();
    if (folder.empty())
        return Error;
    CFileInfoArray files;
    files.SetNoPump(true);
    files.AddDir(pm::HostPath::fromNative(folder), "*.ttf", false, CFileInfoArray::SortNone, false);
    files.TellUnreadFolders();
    // The listing is unsorted: when several files share the family name, its order decides which
    // one is returned.
    for (const CFileInfo &file : files) {
        if (pm::equalsNoCase(GetTrueTypeFamilyName(file.GetFilePath()), face))
            return file.GetFilePath();
    }
    return Error;
}

std::string CFontManager::GetTrueTypeFamilyName(std::string_view file)
{
    return GetFontFamilyFromFile(file);
}

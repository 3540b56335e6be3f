/*
 * Builds on disk the data folder that a document needs to start a new project, and compares
 * project content through its serialized bytes. The fixture fills the folder while its members are
 * being initialised, then hands the path to the directory manager that its documents use. For
 * comparisons, a test takes one set of part images before an action and one after it, and the two
 * sets are matched by position in the table of parts.
 */
#include "DocumentFixture.h"

#include "document/CDesignDoc.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/content/ProjectContent.h"
#include "project/storage/ScreenFiles.h"
#include "project/screens/screens/ScreenFactory.h"

#include <filesystem>

namespace pm::test {

namespace {

std::string makeDataFolder(const TempDir &dir, std::string_view name)
{
    namespace fs = std::filesystem;
    const std::string data = dir.file(name);
    // These folders come first because copy_file does not create a missing parent and would throw.
    for (const char *folder : {"Data/Actions", "Data/Importers", "Themes/Default", "Common/Themes",
                               "Screens", "Runtimes", "Includes/Plugins", "Languages"})
        fs::create_directories(data + "/" + folder);
    for (const char *file : {"language_map.xml", "English.xml", "German.xml"})
        fs::copy_file(fs::path(PELLMOOR_SOURCE_DIR "/data/Languages") / file,
                      fs::path(data) / "Languages" / file);

    // The product's own Default theme, images and all, as the build tree has it.
    fs::copy(PELLMOOR_BINARY_DIR "/data/Themes/Default", fs::path(data) / "Themes" / "Default",
             fs::copy_options::recursive);

    const struct
    {
        const char *name;
        int type;
    } screens[] = {{"Welcome", 100}, {"Ready to Install", 100}, {"Progress", 175}, {"Finished", 100}};
    // The name serves as folder, file and screen name, so the first row is written to
    // Screens/Welcome/Welcome.dat.
    for (const auto &s : screens) {
        fs::create_directories(data + "/Screens/" + s.name);
        auto screen = CreateScreenOfType(s.type, 0);
        screen->m_Name = s.name;
        WriteScreenFile(*screen, pm::HostPath::fromNative(data + "/Screens/" + s.name + "/" + s.name + ".dat"));
    }
    // The names listed here must match the screens written above, since the phases refer to
    // screens by name alone.
    writeBytes(data + "/Data/_DefaultScreens.xml",
               "<PMR7DefaultScreens>"
               "<BeforeInstalling><ScreenName>Welcome</ScreenName><ScreenName>Ready to Install</ScreenName>"
               "</BeforeInstalling>"
               "<WhileInstalling><ScreenName>Progress</ScreenName></WhileInstalling>"
               "<AfterInstalling><ScreenName>Finished</ScreenName></AfterInstalling>"
               "<BeforeUnInstalling><ScreenName>Welcome</ScreenName></BeforeUnInstalling>"
               "<WhileUnInstalling><ScreenName>Progress</ScreenName></WhileUnInstalling>"
               "<AfterUnInstalling><ScreenName>Finished</ScreenName></AfterUnInstalling>"
               "</PMR7DefaultScreens>");
    writeBytes(data + "/Data/_default_session_vars.xml",
               "<PMR7SessionVars><SessionVar><Name>%ProductName%</Name><Value>My Product</Value>"
               "<Type>1</Type></SessionVar></PMR7SessionVars>");
    writeBytes(data + "/Data/_def_filters.xml", "<PMRListFilters></PMRListFilters>");
    fs::copy_file(PELLMOOR_SOURCE_DIR "/data/Data/_help_map.xml",
                  fs::path(data) / "Data" / "_help_map.xml");
    return data;
}

} // namespace

// Relies on the declaration order in the class: m_dir must exist before m_dataFolder is filled,
// and m_dataFolder before m_folders takes it as a root.
DocumentFixture::DocumentFixture(std::string_view dataFolderName)
    : m_dataFolder(makeDataFolder(m_dir, dataFolderName)),
      m_folders(CDirectoryManager::Roots{m_dataFolder, m_dir.file("user"), m_dir.file("documents")})
{
}

DocumentFixture::~DocumentFixture() = default;

std::unique_ptr<CDesignDoc> DocumentFixture::makeDocument()
{
    return std::make_unique<CDesignDoc>(CDesignDoc::Environment{m_app, m_folders, m_clock});
}

std::vector<std::string> partImages(ProjectContent &content)
{
    std::vector<std::string> images;
    for (const ProjectContent::Part &part : ProjectContent::Parts()) {
        MemoryFile file(4096);
        {
            // The inner scope destroys the archive before the bytes are read, so anything it still
            // writes on destruction is in the image.
            Archive store(file, Archive::Store);
            part.serialize(content, store);
        }
        images.emplace_back(file.bytes());
    }
    return images;
}

unsigned changedParts(const std::vector<std::string> &before,
                      const std::vector<std::string> &after)
{
    unsigned changed = 0;
    const std::span<const ProjectContent::Part> parts = ProjectContent::Parts();
    // Stops at the shortest of the three lists: with three images before and two after, only parts
    // 0 and 1 are compared, and the third adds no bit.
    for (std::size_t i = 0; i < parts.size() && i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i])
            changed |= parts[i].change;
    }
    return changed;
}

} // namespace pm::test

/*
 * Fills a document with repeatable test content: a second configuration, three packages, 20 000
 * file entries, a copied language map and a mix of screens. Paths, sizes and screen types draw on
 * one generator with a fixed seed, so an added or moved draw changes the values after it. The
 * configuration and the packages go in ahead of the entries, which refer to them by name.
 */
#include "LargeProject.h"

#include "document/CDesignDoc.h"
#include "project/screens/screens/ScreenFactory.h"

#include <memory>
#include <random>
#include <string>

namespace {

std::string randomPath(std::mt19937 &random)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789 _-";
    // Both bounds are inclusive and sizeof counts the closing zero, so 40 - 2 = 38 is the index of
    // the last letter.
    std::uniform_int_distribution<int> length(60, 100), letter(0, sizeof letters - 2), part(6, 14);
    std::string path = "C:\\Projects";
    const int wanted = length(random);
    while (static_cast<int>(path.size()) < wanted) {
        path += '\\';
        for (int i = part(random); i > 0; --i)
            path += letters[letter(random)];
    }
    // The last part can run past the wanted length; the cut may then fall right after a backslash,
    // which would leave the entry with an empty file name.
    path.resize(wanted);
    if (path.back() == '\\')
        path.back() = 'x';
    return path;
}

} // namespace

void fillLargeProject(CDesignDoc &doc, int screens)
{
    std::mt19937 random(20240101);
    doc.Workspace().m_Preferences.m_SaveFileTimeStatInfo = 1;
    doc.Workspace().m_Preferences.m_SaveFileVersionInfo = 1;
    CBuildConfigManager &configs = doc.m_Content.m_BuildConfigs;
    configs.AddConfig("Release", configs.FindConfig("Default"));
    for (int i = 0; i < 3; ++i) {
        auto package = std::make_unique<CPMRPackage>();
        package->m_ID = "Package" + std::to_string(i + 1);
        doc.m_Content.m_Packages.push_back(std::move(package));
    }
    for (int i = 0; i < 20000; ++i) {
        auto entry = std::make_unique<CSetupFileData>();
        entry->m_FullName = randomPath(random);
        entry->m_FileName = entry->m_FullName.substr(entry->m_FullName.rfind('\\') + 1);
        entry->m_Source = entry->m_FullName.substr(0, entry->m_FullName.rfind('\\'));
        entry->m_Dest = "%AppFolder%\\bin";
        entry->m_Size = random() % 5000000;
        entry->m_TmModify = 1700000000 + i;
        entry->m_BuildConfigs = {i % 2 ? "Release" : "All"};
        entry->m_Package = "Package" + std::to_string(i % 3 + 1);
        doc.m_Content.m_ArchiveFiles.push_back(std::move(entry));
    }
    if (const CPMRLanguageMap *german = doc.Workspace().m_LanguageMapManager.FindMap(7, CSecondaryIds{1})) {
        auto copy = std::make_unique<CPMRLanguageMap>();
        CopyLanguageMap(german, copy.get());
        doc.m_Content.m_Languages.push_back(std::move(copy));
    }
    const int types[] = {100, 105, 110, 115, 120, 125, 135, 140, 145, 150, 160, 165};
    CPMRScreenList &before = doc.m_Content.m_BeforeScreens;
    CPMRScreenList &after = doc.m_Content.m_AfterScreens;
    const std::size_t wanted = static_cast<std::size_t>(screens);
    // Screens already in the document count towards the total. The first two thirds go before: 30
    // wanted in empty lists gives 20 and 10.
    while (before.size() + after.size() < wanted) {
        auto screen = CreateScreenOfType(types[random() % std::size(types)], 0);
        screen->m_Name = "Screen " + std::to_string(before.size() + after.size());
        (before.size() < wanted * 2 / 3 ? before : after).push_back(std::move(screen));
    }
    doc.SyncLanguages();
}


/*
 * Edits messages across a screen's language tables, finds a template's messages file for a
 * language, and brings the set of tables in line with the project. SyncLanguages first updates or
 * adds a table for each project language and only then deletes unwanted ones, so a table about to
 * go can still supply texts for a new one. Tables are deleted through removeTables, which clears
 * the selection when it names one of them.
 */
#include "project/screens/languages/ScreenLanguages.h"

#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "project/screens/languages/CStaticLanguageManager.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/CFileInfoArray.h"
#include "platform/Paths.h"

#include <algorithm>

bool SetMessageInList(CPMRMessageIDList &list, std::string_view id, std::string_view text)
{
    if (!CPMRMessageID::CheckId(id).ok())
        return false;
    text = CPMRMessageID::TextUntilNul(text);
    for (auto &message : list) {
        if (message->m_id == id) {
            message->m_text = text;
            return true;
        }
    }
    list.push_back(std::make_unique<CPMRMessageID>(std::string(id), std::string(text)));
    return true;
}

bool AddMessageToAllLanguages(CPMRLanguageFileList &languages, std::string_view id,
                              std::string_view text)
{
    if (!CPMRMessageID::CheckId(id).ok())
        return false;
    text = CPMRMessageID::TextUntilNul(text);
    for (auto &file : languages) {
        if (!file->FindMessage(id))
            file->m_messages.push_back(
                std::make_unique<CPMRMessageID>(std::string(id), std::string(text)));
    }
    return true;
}

void RemoveMessageFromAllLanguages(CPMRLanguageFileList &languages, std::string_view id)
{
    for (auto &file : languages) {
        auto &messages = file->m_messages;
        // One message per table is removed in a call; a duplicate id further down stays.
        const auto found = std::find_if(messages.begin(), messages.end(),
                                         [&](const auto &message) { return message->m_id == id; });
        if (found != messages.end())
            messages.erase(found);
    }
}

bool IsTemplateFolderName(std::string_view templateName)
{
    if (templateName.empty() || templateName == "." || templateName == "..")
        return false;
    return std::none_of(templateName.begin(), templateName.end(), [](char c) {
        // Either side's separator: the name comes from a project.
        return c == '\0' || c == '/' || c == '\\';
    });
}

std::string FindMessagesFile(const CDirectoryManager &folders, std::string_view templateName,
                             const CPMRLanguageMap *map)
{
    if (!map || !IsTemplateFolderName(templateName))
        return {};
    CFileInfoArray files;
    files.SetNoPump(true);
    // The order sets the priority: files of folder 3 are tried before those of folder 4.
    for (int folder : {3, 4}) {
        const pm::HostPath base = pm::HostPath::fromNative(folders.GetFolderPath(folder)).normalised();
        // With an empty base the template name alone would be a path relative to the working
        // directory.
        if (base.empty())
            continue;
        files.AddDir(base / templateName, "*.xml", false, CFileInfoArray::SortNone, false);
        files.TellUnreadFolders();
    }
    for (const CFileInfo &info : files) {
        CPMRLanguageFile file;
        // Here the file's map comes first, so each of its secondary ids must be among those of the
        // wanted language: a file with {1} serves a map with {1, 2}, but a file with {1, 2, 3}
        // does not.
        if (LoadLanguageFileXml(info.GetFilePath(), &file)
            && LanguageMapsMatch(&file.m_map, map))
            return info.GetFilePath();
    }
    return {};
}

// Deletes the tables `drop` picks, so that none stays selected.
template <class Drop>
static void removeTables(ScreenLanguageSource &screen, Drop drop)
{
    auto &languages = screen.languages;
    for (auto it = languages.begin(); it != languages.end();) {
        if (drop(**it)) {
            // This must come before the erase, which frees the table. The erase returns the next
            // position, so the loop does not step on in that case.
            screen.languageManager.ForgetLanguage(it->get());
            it = languages.erase(it);
        } else {
            ++it;
        }
    }
}

void SyncLanguages(ScreenLanguageSource &screen, const CPMRLanguageMapList *maps,
                   const CPMRLanguageMapManager &installed)
{
    if (!maps)
        return;
    for (const auto &map : *maps) {
        if (CPMRLanguageFile *table =
                screen.languageManager.FindLanguage(map->m_primary, map->m_secondary)) {
            // A table already there takes over only the Default flag; its ids and texts stay as
            // they are.
            table->m_map.m_default = map->m_default;
            continue;
        }
        auto table = std::make_unique<CPMRLanguageFile>();
        const std::string path =
            screen.findMessagesFile ? screen.findMessagesFile(*map) : std::string();
        if (!path.empty()) {
            // A file that cannot be read leaves the table empty; its unknown
            // language then removes it again below.
            LoadLanguageFileXml(path, table.get());
        } else {
            CopyLanguageMap(map.get(), &table->m_map);
            // The default is looked up afresh for each new table, so it reflects flags already
            // changed and tables already added earlier in this loop. The new table is not in the
            // list yet and cannot be its own source.
            if (const CPMRLanguageFile *source = screen.languageManager.FindDefaultLanguage()) {
                for (const auto &message : source->m_messages)
                    table->m_messages.push_back(std::make_unique<CPMRMessageID>(*message));
            } else if (screen.defaultMessages) {
                screen.defaultMessages(table->m_messages);
            }
        }
        // Set after both branches, so the project's flag replaces whatever the messages file
        // brought along.
        table->m_map.m_default = map->m_default;
        // The list holds pointers, so growing it does not move the tables and a selected one stays
        // valid.
        screen.languages.push_back(std::move(table));
    }

    removeTables(screen, [&](const CPMRLanguageFile &table) {
        // The installed language must hold every secondary id of the table; a table without any
        // needs only the same primary id.
        return !installed.FindMap(table.m_map.m_primary, table.m_map.m_secondary);
    });
    if (!screen.dropLanguagesOutsideProject)
        return;
    removeTables(screen, [&](const CPMRLanguageFile &table) {
        // The project's map comes first here: a map with {1} keeps a table with {1, 2}, while a
        // map with {1, 2} does not keep one with {1}. An empty project list matches nothing, so
        // every table goes.
        return std::none_of(maps->begin(), maps->end(), [&](const auto &map) {
            return LanguageMapsMatch(map.get(), &table.m_map);
        });
    });
}

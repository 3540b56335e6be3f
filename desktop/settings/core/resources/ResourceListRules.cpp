/*
 * Supplies the logic behind the resource lists: columns, cell texts, duplicate search, command
 * states, clipboard text and the script editor's command. Column headings double as keys, since
 * the cell text functions choose a field by comparing the heading. Clipboard traffic runs through
 * one shared pair, writeClipboardRecords and readClipboardRecords; the functions for dependencies
 * and primer files give it a root name and callbacks that write or read a single item. Nothing is
 * kept between calls, so callers pass in the current rows and selection each time.
 */
#include "desktop/settings/core/resources/ResourceListRules.h"

#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/WindowsCommandLine.h"
#include "project/build/CBuildConfigManager.h"

#include <memory>

namespace pm {

// The numbers belong to the headings by position, so both lists need the same length. The headings
// also have to match the strings in dependencyCellText, or their cells stay empty.
ListColumns dependencyModuleColumns()
{
    return {{"Name", "Description", "Build Configurations"}, {181, 227, 110},
            "DepModulesFilesList"};
}

// These headings are tested again in primerFileCellText and have to be changed in both places.
ListColumns primerFileColumns()
{
    return {{"Filename", "Build Configurations", "Delete On Exit", "Used By Uninstall"},
            {198, 116, 100, 100},
            "PrimerFilesList"};
}

ListColumns scriptFileColumns()
{
    return {{"Filename", "Build Configurations"}, {406, 108}, "LuaIncludesList"};
}

ListColumns pluginColumns()
{
    return {{"Name", "Build Configurations"}, {250, 265}, "PluginsList"};
}

ListColumns runtimeModuleColumns()
{
    return {{"Name", "Size", "Description"}, {198, 116, 100}, "RTModulesFilesList"};
}

std::string configNamesText(const std::vector<std::string> &names)
{
    return JoinStringList(names, ",");
}

// Choosing by heading and not by column number lets the columns be reordered without touching this
// function. An unknown heading gives an empty cell.
std::string dependencyCellText(const CSetupDependency &module, const std::string &heading)
{
    if (heading == "Name")
        return module.m_Name;
    if (heading == "Description")
        return module.m_Description;
    if (heading == "Build Configurations")
        return configNamesText(module.m_BuildConfigs);
    return {};
}

std::string primerFileCellText(const CPrimerFile &file, const std::string &heading)
{
    if (heading == "Filename")
        return file.m_SourcePath;
    if (heading == "Build Configurations")
        return configNamesText(file.m_BuildConfigs);
    // The flag is a number, and any value but 0 reads as "True".
    if (heading == "Delete On Exit")
        return file.m_DeleteOnExit != 0 ? "True" : "False";
    if (heading == "Used By Uninstall")
        return file.m_NeededByUninstall != 0 ? "True" : "False";
    return {};
}

std::string primerFileName(std::string_view path)
{
    // Either separator counts, so "C:\a/b.exe" gives "b.exe". A path without one is returned
    // whole, and one that ends in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Returns only the first group of equal keys, its first row in front. For "a", "b", "B", "b" row 0
// has no match, row 1 matches 2 and 3, and the result is 1, 2, 3. Further groups show up only when
// the caller has resolved this one and asks again.
std::vector<int> firstDuplicateRows(const std::vector<std::string> &keys)
{
    for (std::size_t row = 0; row < keys.size(); ++row) {
        std::vector<int> rows;
        for (std::size_t later = row + 1; later < keys.size(); ++later) {
            if (equalsNoCase(keys[row], keys[later]))
                rows.push_back(static_cast<int>(later));
        }
        if (!rows.empty()) {
            rows.insert(rows.begin(), static_cast<int>(row));
            return rows;
        }
    }
    return {};
}

// The row `skip` is left out, so that a row's own key does not count as its duplicate; -1 leaves
// out none. The first match wins.
int findSameKey(const std::vector<std::string> &keys, std::string_view key, int skip)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (static_cast<int>(i) != skip && equalsNoCase(keys[i], key))
            return static_cast<int>(i);
    }
    return -1;
}

ListCommandStates listCommandStates(int rows, int selected, int current)
{
    ListCommandStates states;
    states.remove = selected > 0;
    states.properties = selected == 1;
    // Moving needs exactly one selected row, a second row to change places with and a current
    // index inside the list. With 3 rows and row 0 current, only moving down is possible; with row
    // 2 current, only moving up.
    const bool movable = selected == 1 && rows > 1 && current >= 0 && current < rows;
    states.moveUp = movable && current > 0;
    states.moveDown = movable && current < rows - 1;
    // Stays enabled until every row is selected; in an empty list 0 < 0 keeps it off.
    states.selectAll = selected < rows;
    states.selectNone = selected > 0;
    return states;
}

std::string writeClipboardRecords(std::string_view root,
                                  const std::vector<std::function<bool(CXmlDocument &)>> &writers)
{
    CXmlDocument doc;
    if (!doc.AddElementEx(root))
        return {};
    bool written = false;
    // The call stands to the left of the "or" so that each writer runs even after one has
    // succeeded; the other way round, only the first successful item would be written. A text
    // results when at least one writer succeeded.
    for (const auto &write : writers)
        written = write(doc) || written;
    return written ? doc.GetDocument() : std::string();
}

Status readClipboardRecords(std::string_view text, std::string_view root,
                            std::string_view element,
                            const std::function<bool(CXmlDocument &)> &readOne)
{
    CXmlDocument doc;
    if (!doc.SetDocument(text))
        return Status::failure("The clipboard cannot be pasted: the text is not valid XML.");
    doc.RewindDocument();
    // The root name tells the kinds of copied items apart, so primer files are not pasted into the
    // dependency list.
    if (!doc.FindNextElement() || doc.GetElementNameAt(doc.GetCurrentPosition()) != root)
        return Status::failure("The clipboard cannot be pasted: it holds no copied " +
                               std::string(element) + " items.");
    // Each search moves on to the next matching child. The reader's result is dropped on purpose:
    // an unreadable item is skipped and the rest still come in. Success can therefore come with no
    // items, and the caller has to look at its list.
    while (doc.FindNextChildElement(element))
        (void)readOne(doc);
    return Status::success();
}

std::string writeClipboardDependencies(const std::vector<const CSetupDependency *> &modules)
{
    std::vector<std::function<bool(CXmlDocument &)>> writers;
    // The lambda copies the pointer, not the module. The modules have to stay alive until the call
    // below returns, and none of the pointers may be null.
    for (const CSetupDependency *module : modules)
        writers.push_back([module](CXmlDocument &doc) { return module->WriteXml(doc) != 0; });
    return writeClipboardRecords(kDependencyModulesRoot, writers);
}

Status readClipboardDependencies(std::string_view text, CSetupDependencyList &modules)
{
    // Emptied before the text is parsed, so that a refused text leaves no items from before.
    modules.clear();
    return readClipboardRecords(text, kDependencyModulesRoot, "Dependency",
                                [&modules](CXmlDocument &doc) {
                                    // Each element is read into a fresh object that joins the list
                                    // only after a successful read; a failed one is destroyed on
                                    // return.
                                    auto module = std::make_unique<CSetupDependency>();
                                    if (module->ReadXml(doc) == 0)
                                        return false;
                                    modules.push_back(std::move(module));
                                    return true;
                                });
}

std::string writeClipboardPrimerFiles(const std::vector<const CPrimerFile *> &files)
{
    std::vector<std::function<bool(CXmlDocument &)>> writers;
    // Works as for the dependencies: pointers are captured, and the files must outlive the call
    // below.
    for (const CPrimerFile *file : files)
        writers.push_back([file](CXmlDocument &doc) { return file->WriteXml(doc) != 0; });
    return writeClipboardRecords(kPrimerFilesRoot, writers);
}

Status readClipboardPrimerFiles(std::string_view text, CPrimerFileList &files)
{
    files.clear();
    return readClipboardRecords(text, kPrimerFilesRoot, "PrimerFile",
                                [&files](CXmlDocument &doc) {
                                    auto file = std::make_unique<CPrimerFile>();
                                    // A result of 0 means the element did not read, and the new
                                    // object is dropped before it reaches the list.
                                    if (file->ReadXml(doc) == 0)
                                        return false;
                                    files.push_back(std::move(file));
                                    return true;
                                });
}

std::vector<std::string> scriptEditorCommand(std::string_view commandLine,
                                             const std::vector<std::string> &files)
{
    // Only the command line is split. The files are added afterwards as whole words, so a path
    // with spaces needs no quotes: "edit.exe /n" with "C:\my files\a.lua" gives three words. An
    // empty result means there is no program or no file to open.
    std::vector<std::string> words = splitWindowsCommandLine(commandLine);
    if (words.empty() || words.front().empty() || files.empty())
        return {};
    words.insert(words.end(), files.begin(), files.end());
    return words;
}

} // namespace pm

namespace pm {

std::string formatWith(std::string text, std::string_view value)
{
    // Plain replacement of the first "%s" only, not printf formatting. A "%s" inside the value is
    // not expanded again, and a text without the mark comes back unchanged.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace pm

namespace pm {

// Uses the same comparison as firstDuplicateRows and findSameKey, so callers agree with them on
// which names are equal.
bool equalsNoCaseName(std::string_view a, std::string_view b)
{
    return equalsNoCase(a, b);
}

} // namespace pm

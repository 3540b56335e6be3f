// The keys the setup's runtime finds items by, checked as it reads them: in
// Windows-1252, where every character that character set cannot hold is "?".
// Two items whose keys differ here but are one key there would be one item to
// the runtime (the first): a file would name the wrong package, a text show
// the wrong variable's value, a screen the wrong picture.

#include "builder/BuildSteps.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"
#include "project/resources/CImageInfoList.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/variables/CSessionVariableManager.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace codes = pm::build_codes;

namespace {

// A text as the runtime reads it from the setup.
std::string asTheSetupReadsIt(std::string_view text)
{
    return pm::windows1252ToUtf8(pm::utf8ToWindows1252(text, nullptr, '?'));
}

// The keys of one kind of item, in the order the setup holds them.
class SharedKeys
{
public:
    // `kind` names the keys in the message ("Package IDs"), `items` the
    // items ("packages"), `where` (when not empty) the list they are looked
    // up in; `caseIgnored` when the runtime compares the keys without regard
    // to case.
    SharedKeys(pm::BuildReporter &reporter, std::string kind, std::string items,
               bool caseIgnored, std::string where = {})
        : m_reporter(reporter), m_kind(std::move(kind)), m_items(std::move(items)),
          m_where(where.empty() ? std::string() : " (" + where + ")"), m_caseIgnored(caseIgnored)
    {
    }

    // Places one item's key; `scope` keeps apart keys the runtime looks up in
    // different places (an image's kind). Tells the item when an earlier one
    // with another key reads as the same key. The same key twice is the
    // author's own choice, and is left as it is; so are keys that differ in
    // case alone where the runtime ignores case, which the item's own list
    // already takes for one.
    void place(const std::string &key, const std::string &scope = {})
    {
        const std::string read = asTheSetupReadsIt(key);
        const std::string found = scope + '\n' + (m_caseIgnored ? pm::toUpperCase(read) : read);
        const auto [first, added] = m_keys.emplace(found, key);
        if (added)
            return;
        const std::string &before = first->second;
        if (m_caseIgnored ? pm::toUpperCase(before) == pm::toUpperCase(key) : before == key)
            return;
        m_reporter.Error(m_kind + " \"" + before + "\" and \"" + key + "\"" + m_where +
                             " are both \"" +
                             asTheSetupReadsIt(before) +
                             "\" in the setup's character set (Windows-1252)" +
                             (m_caseIgnored ? ", letter case aside" : "") +
                             ", so the setup could not tell the two " + m_items + " apart.",
                         codes::kSetupKeyShared);
        m_told = true;
    }

    bool told() const { return m_told; }

private:
    pm::BuildReporter &m_reporter;
    std::string m_kind;
    std::string m_items;
    std::string m_where;
    bool m_caseIgnored;
    // Each key as the runtime reads it, with the first item's own.
    std::unordered_map<std::string, std::string> m_keys;
    bool m_told = false;
};

} // namespace

namespace pm {

int CheckSetupKeys(BuildContext &context, BuildReporter &reporter)
{
    ProjectContent &project = context.project;
    bool told = false;

    // File entries and package trees name packages by ID, exactly.
    SharedKeys packages(reporter, "Package IDs", "packages", false);
    for (const auto &package : project.m_Packages)
        if (package != nullptr)
            packages.place(package->m_ID);
    told |= packages.told();

    // Texts name session variables by their whole name, exactly.
    SharedKeys variables(reporter, "Session variables", "variables", false);
    for (const auto &variable : project.m_SessionVars.GetVariables())
        if (variable != nullptr)
            variables.place(variable->m_name);
    told |= variables.told();

    // A jump finds a screen of its own list by name, exactly.
    const std::pair<CPMRScreenList *, const char *> lists[] = {
        {&project.m_BeforeScreens, "Before Installing Screens"},
        {&project.m_DuringInstScreenData.m_Screens, "While Installing Screens"},
        {&project.m_AfterScreens, "After Installing Screens"},
        {&project.m_UninstallData.m_BeforeScreens, "Before Uninstalling Screens"},
        {&project.m_UninstallData.m_DuringInstScreenData.m_Screens,
         "While Uninstalling Screens"},
        {&project.m_UninstallData.m_AfterScreens, "After Uninstalling Screens"},
    };
    for (const auto &[screens, label] : lists) {
        SharedKeys names(reporter, "Screens", "screens", false, label);
        for (const auto &screen : *screens)
            if (screen != nullptr)
                names.place(screen->m_Name);
        told |= names.told();
    }

    // A control finds its text in its screen's (a package its name in the
    // package's) message table of the language by the message's ID, exactly.
    const auto checkMessages = [&](const CPMRLanguageFileList &tables, const std::string &owner) {
        for (const auto &table : tables) {
            if (table == nullptr)
                continue;
            SharedKeys ids(reporter, "Message IDs", "messages", false,
                           owner + ", " + table->m_map.m_name);
            for (const auto &message : table->m_messages)
                if (message != nullptr)
                    ids.place(message->m_id);
            told |= ids.told();
        }
    };
    for (const auto &[screens, label] : lists)
        for (const auto &screen : *screens)
            if (screen != nullptr)
                checkMessages(screen->GetLanguages(), "screen " + screen->m_Name);
    for (const auto &package : project.m_Packages)
        if (package != nullptr)
            checkMessages(package->m_Languages, "package " + package->m_ID);
    return told ? codes::kSetupKeyShared : 0;
}

int CheckImageKeys(BuildContext &context, BuildReporter &reporter)
{
    // A screen finds its picture by name and kind, without regard to case.
    SharedKeys images(reporter, "Images", "images", true);
    for (const auto &image : context.outputs.images.m_images)
        if (image != nullptr)
            images.place(image->m_source, std::to_string(image->m_kind));
    return images.told() ? codes::kSetupKeyShared : 0;
}

} // namespace pm

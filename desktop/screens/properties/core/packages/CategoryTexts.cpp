/*
 * Loads and saves a category's name and description in the screen's message tables, under ids
 * built from the item and category numbers. A text the selected language lacks is created with a
 * default in the languages without it, and the tables that took it are remembered.
 * UndoCreatedTexts later removes just those additions; texts overwritten by a save are not
 * restored.
 */
#include "desktop/screens/properties/core/packages/CategoryTexts.h"

#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <algorithm>
#include <cstdio>

namespace pm {

namespace {

// `plain` must take one integer and `withItem` two, the item first. Only the category is counted
// up by one: item 3, category 0 gives IDS_CTRL_CATEGORY_NAME_03_001, and without an item number
// IDS_CTRL_CATEGORY_NAME_001.
std::string numbered(const char *plain, const char *withItem, int itemNumber, int category)
{
    char text[96];
    if (itemNumber == kNoItemNumber)
        std::snprintf(text, sizeof text, plain, category + 1);
    else
        std::snprintf(text, sizeof text, withItem, itemNumber, category + 1);
    return text;
}

} // namespace

std::string CategoryNameId(int itemNumber, int category)
{
    return numbered("IDS_CTRL_CATEGORY_NAME_%.3d", "IDS_CTRL_CATEGORY_NAME_%02d_%.3d",
                    itemNumber, category);
}

std::string CategoryDescriptionId(int itemNumber, int category)
{
    return numbered("IDS_CTRL_CATEGORY_DESCRIPTION_%.3d",
                    "IDS_CTRL_CATEGORY_DESCRIPTION_%02d_%.3d", itemNumber, category);
}

std::string DefaultCategoryName(int category)
{
    char text[32];
    std::snprintf(text, sizeof text, "Category%.3d", category + 1);
    return text;
}

CategoryTextExchange::CategoryTextExchange(CPMRScreenBase *screen, int itemNumber, int category)
    : m_screen(screen), m_itemNumber(itemNumber), m_category(category)
{
}

bool CategoryTextExchange::Load(std::string &name, std::string &description)
{
    return exchange(name, description, false);
}

bool CategoryTextExchange::Save(std::string &name, std::string &description)
{
    return exchange(name, description, true);
}

bool CategoryTextExchange::exchange(std::string &name, std::string &description, bool save)
{
    // Without a screen or a selected language neither text is touched and nothing is created.
    if (!m_screen || !m_screen->m_LanguageManager.GetSelectedLanguage())
        return false;
    exchangeOne(CategoryNameId(m_itemNumber, m_category), DefaultCategoryName(m_category), name,
                save);
    exchangeOne(CategoryDescriptionId(m_itemNumber, m_category), std::string(), description,
                save);
    return true;
}

void CategoryTextExchange::exchangeOne(const std::string &id, const std::string &fallback,
                                       std::string &text, bool save)
{
    CStaticLanguageManager &languages = m_screen->m_LanguageManager;
    // A result equal to the id itself is taken to mean that the message is missing.
    const std::string found = languages.GetMessage(id);
    if (found != id) {
        if (save)
            languages.SetMessage(id, text);
        else
            text = found;
        return;
    }
    // Missing in this language: the default, in every language lacking it.
    text = fallback;
    // The tables lacking the id are noted before it is added; afterwards they could not be told
    // from those that had it already.
    Created created{id, {}};
    for (const auto &table : m_screen->GetLanguages()) {
        if (table && !table->FindMessage(id))
            created.tables.push_back(table.get());
    }
    m_screen->AddMessageToAllLanguages(id, fallback);
    // Only the tables that really took the message are recorded.
    std::erase_if(created.tables,
                  [&](const CPMRLanguageFile *table) { return !table->FindMessage(id); });
    if (!created.tables.empty())
        m_created.push_back(std::move(created));
}

void CategoryTextExchange::UndoCreatedTexts()
{
    if (!m_screen)
        return;
    // Newest records go first. The recorded table pointers are only compared with the screen's
    // present tables, never followed, so a language removed in the meantime is simply passed over.
    for (auto record = m_created.rbegin(); record != m_created.rend(); ++record) {
        for (const auto &table : m_screen->GetLanguages()) {
            if (!table ||
                std::find(record->tables.begin(), record->tables.end(), table.get()) ==
                    record->tables.end())
                continue;
            auto &messages = table->m_messages;
            auto found = std::find_if(messages.begin(), messages.end(), [&](const auto &m) {
                return m && m->m_id == record->id;
            });
            // A message that is already gone is skipped.
            if (found != messages.end())
                messages.erase(found);
        }
    }
    // Forgetting the records makes a second call do nothing.
    m_created.clear();
}

} // namespace pm

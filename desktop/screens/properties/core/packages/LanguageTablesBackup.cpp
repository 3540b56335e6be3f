/*
 * Copies the id and text of each message in a screen's language tables on construction; Restore
 * rebuilds the messages from those copies, matching tables by address.
 */
#include "desktop/screens/properties/core/packages/LanguageTablesBackup.h"

#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/screens/CPMRScreenBase.h"

namespace pm {

LanguageTablesBackup::LanguageTablesBackup(CPMRScreenBase &screen) : m_screen(screen)
{
    for (const auto &table : screen.GetLanguages()) {
        if (!table)
            continue;
        Messages messages;
        for (const auto &message : table->m_messages) {
            if (message)
                messages.emplace_back(message->m_id, message->m_text);
        }
        m_tables.emplace_back(table.get(), std::move(messages));
    }
}

void LanguageTablesBackup::Restore()
{
    // A table added since the copy was made matches no kept entry, so its messages stay.
    for (const auto &table : m_screen.GetLanguages()) {
        for (const auto &[kept, messages] : m_tables) {
            if (kept != table.get())
                continue;
            // New message objects replace the old ones, so pointers to earlier messages do not
            // survive this.
            table->m_messages.clear();
            for (const auto &[id, text] : messages)
                table->m_messages.push_back(std::make_unique<CPMRMessageID>(id, text));
            break;
        }
    }
}

} // namespace pm

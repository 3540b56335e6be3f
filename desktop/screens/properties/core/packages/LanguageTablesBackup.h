#pragma once

#include <string>
#include <utility>
#include <vector>

class CPMRLanguageFile;
class CPMRScreenBase;

namespace pm {

// The messages of every language table of a screen as they were, so that a
// cancelled category or package dialog takes back what it stored, created or
// removed in them. Only the texts come back: the tables themselves, the
// screen's controls and its tree stay as they are.
class LanguageTablesBackup
{
public:
    explicit LanguageTablesBackup(CPMRScreenBase &screen);

    // Every table kept gets its messages back; a table the screen no longer
    // has is passed over.
    void Restore();

private:
    using Messages = std::vector<std::pair<std::string, std::string>>;

    CPMRScreenBase &m_screen;
    std::vector<std::pair<const CPMRLanguageFile *, Messages>> m_tables;
};

} // namespace pm

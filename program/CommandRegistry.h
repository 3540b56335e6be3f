#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pm {

// What one command of the main window does. `run` carries it out; `enabled`,
// when given, must hold as well as the command table's enabling rule for the
// command to be chosen; `checked`, when given, makes the command a switch
// whose menu entry and button show that state.
struct CommandHandler
{
    std::function<void()> run;
    std::function<bool()> enabled;
    std::function<bool()> checked;
};

// The main window's commands by id: each id has one handler, and a range of
// ids (the recent files) may share one that is given the index in the range.
// The window runs its commands and asks their states here only.
class CommandRegistry
{
public:
    // Registers the command's handler. An id that has one keeps it: the
    // second is refused and noted among the conflicts.
    bool add(int id, CommandHandler handler);
    // Puts a handler in place of the id's own (a test's stand-in).
    void replace(int id, CommandHandler handler);
    // Registers one handler for the ids `first` to `last`; refused, and
    // noted, when one of them has a handler already.
    bool addRange(int first, int last, std::function<void(int index)> run);

    bool handles(int id) const;
    // Whether the command's handler lets it be chosen now; false without one.
    bool enabled(int id) const;
    // The state of a switch; none for a command that is not one.
    std::optional<bool> checked(int id) const;
    // Runs the command's handler; false when it has none.
    bool run(int id) const;

    // The ids whose second registration was refused, in order.
    const std::vector<int> &conflicts() const { return m_conflicts; }

private:
    struct Range
    {
        int first;
        int last;
        std::function<void(int)> run;
    };
    const Range *findRange(int id) const;

    std::map<int, CommandHandler> m_handlers;
    std::vector<Range> m_ranges;
    std::vector<int> m_conflicts;
};

} // namespace pm

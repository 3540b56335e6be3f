/*
 * Splits a command line into arguments by the Windows quoting rules, the program name first under
 * simpler rules than the rest. One index moves through the line once, and a blank line gives no
 * arguments.
 */
#include "platform/WindowsCommandLine.h"

namespace pm {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> splitWindowsCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == line.size())
        return args;

    // The program name: quotes toggle, nothing is escaped.
    std::string program;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && isBlank(c))
            break;
        program += c;
    }
    args.push_back(std::move(program));

    for (;;) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::string arg;
        quoted = false;
        while (i < line.size()) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                // Before a quote, each pair of backslashes gives one, and an odd one left over
                // makes the quote literal: \\\" gives \".
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    arg += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            arg.append(backslashes, '\\');
            if (i == line.size() || (!quoted && isBlank(line[i])))
                break;
            arg += line[i++];
        }
        // Pushed even when empty, so "" counts as an argument.
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace pm

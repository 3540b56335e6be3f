#include "scripting/scripts/LuaSyntaxCheck.h"

#include "foundation/text/CrtNumbers.h"
#include "platform/UserInteraction.h"

#include <lua.hpp>

#include <algorithm>
#include <charconv>

namespace pm {

namespace {

constexpr char kChunkName[] = "Syntax Check";

// Owns one Lua state for one check.
class LuaState
{
public:
    LuaState() : m_state(luaL_newstate()) {}
    ~LuaState()
    {
        if (m_state)
            lua_close(m_state);
    }
    LuaState(const LuaState &) = delete;
    LuaState &operator=(const LuaState &) = delete;

    lua_State *get() const { return m_state; }

private:
    lua_State *m_state;
};

} // namespace

LuaSyntaxResult checkLuaSyntax(std::string_view script)
{
    return checkLuaSyntax(script, kChunkName);
}

LuaSyntaxResult checkLuaSyntax(std::string_view script, const std::string &chunkName)
{
    LuaSyntaxResult result;
    // A precompiled chunk is no script, and the library would load binary
    // code from it without checking it: refuse it before it gets there.
    if (!script.empty() && script.front() == '\x1B') {
        result.verdict = LuaSyntaxResult::Verdict::SyntaxError;
        result.line = 1;
        result.message = "precompiled Lua code is not accepted; a script must be Lua source text";
        return result;
    }
    LuaState state;
    if (!state.get()) {
        result.verdict = LuaSyntaxResult::Verdict::Failed;
        result.message = "The Lua library could not start (out of memory); the syntax was not checked.";
        return result;
    }
    if (luaL_loadbuffer(state.get(), script.data(), script.size(), chunkName.c_str()) == 0)
        return result;
    result.verdict = LuaSyntaxResult::Verdict::SyntaxError;
    const char *error = lua_tolstring(state.get(), -1, nullptr);
    const std::string errorText = error ? error : "";
    result.libraryText = errorText;
    if (!ParseSyntaxError(errorText, result.line, result.message))
        result.message = errorText;
    return result;
}

bool reportLuaSyntax(const LuaSyntaxResult &result, bool showSuccess)
{
    switch (result.verdict) {
    case LuaSyntaxResult::Verdict::Passed:
        if (showSuccess)
            userInteraction().showMessage("Script OK - No syntax errors were found.", "Status",
                                          MessageIcon::Warning);
        return true;
    case LuaSyntaxResult::Verdict::SyntaxError:
        userInteraction().showMessage("Line=" + formatInt(result.line) + ": " + result.message,
                                      "Syntax Error", MessageIcon::Error);
        return false;
    case LuaSyntaxResult::Verdict::Failed:
        userInteraction().showMessage(result.message, "Syntax Error", MessageIcon::Error);
        return false;
    }
    return false;
}

} // namespace pm

bool ParseSyntaxError(std::string_view errorText, int &line, std::string &message)
{
    // The chunk's identification ends at a "]" followed by ":<line>:", the
    // line a number the library can count to; a "]" inside the name is not
    // followed by that (a name may hold "]:99999999999:", which is no line).
    std::size_t close = std::string_view::npos;
    int found = 0;
    for (std::size_t at = errorText.find(']'); at != std::string_view::npos;
         at = errorText.find(']', at + 1)) {
        if (at + 2 >= errorText.size() || errorText[at + 1] != ':')
            continue;
        const char *first = errorText.data() + at + 2;
        const char *last = errorText.data() + errorText.size();
        int number = 0;
        const auto [stop, error] = std::from_chars(first, last, number);
        if (error == std::errc() && stop != first && stop < last && *stop == ':'
            && pm::isDecimalDigit(*first)) {
            close = at;
            found = number;
            break;
        }
    }
    if (close == std::string_view::npos)
        close = errorText.find(']');
    if (close == std::string_view::npos)
        return false;
    // The "]" of the chunk name and the colon behind it.
    const std::string_view rest = errorText.substr(std::min(errorText.size(), close + 2));
    const std::size_t colon = rest.find(':');
    if (rest.empty() || colon == std::string_view::npos)
        return false;
    line = found;
    std::string_view text = rest.substr(colon);
    while (!text.empty() && (text.front() == ':' || text.front() == ' '))
        text.remove_prefix(1);
    message = std::string(text);
    return true;
}

#pragma once

#include <string_view>

namespace pm {

// Where the registry imports write their script text: the script editor, or
// a string in the tests.
class ScriptSink
{
public:
    virtual ~ScriptSink() = default;
    // At the start of the selection, the caret ending behind the text.
    virtual void InsertText(std::string_view text) = 0;
    // At the end of the script.
    virtual void AppendText(std::string_view text) = 0;
};

} // namespace pm

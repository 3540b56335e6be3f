#pragma once

#include <string_view>

namespace pm {

// Where a build step reports its warnings and errors, each with its build code.
// The builder shows them in the build log and counts them; tools' own output
// goes through the builder's CBWExecute receiver instead.
class BuildMessages
{
public:
    virtual ~BuildMessages();
    virtual void Warning(std::string_view text, int code) = 0;
    virtual void Error(std::string_view text, int code) = 0;
};

} // namespace pm

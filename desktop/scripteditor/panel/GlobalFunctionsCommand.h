#pragma once

#include "platform/Replaceable.h"

class QWidget;

namespace pm {

// What the script editor's "Global Functions" item opens: the designer
// installs its "Globals" sheet for the whole run. The default has none, and
// the item is then disabled.
class GlobalFunctionsCommand
{
public:
    virtual ~GlobalFunctionsCommand() = default;
    virtual bool Available() const { return false; }
    // Edits the project's global functions over `owner`.
    virtual void EditGlobalFunctions(QWidget *owner) { (void)owner; }
};

template <>
GlobalFunctionsCommand &defaultService<GlobalFunctionsCommand>();
GlobalFunctionsCommand &globalFunctionsCommand();
using ScopedGlobalFunctionsCommand = ScopedOverride<GlobalFunctionsCommand>;

} // namespace pm

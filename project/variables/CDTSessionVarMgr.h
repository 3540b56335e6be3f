#pragma once

#include "project/variables/CSessionVariableManager.h"
#include "project/variables/DesignMachine.h"

#include <string>

// The document's project session variables: the author's, the product's
// default variables ("_default_session_vars.xml") and the built-in ones
// ("%WindowsFolder%", "%ProgramFilesFolder%", ...) with the values of the
// designing machine, so that paths can be resolved and tried while
// designing. Built-in values have type 0 and never reach the project file;
// they reach the setup configuration file through the archive form.
class CDTSessionVarMgr : public CSessionVariableManager
{
public:
    explicit CDTSessionVarMgr(const pm::DesignMachine &machine = pm::designMachine());

    // The default variables file, added to this list (variables already
    // present come twice; MergeVariablesFile does not do that).
    bool LoadVariablesFile();
    // Appends, in file order, each default variable whose name the list lacks.
    void MergeVariablesFile();
    // The base reading, then the defaults the project lacks.
    bool ReadXml(CXmlDocument &doc, bool clearFirst) override;
    // Sets the built-in variables; one that exists keeps its type and place.
    void InitBuiltInValues() override;
    // The DAO folder of the machine, else "%CommonFilesFolder%\Microsoft Shared\DAO".
    std::string GetDaoPath() const;

    std::string m_DefaultsFile;

private:
    void setFolder(const char *name, int csidl);

    const pm::DesignMachine &m_machine;
};

// The design-time constants of the chosen build configuration and the built-in
// constants framed by number signs ("#WINDIR#", "#DATE#"); refilled before
// every use.
class CBuiltInConstExpander : public CSessionVariableManager
{
};

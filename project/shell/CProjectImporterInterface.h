#pragma once

#include "project/shell/pmr7imp.h"

#include <string>

// What an importer library is handed during one conversion: four operations
// and the program folder. The library sees them through the C structure of
// pmr7imp.h (Host()), whose callbacks come back to the virtual operations
// here, so that a derived class decides where the texts go. The operations do
// nothing here and IsCancelled answers 0.
class CProjectImporterInterface
{
public:
    CProjectImporterInterface();
    virtual ~CProjectImporterInterface() = default;
    CProjectImporterInterface(const CProjectImporterInterface &) = delete;
    CProjectImporterInterface &operator=(const CProjectImporterInterface &) = delete;

    virtual void Message(const std::string &text);
    virtual void Error(const std::string &text);
    virtual void Warning(const std::string &text);
    virtual int IsCancelled();

    // The C form handed to the library; valid while this object lives and its
    // program folder is not changed.
    const pmr7imp_Host *Host();

    // The folder of the program's own files, without a trailing separator.
    std::string m_ProgramFolder;

private:
    pmr7imp_Host m_host{};
};

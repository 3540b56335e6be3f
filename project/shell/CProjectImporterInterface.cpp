/*
 * Bridges a C plug-in interface to C++ virtual methods. Host() fills a table of plain functions
 * with this object as their context; each function gets the context back, owner() turns it into
 * the object again, and the derived class's override runs.
 */
#include "project/shell/CProjectImporterInterface.h"

namespace {

CProjectImporterInterface &owner(void *context)
{
    return *static_cast<CProjectImporterInterface *>(context);
}

// A library may hand over a null text; it counts as an empty one.
std::string textOf(const char *text)
{
    return text ? std::string(text) : std::string();
}

extern "C" void hostMessage(void *context, const char *text)
{
    owner(context).Message(textOf(text));
}

extern "C" void hostError(void *context, const char *text)
{
    owner(context).Error(textOf(text));
}

extern "C" void hostWarning(void *context, const char *text)
{
    owner(context).Warning(textOf(text));
}

extern "C" int hostIsCancelled(void *context)
{
    return owner(context).IsCancelled();
}

} // namespace

CProjectImporterInterface::CProjectImporterInterface() = default;

void CProjectImporterInterface::Message(const std::string &) {}

void CProjectImporterInterface::Error(const std::string &) {}

void CProjectImporterInterface::Warning(const std::string &) {}

int CProjectImporterInterface::IsCancelled()
{
    return 0;
}

const pmr7imp_Host *CProjectImporterInterface::Host()
{
    m_host.version = PMR7IMP_INTERFACE_VERSION;
    // Stored as a base class pointer, the exact type that owner() casts back to.
    m_host.context = this;
    m_host.Message = &hostMessage;
    m_host.Error = &hostError;
    m_host.Warning = &hostWarning;
    m_host.IsCancelled = &hostIsCancelled;
    // Set m_ProgramFolder before this call, since the table keeps only a pointer into that string.
    m_host.programFolder = m_ProgramFolder.c_str();
    return &m_host;
}

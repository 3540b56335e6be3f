#include "project/actions/CVarData.h"

#include "platform/Archive.h"

CVarData::CVarData(std::string name, std::string value)
    : m_name(std::move(name)), m_value(std::move(value))
{
}

const pm::ArchiveClass &CVarData::archiveClass()
{
    static const pm::ArchiveClass cls("CVarData", 0, false, pm::ArchiveClass::factoryOf<CVarData>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCVarData = (CVarData::archiveClass(), true);

void CVarData::Serialize(pm::Archive &)
{
}

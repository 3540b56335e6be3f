#pragma once

#include <string>
#include <vector>

// The packages several entries edited at once belong to: those every entry
// belongs to and those only some do. Package names compare exactly.
class CMultiPropPackages
{
public:
    CMultiPropPackages() = default;
    virtual ~CMultiPropPackages() = default;
    CMultiPropPackages(const CMultiPropPackages &) = default;
    CMultiPropPackages &operator=(const CMultiPropPackages &) = default;

    // Collects one entry's packages; false when something moved to "some".
    bool AddValues(const std::vector<std::string> &list);
    // Drops the packages in neither list and adds those all should have.
    void ApplyTo(std::vector<std::string> &list) const;

    std::vector<std::string> m_InAll;
    std::vector<std::string> m_InSome;
    bool m_bFirst = true;
};

#pragma once

#include "scripting/registry/RegistrySource.h"

#include <memory>

namespace pm {

class WinePrefix;

// The registry of the Wine prefix that stands in for the design machine.
class WineRegistrySource final : public RegistrySource
{
public:
    // The current prefix (pm::currentWinePrefix) when none is given.
    explicit WineRegistrySource(std::shared_ptr<const WinePrefix> prefix = nullptr);

    bool available() const override;
    std::vector<std::string> SubKeys(RegistryRoot root, std::string_view keyPath) const override;
    std::vector<std::string> ValueNames(RegistryRoot root, std::string_view keyPath) const override;
    std::optional<RegistryValue> Value(RegistryRoot root, std::string_view keyPath,
                                       std::string_view valueName) const override;

private:
    std::shared_ptr<const WinePrefix> m_prefix;
};

} // namespace pm

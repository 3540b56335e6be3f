#pragma once

#include "platform/Status.h"
#include "platform/pe/PeResources.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pm {

// Reads the executable at `hostPath`, lets `edit` change its resources and
// writes it back with the resource section rebuilt (the certificate table is
// dropped on the way). A file that is not a PE file, or whose resources are
// damaged, fails with a text that says so and stays as it was.
[[nodiscard]] Status editExecutableResources(
    std::string_view hostPath, const std::function<Status(std::vector<PeResource> &)> &edit);

// Clears the certificate table of the executable at `hostPath` and drops its
// bytes at the end of the file, so a signed launcher leaves no stale signature
// inside the setup that grows behind it. A file without one stays untouched.
[[nodiscard]] Status clearExecutableSignature(std::string_view hostPath);

} // namespace pm

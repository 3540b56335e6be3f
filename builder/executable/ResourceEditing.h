#pragma once

#include "platform/Paths.h"
#include "platform/Status.h"
#include "platform/pe/PeResources.h"

#include <functional>
#include <vector>

namespace pm {

// Reads the executable at `path`, lets `edit` change its resources and
// writes it back with the resource section rebuilt (the certificate table is
// dropped on the way). A file that is not a PE file, or whose resources are
// damaged, fails with a text that says so and stays as it was.
[[nodiscard]] Status editExecutableResources(
    const HostPath &path, const std::function<Status(std::vector<PeResource> &)> &edit);

// Clears the certificate table of the executable at `path` and drops its
// bytes at the end of the file, so a signed launcher leaves no stale signature
// inside the setup that grows behind it. A file without one stays untouched.
[[nodiscard]] Status clearExecutableSignature(const HostPath &path);

} // namespace pm

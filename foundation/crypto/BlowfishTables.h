#pragma once

#include <cstdint>

namespace pm {

// Blowfish's starting subkeys and substitution boxes, before any key is mixed in.
extern const std::uint32_t kBlowfishInitialP[18];
extern const std::uint32_t kBlowfishInitialS[4][256];

} // namespace pm

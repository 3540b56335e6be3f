#include "build/BuildMessages.h"

namespace pm {

BuildMessages::~BuildMessages() = default;

} // namespace pm

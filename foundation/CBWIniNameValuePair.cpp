/*
 * Defines the destructor out of line, with the default member clean-up.
 */
#include "foundation/CBWIniNameValuePair.h"

CBWIniNameValuePair::~CBWIniNameValuePair() = default;

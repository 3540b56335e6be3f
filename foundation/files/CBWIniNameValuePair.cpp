/*
 * Defines the pair's virtual destructor out of line, with default behaviour.
 */
#include "foundation/files/CBWIniNameValuePair.h"

CBWIniNameValuePair::~CBWIniNameValuePair() = default;

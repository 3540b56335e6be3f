#pragma once

#include <cstddef>
#include <string>

// A project file as the designer writes it (nested elements with attributes
// and text, one element per line, CR LF, iso-8859-1), of at least `bytes`
// bytes. The same size always gives the same text.
std::string makeProjectXml(std::size_t bytes);

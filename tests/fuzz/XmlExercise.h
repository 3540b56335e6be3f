#pragma once

#include <string>
#include <string_view>

// Runs file bytes through the whole XML document: decode, parse, walk every
// element and node, a few edits, save to memory and load again. Besides not
// crashing it checks what must hold for any input: every element span lies in
// the text and starts with "<", edits of a well-formed document keep it
// well-formed with the elements a fresh parse finds, and UTF-8 and UTF-16
// saves load back to the same text. Returns the property that failed, or an
// empty string. Shared by the fuzz target and the damaged-input tests.
std::string exerciseXmlDocument(std::string_view bytes);

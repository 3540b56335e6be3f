#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The clipboard's plain text, as every list copies its items and pastes them
// back: the items travel as XML text whose root element names their kind
// ("PMR7_CB_FILES", ...). All of them go through pm::clipboard().

// Puts `text` on the clipboard (it holds only text, so it is always emptied first).
void SetClipboardText(std::string_view text, bool emptyFirst = true);
// The clipboard's text; "" when it holds none.
std::string GetClipboardText();
// At most `maxLength` bytes from the start of the clipboard's text; "" when
// `maxLength` is 1025 or more, or when there is no text.
std::string GetClipboardTextPrefix(std::size_t maxLength);
// True when "<" + `rootName` + ">" stands within the first 72 bytes of the
// clipboard's text, case ignored.
bool IsClipboardXmlOf(std::string_view rootName);
// The same test on a text already read.
bool IsXmlTextOf(std::string_view text, std::string_view rootName);

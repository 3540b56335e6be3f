#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Numbers as shown in file lists, status bars and reports, and small text
// helpers for one-line display and storage. Digits are grouped by threes with
// commas whatever the desktop's locale.

std::string FormatUInt64WithSeparators(uint64_t value);
// Rounded to a whole number first.
std::string FormatDoubleWithSeparators(double value);
std::string FormatULongWithSeparators(uint32_t value);
std::string FormatFloatWithSeparators(double value);
// "1 K" up to 1 MB, whole K below 1 MB, MB with one decimal below 99 MB, whole MB above.
std::string FormatFileSize(uint64_t bytes);

// The text, or its first maxLength - 3 characters (UTF-8 characters, never a
// part of one) followed by "...", when it has more than maxLength characters.
std::string TruncateWithEllipsis(std::string_view text, int maxLength);

// Replaces the first occurrence found without regard to case; the rest keeps its case.
bool ReplaceFirstNoCase(std::string &text, std::string_view search, std::string_view replacement);

// Line breaks (CR LF or LF) as the two characters \n, tabs as \t.
std::string EscapeNewlines(std::string_view text);
// Escapes as EscapeNewlines, or with `escape` false turns \r\n, \n and \t (in
// either case) back into CR LF, CR LF and a tab.
void EscapeNewlinesInPlace(std::string &text, bool escape);
// Every line break (CR LF or LF) as one space.
std::string FlattenNewlines(std::string_view text);
std::string SpacesToUnderscores(std::string_view text);

// All decimal digits; with `allowSign` the first may be "+" or "-". "" counts.
bool IsNumber(std::string_view text, bool allowSign);
// True for 2-14, 17-22, 28-38, 42-46, 50-63, 70-80, 100-105, 200 and 201.
bool IsListedCode(int code);
// Byte-1 markers between names and values become "=" and "&" in turn.
std::string JoinMarkedPairs(std::string_view text);
// Each byte combined with the key by exclusive or; the same call restores the text.
std::string XorText(std::string_view text, unsigned char key);
// Appends the face names of a rich-text document's font table.
void GetRtfFontNames(std::string_view rtf, std::vector<std::string> &names);
// 0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_CONFIG, 2 HKEY_CURRENT_USER,
// 3 HKEY_LOCAL_MACHINE, 4 HKEY_USERS; "" for any other index.
std::string GetRootKeyName(int index);

namespace pm {

// The text without the characters of `chars` at either end.
std::string_view trimChars(std::string_view text, std::string_view chars);

} // namespace pm

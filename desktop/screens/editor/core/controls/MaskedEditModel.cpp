/*
 * Keeps the state of a masked edit field as a row of slots, one for each shown character, and
 * applies typing and deleting to it. SetMask builds the slots and must come first, since the other
 * operations work on them. SetInputData feeds its text through Type, so loaded and typed
 * characters obey the same rules. DisplayText and InputText read the slots back. Text crosses the
 * interface as UTF-8 but is handled as code points, so that a caret position is a slot index.
 */
#include "desktop/screens/editor/core/controls/MaskedEditModel.h"

#include <algorithm>

namespace pm {

namespace {

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Letters as far as the kit knows them: ASCII and the Latin-1 and later
// alphabets (every character above 0xBF but the two signs).
bool isLetter(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
        return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

char32_t toUpper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    // In Latin-1 the two cases lie 32 apart: 0xE9 becomes 0xC9. 0xFF is left out because its
    // capital lies outside Latin-1, and 0xF7 is a sign. Letters of later alphabets keep their
    // case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    return c;
}

char32_t toLower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    // The range ends at 0xDE because 0xDF is itself a small letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        if (b >= 0xC0 && b < 0xE0)
            extra = 1;
        else if (b >= 0xE0 && b < 0xF0)
            extra = 2;
        else if (b >= 0xF0 && b < 0xF8)
            extra = 3;
        // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them for one, two or
        // three following bytes. The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = b & (0x3F >> extra);
        // The whole sequence must lie inside the text, which keeps the loop below from reading
        // past the end.
        bool valid = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        // ASCII takes this path too, as it has no following bytes. After a broken sequence one
        // byte is consumed, so decoding resumes at the very next one. A stray byte such as 0xE9
        // becomes that code point and is encoded as two bytes later.
        if (!valid) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // Six bits go into each following byte: 0x20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void MaskedEditModel::SetMask(std::string_view mask)
{
    // A new mask discards whatever was typed under the old one.
    m_slots.clear();
    Case letterCase = Case::Keep;
    const std::u32string chars = DecodeUtf8(mask);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        Slot slot;
        // Copied before the switch, so a case marker affects the slots after it: the mask ">A<A"
        // gives two slots, the first upper case and the second lower.
        slot.letterCase = letterCase;
        switch (c) {
        case U'>':
            letterCase = Case::Upper;
            // This continues the loop over the mask and so skips the push_back below; a marker
            // takes up no position.
            continue;
        case U'<':
            letterCase = Case::Lower;
            continue;
        case U'!':
            letterCase = Case::Keep;
            continue;
        case U'#':
            slot.kind = Kind::Digit;
            break;
        case U'9':
            slot.kind = Kind::DigitOrBlank;
            break;
        case U'A':
            slot.kind = Kind::LetterOrDigit;
            break;
        case U'?':
            slot.kind = Kind::Letter;
            break;
        case U'&':
            slot.kind = Kind::Any;
            break;
        case U'\\':
            // A backslash at the very end has nothing to escape and stands for itself.
            if (i + 1 < chars.size())
                ++i;
            slot.literal = chars[i];
            break;
        default:
            slot.literal = c;
            break;
        }
        m_slots.push_back(slot);
    }
}

void MaskedEditModel::SetPromptSymbol(char32_t prompt)
{
    // Zero would put a null character into the shown text, so a blank takes its place.
    m_prompt = prompt ? prompt : U' ';
}

bool MaskedEditModel::fits(const Slot &slot, char32_t ch)
{
    switch (slot.kind) {
    case Kind::Digit:
        return isDigit(ch);
    case Kind::DigitOrBlank:
        return isDigit(ch) || ch == U' ';
    case Kind::LetterOrDigit:
        return isDigit(ch) || isLetter(ch);
    case Kind::Letter:
        return isLetter(ch);
    case Kind::Any:
        // Control characters are refused even here.
        return ch >= 0x20;
    case Kind::Literal:
        return false;
    }
    return false;
}

char32_t MaskedEditModel::cased(const Slot &slot, char32_t ch)
{
    switch (slot.letterCase) {
    case Case::Upper:
        return toUpper(ch);
    case Case::Lower:
        return toLower(ch);
    case Case::Keep:
        break;
    }
    return ch;
}

void MaskedEditModel::SetInputData(std::string_view text, int position, bool allowPrompt)
{
    for (Slot &slot : m_slots)
        slot.value = 0;
    // The position may be negative; Type and NextInputPosition both treat that as 0. Without a
    // mask the length is 0 and the loop ends at once, storing nothing.
    int caret = position;
    for (char32_t ch : DecodeUtf8(text)) {
        if (caret >= Length())
            break;
        // For the mask "##/##" and the text "1_/2", the prompt skips position 1, the slash steps
        // over its literal and 2 lands in position 3. The field then shows "1_/2_".
        if (allowPrompt && ch == m_prompt) {
            const int at = NextInputPosition(caret);
            if (at >= Length())
                break;
            caret = at + 1;
            continue;
        }
        const int next = Type(caret, ch);
        // A refused character leaves the caret where it was, and the next one is tried at the same
        // place.
        if (next >= 0)
            caret = next;
    }
}

std::string MaskedEditModel::DisplayText() const
{
    std::u32string shown;
    for (const Slot &slot : m_slots) {
        if (slot.kind == Kind::Literal)
            shown.push_back(slot.literal);
        else
            shown.push_back(slot.value ? slot.value : m_prompt);
    }
    return EncodeUtf8(shown);
}

std::string MaskedEditModel::InputText() const
{
    std::u32string typed;
    for (const Slot &slot : m_slots) {
        // Gaps are not marked: "1_/2_" yields "12". A blank typed into a 9 position is kept, since
        // empty is 0 and not a blank.
        if (slot.kind != Kind::Literal && slot.value)
            typed.push_back(slot.value);
    }
    return EncodeUtf8(typed);
}

bool MaskedEditModel::IsInputPosition(int position) const
{
    // The range is tested before the slot is indexed, so callers may pass any position.
    return position >= 0 && position < Length() &&
           m_slots[static_cast<std::size_t>(position)].kind != Kind::Literal;
}

int MaskedEditModel::NextInputPosition(int from) const
{
    // A start beyond the end is returned unchanged, which is why callers test the result with >=
    // Length().
    int at = from < 0 ? 0 : from;
    while (at < Length() && !IsInputPosition(at))
        ++at;
    return at;
}

int MaskedEditModel::Type(int caret, char32_t ch)
{
    if (caret < 0)
        caret = 0;
    if (caret >= Length())
        return -1;
    const Slot &here = m_slots[static_cast<std::size_t>(caret)];
    // Typing the separator oneself just moves past it. This applies to the literal directly at the
    // caret, not to one further on.
    if (here.kind == Kind::Literal && here.literal == ch)
        return caret + 1;
    const int at = NextInputPosition(caret);
    if (at >= Length())
        return -1;
    Slot &slot = m_slots[static_cast<std::size_t>(at)];
    // The test comes before the store, so a refused character leaves the old value in place. An
    // accepted one overwrites it; later slots do not shift.
    if (!fits(slot, ch))
        return -1;
    slot.value = cased(slot, ch);
    return at + 1;
}

int MaskedEditModel::Backspace(int caret)
{
    // Literals are passed over: in "##/##" a caret at 3 empties position 1 and returns 1. With no
    // input position before the caret the result is 0.
    for (int at = std::min(caret, Length()) - 1; at >= 0; --at) {
        if (IsInputPosition(at)) {
            m_slots[static_cast<std::size_t>(at)].value = 0;
            return at;
        }
    }
    return 0;
}

int MaskedEditModel::Delete(int caret)
{
    const int at = NextInputPosition(caret);
    if (at >= Length())
        return caret;
    m_slots[static_cast<std::size_t>(at)].value = 0;
    // The following characters stay in place, so the caret moves on, and repeated calls empty one
    // position after another.
    return at + 1;
}

} // namespace pm

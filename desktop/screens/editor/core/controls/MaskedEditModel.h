#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The masked-edit kit of the edit fields: what the field shows and what
// typing does, for a mask in our own syntax:
//
//   #   a digit 0-9
//   9   a digit or a blank
//   A   a letter or a digit
//   ?   a letter
//   &   any character
//   >   letters typed after it become upper case (not a position)
//   <   letters typed after it become lower case (not a position)
//   !   letters typed after it keep their case (not a position)
//   \   the character after it stands for itself
//   any other character stands for itself: shown in place and stepped over
//
// An empty input position shows the prompt symbol. Without a mask the field
// takes any text. Positions are characters of the shown text, counted from 0.
class MaskedEditModel
{
public:
    void SetMask(std::string_view mask);
    bool HasMask() const { return !m_slots.empty(); }
    void SetPromptSymbol(char32_t prompt);
    char32_t PromptSymbol() const { return m_prompt; }

    // Empties every input position, then types `text` from `position`;
    // characters that fit no position are left out. With `allowPrompt` a
    // prompt symbol in the text leaves its position empty.
    void SetInputData(std::string_view text, int position, bool allowPrompt);
    // The shown text (UTF-8): literals, typed characters and prompts.
    std::string DisplayText() const;
    // Only the typed characters, in order.
    std::string InputText() const;
    int Length() const { return static_cast<int>(m_slots.size()); }

    // Types a character at the caret: it fills the first input position at
    // or after it, or steps over a literal equal to it. The caret after it;
    // -1 when the character is refused.
    int Type(int caret, char32_t ch);
    // Empties the input position before the caret; the caret after it.
    int Backspace(int caret);
    // Empties the input position at or after the caret; the caret after it.
    int Delete(int caret);
    bool IsInputPosition(int position) const;
    // The first input position at or after `from`; Length() when none.
    int NextInputPosition(int from) const;

private:
    enum class Kind { Literal, Digit, DigitOrBlank, LetterOrDigit, Letter, Any };
    enum class Case { Keep, Upper, Lower };
    struct Slot
    {
        Kind kind = Kind::Literal;
        Case letterCase = Case::Keep;
        char32_t literal = 0;
        char32_t value = 0; // 0: empty
    };

    static bool fits(const Slot &slot, char32_t ch);
    static char32_t cased(const Slot &slot, char32_t ch);

    std::vector<Slot> m_slots;
    char32_t m_prompt = U'_';
};

// UTF-8 to code points and back; a byte that starts no character stands for
// itself.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

} // namespace pm

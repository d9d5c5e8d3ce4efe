// The format words of S7-300/400 addresses: the S5 format letters written after an item or as
// a data block item's type (MW4KT, DB1.DBW0KT, DB1.KG0) and the S7 words written after a comma
// (DB1.DBD0,REAL, MW4,S7TIME). Each word says how the item's bytes hold the value. Which words a
// driver takes, and what each makes of a tag's data type and value format, is the driver's;
// the words the MPI driver compares at an address's end are its table here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nx::protocols::s7 {

enum class FormatKind : std::uint8_t {
  Bits,         // KM
  LeftByte,     // KL
  RightByte,    // KR
  Hex,          // KH
  Fixed,        // KF, INT: a signed integer
  DoubleFixed,  // KD, DINT: a signed 32-bit integer
  Float,        // KG, REAL
  S5Time,       // KT, S7TIME: an S5 time word
  Counter,      // KC, COUNTER: three BCD digits
  Bcd,          // BCD
  UnsignedBcd,  // UBCD
};

struct FormatWord {
  std::u16string_view letters;  // "KT", "REAL"
  FormatKind kind;
  bool afterComma;  // an S7 word, written ",REAL"; else S5 letters, written "KT"
};

inline constexpr FormatWord kBitsLetters{u"KM", FormatKind::Bits, false};
inline constexpr FormatWord kLeftByteLetters{u"KL", FormatKind::LeftByte, false};
inline constexpr FormatWord kRightByteLetters{u"KR", FormatKind::RightByte, false};
inline constexpr FormatWord kHexLetters{u"KH", FormatKind::Hex, false};
inline constexpr FormatWord kFixedLetters{u"KF", FormatKind::Fixed, false};
inline constexpr FormatWord kDoubleFixedLetters{u"KD", FormatKind::DoubleFixed, false};
inline constexpr FormatWord kFloatLetters{u"KG", FormatKind::Float, false};
inline constexpr FormatWord kS5TimeLetters{u"KT", FormatKind::S5Time, false};
inline constexpr FormatWord kCounterLetters{u"KC", FormatKind::Counter, false};
inline constexpr FormatWord kIntWord{u"INT", FormatKind::Fixed, true};
inline constexpr FormatWord kDintWord{u"DINT", FormatKind::DoubleFixed, true};
inline constexpr FormatWord kRealWord{u"REAL", FormatKind::Float, true};
inline constexpr FormatWord kS7TimeWord{u"S7TIME", FormatKind::S5Time, true};
inline constexpr FormatWord kCounterWord{u"COUNTER", FormatKind::Counter, true};
inline constexpr FormatWord kBcdWord{u"BCD", FormatKind::Bcd, true};
inline constexpr FormatWord kUnsignedBcdWord{u"UBCD", FormatKind::UnsignedBcd, true};

// Every format word: the S5 letters, then the S7 words.
inline constexpr FormatWord kFormatWords[] = {
    kBitsLetters,  kLeftByteLetters, kRightByteLetters, kHexLetters,      kFixedLetters, kDoubleFixedLetters,
    kFloatLetters, kS5TimeLetters,   kCounterLetters,   kIntWord,         kDintWord,     kRealWord,
    kS7TimeWord,   kCounterWord,     kBcdWord,          kUnsignedBcdWord,
};

// The words the MPI driver takes at an address's end, in the order it compares them.
inline constexpr FormatWord kMpiFormatWords[] = {
    kFixedLetters, kIntWord,        kDintWord,    kFloatLetters, kRealWord,        kS5TimeLetters,
    kS7TimeWord,   kCounterLetters, kCounterWord, kBcdWord,      kUnsignedBcdWord,
};

// The characters of the word as written, its comma included.
constexpr std::size_t WrittenLength(const FormatWord& word) { return word.letters.size() + (word.afterComma ? 1 : 0); }

// Whether `text` ends with the word as written.
bool EndsWithWord(std::u16string_view text, const FormatWord& word);

// The first of `words` that ends `text`; nullptr for none.
const FormatWord* WordAtEnd(std::u16string_view text, std::span<const FormatWord> words);

// The word whose letters are `letters` (upper case); nullptr for none.
const FormatWord* FindFormatWord(std::u16string_view letters);

}  // namespace nx::protocols::s7

// The text cursor's suffix readers on arbitrary text: the first byte chooses the rules, the rest
// is the text (as UTF-16 code units, two bytes each). The cursor never leaves the text, a read
// that is not Read leaves nothing half-set that the caller could take, and the normal form of a
// read array suffix reads back as the same dimensions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/kit/text/text_cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  using namespace nx::kit;
  const NumberRules number{.base = (choice & 0x01) != 0 ? 16u : 10u,
                           .cap = (choice & 0x02) != 0 ? 65537u : UINT64_MAX,
                           .maxDigits = (choice & 0x04) != 0 ? 3u : 0u,
                           .lowerCaseHex = (choice & 0x08) != 0};
  const bool braces = (choice & 0x10) != 0;
  const ArrayRules array{.open = braces ? u'{' : u'[',
                         .close = braces ? u'}' : u']',
                         .blanks = (choice & 0x20) != 0,
                         .number = {.cap = 1000000},
                         .limit = 65536,
                         .openAtEnd = (choice & 0x40) != 0};
  const std::u16string input = (choice & 0x80) != 0 ? WithoutBlanks(UpperAscii(text)) : text;
  TextCursor cursor(input);
  while (!cursor.AtEnd()) {
    const std::size_t before = cursor.Position();
    if (cursor.Number(number)) continue;
    DotSuffix dot;
    if (ReadDotSuffix(cursor, number, u"HL", dot) == SuffixRead::Read) continue;
    ArrayDimensions dimensions;
    const std::size_t arrayStart = cursor.Position();
    const SuffixRead read = ReadArraySuffix(cursor, array, dimensions);
    if (read == SuffixRead::Read && !(array.openAtEnd && cursor.AtEnd())) {
      const std::u16string again =
          FormatArraySuffix(dimensions, {.blankBefore = false, .open = array.open, .close = array.close});
      TextCursor back(again);
      ArrayDimensions reread;
      if (ReadArraySuffix(back, array, reread) != SuffixRead::Read || !back.AtEnd() || reread.rows != dimensions.rows ||
          reread.columns != dimensions.columns) {
        __builtin_trap();
      }
    }
    if (read == SuffixRead::Absent && cursor.Position() != arrayStart) __builtin_trap();
    if (cursor.Position() > input.size()) __builtin_trap();
    if (cursor.Position() == before) cursor.Advance();
  }
  TextCursor keyword(input);
  keyword.TakeKeyword(u"RANDOM");
  keyword.SkipBlanks(Blanks::AnyWhiteSpace);
  if (keyword.Position() > input.size()) __builtin_trap();
  return 0;
}

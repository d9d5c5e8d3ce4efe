// The tokens of an S7 address text, read in one pass: the area letters (token 1), a data
// block's type letters before a second number (token 2), a suffix after the offset (token 3),
// the numbers, and a bit, length or array dimensions after '.', ',', '_' or in brackets.
// Blanks count nowhere. The reader decides only what the text alone tells; which row of the
// syntax the tokens name and what their numbers mean there is for the checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::s7tcp {

struct AddressTokens {
  std::u16string token1, token2, token3;  // upper case, at most 8 letters each
  std::int64_t rawNumber = -1;            // the number after the last type token: the offset
  std::int64_t offset = -1;               // the offset with a bit above 7 carried into it
  std::int64_t dataBlock = 0;             // the first number when letters follow it
  std::int64_t rawBit = -1;               // the number after '.' read as a bit or a length
  std::int64_t bit = -1;                  // the bit within the byte at `offset`
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  bool numberAfterTypeToken = false;  // a type token 2 followed a number and came before another
  bool dotted = false;                // '.' or ',' followed the offset
};

// The tokens, or nothing for a syntax error; `type` is the tag's scalar type (Default -1).
// `typeError` is set when the text asks for a type the tag does not have (a ".0" on a tag
// that is neither Default nor Boolean).
std::optional<AddressTokens> ReadAddressTokens(std::u16string_view text, DATATYPE type, bool& typeError);

}  // namespace nx::s7tcp

// The recorder address tokenizer: an address is a prefix of letters with an optional number,
// then after a period an optional suffix of letters and underscores with an optional number,
// and where the driver's forms allow, a sub-suffix after a second period, an underscore that
// joins a longer prefix ("Opmode_normal"), the group and channel of a "BJ" address ("BJ3.7")
// and a last number after a period ("LP01.SP.8", "LP01.PID.P.8"). Blanks (' ') anywhere are
// dropped first and the text is cut to the forms' number of characters (63 unless they say
// otherwise). No table is consulted here: that is the check's work (addresses.h).
#pragma once

#include <string>
#include <string_view>

#include "drivers/yokogawa/common/recorder/address_tables.h"

namespace nx::yokogawa::recorder {

inline constexpr std::size_t kPrefixCharacters = 20;
inline constexpr std::size_t kSuffixCharacters = 10;

struct AddressTokens {
  std::u16string prefix = {};
  int number = -1;  // -1: none
  std::u16string suffix = {};
  int suffixNumber = -1;
  std::u16string subSuffix = {};
  int group = -1;  // of a "BJ" address: the number before the period
  int lastNumber = -1;
};

// False for a syntax error.
bool ParseAddressTokens(std::u16string_view text, const TokenForms& forms, AddressTokens& tokens);

}  // namespace nx::yokogawa::recorder

// The example drivers' tag addresses: a holding register "R<n>" (n 0 to 65535, decimal), or
// one bit of it "R<n>.<b>" (b 0 to 15). A register reads as Word by default, and as Short,
// DWord, Long or Float (those two registers, the high word first); a bit as Boolean. The
// normal form is upper case without leading zeros.
//
// Pure: the text cursor of the kit, nothing of the framework.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::example {

struct RegisterAddress {
  std::uint16_t number = 0;
  std::optional<std::uint8_t> bit = std::nullopt;
};

// A valid address, the data type given (a code of common/values/datatype.h; the default
// type when given as DATATYPE_DEFAULT) and the access it allows; else the framework's
// address code (driver_hooks.h).
int CheckAddress(std::u16string_view text, int& dataType, int& access, RegisterAddress& address);

std::u16string NormalForm(const RegisterAddress& address);

}  // namespace nx::example

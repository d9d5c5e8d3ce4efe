// Addresses of the test driver: "R<n>" is register n (0 to 999) read in blocks of 16
// registers, "S<n>" the same register read on its own. Registers hold 16-bit Word or Short
// values.
#pragma once

#include <optional>

#include "common/values/datatype.h"
#include "platform/win/types.h"

namespace test_driver {

struct Address {
  bool blockable = true;
  WORD reg = 0;
};

enum class AddressProblem { None, Syntax, OutOfRange };

// Parses a trimmed address; `problem` tells why nothing came back.
std::optional<Address> ParseAddress(const WCHAR* text, AddressProblem& problem);

// Default becomes Word; Word and Short are accepted.
bool AcceptDataType(int& dataType);

}  // namespace test_driver

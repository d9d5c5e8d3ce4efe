#include "drivers/vallib_3/tests/test_driver/addresses.h"

#include "drivers/vallib_3/tests/test_driver/test_protocol.h"

namespace test_driver {

std::optional<Address> ParseAddress(const WCHAR* text, AddressProblem& problem) {
  problem = AddressProblem::Syntax;
  if (text == nullptr || (text[0] != u'R' && text[0] != u'S') || text[1] == 0) return std::nullopt;
  DWORD reg = 0;
  for (const WCHAR* digit = text + 1; *digit != 0; ++digit) {
    if (*digit < u'0' || *digit > u'9') return std::nullopt;
    if (reg <= kMaxRegister) reg = reg * 10 + static_cast<DWORD>(*digit - u'0');
  }
  if (reg > kMaxRegister) {
    problem = AddressProblem::OutOfRange;
    return std::nullopt;
  }
  problem = AddressProblem::None;
  return Address{.blockable = text[0] == u'R', .reg = static_cast<WORD>(reg)};
}

bool AcceptDataType(int& dataType) {
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_WORD;
  return dataType == DATATYPE_WORD || dataType == DATATYPE_SHORT;
}

}  // namespace test_driver

// Tag addresses of every access method: the check never reads outside the text, an address
// it accepts is accepted again unchanged (the normal form is stable), and the cell parsers
// take any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int method = data[0] % 5;
  const bool writeAccess = (data[1] & 1) != 0;
  std::u16string text;
  for (size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  std::u16string address;
  for (char16_t c : text) {
    if (c != 0) address.push_back(c);
  }
  nx::odbc_common::AddressRules rules{method, u"Orders", writeAccess, false};
  CString checked(address.c_str());
  int type = static_cast<int>(data[1] >> 1) % 34 - 1;
  int access = -1;
  if (nx::odbc_common::CheckAddress(rules, checked, type, access) == kAddressValid) {
    CString again = checked;
    int typeAgain = type;
    int accessAgain = access;
    if (nx::odbc_common::CheckAddress(rules, again, typeAgain, accessAgain) != kAddressValid || again != checked)
      std::abort();
  }
  (void)nx::odbc_common::ParseTableCell(address);
  (void)nx::odbc_common::ParseQueryCell(address);
  return 0;
}

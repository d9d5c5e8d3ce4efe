// Tag addresses of the advanced simulator on any text: the check never reads outside it,
// and an address it accepts is accepted again unchanged (the normal form is stable).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/dbsim/advsim/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::u16string address;
  for (size_t i = 2; i + 1 < size; i += 2) {
    const auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c != 0) address.push_back(c);
  }
  const nx::advsim::SimAddressRules rules{static_cast<DWORD>(data[0] % 2), u"Sales.2009", (data[0] & 2) != 0};
  CString checked(address.c_str());
  int type = static_cast<int>(data[1] % 34) - 1;
  int access = static_cast<int>(data[0] >> 2) % 3 - 1;
  if (nx::advsim::CheckSimAddress(rules, checked, type, access) == kAddressValid) {
    CString again = checked;
    int typeAgain = type;
    int accessAgain = access;
    if (nx::advsim::CheckSimAddress(rules, again, typeAgain, accessAgain) != kAddressValid || again != checked ||
        typeAgain != type || accessAgain != access)
      std::abort();
  }
  (void)nx::advsim::ColumnOf(address);
  (void)nx::advsim::IsMoveToAddress(address);
  return 0;
}

// The address parser on arbitrary text, against the library and the tests' MIB module: the
// first byte chooses the data type, the access and the analyst's port count, the rest is the
// address, one character a byte. A valid address's canonical text must parse again to the
// same record and text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "drivers/snmp/drv_snmp/addresses.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "drivers/vallib_3/driver_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto* const folder = [] {
    auto* made = new nx::snmp::test::SnmpTestFolder();
    nx::snmp::SetNetSnmpFolder(made->WidePath());
    return made;
  }();
  (void)folder;
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  std::u16string text;
  for (std::size_t i = 1; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  const int askedType = static_cast<int>(choice % 11) - 1;
  const int askedAccess = static_cast<int>((choice >> 4) % 3) - 1;
  const nx::snmp::AddressDevice device{.modelName = nx::snmp::kModelName, .analystPorts = 1 + (choice >> 6) * 12};
  int type = askedType;
  int access = askedAccess;
  nx::snmp::CSnmpParsedAddress record;
  if (nx::snmp::ParseSnmpAddress(device, text, type, access, record) != kAddressValid) return 0;
  const std::u16string canonical = nx::snmp::CanonicalText(record);
  type = askedType;
  access = askedAccess;
  nx::snmp::CSnmpParsedAddress again;
  if (nx::snmp::ParseSnmpAddress(device, canonical, type, access, again) != kAddressValid || !(again == record) ||
      nx::snmp::CanonicalText(again) != canonical) {
    __builtin_trap();
  }
  return 0;
}

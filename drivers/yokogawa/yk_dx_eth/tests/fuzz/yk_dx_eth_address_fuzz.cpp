// The DX driver's address check on untrusted text (recorder/tests/address_fuzz.h).
#include "drivers/yokogawa/common/recorder/tests/address_fuzz.h"
#include "drivers/yokogawa/yk_dx_eth/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa;
  return recorder::test::FuzzAddress(data, size, yk_dx_eth::kTables, yk_dx_eth::kModels);
}

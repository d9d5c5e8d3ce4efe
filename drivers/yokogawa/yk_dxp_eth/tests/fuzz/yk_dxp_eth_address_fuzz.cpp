// The DXP driver's address check on untrusted text (recorder/tests/address_fuzz.h).
#include "drivers/yokogawa/common/recorder/tests/address_fuzz.h"
#include "drivers/yokogawa/yk_dxp_eth/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa;
  return recorder::test::FuzzAddress(data, size, yk_dxp_eth::kTables, yk_dxp_eth::kModels);
}

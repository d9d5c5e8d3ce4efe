// The MW100 driver's address check on untrusted text, read as the recorder drivers' address fuzz
// reads it (recorder/tests/address_fuzz.h; the unit has one model, so the model byte is unused).
// A valid address's canonical text checks as itself, and its place in the scan tag stays inside
// its block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/tests/address_fuzz.h"
#include "drivers/yokogawa/yk_mw_eth/addresses.h"
#include "drivers/yokogawa/yk_mw_eth/tag_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa::yk_mw_eth;
  const auto asked = nx::yokogawa::recorder::test::ReadFuzzedAddress(data, size, 1);
  if (!asked) return 0;
  int type = asked->type;
  int access = asked->access;
  MwAddress address;
  if (CheckMwAddress(asked->text, type, access, address) != kAddressValid) return 0;
  const std::u16string canonical = CanonicalMwText(address);
  int againType = asked->type;
  int againAccess = asked->access;
  MwAddress again;
  if (CheckMwAddress(canonical, againType, againAccess, again) != kAddressValid ||
      CanonicalMwText(again) != canonical || againType != type || againAccess != access) {
    __builtin_trap();
  }
  CScanTag record;
  PlaceMwTag(record, address, static_cast<int>(data[0]) * 4);
  // The largest block: the measured data of 400 records.
  constexpr int kLargestBlock = (kMathRecordBase + 300) * kMeasuredRecordBytes;
  if (record.flags.blockable && (record.offset < 0 || record.offset + record.dataSize > kLargestBlock)) {
    __builtin_trap();
  }
  return 0;
}

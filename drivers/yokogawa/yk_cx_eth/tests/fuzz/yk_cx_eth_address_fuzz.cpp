// The CX driver's address check on untrusted text, read as the recorder drivers' address fuzz
// reads it (recorder/tests/address_fuzz.h). A valid address's canonical text checks as itself, and its place in the
// scan tag stays inside its block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/yokogawa/common/recorder/tests/address_fuzz.h"
#include "drivers/yokogawa/yk_cx_eth/addresses.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"
#include "drivers/yokogawa/yk_cx_eth/tag_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa::yk_cx_eth;
  const auto asked = nx::yokogawa::recorder::test::ReadFuzzedAddress(data, size, kModelCount);
  if (!asked) return 0;
  const int model = asked->model;
  const int requestedType = asked->type;
  const int requestedAccess = asked->access;
  const std::u16string& text = asked->text;
  int type = requestedType;
  int access = requestedAccess;
  CxAddress address;
  if (CheckCxAddress(model, text, type, access, address) != kAddressValid) return 0;
  const std::u16string canonical = CanonicalCxText(address);
  int againType = requestedType;
  int againAccess = requestedAccess;
  CxAddress again;
  if (CheckCxAddress(model, canonical, againType, againAccess, again) != kAddressValid ||
      CanonicalCxText(again) != canonical || againType != type || againAccess != access) {
    __builtin_trap();
  }
  CScanTag record;
  PlaceCxTag(record, address, static_cast<int>(data[0]) * 4);
  // The largest block: 60 alarm set-point records.
  constexpr int kLargestBlock = 60 * 34;
  if (record.flags.blockable && (record.offset < 0 || record.offset + record.dataSize > kLargestBlock)) {
    __builtin_trap();
  }
  // A block member's value lies inside its record.
  const int offset = CxFieldsOf(record).offset;
  if (record.flags.blockable && (offset < 0 || offset >= record.dataSize)) __builtin_trap();
  return 0;
}

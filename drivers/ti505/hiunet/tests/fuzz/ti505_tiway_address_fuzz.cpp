// Address texts, requested types, device bit orders and a channel with macros fed to the TIWAY
// address check: a valid address has a normal form that checks again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ti505/hiunet/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace {

const nx::ti505::TiwayMacroList& Macros() {
  static nx::ti505::TiwayMacroList macros;
  // Runs on the first call only, so every input that asks for macros sees the same list: read
  // macros 1, 2 and 254, and link macro 3, which is triggered by macro 1.
  static const bool filled = [] {
    macros.Commit({{.number = 1, .start = 1, .end = 64, .count = 64},
                   {.number = 2, .start = 1, .end = 256, .count = 256, .addressType = 10},
                   {.number = 254, .start = 1, .end = 32, .count = 32, .addressType = 51}},
                  {{.number = 3, .trigger = 1, .start = 1, .end = 64, .count = 64}});
    return true;
  }();
  static_cast<void>(filled);
  return macros;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Three leading bytes choose the setup and the rest is the address text. Byte 0 gives a type
  // from -1 to 32 (0 gives -1, 33 gives 32, 34 wraps to -1) and byte 1 an access from -1 to 1.
  if (size < 3) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  nx::ti505::TiwayAddressOptions options;
  options.bitOrder = data[2] & 1;
  if (data[2] & 2) options.macros = &Macros();
  std::u16string text;
  for (std::size_t i = 3; i < size; ++i) text += static_cast<char16_t>(data[i]);
  nx::ti505::_tagTIWAYADDRESS address;
  if (nx::ti505::CheckTiwayAddress(text, type, access, options, address) != kAddressValid) return 0;
  // The second check starts from the type and access the first one left and must settle on the
  // same two values, or the normal form would mean something else when checked again.
  int againType = type;
  int againAccess = access;
  nx::ti505::_tagTIWAYADDRESS again;
  if (nx::ti505::CheckTiwayAddress(nx::ti505::TiwayNormalForm(address), againType, againAccess, options, again) !=
          kAddressValid ||
      again.type != address.type || again.systemTag != address.systemTag || again.number != address.number ||
      again.bit != address.bit || again.macro != address.macro || again.mask != address.mask ||
      again.offset != address.offset || again.Elements() != address.Elements() || againType != type ||
      againAccess != access)
    std::abort();
  return 0;
}

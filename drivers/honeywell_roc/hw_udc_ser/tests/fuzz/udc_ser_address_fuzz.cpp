// The serial address analysis: the first byte gives the device's rules and the data type and
// access asked for, the rest is the address text (UTF-16 code units, two bytes each). A valid
// address keeps the limits of its area.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/values/datatype.h"
#include "drivers/honeywell_roc/hw_udc_ser/address.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace {

using namespace nx::udc_ser;

bool KeepsItsLimits(const SerialAddress& a) {
  if (a.bit > 15 || (a.bit < 0) != (a.bitMask == 0)) return false;
  if (a.isArray && (a.bit >= 0 || a.registerCount == 0 || a.registerCount > a.blockSize)) return false;
  if (a.area <= kInternalArea && a.blockSize == 0) return false;
  if (a.area >= kGroupWordArea && (a.readFunction != kReadGroup || a.wireAddress > 255 || a.isArray)) return false;
  if ((a.area == kInputCoilsArea || a.area == kInternalArea) && a.writeFunction != 0) return false;
  return a.dataType != DATATYPE_DEFAULT && a.access != kAccessDriverChooses;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const SerialRules rules{.zeroBased = (data[0] & 1) != 0,
                          .modelKnown = (data[0] & 2) != 0,
                          .outputBlock = (data[0] & 4) != 0 ? 8u : 800u,
                          .inputBlock = 8,
                          .internalBlock = (data[0] & 8) != 0 ? 1u : 125u,
                          .holdingBlock = (data[0] & 16) != 0 ? 1u : 125u};
  const int dataType = static_cast<int>(data[1] % 14) - 1;
  const int access = static_cast<int>(data[1] / 14 % 3) - 1;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const SerialAddress a = AnalyseSerialAddress(text, rules, dataType, access);
  if (a.code == kAddressValid && !KeepsItsLimits(a)) __builtin_trap();
  return 0;
}

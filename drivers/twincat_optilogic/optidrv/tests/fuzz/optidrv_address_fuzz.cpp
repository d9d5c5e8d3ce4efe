// Tag addresses of every data type and device IDs as a user or a project file gives them: a
// valid address checks again from its canonical text to the same text, row and type, and a
// valid device ID reads again from its normal form to the same address and unit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/twincat_optilogic/optidrv/addresses.h"
#include "drivers/twincat_optilogic/optidrv/device_id.h"

namespace optilogic = nx::optilogic;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int type = static_cast<int>(data[0] % 32) - 1;
  const int access = static_cast<int>(data[1] % 3) - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  if (const auto id = optilogic::ParseOptiDeviceId(text)) {
    const auto again = optilogic::ParseOptiDeviceId(optilogic::FormatOptiDeviceId(*id));
    if (!again || again->address != id->address || again->unit != id->unit) std::abort();
  }
  int typeOut = type;
  int accessOut = access;
  optilogic::OptiAddress address;
  if (optilogic::CheckOptiAddress(text, typeOut, accessOut, address) != 0) return 0;
  const std::u16string canonical = optilogic::OptiNormalForm(address);
  int again = typeOut;
  int accessAgain = accessOut;
  optilogic::OptiAddress second;
  if (optilogic::CheckOptiAddress(canonical, again, accessAgain, second) != 0 ||
      optilogic::OptiNormalForm(second) != canonical || again != typeOut || second.row != address.row ||
      second.bitMask != address.bitMask || second.index != address.index) {
    std::abort();
  }
  return 0;
}

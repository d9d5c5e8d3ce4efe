// Device IDs as a user types them: the first byte picks the model and the registry value that
// opens ENI Logix models to the full form, the rest is the text. A valid ID's normal form is
// valid again and unchanged, and its route is built from it without a logged error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/ab_pccc/cipnet/settings/device_id.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int model = (data[0] & 0x1F) % (nx::cipnet::kModelCount + 1) - 1;  // -1: no model
  const bool eniLogixPort = (data[0] & 0x80) != 0;
  std::u16string text;
  for (std::size_t i = 1; i < size; ++i) text += static_cast<char16_t>(data[i]);
  const auto normal = nx::cipnet::CheckDeviceId(text, model, eniLogixPort);
  nx::cipnet::BuildPortSegment(model, text);
  if (!normal) return 0;
  const auto again = nx::cipnet::CheckDeviceId(*normal, model, eniLogixPort);
  if (!again || *again != *normal) __builtin_trap();
  if (!nx::cipnet::BuildPortSegment(model, *normal).valid) __builtin_trap();
  return 0;
}

// The CX reply readers on untrusted replies: the first byte chooses the reader and the block's
// first number, the rest is the reply. Each reads within its block and the device's records.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/yokogawa/yk_cx_eth/replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa;
  using namespace nx::yokogawa::yk_cx_eth;
  // The first byte is needed to choose a reader; without it there is nothing to run.
  if (size < 1) return 0;
  const std::span<const std::uint8_t> reply(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  // The upper four bits give 1, 61 and so on up to 901. For example, 0x15 runs reader 5 on
  // channels 61 to 120.
  const int first = 1 + 60 * (data[0] >> 4);
  // Kept from one input to the next, so a reader also meets the ranges, loops and decimals that
  // earlier replies left behind. The default case sets it back.
  static DeviceData device;
  // Sized for the channel set-point block; the other readers get a part of it, cut to their own
  // block size, so that a write past that size is a write outside their span.
  std::vector<std::uint8_t> block(60 * kSetpointRecord);
  switch (data[0] & 0x0F) {
    case 0:
      ReadChannelInfo(text, device);
      break;
    case 1:
      ReadTags(text, device);
      break;
    case 2:
      ReadRanges(text, device);
      break;
    case 3:
      ReadUserLevel(text, device);
      ReadHostName(text, device);
      ReadSerialNumber(text, device);
      break;
    case 4:
      ReadCommData(text, data[0] >> 4, device);
      ReadLoopNumbers(text, data[0] >> 4, device, block);
      break;
    case 5:
      ReadChannelSetpoints(text, first, first + 59, device, block);
      break;
    case 6:
      ReadRampRates(text, std::span(block).subspan(0, 24));
      break;
    case 7:
      // The remainder keeps the cast to the values 0 to 2.
      ReadMeasuredData(reply, first, static_cast<DataHandling>((data[0] >> 4) % 3), device,
                       std::span(block).subspan(0, 60 * kMeasuredRecord));
      break;
    case 8:
      // The shift binds tighter than the &, so this takes bit 4 alone and family is 0 or 1.
      device.family = data[0] >> 4 & 1;
      ReadDigitalStatus(reply, device);
      break;
    case 9:
      ReadMathRanges(text, device);
      ReadInternalRanges(text, device);
      ReadLoopRanges(text, device);
      ReadExternalRanges(text, device);
      break;
    case 10:
      ReadAlarmSwitches(text, device);
      ReadInternalLoopTags(text, device);
      ReadExternalLoopTags(text, device);
      ReadRangeSource(text, device);
      break;
    case 11:
      ReadPidParameters(text, static_cast<LoopParameter>((data[0] >> 4) % 3), 1, 6, device,
                        std::span(block).subspan(0, 6 * kPidRecord));
      ReadLoopModes(text, data[0] >> 4, device, std::span(block).subspan(0, kLoopModesRecord));
      break;
    case 12:
      ReadLoopAlarmSetpoints(text, 1, 6, device, std::span(block).subspan(0, 6 * kLoopAlarmRecord));
      ReadLoopSetpoints(text, 1, 6, device, std::span(block).subspan(0, 6 * kLoopSetpointRecord));
      break;
    default:
      device = DeviceData{};
      break;
  }
  return 0;
}

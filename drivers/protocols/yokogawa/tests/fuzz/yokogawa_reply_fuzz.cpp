// Recorder replies from the wire: the first byte chooses the form whose end is looked for, the
// model code and the channels the replies may fill and their lines (a DX's or a DXP's); the whole reply then
// goes through every configuration parser and the binary data decoder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/protocols/yokogawa/recorder_configuration.h"
#include "drivers/protocols/yokogawa/recorder_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa;
  if (size < 1) return 0;
  const std::span<const std::uint8_t> reply(data + 1, size - 1);
  const auto form = static_cast<ReplyForm>(data[0] % 7);
  if (const auto end = WholeReplyLength(form, reply); end && *end > reply.size()) std::abort();
  const std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  static constexpr std::array<std::string_view, 6> kCodes{"DX100", "DX200", "MV100", "MV200", "DX1000", "DX2000"};
  static const auto config = std::make_unique<RecorderConfiguration>();
  config->highestChannel = (data[0] & 0x40) != 0 ? 60 : kHighestChannel;
  config->cutLongLines = (data[0] & 0x40) != 0;
  config->Clear(false);
  config->modelCode = (data[0] >> 2) % 7 - 1;
  config->qa = (data[0] & 0x80) != 0;
  ParseSystemConfig(text, kCodes, *config);
  ParseUserLevel(text, *config);
  ParseHostName(text, *config);
  ParseSerialNumber(text, *config);
  ParseQa(text, *config);
  ParseTagNames(text, *config);
  ParseChannelInfo(text, *config);
  ParseRanges(text, *config);
  ParseMathRanges(text, *config);
  ParseCommData(text, *config);
  ParseExternalRanges(text, *config);
  std::vector<AlarmSetpoints> setpoints;
  ParseAlarmSetpoints(text, 1, 560 % (kHighestChannel + 1), *config, setpoints);
  ReadStatusLines(text, data[0] & 1);
  BinaryData binary;
  DecodeBinaryData(reply, static_cast<DataHandling>(data[0] % 3), config->scales, binary);
  for (const DataRecord& record : binary.records) {
    if (record.channel > kHighestChannel) std::abort();
  }
  // Nothing past the ceiling was filled.
  for (int channel = config->highestChannel + 1; channel <= kHighestChannel; ++channel) {
    if (config->channels[static_cast<std::size_t>(channel)].number != kNoChannel) std::abort();
  }
  return 0;
}

// MW100 replies from the wire: the first byte chooses the form whose end is looked for, the math
// option and the data handling; the whole reply then goes through every MW100 parser and both
// binary data decoders, and no channel past its kind's numbers is filled.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "drivers/protocols/yokogawa/mw_unit.h"
#include "drivers/protocols/yokogawa/recorder_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::yokogawa;
  if (size < 1) return 0;
  const std::span<const std::uint8_t> reply(data + 1, size - 1);
  const auto form = static_cast<ReplyForm>(data[0] % 7);
  if (const auto end = WholeReplyLength(form, reply); end && *end > reply.size()) std::abort();
  const std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  static constexpr std::array<std::string_view, 1> kCodes{"MW100"};
  static const auto unit = std::make_unique<mw::MwUnit>();
  unit->Clear();
  unit->mathOption = (data[0] & 0x40) != 0;
  mw::ParseSystemConfiguration(text, kCodes, *unit);
  mw::ParseHostName(text, *unit);
  mw::ParseSerialNumber(text, *unit);
  mw::SlotModels models;
  if (mw::ParseModules(text, models)) {
    mw::TakeModules(
        models,
        [](std::string_view m) {
          return std::optional<mw::MwSlot>(mw::MwSlot{0, int(m.size() % 5)});
        },
        *unit);
  }
  mw::ParseChannelSettings(text, *unit);
  mw::ParseTags(text, *unit);
  mw::ParseRanges(text, *unit);
  mw::ParseMathRanges(text, *unit);
  mw::ParseOutputTypes(text, *unit);
  mw::ParseAlarms(text, *unit);
  mw::ParseOutputStates(text, *unit);
  const auto handling = static_cast<DataHandling>((data[0] >> 3) % 3);
  mw::DecodeData(reply, true, handling, *unit);
  mw::DecodeData(reply, false, handling, *unit);
  if (unit->hostName.size() > 64 || unit->serialNumber.size() > 64) std::abort();
  for (const auto& limits : {unit->measuring, unit->math}) {
    if (limits.high > mw::kMathChannels || (limits.low != kNoChannel && limits.low < 0)) std::abort();
  }
  if (unit->measuring.high > mw::kMeasuringChannels) std::abort();
  for (int n = 0; n <= mw::kMathChannels; ++n) {
    const auto* channel = unit->Channel(true, n);
    if (channel != nullptr && channel->number != kNoChannel && channel->number != n) std::abort();
    if (channel != nullptr && channel->tag.size() > 16) std::abort();
  }
  return 0;
}

/*
 * Reads the text listings and binary data of a unit into one MwUnit. The text parsers take a reply
 * line by line, find the channel record through MwUnit::Channel, which checks the number, and
 * write into it. They build on each other: ParseSystemConfiguration gives the math option that
 * ParseChannelSettings needs, and that one sets the channel numbers and decimal places which the
 * range parsers, ParseAlarms and DecodeData rely on. ParseOutputTypes likewise passes over
 * channels that no earlier reply has numbered. A parser that fails part way leaves the lines
 * already taken in the unit.
 */
#include "drivers/protocols/yokogawa/mw_unit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "drivers/protocols/yokogawa/recorder_replies.h"
#include "drivers/protocols/yokogawa/reply_fields.h"
#include "platform/bytes/byte_reader.h"

namespace nx::yokogawa::mw {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::size_t kShortLine = 64;
constexpr std::size_t kRangeLine = 128;
constexpr std::size_t kMathLine = 256;
constexpr std::size_t kLongLine = 1024;
constexpr std::size_t kTextLimit = 64;  // host name, serial number
constexpr std::size_t kTagCharacters = 16;
constexpr std::size_t kUnitCharacters = 6;
// Of the binary data, from the length field: the date and time, and the records of 8 bytes.
constexpr std::size_t kBodyAt = 4;
constexpr std::size_t kTimeAt = 8;
constexpr std::size_t kRecordsAt = 24;
constexpr std::size_t kRecordBytes = 8;
// The length field does not count its own two bytes, so a body with no records has length 22, not
// 24.
constexpr std::size_t kLeastLength = kRecordsAt - 2;

std::string_view TrimmedEnd(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Hands each line of the listing to `take` and stops at the first one it refuses. A callback
// therefore returns true for a line it merely passes over, and false only to fail the whole reply.
template <typename Take>
bool EachLine(std::string_view reply, std::size_t limit, Take take) {
  auto lines = ListingLines::Of(reply, limit);
  if (!lines) return false;
  std::string_view line;
  while (lines->Next(line)) {
    if (!take(line)) return false;
  }
  // Next also returns false on a fault, so the end of the lines alone does not prove a whole
  // listing.
  return !lines->Failed();
}

// With 2 places, raw 1234 becomes 12.34.
double Scaled(double raw, int places) { return raw * std::pow(10.0, -places); }

// The channel a line names after `skip` characters: "A" and a math channel, or a measuring
// channel, up to the first comma.
struct NamedChannel {
  bool math = false;
  int number = 0;
};
// With skip 2, an "A" at index 2 marks a math channel and its number starts at index 3; otherwise
// the number starts at index 2 itself.
std::optional<NamedChannel> ChannelAt(std::string_view line, std::size_t skip) {
  if (line.size() <= skip) return std::nullopt;
  const bool math = line[skip] == 'A';
  const auto number = LeadingNumber(line, skip + (math ? 1 : 0));
  if (!number) return std::nullopt;
  return NamedChannel{math, *number};
}

// Infinity at both ends marks a scale that could not be read, or that the channel does not have.
void InfiniteScale(MwChannel& channel) { channel.lowScale = channel.highScale = kInfinity; }

}  // namespace

// The arrays are one longer than the channel count so that the number is the index. Element 0 is
// not handed out: 60 gives the last measuring channel, 0 and 61 give null.
MwChannel* MwUnit::Channel(bool mathChannel, int number) {
  if (number < 1 || number > (mathChannel ? kMathChannels : kMeasuringChannels)) return nullptr;
  return mathChannel ? &mathChannels[static_cast<std::size_t>(number)] : &channels[static_cast<std::size_t>(number)];
}

const MwChannel* MwUnit::Channel(bool mathChannel, int number) const {
  // The cast lets both overloads share one bounds check; the other overload changes nothing in the
  // unit.
  return const_cast<MwUnit*>(this)->Channel(mathChannel, number);
}

const MwChannel* MwUnit::Configured(bool mathChannel, int number) const {
  const MwChannel* channel = Channel(mathChannel, number);
  // A record counts as configured once a parser has stored its own number in it; until then it
  // holds kNoChannel.
  return channel != nullptr && channel->number == number && !channel->skipped ? channel : nullptr;
}

void MwUnit::Clear() {
  // The reply is moved out first because the assignment below resets every member.
  std::string kept = std::move(commandReply);
  *this = {};
  commandReply = std::move(kept);
}

bool ParseModules(std::string_view reply, SlotModels& models) {
  models = {};
  int slot = -1;
  return EachLine(reply, kShortLine, [&](std::string_view line) {
    // The slot carries over: a line that does not begin with a digit belongs to the slot named
    // last, and -1 means none was named yet.
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') slot = line[0] - '0';
    const std::size_t at = line.find(" S=");
    if (at == std::string_view::npos) return false;
    // Without a blank after the model, the length computed from npos is still past the end, so
    // substr takes the rest of the line.
    const std::string_view model = line.substr(at + 3, line.find(' ', at + 3) - (at + 3));
    // Digits 6 to 9 name no slot; such a line is dropped without failing the reply.
    if (slot >= 0 && slot < kSlots) models[static_cast<std::size_t>(slot)] = model;
    return true;
  });
}

// The whole configuration is parsed into a temporary and just two values are copied, so a failed
// parse leaves the unit as it was.
bool ParseSystemConfiguration(std::string_view reply, std::span<const std::string_view> modelCodes, MwUnit& unit) {
  auto config = std::make_unique<RecorderConfiguration>();
  if (!ParseSystemConfig(reply, modelCodes, *config)) return false;
  unit.modelIndex = config->modelCode;
  unit.mathOption = config->mathOption;
  return true;
}

bool ParseHostName(std::string_view reply, MwUnit& unit) {
  bool any = false;
  bool ended = false;
  const bool parsed = EachLine(reply, kLongLine, [&](std::string_view line) {
    // Later lines are passed over with true, since false would make EachLine report the reply as
    // bad.
    if (ended) return true;
    any = true;
    const std::string_view rest = line.size() > 2 ? line.substr(2) : std::string_view{};
    unit.hostName = TrimmedEnd(rest.substr(0, rest.find(','))).substr(0, kTextLimit);
    ended = rest.empty();
    return true;
  });
  if (!parsed || !any) return false;
  // Set only after the whole listing was read. The name itself may have changed even when the
  // parse failed, so callers go by this flag.
  unit.hostNameKnown = true;
  return true;
}

bool ParseSerialNumber(std::string_view reply, MwUnit& unit) {
  ListingLines lines = ListingLines::Plain(reply, kLongLine);
  bool found = false;
  std::string_view line;
  while (lines.Next(line)) {
    const auto fields = Fields(line.size() > 2 ? line.substr(2) : std::string_view{});
    // A line with fewer than three fields ends the reading but is no failure if a serial number
    // was found before it.
    if (fields.size() < 3) break;
    unit.serialNumber = fields[2].substr(0, kTextLimit);
    found = true;
  }
  // Unlike the host name's flag, this one is also cleared when nothing was found.
  unit.serialKnown = found;
  return found;
}

// A line holds the slot digit at index 0 and one state character per channel from index 2. In slot
// 1 the character at index 4 (k = 2) belongs to channel 13.
bool ParseOutputStates(std::string_view reply, MwUnit& unit) {
  return EachLine(reply, kShortLine, [&](std::string_view line) {
    if (line.size() < 2 || line[0] < '0' || line[0] >= '0' + kSlots) return true;
    const int slot = line[0] - '0';
    for (int k = 0; k < kChannelsPerSlot && static_cast<std::size_t>(2 + k) < line.size(); ++k) {
      const char state = line[static_cast<std::size_t>(2 + k)];
      // Slot 0 to 5 and k 0 to 9 give numbers 1 to 60, so the pointer is not null here.
      MwChannel& channel = *unit.Channel(false, slot * kChannelsPerSlot + k + 1);
      channel.outputState = state == '1' ? 1 : state == '0' ? 0 : -1;
      // An unknown state does not number the channel, so this reply alone does not make it
      // configured.
      if (channel.outputState < 0) continue;
      channel.number = slot * kChannelsPerSlot + k + 1;
      // An on/off output spans 0 to 1 with no decimals.
      channel.lowScale = 0;
      channel.highScale = 1;
      channel.places = 0;
    }
    return true;
  });
}

// Lines have fixed columns: status at 0, channel from 2, unit at 6 to 11, a comma at 12 and the
// decimal places at 13 and 14, as "+2" or "-0". A line that breaks this layout fails the reply,
// while a number outside the unit's channels is just passed over.
bool ParseChannelSettings(std::string_view reply, MwUnit& unit) {
  if (!unit.mathOption) unit.math = {.high = 0, .low = 0};
  return EachLine(reply, kShortLine, [&](std::string_view line) {
    if (line.size() < 3) return false;
    const bool math = line[2] == 'A';
    const std::size_t unitAt = 6;
    const auto number = IntOf(line.substr(math ? 3 : 2, 3));
    if (!number || line.size() < unitAt + kUnitCharacters + 3 || line[unitAt + kUnitCharacters] != ',') return false;
    const std::string_view places = line.substr(unitAt + kUnitCharacters + 1, 2);
    int decimals = 0;
    if (places == "-0") {
      decimals = 0;
    } else if (places[0] == '+' && places[1] >= '0' && places[1] <= '4') {
      decimals = places[1] - '0';
    } else {
      return false;
    }
    MwChannel* channel = unit.Channel(math, *number);
    if (channel == nullptr) return true;
    channel->number = *number;
    channel->status = std::string(1, line[0]);
    channel->skipped = line.starts_with("S ");
    channel->unit = TrimmedEnd(line.substr(unitAt, kUnitCharacters));
    channel->places = decimals;
    // Skipped channels stay out of the limits, though their records are filled in.
    if (!channel->skipped) (math ? unit.math : unit.measuring).Note(*number);
    return true;
  });
}

bool ParseTags(std::string_view reply, MwUnit& unit) {
  return EachLine(reply, kShortLine, [&](std::string_view line) {
    const auto named = ChannelAt(line, 2);
    MwChannel* channel = named ? unit.Channel(named->math, named->number) : nullptr;
    if (channel == nullptr) return true;
    // A tag line numbers the channel too, even when no settings line did.
    channel->number = named->number;
    char name[16];
    // The default tag pads the number to three digits: channel 7 becomes CH007.
    std::snprintf(name, sizeof name, "CH%.3d", named->number);
    channel->tag = name;
    const std::size_t comma = line.find(',');
    const std::string_view given = comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
    // A text of blanks only (15 or more of them first) leaves the default.
    if (!given.empty() && given.substr(0, 15).find_first_not_of(' ') != std::string_view::npos) {
      channel->tag = TrimmedEnd(given.substr(0, kTagCharacters));
    }
    return true;
  });
}

// The type field decides where the scale stands. Direct inputs use the three fields after a SCALE
// word if there is one, else their plain range; computed types have it at a fixed position. A
// scale that cannot be read becomes infinite instead of failing the reply.
bool ParseRanges(std::string_view reply, MwUnit& unit) {
  return EachLine(reply, kRangeLine, [&](std::string_view line) {
    const auto number = LeadingNumber(line, 2);
    MwChannel* channel = number ? unit.Channel(false, *number) : nullptr;
    if (channel == nullptr || channel->number != *number) return true;
    const auto fields = Fields(line.substr(2));
    const std::string_view type = fields.size() > 1 ? Trimmed(fields[1]) : std::string_view{};
    // F1, F2, ... are the fields after the type.
    const auto field = [&](std::size_t n) { return n + 1 < fields.size() ? DoubleOf(fields[n + 1]) : std::nullopt; };
    // A log range leaves the channel's scale as it was.
    if (EqualsIgnoringCase(type, "Log")) return true;
    for (const std::string_view plain : {"Volt", "TC", "RTD", "DI"}) {
      if (!EqualsIgnoringCase(type, plain)) continue;
      const auto scale = std::find_if(fields.begin(), fields.end(),
                                      [](std::string_view f) { return f.find("SCALE") != std::string_view::npos; });
      if (scale != fields.end()) {
        const auto at = static_cast<std::size_t>(scale - fields.begin()) + 1;
        const auto low = at < fields.size() ? DoubleOf(fields[at]) : std::nullopt;
        const auto high = at + 1 < fields.size() ? DoubleOf(fields[at + 1]) : std::nullopt;
        const auto places = at + 2 < fields.size() ? IntOf(fields[at + 2]) : std::nullopt;
        if (!low || !high || !places || *places < 0 || *places > 4) return InfiniteScale(*channel), true;
        // These places replace those from the channel settings, and later alarm setpoints and data
        // values are scaled by them. Low 0, high 1000 and places 1 give 0 to 100.
        channel->places = *places;
        channel->lowScale = Scaled(*low, *places);
        channel->highScale = Scaled(*high, *places);
        return true;
      }
      // Without a SCALE field the range limits are taken as written, with no shift by the decimal
      // places.
      const auto low = field(2), high = field(3);
      if (!low || !high) return InfiniteScale(*channel), true;
      channel->lowScale = *low;
      channel->highScale = *high;
      return true;
    }
    // The number beside each name is the position of the low limit counted as in `field`; the high
    // limit follows it. For "Scale" that is fields[6] and fields[7].
    for (const auto& [name, at] : {std::pair{"Scale", 5}, {"DELTA", 3}, {"SQRT", 4}}) {
      if (!EqualsIgnoringCase(type, name)) continue;
      const auto low = field(static_cast<std::size_t>(at)), high = field(static_cast<std::size_t>(at) + 1);
      if (!low || !high) return InfiniteScale(*channel), true;
      // The unshifted integers are kept beside the scaled limits.
      channel->rawLow = *low;
      channel->rawHigh = *high;
      channel->lowScale = Scaled(*low, channel->places);
      channel->highScale = Scaled(*high, channel->places);
      return true;
    }
    InfiniteScale(*channel);
    return true;
  });
}

bool ParseMathRanges(std::string_view reply, MwUnit& unit) {
  return EachLine(reply, kMathLine, [&](std::string_view line) {
    const auto named = ChannelAt(line, 2);
    // The number is looked up among the math channels whether or not the line has the "A".
    MwChannel* channel = named ? unit.Channel(true, named->number) : nullptr;
    if (channel == nullptr || channel->number != named->number) return true;
    const auto fields = Fields(line.substr(2));
    const std::string_view state = fields.size() > 1 ? Trimmed(fields[1]) : std::string_view{};
    if (EqualsIgnoringCase(state, "OFF")) return InfiniteScale(*channel), true;
    // F1 the expression, F2 and F3 the scale.
    const auto low = fields.size() > 3 ? DoubleOf(fields[3]) : std::nullopt;
    const auto high = fields.size() > 4 ? DoubleOf(fields[4]) : std::nullopt;
    if (!low || !high) return InfiniteScale(*channel), true;
    channel->lowScale = Scaled(*low, channel->places);
    channel->highScale = Scaled(*high, channel->places);
    // A line of exactly six fields drops the unit text, so the channel settings have to be read
    // before this reply or they would put it back.
    if (fields.size() == 6) channel->unit.clear();
    return true;
  });
}

bool ParseOutputTypes(std::string_view reply, MwUnit& unit) {
  return EachLine(reply, kMathLine, [&](std::string_view line) {
    const auto number = LeadingNumber(line, 2);
    MwChannel* channel = number ? unit.Channel(false, *number) : nullptr;
    if (channel == nullptr || channel->number != *number) return true;
    const auto fields = Fields(line.substr(2));
    const std::string_view type = fields.size() > 1 ? Trimmed(fields[1]) : std::string_view{};
    channel->analogOutput = EqualsIgnoringCase(type, "AO");
    channel->pulseWidth = EqualsIgnoringCase(type, "PWM");
    // This overwrites the earlier skip mark both ways: a channel that is neither AO nor PWM is no
    // longer returned by Configured.
    channel->skipped = !channel->analogOutput && !channel->pulseWidth;
    if (channel->analogOutput) {
      // Output scales are fixed by the type and not read from the line.
      channel->lowScale = -10000;
      channel->highScale = 10000;
    } else if (channel->pulseWidth) {
      channel->lowScale = 0;
      channel->highScale = 100;
    }
    return true;
  });
}

bool ParseAlarms(std::string_view reply, MwUnit& unit) {
  // A type's position is the number stored in alarmTypes, so the order matters. The comparison is
  // case-sensitive because "R" and "r" are separate types; an unlisted text is stored as -1.
  static constexpr std::string_view kTypes[] = {"OFF", "H", "L", "R", "r", "T", "t"};
  return EachLine(reply, kShortLine, [&](std::string_view line) {
    const auto named = ChannelAt(line, 2);
    MwChannel* channel = named ? unit.Channel(named->math, named->number) : nullptr;
    if (channel == nullptr) return true;
    const auto fields = Fields(line.substr(2));
    if (fields.size() < 3 || fields[1].size() != 1 || fields[1][0] < '1' || fields[1][0] > '4') return true;
    // Alarm levels 1 to 4 become indexes 0 to 3.
    const auto index = static_cast<std::size_t>(fields[1][0] - '1');
    const std::string_view type = fields[2];
    const auto found = std::ranges::find(kTypes, type);
    channel->alarmTexts[index] = type.substr(0, 3);
    channel->alarmTypes[index] = found == std::end(kTypes) ? -1 : static_cast<int>(found - std::begin(kTypes));
    const auto setpoint = fields.size() > 3 ? DoubleOf(fields[3]) : std::nullopt;
    // An alarm that is off, or whose setpoint cannot be read, gets infinity. Otherwise 250 with 1
    // decimal place becomes 25.
    channel->setpoints[index] =
        found == std::begin(kTypes) || !setpoint ? kInfinity : Scaled(*setpoint, channel->places);
    return true;
  });
}

// All length checks come before the first write, so a refused reply leaves the unit unchanged.
bool DecodeData(std::span<const std::uint8_t> reply, bool measured, DataHandling handling, MwUnit& unit) {
  if (reply.size() < kBodyAt + kRecordsAt) return false;
  const std::span<const std::uint8_t> body = reply.subspan(kBodyAt);
  std::uint16_t length = 0;
  bytes::ByteReader(body).u16le(length);
  // A length short of the date and time, or past the reply, is refused.
  if (length < kLeastLength || std::size_t{length} + 2 > body.size()) return false;
  // Measured data must hold whole records: length 38 is 22 plus two records of 8. For the output
  // data a partial tail is left unread by the loop instead.
  if (measured && (length - kLeastLength) % kRecordBytes != 0) return false;
  unit.time = {body[kTimeAt],     body[kTimeAt + 1], body[kTimeAt + 2],
               body[kTimeAt + 3], body[kTimeAt + 4], body[kTimeAt + 5]};
  bool math = false;
  for (std::size_t at = kRecordsAt; at + kRecordBytes <= std::size_t{length} + 2; at += kRecordBytes) {
    bytes::ByteReader record(body.subspan(at, kRecordBytes));
    std::uint16_t channelField = 0;
    std::uint8_t first = 0, second = 0;
    std::int32_t raw = 0;
    // The && chain reads the fields in order; 2 + 1 + 1 + 4 bytes use up the 8-byte record
    // exactly.
    record.u16le(channelField) && record.u8(first) && record.u8(second) && record.i32le(raw);
    int number = channelField;
    // From the first math channel on, every record is a math channel's.
    if (measured && number > kMathRecordOffset) math = true;
    // In measured data 101 becomes math channel 1. In output data `math` stays false, so a number
    // above 60 finds no channel and is passed over.
    if (math && number > kMathRecordOffset) number -= kMathRecordOffset;
    MwChannel* channel = unit.Channel(math, number);
    if (channel == nullptr) continue;
    if (measured) channel->alarmBytes = {first, second};
    ChannelScale scale;
    // The places count decimals, so the power of ten is their negative: raw 1234 with 2 places
    // gives 12.34.
    scale.exponent = -channel->places;
    channel->value = ScaleValue(raw, true, handling, scale);
  }
  return true;
}

}  // namespace nx::yokogawa::mw

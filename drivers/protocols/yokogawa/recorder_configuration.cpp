/*
 * Reads the configuration replies into one shared RecorderConfiguration. Apart from the system
 * configuration, replies are walked by EachLine, whose callback returns true to accept or skip a
 * line and false to fail the reply; what earlier lines stored stays stored. The order of calls
 * matters. The model code decides columns and channel ranges, tag names and channel information
 * make channels known, and channel information gives the decimal exponents that the range parsers
 * apply. Alarm setpoints come last, since they need both the exponents and the log state.
 */
#include "drivers/protocols/yokogawa/recorder_configuration.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "drivers/protocols/yokogawa/recorder_replies.h"
#include "drivers/protocols/yokogawa/reply_fields.h"

namespace nx::yokogawa {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Used where long lines are not cut: a longer line then fails the system configuration.
constexpr std::size_t kConfigurationLineLimit = 2048;
// The lines the DXP's replies keep: the system configuration's, and the other replies' by kind.
constexpr std::size_t kCutConfigurationLine = 63;
constexpr std::size_t kShortLine = 64;   // setpoints, channel information, tags, data, level
constexpr std::size_t kRangeLine = 128;  // ranges
constexpr std::size_t kMathLine = 256;   // math ranges
constexpr std::size_t kLongLine = 1024;  // host name, serial number, log scale

// A listing's lines, each handed to `take`, which may fail the reply; where the configuration
// cuts long lines, at `cutAt` characters.
template <typename Take>
bool EachLine(std::string_view reply, const RecorderConfiguration& config, std::size_t cutAt, Take take) {
  // `cutAt` counts only when lines are cut; otherwise the listing's default limit applies and a
  // longer line fails the reply.
  auto lines = config.cutLongLines ? ListingLines::Of(reply, cutAt, LongLines::Cut) : ListingLines::Of(reply);
  if (!lines) return false;
  std::string_view line;
  while (lines->Next(line)) {
    if (!take(line)) return false;
  }
  // Next returns false both at the end and on a bad line, and only Failed tells the two apart.
  return !lines->Failed();
}

// A raw 125 with exponent -1 gives 12.5.
double Scaled(double raw, int exponent) { return raw * std::pow(10.0, exponent); }

// What a log range's name implies: the exponent for its range ends and alarm setpoints, and the
// raw exponent and multiplier handed on in the channel's log scale.
struct LogRange {
  std::string_view name;
  int setpointExponent;
  int rawExponent;
  int multiplier;
};
constexpr LogRange kLogRanges[] = {{"20mV", -2, -3, 5}, {"60mV", -2, -3, 1}, {"200mV", -3, -4, 3}, {"2V", -3, -4, 1},
                                   {"6V", -1, -2, 1},   {"20V", -2, -3, 3},  {"50V", -2, -3, 1}};

// Infinity at both ends marks a channel whose scale could not be read or is off. The raw span is
// left as it was.
void InfiniteScale(ChannelRecord& record) { record.lowScale = record.highScale = kInfinity; }

// A log range's decade, truncated: a power of ten a double holds; nothing beyond.
std::optional<int> DecadeOf(std::optional<double> exponent) {
  constexpr double kLargestDecade = 308;
  // The comparison is negated so that NaN, which compares false, is refused too. This keeps the
  // cast to int within range; 2.9 becomes 2 and -2.9 becomes -2.
  if (!exponent || !(std::fabs(*exponent) <= kLargestDecade)) return std::nullopt;
  return static_cast<int>(*exponent);
}

// A range line's scale: the fields after the channel, the type first.
void TakeRange(const std::vector<std::string_view>& fields, int channel, RecorderConfiguration& config) {
  // The channel indexes both tables without a check here; ParseRanges has already passed it
  // through Known.
  ChannelRecord& record = config.channels[static_cast<std::size_t>(channel)];
  ChannelScale& scale = config.scales[static_cast<std::size_t>(channel)];
  // Cleared before any early return, so a channel that has left a log range does not keep scaling
  // its setpoints with the log exponent.
  scale.logScale = false;
  const std::string_view type = Trimmed(fields.size() > 1 ? fields[1] : std::string_view{});
  // Positions count from the type at 0, so field(2) is fields[3]. A missing field gives nothing
  // instead of reading past the end.
  const auto field = [&](std::size_t n) { return n + 1 < fields.size() ? DoubleOf(fields[n + 1]) : std::nullopt; };
  // The fields of the raw low and high values by input type.
  std::size_t low = 0;
  // Each type maps to the position of its low value, with the high value right after it. For
  // "Scale" these are field(5) and field(6), which are fields[6] and fields[7].
  for (const auto& [name, at] :
       {std::pair{"Volt", 2}, {"TC", 2}, {"RTD", 2}, {"DI", 2}, {"Scale", 5}, {"DELTA", 3}, {"SQRT", 4}}) {
    if (EqualsIgnoringCase(type, name)) low = static_cast<std::size_t>(at);
  }
  // Position 0 is the type itself, so 0 can mean that no linear type matched.
  if (low != 0) {
    const auto rawLow = field(low), rawHigh = field(low + 1);
    if (!rawLow || !rawHigh) return InfiniteScale(record);
    record.rawLow = *rawLow;
    record.rawHigh = *rawHigh;
    // Needs the exponent from ParseChannelInfo: with two decimal places, raw -200 and 200 become
    // -2 and 2.
    record.lowScale = Scaled(*rawLow, scale.exponent);
    record.highScale = Scaled(*rawHigh, scale.exponent);
    return;
  }
  if (!EqualsIgnoringCase(type, "Log")) return InfiniteScale(record);
  const std::string_view rangeName = fields.size() > 2 ? Trimmed(fields[2]) : std::string_view{};
  const auto range = std::ranges::find(kLogRanges, rangeName, &LogRange::name);
  const auto rawLow = field(2), rawHigh = field(3);
  const std::optional<int> lowExponent = DecadeOf(field(4));
  // Checked before anything of the log scale is stored, so an unknown range name or a missing
  // number leaves the channel linear with an infinite scale.
  if (range == std::end(kLogRanges) || !rawLow || !rawHigh || !lowExponent) return InfiniteScale(record);
  // A high decade that is none leaves the high scale unbounded.
  const std::optional<int> highExponent = DecadeOf(field(5));
  scale.logScale = true;
  scale.setpointExponent = range->setpointExponent;
  // The raw ends are stored already scaled: in the "2V" range, with exponent -3, a raw 2000 is
  // kept as 2. Without a high decade, highExponent is 0 here and only the record's infinite high
  // scale shows that it is missing.
  scale.log = {.rawExponent = range->rawExponent,
               .multiplier = range->multiplier,
               .rawLow = Scaled(*rawLow, range->setpointExponent),
               .rawHigh = Scaled(*rawHigh, range->setpointExponent),
               .lowExponent = *lowExponent,
               .highExponent = highExponent.value_or(0)};
  record.rawLow = scale.log.rawLow;
  record.rawHigh = scale.log.rawHigh;
  // Decades of -3 and 2 give a scale from 0.001 to 100.
  record.lowScale = std::pow(10.0, scale.log.lowExponent);
  record.highScale = highExponent ? std::pow(10.0, scale.log.highExponent) : kInfinity;
}

bool InRange(int channel, int low, int high) { return channel >= low && channel <= high; }

}  // namespace

// The first channel noted sets both ends, because kNoChannel would otherwise stay the lowest
// value.
void ChannelLimits::Note(int channel) {
  if (high == kNoChannel || channel > high) high = channel;
  if (low == kNoChannel || channel < low) low = channel;
}

bool RecorderConfiguration::Known(int channel) const {
  // The bounds are tested first, so any number may be passed in. A fresh record holds kNoChannel
  // and matches no index.
  return channel >= 0 && channel <= kHighestChannel && channels[static_cast<std::size_t>(channel)].number == channel;
}

void RecorderConfiguration::Clear(bool keepOptions) {
  // The values to keep are copied out first, because the assignment below resets the whole
  // structure, including these members.
  const bool keptMath = keepOptions && mathOption;
  const bool keptQa = keepOptions && qa;
  const int ceiling = highestChannel;
  const bool cut = cutLongLines;
  *this = {};
  highestChannel = ceiling;
  cutLongLines = cut;
  mathOption = keptMath;
  qa = keptQa;
}

bool ParseSystemConfig(std::string_view reply, std::span<const std::string_view> modelCodes,
                       RecorderConfiguration& config) {
  // Only a "MATH" line sets the option, so an earlier reply's value must not linger.
  config.mathOption = false;
  // This reply is read from its first character, without the "EA" line the other replies open
  // with.
  ListingLines lines = config.cutLongLines ? ListingLines::Plain(reply, kCutConfigurationLine, LongLines::Cut)
                                           : ListingLines::Plain(reply, kConfigurationLineLimit);
  int section = 0;
  std::string_view line;
  while (lines.Next(line)) {
    // A line ending in a colon opens a section. An unknown heading gives section 0, whose lines
    // are skipped; those under "OPTION:" and "VERSION:" are passed over as well.
    if (line.ends_with(':')) {
      if (line == "END:") return true;
      section = line == "MODEL:" ? 1 : line == "CH:" ? 2 : line == "OPTION:" ? 3 : line == "VERSION:" ? 4 : 0;
    } else if (section == 1) {
      const auto code = std::ranges::find(modelCodes, line);
      // The code is the name's position in `modelCodes`, so that list must keep the order of the
      // ModelCode values. A name not in it gives -1.
      config.modelCode = code == modelCodes.end() ? -1 : static_cast<int>(code - modelCodes.begin());
    } else if (section == 2 && line.find("MATH") != std::string_view::npos) {
      config.mathOption = true;
    }
  }
  return !lines.Failed();
}

bool ParseUserLevel(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kShortLine, [&](std::string_view line) {
    // The third character decides the level; a short line or another letter gives -1, level
    // unknown.
    config.loginLevel = line.size() > 2 && line[2] == 'A' ? 1 : line.size() > 2 && line[2] == 'U' ? 0 : -1;
    return true;
  });
}

bool ParseHostName(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kLongLine, [&](std::string_view line) {
    if (line.size() < 2) return true;
    std::string_view name = line.substr(2);
    // The large models give the name as the whole rest of the line, which may itself hold commas.
    // On the others it is the fourth field, so a rest of "a,b,c,NAME" gives "NAME".
    if (!config.Large()) {
      const auto fields = Fields(name);
      name = fields.size() > 3 ? fields[3] : std::string_view{};
    }
    const std::size_t end = name.find_last_not_of(config.Large() ? " ," : " ");
    // A name of nothing but padding becomes empty and is marked not valid.
    name = end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
    config.hostName = name;
    config.hostNameValid = !name.empty();
    return true;
  });
}

bool ParseSerialNumber(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kLongLine, [&](std::string_view line) {
    const auto fields = Fields(line.size() > 2 ? line.substr(2) : std::string_view{});
    config.serialNumber = fields.size() > 2 ? fields[2] : std::string_view{};
    config.serialValid = true;
    return true;
  });
}

bool ParseQa(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kLongLine, [&](std::string_view line) {
    const std::string_view head = line.substr(0, line.find(','));
    // The flag lets ParseRanges take log ranges, so this reply has to be read before the ranges.
    config.qa = head == "QA2" || head == "QA3";
    return true;
  });
}

bool ParseTagNames(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kShortLine, [&](std::string_view line) {
    const auto channel = LeadingNumber(line, 2);
    // A line without a usable channel is skipped and does not fail the reply.
    if (!channel || !config.Takes(*channel)) return true;
    bool external = false;
    // Channels up to 60 are taken for any model; above that the model decides. The DX2000 has math
    // at 101 to 160 and expandable inputs at 201 to 440, the DX1000 has math only, and other
    // models treat 101 to 270 as expandable inputs. Channel 70 is skipped on all of them.
    if (*channel > 60) {
      const bool math = InRange(*channel, 101, 160);
      if (config.modelCode == kCodeDx2000) {
        external = InRange(*channel, 201, 440);
        if (!math && !external) return true;
      } else if (config.modelCode == kCodeDx1000) {
        if (!math) return true;
      } else {
        if (!InRange(*channel, 101, 270)) return true;
        external = true;
      }
    }
    if (external) config.expandable = true;
    ChannelRecord& record = config.channels[static_cast<std::size_t>(*channel)];
    // Storing the number is what makes the channel known to the later parsers.
    record.number = *channel;
    char name[16];
    // The default tag, "CH07" for channel 7, stays when the line gives no name.
    std::snprintf(name, sizeof name, "CH%.2d", *channel);
    record.tag = name;
    const std::size_t comma = line.find(',');
    const std::string_view given =
        comma == std::string_view::npos ? std::string_view{} : Trimmed(line.substr(comma + 1));
    if (!given.empty()) record.tag = given.substr(0, 16);
    return true;
  });
}

bool ParseChannelInfo(std::string_view reply, RecorderConfiguration& config) {
  // Without the math option the math limits read 0 to 0 and not kNoChannel.
  if (!config.mathOption) config.math = {.high = 0, .low = 0};
  return EachLine(reply, config, kShortLine, [&](std::string_view line) {
    // The line has fixed columns: status at 0, channel from 2, unit at 5 to 10, a comma at 11 and
    // the decimal places from 12. The length test must precede the indexing below.
    if (line.size() < 12) return false;
    // Large models have three channel digits from column 2, the others two from column 3, or a
    // single one at column 4 after an "A".
    std::optional<int> channel = config.Large()   ? IntOf(line.substr(2, 3))
                                 : line[3] == 'A' ? IntOf(line.substr(4, 1))
                                                  : IntOf(line.substr(3, 2));
    if (!channel || *channel < 0 || *channel > kHighestChannel || line[11] != ',') return false;
    const auto places = IntOf(line.substr(12));
    if (!places || *places < 0 || *places > 4) return false;
    // Tested after the format checks, so a malformed line fails the reply even for a channel that
    // would be skipped.
    if (!config.Takes(*channel)) return true;
    ChannelRecord& record = config.channels[static_cast<std::size_t>(*channel)];
    record.number = *channel;
    // Math channels start at 101 on the large models and at 31 on the others.
    const bool math = *channel >= (config.Large() ? 101 : 31);
    (math ? config.math : config.measuring).Note(*channel);
    record.status = line.substr(0, 1);
    record.unit = Trimmed(line.substr(5, 6));
    // Two decimal places are kept as exponent -2, so a raw 1250 reads as 12.5.
    config.scales[static_cast<std::size_t>(*channel)].exponent = -*places;
    return true;
  });
}

bool ParseRanges(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kRangeLine, [&](std::string_view line) {
    if (!line.starts_with("SR")) return true;
    const auto channel = LeadingNumber(line, 2);
    // Only measuring channels that are already known get a range; TakeRange relies on this for its
    // indexing.
    if (!channel || *channel > 60 || !config.Known(*channel)) return true;
    const auto fields = Fields(line);
    // Without the "QA" flag a log range is passed over, and the channel keeps the scale it had.
    if (fields.size() > 1 && EqualsIgnoringCase(Trimmed(fields[1]), "Log") && !config.qa) return true;
    TakeRange(fields, *channel, config);
    return true;
  });
}

bool ParseMathRanges(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kMathLine, [&](std::string_view line) {
    if (!line.starts_with("SO") || line.size() < 3) return true;
    // The number starts at the third character, or at the fourth when a letter stands before it.
    const auto channel = LeadingNumber(line, std::isdigit(static_cast<unsigned char>(line[2])) != 0 ? 2 : 3);
    if (!channel) return true;
    // The channels accepted as math differ by model: 101 to 124 on the DX1000, 101 to 160 on the
    // DX2000, and up to 60 on the rest.
    const bool accepted = config.modelCode == kCodeDx1000   ? InRange(*channel, 101, 124)
                          : config.modelCode == kCodeDx2000 ? InRange(*channel, 101, 160)
                                                            : *channel <= 60;
    if (!accepted || !config.Known(*channel)) return true;
    ChannelRecord& record = config.channels[static_cast<std::size_t>(*channel)];
    const auto fields = Fields(line);
    // The comma expression sets the infinite scale and still returns true, so a channel that is
    // off does not fail the reply.
    if (fields.size() < 2 || EqualsIgnoringCase(Trimmed(fields[1]), "OFF")) return InfiniteScale(record), true;
    const auto low = fields.size() > 3 ? DoubleOf(fields[3]) : std::nullopt;
    const auto high = fields.size() > 4 ? DoubleOf(fields[4]) : std::nullopt;
    if (!low || !high) return InfiniteScale(record), true;
    // The exponent comes from ParseChannelInfo; only the scale is set here, not the raw span.
    const int exponent = config.scales[static_cast<std::size_t>(*channel)].exponent;
    record.lowScale = Scaled(*low, exponent);
    record.highScale = Scaled(*high, exponent);
    return true;
  });
}

bool ParseCommData(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kShortLine, [&](std::string_view line) {
    if (!line.starts_with("CM")) return true;
    const auto number = LeadingNumber(line, 3);
    const std::size_t comma = line.find(',');
    if (!number || comma == std::string_view::npos) return true;
    // Communication data share the numbering of the math channels: number 5 goes to slot 105 on a
    // large model and to slot 35 on the others.
    const int slot = *number + (config.Large() ? 100 : 30);
    // The slot must fit the table and also stay within the highest channel: with a ceiling of 60,
    // number 31 on a small model would be slot 61 and is dropped.
    if (slot < 0 || slot >= kCommDataSlots || !config.Takes(slot)) return true;
    const auto value = DoubleOf(line.substr(comma + 1));
    if (!value) return true;
    config.commData[static_cast<std::size_t>(slot)] = {.number = slot, .value = static_cast<float>(*value)};
    return true;
  });
}

bool ParseExternalRanges(std::string_view reply, RecorderConfiguration& config) {
  return EachLine(reply, config, kLongLine, [&](std::string_view line) {
    if (!line.starts_with("ER")) return true;
    const auto channel = LeadingNumber(line, 2);
    const bool accepted =
        channel && (config.modelCode == kCodeDx2000 ? InRange(*channel, 201, 440) : InRange(*channel, 101, 270));
    // Unlike the other range replies, a channel outside the model's expandable inputs fails the
    // whole reply.
    if (!accepted) return false;
    if (!config.Known(*channel) || !config.Takes(*channel)) return true;
    ChannelRecord& record = config.channels[static_cast<std::size_t>(*channel)];
    ChannelScale& scale = config.scales[static_cast<std::size_t>(*channel)];
    const auto fields = Fields(line);
    if (fields.size() < 2) return false;
    record.inputOff = false;
    scale.logScale = false;
    const std::string_view type = Trimmed(fields[1]);
    // Replaces the status taken from the channel information, so reading "FE1" again overwrites
    // it.
    record.status = type.substr(0, 3);
    // An input that is off is complete with its type alone, so it is handled before the field
    // count is checked, and it does not widen the external limits.
    if (EqualsIgnoringCase(type, "Off")) {
      record.inputOff = true;
      InfiniteScale(record);
      scale.exponent = 0;
      record.unit.clear();
      return true;
    }
    if (fields.size() < 6) return false;
    config.external.Note(*channel);
    const auto low = IntOf(fields[2]), high = IntOf(fields[3]), places = IntOf(fields[4]);
    if (!low || !high || !places || *places < 0 || *places > 4) return false;
    // Low 0, high 1000 and one decimal place give a scale from 0 to 100. This exponent replaces
    // the one from the channel information.
    scale.exponent = -*places;
    record.rawLow = *low;
    record.rawHigh = *high;
    record.lowScale = Scaled(*low, scale.exponent);
    record.highScale = Scaled(*high, scale.exponent);
    record.unit = Trimmed(fields[5]).substr(0, 6);
    return true;
  });
}

// Setpoints are scaled with what the configuration holds at the time of the call, so the ranges
// have to be read first.
bool ParseAlarmSetpoints(std::string_view reply, int first, int last, RecorderConfiguration& config,
                         std::vector<AlarmSetpoints>& records) {
  // Emptied before the range check, so a refused range leaves no records from an earlier call.
  records.clear();
  if (first < 0 || last < first || last > kHighestChannel) return false;
  // A record that no line fills keeps kNoChannel as its channel.
  records.resize(static_cast<std::size_t>(last - first + 1));
  static constexpr std::string_view kTypes[] = {"OFF", "H", "L", "R", "r", "T", "t"};
  return EachLine(reply, config, kShortLine, [&](std::string_view line) {
    if (!line.starts_with("SA")) return true;
    const auto channel = LeadingNumber(line, 2);
    if (!channel || *channel < first || *channel > last) return true;
    AlarmSetpoints& out = records[static_cast<std::size_t>(*channel - first)];
    out.channel = *channel;
    const auto fields = Fields(line);
    // Levels "1" to "4" become indexes 0 to 3; any other level is skipped, though the record
    // already carries its channel.
    if (fields.size() < 3 || fields[1].size() != 1 || fields[1][0] < '1' || fields[1][0] > '4') return true;
    const std::size_t level = static_cast<std::size_t>(fields[1][0] - '1');
    ChannelRecord& record = config.channels[static_cast<std::size_t>(*channel)];
    const std::string_view state = Trimmed(fields[2]);
    if (state == "OFF") {
      // Infinity tells a setpoint that is off from a real value of 0.
      out.setpoints[level] = kInfinity;
      record.alarmTypes[level] = 0;
      record.alarmTexts[level] = "OFF";
      return true;
    }
    if (state != "ON" || fields.size() < 5) return true;
    const std::string_view type = Trimmed(fields[3]);
    const auto found = std::ranges::find(kTypes, type);
    // The type is stored as its position in the list, "H" as 1 and "t" as 6, or -1 when unknown.
    // Case counts, since "R" and "r" are different types.
    record.alarmTypes[level] = found == std::end(kTypes) ? -1 : static_cast<int>(found - std::begin(kTypes));
    record.alarmTexts[level] = type.substr(0, 3);
    const auto setpoint = IntOf(fields[4]);
    if (!setpoint) return true;
    const ChannelScale& scale = config.scales[static_cast<std::size_t>(*channel)];
    // On a linear channel with exponent -1, a setpoint of 125 becomes 12.5. A log channel uses its
    // range's setpoint exponent, as its decimal places do not apply to the setpoint.
    out.setpoints[level] = Scaled(*setpoint, scale.logScale ? scale.setpointExponent : scale.exponent);
    return true;
  });
}

int ChannelInfoLastChannel(int modelCode) {
  switch (modelCode) {
    case kCodeDx200:
    case kCodeMv200:
      return 60;
    case kCodeDx1000:
      return 124;
    case kCodeDx2000:
      return 160;
    // Covers the remaining models and the code -1 of an unrecognized one.
    default:
      return 42;
  }
}

}  // namespace nx::yokogawa

/*
 * Turns the recorder's replies into DeviceData and into fixed-layout records in the caller's
 * block. Text replies go line by line through EachLine into a lambda that splits the fields and
 * checks the prefix; binary ones are read by byte offset. Order matters, since later readers lean
 * on what earlier ones stored: ReadChannelInfo supplies the decimals that scale ranges and set
 * points, loops need a number before NamedLoop finds them, ReadAlarmSwitches decides which loop
 * alarms count, and ReadLoopNumbers tells which PID number fills the current slot. A false or
 * empty result means a refused reply, though values taken before the bad line stay stored.
 */
#include "drivers/yokogawa/yk_cx_eth/replies.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drivers/yokogawa/yk_cx_eth/tables.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

constexpr std::size_t kLineCharacters = 2048;
constexpr std::size_t kTagCharacters = 16;
// Bounds the host name and the serial number.
constexpr std::size_t kTextCharacters = 64;
constexpr int kLoopData = 100;      // internal loops' data numbers: 101 on
constexpr int kExternalData = 200;  // external loops': 201 on
// Three consecutive data numbers belong to one loop, one for each entry of its items.
constexpr int kDataPerLoop = 3;
constexpr int kPidNumbers = 8;
constexpr std::size_t kDataHeader = 20;  // of the measured data, after the reply's header
// Six bytes from here hold the time, counted from the start of the data and not of the reply.
constexpr std::size_t kTimeAt = 10;

// Each line of a listing up to its "EN" line: false where `take` refuses one.
bool EachLine(std::string_view reply, const std::function<bool(std::string_view)>& take) {
  while (!reply.empty()) {
    const std::size_t end = reply.find("\r\n");
    // With no line end left, `end` is npos and the substr takes all the rest, so an unterminated
    // last line is still handled.
    std::string_view line = reply.substr(0, end);
    reply = end == std::string_view::npos ? std::string_view() : reply.substr(end + 2);
    // A longer line is cut, not refused; its tail is dropped and the next line still starts after
    // the line end.
    if (line.size() > kLineCharacters) line = line.substr(0, kLineCharacters);
    if (line.starts_with("EN")) return true;
    // "EA" and blank lines never reach `take`, so the readers can count on a line with at least
    // one character.
    if (line.starts_with("EA") || line.empty()) continue;
    // Stops at once: the lines after the refused one are not looked at, and what `take` stored for
    // the earlier ones remains.
    if (!take(line)) return false;
  }
  // A reply that runs out without an "EN" line counts as read, and so does an empty one.
  return true;
}

// Splits at the commas and keeps empty fields, so positions stay fixed: "SA01,,ON" gives three.
// The result has at least one field even for an empty line, which is why callers use fields[0]
// unchecked. The views point into the reply and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    // On the last field `comma` is npos, and the huge length is clamped by substr to the end of
    // the line.
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// Strips spaces alone; tabs and other blanks stay and make NumberIn fail.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Accepts a whole field or nothing: " +0120 " gives 120, while an empty field, "12a" or a number
// too large for long long gives none.
std::optional<long long> NumberIn(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes a minus sign but no plus sign, so a leading plus has to go first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The number after the letters of a line's first field ("SA01" gives 1, "GHLP3" 3).
std::optional<long long> NumberAfterLetters(std::string_view field) {
  // The cast keeps isalpha defined for bytes above 127, which may be negative as plain char.
  std::size_t digits = 0;
  while (digits < field.size() && std::isalpha(static_cast<unsigned char>(field[digits])) != 0) ++digits;
  return NumberIn(field.substr(digits));
}

// The recorder sends whole numbers with the decimal point kept apart: 1234 with 1 decimal is
// 123.4.
double Scaled(long long raw, int decimals) { return static_cast<double>(raw) * std::pow(10.0, -decimals); }

// Trims before cutting, so leading spaces do not use up the 16 characters. The limit is in bytes.
std::string CutTag(std::string_view text) { return std::string(Trimmed(text).substr(0, kTagCharacters)); }

// A data number's loop and item: internal loops from 101, external from 201; loop 0 for none.
struct LoopSpot {
  int loop = 0;
  // Index into the loop's items, 0 to 2.
  int item = 0;
  bool external = false;
};
LoopSpot LoopOf(long long number) {
  // Data numbers up to 100 belong to channels or to nothing, and those above 255 do not fit the
  // one byte that measured data gives them.
  if (number <= kLoopData || number > 255) return {};
  const bool external = number > kExternalData;
  // Counted from 0 within its group: 105 has index 4, which is internal loop 2, item 1; 204 has
  // index 3, external loop 2, item 0.
  const long long index = number - (external ? kExternalData : kLoopData) - 1;
  return {static_cast<int>(index / kDataPerLoop + 1), static_cast<int>(index % kDataPerLoop), external};
}

// Decimals stored by ReadChannelInfo, from the channel or from the loop item the number stands
// for. Before that reply is read, or where data has no such loop, values are not scaled as the
// recorder means them; the latter gives 0.
int DecimalsOf(const DeviceData& data, int number) {
  if (number >= 1 && number <= kHighestCxChannel) return data.channels[static_cast<std::size_t>(number)].decimals;
  const LoopSpot spot = LoopOf(number);
  const LoopRecord* loop = data.Loop(spot.loop, spot.external);
  return loop != nullptr ? loop->items[static_cast<std::size_t>(spot.item)].decimals : 0;
}

template <class T>
void Put(std::span<std::uint8_t> block, std::size_t at, const T& value) {
  // Writes the whole value or nothing, so a record reaching past the caller's block is dropped
  // silently. The memcpy is needed because records put doubles at offsets such as 2 or 6, where a
  // direct store would be misaligned. Bytes go out in the host's order.
  if (at + sizeof(T) <= block.size()) std::memcpy(block.data() + at, &value, sizeof(T));
}

// The engineering value of a raw value, or the special value's meaning by the data handling.
double ValueOf(std::int32_t raw, bool wide, int decimals, DataHandling handling) {
  const auto bits = static_cast<std::uint32_t>(raw);
  const std::uint32_t half = wide ? bits >> 16 : bits & 0xFFFF;
  // A 32-bit value is special only where both its halves hold the same code: 0x7FFF7FFF is,
  // 0x00007FFF is the plain number 32767.
  const bool repeated = !wide || (bits & 0xFFFF) == half;
  const bool special =
      repeated && (half == 0x7FFF || half == 0x8001 || half == 0x8002 || half == 0x8004 || half == 0x8005);
  if (special) {
    // None passes the code on as a number, without applying the decimals.
    if (handling == DataHandling::None) return wide ? static_cast<double>(raw) : static_cast<double>(half);
    // These two codes have a fixed sign under the other handlings; the remaining three follow the
    // handling, plus for PlusInf and minus otherwise.
    if (half == 0x7FFF) return kInfinity;
    if (half == 0x8001) return -kInfinity;
    return handling == DataHandling::PlusInf ? kInfinity : -kInfinity;
  }
  return Scaled(raw, decimals);
}

}  // namespace

// Reads fixed columns, not comma fields: status at 0, number at 2 to 4, unit at 5 to 10, a comma
// at 11 and decimals from 12. In "N 001mV    ,1" that is channel 1, unit mV, 1 decimal. Run it
// before the range and set point readers, which scale by the decimals kept here.
bool ReadChannelInfo(std::string_view reply, DeviceData& data) {
  bool ended = false;
  return EachLine(reply, [&](std::string_view line) {
    // Set by the first line of another shape; the rest of the reply is then passed over without
    // making it fail.
    if (ended) return true;
    // The length check also covers the fixed offsets used below, up to the first decimals
    // character at 12.
    if (line.size() < 13 || line[11] != ',') {
      ended = true;
      return true;
    }
    // An 'A' in the number's first column leaves two digits: "A31" is 31, as "031" would be.
    const std::size_t numberAt = line[2] == 'A' ? 3 : 2;
    const std::optional<long long> number = NumberIn(line.substr(numberAt, 5 - numberAt));
    const std::optional<long long> decimals = NumberIn(line.substr(12));
    // A matching comma but an unreadable number, or decimals outside 0 to 9, refuses the whole
    // reply.
    if (!number || !decimals || *decimals < 0 || *decimals > 9) return false;
    const std::string unit(Trimmed(line.substr(5, 6)));
    const std::string status(1, line[0]);
    if (ChannelRecord* channel = data.Channel(static_cast<int>(*number))) {
      // Marks the channel as reported; ReadMathRanges compares this number before it touches a
      // channel.
      channel->number = static_cast<int>(*number);
      channel->unit = unit;
      channel->status = status;
      channel->decimals = static_cast<int>(*decimals);
      (*number < 31 ? data.measuring : data.math).Take(static_cast<int>(*number));
      return true;
    }
    // Numbers that are no channel may be a loop's item; those that are neither are passed over.
    const LoopSpot spot = LoopOf(*number);
    LoopRecord* loop = data.Loop(spot.loop, spot.external);
    if (loop == nullptr) return true;
    // NamedLoop finds a loop only once its number is set, here or by ReadLoopTags.
    loop->number = spot.loop;
    LoopItemRecord& item = loop->items[static_cast<std::size_t>(spot.item)];
    item.unit = unit;
    item.status = status;
    item.decimals = static_cast<int>(*decimals);
    (spot.external ? data.external : data.internal).Take(spot.loop);
    return true;
  });
}

// Takes "ST" lines for channels and loop items alike, told apart by the data number. A line
// without a readable number refuses the reply.
bool ReadTags(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("ST")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    const std::optional<long long> number = NumberAfterLetters(fields[0]);
    if (!number) return false;
    const std::string tag = fields.size() > 1 ? CutTag(fields[1]) : std::string();
    if (ChannelRecord* channel = data.Channel(static_cast<int>(*number))) {
      channel->number = static_cast<int>(*number);
      // A channel without a tag is named by its number, so channel 5 becomes "CH05". A loop item's
      // empty tag stays empty.
      channel->tag = tag.empty() ? text::Utf16ToUtf8(text::Format(u"CH%.2d", static_cast<int>(*number))) : tag;
      return true;
    }
    const LoopSpot spot = LoopOf(*number);
    if (LoopRecord* loop = data.Loop(spot.loop, spot.external))
      loop->items[static_cast<std::size_t>(spot.item)].tag = tag;
    return true;
  });
}

// Stores each channel's span. The position of the low value depends on the input mode, with the
// high value right after it. Both are scaled by the channel's decimals, so ReadChannelInfo has to
// come first.
bool ReadRanges(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("SR")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    const std::optional<long long> number = NumberAfterLetters(fields[0]);
    if (!number) return false;
    ChannelRecord* channel = data.Channel(static_cast<int>(*number));
    if (channel == nullptr) return true;
    const std::string_view mode = fields.size() > 1 ? Trimmed(fields[1]) : std::string_view();
    // In "SR01,Volt,2V,0,20000" the mode Volt gives 4, so the span comes from fields[3] and
    // fields[4]: with 4 decimals, 0 to 2.0.
    std::size_t low = 0;  // the field of the low span, counted from 1
    if (mode == "Volt" || mode == "TC" || mode == "RTD" || mode == "DI") low = 4;
    if (mode == "Scale") low = 7;
    if (mode == "DELTA") low = 5;
    if (mode == "SQRT") low = 6;
    // Cleared first, so a mode not listed, a short line or an unreadable number leaves no span
    // from an earlier reply.
    channel->spanLow = channel->spanHigh = kInfinity;
    if (low == 0 || fields.size() < low + 1) return true;
    const std::optional<long long> from = NumberIn(fields[low - 1]);
    const std::optional<long long> to = NumberIn(fields[low]);
    if (from && to) {
      channel->spanLow = Scaled(*from, channel->decimals);
      channel->spanHigh = Scaled(*to, channel->decimals);
    }
    return true;
  });
}

bool ReadUserLevel(std::string_view reply, DeviceData& data) {
  bool first = true;
  return EachLine(reply, [&](std::string_view line) {
    // Only the first line decides: 1 for "E A", 0 for "E U" and -1 for anything else. The prefix
    // holds a space, so EachLine does not take it for its "EA" or "EN" lines. A reply without a
    // line to take leaves the level as it was.
    if (first) data.userLevel = line.starts_with("E A") ? 1 : line.starts_with("E U") ? 0 : -1;
    first = false;
    return true;
  });
}

bool ReadHostName(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("YN")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    // A line too short for the name is accepted but sets nothing, so hostNameKnown tells whether a
    // name was ever read, even an empty one.
    if (fields.size() < 4) return true;
    data.hostName = std::string(Trimmed(fields[3]).substr(0, kTextCharacters));
    data.hostNameKnown = true;
    return true;
  });
}

bool ReadSerialNumber(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    // No prefix is checked here: the third field of any line with three or more is kept, and a
    // later such line replaces it.
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 3) return true;
    data.serialNumber = std::string(fields[2].substr(0, kTextCharacters));
    data.serialKnown = true;
    return true;
  });
}

// Keeps the value of one communication datum in the channel 30 above it, so datum 1 goes to
// channel 31. Lines about other data are passed over.
bool ReadCommData(std::string_view reply, int number, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("CM") || line.size() < 3) return false;
    // The two letters and the character after them are dropped, leaving the number as the first
    // field.
    const std::vector<std::string_view> fields = Fields(line.substr(3));
    const std::optional<long long> datum = NumberIn(fields[0]);
    if (!datum || *datum != number || fields.size() < 2) return true;
    ChannelRecord* channel = data.Channel(number + 30);
    if (channel == nullptr) return true;
    // strtof needs a terminated string, which a view into the reply is not.
    const std::string value(Trimmed(fields[1]));
    char* end = nullptr;
    const float parsed = std::strtof(value.c_str(), &end);
    // An unmoved `end` means that no number was found, and the former value is kept. Text after a
    // number is ignored.
    if (end != value.c_str()) channel->commData = parsed;
    return true;
  });
}

// Keeps the loop's current SP and PID numbers in data and writes both to the record. PutPidValue
// later compares the PID number kept here, so this reply should be read before the PID, alarm and
// set point blocks.
bool ReadLoopNumbers(std::string_view reply, int loop, DeviceData& data, std::span<std::uint8_t> record) {
  LoopRecord* target = data.Loop(loop, false);
  const bool read = EachLine(reply, [&](std::string_view line) {
    const bool sp = line.starts_with("SPNO ");
    if (!sp && !line.starts_with("PIDNO ")) return false;
    if (target == nullptr) return true;
    const std::optional<long long> number = NumberIn(Fields(line.substr(sp ? 5 : 6))[0]);
    int& kept = sp ? target->spNumber : target->pidNumber;
    if (!number) {
      // Text that is no number becomes -1, which matches no PID number; a number outside 1 to 8
      // leaves the former one.
      kept = -1;
    } else if (*number >= 1 && *number <= kPidNumbers) {
      kept = static_cast<int>(*number);
    }
    return true;
  });
  // A refused reply, or a loop data does not hold, leaves the record untouched.
  if (!read || target == nullptr) return read;
  // The record takes the kept numbers, so one the reply did not mention goes out with its earlier
  // value. Three 16-bit integers: loop, SP number, PID number.
  Put(record, 0, static_cast<std::int16_t>(loop));
  Put(record, 2, static_cast<std::int16_t>(target->spNumber));
  Put(record, 4, static_cast<std::int16_t>(target->pidNumber));
  return true;
}

// Spans of the computed channels, scaled by the decimals from ReadChannelInfo.
bool ReadMathRanges(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("SO")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    const std::optional<long long> number = NumberAfterLetters(fields[0]);
    if (!number) return false;
    ChannelRecord* channel = data.Channel(static_cast<int>(*number));
    // A channel not yet numbered by an earlier reply is passed over.
    if (channel == nullptr || channel->number != *number) return true;
    const std::optional<long long> low = fields.size() > 4 ? NumberIn(fields[3]) : std::nullopt;
    const std::optional<long long> high = fields.size() > 4 ? NumberIn(fields[4]) : std::nullopt;
    const bool on = fields.size() > 1 && Trimmed(fields[1]) == "ON";
    // The span is stored whole or not at all: unless the channel is "ON" and both ends are
    // readable, both become kInfinity.
    channel->spanLow = on && low && high ? Scaled(*low, channel->decimals) : kInfinity;
    channel->spanHigh = on && low && high ? Scaled(*high, channel->decimals) : kInfinity;
    return true;
  });
}

namespace {

// The numbered record of a loop a line names after its letters, or none.
LoopRecord* NamedLoop(DeviceData& data, std::string_view field, bool external) {
  const std::optional<long long> number = NumberAfterLetters(field);
  // Checked in long long before the cast, so an oversized number cannot wrap into a valid slot.
  if (!number || *number < 1 || *number > (external ? kExternalLoopSlots : kInternalLoopSlots)) return nullptr;
  LoopRecord* loop = data.Loop(static_cast<int>(*number), external);
  // An empty slot does not carry its own number yet, so a loop that no earlier reply named counts
  // as none.
  return loop != nullptr && loop->number == *number ? loop : nullptr;
}

// One missing end clears both, so that a range is never half old and half new.
void SetRange(LoopRecord& loop, std::optional<long long> low, std::optional<long long> high, int decimals) {
  loop.rangeLow = low && high ? Scaled(*low, decimals) : kInfinity;
  loop.rangeHigh = low && high ? Scaled(*high, decimals) : kInfinity;
}

// Counts fields from 1, unlike the vector: field 2 is fields[1]. Field 0 and a field past the end
// give none rather than reading outside.
std::optional<long long> FieldNumber(const std::vector<std::string_view>& fields, std::size_t field) {
  return field >= 1 && field <= fields.size() ? NumberIn(fields[field - 1]) : std::nullopt;
}

}  // namespace

// Ranges from "CR" lines. Each line for a known loop overwrites both ends, so with several lines
// for one loop the last one stands, even where it clears the range.
bool ReadInternalRanges(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("CR")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    LoopRecord* loop = NamedLoop(data, fields[0], false);
    if (loop == nullptr) return true;
    const std::string_view kind = fields.size() > 1 ? Trimmed(fields[1]) : std::string_view();
    const std::string_view input = fields.size() > 2 ? Trimmed(fields[2]) : std::string_view();
    std::size_t low = 0;
    if (kind == "PVRange") low = 3;
    if (kind == "PV1" || kind == "PV2" || kind == "RemoteSP") {
      // How many fields come before the low value depends on the input type; an input not listed
      // gives 0, which clears the range below.
      low = input == "TC" || input == "RTD" ? 5 : input == "1-5V" ? 4 : input == "Scale" ? 8 : 0;
    }
    const int decimals = loop->items[kPv].decimals;
    if (low == 0) return SetRange(*loop, std::nullopt, std::nullopt, decimals), true;
    SetRange(*loop, FieldNumber(fields, low), FieldNumber(fields, low + 1), decimals);
    return true;
  });
}

// Ranges from "MT" lines, which bring their own decimals in field 7, so the PV's stored decimals
// are not used. Fields 5 to 7 of 0, 1000 and 1 give 0 to 100.
bool ReadLoopRanges(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("MT")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    LoopRecord* loop = NamedLoop(data, fields[0], false);
    if (loop == nullptr) return true;
    const bool off = fields.size() < 7 || Trimmed(fields[2]) == "OFF";
    const std::optional<long long> decimals = off ? std::nullopt : FieldNumber(fields, 7);
    // Covers the switched-off and the short line too, as both leave `decimals` empty. The comma
    // expression clears the range and accepts the line.
    if (!decimals || *decimals < 0 || *decimals > 9) return SetRange(*loop, std::nullopt, std::nullopt, 0), true;
    SetRange(*loop, FieldNumber(fields, 5), FieldNumber(fields, 6), static_cast<int>(*decimals));
    return true;
  });
}

// Reads the ranges the reply gives, then opens those of the loops after the highest one it named.
// With loops 1 and 3 reported, 4 and up become unbounded, while 2 keeps what it had.
bool ReadExternalRanges(std::string_view reply, DeviceData& data) {
  int lastReported = 0;
  const bool read = EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("GH")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    LoopRecord* loop = NamedLoop(data, fields[0], true);
    if (loop == nullptr) return true;
    // Counts only loops that NamedLoop accepts; a line about an unnumbered loop does not move the
    // mark.
    lastReported = std::max(lastReported, loop->number);
    SetRange(*loop, FieldNumber(fields, 2), FieldNumber(fields, 3), loop->items[kPv].decimals);
    return true;
  });
  // Skipped when the reply was refused, since the highest loop is then not known.
  for (int number = lastReported + 1; read && number <= kExternalLoopSlots; ++number) {
    LoopRecord& loop = *data.Loop(number, true);
    loop.rangeLow = -kInfinity;
    loop.rangeHigh = kInfinity;
  }
  return read;
}

// Records which of a loop's four alarms are on. ReadLoopAlarmSetpoints reads these switches, so it
// needs this reply first. Unlike most readers, this one passes over lines with another prefix
// instead of refusing the reply.
bool ReadAlarmSwitches(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("AT")) return true;
    const std::vector<std::string_view> fields = Fields(line);
    LoopRecord* loop = NamedLoop(data, fields[0], false);
    const std::optional<long long> alarm = FieldNumber(fields, 2);
    if (loop == nullptr || !alarm || *alarm < 1 || *alarm > 4 || fields.size() < 3) return true;
    // Alarms count from 1 and the array from 0; any text but "ON" means off.
    loop->alarmOn[static_cast<std::size_t>(*alarm - 1)] = Trimmed(fields[2]) == "ON";
    return true;
  });
}

namespace {

// A loop tags' reply ("HM" of the internal loops, "GJ" of the external ones, whose tag is on
// where its second field is "ON"): each loop it names numbered, its tag the loop's name where the
// reply gives none.
bool ReadLoopTags(std::string_view reply, DeviceData& data, bool external) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with(external ? "GJ" : "HM")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    const std::optional<long long> number = NumberAfterLetters(fields[0]);
    // Looked up directly and not through NamedLoop, because this reply is itself one that gives
    // loops their number.
    LoopRecord* loop = number ? data.Loop(static_cast<int>(*number), external) : nullptr;
    if (loop == nullptr) return true;
    loop->number = static_cast<int>(*number);
    const std::size_t tagField = external ? 5 : 1;
    const bool given = fields.size() > tagField && (!external || Trimmed(fields[1]) == "ON");
    const std::string tag = given ? CutTag(fields[tagField]) : std::string();
    // Loop 3 without a tag becomes "LP03", or "LPE03" when external.
    loop->tag = tag.empty() ? text::Utf16ToUtf8(text::Format(external ? u"LPE%.2d" : u"LP%.2d", loop->number)) : tag;
    return true;
  });
}

}  // namespace

bool ReadInternalLoopTags(std::string_view reply, DeviceData& data) { return ReadLoopTags(reply, data, false); }
bool ReadExternalLoopTags(std::string_view reply, DeviceData& data) { return ReadLoopTags(reply, data, true); }

bool ReadRangeSource(std::string_view reply, DeviceData& data) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("MY")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    // Anything but "ON", a missing field included, sets false.
    data.rangeSource = fields.size() > 1 && Trimmed(fields[1]) == "ON";
    return true;
  });
}

namespace {

constexpr std::size_t kPidEntries = 2;    // the eight PID numbers' entries
// The current slot stands where a PID number 0 would, so PID numbers 1 to 8 follow at multiples of
// the stride: with stride 8 the first is at 28.
constexpr std::size_t kCurrentSlot = 20;  // of the current PID number's values
constexpr std::size_t kPidStride = 8;     // one value of a PID number
constexpr std::size_t kAlarmStride = 32;  // the four alarm set points of a PID number

// A loop line of a block reply: its loop within the block and PID number 1 to 8, and its fields.
struct LoopLine {
  int loop = 0;
  int pid = 0;
  std::vector<std::string_view> fields;
};
// Tells two cases apart: none for a line without a readable loop or PID number, which makes
// callers refuse the reply, and loop 0 for a well-formed line outside the block, which they skip.
std::optional<LoopLine> LoopLineOf(std::string_view line, int first, int last) {
  LoopLine parsed{.fields = Fields(line)};
  const std::optional<long long> loop = NumberAfterLetters(parsed.fields[0]);
  const std::optional<long long> pid = FieldNumber(parsed.fields, 2);
  if (!loop || !pid) return std::nullopt;
  parsed.loop = static_cast<int>(*loop);
  parsed.pid = static_cast<int>(*pid);
  // Past this check the loop is a valid index into data.loops and loop - first is not negative,
  // which the callers' record offsets rely on.
  if (parsed.loop < first || parsed.loop > last || parsed.loop > kInternalLoopSlots || parsed.pid < 1 ||
      parsed.pid > kPidNumbers) {
    parsed.loop = 0;
  }
  return parsed;
}

// Stores a value of a PID number, and in the current slot where it is the current PID number's.
void PutPidValue(std::span<std::uint8_t> block, std::size_t record, std::size_t base, std::size_t stride,
                 const LoopLine& line, const DeviceData& data, std::size_t within, double value, bool entries) {
  Put(block, record, static_cast<std::int16_t>(line.loop));
  // Set point records have no such entries: their values begin at 2, where the entries would
  // overwrite them.
  if (entries)
    Put(block, record + kPidEntries * static_cast<std::size_t>(line.pid), static_cast<std::int16_t>(line.pid));
  Put(block, record + base + stride * static_cast<std::size_t>(line.pid) + within, value);
  // Filled only while the loop's kept PID number is that of a line in the reply; at -1 none
  // matches and the slot stays as the caller left it.
  if (data.loops[static_cast<std::size_t>(line.loop)].pidNumber == line.pid) Put(block, record + base + within, value);
}

}  // namespace

// One reader for the three parameters, which differ in prefix and scale. The caller passes the
// parameter it asked for, as a line with another prefix refuses the reply.
bool ReadPidParameters(std::string_view reply, LoopParameter parameter, int first, int last, const DeviceData& data,
                       std::span<std::uint8_t> block) {
  const char* prefix = parameter == LoopParameter::Proportional ? "HP"
                       : parameter == LoopParameter::Integral   ? "HI"
                                                                : "HD";
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with(prefix)) return false;
    const std::optional<LoopLine> parsed = LoopLineOf(line, first, last);
    if (!parsed) return false;
    const std::optional<long long> raw = FieldNumber(parsed->fields, 3);
    // Tested before the loop, so an unreadable value refuses the reply even for a loop outside the
    // block.
    if (!raw) return false;
    if (parsed->loop == 0) return true;
    // Proportional values come in tenths, so 125 is 12.5; the other two are whole numbers.
    const double value = Scaled(*raw, parameter == LoopParameter::Proportional ? 1 : 0);
    PutPidValue(block, static_cast<std::size_t>(parsed->loop - first) * kPidRecord, kCurrentSlot, kPidStride, *parsed,
                data, 0, value, true);
    return true;
  });
}

// Writes four set points per PID number, scaled by the loop's PV decimals. Needs ReadChannelInfo,
// ReadAlarmSwitches and ReadLoopNumbers to have run.
bool ReadLoopAlarmSetpoints(std::string_view reply, int first, int last, const DeviceData& data,
                            std::span<std::uint8_t> block) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("AV")) return false;
    const std::optional<LoopLine> parsed = LoopLineOf(line, first, last);
    if (!parsed) return false;
    const std::optional<long long> alarm = FieldNumber(parsed->fields, 3);
    const std::optional<long long> raw = FieldNumber(parsed->fields, 4);
    if (!alarm || !raw) return false;
    if (parsed->loop == 0 || *alarm < 1 || *alarm > 4) return true;
    const LoopRecord& loop = data.loops[static_cast<std::size_t>(parsed->loop)];
    const double value =
        loop.alarmOn[static_cast<std::size_t>(*alarm - 1)] ? Scaled(*raw, loop.items[kPv].decimals) : kInfinity;
    PutPidValue(block, static_cast<std::size_t>(parsed->loop - first) * kLoopAlarmRecord, kCurrentSlot, kAlarmStride,
                *parsed, data, kPidStride * static_cast<std::size_t>(*alarm - 1), value, true);
    return true;
  });
}

bool ReadLoopSetpoints(std::string_view reply, int first, int last, const DeviceData& data,
                       std::span<std::uint8_t> block) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("GO")) return false;
    const std::optional<LoopLine> parsed = LoopLineOf(line, first, last);
    if (!parsed) return false;
    const std::optional<long long> raw = FieldNumber(parsed->fields, 3);
    if (!raw) return false;
    if (parsed->loop == 0) return true;
    // Scaled by the decimals of the SP item, not of the PV as the alarms are.
    const double value = Scaled(*raw, data.loops[static_cast<std::size_t>(parsed->loop)].items[kSp].decimals);
    // Base 2 puts the current set point right after the loop number, and that of PID 1 at 10.
    PutPidValue(block, static_cast<std::size_t>(parsed->loop - first) * kLoopSetpointRecord, 2, kPidStride, *parsed,
                data, 0, value, false);
    return true;
  });
}

// Unpacks the mode bits in the third dot-separated part of the line into four 16-bit integers, the
// loop number first.
bool ReadLoopModes(std::string_view reply, int loop, DeviceData& data, std::span<std::uint8_t> record) {
  LoopRecord* target = data.Loop(loop, false);
  return EachLine(reply, [&](std::string_view line) {
    if (target == nullptr) return true;
    // A line without a dot carries no mode: the record stays as it is, and the loop's PID number
    // is set to -1.
    if (line.find('.') == std::string_view::npos) {
      target->pidNumber = -1;
      return true;
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
      const std::size_t dot = line.find('.', start);
      parts.push_back(line.substr(start, dot - start));
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
    const std::optional<long long> v = parts.size() > 2 ? NumberIn(parts[2]) : std::nullopt;
    if (!v) return false;
    Put(record, 0, static_cast<std::int16_t>(loop));
    // Bit 0 and bit 1 each fill a field. In the last one bit 3 wins with 2, otherwise bit 2 gives
    // 0 or 1: 5 unpacks to 1, 0, 1 and 10 to 0, 1, 2.
    Put(record, 2, static_cast<std::int16_t>(*v & 1));
    Put(record, 4, static_cast<std::int16_t>(*v >> 1 & 1));
    Put(record, 6, static_cast<std::int16_t>((*v & 8) != 0 ? 2 : *v >> 2 & 1));
    return true;
  });
}

// Writes the channels' four alarm set points, scaled by the decimals from ReadChannelInfo.
// Channels outside the block and alarms outside 1 to 4 are skipped.
bool ReadChannelSetpoints(std::string_view reply, int first, int last, const DeviceData& data,
                          std::span<std::uint8_t> block) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("SA")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    const std::optional<long long> channel = NumberAfterLetters(fields[0]);
    if (!channel || fields.size() < 3) return false;
    const std::optional<long long> alarm = NumberIn(fields[1]);
    if (*channel < first || *channel > last || *channel > kHighestCxChannel || !alarm || *alarm < 1 || *alarm > 4) {
      return true;
    }
    const std::size_t at = static_cast<std::size_t>(*channel - first) * kSetpointRecord;
    double setpoint = kInfinity;
    if (Trimmed(fields[2]) == "ON") {
      const std::optional<long long> value = fields.size() > 4 ? NumberIn(fields[4]) : std::nullopt;
      // An alarm that is on must have a value; without one the reply is refused, while an alarm
      // that is off is written as kInfinity.
      if (!value) return false;
      setpoint = Scaled(*value, DecimalsOf(data, static_cast<int>(*channel)));
    }
    Put(block, at, static_cast<std::int16_t>(*channel));
    // After the 16-bit channel number the alarms lie at 2, 10, 18 and 26.
    Put(block, at + 2 + 8 * static_cast<std::size_t>(*alarm - 1), setpoint);
    return true;
  });
}

// Handles both ramp replies, up and down, in one layout: loop number, a flag byte and a 16-bit
// rate. Records start at loop 1, as there is no `first` here, so the block must begin there.
bool ReadRampRates(std::string_view reply, std::span<std::uint8_t> block) {
  return EachLine(reply, [&](std::string_view line) {
    if (!line.starts_with("HH") && !line.starts_with("HL")) return false;
    const std::vector<std::string_view> fields = Fields(line);
    const std::optional<long long> loop = NumberAfterLetters(fields[0]);
    if (!loop || fields.size() < 2) return false;
    if (*loop < 1 || *loop > kInternalLoopSlots) return true;
    const std::size_t at = static_cast<std::size_t>(*loop - 1) * kRampRecord;
    Put(block, at, static_cast<std::uint8_t>(*loop));
    if (Trimmed(fields[1]) == "ON" && fields.size() > 2) {
      const std::optional<long long> rate = NumberIn(fields[2]);
      // 0xFFFF is kept free because it marks a ramp that is off, which RampRateOf relies on.
      if (!rate || *rate < 0 || *rate >= 0xFFFF) return false;
      Put(block, at + 1, std::uint8_t{1});
      Put(block, at + 2, static_cast<std::uint16_t>(*rate));
    } else {
      Put(block, at + 1, std::uint8_t{0xFF});
      Put(block, at + 2, std::uint16_t{0xFFFF});
    }
    return true;
  });
}

// Turns a record of ReadRampRates into a rate in tenths: 25 gives 2.5. A ramp that is off and a
// record too short both give -kInfinity.
double RampRateOf(std::span<const std::uint8_t> record) {
  if (record.size() < kRampRecord) return -kInfinity;
  std::uint16_t rate = 0;
  std::memcpy(&rate, record.data() + 2, 2);
  return rate == 0xFFFF ? -kInfinity : rate * 0.1;
}

// Walks the entries behind the data header and writes each to the record of its number, returning
// the reply's time. None can come after some records were already written, so the block is to be
// used only with a time.
std::optional<DataTime> ReadMeasuredData(std::span<const std::uint8_t> reply, int first, DataHandling handling,
                                         const DeviceData& data, std::span<std::uint8_t> block) {
  if (reply.size() < kBinaryHeader + kDataHeader) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(reply[4] | reply[5] << 8);
  // The length the reply states has to cover the data header and be present in full; bytes beyond
  // it are ignored.
  if (count < kDataHeader || reply.size() < kBinaryHeader + count) return std::nullopt;
  const std::span<const std::uint8_t> body = reply.subspan(kBinaryHeader, count);
  const DataTime time{body[kTimeAt],     body[kTimeAt + 1], body[kTimeAt + 2],
                      body[kTimeAt + 3], body[kTimeAt + 4], body[kTimeAt + 5]};
  for (std::size_t at = kDataHeader; at + 8 <= body.size();) {
    // Type 128 has a 4-byte value and takes 10 bytes, the other types a 2-byte value and 8 bytes.
    const bool wide = body[at] == 128;
    const std::size_t length = wide ? 10 : 8;
    // The loop condition allows for 8 bytes only, so a long entry cut off at the end is caught
    // here.
    if (at + length > body.size()) break;
    const int number = body[at + 1];
    // A number below the block would give a negative offset, so the reply is refused; one past the
    // block's end is only skipped.
    if (number < first) return std::nullopt;
    std::int32_t raw = 0;
    if (wide) {
      std::memcpy(&raw, body.data() + at + 6, 4);
    } else {
      std::int16_t narrow = 0;
      std::memcpy(&narrow, body.data() + at + 6, 2);
      // Goes through a signed 16-bit integer to keep the sign; ValueOf looks at the low half again
      // for special codes.
      raw = narrow;
    }
    const std::size_t record = static_cast<std::size_t>(number - first) * kMeasuredRecord;
    if (record + kMeasuredRecord <= block.size()) {
      Put(block, record, static_cast<std::int16_t>(number));
      // Bytes 2 to 5 of the entry are copied as they are, between the 16-bit number and the value
      // at 6.
      std::memcpy(block.data() + record + 2, body.data() + at + 2, 4);
      Put(block, record + 6, ValueOf(raw, wide, DecimalsOf(data, number), handling));
    }
    at += length;
  }
  return time;
}

// Builds the status aside and stores it at the end, so a reply that is too short leaves
// data.digital unchanged. The layout follows data.family, which must be set before.
bool ReadDigitalStatus(std::span<const std::uint8_t> reply, DeviceData& data) {
  const bool large = data.family == 1;
  // One more than the highest body byte read below: 37 in the large layout, 26 in the other.
  const std::size_t needed = large ? 38 : 27;
  if (reply.size() < kBinaryHeader + needed) return false;
  const std::span<const std::uint8_t> body = reply.subspan(kBinaryHeader);
  DigitalStatus status;
  status.units = body[21];
  if (large) {
    for (std::size_t unit = 0; unit < 3; ++unit) {
      // Outputs and inputs alternate by unit: 22 and 23 for unit 0, 24 and 25 for unit 1, 26 and
      // 27 for unit 2.
      status.outputs[unit] = body[22 + 2 * unit];
      status.inputs[unit] = body[23 + 2 * unit];
    }
    status.relayOutputs = static_cast<std::uint16_t>(body[28] | body[29] << 8);
    status.relayInputs = static_cast<std::uint16_t>(body[30] | body[31] << 8);
    // Six switches per byte, packed without gaps: bit 0 of the second byte becomes bit 6, switch
    // 7. The cast comes before the shift because the last byte moves by 30 bits, more than an int
    // can hold for its upper ones.
    for (std::size_t i = 0; i < 6; ++i) status.switches |= static_cast<std::uint64_t>(body[32 + i] & 0x3F) << (6 * i);
  } else {
    status.outputs[0] = body[22];
    status.inputs[0] = body[23];
    // Three bytes give 18 switches here, so PointOf reads 19 to 36 as off.
    for (std::size_t i = 0; i < 3; ++i) status.switches |= static_cast<std::uint64_t>(body[24 + i] & 0x3F) << (6 * i);
  }
  data.digital = status;
  return true;
}

// Looks up one point in a status from ReadDigitalStatus; none for a number or kind that does not
// exist.
std::optional<bool> PointOf(const DigitalStatus& status, int kind, int number) {
  // Points count from 1. The range checks before the calls keep the shift from going negative.
  const auto bit = [](std::uint64_t bits, int point) { return ((bits >> (point - 1)) & 1) != 0; };
  switch (kind) {
    case kDigitalIn:
    case kDigitalOut: {
      // The hundreds are the unit and the rest the point: 203 is unit 2, point 3, and 100 is none,
      // as its point would be 0.
      const int unit = number / 100;
      const int point = number % 100;
      if (unit < 0 || unit > 2 || point < 1 || point > 6) return std::nullopt;
      const auto& bytes = kind == kDigitalIn ? status.inputs : status.outputs;
      return bit(bytes[static_cast<std::size_t>(unit)], point);
    }
    case kRelayIn:
    case kRelayOut:
      if (number < 1 || number > 12) return std::nullopt;
      return bit(kind == kRelayIn ? status.relayInputs : status.relayOutputs, number);
    case kSwitch:
      if (number < 1 || number > 36) return std::nullopt;
      return bit(status.switches, number);
    default:
      return std::nullopt;
  }
}

}  // namespace nx::yokogawa::yk_cx_eth

/*
 * Turns a tag group to be read, or a tag and its written value, into the MID, revision, data and
 * expected reply of one request. ReadRequest chooses by group and WriteRequest by tag index; the
 * helpers check the value and format it as the message's data. A helper that refuses a value
 * returns an empty optional, which With passes on, so the caller gets no request instead of a
 * malformed one. MessageOf is the last step and makes the bytes. Nothing is kept between calls:
 * the revisions and the clock come from the caller.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/requests.h"

#include <cstdio>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/mids.h"
#include "platform/text/ansi.h"

namespace nx::torque {
namespace {

namespace mid = open_protocol::mid;
using open_protocol::FormatDigits;

// A shorter VIN is padded to this length and a longer one is refused.
constexpr std::size_t kVinLength = 25;
// An upper limit only: identifiers go out at their own length, without padding.
constexpr std::size_t kIdentifierLength = 100;

// The parameters are not in the order of OutgoingRequest's fields: the reply comes second here and
// last there. Both are plain 32-bit numbers, so the compiler would not notice a swap.
OutgoingRequest Simple(std::uint32_t sent, std::uint32_t reply, std::uint32_t revision = 0, std::string data = {}) {
  return {sent, revision, std::move(data), reply};
}

// A number of at most `digits` digits written with them; none when it needs more.
std::optional<std::string> Digits(std::uint32_t value, std::size_t digits, std::uint32_t highest) {
  // `highest` must fit in `digits`, as 999 does in three; it is this test, not the formatting,
  // that refuses 1000.
  if (value > highest) return std::nullopt;
  return FormatDigits(value, digits);
}

// Takes digits alone: an empty text, a sign or a blank gives none, while leading zeros are
// allowed.
std::optional<std::uint32_t> DecimalText(std::u16string_view text, std::uint32_t highest) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - u'0');
    // Tested after every digit, so the value is never multiplied again once it is past the limit
    // and cannot wrap, however long the text is. With 999 as the limit, "1000" stops at its fourth
    // digit.
    if (value > highest) return std::nullopt;
  }
  return value;
}

// "<parameter set>=<batch size>" as three and two digits.
std::optional<std::string> BatchSize(const WrittenValue& value) {
  if (!value.text) return std::nullopt;
  const std::u16string_view text(*value.text);
  const auto equals = text.find(u'=');
  // Only the missing set is caught here; a missing size becomes an empty text that DecimalText
  // refuses. "12=5" gives "01205", and "1=2=3" fails because "2=3" is not a number.
  if (equals == std::u16string_view::npos || equals == 0) return std::nullopt;
  const auto set = DecimalText(text.substr(0, equals), 999);
  const auto size = DecimalText(text.substr(equals + 1), 99);
  if (!set || !size) return std::nullopt;
  return FormatDigits(*set, 3) + FormatDigits(*size, 2);
}

// A value written as a number has no text and is refused. The length is counted in UTF-16 units,
// before the conversion.
std::optional<std::string> Text(const WrittenValue& value, std::size_t longest) {
  if (!value.text || value.text->empty() || value.text->size() > longest) return std::nullopt;
  return text::Utf16ToAnsi(*value.text);
}

// Lets a case in WriteRequest hand over a helper's result unchecked: no data means no request. The
// default reply suits plain commands; requests answered with data name their own reply MID.
std::optional<OutgoingRequest> With(std::uint32_t sent, std::optional<std::string> data, std::uint32_t revision = 0,
                                    std::uint32_t reply = mid::kCommandAccepted) {
  if (!data) return std::nullopt;
  return Simple(sent, reply, revision, std::move(*data));
}

// A colon, not a blank, parts date and time: 5 March 2024, 07:08:09 becomes "2024-03-05:07:08:09".
// snprintf keeps the write within the buffer.
std::string ClockText(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04hu-%02hu-%02hu:%02hu:%02hu:%02hu", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

}  // namespace

OutgoingRequest StartRequest() { return Simple(mid::kCommunicationStart, mid::kCommunicationStartAck); }

// The expected reply differs by kind of group: a polled group waits for the message with the data,
// a subscription only for the acceptance, as its data is pushed later. Groups filled by a write,
// and pure commands, reach the default and give none.
std::optional<OutgoingRequest> ReadRequest(TagGroup group, const Revisions& revisions) {
  switch (group) {
    case TagGroup::Psn:
      return Simple(mid::kParameterSetIdsRequest, mid::kParameterSetIds);
    case TagGroup::Pset:
      return Simple(mid::kParameterSetSubscribe, mid::kCommandAccepted);
    case TagGroup::Job:
      return Simple(mid::kJobInfoSubscribe, mid::kCommandAccepted);
    case TagGroup::ToolData:
      return Simple(mid::kToolDataRequest, mid::kToolData);
    case TagGroup::Vin:
      return Simple(mid::kVinSubscribe, mid::kCommandAccepted, revisions.vin);
    case TagGroup::Ltr:
      return Simple(mid::kLastResultSubscribe, mid::kCommandAccepted, revisions.lastResult);
    case TagGroup::Alarm:
      return Simple(mid::kAlarmSubscribe, mid::kCommandAccepted);
    case TagGroup::Time:
      return Simple(mid::kTimeRequest, mid::kTime);
    case TagGroup::Identifiers:
      return Simple(mid::kIdentifiersSubscribe, mid::kCommandAccepted);
    case TagGroup::AutoManual:
      return Simple(mid::kAutoManualSubscribe, mid::kCommandAccepted);
    case TagGroup::AutoDisable:
      return Simple(mid::kAutoDisableRequest, mid::kAutoDisable);
    default:
      return std::nullopt;
  }
}

// The case labels are table indexes worked out at compile time, so reordering the table needs no
// change here. The writable _NEWDATA tags have no case and therefore send nothing to the
// controller.
std::optional<OutgoingRequest> WriteRequest(std::size_t tag, const WrittenValue& value, const Revisions& revisions,
                                            const LocalTime& now) {
  const std::uint32_t n = value.number;
  switch (tag) {
    case TagIndex("PSD_ID"):
      // The answer to this write is the parameter set's data itself, so that MID is expected
      // instead of the general acceptance.
      return With(mid::kParameterSetDataRequest, Digits(n, 3, 999), 0, mid::kParameterSetData);
    case TagIndex("PSET_NUMBER"):
      return With(mid::kSelectParameterSet, Digits(n, 3, 999));
    case TagIndex("PSET_BSIZE"):
      return With(mid::kSetBatchSize, BatchSize(value));
    case TagIndex("PSET_RESETBC"):
      return With(mid::kResetBatchCounter, Digits(n, 3, 999));
    case TagIndex("JOB_JOBNUM"):
      return With(mid::kSelectJob, Digits(n, 2, 99));
    case TagIndex("JOB_RESTART"):
      return With(mid::kRestartJob, Digits(n, 2, 99));
    case TagIndex("JOB_ABORT"):
      // The written value plays no part: writing 0 aborts the job just as 1 does. The same goes
      // for the flash, bypass and reset tags.
      return Simple(mid::kAbortJob, mid::kCommandAccepted);
    case TagIndex("TOOL_ENABLE"):
      return Simple(n != 0 ? mid::kEnableTool : mid::kDisableTool, mid::kCommandAccepted);
    case TagIndex("VIN_VIN"): {
      auto vin = Text(value, kVinLength);
      // Text has already refused anything too long, so this pads with blanks; an absent VIN must
      // be skipped because there is nothing to resize.
      if (vin) vin->resize(kVinLength, ' ');
      return With(mid::kDownloadVin, std::move(vin));
    }
    case TagIndex("OTR_ID"):
      // Needs no range check: the largest 32-bit number, 4294967295, has exactly ten digits.
      return With(mid::kOldResultRequest, FormatDigits(n, 10), revisions.oldResult, mid::kOldResult);
    case TagIndex("TIME_SYNC"):
      // Sends the caller's `now`, whatever value was written to the tag.
      return With(mid::kSetTime, ClockText(now));
    case TagIndex("FLASH"):
      return Simple(mid::kFlashGreenLight, mid::kCommandAccepted);
    case TagIndex("ID_DOWNLOAD"):
      return With(mid::kDownloadIdentifier, Text(value, kIdentifierLength));
    case TagIndex("ID_BYPASS"):
      return Simple(mid::kBypassIdentifier, mid::kCommandAccepted);
    case TagIndex("ID_RESET"):
      return Simple(mid::kResetIdentifier, mid::kCommandAccepted);
    case TagIndex("ID_RESETALL"):
      return Simple(mid::kResetAllIdentifiers, mid::kCommandAccepted);
    default:
      return std::nullopt;
  }
}

std::vector<std::uint8_t> MessageOf(const OutgoingRequest& request) {
  return *open_protocol::BuildMessage(request.mid, request.revision, request.data);
}

}  // namespace nx::torque

// The channel's judgement of the adapter's replies to a request's own frame: a read's data into
// its block or value, a write's confirmation, the query images of _SecLog and the macro
// resource tags; and the error classes with their verdicts and once-only messages.
#include <algorithm>
#include <array>
#include <cstring>

#include "common/contract/tag.h"
#include "drivers/ti505/hiunet/engine.h"
#include "drivers/ti505/hiunet/strings.h"
#include "drivers/ti505/hiunet/tiway_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"

namespace nx::ti505 {
namespace {

namespace command = tiway_command;
namespace error = tiway_error;
namespace strings = tiway_strings;

// The image is a fixed 256 bytes, so a tag's offset and dataSize can be checked against one limit
// whichever query filled it.
constexpr std::uint32_t kQueryImageBytes = 256;
constexpr std::uint8_t kHighestSecondary = 254;
// Index into the payload, where byte 0 is the echo and bytes 1 to 7 hold the counters (4 + 2 + 1
// bytes), so the list of active IDs starts at byte 8.
constexpr std::size_t kFirstSourceIdActive = 8;
// Bounds the image, not the ID: seven counter bytes and 33 flags make 40 bytes.
constexpr std::uint32_t kLastSourceIdActive = 40;

// Secondary errors that leave the block active.
bool KeepsBlock(std::uint16_t code) { return code == 0x000A || code == 0x0015 || code == 0x001A; }

// Uses the string table entry as a format for one string argument; a missing entry falls back to
// "%s", so the argument still reaches the message.
CString Fragment(UINT id, const CString& argument) {
  CString text;
  text.Format(resources::LoadString(FwGetResourceHandle(), id).value_or(u"%s").c_str(), argument);
  return text;
}

// The channel's part of a device's qualified name ("channel.device").
CString ChannelNameOf(const CString& qualified) {
  const std::u16string_view all(static_cast<const WCHAR*>(qualified));
  // Without a dot, find gives npos and substr returns the whole name; "ch1.dev" gives "ch1".
  const std::size_t dot = all.find(u'.');
  return CString(std::u16string(all.substr(0, dot)).c_str());
}

}  // namespace

// ---- replies to the device request ----

kit::SerialClient::Verdict CTiwayChannel::OnReadReply(std::string_view text) {
  // The record's memory type decides the parser, because task form records get a different reply
  // layout. Both parsers give the same reply type, so the check and the storing below are shared.
  // The primitive and byte count expected were noted in m_replyPrimitive and m_replyBytes, and
  // data is stored only when both match.
  const TiwayTagFields& fields = FieldsOf(*Record());
  const bool taskForm = IsTaskForm(MemoryTypeOf(fields));
  const auto reply = taskForm ? ParseLoopAlarmReadReply(text) : ParseMemoryReply(text);
  const Outcome outcome = CheckDataReply(reply, m_replyPrimitive, m_replyBytes);
  if (outcome != Outcome::Done) return ApplyReadOutcome(outcome);
  return StoreReadData(reply->data);
}

// Takes data whose length CheckDataReply has already matched to the request, and stores it in one
// of three ways: an array decoded as a whole, a block copied raw, or a single value decoded into
// record->value. A read made on behalf of a write stores nothing and turns into that write
// instead.
kit::SerialClient::Verdict CTiwayChannel::StoreReadData(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  TiwayTagFields& fields = FieldsOf(*record);
  // A good reply ends the silence on repeated errors: the next framing error or error code is
  // logged again, even if it equals the last one.
  m_framingReported = false;
  fields.ResetCodes();
  if (m_kind == Kind::ReadForWrite) {
    // The word (or the drum) is known: the write goes with its bit (or step) merged.
    const TiwayMemoryType& type = MemoryTypeOf(fields);
    // The number of leading bytes the merge needs: the whole drum, 4 bytes for a wide element,
    // otherwise one 2-byte word.
    const std::size_t wordBytes = type.group == TiwayGroup::DrumPreset            ? kTiwayDrumBytes
                                  : ElementKindOf(type) == TiwayElementKind::Wide ? 4
                                                                                  : 2;
    if (data.size() < wordBytes || !BuildWriteRequest(data.first(wordBytes))) {
      FailWrite();
      return Verdict::Done;
    }
    // EndRequest is not called on this path, because the same record goes on as a write. From here
    // on m_kind makes errors count as those of a write, which are reported every time.
    m_kind = Kind::Write;
    SetDeviceFrame();
    return Verdict::Done;
  }
  if (record->flags.isArray) {
    if (!DecodeTiwayArray(*record, data)) {
      FailRead(false);
      return Verdict::Done;
    }
    FwReadSucceeded(record, true);
  } else if (record->flags.blockRecord) {
    // Blocks are copied as raw reply bytes without decoding, so the tag data keeps the adapter's
    // byte layout.
    auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
    if (target == nullptr) {
      FailRead(false);
      return Verdict::Done;
    }
    // A drum's reply starts at its first step, the block at its first tag's.
    const std::size_t skip = MemoryTypeOf(fields).group == TiwayGroup::DrumPreset
                                 ? std::min(data.size(), static_cast<std::size_t>(std::max(0, record->offset)))
                                 : 0;
    // The skip was capped at data.size(), so the subtraction cannot wrap, and the copy stops at
    // the shorter of reply and block. For a drum block with offset 4 and dataSize 6, reply bytes 4
    // to 9 are copied.
    std::memcpy(target, data.data() + skip,
                std::min<std::size_t>(data.size() - skip, static_cast<std::size_t>(record->dataSize)));
    FwReadSucceeded(record, true);
  } else {
    // A discrete on its own was read with its word; any other value from the start.
    std::span<const std::uint8_t> value = data;
    // Narrows the reply to the bytes of this one value. Both cuts are capped at the reply's size,
    // so a short reply yields a short or empty span for DecodeTiwayValue to judge rather than a
    // read past the end.
    if (ElementKindOf(MemoryTypeOf(fields)) == TiwayElementKind::Discrete)
      value = data.first(std::min<std::size_t>(2, data.size()));
    else if (MemoryTypeOf(fields).group == TiwayGroup::DrumPreset)
      value = data.subspan(std::min<std::size_t>(fields.dataOffset, data.size()));
    if (!DecodeTiwayValue(*record, value, record->value)) {
      FailRead(false);
      return Verdict::Done;
    }
    FwReadSucceeded(record, true);
  }
  EndRequest();
  return Verdict::Done;
}

// Turns a failed outcome into the record's new state and the verdict for the serial client. Retry
// leaves the record untouched and sends the frame again. In the other cases a read made for a
// write must end through FailWrite, since the operation under way is the write.
kit::SerialClient::Verdict CTiwayChannel::ApplyReadOutcome(Outcome outcome) {
  CScanTag* const record = Record();
  // Arrays and task form records are dealt with as single tags; other records go through the calls
  // for illegal addresses and failed reads.
  const bool ownValue = record->flags.isArray || IsTaskForm(MemoryTypeOf(FieldsOf(*record)));
  switch (outcome) {
    case Outcome::Retry:
      return Verdict::Resend;
    case Outcome::Deactivate:
      if (m_kind == Kind::ReadForWrite) {
        FailWrite();
        return Verdict::Done;
      }
      if (ownValue)
        FwDeactivateTag(record);
      else
        FwIllegalAddress(record);
      EndRequest();
      return Verdict::Done;
    default:
      if (m_kind == Kind::ReadForWrite) {
        FailWrite();
        return Verdict::Done;
      }
      if (ownValue) {
        FwTagInvalidate(record, nullptr, nullptr);
        EndRequest();
        return Verdict::Done;
      }
      // Reached by ReadFailed and Framing alike; the argument tells FailRead which of the two it
      // was.
      FailRead(outcome == Outcome::Framing);
      return Verdict::Done;
  }
}

kit::SerialClient::Verdict CTiwayChannel::OnWriteReply(std::string_view text) {
  const TiwayTagFields& fields = FieldsOf(*Record());
  const bool taskForm = IsTaskForm(MemoryTypeOf(fields));
  const auto reply = taskForm ? ParseLoopAlarmWriteReply(text) : ParseMemoryReply(text);
  // A confirmation carries no data, so 0 bytes are expected and a reply with data counts as a
  // framing error. The primitive must also be that of a write, or the task primitive for task
  // forms.
  const Outcome outcome = CheckDataReply(reply, taskForm ? kTiwayTaskPrimitive : kTiwayWritePrimitive, 0);
  switch (outcome) {
    case Outcome::Done:
      CompleteWrite();
      return Verdict::Done;
    case Outcome::Retry:
      return Verdict::Resend;
    // Deactivate ends here too: a refused write fails but does not deactivate the record.
    default:
      FailWrite();
      return Verdict::Done;
  }
}

// The adapter's answer to 0x06 or 0x18 becomes the image the query's tags read from.
kit::SerialClient::Verdict CTiwayChannel::OnQueryReply(std::string_view text) {
  CScanTag* const record = Record();
  const TiwayTagFields& fields = FieldsOf(*record);
  const auto reply = ParseCommandReply(text);
  // Starts zeroed, so secondaries and source IDs the adapter does not list read as 0.
  std::array<std::uint8_t, kQueryImageBytes> image{};
  // The payload must hold at least one byte before Echo() can be judged; an empty or oversized one
  // is treated as a framing error.
  const bool shaped = reply && !reply->payload.empty() && reply->payload.size() <= kQueryImageBytes;
  // An echo of 0 in place of the command marks an error reply, with the error code in the word
  // after it.
  if (shaped && reply->Echo() == 0) {
    // An error reply must not pass as success, so Done is mapped to ReadFailed before the outcome
    // is applied.
    const Outcome outcome = HandleAdapterError(reply->Word(1));
    return ApplyReadOutcome(outcome == Outcome::Done ? Outcome::ReadFailed : outcome);
  }
  // An echo of some other command means the reply does not belong to this query.
  if (!shaped || reply->Echo() != fields.systemItem) return ApplyReadOutcome(FramingError());
  const std::vector<std::uint8_t>& p = reply->payload;
  if (fields.systemItem == command::kSecondaryLog) {
    for (std::size_t i = 1; i < p.size(); ++i) {
      // Secondary n sets byte n - 1, so 1 goes to byte 0 and 254 to byte 253. Numbers outside 1 to
      // 254 are ignored, which also keeps the index from going below zero.
      if (p[i] >= 1 && p[i] <= kHighestSecondary) image[p[i] - 1] = 1;
    }
  } else {
    // Free memory (32 bits), free buffers (16 bits), free source IDs, then the active ones.
    for (std::size_t i = 1; i < std::min<std::size_t>(p.size(), kFirstSourceIdActive); ++i) image[i - 1] = p[i];
    for (std::size_t i = kFirstSourceIdActive; i < p.size(); ++i) {
      const std::uint32_t id = p[i];
      // The flags follow the seven counter bytes: ID 1 sets byte 7 and ID 33 sets byte 39. Higher
      // IDs have no place in the image and are dropped.
      if (id >= 1 && id + 7 <= kLastSourceIdActive) image[id + 6] = 1;
    }
  }
  m_framingReported = false;
  FieldsOf(*record).ResetCodes();
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
  const auto offset = static_cast<std::size_t>(std::max(0, record->offset));
  const auto size = static_cast<std::size_t>(std::max(0, record->dataSize));
  // The tag's range must lie wholly inside the 256-byte image; offset 250 with size 10 would end
  // at 260 and fails the read.
  if (target == nullptr || offset + size > image.size()) {
    FailRead(false);
    return Verdict::Done;
  }
  std::memcpy(target, image.data() + offset, size);
  FwReadSucceeded(record, false);
  EndRequest();
  return Verdict::Done;
}

// ---- judging replies ----

CTiwayChannel::Outcome CTiwayChannel::CheckDataReply(const std::optional<TiwayDataReply>& reply, std::uint8_t primitive,
                                                     std::size_t bytes) {
  // A reply that could not be parsed is handled like one that does not match the request.
  if (!reply) return FramingError();
  switch (reply->kind) {
    case TiwayDataReply::Kind::AdapterError:
      return HandleAdapterError(reply->code);
    case TiwayDataReply::Kind::SecondaryError:
      return HandleSecondaryError(reply->code);
    case TiwayDataReply::Kind::TaskError:
      return HandleTaskError(reply->code);
    case TiwayDataReply::Kind::Good:
      break;
  }
  const TiwayLongHeader& h = reply->header;
  // Status, secondary, primitive and length must all match what was asked, so a well-formed reply
  // to some other request is not taken as this one's data.
  if (h.status == kTiwayRequestStatus && h.secondary == m_secondary && h.primitive == primitive &&
      reply->data.size() == bytes)
    return Outcome::Done;
  return FramingError();
}

// Compares and then stores the code, per record and per error class. A write is never silenced,
// yet its code is stored, so a following read that fails with the same code stays quiet.
bool CTiwayChannel::AlreadyReported(TiwayCodeClass codeClass, std::uint16_t code) {
  std::int32_t& last = FieldsOf(*Record()).LastCode(codeClass);
  const bool reported = m_kind != Kind::Write && last == code;
  last = code;
  return reported;
}

// While attempts remain, nothing is logged or recorded and the frame is sent again. On the last
// attempt the code is noted and logged if new. State changes such as the owed reset happen even
// when the message is suppressed.
CTiwayChannel::Outcome CTiwayChannel::HandleAdapterError(std::uint16_t code) {
  if (!Master().LastAttempt()) return Outcome::Retry;
  const bool reported = AlreadyReported(TiwayCodeClass::Adapter, code);
  switch (code) {
    case error::kHiuNotInitialized:
    case error::kUnrecognizedCommand:
    case error::kCommandTimeout:
      if (!reported) {
        FwLogMessage(code == error::kHiuNotInitialized     ? strings::kHiuNotInitialized
                     : code == error::kUnrecognizedCommand ? strings::kUnrecognizedCommand
                                                           : strings::kCommandTimeout);
      }
      // The adapter is reset and configured again before the next request.
      m_resetOwed = true;
      return Outcome::ReadFailed;
    case error::kSecondaryNotConnected: {
      if (!reported) {
        CString device;
        Record()->GetDeviceName(device);
        FwLogMessage(strings::kSecondaryNoLongerConnected, static_cast<const WCHAR*>(device));
      }
      // Clears only the connected bit and keeps the other status bits of this secondary; the mask
      // holds the index within 0 to 255.
      m_secondaryStatus[CurrentSecondary() & 0xFF] &= static_cast<std::uint8_t>(~kConnected);
      return Outcome::ReadFailed;
    }
    case error::kMacroLinkError:
      if (!reported) FwLogMessage(strings::kMacroLinkError);
      return Outcome::ReadFailed;
    default:
      if (!reported) ReportRequestError(code, RequestErrorClass::Adapter, false);
      return Outcome::ReadFailed;
  }
}

CTiwayChannel::Outcome CTiwayChannel::HandleSecondaryError(std::uint16_t code) {
  if (!Master().LastAttempt()) return Outcome::Retry;
  if (AlreadyReported(TiwayCodeClass::Secondary, code)) return Outcome::ReadFailed;
  const bool keeps = KeepsBlock(code);
  // The message form must agree with the outcome returned below, so both are derived from the same
  // flag.
  ReportRequestError(code, RequestErrorClass::Secondary, !keeps);
  return keeps ? Outcome::ReadFailed : Outcome::Deactivate;
}

// Unlike the other classes, a task error deactivates the record on the last attempt whatever the
// code, and a repeated code changes only the logging.
CTiwayChannel::Outcome CTiwayChannel::HandleTaskError(std::uint16_t code) {
  if (!Master().LastAttempt()) return Outcome::Retry;
  if (!AlreadyReported(TiwayCodeClass::Task, code)) ReportRequestError(code, RequestErrorClass::Task, true);
  return Outcome::Deactivate;
}

// Framing errors have no code to compare, so reads use one flag of the channel instead of a
// per-record code: after the first message, other records' framing errors stay silent too until a
// good reply clears it. Writes are reported each time and leave the flag alone.
CTiwayChannel::Outcome CTiwayChannel::FramingError() {
  if (!Master().LastAttempt()) return Outcome::Retry;
  const bool write = m_kind == Kind::Write;
  if (write || !m_framingReported) {
    ReportRequestError(-1, RequestErrorClass::Framing, false);
    if (!write) m_framingReported = true;
  }
  return Outcome::Framing;
}

// Picks the message by form and error class. The arguments are passed as printf-style varargs, so
// their order and types must match the placeholders of the chosen string; each branch has its own
// argument list for that reason.
void CTiwayChannel::ReportRequestError(int code, RequestErrorClass errorClass, bool deactivate) {
  CScanTag& record = *Record();
  const TiwayTagFields& fields = FieldsOf(record);
  CString qualified;
  record.GetDeviceName(qualified);
  // A read made for a write is reported as a write, since that is the operation that failed.
  const bool write = m_kind == Kind::Write || m_kind == Kind::ReadForWrite || m_kind == Kind::Reset;
  const CString address(record.tag != nullptr ? record.tag->GetAddress() : u"");
  // System tags belong to the adapter, not to a secondary, so the message names the channel and
  // the command in place of a device and a memory type.
  if (fields.IsSystem()) {
    const CString where = Fragment(strings::kChannelPart, ChannelNameOf(qualified));
    if (write) {
      FwLogMessage(RequestErrorMessage(RequestErrorForm::Write, errorClass), static_cast<const WCHAR*>(address),
                   static_cast<const WCHAR*>(where), code);
      return;
    }
    CString item;
    item.Format(resources::LoadString(FwGetResourceHandle(), strings::kCommandPart).value_or(u"%x").c_str(),
                static_cast<int>(fields.systemItem));
    const RequestErrorForm form = deactivate ? RequestErrorForm::DeactivatedBlockRead : RequestErrorForm::BlockRead;
    FwLogMessage(RequestErrorMessage(form, errorClass), record.dataSize, static_cast<const WCHAR*>(item),
                 static_cast<const WCHAR*>(where), code);
    return;
  }
  const CString device = Fragment(strings::kDevicePart, qualified);
  const std::u16string name(MemoryTypeOf(fields).name);
  if (write) {
    FwLogMessage(RequestErrorMessage(RequestErrorForm::Write, errorClass), static_cast<const WCHAR*>(address),
                 static_cast<const WCHAR*>(device), code);
    return;
  }
  // A task error names one element by its number, so no byte count or starting address is given.
  // HandleTaskError deactivates in each such case, hence the fixed form.
  if (errorClass == RequestErrorClass::Task) {
    FwLogMessage(RequestErrorMessage(RequestErrorForm::DeactivatedBlockRead, errorClass), name.c_str(),
                 static_cast<int>(fields.number), static_cast<const WCHAR*>(device), code);
    return;
  }
  CString starting;
  // The start is m_firstElement, the first element of the request, joined to the type's name.
  starting.Format(resources::LoadString(FwGetResourceHandle(), strings::kStartingAtPart).value_or(u"%s%d").c_str(),
                  name.c_str(), static_cast<int>(m_firstElement));
  const RequestErrorForm form = deactivate ? RequestErrorForm::DeactivatedBlockRead : RequestErrorForm::BlockRead;
  FwLogMessage(RequestErrorMessage(form, errorClass), static_cast<int>(m_replyBytes),
               static_cast<const WCHAR*>(starting), static_cast<const WCHAR*>(device), code);
}

}  // namespace nx::ti505

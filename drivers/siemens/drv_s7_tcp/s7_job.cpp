#include "drivers/siemens/drv_s7_tcp/s7_job.h"

#include "drivers/siemens/drv_s7_tcp/s7_link.h"

namespace nx::s7tcp {
namespace {

namespace s7 = nx::protocols::s7;

std::vector<EntryOutcome> AllFailed(std::size_t count, JobFailure failure, std::uint8_t code = 0,
                                    std::uint8_t errorClass = 0) {
  EntryOutcome failed;
  failed.failure = failure;
  failed.code = code;
  failed.errorClass = errorClass;
  return std::vector<EntryOutcome>(count, failed);
}

JobFailure NoReplyFailure(kit::LinkFailure why) {
  return why == kit::LinkFailure::BadReply || why == kit::LinkFailure::Truncated ? JobFailure::Frame
                                                                                 : JobFailure::NoResponse;
}

// A read's value must be as long as the item asked for.
EntryOutcome Delivered(std::span<const std::uint8_t> value, const JobEntry& entry, bool write) {
  EntryOutcome outcome;
  if (!write && value.size() != s7::ReplyBytes(entry.type, entry.coding, entry.dataSize)) {
    outcome.failure = JobFailure::Frame;
    return outcome;
  }
  outcome.failure = JobFailure::None;
  outcome.bytes.assign(value.begin(), value.end());
  return outcome;
}

bool CountsElements(s7::MemoryClass c) { return c == s7::MemoryClass::Counter || c == s7::MemoryClass::Timer; }

// The entry as the gateway's item: counters and timers counted by element, a write of a bit,
// counter or timer as one.
std::optional<s7::NetLinkItem> NetLinkItemOfEntry(const JobEntry& entry, bool write) {
  const s7::MemoryClass c = entry.place.memoryClass;
  const std::size_t unit = CountsElements(c) ? s7::ElementBytes(c) : 1;
  const std::size_t bytes = write ? entry.value.size() : s7::ReplyBytes(entry.type, entry.coding, entry.dataSize);
  const bool single = write && (entry.type == DATATYPE_BOOLEAN || CountsElements(c));
  const auto count = static_cast<std::uint8_t>(single ? 1 : bytes / unit);
  const auto start = static_cast<std::uint16_t>(entry.place.startByte / unit);
  return s7::NetLinkItemOf(c, entry.place.dataBlock, start, count);
}

}  // namespace

EntryCost CostOf(const JobEntry& entry, bool write) {
  // An S7 string carries its two header bytes besides its characters.
  const std::size_t header = entry.coding.format == s7::ValueFormat::S7String ? 2 : 0;
  if (write) return {.request = entry.dataSize + 17 + header, .reply = 1};
  return {.request = 12, .reply = entry.dataSize + 5 + header};
}

s7::Frame BuildJob(std::uint16_t reference, std::span<const JobEntry> entries, bool write) {
  return s7::DataPacket(s7common::JobMessage(reference, entries, write));
}

std::vector<EntryOutcome> JobOutcomes(const kit::SyncOutcome& outcome, std::uint16_t reference,
                                      std::span<const JobEntry> entries, bool write) {
  if (!outcome.replied) return AllFailed(entries.size(), NoReplyFailure(outcome.why));
  const s7::JobReply checked = s7::CheckJobReply(outcome.reply, kCotpSourceReference, reference,
                                                 write ? s7::kFunctionWrite : s7::kFunctionRead, entries.size());
  switch (checked.verdict) {
    case s7::ReplyVerdict::Good:
      break;
    case s7::ReplyVerdict::Refused:
      return AllFailed(entries.size(), JobFailure::Transport, checked.transportCause);
    case s7::ReplyVerdict::ProtocolError:
      return AllFailed(entries.size(), JobFailure::Protocol, checked.errorCode, checked.errorClass);
    default:
      return AllFailed(entries.size(), JobFailure::Frame);
  }
  const std::vector<s7::ItemResult> items =
      write ? s7::WriteResults(checked.data, entries.size()) : s7::ReadItems(checked.data, entries.size());
  std::vector<EntryOutcome> outcomes(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const s7::ItemResult& item = items[i];
    EntryOutcome& outcome = outcomes[i];
    if (item.outcome == s7::ItemOutcome::Good) outcome = Delivered(item.value, entries[i], write);
    if (item.outcome == s7::ItemOutcome::AccessError) outcome.failure = JobFailure::DataAccess;
    if (item.outcome == s7::ItemOutcome::FrameError) outcome.failure = JobFailure::Frame;
    outcome.code = item.returnCode;
  }
  return outcomes;
}

std::optional<s7::Frame> BuildNetLinkJob(std::uint8_t reference, std::uint8_t mpiAddress, const JobEntry& entry,
                                         bool write) {
  const std::optional<s7::NetLinkItem> item = NetLinkItemOfEntry(entry, write);
  if (!item) return std::nullopt;
  return s7::NetLinkJob(*item, reference, mpiAddress, write, write ? entry.value : std::vector<std::uint8_t>{});
}

EntryOutcome NetLinkOutcome(const kit::SyncOutcome& outcome, std::uint8_t reference, const JobEntry& entry,
                            bool write) {
  EntryOutcome failed;
  if (!outcome.replied) {
    failed.failure = NoReplyFailure(outcome.why);
    return failed;
  }
  const std::optional<s7::NetLinkItem> item = NetLinkItemOfEntry(entry, write);
  const s7::NetLinkReply reply =
      s7::CheckNetLinkReply(outcome.reply, reference, item ? item->function : s7::NetLinkFunction::DataBlock, write);
  if (reply.verdict == s7::NetLinkVerdict::Error) {
    failed.failure = JobFailure::Protocol;
    failed.code = reply.errorCode;
    return failed;
  }
  if (reply.verdict != s7::NetLinkVerdict::Good) {
    failed.failure = JobFailure::Frame;
    return failed;
  }
  return Delivered(reply.data, entry, write);
}

}  // namespace nx::s7tcp

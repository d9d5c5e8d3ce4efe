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

}  // namespace

EntryCost CostOf(const JobEntry& entry, bool write) {
  // An S7 string carries its two header bytes besides its characters.
  const std::size_t header = entry.coding.format == s7::ValueFormat::S7String ? 2 : 0;
  if (write) return {.request = entry.dataSize + 17 + header, .reply = 1};
  return {.request = 12, .reply = entry.dataSize + 5 + header};
}

s7::Frame BuildJob(std::uint16_t reference, std::span<const JobEntry> entries, bool write) {
  if (write) {
    std::vector<s7::WriteItem> items;
    for (const JobEntry& e : entries) items.push_back(s7::WriteItemOf(e.place, e.type, e.bit, e.value));
    return s7::WriteVarJob(reference, items);
  }
  std::vector<s7::ItemAddress> items;
  for (const JobEntry& e : entries) {
    const auto bytes = static_cast<std::uint32_t>(s7::ReplyBytes(e.type, e.coding, e.dataSize));
    items.push_back(s7::ReadItemAddress(e.place, bytes));
  }
  return s7::ReadVarJob(reference, items);
}

std::vector<EntryOutcome> JobOutcomes(const kit::SyncOutcome& outcome, std::uint16_t reference,
                                      std::span<const JobEntry> entries, bool write) {
  if (!outcome.replied) {
    const bool badReply = outcome.why == kit::LinkFailure::BadReply || outcome.why == kit::LinkFailure::Truncated;
    return AllFailed(entries.size(), badReply ? JobFailure::Frame : JobFailure::NoResponse);
  }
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
    outcome.code = item.returnCode;
    if (item.outcome == s7::ItemOutcome::AccessError) {
      outcome.failure = JobFailure::DataAccess;
    } else if (item.outcome == s7::ItemOutcome::FrameError) {
      outcome.failure = JobFailure::Frame;
    } else if (!write && item.value.size() != s7::ReplyBytes(entries[i].type, entries[i].coding, entries[i].dataSize)) {
      // A value of another length than the item asked for.
      outcome.failure = JobFailure::Frame;
    } else {
      outcome.failure = JobFailure::None;
      outcome.bytes.assign(item.value.begin(), item.value.end());
    }
  }
  return outcomes;
}

}  // namespace nx::s7tcp

// The attribute services: Read over the address space (a read of tags whose items hold no
// value fresh enough waits for their devices, and is completed by the loop) and Write.
#include <algorithm>
#include <cmath>

#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/server/ua_timestamps.h"

namespace nx::ua {

UaStatus UaServices::ReadService(const ServiceCall& call, ReadRequest& request, ReadResponse& answer) {
  if (request.nodesToRead.empty()) return status::kBadNothingToDo;
  if (request.maxAge < 0 || std::isnan(request.maxAge)) return status::kBadMaxAgeInvalid;
  const auto timestamps = request.timestampsToReturn;
  if (!ValidTimestamps(timestamps)) return status::kBadTimestampsToReturnInvalid;
  const ServerObject server = ServerNow(*call.session);
  const std::uint64_t now = m_clock.SteadyMs();
  PendingRead pending;
  pending.results.resize(request.nodesToRead.size());
  for (std::size_t index = 0; index < request.nodesToRead.size(); ++index) {
    const ReadValueId& item = request.nodesToRead[index];
    DataValue& result = pending.results[index];
    if (!AddressSpace::IsTagValue(item)) {
      result = m_space.Read(item, server);
      continue;
    }
    if (item.indexRange && !item.indexRange->empty()) {
      result.status = status::kBadIndexRangeInvalid;
      continue;
    }
    if (item.dataEncoding.name && !item.dataEncoding.name->empty()) {
      result.status = status::kBadDataEncodingInvalid;
      continue;
    }
    UaStatus error = status::kGood;
    TagItem* tag = m_space.ValueItem(item.nodeId, error);
    if (tag == nullptr) {
      result.status = error;
      continue;
    }
    const TagItem::Sample sample = tag->Read();
    // A notification that came on a driver's thread while this read was being served is newer
    // than the read itself: its age is none.
    const std::uint64_t age = sample.receivedMs > now ? 0 : now - sample.receivedMs;
    const bool fresh = sample.updates != 0 && request.maxAge > 0 && static_cast<double>(age) <= request.maxAge;
    if (fresh) {
      result = AddressSpace::ValueOf(sample);
    } else {
      pending.waits.push_back({index, tag, sample.updates});
    }
  }
  if (pending.waits.empty()) {
    for (DataValue& value : pending.results) StripTimestamps(value, timestamps);
    answer.results = std::move(pending.results);
    return status::kGood;
  }
  std::uint64_t wait = kLongestDeviceWaitMs;
  // Answered well within the client's own time-out.
  if (request.requestHeader.timeoutHint != 0)
    wait = std::min<std::uint64_t>(wait, request.requestHeader.timeoutHint / 2);
  pending.channelId = call.channelId;
  pending.requestId = call.requestId;
  pending.header = request.requestHeader;
  pending.timestamps = timestamps;
  pending.deadlineMs = now + wait;
  m_pendingReads.push_back(std::move(pending));
  m_readsWait = true;
  return status::kGoodCompletesAsynchronously;
}

void UaServices::CompleteReads(std::uint64_t now) {
  for (std::size_t index = 0; index < m_pendingReads.size();) {
    PendingRead& pending = m_pendingReads[index];
    const bool answered = std::all_of(pending.waits.begin(), pending.waits.end(), [](const PendingRead::Wait& wait) {
      return wait.item->Updates() > wait.updatesBefore;
    });
    if (!answered && now < pending.deadlineMs) {
      ++index;
      continue;
    }
    // What each item holds now: a device that did not answer in time has the value (or the
    // bad status) of its last notification, or none yet.
    for (const PendingRead::Wait& wait : pending.waits) {
      pending.results[wait.index] = AddressSpace::ValueOf(wait.item->Read());
      wait.item->lastUsedMs = now;
    }
    ReadResponse answer;
    answer.responseHeader = Header(pending.header);
    answer.results = std::move(pending.results);
    for (DataValue& value : answer.results) StripTimestamps(value, pending.timestamps);
    DeferredReply reply{pending.channelId, pending.requestId, {}};
    Encoder e(reply.body);
    Respond(e, ids::kReadResponse, answer);
    m_replies.push_back(std::move(reply));
    m_pendingReads.erase(m_pendingReads.begin() + static_cast<std::ptrdiff_t>(index));
  }
  m_readsWait = !m_pendingReads.empty();
}

bool UaServices::ReadWaitsFor(const TagItem* item) const {
  return std::any_of(m_pendingReads.begin(), m_pendingReads.end(), [item](const PendingRead& read) {
    return std::any_of(read.waits.begin(), read.waits.end(),
                       [item](const PendingRead::Wait& wait) { return wait.item == item; });
  });
}

UaStatus UaServices::WriteService(const ServiceCall& call, WriteRequest& request, WriteResponse& answer) {
  if (request.nodesToWrite.empty()) return status::kBadNothingToDo;
  // A user without the right to change the project writes nothing.
  for (const WriteValue& value : request.nodesToWrite)
    answer.results.push_back(call.session->mayWrite ? m_space.Write(value) : status::kBadUserAccessDenied);
  return status::kGood;
}

}  // namespace nx::ua

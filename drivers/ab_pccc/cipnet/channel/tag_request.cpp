/*
 * Builds the packet once, in the constructor, and then carries one outcome. CheckReply copies the
 * embedded replies; Complete, Fail or Requeue sets its flags and hands the object to `m_finish`.
 */
#include "drivers/ab_pccc/cipnet/channel/tag_request.h"

#include "drivers/ab_pccc/cipnet/channel/logix_data_reply.h"
#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/tag_services.h"
#include "platform/sync/tick_wait.h"

namespace nx::cipnet {
namespace {

// The pause after the project check passes again.
constexpr DWORD kProjectSettleMs = 2000;

}  // namespace

TagRequest::TagRequest(std::vector<CScanTag*> tags, std::span<const std::vector<std::uint8_t>> services, Finish finish)
    : m_tags(std::move(tags)), m_finish(std::move(finish)) {
  std::vector<std::vector<std::uint8_t>> embedded(1);
  enip::AppendProjectCheck(embedded[0]);
  embedded.insert(embedded.end(), services.begin(), services.end());
  // An empty service still gets a code, 0, so that index i means the same tag in the codes and in
  // `m_tags`.
  for (const std::vector<std::uint8_t>& service : services) m_serviceCodes.push_back(service.empty() ? 0 : service[0]);
  m_message = enip::BuildMultipleServicePacket(embedded);
}

bool TagRequest::CheckReply(std::span<const std::uint8_t> reply) {
  const LogixReplyCheck check = CheckLogixDataReply(reply, m_tags.size());
  if (!check.accepted) return false;
  m_replies.clear();
  // Copied into vectors of its own, because a span does not keep the reply's bytes alive after
  // this call.
  for (const std::span<const std::uint8_t> one : check.replies) m_replies.emplace_back(one.begin(), one.end());
  return true;
}

void TagRequest::Complete() {
  enip::CipReply check;
  // With the pause asked for, `front()` needs a CheckReply that returned true first.
  if (m_pauseWhenProjectPasses && enip::DecodeCipReply(m_replies.front(), check) &&
      check.generalStatus != enip::kStatusProjectChanged) {
    sync::PauseOnTick(kProjectSettleMs);
  }
  // Set before `m_finish`, which reads the outcome through the reference it gets.
  m_succeeded = true;
  m_finish(*this);
}

void TagRequest::Fail(FailureClass failure, bool timedOut) {
  m_failure = failure;
  m_timedOut = timedOut;
  m_finish(*this);
}

void TagRequest::Requeue() {
  m_requeued = true;
  m_finish(*this);
}

}  // namespace nx::cipnet

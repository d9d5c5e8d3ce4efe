// One read/write request of a channel on a device's connection: the Multiple Service Packet of
// the project check and one embedded service per tag, and what its reply (or failure) left, kept
// for the channel, which completes the tags under its own lock. The socket thread only checks
// the reply and copies it; it hands the outcome to `finish`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "drivers/ab_pccc/cipnet/transport/socket_host.h"

class CScanTag;

namespace nx::cipnet {

class TagRequest final : public DataRequest, public std::enable_shared_from_this<TagRequest> {
 public:
  using Finish = std::function<void(TagRequest&)>;

  // The services are the tags' own, in the tags' order.
  TagRequest(std::vector<CScanTag*> tags, std::span<const std::vector<std::uint8_t>> services, Finish finish);

  std::vector<std::uint8_t> BuildMessage() override { return m_message; }
  bool CheckReply(std::span<const std::uint8_t> reply) override;
  void Complete() override;
  void Fail(FailureClass failure, bool timedOut) override;
  void Requeue() override;

  // The request went while the device's project check was failing: when the check passes, the
  // connection's thread pauses before the outcome is handed on, to let the controller settle.
  void PauseWhenProjectPasses() { m_pauseWhenProjectPasses = true; }

  const std::vector<CScanTag*>& Tags() const { return m_tags; }
  // The service code of the i-th tag's embedded request.
  std::uint8_t ServiceOf(std::size_t i) const { return m_serviceCodes[i]; }
  bool Succeeded() const { return m_succeeded; }
  FailureClass Failure() const { return m_failure; }
  bool TimedOut() const { return m_timedOut; }
  // The connection was renewed instead of answering: the tags go again.
  bool Requeued() const { return m_requeued; }
  // The embedded replies of an accepted reply: the project check's first, then the tags'.
  const std::vector<std::vector<std::uint8_t>>& Replies() const { return m_replies; }

 private:
  std::vector<CScanTag*> m_tags;
  std::vector<std::uint8_t> m_message;
  std::vector<std::uint8_t> m_serviceCodes;
  Finish m_finish;
  std::vector<std::vector<std::uint8_t>> m_replies;
  bool m_succeeded = false;
  FailureClass m_failure = FailureClass::Plain;
  bool m_timedOut = false;
  bool m_requeued = false;
  bool m_pauseWhenProjectPasses = false;
};

}  // namespace nx::cipnet

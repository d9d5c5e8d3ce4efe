// One PCCC command of a PLC-5, SLC 500 or MicroLogix tag on its device's connection, in its
// carrier (the DH+ link header, Execute PCCC with its requestor ID, or an ENI module's frame),
// and what its reply left: the carrier's and the command's checks, and the reply's data. A
// reply that fails either check is refused as a frame with errors, except for a status that is
// not 0, which is the controller's own answer and is kept for the report. The socket thread
// only checks and copies the reply; it hands the outcome to `finish`, which the channel
// completes under its own lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "drivers/ab_pccc/cipnet/pccc/pccc_error_reports.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"
#include "drivers/ab_pccc/cipnet/transport/socket_host.h"
#include "drivers/protocols/enip/pccc_carriers.h"

class CScanTag;

namespace nx::cipnet {

class PcccTagRequest final : public DataRequest, public std::enable_shared_from_this<PcccTagRequest> {
 public:
  using Finish = std::function<void(PcccTagRequest&)>;

  PcccTagRequest(CScanTag& tag, const enip::PcccRoute& route, PcccCommand command, std::uint16_t tns, Finish finish);

  std::vector<std::uint8_t> BuildMessage() override;
  bool CheckReply(std::span<const std::uint8_t> reply) override;
  bool StaleReply() const override { return m_stale; }
  void Complete() override;
  void Fail(FailureClass failure, bool timedOut) override;

  CScanTag& Tag() const { return m_tag; }
  bool Succeeded() const { return m_succeeded; }
  // The last reply's check, for the report of a failed request (NoReply when none came).
  const PcccErrorRecord& Error() const { return m_error; }
  // The data of an accepted reply with status 0.
  std::span<const std::uint8_t> Data() const { return m_data; }

 private:
  CScanTag& m_tag;
  const enip::PcccRoute m_route;
  const PcccCommand m_command;
  const std::uint16_t m_tns;
  Finish m_finish;
  PcccErrorRecord m_error;
  std::vector<std::uint8_t> m_data;
  bool m_succeeded = false;
  bool m_stale = false;
};

}  // namespace nx::cipnet

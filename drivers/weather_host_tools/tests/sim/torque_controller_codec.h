// A tightening controller as the tests' Open Protocol peer: it answers the communication start
// with MID 0002, keep-alives with their echo, subscriptions and commands with MID 0005 (or
// MID 0004 with the error code a test chose for that MID), the polled requests with their data
// (parameter set IDs, tool data, time, auto-disable settings, parameter set data, an old
// tightening result), and takes the acknowledgements of its pushes without answering. It keeps
// every message it received. The pushes themselves (a last tightening result ...) are built
// here and sent with TcpServer::SendUnasked.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class TorqueControllerCodec final : public Codec {
 public:
  struct Received {
    std::uint32_t mid = 0;
    std::string revision;  // the header's three characters
    std::string data;
  };

  // Refuses requests of `mid` with MID 0004 and `code`.
  void Refuse(std::uint32_t mid, unsigned code);
  // Keep-alives go unanswered (true) or are echoed (false, the start).
  void SilentKeepAlives(bool silent);
  // The data of the answer to a polled request of `mid` (the reply MID is mid + 1).
  void Serve(std::uint32_t mid, std::string data);

  std::vector<Received> Messages() const;
  // How many messages with `mid` came.
  std::size_t Count(std::uint32_t mid) const;
  // The MIDs of the messages that came, in order.
  std::vector<std::uint32_t> Mids() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;

 private:
  mutable std::mutex m_mutex;
  std::map<std::uint32_t, unsigned> m_refusals;
  std::map<std::uint32_t, std::string> m_data;
  std::map<std::uint32_t, std::size_t> m_counts;  // by MID
  bool m_silentKeepAlives = false;
  std::vector<Received> m_received;
};

// A message as the controller sends it: header, `data` and the NUL.
Bytes ControllerMessage(std::uint32_t mid, const std::string& data, std::uint32_t revision = 0);
// A last tightening result of revision 1 (211 data bytes) with the torque written as six
// hundredths ("001530": 15.30) and the tightening ID.
std::string LastResultRevision1(const std::string& torque, std::uint32_t tighteningId);

}  // namespace nx::sim

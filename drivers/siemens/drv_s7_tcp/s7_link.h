// How a device's connection runs on the kit's stream client: replies cut by their TPKT length
// (direct models) or the NetLink header's length byte; replies matched to the job by its PDU
// reference (an earlier one or an unfinished packet is passed over, a later one fails the
// try); and the session the link holds with the device: the ISO connection and the setup of
// the association after each connect (direct models), and the release of a NetLink station
// before the link closes for another one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/link.h"
#include "drivers/protocols/s7/s7_messages.h"

namespace nx::s7tcp {

// The source reference of the driver's ISO connections.
inline constexpr std::uint16_t kCotpSourceReference = 1;

const kit::Framer& TpktFramer();
const kit::Framer& NetLinkFramer();

// The link's rules: the device's connect time-out, input drained before each send, the idle
// close after the registry's socket time-out, replies up to 1024 bytes.
kit::LinkRules S7LinkRules(DWORD connectTimeoutMs, DWORD socketTimeoutMs);

// The PDU references of one connection's jobs and frames: one more for each; NetLink
// references are a byte.
class PduReferences {
 public:
  explicit PduReferences(bool netLink) : m_netLink(netLink) {}
  std::uint16_t Next();
  std::uint16_t Current() const { return m_current; }

 private:
  bool m_netLink;
  std::uint16_t m_current = 0;
};

class S7ReplyMatcher final : public kit::Matcher {
 public:
  explicit S7ReplyMatcher(bool netLink) : m_netLink(netLink) {}
  // Learns the reference, function and item count of the job about to go out.
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  bool m_netLink;
  std::uint16_t m_reference = 0;
  std::uint8_t m_function = 0;
  std::size_t m_items = 0;
};

// The partner of the association, from the device's model and settings.
struct S7Partner {
  bool netLink = false;
  std::uint16_t callingTsap = 0;
  std::uint16_t calledTsap = 0;
};
S7Partner PartnerOf(int model, std::uint16_t localTsap, std::uint16_t remoteTsap, std::uint32_t linkType,
                    std::uint8_t rack, std::uint8_t slot);

// Why the last set-up failed, for the messages of the tags it failed.
struct SetUpFault {
  std::size_t step = 0;  // 0 the ISO connection, 1 the setup
  std::uint8_t transportCause = 0;
  std::uint8_t errorClass = 0;
  std::uint8_t errorCode = 0;
};

class S7Session final : public kit::LinkSession {
 public:
  S7Session(const S7Partner& partner, PduReferences& references) : m_partner(partner), m_references(references) {}

  std::vector<std::uint8_t> SetUpFrame(std::size_t step) override;
  kit::Matcher::Verdict JudgeSetUp(std::size_t step, std::span<const std::uint8_t> frame) override;
  // The release of the NetLink station asked for with ReleaseStation, once.
  std::vector<std::uint8_t> ReleaseFrame() override;

  // Before the link closes for another station: the gateway is told to release `station`.
  void ReleaseStation(std::uint8_t station) { m_release = station; }
  std::optional<SetUpFault> LastFault() const { return m_fault; }

 private:
  S7Partner m_partner;
  PduReferences& m_references;
  std::optional<std::uint8_t> m_release;
  std::optional<SetUpFault> m_fault;
};

}  // namespace nx::s7tcp

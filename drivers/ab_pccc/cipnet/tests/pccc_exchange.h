// A PCCC command of a tag through a controller connection and its carrier, for the tests: the
// tag's checked address, the command sent as the connection's message, and the reply's carrier
// and PCCC checks.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"
#include "drivers/protocols/enip/pccc_carriers.h"
#include "drivers/protocols/pccc/messages.h"

namespace nx::cipnet {

inline pccc::PcccTableAddress ParseForTest(const char16_t* text, int model, int& type) {
  pccc::SlcSlotTable slots{};
  pccc::PcccTableAddress out;
  int access = -1;
  EXPECT_EQ(ParsePcccAddress(text, PcccDevice{model, 232, slots}, type, access, out), 0);
  return out;
}

// What a reply's checks give: the PCCC verdict, or the carrier's fault.
struct PcccOutcome {
  enip::CarrierFault carrier = enip::CarrierFault::Short;
  pccc::ReplyVerdict verdict;
  std::vector<std::uint8_t> data;
};

inline PcccOutcome JudgePcccReply(const enip::CarrierReply& found, const PcccCommand& command, std::uint16_t tns) {
  PcccOutcome outcome;
  outcome.carrier = found.fault;
  if (found.fault != enip::CarrierFault::Ok) return outcome;
  outcome.verdict = pccc::CheckCarrierReply(found.pccc, tns, command.expectedBytes);
  outcome.data.assign(outcome.verdict.data.begin(), outcome.verdict.data.end());
  return outcome;
}

// `command` through `socket` and the route's carrier (the requestor's serial number is the
// socket's); no reply: the carrier's Short.
inline PcccOutcome ExchangePccc(CVALSock& socket, enip::PcccRoute route, const PcccCommand& command,
                                std::uint16_t tns) {
  route.serial = socket.OriginatorSerial();
  auto request = std::make_shared<MessageRequest>(enip::BuildPcccPayload(route, command.bytes));
  if (!socket.ProcessRequest(request, 500, 1)) return {};
  const std::vector<std::uint8_t> reply = request->WaitForReply(std::chrono::seconds(3));
  return JudgePcccReply(enip::LocatePcccReply(route, reply), command, tns);
}

}  // namespace nx::cipnet

// The Modbus server's request decoder as a master's bytes reach it: the first byte chooses
// memory-map or mailbox mode and the requester, the next 7 are the MBAP header, the rest the
// request PDU. Every answer must be a reply the framing can carry: the request's function,
// or an exception reply of 2 bytes; an unknown master in mailbox mode must be cut off.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/modbus/drv_modbus_tcp/slave/mbap_request.h"
#include "drivers/modbus/drv_modbus_tcp/slave/request_handler.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"

using namespace nx::modbus_slave;
using nx::modbus::fuzzing::Require;

namespace {

class SilentReports final : public MailboxReports {
 public:
  void UndefinedDevice(std::uint32_t, std::uint8_t) override {}
  void UnsupportedRequest(std::uint32_t) override {}
  void ImageAllocationFailed(std::uint32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + nx::modbus::kMbapHeaderLength) return 0;
  const bool mailbox = (data[0] & 1) != 0;
  const std::uint32_t peer = (data[0] & 2) != 0 ? 0x7F000001 : 0x0A000001;
  MbapRequestHeader header;
  Require(ReadRequestHeader({data + 1, nx::modbus::kMbapHeaderLength}, header));
  if (header.EndsStream() || !header.Served()) return 0;
  const std::span<const std::uint8_t> rest(data + 1 + nx::modbus::kMbapHeaderLength,
                                           size - 1 - nx::modbus::kMbapHeaderLength);
  const auto request = rest.first(std::min(rest.size(), header.PduLength()));

  static SilentReports reports;
  static SlaveData slave(
      0, [](std::uint8_t unit) { return unit % 2 == 1; }, reports);
  static SlaveData mailboxSlave(0, nullptr, reports);
  static const bool mailboxReady = mailboxSlave.AddMailboxDevice(u"127.0.0.1.1") == 0;
  Require(mailboxReady);

  nx::modbus::ReplyPdu reply{};
  const Answer answer = HandleRequest(mailbox ? mailboxSlave : slave, request, peer, header.unit, 0, reply);
  if (request.empty()) {
    Require(answer.length == 0);
    return 0;
  }
  Require(answer.length >= 2 && answer.length <= nx::modbus::kMaxPduLength);
  const std::uint8_t function = request[0] & 0x7F;
  Require((reply[0] & 0x7F) == function);
  if ((reply[0] & nx::modbus::kExceptionFlag) != 0 || request[0] >= nx::modbus::kExceptionFlag) {
    Require(answer.length == 2 && reply[1] >= 1 && reply[1] <= 4);
  }
  Require(!answer.closeConnection || (mailbox && reply[1] == nx::modbus::exception::kServerDeviceFailure));
  std::array<std::uint8_t, nx::modbus::kMbapMaxAduLength> adu{};
  Require(WrapReply(header, std::span(reply).first(answer.length), adu) == answer.length + 7);
  return 0;
}

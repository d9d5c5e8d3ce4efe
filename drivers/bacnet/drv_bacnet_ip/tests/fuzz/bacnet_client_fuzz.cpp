// Datagrams from a device as a channel's node and a device client take them: each input is a
// run of datagrams (a two-byte length, most significant first, before each), routed by the
// node's device tables into the client's queue and handled by its transaction, which waits
// for a ReadProperty reply (segmented or not), sends Segment-ACKs and Aborts, and answers
// COV notifications.
#include <cstddef>
#include <cstdint>

#include "drivers/bacnet/drv_bacnet_ip/device_registry.h"
#include "drivers/bacnet/drv_bacnet_ip/transaction.h"
#include "platform/win/clock.h"

using namespace nx::bacnet;

namespace {

constexpr std::uint32_t kDeviceIp = 0xC0A8010A;
constexpr std::uint16_t kPort = 0xBAC0;

struct QuietPeer final : TransactionPeer {
  bool SendFrame(std::span<const std::uint8_t>) override { return true; }
  bool AcceptNotification(const CovNotification& notification) override { return notification.processId == 1; }
  void OnUnconfirmed(const UnconfirmedRequest&, const ReceivedMessage&) override {}
  void OnBvlcResult(std::uint16_t) override {}
  void OnRefused(Refusal, std::uint8_t) override {}
  bool OnResult(ConfirmedRequest&) override { return true; }
  void OnCompleted(bool, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::win::SimulatedTick tick(1000);
  nx::win::ScopedTickSource source(tick);
  DeviceRegistry registry({.network = 1, .ip = 0x7F000001, .port = kPort, .bbmdIp = kDeviceIp + 1});
  ReceiveQueue queue;
  const BipAddress mac = MakeBipAddress(kDeviceIp, kPort);
  registry.AddDeviceAddress(&queue, FormatAddress({1, Bytes(mac.begin(), mac.end())}));
  registry.AddDeviceInstance(&queue, MakeDeviceKey(1, 5));
  registry.SetRegistrationOwner(&queue);

  QuietPeer peer;
  ApduParameters local, remote;
  remote.address = {1, Bytes(mac.begin(), mac.end())};
  std::uint16_t network = 1;
  ClientTransaction transaction(peer, local, remote, network);
  ReadPropertyRequest read;
  read.object = {0, 1};
  read.property = 85;
  transaction.BeginConfirmed(read, 0, ExpectedReply::ComplexAck, {nx::kit::RequestAttempts(3), 100});
  transaction.Step(queue);

  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::size_t length = std::min<std::size_t>((std::size_t{data[at]} << 8) | data[at + 1], size - at - 2);
    const std::span<const std::uint8_t> datagram(data + at + 2, length);
    at += 2 + length;
    // Every other datagram comes through the BBMD.
    registry.Route(datagram, (at & 1) ? kDeviceIp + 1 : kDeviceIp, kPort);
    transaction.Step(queue);
    tick.Advance(40);
    if (!transaction.Busy())
      transaction.BeginConfirmed(read, static_cast<std::uint8_t>(at), ExpectedReply::ComplexAck,
                                 {nx::kit::RequestAttempts(3), 100});
  }
  for (int pass = 0; pass < 4; ++pass) transaction.Step(queue);
  return 0;
}

// A device client's transaction over a channel's node and a real UDP socket, beside the
// simulated device of tests/sim, for the tests of the transaction against that device.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/bacnet_node.h"
#include "drivers/bacnet/drv_bacnet_ip/transaction.h"
#include "drivers/bacnet/tests/sim/bacnet/bacnet_device_codec.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::bacnet::test {

inline constexpr std::uint32_t kDevice = 5;
inline const Bytes kReal21_5{0x44, 0x41, 0xAC, 0x00, 0x00};

// One device's client over the node, as far as these tests need one.
struct NodeClient final : TransactionPeer {
  BacnetNode& node;
  net::Endpoint device;
  ReceiveQueue queue;
  ApduParameters local, remote;
  std::uint16_t network = 1;
  ClientTransaction transaction{*this, local, remote, network};
  std::optional<ConfirmedRequest> result;
  std::vector<std::pair<Refusal, std::uint8_t>> refusals;
  std::optional<std::pair<bool, bool>> completion;
  std::size_t sent = 0;

  NodeClient(BacnetNode& n, net::Endpoint d) : node(n), device(d) {
    const BipAddress mac = MakeBipAddress(d.address, d.port);
    remote.address = {network, Bytes(mac.begin(), mac.end())};
    EXPECT_TRUE(node.Registry().AddDeviceAddress(&queue, FormatAddress(remote.address)));
  }
  ~NodeClient() override { node.Registry().RemoveDeviceAddress(FormatAddress(remote.address)); }

  bool SendFrame(std::span<const std::uint8_t> frame) override {
    ++sent;
    return node.SendTo(frame, device.address, device.port);
  }
  bool AcceptNotification(const CovNotification&) override { return false; }
  void OnUnconfirmed(const UnconfirmedRequest&, const ReceivedMessage&) override {}
  void OnBvlcResult(std::uint16_t) override {}
  void OnRefused(Refusal refusal, std::uint8_t reason) override { refusals.emplace_back(refusal, reason); }
  bool OnResult(ConfirmedRequest& request) override {
    result = request;
    return !std::get<ReadPropertyRequest>(request).error.Present();
  }
  void OnCompleted(bool success, bool timedOut) override { completion = {success, timedOut}; }

  // Reads AI 1's present value and steps until it completes, as the engine does every 10 ms.
  void Read(const RequestTiming& timing = {kit::RequestAttempts(3), 300}) {
    ReadPropertyRequest read;
    read.object = {0, 1};
    read.property = 85;
    ASSERT_TRUE(transaction.BeginConfirmed(read, 1, ExpectedReply::ComplexAck, timing));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (transaction.Busy() && std::chrono::steady_clock::now() < limit) {
      transaction.Step(queue);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(transaction.Busy());
  }
  std::optional<Value> ValueRead() const {
    return result ? std::get<ReadPropertyRequest>(*result).value : std::nullopt;
  }
};

// The simulated device and a node beside it on the test's loopback address.
struct DeviceRig {
  sim::BacnetDeviceCodec codec{kDevice};
  sim::Simulator simulator{codec};
  sim::UdpServer device{simulator, sim::TestLoopbackAddress()};
  BacnetNode node;

  DeviceRig() {
    codec.SetProperty(0, 1, 85, kReal21_5);
    const std::uint32_t ip = sim::TestLoopbackAddress();
    EXPECT_TRUE(node.Open({.network = 1, .ip = ip, .port = sim::FreePort(net::Protocol::Udp, ip)}));
  }
};

}  // namespace nx::bacnet::test

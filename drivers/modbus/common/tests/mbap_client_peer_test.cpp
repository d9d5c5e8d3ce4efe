// The MBAP client against libmodbus's TCP server, a third-party implementation of the
// protocol, running in this process on loopback.
#include <gtest/gtest.h>
#include <modbus.h>

#include <atomic>
#include <sys/select.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "drivers/modbus/common/mbap_client.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/test_host/recorder.h"

namespace nx::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

// libmodbus's server on 127.0.0.1 and a port of the system's choice; holding registers start
// at 100 + address, coils all off.
class LibmodbusServer {
 public:
  // Port 0 lets the system choose. The map has 64 coils, 64 inputs, 100 holding and 100 input
  // registers, so register addresses end at 99.
  LibmodbusServer() : context_(modbus_new_tcp("127.0.0.1", 0)), map_(modbus_mapping_new(64, 64, 100, 100)) {
    for (int i = 0; i < 100; ++i) {
      map_->tab_registers[i] = static_cast<std::uint16_t>(100 + i);
      map_->tab_input_registers[i] = static_cast<std::uint16_t>(1000 + i);
    }
    // Input 1 alone is on, which reads back as 0x02 because the first input is the lowest bit.
    map_->tab_input_bits[1] = 1;
    listener_ = modbus_tcp_listen(context_, 4);
    // Wraps the listener only to ask for the chosen port, then lets go of it, since listener_
    // stays in use until the destructor closes it.
    net::Socket view(listener_);
    net::Endpoint local;
    view.LocalEndpoint(local);
    view.Release();
    port_ = local.port;
    // Started last, because Serve uses the context, the map and the listener at once.
    thread_ = std::thread([this] { Serve(); });
  }
  // The thread must be joined before the descriptors are closed and the map is freed, since Serve
  // uses them until it returns. An idle Serve sees stop_ within about 20 ms.
  ~LibmodbusServer() {
    stop_ = true;
    thread_.join();
    for (const int fd : clients_) close(fd);
    close(listener_);
    modbus_mapping_free(map_);
    modbus_free(context_);
  }

  bool Listening() const { return listener_ >= 0; }
  std::uint16_t Port() const { return port_; }
  modbus_mapping_t* Map() { return map_; }

 private:
  // One thread serves the listener and every client in turn. The set and the timeout are built
  // anew each round because select may change both.
  void Serve() {
    while (!stop_) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(listener_, &readable);
      int highest = listener_;
      for (const int fd : clients_) {
        FD_SET(fd, &readable);
        highest = std::max(highest, fd);
      }
      timeval wait{0, 20000};
      // A timeout and an error both lead back to the check of stop_.
      if (select(highest + 1, &readable, nullptr, nullptr, &wait) <= 0) continue;
      if (FD_ISSET(listener_, &readable)) {
        const int client = modbus_tcp_accept(context_, &listener_);
        // The new descriptor is not set in readable, so the loop below passes over it and its
        // first request is served in a later round.
        if (client >= 0) clients_.push_back(client);
      }
      for (auto it = clients_.begin(); it != clients_.end();) {
        if (!FD_ISSET(*it, &readable)) {
          ++it;
          continue;
        }
        std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        // The one context is shared by all clients, so it must point at this client's socket
        // before the receive and the reply.
        modbus_set_socket(context_, *it);
        const int length = modbus_receive(context_, query);
        if (length > 0) modbus_reply(context_, query, length, map_);
        // -1 means the client has closed or the receive failed. A length of 0 is neither answered
        // nor a reason to close.
        if (length == -1) {
          close(*it);
          it = clients_.erase(it);
        } else {
          ++it;
        }
      }
    }
  }

  modbus_t* context_;
  modbus_mapping_t* map_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  // Touched by the serving thread, and by the destructor only after the join.
  std::vector<int> clients_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class Owner final : public MbapClientOwner {
 public:
  void OnResponse(std::span<const std::uint8_t> pdu) override { responses.Add(Bytes(pdu.begin(), pdu.end())); }
  driver_test::Recorder<Bytes> responses;
};

// Sends one request at a time and judges each reply against its request with CheckPdu, then
// compares chosen replies and the server's map with the expected values.
TEST(MbapClientPeer, ReadsAndWritesEveryFunctionAgainstLibmodbus) {
  LibmodbusServer server;
  ASSERT_TRUE(server.Listening());
  Owner owner;
  MbapClient client(owner, {});
  ASSERT_TRUE(client.StartThread());
  const MbapDestination to{.address = net::kLoopbackAddress, .port = server.Port(), .unit = 1};

  const std::uint8_t registers[] = {0x12, 0x34, 0x56, 0x78};
  const std::uint8_t coils[] = {1, 0, 1};
  struct Case {
    const char* name;
    Request request;
  };
  const Case cases[] = {
      {"read coils", *ReadBits(fc::kReadCoils, 0, 8)},
      {"read inputs", *ReadBits(fc::kReadDiscreteInputs, 0, 8)},
      {"read holding", *ReadRegisters(fc::kReadHoldingRegisters, 0, 3)},
      {"read input registers", *ReadRegisters(fc::kReadInputRegisters, 2, 2)},
      {"write coil", WriteSingleCoil(5, true)},
      {"write register", WriteSingleRegister(10, 0xBEEF)},
      {"write coils", *WriteMultipleCoils(20, coils)},
      {"write registers", *WriteRegisters(fc::kWriteMultipleRegisters, 30, registers)},
      {"mask write", MaskWriteRegister(40, 0x00F2, 0x0025)},
      {"read beyond the map", *ReadRegisters(fc::kReadHoldingRegisters, 5000, 1)},
  };
  std::vector<Bytes> replies;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(client.BuildRequest(cases[i].request.Pdu(), to)) << cases[i].name;
    ASSERT_TRUE(owner.responses.WaitForCount(i + 1)) << cases[i].name;
    const Bytes reply = owner.responses.Events()[i];
    const Verdict verdict = CheckPdu(cases[i].request, reply);
    // All but the last case must succeed; the last reads address 5000, far beyond the 100
    // registers.
    if (i + 1 < std::size(cases)) {
      EXPECT_EQ(verdict.cause, Cause::Ok) << cases[i].name;
    } else {
      EXPECT_EQ(verdict.cause, Cause::Exception) << cases[i].name;
      EXPECT_EQ(verdict.exceptionCode, exception::kIllegalDataAddress);
    }
    replies.push_back(reply);
  }
  EXPECT_EQ(replies[1], (Bytes{0x02, 0x01, 0x02}));
  // Holding registers 0 to 2 start as 100 to 102. The input registers read next begin at address
  // 2, so they hold 1002 = 0x03EA and 1003 = 0x03EB.
  EXPECT_EQ(replies[2], (Bytes{0x03, 0x06, 0x00, 100, 0x00, 101, 0x00, 102}));
  EXPECT_EQ(replies[3], (Bytes{0x04, 0x04, 0x03, 0xEA, 0x03, 0xEB}));
  // The server changes its map before it replies, and every reply has arrived by now, so the map
  // can be read from this thread.
  EXPECT_EQ(server.Map()->tab_bits[5], 1);
  EXPECT_EQ(server.Map()->tab_registers[10], 0xBEEF);
  // The coils were given one byte each, {1, 0, 1}, and land in coils 20 to 22.
  EXPECT_EQ(server.Map()->tab_bits[20], 1);
  EXPECT_EQ(server.Map()->tab_bits[21], 0);
  EXPECT_EQ(server.Map()->tab_bits[22], 1);
  EXPECT_EQ(server.Map()->tab_registers[30], 0x1234);
  EXPECT_EQ(server.Map()->tab_registers[31], 0x5678);
  // Register 40 starts as 140 = 0x8C. The AND mask keeps 0x80, the OR mask adds 0x05 where the AND
  // mask is 0, and the result is 0x85.
  EXPECT_EQ(server.Map()->tab_registers[40], (140 & 0x00F2) | (0x0025 & ~0x00F2));
  // The ID goes up by one per request, the refused one included, so it ends at 10.
  EXPECT_EQ(client.TransactionId(), std::size(cases));
}

}  // namespace
}  // namespace nx::modbus

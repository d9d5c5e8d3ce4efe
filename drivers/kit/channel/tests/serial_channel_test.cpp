// The serial channel's hooks for what a driver does besides the framework's requests: its own
// use of a tick (the master does not tick while it says so), its own work before the requests
// (none is taken meanwhile; a transaction it began runs on the master), the bytes it takes
// before the master, and its own count of attempts for a request. The channel is made outside a
// table on no port: the framework has no request for it and takes every frame unsent.
#include "drivers/kit/channel/serial_channel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::kit {
namespace {

constexpr std::uint32_t kTimeoutMs = 100;
constexpr std::uint8_t kReply = 0x55;
constexpr std::array<std::uint8_t, 1> kFrame{0x01};

class HookedChannel final : public SerialChannel, private SerialReceiver {
 public:
  HookedChannel() : SerialChannel(ChannelSlot{}, *this, kRules) {}

  // What the test sets.
  bool ticks = true;
  bool ownWork = false;
  bool beginOwn = false;  // the own work begins a transaction of its own
  bool takeBytes = false;
  std::optional<int> ownAttempts;
  CScanTag* held = nullptr;  // a request Begin is to go for (no framework request comes)

  // What the channel saw.
  int ownWorkCalls = 0;
  int retries = 0;
  int timedOut = 0;
  std::vector<std::uint8_t> received;
  int frames = 0;

 private:
  static constexpr SerialMasterRules kRules{.quietTimeouts = 0, .lateReplyTimeouts = 0};

  Taken Serve(CScanTag&) override { return Taken::Nothing; }
  bool EveryTick(DWORD) override { return ticks; }
  bool StartOwnWork() override {
    ++ownWorkCalls;
    if (held != nullptr) {
      Hold(*held);
      held = nullptr;
      Begin(kFrame);
      return true;
    }
    if (beginOwn) {
      beginOwn = false;
      Master().Begin({.attempts = 1, .timeoutMs = kTimeoutMs});
      Master().SetFrame(kFrame);
    }
    return ownWork;
  }
  bool TakeOwnByte(BYTE, DWORD) override { return takeBytes; }
  RequestAttempts AttemptsOf(CDevice& device) const override {
    return ownAttempts ? RequestAttempts(*ownAttempts) : SerialChannel::AttemptsOf(device);
  }

  Verdict OnFrame(SerialMaster&, std::size_t) override {
    ++frames;
    End();
    return Verdict::Done;
  }
  void OnRetry(SerialMaster&) override { ++retries; }
  void OnTimedOut(SerialMaster&) override {
    ++timedOut;
    End();
  }

  void Listen() override {}
  void ListenAgain() override {}
  Result Feed(std::uint8_t byte, std::size_t) override {
    received.push_back(byte);
    return byte == kReply ? Result::Frame : Result::Pending;
  }
};

TEST(SerialChannel, ATickTheDriverTakesNeverReachesTheMaster) {
  HookedChannel channel;
  channel.ticks = false;
  channel.Tick(10);
  EXPECT_EQ(channel.ownWorkCalls, 0);
  channel.ticks = true;
  channel.Tick(10);
  EXPECT_EQ(channel.ownWorkCalls, 1);
}

TEST(SerialChannel, OwnWorkHoldsTheRequestsOrRunsATransactionOfItsOwn) {
  HookedChannel channel;
  // Held: every idle tick asks again, and no transaction runs.
  channel.ownWork = true;
  channel.Tick(10);
  channel.Tick(10);
  EXPECT_EQ(channel.ownWorkCalls, 2);
  // Begun: the transaction runs on the master, and no request is taken until it ends.
  channel.beginOwn = true;
  channel.Tick(10);
  EXPECT_EQ(channel.ownWorkCalls, 3);
  channel.Tick(10);
  EXPECT_EQ(channel.ownWorkCalls, 3);
  channel.ReceiveByte(kReply, 0);
  EXPECT_EQ(channel.frames, 1);
  channel.ownWork = false;
  channel.Tick(10);
  EXPECT_EQ(channel.ownWorkCalls, 4);
}

TEST(SerialChannel, BytesTheDriverTakesNeverReachTheReceiver) {
  HookedChannel channel;
  channel.ownWork = true;
  channel.beginOwn = true;
  channel.Tick(10);
  channel.takeBytes = true;
  channel.ReceiveByte(kReply, 0);
  EXPECT_TRUE(channel.received.empty());
  EXPECT_EQ(channel.frames, 0);
  channel.takeBytes = false;
  channel.ReceiveByte(kReply, 0);
  EXPECT_EQ(channel.received, std::vector<std::uint8_t>{kReply});
  EXPECT_EQ(channel.frames, 1);
}

// Begin gives the request the attempts the driver counts for its device: the device's setting by
// default, else the driver's own.
TEST(SerialChannel, BeginTakesTheAttemptsTheDriverCounts) {
  driver_test::FakeChannel server(u"Channel1", u"Driver");
  driver_test::FakeDevice& device = server.AddDevice(u"Device1", u"Model", 1);
  device.attempts = 3;
  device.requestTimeoutMs = static_cast<int>(kTimeoutMs);
  for (const std::optional<int> own : {std::optional<int>{}, std::optional<int>{1}}) {
    CScanTag record;
    record.device = &device;
    HookedChannel channel;
    channel.ownAttempts = own;
    channel.held = &record;
    for (int tick = 0; tick < 100 && channel.timedOut == 0; ++tick) channel.Tick(10);
    EXPECT_EQ(channel.timedOut, 1);
    EXPECT_EQ(channel.retries, own.value_or(3) - 1);
  }
}

}  // namespace
}  // namespace nx::kit

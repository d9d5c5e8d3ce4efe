// The channel object's tag generation on a thread of its own (drivers that generate between
// requests on the timer thread are tested with the WAGO driver).
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/contract/channel.h"
#include "common/contract/device.h"

namespace nx::modbus {
namespace {

class OneDeviceChannel final : public CChannel {
 public:
  OneDeviceChannel() : CChannel(false, kChannelRecordVersion) {}
  CDevice* GetDevice(int index) override { return index == 0 ? &device : nullptr; }

  class Device final : public CDevice {
   public:
    Device() : CDevice(false, kDeviceRecordVersion) {}
  } device;
};

class ThreadDialect final : public ModbusTcpDialect {
 public:
  std::uint16_t PeerPort(CDevice*) const override { return 502; }
  // The exchange answers true for the first call alone, so a second generation could come only
  // from the channel object repeating itself, and the count would then show 2.
  bool TakeGenerationRequest(CDevice*) const override { return asked.exchange(false); }
  bool GenerateTags(CTagDatabaseContainer& container) const override {
    // These two plain fields are written before the atomic count goes up, and the test reads them
    // after it has seen the count. Raising the count first would let the test read them while this
    // thread still writes.
    generatedOn = std::this_thread::get_id();
    device = container.GetDevice();
    ++generated;
    return true;
  }
  bool DecodeValue(CScanTag&, std::span<const std::uint8_t>, unsigned) const override { return false; }
  std::u16string Text(UINT) const override { return u""; }

  mutable std::atomic<bool> asked{true};
  mutable std::atomic<int> generated{0};
  mutable std::thread::id generatedOn;
  mutable CDevice* device = nullptr;
};

TEST(ModbusTcpChannel, DeviceAskingForTagsIsGeneratedOnceOnAThreadOfItsOwn) {
  OneDeviceChannel channel;
  ThreadDialect dialect;
  CModbusTcpChannel object(nullptr, &channel, dialect);
  // Generation runs elsewhere, so the ticks are spaced by a millisecond to give it time. The limit
  // of 500 turns a generation that never starts into a failed expectation of 1 instead of a hang.
  for (int tick = 0; tick < 500 && dialect.generated.load() == 0; ++tick) {
    object.OnTick(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int tick = 0; tick < 20; ++tick) object.OnTick(10);  // finishes, then asks nothing more
  EXPECT_EQ(dialect.generated.load(), 1);
  EXPECT_NE(dialect.generatedOn, std::this_thread::get_id());
  EXPECT_EQ(dialect.device, &channel.device);
}

}  // namespace
}  // namespace nx::modbus

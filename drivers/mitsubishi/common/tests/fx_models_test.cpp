// The FX controllers' device ranges and the programming port's memory map, where the two FX
// drivers read them: the controllers without a device, the 32-bit counters and the maps that
// FX, FX0 and FX0N share.
#include "drivers/mitsubishi/common/fx_models.h"

#include <gtest/gtest.h>

namespace nx::mitsubishi {
namespace {

// R on the FX3U starts at byte 0, a valid start, so the area is an optional and its presence is
// asserted apart from its value. The FX2C's M range is compared with the FX's instead of with a
// number, which ties the two controllers together.
TEST(FxModelsTest, DevicesAControllerLacksHaveNoRangeAndNoArea) {
  EXPECT_FALSE(FxHighest(FxController::FXOpen, FxDevice::SpecialM));
  EXPECT_FALSE(FxHighest(FxController::FXOpen, FxDevice::SpecialD));
  EXPECT_FALSE(FxHighest(FxController::FX2N, FxDevice::R));
  EXPECT_FALSE(FxProgramPortArea(FxController::FX2N, FxDevice::R));
  EXPECT_EQ(FxHighest(FxController::FX3U, FxDevice::R), 32767);
  const auto files = FxProgramPortArea(FxController::FX3U, FxDevice::R);
  ASSERT_TRUE(files);
  EXPECT_EQ(files->byteStart, 0u);
  EXPECT_EQ(FxHighest(FxController::FX0, FxDevice::SpecialD), 8069);
  EXPECT_EQ(FxHighest(FxController::FX2C, FxDevice::M), FxHighest(FxController::FX, FxDevice::M));
}

// The 32-bit counters differ per controller: 235 is one on the FX0N but 200 is not, while on the
// FXOpen they begin as low as 0.
TEST(FxModelsTest, CountersAndTheirContacts) {
  EXPECT_TRUE(FxLongCounters(FxController::FX0N).Holds(235));
  EXPECT_FALSE(FxLongCounters(FxController::FX0N).Holds(200));
  EXPECT_TRUE(FxLongCounters(FxController::FXOpen).Holds(0));
  EXPECT_FALSE(FxLongCounters(FxController::FXOpen).Holds(999));
  EXPECT_TRUE(FxLongCounters(FxController::FX3U).Holds(255));
  EXPECT_TRUE(FxHasHighSpeedCounterBits(FxController::FX0));
  EXPECT_FALSE(FxHasHighSpeedCounterBits(FxController::FX2N));
}

// The same device moves between layouts: D starts at 0x1000 on the FX0 and at 0x4000 on the FX2N.
// A case without a bit start expects the area to have none.
TEST(FxModelsTest, TheMapsOfTheThreeMemoryLayouts) {
  struct Case {
    FxController controller;
    FxDevice device;
    std::uint32_t byteStart;
    std::optional<std::uint16_t> bitStart;
  };
  // Y's bit start is eight times its byte start (0x00A0 * 8 = 0x0500), but TR's 0x9800 is not
  // 0x9300 * 8 = 0x49800, so each case gives both numbers.
  const Case cases[] = {
      {FxController::FX0N, FxDevice::Y, 0x00A0, 0x0500},
      {FxController::FX0, FxDevice::D, 0x1000, std::nullopt},
      {FxController::FX2N, FxDevice::M, 0x0000, 0x0000},
      {FxController::FX2N, FxDevice::D, 0x4000, std::nullopt},
      {FxController::FX3U, FxDevice::TR, 0x9300, 0x9800},
      {FxController::FX3U, FxDevice::SpecialD, 0x8000, std::nullopt},
      {FxController::FX, FxDevice::TS, 0x00C0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto area = FxProgramPortArea(c.controller, c.device);
    // Asserted before the area is dereferenced; a missing area ends the test and prints the
    // device's name.
    ASSERT_TRUE(area) << FxDeviceAt(c.device).name;
    EXPECT_EQ(area->byteStart, c.byteStart) << FxDeviceAt(c.device).name;
    EXPECT_EQ(area->bitStart, c.bitStart) << FxDeviceAt(c.device).name;
  }
}

}  // namespace
}  // namespace nx::mitsubishi

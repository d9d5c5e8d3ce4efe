// Where the scan tags of checked addresses go: the block key of the server device and the
// block's start, the offset and mask of a member, a value that would cross its block's end read
// on its own, texts read on their own, and the byte address a frame names.
#include "drivers/mitsubishi/mel_fx_ser/tag_fields.h"

#include <gtest/gtest.h>

#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::mitsubishi::fx_ser {
namespace {

CScanTag Placed(FxController controller, std::u16string_view text, int driverNumber) {
  int type = DATATYPE_DEFAULT;
  int access = -1;
  FxAddress address;
  EXPECT_EQ(CheckFxAddress(controller, text, type, access, address), 0);
  CScanTag record;
  record.dataType = static_cast<DATATYPE>(type);
  PlaceFxTag(record, address, driverNumber);
  return record;
}

TEST(FxTagFieldsTest, BlocksOfEachServerDevice) {
  const CScanTag first = Placed(FxController::FX2N, u"D10", 0);
  const CScanTag second = Placed(FxController::FX2N, u"D10", 1);
  EXPECT_EQ(first.blockKey1, DWORD{0x4000});
  EXPECT_EQ(second.blockKey1, DWORD{1} << 16 | 0x4000) << "two PLCs of one model share no block";
  EXPECT_EQ(first.offset, 20);
  EXPECT_TRUE(first.flags.blockable);
  EXPECT_EQ(Placed(FxController::FX2N, u"D10", kNoDriverNumber).blockKey1, DWORD{0xFFFF} << 16 | 0x4000);

  const CScanTag relay = Placed(FxController::FX0N, u"M100", 0);
  EXPECT_EQ(relay.bitMask, 0x10u);
  EXPECT_EQ(relay.dataSize, 1);
  EXPECT_EQ(FxFieldsOf(relay).forceAddress, 0x0864);
  EXPECT_EQ(FxFrameAddress(relay), 0x010Cu);

  // D30 fills the block's last two bytes; a Long there would cross its end.
  EXPECT_TRUE(Placed(FxController::FX0N, u"D30", 0).flags.blockable);
  EXPECT_FALSE(Placed(FxController::FX0N, u"D30 L", 0).flags.blockable);
  EXPECT_FALSE(Placed(FxController::FX3U, u"M8511", 0).flags.blockable) << "offset 63 of the special relays";
}

TEST(FxTagFieldsTest, TextsAndFileRegisters) {
  const CScanTag text = Placed(FxController::FX0N, u"DSH100.10", 0);
  EXPECT_FALSE(text.flags.blockable);
  EXPECT_EQ(text.dataSize, 10);
  EXPECT_EQ(FxFrameAddress(text), 0x10C8u);
  EXPECT_EQ(FxFrameAddress(Placed(FxController::FX3U, u"R100", 0)), 0x600C8u);
  EXPECT_EQ(FxFrameAddress(Placed(FxController::FX3U, u"RSL100.4", 0)), 0x600C8u);
}

}  // namespace
}  // namespace nx::mitsubishi::fx_ser

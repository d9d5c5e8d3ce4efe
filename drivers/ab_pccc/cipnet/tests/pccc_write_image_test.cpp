#include "drivers/ab_pccc/cipnet/pccc/pccc_write_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

pccc::PcccTableAddress Clock(const char16_t* text) {
  pccc::SlcSlotTable slots{};
  pccc::PcccTableAddress out;
  int type = DATATYPE_DEFAULT;
  int access = 1;
  EXPECT_EQ(ParsePcccAddress(text, PcccDevice{kMicroLogix1100, 232, slots}, type, access, out), 0);
  return out;
}

// Two clock members merged, then "_SET": reads show the merged ones and the controller's others,
// and one block write carries both with the rest as last read.
TEST(PcccWriteImage, ClockMembersMergeIntoOneBlockWrite) {
  const pccc::PcccDialect dialect = PcccDialectOf(kMicroLogix1100);
  const Bytes lastRead{0xE6, 0x07, 12, 0, 28, 0, 9, 0, 30, 0, 15, 0, 1, 0, 0, 0};  // 2022-12-28 09:30:15
  PcccWriteImage image(16);
  pccc::PcccValue value;
  value.integer = 21;
  ASSERT_TRUE(image.Merge(Clock(u"RTC:0.HR").address, DATATYPE_WORD, value, dialect));
  value.integer = 45;
  ASSERT_TRUE(image.Merge(Clock(u"RTC:0.MIN").address, DATATYPE_WORD, value, dialect));

  const pccc::PcccAddress hour = Clock(u"RTC:0.HR").address;
  const pccc::PcccAddress second = Clock(u"RTC:0.SEC").address;
  EXPECT_EQ(pccc::DecodeTagValue(hour, DATATYPE_WORD, image.ReadImage(hour, lastRead), dialect)->integer, 21);
  EXPECT_EQ(pccc::DecodeTagValue(second, DATATYPE_WORD, image.ReadImage(second, lastRead), dialect)->integer, 15);

  const PcccCommand write = BuildRtcBlockWrite(Clock(u"RTC:0._SET"), image.Values(), image.Marks(), lastRead, 9);
  EXPECT_EQ(write.bytes,
            (Bytes{0x0F, 0, 0, 9, 0xAA, 14, 0, 0xE4, 0, 0, 0xE6, 0x07, 12, 0, 28, 0, 21, 0, 45, 0, 15, 0, 1, 0}));

  // After the clock-set write the image starts over.
  image.RequestClear();
  EXPECT_EQ(pccc::DecodeTagValue(hour, DATATYPE_WORD, image.ReadImage(hour, lastRead), dialect)->integer, 9);
  EXPECT_EQ(Bytes(image.Marks().begin(), image.Marks().end()), Bytes(16, 0));
  // A data type without a conversion merges nothing.
  EXPECT_FALSE(image.Merge(hour, DATATYPE_STRING, value, dialect));
}

}  // namespace
}  // namespace nx::cipnet

// A data slave tag's place in an adapter's images: its bytes as they would come off the
// network, cut at the table's end or refused there, and what a write leaves in them stored
// back, only when the write succeeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/modbus/common/mbplus/adapter_image.h"
#include "drivers/modbus/common/mbplus/tag_requests.h"

namespace nx::mbplus::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using nx::modbus::Table;

// The place's bytes as a read sees them; nothing when the read fails.
std::optional<Bytes> Read(MbpAdapterImage& image, const ImagePlace& place, bool whole) {
  Bytes seen;
  const bool read = ReadSlaveImage(image, place, whole, [&](std::span<const std::uint8_t> wire) {
    seen.assign(wire.begin(), wire.end());
    return true;
  });
  if (!read) return std::nullopt;
  return seen;
}

TEST(SlaveImageTest, ReadsSeeTheTablesAsTheNetworkWould) {
  MbpAdapterImage image;
  image.Coils()[10] = 0x81;
  image.Coils()[11] = 0x02;
  image.Inputs()[MbpAdapterImage::kBitBytes - 1] = 0x40;
  image.HoldingRegisters()[7] = 0x1234;
  image.HoldingRegisters()[8] = 0xABCD;
  image.InputRegisters()[MbpAdapterImage::kEntries - 1] = 0x0102;
  struct Case {
    ImagePlace place;
    bool whole;
    std::optional<Bytes> seen;
  };
  const Case cases[] = {
      {{Table::Coils, 10, 2}, true, Bytes{0x81, 0x02}},
      {{Table::HoldingRegisters, 7, 4}, true, Bytes{0x12, 0x34, 0xAB, 0xCD}},
      // An odd count of bytes takes the whole register that holds the last.
      {{Table::HoldingRegisters, 7, 3}, true, Bytes{0x12, 0x34, 0xAB, 0xCD}},
      // Past the table's end: cut there, or refused.
      {{Table::DiscreteInputs, MbpAdapterImage::kBitBytes - 1, 2}, false, Bytes{0x40}},
      {{Table::DiscreteInputs, MbpAdapterImage::kBitBytes - 1, 2}, true, std::nullopt},
      {{Table::InputRegisters, MbpAdapterImage::kEntries - 1, 4}, false, Bytes{0x01, 0x02}},
      {{Table::InputRegisters, MbpAdapterImage::kEntries - 1, 4}, true, std::nullopt},
      {{Table::InputRegisters, MbpAdapterImage::kEntries, 2}, false, Bytes{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(image, c.place, c.whole), c.seen)
        << static_cast<int>(c.place.table) << " " << c.place.start << " " << c.place.bytes << " " << c.whole;
  }
}

TEST(SlaveImageTest, AWriteStoresWhatItLeavesAsFarAsTheTableGoes) {
  MbpAdapterImage image;
  image.Coils()[4] = 0x0F;
  // The write sees the bytes there and changes them.
  EXPECT_TRUE(WriteSlaveImage(image, {Table::Coils, 4, 2}, true, [](Bytes& wire) {
    EXPECT_EQ(wire, (Bytes{0x0F, 0x00}));
    wire[1] = 0x55;
    return true;
  }));
  EXPECT_EQ(image.Coils()[4], 0x0F);
  EXPECT_EQ(image.Coils()[5], 0x55);
  // A write may leave more than the place: a string's registers.
  EXPECT_TRUE(WriteSlaveImage(image, {Table::HoldingRegisters, 100, 2}, true, [](Bytes& wire) {
    wire = {0x41, 0x42, 0x43, 0x44};
    return true;
  }));
  EXPECT_EQ(image.HoldingRegisters()[100], 0x4142);
  EXPECT_EQ(image.HoldingRegisters()[101], 0x4344);
  // At the end of the table what goes past it is dropped.
  EXPECT_TRUE(WriteSlaveImage(image, {Table::InputRegisters, MbpAdapterImage::kEntries - 1, 2}, false, [](Bytes& wire) {
    wire = {0x01, 0x02, 0x03, 0x04};
    return true;
  }));
  EXPECT_EQ(image.InputRegisters()[MbpAdapterImage::kEntries - 1], 0x0102);
  // A failed write, and a place refused past the end, leave the tables as they were.
  EXPECT_FALSE(WriteSlaveImage(image, {Table::HoldingRegisters, 100, 2}, true, [](Bytes& wire) {
    wire = {0, 0};
    return false;
  }));
  EXPECT_EQ(image.HoldingRegisters()[100], 0x4142);
  bool called = false;
  EXPECT_FALSE(WriteSlaveImage(image, {Table::Coils, MbpAdapterImage::kBitBytes - 1, 2}, true, [&](Bytes&) {
    called = true;
    return true;
  }));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace nx::mbplus::test

/*
 * Attaches tags to fake devices and checks what AttachPcccTag leaves in their scan records: the
 * data type, block keys, offset and size, and the driver's own area. The fixture's Attach builds
 * each record and keeps those that were accepted, so later checks can use their pointers or their
 * index. The last test turns such records into block records and follows the write images in
 * BlockImages from Create to Destroy.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_attach.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_block_images.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_area.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/test_host/fake_tag.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::cipnet {
namespace {

class PcccTagAttach : public ::testing::Test {
 protected:
  // Both devices get the number that kDevice repeats below, since the expected block keys are
  // computed from it.
  PcccTagAttach() {
    device_.driverNum = 3;
    micro_.driverNum = 3;
  }

  // The record of a tag of that address, attached (null when the hook refuses it).
  CScanTag* Attach(const WCHAR* address, DATATYPE type = DATATYPE_DEFAULT, driver_test::FakeDevice* device = nullptr) {
    if (device == nullptr) device = &device_;
    auto record = std::make_unique<CScanTag>();
    // The name grows with the number of records kept, so no two attached tags share one.
    record->tag = &device->AddTag((u"Tag" + std::u16string(records_.size() + 1, u'x')).c_str(), address, type, 100);
    record->device = device;
    record->dataType = type;
    record->access = 1;
    // A refused record is destroyed here and takes no place in records_, so the indexes count
    // accepted tags alone.
    if (!AttachPcccTag(*record)) return nullptr;
    // Held by pointer, so addresses returned earlier stay valid when the vector grows.
    records_.push_back(std::move(record));
    return records_.back().get();
  }

  // Must be declared before the two references below, which are initialized from devices it
  // creates.
  driver_test::FakeChannel channel_{u"Channel1", u"ControlLogix Ethernet"};
  driver_test::FakeDevice& device_ = channel_.AddDevice(u"Device1", u"ENI: SLC 500 Modular I/O", 1);
  driver_test::FakeDevice& micro_ = channel_.AddDevice(u"Device3", u"ENI: MicroLogix", 3);
  std::vector<std::unique_ptr<CScanTag>> records_;
};

constexpr std::uint32_t kDevice = 3;
constexpr DWORD kNoKey = 0;
constexpr std::uint32_t kWordKey = kNumberedBlockMark;

struct Placed {
  const char16_t* address;
  DATATYPE type;
  DATATYPE outType;
  bool blockable;
  DWORD key1;
  DWORD key2;
  // The byte position within the block, 0 for tags read by themselves.
  int offset;
  int size;
  bool array;
  bool micro = false;  // on the MicroLogix, which has the function files
};

TEST_F(PcccTagAttach, PutsSingleValuesInTheNumberedBlockOfTheirWindow) {
  const Placed cases[] = {
      {u"N7:0", DATATYPE_DEFAULT, DATATYPE_WORD, true, NumberedBlockKey(kDevice, 7, 0), kWordKey, 0, 2, false},
      {u"N7:200", DATATYPE_DEFAULT, DATATYPE_WORD, true, NumberedBlockKey(kDevice, 7, 1), kWordKey, 168, 2, false},
      {u"N7:114", DATATYPE_LONG, DATATYPE_LONG, true, NumberedBlockKey(kDevice, 7, 0), kWordKey, 228, 4, false},
      // A Long in the window's last word would cross its end: read by itself.
      {u"N7:115", DATATYPE_LONG, DATATYPE_LONG, false, kNoKey, 0, 0, 4, false},
      {u"B3/17", DATATYPE_DEFAULT, DATATYPE_BOOLEAN, true, NumberedBlockKey(kDevice, 3, 0), kWordKey, 2, 2, false},
      {u"T4:0.ACC", DATATYPE_DEFAULT, DATATYPE_WORD, true, NumberedBlockKey(kDevice, 4, 0), kWordKey, 0, 6, false},
      {u"CS0:5", DATATYPE_DEFAULT, DATATYPE_WORD, true, NumberedBlockKey(kDevice, 72, 0), kWordKey, 10, 2, false, true},
      {u"CS1:5", DATATYPE_DEFAULT, DATATYPE_WORD, true, NumberedBlockKey(kDevice, 72, 0), kWordKey | 1, 10, 2, false,
       true},
      {u"ST9:0", DATATYPE_DEFAULT, DATATYPE_STRING, false, kNoKey, 0, 0, 84, false},
      {u"N7:0[10]", DATATYPE_WORD, DATATYPE_WORD_ARRAY, false, kNoKey, 0, 0, 20, true},
  };
  // A window is 116 words, or 232 bytes. N7:200 is in window 1 at (200 - 116) * 2 = 168. A Long at
  // N7:114 takes bytes 228 to 231 and just fits; at N7:115 it would end at 234. CS0:5 and CS1:5
  // share the first key and are kept apart by the second.
  for (const Placed& c : cases) {
    // Narrows each char16_t to char, which is enough for these ASCII addresses.
    const std::string name(c.address, c.address + std::char_traits<char16_t>::length(c.address));
    CScanTag* record = Attach(c.address, c.type, c.micro ? &micro_ : nullptr);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->dataType, c.outType) << name;
    EXPECT_EQ(record->flags.blockable, c.blockable) << name;
    EXPECT_EQ(record->blockKey1, c.key1) << name;
    EXPECT_EQ(record->blockKey2, c.key2) << name;
    EXPECT_EQ(record->offset, c.offset) << name;
    EXPECT_EQ(record->dataSize, c.size) << name;
    EXPECT_EQ(record->flags.isArray, c.array) << name;
  }
  // The indexes follow the order of the table: 9 is N7:0[10] and 4 is B3/17, whose bit 17 is bit 1
  // of word 1, mask 0x0002. A case inserted earlier shifts them.
  EXPECT_EQ(records_[9]->arrayRows, 1);
  EXPECT_EQ(records_[9]->arrayColumns, 10);
  EXPECT_EQ(records_[4]->bitMask, 0x0002u);
}

TEST_F(PcccTagAttach, FillsTheDriverArea) {
  const CScanTag* clock = Attach(u"RTC:0.HR", DATATYPE_DEFAULT, &micro_);
  const CScanTag* bit = Attach(u"B3:1/1");
  const CScanTag* word = Attach(u"N7:10");
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(bit, nullptr);
  ASSERT_NE(word, nullptr);
  const PcccTagArea& rtc = PcccAreaOf(*clock);
  // Compared for equality, so an extra flag fails as surely as a missing one.
  EXPECT_EQ(rtc.tagFlags, kPcccClockTag | kPcccFunctionFile | kPcccNewRecord);
  EXPECT_EQ(rtc.rtcSize, 16);
  EXPECT_EQ(rtc.fileType, 0xC0E4u);
  EXPECT_EQ(rtc.attemptsLeft, -1);
  const PcccTagArea& b = PcccAreaOf(*bit);
  EXPECT_EQ(b.tagFlags, kPcccMaskedWrite | kPcccNewRecord);
  EXPECT_EQ(b.fileNumber, 3);
  // B3:1/1 names the same bit as B3/17, here with the word given outright.
  EXPECT_EQ(b.element, 1);
  EXPECT_EQ(b.rtcSize, 0);
  const PcccTagArea& n = PcccAreaOf(*word);
  EXPECT_EQ(n.tagFlags, kPcccNewRecord);
  EXPECT_EQ(n.fileNumber, 7);
  EXPECT_EQ(n.element, 10);
  EXPECT_EQ(n.blockSpan, 232);
  EXPECT_EQ(n.elementSize, 2);
  EXPECT_EQ(n.model, kEniSlcModular);
}

TEST_F(PcccTagAttach, RefusesBadAddressesAndLogixDevices) {
  driver_test::FakeDevice& logix = channel_.AddDevice(u"Device2", u"ControlLogix 5500", 2);
  EXPECT_EQ(Attach(u"N8:0"), nullptr);
  EXPECT_EQ(Attach(u"N7:0/3", DATATYPE_WORD), nullptr);
  // N7:0 attaches on the SLC device, so it is the device that is refused here, not the address.
  EXPECT_EQ(Attach(u"N7:0", DATATYPE_DEFAULT, &logix), nullptr);
}

// What the framework's block record of `member` starts from: a copy, marked as the block.
CScanTag BlockRecordOf(const CScanTag& member) {
  CScanTag block = member;
  // Clears the flags copied from the member, while the keys, sizes and driver area stay as they
  // were.
  block.flags = ScanTagFlags();
  block.flags.blockRecord = true;
  return block;
}

TEST_F(PcccTagAttach, OnlyAClockBlockHasAWriteImageWhileItLives) {
  const CScanTag* clock = Attach(u"RTC:0.HR", DATATYPE_DEFAULT, &micro_);
  const CScanTag* word = Attach(u"N7:10");
  ASSERT_NE(clock, nullptr);
  ASSERT_NE(word, nullptr);
  // A Logix bit tag's flags and sizes lie where a clock tag keeps its own: it gets no image.
  driver_test::FakeDevice& logix = channel_.AddDevice(u"Device2", u"ControlLogix 5500", 2);
  // Still holds the clock's driver area, so the device is all that tells it apart from the real
  // clock block.
  CScanTag logixBlock = BlockRecordOf(*clock);
  logixBlock.device = &logix;
  CScanTag clockBlock = BlockRecordOf(*clock);
  CScanTag wordBlock = BlockRecordOf(*word);
  // BlockImages() is reached without any fixture object, so counts are compared with this starting
  // value and not with 0.
  const std::size_t before = BlockImages().Count();
  // Create reports success for all three, also where no image is made; the count below shows that
  // one was added.
  for (CScanTag* block : {&clockBlock, &wordBlock, &logixBlock}) ASSERT_TRUE(BlockImages().Create(*block));
  EXPECT_EQ(BlockImages().Count(), before + 1);
  std::size_t size = 0;
  EXPECT_TRUE(BlockImages().With(clockBlock, [&](PcccWriteImage& image) { size = image.Values().size(); }));
  EXPECT_EQ(size, 16u);
  EXPECT_FALSE(BlockImages().With(wordBlock, [](PcccWriteImage&) {}));
  EXPECT_TRUE(BlockImages().With(*clock, [](PcccWriteImage&) {})) << "a member reaches its block's image";
  // Copied before Destroy, so the last check proves that an old copy of the record no longer finds
  // an image.
  const CScanTag stale = clockBlock;
  for (CScanTag* block : {&clockBlock, &wordBlock, &logixBlock}) BlockImages().Destroy(*block);
  EXPECT_EQ(BlockImages().Count(), before);
  EXPECT_FALSE(BlockImages().With(stale, [](PcccWriteImage&) {}));
}

}  // namespace
}  // namespace nx::cipnet

// The exchanges' image layout, range editing within the limits, the binary records (old
// records without an ID, reply rates) and the valid IP texts.
#include "drivers/ge/drv_ge_egd/exchange.h"

#include <gtest/gtest.h>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/ge/drv_ge_egd/ip_text.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"

namespace nx::ge::egd {
namespace {

namespace records = tables::records;

// Exercises exchanges without a device or network: ranges are inserted and deleted, records go
// through a memory file and back, and consumer data arrives at ticks the test chooses. Offsets
// follow from the order and size of the ranges, so an edit moves the ones behind it, and loading
// works them out afresh. The timeliness test depends on its order of calls, because each answer
// builds on the last receive time and the state reported before. IP texts are tested on their own
// at the end.
const int kI = FindReference(u"%I");
// Looked up in lower case on purpose of coverage: the index must still be that of the register
// reference with two bytes a point.
const int kR = FindReference(u"%r");

TEST(EgdExchange, RangesLieOneAfterAnotherAndTheImageStaysWithin1400Bytes) {
  CEgdConsumerExchange exchange;
  ASSERT_TRUE(exchange.InsertRange(kI, 0, 1, 16));
  ASSERT_TRUE(exchange.InsertRange(kR, 1, 1, 10));
  EXPECT_EQ(exchange.GetRange(0)->offset, 0);
  EXPECT_EQ(exchange.GetRange(1)->offset, 2) << "%I 1..16 fills 2 bytes";
  EXPECT_EQ(exchange.DataLength(), 22) << "%R 1..10 fills 20";

  // The new range takes 2 bytes, so the two behind it move from offsets 0 and 2 to 2 and 4.
  // Deleting it moves them back.
  ASSERT_TRUE(exchange.InsertRange(kR, 0, 1, 1)) << "before the first";
  EXPECT_EQ(exchange.GetRange(1)->offset, 2);
  EXPECT_EQ(exchange.GetRange(2)->offset, 4);
  ASSERT_TRUE(exchange.DeleteRange(0));
  EXPECT_EQ(exchange.GetRange(1)->offset, 2);

  // Two ranges are left, so places 0 to 2 are allowed; 2 appends. The refused calls must leave the
  // exchange as it was, or the 689 registers further down would no longer fit.
  EXPECT_FALSE(exchange.InsertRange(kR, 3, 1, 1)) << "past the count";
  EXPECT_FALSE(exchange.InsertRange(kR, -1, 1, 1));
  EXPECT_FALSE(exchange.InsertRange(kR, 0, 5, 4)) << "high below low";
  EXPECT_FALSE(exchange.InsertRange(kR, 2, 1, 690)) << "22 + 1380 bytes";
  EXPECT_TRUE(exchange.InsertRange(kR, 2, 1, 689)) << "22 + 1378 = 1400 bytes";
  EXPECT_EQ(exchange.DataLength(), 1400);
  EXPECT_FALSE(exchange.DeleteRange(3));
  EXPECT_FALSE(exchange.GetRange(3).has_value());
}

// A consumer's record of `version` with one range whose stored offset is wrong.
void WriteConsumer(CMemFile& file, std::int16_t version, std::int32_t count = 1) {
  // The fields must stand in the order and width in which Load reads them.
  records::Write<std::int16_t>(&file, version);
  records::Write<std::int32_t>(&file, 42);  // exchange number
  records::Write<std::int32_t>(&file, count);
  // At most two ranges are really written, so a huge count stands in the record without the data
  // to match.
  for (std::int32_t i = 0; i < count && i < 2; ++i) {
    records::Write<std::int16_t>(&file, 0);
    records::Write<std::int32_t>(&file, kR);
    records::Write<std::int32_t>(&file, 999);  // offset: computed, never trusted
    records::Write<std::int32_t>(&file, 1);
    records::Write<std::int32_t>(&file, 4);
  }
  // Version 0 records carry no ID, which is why Load has to take the exchange number 42 for it.
  if (version != 0) records::Write<std::int32_t>(&file, 7);
  WriteFileString(&file, CString(u"10.0.0.1"));
  for (std::int32_t value : {3, 200, 1000}) records::Write<std::int32_t>(&file, value);
  // Load reads from the current position, so the file goes back to the version field.
  file.SeekToBegin();
}

TEST(EgdExchange, RecordsLoadWithComputedOffsetsAndOldOnesTakeTheExchangeNumberAsID) {
  for (const std::int16_t version : {0, 1}) {
    CMemFile file;
    WriteConsumer(file, version);
    CEgdConsumerExchange consumer;
    ASSERT_TRUE(consumer.Load(&file)) << version;
    EXPECT_EQ(consumer.id, version == 0 ? 42 : 7);
    // The record said 999; the first range starts at 0 whatever was stored. Registers 1 to 4 then
    // give the length of 8.
    EXPECT_EQ(consumer.GetRange(0)->offset, 0);
    EXPECT_EQ(consumer.DataLength(), 8);
    EXPECT_EQ(static_cast<const WCHAR*>(consumer.producerId), std::u16string(u"10.0.0.1"));
    EXPECT_EQ(consumer.updateTimeout, 1000);

    CMemFile saved;
    consumer.Save(&saved);
    saved.SeekToBegin();
    CEgdConsumerExchange again;
    ASSERT_TRUE(again.Load(&saved));
    // In the version 1 round the ID is 7 and the exchange number 42, so 7 comes back only if the
    // ID itself was saved.
    EXPECT_EQ(again.id, consumer.id) << "written as version 1 with its ID";
  }
  CMemFile tooMany;
  WriteConsumer(tooMany, 1, 1401);
  CEgdConsumerExchange refused;
  EXPECT_FALSE(refused.Load(&tooMany)) << "more ranges than an exchange holds";
}

TEST(EgdExchange, AProducersStoredReplyRateOfMinusOneLoadsAsZero) {
  CEgdProducerExchange producer;
  producer.consumedType = ConsumedType::Group;
  producer.consumedAddress = u"5";
  producer.destination = 5;
  CMemFile file;
  producer.Save(&file);
  file.SeekToBegin();
  CEgdProducerExchange loaded;
  ASSERT_TRUE(loaded.Load(&file));
  EXPECT_EQ(loaded.replyRate, 0);
  EXPECT_EQ(loaded.destination, 5u);
  EXPECT_EQ(loaded.consumedType, ConsumedType::Group);
}

TEST(EgdExchange, AConsumerReportsLateDataOnceAndDataInTimeAgainOnce) {
  CEgdConsumerExchange consumer;
  // Data counts as in time up to 100 + 50 = 150 ms after the last receive; 151 ms is late.
  consumer.consumedPeriod = 100;
  consumer.updateTimeout = 50;
  ASSERT_TRUE(consumer.InsertRange(kR, 0, 1, 2));
  using Change = Timeliness::Change;
  // Registers 1 to 2 need exactly 4 bytes; a refused packet returns no Timeliness at all.
  EXPECT_FALSE(consumer.ReceiveData(std::vector<std::uint8_t>{1, 2, 3}, 1000)) << "not the data length";

  Timeliness change;
  EXPECT_FALSE(consumer.IsFresh(1000, change)) << "never received: counted from tick 0";
  EXPECT_EQ(change.change, Change::Late);
  EXPECT_FALSE(consumer.IsFresh(1010, change));
  EXPECT_EQ(change.change, Change::None) << "reported once";

  const std::vector<std::uint8_t> data{1, 2, 3, 4};
  EXPECT_EQ(consumer.ReceiveData(data, 2000)->change, Change::None) << "the first data only starts the clock";
  EXPECT_EQ(consumer.Image()[3], 4);
  // 100 ms after the last data the state turns to in time and is reported. At 2250 the gap is
  // exactly 150, still in time, so nothing changes.
  EXPECT_EQ(consumer.ReceiveData(data, 2100)->change, Change::InTime);
  EXPECT_EQ(consumer.ReceiveData(data, 2250)->change, Change::None);
  // 2400 - 2250 = 150 is still fresh, and one tick more is late.
  EXPECT_TRUE(consumer.IsFresh(2400, change));
  EXPECT_FALSE(consumer.IsFresh(2401, change));
  EXPECT_EQ(change.change, Change::Late);
  EXPECT_EQ(change.elapsedMs, 151u);
  EXPECT_EQ(consumer.ReceiveData(data, 2600)->change, Change::None) << "late data while already late";
  // The late packet at 2600 restarted the clock although it reported nothing, so this gap is 50 ms
  // and not 400.
  EXPECT_EQ(consumer.ReceiveData(data, 2650)->change, Change::InTime);
  // Lateness can also be noticed by the receive itself, with no IsFresh call between: 2801 - 2650
  // = 151.
  const std::optional<Timeliness> late = consumer.ReceiveData(data, 2801);
  EXPECT_EQ(late->change, Change::Late);
  EXPECT_EQ(late->elapsedMs, 151u);
}

TEST(EgdIpText, DottedTextsWithBlanksOnlyBeforePartsAndAtTheEnd) {
  struct Case {
    const char16_t* text;
    bool valid;
  };
  for (const Case c :
       {Case{u"10.0.0.1", true}, Case{u" 10.0.0.1 ", true}, Case{u"10. 0. 0.\t1", true}, Case{u"10 .0.0.1", false},
        Case{u"0.0.0.0", false}, Case{u"255.255.255.255", false}, Case{u"1.2.3", false}, Case{u"1.2.3.256", false},
        Case{u"", false}, Case{u"1.2.3.4.5", false}, Case{u"0001.2.3.4", false}}) {
    EXPECT_EQ(IsValidIpText(c.text), c.valid) << nx::text::Utf16ToUtf8(c.text);
  }
  // The first part lies in the lowest byte: 10 is 0x0A at the bottom and the final 1 is at the
  // top.
  EXPECT_EQ(IpTextToAddress(u"10.0.0.1"), 0x0100000Au) << "network byte order";
}

}  // namespace
}  // namespace nx::ge::egd

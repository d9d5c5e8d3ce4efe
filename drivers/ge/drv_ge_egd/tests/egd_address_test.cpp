// Tag addresses against a device with a consumer (ID 1: %R 1..20, %R 1..200, %M 1..64, %AI 1..4) and
// a producer (ID 3: %I 1..32): the grammar with its normal forms, the V form of %M bytes, the
// data types and access each reference takes, the point checks and the generated tags.
#include "drivers/ge/drv_ge_egd/egd_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "platform/text/utf.h"

namespace nx::ge::egd {
namespace {

using Code = EgdAddressCode;

// Runs tag address texts through CheckEgdAddress against one device and compares the code, the
// normal form, and the type and access that the check settles. SetUp gives the device its
// exchanges, and Check wraps the call so that a table row can be compared field by field. A valid
// normal form goes through the check again and must come out unchanged. Addresses name exchanges
// by ID and count ranges from one, while InsertRange and rangeIndex count from zero. The tag
// generation test stands apart from the fixture and builds its own device.
class EgdAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Consumers consumers;
    auto consumer = std::make_unique<CEgdConsumerExchange>();
    consumer->id = 1;
    consumer->exchangeNumber = 11;
    // The second argument is the zero-based place in the exchange, so place 0 is reached as C1:1.
    // A failed ASSERT in SetUp keeps the test body from running on a half-built device.
    ASSERT_TRUE(consumer->InsertRange(FindReference(u"%R"), 0, 1, 20));   // range 1
    ASSERT_TRUE(consumer->InsertRange(FindReference(u"%R"), 1, 1, 200));  // range 2
    ASSERT_TRUE(consumer->InsertRange(FindReference(u"%M"), 2, 1, 64));   // range 3
    ASSERT_TRUE(consumer->InsertRange(FindReference(u"%AI"), 3, 1, 4));   // range 4
    consumers.push_back(std::move(consumer));
    ASSERT_TRUE(prop_.SetConsumers(consumers));
    Producers producers;
    auto producer = std::make_unique<CEgdProducerExchange>();
    producer->id = 3;
    producer->exchangeNumber = 33;
    // Points 1..32 are four whole bytes, which lets the table try byte and word accesses at their
    // edges.
    ASSERT_TRUE(producer->InsertRange(FindReference(u"%I"), 0, 1, 32));
    producers.push_back(std::move(producer));
    ASSERT_TRUE(prop_.SetProducers(producers));
  }

  // What one check left behind: type and access hold the values after the call, not those the
  // caller passed in.
  struct Checked {
    Code code;
    std::u16string normal;
    int type;
    int access;
  };
  // Type and access come in by value and are handed on as variables the check may change. The
  // default access of -1 leaves the choice to the check, which settles on 0 for a consumer and 1
  // for a producer. The normal form is asked for only when the code is Valid, since a refused
  // address has none to compare.
  Checked Check(const char16_t* text, int type = DATATYPE_DEFAULT, int access = -1) {
    EgdAddress address;
    const Code code = CheckEgdAddress(prop_, text, type, access, address);
    return {code, code == Code::Valid ? EgdNormalForm(address) : u"", type, access};
  }

  CEgdDeviceProp prop_{nullptr};
};

TEST_F(EgdAddressTest, AddressesCheckAgainstTheExchangesAndTakeTheirNormalForm) {
  struct Case {
    const char16_t* text;
    int type;
    int access;
    Code code;
    // Rows that expect a refusal leave this and the next two fields at their defaults; the loop
    // does not look at them.
    const char16_t* normal = u"";  // for valid ones
    int typeAfter = 0;
    int accessAfter = 0;
  };
  // Edges worked out: R11 [10] ends at R20 and fits, R12 [10] would need R21. A LONG takes two
  // registers, so R19 fits and R20 does not. A BYTE at I10 is refused although bits 10 to 17
  // exist, because such accesses start on a byte: 1, 9, 17 or 25. V2 is the second byte of %M, (2
  // - 1) * 8 + 1 = M17, and its index [3] counts bits from zero, giving M20. 4294967297 is 2^32 +
  // 1 and would pass as 1 if it were cut to 32 bits; 2^32 * 2^32 elements would wrap to 0 in 64.
  const std::vector<Case> cases{
      {u"c1:2:r100", DATATYPE_DEFAULT, -1, Code::Valid, u"C1:2:R100", DATATYPE_WORD, 0},
      {u" C 1 : 2 : r 100 ", DATATYPE_DEFAULT, -1, Code::Valid, u"C1:2:R100", DATATYPE_WORD, 0},
      {u"c1:2:r100", DATATYPE_DEFAULT, 1, Code::ReadOnly},
      {u"P3:1:I9", DATATYPE_DEFAULT, -1, Code::Valid, u"P3:1:I9", DATATYPE_BOOLEAN, 1},
      {u"P3:1:I10", DATATYPE_BYTE, -1, Code::OutOfRange},
      {u"P3:1:I9", DATATYPE_WORD, -1, Code::Valid, u"P3:1:I9", DATATYPE_WORD, 1},
      {u"P3:1:I17", DATATYPE_WORD, -1, Code::Valid, u"P3:1:I17", DATATYPE_WORD, 1},
      {u"P3:1:I25", DATATYPE_WORD, -1, Code::OutOfRange},  // bits 25 to 40 pass 32
      {u"C1:1:R5 [10]", DATATYPE_WORD, -1, Code::Valid, u"C1:1:R5 [10]", DATATYPE_WORD + 20, 0},
      {u"C1:1:R11[10]", DATATYPE_WORD, -1, Code::Valid, u"C1:1:R11 [10]", DATATYPE_WORD + 20, 0},
      {u"C1:1:R12[10]", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"C1:1:R5 [0]", DATATYPE_WORD, -1, Code::ArraySize},
      {u"C1:1:R5 [ 2 ] [ 3 ]", DATATYPE_WORD + 20, -1, Code::Valid, u"C1:1:R5 [2][3]", DATATYPE_WORD + 20, 0},
      {u"C1:1:R5 [2][0]", DATATYPE_WORD, -1, Code::ArraySize},
      {u"C1:1:R19", DATATYPE_LONG, -1, Code::Valid, u"C1:1:R19", DATATYPE_LONG, 0},
      {u"C1:1:R20", DATATYPE_LONG, -1, Code::OutOfRange},
      {u"C1:4:AI1", DATATYPE_BOOLEAN, -1, Code::DataType},
      {u"C1:4:AI1", DATATYPE_BYTE, -1, Code::DataType},
      {u"C1:1:R1", DATATYPE_STRING, -1, Code::DataType},
      {u"C1:1:R1", DATATYPE_DOUBLE, -1, Code::DataType},
      {u"C1:1:R1", DATATYPE_DATE, -1, Code::DataType},
      {u"C1:3:M1", DATATYPE_CHAR, -1, Code::DataType},
      {u"C1:3:M1 [8]", DATATYPE_BOOLEAN, -1, Code::DataType},
      {u"C1:1:X5", DATATYPE_DEFAULT, -1, Code::Syntax},
      {u"C1:1:R", DATATYPE_DEFAULT, -1, Code::Syntax},
      {u"C1:1:R5 [3", DATATYPE_WORD, -1, Code::Syntax},
      {u"C1:1:RRR5", DATATYPE_WORD, -1, Code::Syntax},
      {u"C1:1:R5x", DATATYPE_WORD, -1, Code::Syntax},
      {u"C1:1:R1 0", DATATYPE_WORD, -1, Code::Syntax},
      {u"X1:1:R1", DATATYPE_WORD, -1, Code::Syntax},
      {u"C1::R1", DATATYPE_WORD, -1, Code::Syntax},
      {u"", DATATYPE_WORD, -1, Code::Syntax},
      {u"C2:1:R1", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"P1:1:R1", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"C1:5:R1", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"C1:0:R1", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"C1:2:I1", DATATYPE_BOOLEAN, -1, Code::OutOfRange},
      {u"C4294967297:1:R1", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"C1:1:R4294967297", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"C1:1:R1 [4294967296][4294967296]", DATATYPE_WORD, -1, Code::OutOfRange},
      {u"C1:3:V2", DATATYPE_DEFAULT, -1, Code::Valid, u"C1:3:M17", DATATYPE_BOOLEAN, 0},
      {u"C1:3:V1", DATATYPE_DEFAULT, -1, Code::Valid, u"C1:3:M1", DATATYPE_BOOLEAN, 0},
      {u"C1:3:V0", DATATYPE_DEFAULT, -1, Code::Valid, u"C1:3:M1", DATATYPE_BOOLEAN, 0},
      {u"C1:3:V2 [3]", DATATYPE_DEFAULT, -1, Code::Valid, u"C1:3:M20", DATATYPE_BOOLEAN, 0},
      {u"C1:3:V2 [8]", DATATYPE_DEFAULT, -1, Code::Syntax},
      {u"C1:3:V2 [1][1]", DATATYPE_DEFAULT, -1, Code::Syntax},
      {u"C1:3:V1", DATATYPE_BYTE, -1, Code::Valid, u"C1:3:M1", DATATYPE_BYTE, 0},
  };
  for (const Case& c : cases) {
    const Checked checked = Check(c.text, c.type, c.access);
    const std::string what = text::Utf16ToUtf8(c.text);
    // A wrong code ends the whole test here, so later rows stay unchecked until it is put right;
    // the EXPECTs below let the loop go on.
    ASSERT_EQ(checked.code, c.code) << what;
    if (c.code != Code::Valid) continue;
    EXPECT_EQ(checked.normal, c.normal) << what;
    EXPECT_EQ(checked.type, c.typeAfter) << what;
    EXPECT_EQ(checked.access, c.accessAfter) << what;
    // The second pass starts from the settled type and access, not from the row's input. C1:1:R5
    // [10] given as WORD settles as DATATYPE_WORD + 20, and that array type must be accepted with
    // the same text.
    EXPECT_EQ(Check(checked.normal.c_str(), c.typeAfter, c.accessAfter).normal, checked.normal)
        << what << ": the normal form checks again unchanged";
  }
}

TEST_F(EgdAddressTest, TheCheckFindsTheExchangeNumberAndSizes) {
  EgdAddress address;
  // The array type is given from the start here. Two by three elements of four bytes make 24
  // bytes, that is registers R10 to R21.
  int type = DATATYPE_LONG + 20;
  int access = -1;
  ASSERT_EQ(CheckEgdAddress(prop_, u"C1:2:R10 [2][3]", type, access, address), Code::Valid);
  // The address names the exchange by its ID 1, and the check looks up the exchange number 11 that
  // belongs to it.
  EXPECT_EQ(address.exchangeNumber, 11);
  EXPECT_EQ(address.elementCount, 6);
  EXPECT_EQ(address.arrayBytes, 24);
  EXPECT_EQ(address.byteSize, 24);
  // Zero-based, so the address's range 2 is index 1.
  EXPECT_EQ(address.rangeIndex, 1);
}

TEST(EgdTagGeneration, OneTagPerPointOfEveryRange) {
  CEgdDeviceProp prop(nullptr);
  Consumers consumers;
  auto consumer = std::make_unique<CEgdConsumerExchange>();
  consumer->id = 7;
  ASSERT_TRUE(consumer->InsertRange(FindReference(u"%R"), 0, 1, 2));
  consumers.push_back(std::move(consumer));
  Producers producers;
  auto producer = std::make_unique<CEgdProducerExchange>();
  producer->id = 2;
  ASSERT_TRUE(producer->InsertRange(FindReference(u"%Q"), 0, 9, 16));
  producers.push_back(std::move(producer));
  ASSERT_TRUE(prop.SetConsumers(consumers));
  ASSERT_TRUE(prop.SetProducers(producers));

  CTagDatabaseContainer tags(16);
  prop.GenerateTags(tags);
  // Two words from %R 1..2 and eight bits from %Q 9..16.
  ASSERT_EQ(tags.GetCount(), 10);
  GeneratedTagEntry entry;
  // Tags are indexed from zero with the consumers' first, so 0 and 1 are R1 and R2, and 2 is the
  // producer's first point, Q9.
  ASSERT_TRUE(tags.GetTag(1, entry));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.groupPath)), u"ConsumerEx_00007");
  // Group and tag names pad their numbers to five digits; the address below is unpadded, in the
  // normal form.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.name)), u"C00007_00001_R00002");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.address)), u"C7:1:R2");
  EXPECT_EQ(entry.dataType, DATATYPE_WORD);
  EXPECT_EQ(entry.scanRate, 100u);
  EXPECT_EQ(entry.access, 0u);
  ASSERT_TRUE(tags.GetTag(2, entry));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.groupPath)), u"ProducerEx_00002");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.name)), u"P00002_00001_Q00009");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(entry.address)), u"P2:1:Q9");
  EXPECT_EQ(entry.dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(entry.access, 1u);
}

}  // namespace
}  // namespace nx::ge::egd

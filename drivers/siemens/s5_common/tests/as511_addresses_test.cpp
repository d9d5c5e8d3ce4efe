// The programming port's addresses: its table without DX, every row writable, no arrays and
// no BCD types, the limits of its sixteen models, strings whose words end by the limit's word,
// timers up to the limit itself, and its longer blocks.
#include <gtest/gtest.h>

#include <string>

#include "drivers/siemens/s5_common/as511_models.h"
#include "drivers/siemens/s5_common/s5_addresses.h"
#include "drivers/siemens/s5_common/tests/parsed_address.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace {

using namespace nx::s5;

// The static lives until the program ends, so the returned reference stays valid for each test
// that uses it.
const S5AddressRules& RulesAs511() {
  static const S5AddressRules kRules{RowsAs511(), false, S5Dialect::ProgrammingPort};
  return kRules;
}

// Type and access go in through the result struct because CheckS5Address overwrites both with the
// address's own defaults; a test can then look at what was chosen.
CheckedS5Address Check(std::u16string_view model, std::u16string_view text, int type = DATATYPE_DEFAULT,
                       int access = kAccessDriverChooses) {
  CheckedS5Address c;
  c.type = type;
  c.access = access;
  const auto index = As511ModelIndex(model);
  // This expectation does not end the function: a misspelt model fails here and the check goes on
  // with the first model's limits.
  EXPECT_TRUE(index.has_value());
  c.code = CheckS5Address(RulesAs511(), As511Models()[static_cast<std::size_t>(index.value_or(0))].limits, text, c.type,
                          c.access, c.address);
  return c;
}

// Limits hold for the last unit an address touches, not the first. With inputs up to byte 127,
// IW126 covers bytes 126 and 127 and is valid, while IW127 would need byte 128.
TEST(As511Addresses, ResultCodesByModel) {
  struct Case {
    std::u16string_view model;
    // The number after the point of a KS address is a length in characters, two to a word.
    // KS250.12 fills words 250 to 255 and fits; KS251.12 would end at word 256. KS0.200 is valid
    // in this dialect, as its 100 words end far below the limit.
    std::u16string_view text;
    // DWord is taken for KD but refused for KT, although both default to Long.
    int type;
    int access;
    // DX1:KH0 is a syntax error and not a range error, since this table has no row with the prefix
    // DX.
    int code;
  };
  const Case kCases[] = {
      {u"100U - 100", u"IB127", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"100U - 100", u"IB128", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"100U - 100", u"IW126", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"100U - 100", u"IW127", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"135U - 921", u"IB511", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"90U", u"T127", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"135U - 922", u"T128", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"135U - 928", u"T255", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"155U - 947", u"C255", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"90U", u"DB1:KT255", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"90U", u"DB1:KS250.12", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"90U", u"DB1:KS251.12", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"90U", u"DB1:KS0.1", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"90U", u"DB1:KS0.200", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid},
      {u"90U", u"DB1:KH0[4]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressNoArrays},
      {u"90U", u"DB1:KH0", DATATYPE_BCD, kAccessDriverChooses, kAddressBadDataType},
      {u"90U", u"MW0", DATATYPE_BCD, kAccessDriverChooses, kAddressBadDataType},
      {u"90U", u"DB1:KD0", DATATYPE_DWORD, kAccessDriverChooses, kAddressValid},
      {u"90U", u"DB1:KT0", DATATYPE_DWORD, kAccessDriverChooses, kAddressBadDataType},
      {u"90U", u"DX1:KH0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"90U", u"Q4.0", DATATYPE_DEFAULT, kAccessReadWrite, kAddressValid},
  };
  for (const Case& c : kCases) {
    // Names the address in a failure message; the narrowing copy suits these texts because they
    // are plain ASCII.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(Check(c.model, c.text, c.type, c.access).code, c.code);
  }
}

// A block index is the number divided by the block length, and the offset is the remainder in
// bytes. IB300 with 256 bytes to a block gives block 1 and offset 300 - 256 = 44.
TEST(As511Addresses, EveryAreaIsReadWriteByDefaultInLongerBlocks) {
  // The large input number needs a model whose limit reaches that far; the 100U - 100 refuses
  // everything above 127.
  const CheckedS5Address input = Check(u"135U - 921", u"IB300");
  ASSERT_EQ(input.code, kAddressValid);
  EXPECT_EQ(input.access, kAccessReadWrite);
  EXPECT_EQ(input.address.blockIndex, 1u);
  EXPECT_EQ(input.address.offset, 44u);
  // Blocks hold 64 timers of two bytes: 70 - 64 = 6, so the offset is 12.
  const CheckedS5Address timer = Check(u"135U - 928", u"T70");
  EXPECT_EQ(timer.address.blockIndex, 1u);
  EXPECT_EQ(timer.address.offset, 12u);
  // Blocks hold 128 data words: 130 - 128 = 2 words, which is offset 4.
  const CheckedS5Address word = Check(u"90U", u"DB3:KH130");
  EXPECT_EQ(word.address.blockIndex, 1u);
  EXPECT_EQ(word.address.offset, 4u);
}

TEST(As511Addresses, SixteenModelsAndTheirAddressForms) {
  ASSERT_EQ(As511Models().size(), 16u);
  // Model names compare in either case, but the blanks around the hyphen count, as the next
  // expectation shows.
  EXPECT_EQ(As511ModelIndex(u"155u - 946"), 14);
  EXPECT_FALSE(As511ModelIndex(u"155U-946").has_value());
  // Checking the total as well as one entry by index catches a flag set on a wrong model and a
  // shift in the order of the list.
  int extended = 0;
  for (const As511Model& model : As511Models()) extended += model.extendedAddresses ? 1 : 0;
  EXPECT_EQ(extended, 3);
  EXPECT_TRUE(As511Models()[10].extendedAddresses) << "115U - 945";
}

}  // namespace

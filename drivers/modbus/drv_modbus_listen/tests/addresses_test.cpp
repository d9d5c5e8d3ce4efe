/*
 * Checks how CheckAddress accepts, refuses and normalizes address texts under different rules. The
 * first two tests run tables of cases through CheckAll, which compares the result code and, for
 * accepted addresses, the normal form and the resulting data type. The last test probes the edges
 * of the image with single calls, where the allowed address count and zero-based addressing decide
 * what still fits.
 */
#include "drivers/modbus/drv_modbus_listen/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::modbus_listen {
namespace {

// One row of a table. Rows that expect a refusal put nullptr and 0 in the last two fields, which
// are then not read.
struct Case {
  const char16_t* text;
  // The type asked for; with DATATYPE_DEFAULT the check chooses one, and typeAfter holds the
  // expected choice.
  int type;
  int code;
  const char16_t* normal;  // for valid addresses
  int typeAfter;
};

// Cuts each character to one byte for the failure messages, which is enough for the plain ASCII
// addresses used here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Taking the array by reference lets the compiler deduce the row count, so a new row is covered
// without further changes.
template <std::size_t N>
void CheckAll(const Case (&cases)[N], const AddressRules& rules) {
  for (const Case& c : cases) {
    const AddressCheck result = CheckAddress(c.text, c.type, rules);
    EXPECT_EQ(result.code, c.code) << Narrow(c.text);
    // Both codes must be valid before going on. A row expecting a refusal has no normal form to
    // compare, and a refused address has no result worth comparing; the mismatch itself is already
    // reported above.
    if (c.code != kAddressValid || result.code != kAddressValid) continue;
    EXPECT_EQ(NormalForm(result.address), c.normal) << Narrow(c.text);
    EXPECT_EQ(result.address.dataType, c.typeAfter) << Narrow(c.text);
  }
}

TEST(SlaveAddressTest, ModbusAddresses) {
  // Neighbouring rows differ in one respect to show which rule decides. The same register may be a
  // Word but not a plain Boolean, and gets Boolean once a bit is named, up to .31. Hex is accepted
  // with the H before or after the area digit and always comes back with it in front. A Long at
  // 409999 would need a register past the last one and is out of range, while an array running
  // past it is reported as a bad array size.
  const Case cases[] = {
      {u"400001", DATATYPE_DEFAULT, kAddressValid, u"400001", DATATYPE_WORD},
      {u"4 00 001", DATATYPE_SHORT, kAddressValid, u"400001", DATATYPE_SHORT},
      {u"000010", DATATYPE_DEFAULT, kAddressValid, u"000010", DATATYPE_BOOLEAN},
      {u"100005", DATATYPE_BOOLEAN, kAddressValid, u"100005", DATATYPE_BOOLEAN},
      {u"H4000A", DATATYPE_DEFAULT, kAddressValid, u"H40000A", DATATYPE_WORD},
      {u"4H000A", DATATYPE_DEFAULT, kAddressValid, u"H40000A", DATATYPE_WORD},
      {u"400001.15", DATATYPE_DEFAULT, kAddressValid, u"400001.15", DATATYPE_BOOLEAN},
      {u"400001.16", DATATYPE_BOOLEAN, kAddressValid, u"400001.16", DATATYPE_BOOLEAN},
      {u"H40001.1F", DATATYPE_BOOLEAN, kAddressValid, u"H400001.1F", DATATYPE_BOOLEAN},
      {u"400001.32", DATATYPE_BOOLEAN, kAddressOutOfRange, nullptr, 0},
      {u"400001.10H", DATATYPE_STRING, kAddressValid, u"400001.10H", DATATYPE_STRING},
      {u"300001.10H", DATATYPE_STRING, kAddressBadDataType, nullptr, 0},
      {u"400001.11L", DATATYPE_STRING, kAddressOutOfRange, nullptr, 0},
      {u"400001", DATATYPE_STRING, kAddressBadDataType, nullptr, 0},
      {u"400001[4]", DATATYPE_FLOAT, kAddressValid, u"400001 [4]", DATATYPE_FLOAT},
      {u"000001[2][8]", DATATYPE_BOOLEAN, kAddressValid, u"000001 [2][8]", DATATYPE_BOOLEAN},
      {u"400001.3[2]", DATATYPE_BOOLEAN, kAddressSyntaxError, nullptr, 0},
      {u"400001[2]", DATATYPE_BOOLEAN, kAddressNoArrays, nullptr, 0},
      {u"400001#2", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"W400001", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"400001[0]", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"000001.1", DATATYPE_BOOLEAN, kAddressSyntaxError, nullptr, 0},
      {u"000001", DATATYPE_WORD, kAddressBadDataType, nullptr, 0},
      {u"400001", DATATYPE_BOOLEAN, kAddressBadDataType, nullptr, 0},
      {u"400001", DATATYPE_CHAR, kAddressBadDataType, nullptr, 0},
      {u"400001", DATATYPE_DATE, kAddressBadDataType, nullptr, 0},
      {u"200001", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"400001x", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"4", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"400000", DATATYPE_WORD, kAddressOutOfRange, nullptr, 0},
      {u"409999", DATATYPE_WORD, kAddressValid, u"409999", DATATYPE_WORD},
      {u"410000", DATATYPE_WORD, kAddressOutOfRange, nullptr, 0},
      {u"409999", DATATYPE_LONG, kAddressOutOfRange, nullptr, 0},
      {u"409999[2]", DATATYPE_WORD, kAddressBadArraySize, nullptr, 0},
      {u"999999999999", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
  };
  // With the default rules 400001 is the first register and 409999 the last, hence the refusals of
  // 400000 and 410000.
  CheckAll(cases, AddressRules{});
}

TEST(SlaveAddressTest, DanielsEnronRanges) {
  // The rows sit on the borders of the 32-bit ranges. Two Longs at 405998 fill 5998 and 5999, but
  // two at 405999 would reach 6000, which is an ordinary Word register again. Three Words at
  // 404999 would run into 5001. Bit 31 fits within the single 32-bit value at 405001, whereas bit
  // 16 of the 16-bit register 405000 would have to come from 5001 and is refused.
  const Case cases[] = {
      {u"405001", DATATYPE_DEFAULT, kAddressValid, u"405001", DATATYPE_LONG},
      {u"407001", DATATYPE_DEFAULT, kAddressValid, u"407001", DATATYPE_FLOAT},
      {u"405001", DATATYPE_WORD, kAddressBadDataType, nullptr, 0},
      {u"405998[2]", DATATYPE_LONG, kAddressValid, u"405998 [2]", DATATYPE_LONG},
      {u"405999[2]", DATATYPE_LONG, kAddressBadArraySize, nullptr, 0},
      {u"405000", DATATYPE_LONG, kAddressOutOfRange, nullptr, 0},
      {u"405000", DATATYPE_WORD, kAddressValid, u"405000", DATATYPE_WORD},
      {u"404999[3]", DATATYPE_WORD, kAddressBadArraySize, nullptr, 0},
      {u"405000.16", DATATYPE_BOOLEAN, kAddressOutOfRange, nullptr, 0},
      {u"405001.31", DATATYPE_BOOLEAN, kAddressValid, u"405001.31", DATATYPE_BOOLEAN},
      {u"406000", DATATYPE_WORD, kAddressValid, u"406000", DATATYPE_WORD},
  };
  // Zero-based addressing is off here, as in the defaults of a new "Daniels/Enron" device.
  CheckAll(cases, AddressRules{.zeroBased = false, .allowedAddresses = 9999, .danielsEnron = true});
}

TEST(SlaveAddressTest, AllowedAddressesBoundTheImage) {
  // Numbers start at 1 here, so 65536 is the last one that fits. H410000 names the same register,
  // since hex 10000 is 65536, and an array of 65536 coils from 000001 fills the area exactly.
  const AddressRules wide{.zeroBased = true, .allowedAddresses = 65536};
  EXPECT_EQ(CheckAddress(u"465536", DATATYPE_WORD, wide).code, kAddressValid);
  EXPECT_EQ(CheckAddress(u"465537", DATATYPE_WORD, wide).code, kAddressOutOfRange);
  EXPECT_EQ(CheckAddress(u"H410000", DATATYPE_WORD, wide).code, kAddressValid);
  EXPECT_EQ(CheckAddress(u"000001[65536]", DATATYPE_BOOLEAN, wide).code, kAddressValid);
  // With zero-based addressing off, the number is the address itself: 400000 means address 0, and
  // the last of 9999 addresses is 9998, which puts 409999 just outside.
  const AddressRules zeroStart{.zeroBased = false, .allowedAddresses = 9999};
  EXPECT_EQ(CheckAddress(u"400000", DATATYPE_WORD, zeroStart).code, kAddressValid);
  EXPECT_EQ(CheckAddress(u"409999", DATATYPE_WORD, zeroStart).code, kAddressOutOfRange);
}

}  // namespace
}  // namespace nx::modbus_listen

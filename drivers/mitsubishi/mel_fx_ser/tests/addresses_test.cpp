// The FX programming port's address check as tables: the validation codes of each device on the
// models that differ, the data types and access chosen, the canonical texts, and where a value
// lies (its block, offset, bit, force address and own byte address).
#include "drivers/mitsubishi/mel_fx_ser/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::mitsubishi::fx_ser {
namespace {

using C = FxController;

// Keeps one char per UTF-16 unit, which is lossless for the ASCII addresses in these tables; it
// serves the failure messages, where a row is known by its address text.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// Type and access go in as requests and come back as choices. The rows sit on both sides of a
// limit: X numbers are octal, so X17 is the 16th input and the last on an FX0, X20 is out of range
// and X8 is no number at all. A 32-bit value needs two registers, so D7999 as a float is refused
// where D7998 passes, and DSH250.20 is refused because its 20 characters need D250 to D259.
TEST(FxAddressTest, CodesTypesAndAccess) {
  struct Case {
    C controller;
    const char16_t* text;
    int type;    // asked (-1: the default)
    int access;  // asked (-1: the default)
    int code;
    // The type after the call, checked on refusals too: "D100 L" asked as a word is refused, yet
    // the suffix has already turned the type into DATATYPE_LONG.
    int typeOut;
  };
  // In the last column it means that the check left the default type unresolved, as it does for a
  // syntax or range error.
  const int d = DATATYPE_DEFAULT;
  const Case cases[] = {
      {C::FX0, u"X17", d, -1, kAddressValid, DATATYPE_BOOLEAN},
      {C::FX0, u"X20", d, -1, kAddressOutOfRange, d},
      {C::FX0, u"X8", d, -1, kAddressSyntaxError, d},
      {C::FX0, u"X17 ", d, -1, kAddressSyntaxError, d},
      {C::FX2N, u"X377", d, -1, kAddressValid, DATATYPE_BOOLEAN},
      {C::FX2N, u"X400", d, -1, kAddressOutOfRange, d},
      {C::FX2N, u"X10", DATATYPE_WORD, -1, kAddressBadDataType, DATATYPE_WORD},
      {C::FX2N, u"C199", d, -1, kAddressValid, DATATYPE_WORD},
      {C::FX2N, u"C200", d, -1, kAddressValid, DATATYPE_DWORD},
      {C::FX2N, u"C200", DATATYPE_WORD, -1, kAddressBadDataType, DATATYPE_WORD},
      {C::FX2N, u"C100 L", d, -1, kAddressBadDataType, DATATYPE_LONG},
      {C::FX2N, u"C200 L", d, -1, kAddressValid, DATATYPE_LONG},
      {C::FX0N, u"C235", d, -1, kAddressValid, DATATYPE_DWORD},
      {C::FX0N, u"C200", d, -1, kAddressOutOfRange, d},
      {C::FX0N, u"C100", d, -1, kAddressOutOfRange, d},
      {C::FX2N, u"D100 L", d, -1, kAddressValid, DATATYPE_LONG},
      {C::FX2N, u"D100 L", DATATYPE_WORD, -1, kAddressBadDataType, DATATYPE_LONG},
      {C::FX2N, u"D100L", d, -1, kAddressSyntaxError, d},
      {C::FX2N, u"M100 L", d, -1, kAddressSyntaxError, d},
      {C::FX2N, u"D7999", DATATYPE_FLOAT, -1, kAddressOutOfRange, DATATYPE_FLOAT},
      {C::FX2N, u"D7998", DATATYPE_FLOAT, -1, kAddressValid, DATATYPE_FLOAT},
      {C::FX0N, u"DSH100.10", d, -1, kAddressValid, DATATYPE_STRING},
      {C::FX0N, u"DSL100:10", d, -1, kAddressValid, DATATYPE_STRING},
      {C::FX0N, u"DSH100.10", DATATYPE_WORD, -1, kAddressBadDataType, DATATYPE_WORD},
      {C::FX0N, u"DSH100.11", d, -1, kAddressSyntaxError, d},
      {C::FX0N, u"DSH100.66", d, -1, kAddressSyntaxError, d},
      {C::FX0N, u"DSH250.20", d, -1, kAddressOutOfRange, d},
      {C::FX0N, u"DSH8000.2", d, -1, kAddressSyntaxError, d},
      {C::FX0, u"D8000", d, -1, kAddressValid, DATATYPE_SHORT},
      {C::FX0, u"D8069", d, -1, kAddressValid, DATATYPE_SHORT},
      {C::FX0, u"D8069", DATATYPE_LONG, -1, kAddressOutOfRange, DATATYPE_LONG},
      {C::FX0, u"D8070", d, -1, kAddressOutOfRange, d},
      {C::FX3U, u"D8511", d, -1, kAddressValid, DATATYPE_SHORT},
      {C::FX2N, u"M8255", d, -1, kAddressValid, DATATYPE_BOOLEAN},
      {C::FX2N, u"M8256", d, -1, kAddressOutOfRange, d},
      {C::FX2N, u"R100", d, -1, kAddressNotSupportedByModel, d},
      {C::FX3U, u"R100", d, -1, kAddressValid, DATATYPE_WORD},
      {C::FX3U, u"R32767", DATATYPE_LONG, -1, kAddressOutOfRange, DATATYPE_LONG},
      {C::FX3U, u"RSL10.4", d, -1, kAddressValid, DATATYPE_STRING},
      {C::FX2N, u"CS10", d, kAccessReadWrite, kAddressReadOnly, d},
      {C::FX2N, u"TS5", d, kAccessReadWrite, kAddressReadOnly, d},
      {C::FX2N, u"CR10", d, kAccessReadWrite, kAddressValid, DATATYPE_BOOLEAN},
      {C::FX0N, u"CS240", d, -1, kAddressValid, DATATYPE_BOOLEAN},
      {C::FX0N, u"CS100", d, -1, kAddressOutOfRange, d},
      {C::FX0, u"T56", d, -1, kAddressOutOfRange, d},
      {C::FX2N, u"T5", DATATYPE_LONG, -1, kAddressBadDataType, DATATYPE_LONG},
      {C::FX2N, u"Q5", d, -1, kAddressSyntaxError, d},
      {C::FX2N, u"D", d, -1, kAddressSyntaxError, d},
      {C::FX2N, u"D12345", d, -1, kAddressSyntaxError, d},
  };
  for (const Case& c : cases) {
    // Copies, because the check writes its choices through both arguments and the row is const.
    int type = c.type;
    int access = c.access;
    // A fresh address for each row, so that nothing a former row filled in can carry over.
    FxAddress address;
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(CheckFxAddress(c.controller, c.text, type, access, address), c.code) << Narrow(c.text);
    EXPECT_EQ(type, c.typeOut) << Narrow(c.text);
  }
}

// The canonical text is upper case, has "." before a text's length and pads numbers with zeros to
// a width that depends on the model: T5 becomes T05 on an FX0 but T005 on an FX2N. The " L" suffix
// is dropped (D100 L gives D0100), so the canonical text alone does not restore the type; whoever
// checks it again must pass the type along.
TEST(FxAddressTest, DefaultAccessAndCanonicalTexts) {
  struct Case {
    C controller;
    const char16_t* text;
    const char16_t* canonical;
    // The access chosen when -1 is asked: read only for the inputs and the CS and TS contacts,
    // read/write for the other rows.
    int access;
  };
  const Case cases[] = {
      {C::FX0, u"x17", u"X017", kAccessReadOnly},
      {C::FX0, u"T5", u"T05", kAccessReadWrite},
      {C::FX2N, u"T5", u"T005", kAccessReadWrite},
      {C::FX2N, u"y7", u"Y007", kAccessReadWrite},
      {C::FX2N, u"M8000", u"M8000", kAccessReadWrite},
      {C::FX2N, u"M5", u"M0005", kAccessReadWrite},
      {C::FX0N, u"dsh100:10", u"DSH0100.10", kAccessReadWrite},
      {C::FX3U, u"RSL5.2", u"RSL0005.02", kAccessReadWrite},
      {C::FX3U, u"R7", u"R00007", kAccessReadWrite},
      {C::FX2N, u"CS5", u"CS005", kAccessReadOnly},
      {C::FX0, u"CR5", u"CR005", kAccessReadWrite},
      {C::FX0, u"S5", u"S05", kAccessReadWrite},
      {C::FX2N, u"D100 L", u"D0100", kAccessReadWrite},
      {C::FX2N, u"TS5", u"TS005", kAccessReadOnly},
  };
  for (const Case& c : cases) {
    int type = DATATYPE_DEFAULT;
    int access = -1;
    FxAddress address;
    // A refused address has no canonical form worth comparing, so the test stops here.
    ASSERT_EQ(CheckFxAddress(c.controller, c.text, type, access, address), kAddressValid) << Narrow(c.text);
    EXPECT_EQ(FxCanonicalForm(address), c.canonical) << Narrow(c.text);
    EXPECT_EQ(access, c.access) << Narrow(c.text);
  }
}

// Blocks are counted in 62-byte steps from the device's base. DSH100.10 on an FX0N starts 200
// bytes after 1000h: three whole blocks are 186 bytes (BAh), which leaves block 10BAh and offset
// 14. For bits the number is split by 8 first: M500 is bit 4 of byte 62, so it opens the second
// block at 003Eh with mask 10h.
TEST(FxAddressTest, PlacesInMemory) {
  struct Case {
    C controller;
    const char16_t* text;
    std::uint32_t blockStart;
    // In bytes, not registers: D30 is at 60, and C201 at 4 because the counters from C200 on take
    // four bytes each.
    std::uint32_t offset;
    // Zero for words and texts, which have no bit to pick out.
    std::uint8_t mask;
    // The device's first force address plus the bit number: M100 on an FX0N is 0800h + 64h =
    // 0864h. It is 0 for words and texts, and for the contact CS240, which cannot be written.
    std::uint16_t force;
    // Equals blockStart + offset in these rows. For R100 it is counted from the start of the file
    // registers; the 60000h is added only for the frame.
    std::uint32_t byteAddress;
  };
  const Case cases[] = {
      // D0-D30 fill the first block of D; D31 starts the next.
      {C::FX0N, u"D30", 0x1000, 60, 0, 0, 0x103C},          {C::FX0N, u"D31", 0x103E, 0, 0, 0, 0x103E},
      {C::FX0N, u"DSH100.10", 0x10BA, 14, 0, 0, 0x10C8},    {C::FX2N, u"D0", 0x4000, 0, 0, 0, 0x4000},
      {C::FX3U, u"R100", 0x00BA, 14, 0, 0, 0x00C8},         {C::FX0N, u"Y10", 0x00A0, 1, 0x01, 0x0508, 0x00A1},
      {C::FX0N, u"M100", 0x0100, 12, 0x10, 0x0864, 0x010C}, {C::FX2N, u"M500", 0x003E, 0, 0x10, 0x01F4, 0x003E},
      {C::FX0N, u"M8002", 0x01E0, 0, 0x04, 0x0F02, 0x01E0}, {C::FX2N, u"C5", 0x0A00, 10, 0, 0, 0x0A0A},
      {C::FX2N, u"C201", 0x0C00, 4, 0, 0, 0x0C04},          {C::FX0N, u"CS240", 0x01C0, 30, 0x01, 0, 0x01DE},
      {C::FX3U, u"TR3", 0x9300, 0, 0x08, 0x9803, 0x9300},
  };
  for (const Case& c : cases) {
    int type = DATATYPE_DEFAULT;
    int access = -1;
    FxAddress a;
    // The place is compared only for an accepted address; the EXPECTs below then show which of its
    // parts is wrong.
    ASSERT_EQ(CheckFxAddress(c.controller, c.text, type, access, a), kAddressValid) << Narrow(c.text);
    EXPECT_EQ(a.blockStart, c.blockStart) << Narrow(c.text);
    EXPECT_EQ(a.offset, c.offset) << Narrow(c.text);
    EXPECT_EQ(a.bitMask, c.mask) << Narrow(c.text);
    EXPECT_EQ(a.forceAddress, c.force) << Narrow(c.text);
    EXPECT_EQ(a.byteAddress, c.byteAddress) << Narrow(c.text);
  }
}

}  // namespace
}  // namespace nx::mitsubishi::fx_ser

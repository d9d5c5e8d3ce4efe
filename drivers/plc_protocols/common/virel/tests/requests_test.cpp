/*
 * Places tags as a driver would and checks what follows from that: their block keys and offsets,
 * the values decoded from raw bytes, and the exact request bytes for reads and writes. Each test
 * goes through Place, which needs a valid address. Expected requests are whole PDUs, starting with
 * the function code.
 */
#include "drivers/plc_protocols/common/virel/requests.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/common/virel/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::virel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record placed as the framework would: the tag's type, then the address check.
void Place(CScanTag& record, Model model, const char16_t* text, int dataType, bool firstWordLow = false,
           int access = kAccessDriverChooses) {
  const AddressCheck check = CheckVirelAddress(text, model, BlockSizes{}, dataType, access);
  // On failure this leaves only the helper: the calling test goes on with an unplaced record.
  ASSERT_EQ(check.code, kAddressValid);
  // Has to be set here, because PlaceVirelTag does not set it.
  record.dataType = static_cast<DATATYPE>(check.dataType);
  PlaceVirelTag(check, firstWordLow, 0, 0, record);
}

// A missing request becomes an empty vector, so a comparison fails instead of reading an empty
// optional.
Bytes PduOf(const std::optional<modbus::Request>& request) {
  return request ? Bytes(request->Pdu().begin(), request->Pdu().end()) : Bytes{};
}

TEST(VirelTagTest, PlacesTagsInBlocksOfTheirRow) {
  struct Spot {
    const char16_t* text;
    int dataType;
    std::uint32_t blockNumber;
    int offset;
    std::uint32_t blockSize;  // in addresses
  };
  // Offsets are in bytes for registers. C210 is at 0x0ED2 (3794); with 6 counters a block that is
  // block 632, two counters in, at offset 8. M1535 is at 3583: block 13, coil 255.
  const Spot cases[] = {
      {u"D30", DATATYPE_DEFAULT, 343, 20, 12},
      {u"C210", DATATYPE_DEFAULT, 632, 8, 6},
      {u"M1535", DATATYPE_DEFAULT, (0x0800 + 1535) / 256, (0x0800 + 1535) % 256, 256},
      {u"M1536", DATATYPE_DEFAULT, 0xB000 / 256, 0, 256},
  };
  for (const Spot& c : cases) {
    CScanTag record;
    Place(record, Model::R1, c.text, c.dataType);
    // The key's low 16 bits hold an address in the block, so dividing by the block size gives the
    // block number.
    EXPECT_EQ((record.blockKey1 & 0xFFFF) / c.blockSize, c.blockNumber);
    EXPECT_EQ(record.offset, c.offset);
    EXPECT_TRUE(record.flags.blockable);
  }
  // Adjacent elements on two rows never share a block; nor do counters, write-only tags or devices.
  CScanTag lastOfRow, firstOfRow, plain, writeOnly;
  Place(lastOfRow, Model::R1, u"M1535", DATATYPE_DEFAULT);
  Place(firstOfRow, Model::R1, u"M1536", DATATYPE_DEFAULT);
  EXPECT_NE(lastOfRow.blockKey1, firstOfRow.blockKey1);
  Place(plain, Model::R1, u"D100", DATATYPE_DEFAULT);
  // Same register as the tag before; only the write-only key group separates them.
  Place(writeOnly, Model::R1, u"WD100", DATATYPE_DEFAULT);
  EXPECT_NE(plain.blockKey1, writeOnly.blockKey1);
}

TEST(VirelTagTest, DecodesWordOrders) {
  struct Decode {
    const char16_t* text;
    int dataType;
    bool firstWordLow;
    Bytes data;
    double expected;
  };
  // The bytes 0, 1, 0, 2 are the words 1 and 2: 65538 with the high word first, 131073 with the
  // low word first, and 65538 for a counter under either setting. A float of infinity decodes to
  // 0. T5.4 and T5.12 read the same bytes, so a swapped byte order would show.
  const Decode cases[] = {
      {u"D100", DATATYPE_LONG, false, {0, 1, 0, 2}, 65538},
      {u"D100", DATATYPE_LONG, true, {0, 1, 0, 2}, 131073},
      {u"C210", DATATYPE_DEFAULT, false, {0, 1, 0, 2}, 65538},
      {u"C210", DATATYPE_DEFAULT, true, {0, 1, 0, 2}, 65538},
      {u"D100", DATATYPE_FLOAT, false, {0x7F, 0x80, 0, 0}, 0.0},
      {u"D100", DATATYPE_FLOAT, false, {0x3F, 0x80, 0, 0}, 1.0},
      {u"D100", DATATYPE_BCD, false, {0x12, 0x34}, 1234},
      {u"T5.4", DATATYPE_DEFAULT, false, {0x00, 0x10}, 1},
      {u"T5.12", DATATYPE_DEFAULT, false, {0x00, 0x10}, 0},
      {u"C210.17", DATATYPE_DEFAULT, false, {0x00, 0x02, 0x00, 0x00}, 1},
  };
  for (const Decode& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    CScanTag record;
    // Read-only access is needed for C210.17, as counter bits are refused otherwise.
    Place(record, Model::R1, c.text, c.dataType, c.firstWordLow, kAccessReadOnly);
    ASSERT_TRUE(DecodeVirelValue(record, c.data, 0));
    EXPECT_DOUBLE_EQ(record.value.GetDouble(), c.expected);
  }
}

TEST(VirelTagTest, BuildsRequests) {
  CScanTag coil;
  Place(coil, Model::R1, u"Y1", DATATYPE_DEFAULT);
  coil.writeValue.SetBool(TRUE);
  EXPECT_EQ(PduOf(BuildVirelWrite(coil, 0)), (Bytes{0x05, 0x05, 0x01, 0xFF, 0x00}));

  CScanTag text;
  Place(text, Model::R1, u"D100.10H", DATATYPE_DEFAULT);
  // Two characters and a closing zero round up to two registers, not the five the tag spans.
  text.writeValue.SetString(u"AB");
  EXPECT_EQ(PduOf(BuildVirelWrite(text, 0)), (Bytes{0x10, 0x10, 0x64, 0x00, 0x02, 0x04, 'A', 'B', 0, 0}));
  CScanTag low;
  Place(low, Model::R1, u"D100.10L", DATATYPE_DEFAULT);
  // The L form sends the low byte first, so each pair is swapped and the zero precedes 'C'.
  low.writeValue.SetString(u"ABC");
  EXPECT_EQ(PduOf(BuildVirelWrite(low, 0)), (Bytes{0x10, 0x10, 0x64, 0x00, 0x02, 0x04, 'B', 'A', 0, 'C'}));
  EXPECT_EQ(PduOf(BuildVirelRead(low)), (Bytes{0x03, 0x10, 0x64, 0x00, 0x05}));

  // A counter is one four-byte register.
  CScanTag counter;
  Place(counter, Model::R1, u"C210", DATATYPE_DEFAULT);
  // The count is one register but the byte count is four.
  counter.writeValue.SetDWord(0x00010002);
  EXPECT_EQ(PduOf(BuildVirelWrite(counter, 0)), (Bytes{0x10, 0x0E, 0xD2, 0x00, 0x01, 0x04, 0, 1, 0, 2}));
  EXPECT_EQ(PduOf(BuildVirelRead(counter)), (Bytes{0x03, 0x0E, 0xD2, 0x00, 0x01}));

  CScanTag word;
  Place(word, Model::R1, u"D100", DATATYPE_LONG, true);
  // With first word low, 0x0001 goes out before 0x0002.
  word.writeValue.SetLong(0x00020001);
  EXPECT_EQ(PduOf(BuildVirelWrite(word, 0)), (Bytes{0x10, 0x10, 0x64, 0x00, 0x02, 0x04, 0, 1, 0, 2}));

  CScanTag bit;
  Place(bit, Model::R1, u"D100.3", DATATYPE_DEFAULT);
  // Bit 3 is merged into the register's current value: 0x1000 becomes 0x1008, leaving the other
  // bits alone.
  bit.writeValue.SetBool(TRUE);
  EXPECT_EQ(PduOf(BuildVirelWrite(bit, 0x1000)), (Bytes{0x06, 0x10, 0x64, 0x10, 0x08}));

  CScanTag coils;
  Place(coils, Model::R1, u"Y0[10]", DATATYPE_DEFAULT);
  coils.writeValue.SetBool(FALSE);
  coils.writeValue.CreateArray(1, 10);
  // Coil 9 is bit 1 of the second data byte, hence 0x00, 0x02 for ten coils.
  static_cast<std::int16_t*>(coils.writeValue.GetDataPtr())[9] = -1;
  EXPECT_EQ(PduOf(BuildVirelWrite(coils, 0)), (Bytes{0x0F, 0x05, 0x00, 0x00, 0x0A, 0x02, 0x00, 0x02}));
  EXPECT_EQ(PduOf(BuildVirelRead(coils)), (Bytes{0x01, 0x05, 0x00, 0x00, 0x0A}));
}

}  // namespace
}  // namespace nx::virel

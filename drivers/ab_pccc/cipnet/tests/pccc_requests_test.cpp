/*
 * Compares the frames made by the request builders with byte lists written out by hand, and
 * decodes reply and image bytes into values, all in memory with no socket. Addresses pass through
 * the real parser in Parse, and the parsed result then goes to a builder, a decoder or
 * StoreTagValue. Expected frames are joined from the common five-byte Head and the bytes that
 * differ by controller family. The later tests cover the refusal of bad string lengths and the
 * byte order of floats, BCD words and bits.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_requests.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A refused address is recorded by EXPECT and the test goes on with whatever out then holds,
// because ASSERT cannot be used in a function that returns a value.
pccc::PcccTableAddress Parse(const char16_t* text, int model, int type = DATATYPE_DEFAULT, int access = -1) {
  pccc::SlcSlotTable slots{};
  pccc::PcccTableAddress out;
  EXPECT_EQ(ParsePcccAddress(text, PcccDevice{model, 232, slots}, type, access, out), 0);
  return out;
}

// The bytes 0x12, 0x34 are the transaction number 0x1234, high byte first, so a case built on Head
// matches only when the builder is given that same number.
Bytes Head(std::uint8_t fnc) { return {0x0F, 0x00, 0x12, 0x34, fnc}; }
Bytes Join(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(PcccRequests, ReadsOfEachFamily) {
  struct Case {
    const char16_t* text;
    int model;
    int type;
    int access;
    // True asks for the numbered block around the address, false for the tag's own items. N254:120
    // as a block starts at word 116 and takes 232 bytes (words 116 to 231), while ST9:3 by itself
    // takes 84 bytes: a length word and 82 characters.
    bool wholeBlock;
    Bytes command;
    // The data bytes a good reply must bring. A9:1[4] covers characters 1 to 4, which touch words
    // 0 to 2 and so need 6 bytes; A9:2[3] covers characters 2 to 4, which touch words 1 and 2 and
    // need 4.
    std::optional<std::size_t> expected;
    std::size_t items = 0;  // a function-file read's items
  } cases[] = {
      // A numbered block of file 300 and of file 254: one byte below 255, else 0xFF and 16 bits.
      {u"N300:0", kEniSlcModular, DATATYPE_DEFAULT, -1, true, Join(Head(0xA2), {232, 0xFF, 0x2C, 0x01, 0x89, 0, 0}),
       232},
      {u"N254:120", kEniSlcModular, DATATYPE_DEFAULT, -1, true, Join(Head(0xA2), {232, 0xFE, 0x89, 116, 0}), 232},
      {u"N300:0", kDhPlusPlc5, DATATYPE_DEFAULT, -1, true,
       Join(Head(0x01), {0, 0, 116, 0, 0x06, 0xFF, 0x2C, 0x01, 0, 232}), 232},
      // A-file characters from an odd start take whole words: widened by 2 for an even count, 1 for an odd one.
      {u"A9:1[4]", kEniSlcModular, DATATYPE_CHAR, 0, false, Join(Head(0xA2), {6, 9, 0x8E, 0, 0}), 6},
      {u"A9:1[3]", kEniSlcModular, DATATYPE_CHAR, 0, false, Join(Head(0xA2), {4, 9, 0x8E, 0, 0}), 4},
      {u"A9:2[3]", kEniSlcModular, DATATYPE_CHAR, 0, false, Join(Head(0xA2), {4, 9, 0x8E, 1, 0}), 4},
      {u"ST9:3", kEniPlc5, DATATYPE_DEFAULT, -1, false, Join(Head(0x01), {0, 0, 42, 0, 0x06, 9, 3, 84}), 84},
      // The clock's 16 bytes are its 8 sub-elements; two status words are two elements.
      {u"RTC:0.HR", kMicroLogix1400, DATATYPE_DEFAULT, -1, true,
       Join(Head(0xA3), {0x56, 0, 0xE4, 0, 0, 0x56, 0, 0xE4, 0, 1, 0x56, 0, 0xE4, 0, 2, 0x56, 0, 0xE4, 0, 3,
                         0x56, 0, 0xE4, 0, 4, 0x56, 0, 0xE4, 0, 5, 0x56, 0, 0xE4, 0, 6, 0x56, 0, 0xE4, 0, 7}),
       16, 8},
  };
  for (const Case& c : cases) {
    const PcccCommand command = BuildPcccRead(c.model, Parse(c.text, c.model, c.type, c.access), c.wholeBlock, 0x1234);
    // The failure message shows the address's length, not its text, since a char16_t string does
    // not print to a narrow stream.
    EXPECT_EQ(command.bytes, c.command) << std::u16string(c.text).size();
    EXPECT_EQ(command.expectedBytes, c.expected);
    // The clock read asks for 8 items of 2 bytes, which gives its 16 expected bytes; the cases
    // that leave items out expect 0.
    EXPECT_EQ(command.functionItems, c.items);
  }
}

TEST(PcccRequests, WritesOfEachFamily) {
  pccc::PcccValue onePointFive;
  onePointFive.real = 1.5F;
  pccc::PcccValue hundred;
  hundred.text = std::string(100, 'x');
  pccc::PcccValue on;
  on.integer = 1;
  struct Case {
    const char16_t* text;
    int model;
    int type;
    // A reference, so the values declared above must outlive the table.
    const pccc::PcccValue& value;
    Bytes command;
  } cases[] = {
      // Floats: the halves exchanged on the PLC-5, as they are elsewhere.
      {u"F8:0", kDhPlusPlc5, DATATYPE_FLOAT, onePointFive,
       Join(Head(0x00), {0, 0, 2, 0, 0x06, 8, 0, 0xC0, 0x3F, 0, 0})},
      {u"F8:0", kEniSlcModular, DATATYPE_FLOAT, onePointFive,
       Join(Head(0xAB), {4, 8, 0x8A, 0, 0, 0xFF, 0xFF, 0, 0, 0xC0, 0x3F})},
      // Bits: the PLC-5's read-modify-write, the SLC's masked write.
      {u"B3/17", kControlNetPlc5C, DATATYPE_BOOLEAN, on, Join(Head(0x26), {0x06, 3, 1, 0xFD, 0xFF, 0x02, 0x00})},
      {u"B3/17", kDhPlusSlc504, DATATYPE_BOOLEAN, on, Join(Head(0xAB), {2, 3, 0x85, 1, 0, 0x02, 0x00, 0x02, 0x00})},
      // A clock member as a function-file element write.
      {u"RTC:0.HR", kMicroLogix1100, DATATYPE_WORD, on, Join(Head(0xAB), {2, 0, 0xE4, 0, 3, 0xFF, 0xFF, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    // 1.5 is 0x3FC00000: the PLC-5 frame sends the word 0x3FC0 first, the SLC frame the word 0.
    // B3/17 is bit 1 of word 1, so the PLC-5 gets the AND mask 0xFFFD and the OR mask 0x0002, and
    // the SLC gets mask 0x0002 with data 0x0002.
    const PcccCommand command = BuildPcccWrite(c.model, Parse(c.text, c.model, c.type), c.type, c.value, 0x1234);
    EXPECT_EQ(command.bytes, c.command) << std::u16string(c.text).size();
    // Zero is a definite expectation here: a write's reply brings no data.
    EXPECT_EQ(command.expectedBytes, 0u);
  }

  // An ST string of 100 characters is cut to 82, each pair of characters exchanged.
  const PcccCommand st = BuildPcccWrite(kEniSlcModular, Parse(u"ST9:0", kEniSlcModular), DATATYPE_STRING, hundred, 1);
  // Guards the iterator arithmetic below, which steps back 84 bytes from the end.
  ASSERT_GE(st.bytes.size(), 12u + 84);
  EXPECT_EQ(Bytes(st.bytes.end() - 84, st.bytes.end() - 82), (Bytes{82, 0}));
  EXPECT_EQ(st.bytes[5], 84);  // the byte count: the length word and 82 characters

  // A data type no address rule gives the file writes nothing, and the write fails.
  EXPECT_TRUE(BuildPcccWrite(kDhPlusPlc5, Parse(u"N7:0", kDhPlusPlc5), DATATYPE_DOUBLE, on, 1).bytes.empty());
}

TEST(PcccRequests, ClockBlockWriteTakesPendingBytesWhereMarked) {
  std::array<std::uint8_t, 16> pending{};
  std::array<std::uint8_t, 16> marks{};
  std::array<std::uint8_t, 16> lastRead{};
  // The two sources get values that cannot be confused, so each data byte in the frame shows which
  // array it came from.
  for (std::size_t i = 0; i < 16; ++i) {
    pending[i] = static_cast<std::uint8_t>(0xA0 + i);
    lastRead[i] = static_cast<std::uint8_t>(i);
  }
  marks[6] = marks[7] = 0xFF;  // the hour
  // Function 0xAA carries no mask, so unmarked bytes must repeat the last read values or the write
  // would change them. Bytes 6 and 7 come out as 0xA6 and 0xA7, the others up to 13 as their own
  // index, and the last two of the 16 are not sent.
  const PcccCommand command = BuildRtcBlockWrite(Parse(u"RTC:0._SET", kEniMicroLogix), pending, marks, lastRead, 7);
  EXPECT_EQ(command.bytes,
            (Bytes{0x0F, 0, 0, 7, 0xAA, 14, 0, 0xE4, 0, 0, 0, 1, 2, 3, 4, 5, 0xA6, 0xA7, 8, 9, 10, 11, 12, 13}));
}

// An ST reply's character count is checked against 82 and the data before anything is taken.
TEST(PcccValues, StringRepliesAreCheckedBeforeTheirCharactersAreTaken) {
  const pccc::PcccTableAddress st = Parse(u"ST9:0", kEniSlcModular);
  const pccc::PcccDialect dialect = PcccDialectOf(kEniSlcModular);
  // A length word, low byte first, then 82 characters with each pair exchanged: 'i', 'H' reads as
  // "Hi".
  Bytes reply(84, 0);
  reply[0] = 2;
  reply[2] = 'i';
  reply[3] = 'H';
  const auto text = pccc::DecodeOwnRead(st.address, DATATYPE_STRING, reply, dialect);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->text, "Hi");
  reply[0] = 83;
  EXPECT_FALSE(pccc::DecodeOwnRead(st.address, DATATYPE_STRING, reply, dialect).has_value());
  // 82 is an allowed length, but 60 bytes leave room for 58 characters after the length word, so
  // it is the data size that refuses this reply.
  reply[0] = 82;
  reply.resize(60);
  EXPECT_FALSE(pccc::DecodeOwnRead(st.address, DATATYPE_STRING, reply, dialect).has_value());
}

TEST(PcccValues, ImageBytesOfEachDataType) {
  struct Case {
    const char16_t* text;
    int model;
    int type;
    Bytes image;
    std::int64_t integer;
    float real;
  } cases[] = {
      {u"F8:0", kEniPlc5, DATATYPE_FLOAT, {0xC0, 0x3F, 0, 0}, 0, 1.5F},
      {u"F8:0", kEniMicroLogix, DATATYPE_FLOAT, {0, 0, 0xC0, 0x3F}, 0, 1.5F},
      {u"F8:0", kEniMicroLogix, DATATYPE_FLOAT, {0, 0, 0x80, 0x7F}, 0, 0.0F},  // infinity
      {u"F8:0", kEniMicroLogix, DATATYPE_FLOAT, {0, 0, 0xC0, 0x7F}, 0, 0.0F},  // NaN
      {u"F8:0", kEniMicroLogix, DATATYPE_FLOAT, {1, 0, 0, 0}, 0, 0.0F},        // the smallest denormal
      {u"N7:0", kEniSlcModular, DATATYPE_BCD, {0x99, 0x99}, 9999, 0},
      {u"N7:0", kEniSlcModular, DATATYPE_SHORT, {0xFF, 0xFF}, -1, 0},
      {u"N7:0", kEniSlcModular, DATATYPE_WORD, {0xFF, 0xFF}, 65535, 0},
      {u"N7:0/2", kEniSlcModular, DATATYPE_BOOLEAN, {0x05, 0x00}, 1, 0},
  };
  for (const Case& c : cases) {
    const pccc::PcccTableAddress a = Parse(c.text, c.model, c.type);
    const auto value = pccc::DecodeTagValue(a.address, c.type, c.image, PcccDialectOf(c.model));
    ASSERT_TRUE(value.has_value());
    // Both members are compared in every case, so the one the data type does not use must stay 0.
    // Infinity, NaN and the denormal must come out as 0.0.
    EXPECT_EQ(value->integer, c.integer);
    EXPECT_EQ(value->real, c.real);
  }
  // Writing: 1.5 by family, a BCD above 9999 as 0, a bit into its word alone.
  pccc::PcccValue v;
  v.real = 1.5F;
  Bytes image(4, 0);
  ASSERT_TRUE(
      pccc::StoreTagValue(Parse(u"F8:0", kDhPlusPlc5).address, DATATYPE_FLOAT, v, image, PcccDialectOf(kDhPlusPlc5)));
  EXPECT_EQ(image, (Bytes{0xC0, 0x3F, 0, 0}));
  // The same image is used again, so the PLC-5 order left by the first store must be fully
  // overwritten.
  ASSERT_TRUE(pccc::StoreTagValue(Parse(u"F8:0", kMicroLogix1400).address, DATATYPE_FLOAT, v, image,
                                  PcccDialectOf(kMicroLogix1400)));
  EXPECT_EQ(image, (Bytes{0, 0, 0xC0, 0x3F}));
  v.integer = 10000;
  // Starts non-zero, so the zeros expected below prove that the word was written and not skipped.
  Bytes word{0x12, 0x34};
  ASSERT_TRUE(pccc::StoreTagValue(Parse(u"N7:0", kEniSlcModular, DATATYPE_BCD).address, DATATYPE_BCD, v, word,
                                  PcccDialectOf(kEniSlcModular)));
  EXPECT_EQ(word, (Bytes{0, 0}));
  v.integer = 1;
  // Bit 0 is set beforehand and must survive: setting bit 2 turns 0x01 into 0x05, and clearing it
  // gives 0x01 again.
  word = {0x01, 0x00};
  const pccc::PcccTableAddress bit = Parse(u"N7:0/2", kEniSlcModular);
  ASSERT_TRUE(pccc::StoreTagValue(bit.address, DATATYPE_BOOLEAN, v, word, PcccDialectOf(kEniSlcModular)));
  EXPECT_EQ(word, (Bytes{0x05, 0x00}));
  v.integer = 0;
  ASSERT_TRUE(pccc::StoreTagValue(bit.address, DATATYPE_BOOLEAN, v, word, PcccDialectOf(kEniSlcModular)));
  EXPECT_EQ(word, (Bytes{0x01, 0x00}));
}

}  // namespace
}  // namespace nx::cipnet

// Every model's writes and reads of every data type through the PCCC responder: what a tag
// writes, it reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/messages.h"
#include "drivers/protocols/pccc/model_limits.h"
#include "drivers/protocols/pccc/tag_messages.h"
#include "tests/sim/pccc/pccc_responder.h"

namespace nx::pccc {
namespace {

using Bytes = std::vector<std::uint8_t>;

template <typename T>
Bytes ElementsOf(std::initializer_list<T> values) {
  // The values are copied as they lie in memory, without conversion to BCD or to the controller's
  // word order. That is the form array values have on both sides of the comparison; two 16-bit
  // values give 4 bytes.
  Bytes out(values.size() * sizeof(T));
  std::memcpy(out.data(), std::data(values), out.size());
  return out;
}

// One write and read-back. The type is the one requested, and DATATYPE_DEFAULT leaves the choice
// to the address validation.
struct TagCase {
  const char16_t* address;
  int type;
  PcccValue value;
  std::uint32_t models = 0xFF;  // bit n: model n has the file
};

// This helper and the three below set one field and leave the others at their defaults. The test
// compares all four fields, so a decoder that fills the wrong one, or an extra one, is caught.
PcccValue Integer(std::int64_t n) {
  PcccValue v;
  v.integer = n;
  return v;
}
PcccValue Real(float f) {
  PcccValue v;
  v.real = f;
  return v;
}
PcccValue Text(const char* text) {
  PcccValue v;
  v.text = text;
  return v;
}
PcccValue Elements(Bytes bytes) {
  PcccValue v;
  v.elements = std::move(bytes);
  return v;
}

constexpr std::uint32_t kMicroLogix = 1u << kModelMicroLogix;
constexpr std::uint32_t kPlc5 = 1u << kModelPlc5;
constexpr std::uint32_t kSlc = 0x7Eu;                                 // models 1 to 6
constexpr std::uint32_t kNotPlc5 = 0x7Fu;                             // models 0 to 6
// 0x70 is bits 4 to 6, so these files are used on models 4, 5 and 6 besides the two named ones.
constexpr std::uint32_t kWithFloats = kMicroLogix | 0x70u | kPlc5;    // F, A and ST files
constexpr std::uint32_t kWithoutSlots = kMicroLogix | 0x02u | kPlc5;  // O and I by word

// Several rows share an address, such as the three for N7:4, which works because each value is
// read back before the next row writes. The integers reach past signed limits, 54321 for 16 bits
// and 4000000000 for 32, and the floats are exactly representable, so they can be compared for
// equality.
const TagCase kCases[] = {
    {u"N7:3/5", DATATYPE_DEFAULT, Integer(1)},
    {u"B3:1/9", DATATYPE_DEFAULT, Integer(1)},
    {u"N7:4", DATATYPE_SHORT, Integer(-1234)},
    {u"N7:4", DATATYPE_WORD, Integer(54321)},
    {u"N7:4", DATATYPE_BCD, Integer(4321)},
    {u"N7:6", DATATYPE_LONG, Integer(-123456789)},
    {u"N7:6", DATATYPE_DWORD, Integer(4000000000)},
    {u"N7:6", DATATYPE_LBCD, Integer(87654321)},
    {u"N7:8", DATATYPE_FLOAT, Real(-2.75f), kNotPlc5},
    {u"F8:2", DATATYPE_DEFAULT, Real(3.5f), kWithFloats},
    {u"T4:2.PRE", DATATYPE_WORD, Integer(1500)},
    {u"C5:1.ACC", DATATYPE_SHORT, Integer(-7)},
    {u"R6:1.LEN", DATATYPE_DEFAULT, Integer(12)},
    {u"A9:3", DATATYPE_CHAR, Integer('Q'), kWithFloats},
    {u"A9:2", DATATYPE_BYTE, Integer(200), kWithFloats},
    {u"A9:1/5", DATATYPE_DEFAULT, Text("HELLO"), kWithFloats},
    {u"A9:10 [5]", DATATYPE_CHAR, Elements({'A', 'B', 'C', 'D', 'E'}), kWithFloats},
    {u"ST10:1", DATATYPE_DEFAULT, Text("ABCDE"), kWithFloats},
    {u"L11:2", DATATYPE_LONG, Integer(-99), kMicroLogix},
    {u"D12:3", DATATYPE_DEFAULT, Integer(9876), kPlc5},
    {u"D12:4", DATATYPE_LBCD, Integer(12345678), kPlc5},
    {u"PD13:1.SP", DATATYPE_DEFAULT, Real(42.5f), kPlc5},
    {u"PD13:1.KC", DATATYPE_DEFAULT, Integer(321), kNotPlc5},
    {u"MG14:1.RLEN", DATATYPE_DEFAULT, Integer(40), kPlc5},
    {u"MG14:1.NB", DATATYPE_DEFAULT, Integer(40), kNotPlc5},
    {u"BT15:1.DLEN", DATATYPE_DEFAULT, Integer(64), kPlc5},
    {u"O:1", DATATYPE_WORD, Integer(0x0F0F), kWithoutSlots},
    {u"O:3.1", DATATYPE_WORD, Integer(0x1234), 0x7Cu},
    {u"I:1/3", DATATYPE_DEFAULT, Integer(1), kWithoutSlots},
    {u"HSC:0.HPO", DATATYPE_DEFAULT, Integer(500), kMicroLogix},
    {u"HSC:0.HIP", DATATYPE_DEFAULT, Integer(70000), kMicroLogix},
    {u"RTC:0.HR", DATATYPE_DEFAULT, Integer(13), kMicroLogix},
    {u"CS0:2", DATATYPE_DEFAULT, Integer(77), kMicroLogix},
    {u"IOS:3", DATATYPE_DEFAULT, Integer(5), kMicroLogix},
    {u"N7:20 [2][3]", DATATYPE_WORD, Elements(ElementsOf<std::uint16_t>({1, 2, 3, 4, 5, 65535}))},
    {u"N7:30 [4]", DATATYPE_DWORD, Elements(ElementsOf<std::uint32_t>({1, 70000, 3, 4000000000u}))},
    {u"N7:40 [3]", DATATYPE_BCD, Elements(ElementsOf<std::uint16_t>({1, 9999, 1234}))},
    {u"F8:10 [3]", DATATYPE_FLOAT, Elements(ElementsOf<float>({1.5f, -2.0f, 1e6f})), kWithFloats},
};

// Slots 1-3 hold modules of 1, 2 and 4 words each way.
SlcSlotTable Slots() {
  // Index 0 describes slot 1, so slots[2] is the four-word module that O:3.1 addresses. The
  // remaining entries stay zero-initialised.
  SlcSlotTable slots{};
  slots[0] = {kGenericModule, 1, 1};
  slots[1] = {kGenericModule, 2, 2};
  slots[2] = {kGenericModule, 4, 4};
  return slots;
}

// A controller of the model with every file the cases use.
void AddFiles(sim::PcccResponder& plc, int model) {
  // The third argument of AddFile is the words per element and the second the words in total, so
  // file 4 holds 64 elements of three words. Files 13 and 14 have larger elements on a PLC-5, 82
  // and 56 words against 23 and 24; a wrong size would put element 1 in the wrong place. All files
  // are added for each model, and the masks in kCases decide which are used.
  const bool plc5 = model == kModelPlc5;
  plc.AddFile(0, 64);
  plc.AddFile(1, 64);
  plc.AddFile(3, 64);
  plc.AddFile(7, 256);
  plc.AddFile(4, 64 * 3, 3);
  plc.AddFile(5, 64 * 3, 3);
  plc.AddFile(6, 64 * 3, 3);
  plc.AddFile(8, 64 * 2, 2);
  plc.AddFile(9, 64);
  plc.AddFile(10, 4 * 42, 42);
  plc.AddFile(11, 16 * 2, 2);
  plc.AddFile(12, 64);
  plc.AddFile(13, 4 * (plc5 ? 82 : 23), plc5 ? 82 : 23);
  plc.AddFile(14, 4 * (plc5 ? 56 : 24), plc5 ? 56 : 24);
  plc.AddFile(15, 4 * 5, 5);
  plc.AddFunctionFile(0xE0, 0, 18);
  plc.AddFunctionFile(0xE4, 0, 8);
  plc.AddFunctionFile(0x48, 0, 64);
  plc.AddFunctionFile(0x6A, 0, 64);
}

// Each unit is cut to one char, which is right for the ASCII addresses of kCases; the result only
// labels failures.
std::string Narrow(const char16_t* text) {
  std::string out;
  for (; *text != 0; ++text) out.push_back(static_cast<char>(*text));
  return out;
}

// The tag's value read back from the controller; the test fails where a step fails.
std::optional<PcccValue> ReadBack(sim::PcccResponder& plc, const PcccAddress& a, int type, const PcccDialect& dialect,
                                  TnsCounter& tns) {
  // This has to be the same for the span and for the decoder at the end: strings and arrays use
  // their own read, and other tags a block holding just the tag.
  const bool own = type == DATATYPE_STRING || type >= kArrayDataTypeOffset;
  const ReadSpan span = own ? OwnReadSpan(a) : BlockReadSpan(a, a.blockOffset, a.readSize);
  // The read takes a new TNS, so a reply that repeats the write's number would be refused.
  const MessageHeader header{1, 0, tns.Next()};
  const Bytes read = BuildAddressRead(header, a, span, dialect);
  // Fatal gtest assertions need a function that returns void, so this one uses EXPECT and hands
  // back nullopt, which the caller asserts on.
  EXPECT_FALSE(read.empty());
  const std::size_t items = a.isFunctionFile != 0 ? FunctionFileItems(a, span).size() : 0;
  const sim::Frames reply = plc.Answer(read);
  if (reply.size() != 1) return std::nullopt;
  // Function file items come as three bytes each, so the expected length is 3 * items there; the
  // unpacking below brings them down to the two-byte words the decoder takes.
  const ReplyVerdict verdict = CheckReply(reply[0], header.tns, items != 0 ? 3 * items : span.byteCount);
  EXPECT_EQ(verdict.cause, ReplyCause::Ok) << ReplyCauseName(verdict.cause);
  if (verdict.cause != ReplyCause::Ok) return std::nullopt;
  Bytes data(verdict.data.begin(), verdict.data.end());
  if (items != 0) {
    Bytes words(2 * items);
    EXPECT_EQ(UnpackFunctionFileReply(data, items, words), words.size());
    data = words;
  }
  return own ? DecodeOwnRead(a, type, data, dialect) : DecodeTagValue(a, type, data, dialect);
}

TEST(PcccRoundTrip, EveryModelReadsBackWhatEachDataTypeWrote) {
  const SlcSlotTable slots = Slots();
  for (int model = 0; model < kPcccModelCount; ++model) {
    for (const PcccDialect dialect :
         {PcccDialect{model == kModelPlc5, false}, PcccDialect{model == kModelPlc5, true}}) {
      // The responder is new for each model and dialect. With a shared one, values left by the
      // first dialect could hide a write that failed under the second.
      sim::PcccResponder plc;
      AddFiles(plc, model);
      TnsCounter tns;
      const PcccRulesDevice device{model, RequestSize::Small, slots};
      for (const TagCase& c : kCases) {
        // Bit n of the mask stands for model n; a model whose bit is clear skips the row.
        if ((c.models & (1u << model)) == 0) continue;
        const std::string name = Narrow(c.address) + " model " + std::to_string(model);
        // The row is const, so validation gets a local type, and that same variable then serves
        // both the write and the read-back.
        int type = c.type;
        int writable = 1;
        PcccAddress a;
        // A failed ASSERT ends the whole test, including the models still to come, while the
        // EXPECT comparisons below let the remaining rows run.
        ASSERT_EQ(ValidatePcccAddress(c.address, device, type, writable, a), AddressCode::Valid) << name;
        const MessageHeader header{1, 0, tns.Next()};
        const Bytes write = BuildAddressWrite(header, a, type, c.value, dialect);
        ASSERT_FALSE(write.empty()) << name;
        const sim::Frames ack = plc.Answer(write);
        ASSERT_EQ(ack.size(), 1u) << name;
        // A write's acknowledgement has no read data to measure, so no length is given, but its
        // status and TNS are still checked.
        ASSERT_EQ(CheckReply(ack[0], header.tns, std::nullopt).cause, ReplyCause::Ok) << name;
        const std::optional<PcccValue> back = ReadBack(plc, a, type, dialect, tns);
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(back->integer, c.value.integer) << name;
        EXPECT_EQ(back->real, c.value.real) << name;
        EXPECT_EQ(back->text, c.value.text) << name;
        EXPECT_EQ(back->elements, c.value.elements) << name;
      }
    }
  }
}

}  // namespace
}  // namespace nx::pccc

/*
 * Checks ValidatePcccAddress against a table of addresses, each with the model, data type and
 * access asked for and the code that must come back. For an accepted address the parameterised
 * test also compares the resolved type, the access and those place fields that the row names. One
 * fixed slot table serves all rows, so the expected SLC I/O words follow from its modules. A
 * separate test covers what the table does not look at: a refusal must leave the caller's type and
 * access unchanged.
 */
#include "drivers/protocols/pccc/address_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/model_limits.h"

namespace nx::pccc {
namespace {

// Slots 1-3 hold input modules of 1, 2 and 4 words (and 1, 0, 2 output words); slot 4 is empty.
SlcSlotTable ThreeInputModules() {
  // Entry 0 stands for slot 1, and entries not set stay zero, which makes them empty slots. Rows
  // depend on these sizes: I:3.1 is input word 1 + 2 + 1 = 4, and O:3.1 is output word 1 + 0 + 1 =
  // 2. A changed module moves both.
  SlcSlotTable slots{};
  slots[0] = {kGenericModule, 1, 1};
  slots[1] = {kGenericModule, 2, 0};
  slots[2] = {kGenericModule, 4, 2};
  return slots;
}

// A field left out is not checked, so a row names just the ones its rule is about. Designated
// initialisers must follow the order of declaration, so moving a field here breaks the rows that
// use it.
struct Expect {
  std::optional<int> element = std::nullopt;
  std::optional<int> bit = std::nullopt;
  std::optional<int> frameFile = std::nullopt;
  std::optional<int> frameElement = std::nullopt;
  std::optional<int> readSize = std::nullopt;
  std::optional<int> bitMask = std::nullopt;
  std::optional<int> memberOffset = std::nullopt;
  std::optional<int> blockStart = std::nullopt;
  std::optional<int> blockOffset = std::nullopt;
};

// The rows fill this by position, so a new field belongs at the end with a default. A valid row
// has to give its resolved type, because the default would be compared as it stands; a refused row
// can stop after the code.
struct RuleCase {
  const char16_t* text;
  int model;
  int type;      // in
  int writable;  // in
  AddressCode code;
  int typeOut = DATATYPE_DEFAULT;  // checked when the code is Valid
  int writableOut = 1;
  Expect expect = {};
  RequestSize size = RequestSize::Small;
};

// GoogleTest finds this by argument lookup and prints it for a failing case, so it must stay in
// the namespace of RuleCase. The characters are narrowed one by one, which suits the plain ASCII
// addresses of the table.
void PrintTo(const RuleCase& c, std::ostream* os) {
  const std::u16string text = c.text;
  *os << std::string(text.begin(), text.end()) << " model " << c.model;
}

// Leaves the data type to the rules, which then pick the natural one of the file or member: Word
// for N7:0, Boolean for N7:0/16, Float for F8:17.
constexpr int kDefault = DATATYPE_DEFAULT;
constexpr int kAsked = -1;  // the writable flag left to the rules
constexpr AddressCode kValid = AddressCode::Valid;

// Carries no state of its own; it only hands one row to each run of the test.
class PcccAddressRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PcccAddressRules, GiveTheCodeAndThePlaceOfTheTag) {
  const RuleCase& c = GetParam();
  const SlcSlotTable slots = ThreeInputModules();
  const PcccRulesDevice device{c.model, c.size, slots};
  // Copies, because the call takes both as input and output and the row itself is constant.
  int type = c.type;
  int writable = c.writable;
  PcccAddress a;
  // A wrong code ends the case here, since the fields of the address would mean nothing in the
  // comparisons that follow.
  ASSERT_EQ(ValidatePcccAddress(c.text, device, type, writable, a), c.code);
  // A refused address has no place to compare, so its row is done once the code matches.
  if (c.code != kValid) return;
  // The type that comes back can differ from the one asked for: N7:0 [16] asked as DWord returns
  // the DWord array type.
  EXPECT_EQ(type, c.typeOut);
  // An access left to the rules comes back as 0 or 1. T4:0.DN gives 0, and the same address with 1
  // asked for is refused as read-only.
  EXPECT_EQ(writable, c.writableOut);
  EXPECT_EQ(a.modelCopy, c.model);
  const Expect& e = c.expect;
  // A bit number past 15 carries into the element: N7:0/16 is element 1, bit 0. PLC-5 I/O words
  // are octal, so O:077 is element 63.
  if (e.element) {
    EXPECT_EQ(a.element, *e.element);
  }
  // The bit within its word, from 0 to 15. On the PLC-5 it is read as octal, so /17 is bit 15.
  if (e.bit) {
    EXPECT_EQ(a.bit, *e.bit);
  }
  // The number the frame carries, which can differ from the text: S:5 goes to file 2, O:077/17 to
  // file 0, and function files use their type code, such as 224 (0xE0) for HSC.
  if (e.frameFile) {
    EXPECT_EQ(a.frameFileNumber, *e.frameFile);
  }
  // The element as the frame counts it. In an A file that is a word, so the characters A9:2 and
  // A9:3 both lie in word 1.
  if (e.frameElement) {
    EXPECT_EQ(a.frameElement, *e.frameElement);
  }
  // For an array this is its size in bytes, not a count of elements: [4][8] words are 32 elements
  // and 64 bytes. A member of a structure that is read whole gives the size of the structure, such
  // as 46 for PD10:2.KC on the SLC.
  if (e.readSize) {
    EXPECT_EQ(a.readSize, *e.readSize);
  }
  // Bit 15 gives 0x8000. For a character the mask covers half a word, and the same address A9:3
  // has 0x00FF on the SLC but 0xFF00 on the PLC-5, where the write keeps the masked half.
  if (e.bitMask) {
    EXPECT_EQ(a.bitMask, *e.bitMask);
  }
  // In bytes from the start of the element, so T4:0 without a member gives 4, its accumulator. The
  // single character A9:3 has 0, while an array that starts there has 1, because an array's offset
  // counts characters in reading order.
  if (e.memberOffset) {
    EXPECT_EQ(a.subElementOffset, *e.memberOffset);
  }
  // The first element of the shared read that the tag falls into. It depends on the request size:
  // N7:40 belongs to the block from 32 with small requests and to the one from 0 with large ones.
  if (e.blockStart) {
    EXPECT_EQ(a.blockStart, *e.blockStart);
  }
  // The bytes from the block's start to the tag's element, without the member offset. N7:40 gives
  // (40 - 32) * 2 = 16 or 40 * 2 = 80, and T4:9 gives (9 - 8) * 6 = 6 or 9 * 6 = 54.
  if (e.blockOffset) {
    EXPECT_EQ(a.blockOffset, *e.blockOffset);
  }
}

// Limits are tested from both sides where it matters. Eight words from N7:248 end at 255 and pass,
// while from N7:250 they run past it. A Long takes two words, so it fits at 254 but not at 255. On
// the SLC 5/04 32 words or 16 DWords pass as arrays and one more of either is refused. The sizes
// of a million each check that a product too large for 32 bits is still refused.
const RuleCase kRuleCases[] = {
    // A bit past 15 is a bit of a following word.
    {u"N7:0/16", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 1, {.element = 1, .bit = 0, .bitMask = 1}},
    {u"B3/15", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 1, {.element = 0, .bit = 15}},
    {u"B3/16", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 1, {.element = 1, .bit = 0}},
    {u"N7:0", kModelSlc504, DATATYPE_BOOLEAN, kAsked, AddressCode::Syntax},
    // File numbers by model.
    {u"N7:0", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.frameFile = 7, .readSize = 2}},
    {u"N999:1999", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_WORD},
    {u"N1000:0", kModelPlc5, kDefault, kAsked, AddressCode::Range},
    {u"N256:0", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"N2:0", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"N2:0", kModelPlc5, kDefault, kAsked, AddressCode::Range},
    {u"N:0", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"N7", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"N7:256", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"S:5", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.element = 5, .frameFile = 2}},
    {u"S2:5", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.element = 5, .frameFile = 2}},
    {u"S3:5", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    // PLC-5 I/O is octal.
    {u"O:077/17",
     kModelPlc5,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_BOOLEAN,
     1,
     {.element = 63, .bit = 15, .frameFile = 0, .frameElement = 63, .bitMask = 0x8000}},
    {u"O:08", kModelPlc5, kDefault, kAsked, AddressCode::Syntax},
    {u"I/17", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 1, {.element = 0, .bit = 15}},
    {u"I:0/3", kModelPlc5, DATATYPE_WORD, kAsked, AddressCode::Syntax},
    {u"I1:0", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.frameFile = 1}},
    {u"I0:0", kModelPlc5, kDefault, kAsked, AddressCode::Range},
    {u"I:1", kModelPlc5, DATATYPE_BOOLEAN, kAsked, AddressCode::Syntax},
    // SLC slot I/O: the word after the lower slots' words.
    {u"I:3.1/2",
     kModelSlc504,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_BOOLEAN,
     1,
     {.element = 4, .bit = 2, .frameFile = 1, .frameElement = 4, .bitMask = 0x0004}},
    {u"O:3.1", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.element = 2}},
    {u"I:3.4", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"I:4.0", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"I:31.0", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"I:3.1", kModelSlcFixed, kDefault, kAsked, AddressCode::Syntax},
    {u"I:1", kModelSlcFixed, DATATYPE_FLOAT, kAsked, AddressCode::DataType},
    {u"I:2", kModelSlcFixed, kDefault, kAsked, AddressCode::Range},
    {u"I:0[2]", kModelSlcFixed, kDefault, kAsked, AddressCode::Syntax},
    // Timers, counters, controls.
    {u"T4:0", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.readSize = 6, .memberOffset = 4}},
    {u"T4:0.PR", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.memberOffset = 2}},
    {u"T4:0.DN", kModelSlc504, kDefault, 1, AddressCode::ReadOnly},
    {u"T4:0.DN", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 0, {.bitMask = 0x2000}},
    {u"T4:0.DN", kModelSlc504, DATATYPE_WORD, kAsked, AddressCode::DataType},
    {u"C5:1.UA", kModelPlc5, kDefault, 0, kValid, DATATYPE_BOOLEAN, 0, {.bitMask = 0x0400}},
    {u"R6:0", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"R6:0.POS", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.memberOffset = 4}},
    {u"T4:0.XYZ", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"T4:0/3", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"T4:9", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.blockStart = 8, .blockOffset = 6}},
    {u"T4:9",
     kModelSlc504,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_WORD,
     1,
     {.blockStart = 0, .blockOffset = 54},
     RequestSize::Large},
    // Floats.
    {u"F8:0", kModelSlc504, DATATYPE_WORD, kAsked, AddressCode::DataType},
    {u"F8:0", kModelSlc501, kDefault, kAsked, AddressCode::NotSupported},
    {u"F8:17",
     kModelSlc504,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_FLOAT,
     1,
     {.readSize = 4, .blockStart = 16, .blockOffset = 4}},
    {u"F8:0/1", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"N7:0", kModelSlc504, DATATYPE_FLOAT, kAsked, kValid, DATATYPE_FLOAT, 1, {.readSize = 4}},
    {u"N7:0", kModelPlc5, DATATYPE_FLOAT, kAsked, AddressCode::DataType},
    {u"B3:0", kModelSlc504, DATATYPE_FLOAT, kAsked, AddressCode::DataType},
    // A Float array on an N file is refused at the check, not only when the tag starts.
    {u"N7:0 [2]", kModelSlc504, DATATYPE_FLOAT, kAsked, AddressCode::DataType},
    {u"N7:0 [2]", kModelSlc504, DATATYPE_FLOAT_ARRAY, kAsked, AddressCode::DataType},
    {u"N7:255", kModelSlc504, DATATYPE_LONG, kAsked, AddressCode::Range},
    {u"N7:254", kModelSlc504, DATATYPE_LONG, kAsked, kValid, DATATYPE_LONG, 1, {.readSize = 4}},
    // Arrays.
    {u"N7:10 [4][8]", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD_ARRAY, 1, {.readSize = 64}},
    {u"N7:10 [4][8]", kModelSlc504, DATATYPE_WORD_ARRAY, kAsked, kValid, DATATYPE_WORD_ARRAY, 1, {.readSize = 64}},
    {u"N7:10", kModelSlc504, DATATYPE_WORD_ARRAY, kAsked, AddressCode::DataType},
    {u"N7:10 [33]", kModelSlc504, kDefault, kAsked, AddressCode::ArraySize},
    {u"N7:250 [8]", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"N7:248 [8]", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD_ARRAY},
    {u"N7:0 [16]", kModelSlc504, DATATYPE_DWORD, kAsked, kValid, DATATYPE_DWORD_ARRAY, 1, {.readSize = 64}},
    {u"N7:0 [17]", kModelSlc504, DATATYPE_DWORD, kAsked, AddressCode::ArraySize},
    {u"B3:0 [2]", kModelSlc504, DATATYPE_BOOLEAN, kAsked, AddressCode::NoArrays},
    {u"N7:1000000", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"N7:0 [1000000][1000000]", kModelSlc504, kDefault, kAsked, AddressCode::ArraySize},
    // A file: characters, and strings with a length.
    {u"A9:3",
     kModelSlc504,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_CHAR,
     1,
     {.element = 2, .frameElement = 1, .readSize = 2, .bitMask = 0x00FF, .memberOffset = 0}},
    {u"A9:2",
     kModelSlc504,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_CHAR,
     1,
     {.frameElement = 1, .bitMask = 0xFF00, .memberOffset = 1}},
    {u"A9:3", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_CHAR, 1, {.bitMask = 0xFF00, .memberOffset = 0}},
    {u"A9:3 [4]", kModelSlc504, DATATYPE_CHAR, 1, AddressCode::ReadOnly},
    {u"A9:3 [5]",
     kModelSlc504,
     DATATYPE_CHAR,
     kAsked,
     kValid,
     DATATYPE_CHAR_ARRAY,
     0,
     {.element = 2, .frameElement = 1, .readSize = 5, .memberOffset = 1}},
    {u"A9:0 [81]", kModelSlc504, DATATYPE_BYTE, kAsked, AddressCode::ArraySize},
    {u"A9:2/10", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_STRING, 1, {.frameElement = 2, .readSize = 10}},
    {u"A9:2/20", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_STRING, 1, {.frameElement = 2, .readSize = 20}},
    {u"A9:2/237", kModelSlc504, kDefault, kAsked, AddressCode::ArraySize},
    {u"A9:2/0", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"A9:2", kModelSlc504, DATATYPE_STRING, kAsked, AddressCode::Syntax},
    {u"A9:2/10", kModelSlc504, DATATYPE_CHAR, kAsked, AddressCode::Syntax},
    {u"A9:250/20", kModelSlc504, kDefault, kAsked, AddressCode::Range},
    {u"A9:0", kModelSlc502, kDefault, kAsked, AddressCode::NotSupported},
    // Strings.
    {u"ST9:0", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_STRING, 1, {.readSize = 84, .blockStart = 0}},
    {u"ST9:3W", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_STRING, 1, {.blockStart = 3, .blockOffset = 0}},
    {u"ST9:0", kModelSlc504, DATATYPE_WORD, kAsked, AddressCode::DataType},
    // Structures read whole.
    {u"PD10:0.SP", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_FLOAT, 1, {.readSize = 164, .memberOffset = 4}},
    {u"PD10:2.KC",
     kModelSlc504,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_WORD,
     1,
     {.readSize = 46, .memberOffset = 6, .blockStart = 2, .blockOffset = 0}},
    {u"PD10:0", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"MG9:0.DN",
     kModelSlc504,
     kDefault,
     1,
     kValid,
     DATATYPE_BOOLEAN,
     1,
     {.readSize = 48, .bitMask = 0x2000, .memberOffset = 34}},
    {u"MG9:0.DN", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 1, {.readSize = 112, .bitMask = 0x0020}},
    {u"BT9:0.EN", kModelSlc504, kDefault, kAsked, AddressCode::NotSupported},
    {u"BT9:0.RLEN", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.readSize = 10, .memberOffset = 2}},
    // 32-bit and BCD files.
    {u"L9:0", kModelMicroLogix, kDefault, kAsked, kValid, DATATYPE_DWORD, 1, {.readSize = 4}},
    {u"L9:0", kModelSlc505, kDefault, kAsked, AddressCode::NotSupported},
    {u"L9:0/1", kModelMicroLogix, DATATYPE_BOOLEAN, kAsked, AddressCode::DataType},
    {u"D9:3", kModelPlc5, kDefault, kAsked, kValid, DATATYPE_BCD, 1, {.readSize = 2}},
    {u"D9:1999", kModelPlc5, DATATYPE_LBCD, kAsked, AddressCode::Range},
    {u"D9:0", kModelSlc504, kDefault, kAsked, AddressCode::NotSupported},
    // MicroLogix function files.
    {u"HSC:0.ACC",
     kModelMicroLogix,
     DATATYPE_DWORD,
     kAsked,
     kValid,
     DATATYPE_DWORD,
     0,
     {.frameFile = 224, .readSize = 36, .memberOffset = 10}},
    {u"HSC:0.ACC", kModelMicroLogix, DATATYPE_DWORD, 1, AddressCode::ReadOnly},
    {u"HSC:0.ACC", kModelSlc505, DATATYPE_DWORD, kAsked, AddressCode::NotSupported},
    {u"HSC:0.HIP", kModelMicroLogix, kDefault, 1, kValid, DATATYPE_DWORD, 1, {.memberOffset = 14}},
    {u"HSC2:0.HIP", kModelMicroLogix, kDefault, kAsked, AddressCode::Syntax},
    {u"HSC:255", kModelMicroLogix, kDefault, kAsked, AddressCode::Range},
    {u"RTC:0",
     kModelMicroLogix,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_WORD,
     1,
     {.frameFile = 228, .readSize = 16, .memberOffset = 0}},
    {u"RTC:0._SET", kModelMicroLogix, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 1},
    {u"RTC:0.DS", kModelMicroLogix, kDefault, kAsked, kValid, DATATYPE_BOOLEAN, 0, {.bitMask = 0x0001}},
    {u"CS2:0", kModelMicroLogix, kDefault, kAsked, AddressCode::Range},
    {u"CS1:3",
     kModelMicroLogix,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_WORD,
     1,
     {.element = 3, .frameFile = 72, .blockStart = 0, .blockOffset = 6}},
    {u"CS0:0 [2]", kModelMicroLogix, kDefault, kAsked, AddressCode::Syntax},
    {u"IOS:41",
     kModelMicroLogix,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_WORD,
     1,
     {.frameFile = 106, .blockStart = 40, .blockOffset = 2}},
    // Blocks by the request size.
    {u"N7:40", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD, 1, {.blockStart = 32, .blockOffset = 16}},
    {u"N7:40",
     kModelSlc504,
     kDefault,
     kAsked,
     kValid,
     DATATYPE_WORD,
     1,
     {.blockStart = 0, .blockOffset = 80},
     RequestSize::Large},
    // Letters.
    {u"X7:0", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"NX:0", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"STX9:0", kModelSlc504, kDefault, kAsked, AddressCode::Syntax},
    {u"n7:0", kModelSlc504, kDefault, kAsked, kValid, DATATYPE_WORD},
    {u"N7:0", 8, kDefault, kAsked, AddressCode::Model},
};

// The prefix puts these cases in the suite Cases/PcccAddressRules, so the plain test below can use
// the bare name without clashing with the fixture.
INSTANTIATE_TEST_SUITE_P(Cases, PcccAddressRules, ::testing::ValuesIn(kRuleCases));

// The table test returns before it looks at type and access when a code is a refusal, so this is
// where their being left alone is checked.
TEST(PcccAddressRules, LeaveTheCallersTypeAndAccessAloneWhenRefused) {
  // The slot table can stay empty because a timer address has no slot.
  const PcccRulesDevice device{kModelSlc504, RequestSize::Small, {}};
  int type = DATATYPE_WORD;
  int writable = kAsked;
  PcccAddress a;
  // DN is a single bit, so asking for it as a Word is refused for its data type. Left to the
  // rules, the same address would be accepted as Boolean with access 0, so a result stored too
  // early would show in both checks below.
  ASSERT_EQ(ValidatePcccAddress(u"T4:0.DN", device, type, writable, a), AddressCode::DataType);
  EXPECT_EQ(type, DATATYPE_WORD);
  EXPECT_EQ(writable, kAsked);
}

}  // namespace
}  // namespace nx::pccc

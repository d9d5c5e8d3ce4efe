// What the driver sends for a tag and how it reads a tag's value: the frames of each link for
// the operands' blocks, writes, and the decoding of counters, words that straddle two words and
// 32-bit values.
#include "drivers/plc_protocols/drv_idec_serial/requests.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::idec {
namespace {

std::string AsText(const Frame& frame) { return {frame.begin(), frame.end()}; }

IdecTagFields FieldsFor(Model model, const char16_t* text, int type = -1) {
  int access = -1;
  IdecAddress address;
  EXPECT_EQ(CheckAddress(static_cast<int>(model), text, type, access, address), kAddressValid);
  CScanTag record;
  PlaceTag(record, address, 1);
  return FieldsOf(record);
}

struct ReadCase {
  Model model;
  const char16_t* address;
  int bytes;
  std::uint8_t device;
  std::string frame;  // without the ENQ link's ENQ, BCC and CR
};

class IdecReadFrames : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IdecReadFrames, AreBuiltForTheTagsUnit) {
  const ReadCase& c = GetParam();
  const IdecTagFields f = FieldsFor(c.model, c.address);
  std::string frame = AsText(ReadFrame(f, f.unit, c.bytes, c.device));
  if (FamilyOf(c.model) == Family::Enq) {
    ASSERT_EQ(frame[0], 0x05);
    frame = frame.substr(1, frame.size() - 4);
  }
  EXPECT_EQ(frame, c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Operands, IdecReadFrames,
    ::testing::Values(
        ReadCase{Model::MicroSmart, u"DW100", 4, 1, "010RD010004"},
        ReadCase{Model::MicroSmart, u"DW10000", 2, 1, "010RA271002"},
        ReadCase{Model::MicroSmart, u"M27", 2, 1,
                 "010RM00200"
                 "2"},
        ReadCase{Model::MicroSmart, u"M35", 2, 1,
                 "010RM00200"
                 "2"},
        ReadCase{Model::MicroSmart, u"MW20", 6, 1, "010RM002006"}, ReadCase{Model::Micro3, u"R17", 2, 1, "010RR001602"},
        ReadCase{Model::Micro3, u"C5", 2, 1, "010Rc000502"}, ReadCase{Model::OpenNet, u"HW11", 4, 1, "010RU000B"},
        ReadCase{Model::Micro1, u"I0", 1, 0, "B100\r"}, ReadCase{Model::Micro1, u"Q27", 1, 0, "B190\r"},
        ReadCase{Model::Micro1, u"CW5", 2, 0, "B505\r"}, ReadCase{Model::Micro1, u"TP3", 2, 0, "I03\r"},
        ReadCase{Model::Fa2, u"I160", 1, 0, "B>00\r"}, ReadCase{Model::Fa2, u"M320", 1, 0, "B?00\r"},
        ReadCase{Model::Fa2, u"CW3", 2, 0, "M10:0602\r"}, ReadCase{Model::Fa2j, u"TW3", 2, 0, "M18:6602\r"},
        ReadCase{Model::Fa2, u"DW130", 2, 0, "M1030402\r"},
        ReadCase{Model::Fa3sCp12, u"DW3000", 2, 0, "M4440;;80002\r"},
        ReadCase{Model::Fa3sCp12, u"M640", 1, 0, "M44=02000001\r"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(IdecWriteFrames, EachLinkWritesItsOperands) {
  CVariantValue on;
  on.SetBool(TRUE);
  CVariantValue word;
  word.SetWord(0x1234);
  const auto text = [](const std::optional<Frame>& frame) { return frame ? AsText(*frame) : std::string("none"); };
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::Micro1, u"Q27"), DATATYPE_BOOLEAN, on, 0, {})), "K997\r");
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::Fa2, u"Q160"), DATATYPE_BOOLEAN, on, 0, {})), "K<80\r");
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::Fa2, u"M321"), DATATYPE_BOOLEAN, on, 0, {})), "K=01\r");
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::Fa2, u"R9"), DATATYPE_BOOLEAN, on, 0, {})), "K;09\r");
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::Fa2, u"CP5"), DATATYPE_WORD, word, 0, {})), "D051234\r");
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::Fa2, u"DW130"), DATATYPE_WORD, word, 0, {})), "L23021234\r");
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::Fa3sCp12, u"DW0"), DATATYPE_WORD, word, 0, {})), "none");
  EXPECT_EQ(text(WriteFrame(FieldsFor(Model::MicroSmart, u"MW25"), DATATYPE_WORD, word, 1, {})), "none");
  // An L bit goes as its word with the bit changed.
  const std::string l = text(WriteFrame(FieldsFor(Model::OpenNet, u"L100.15"), DATATYPE_BOOLEAN, on, 1, 0x0001));
  EXPECT_EQ(l.substr(1, l.size() - 4),
            "010WL0100"
            "02"
            "8001");
  const std::string q = text(WriteFrame(FieldsFor(Model::Micro3, u"Q27"), DATATYPE_BOOLEAN, on, 1, {}));
  EXPECT_EQ(q.substr(1, q.size() - 4), "010Wy00271");
}

struct DecodeCase {
  Model model;
  const char16_t* address;
  int type;
  std::vector<std::uint8_t> data;
  double value;
};

class IdecDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(IdecDecoding, ReadsTheValue) {
  const DecodeCase& c = GetParam();
  int type = c.type;
  int access = -1;
  IdecAddress address;
  ASSERT_EQ(CheckAddress(static_cast<int>(c.model), c.address, type, access, address), kAddressValid);
  CScanTag record;
  PlaceTag(record, address, 1);
  CVariantValue value;
  ASSERT_TRUE(DecodeValue(FieldsOf(record), type, record.bitMask, c.data, value));
  EXPECT_EQ(value.GetDouble(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IdecDecoding,
    ::testing::Values(DecodeCase{Model::Micro1, u"CW5", DATATYPE_WORD, {0xC0, 0x05}, 5},
                      DecodeCase{Model::OpenNet, u"CW5", DATATYPE_WORD, {0xC0, 0x05}, 49157},
                      DecodeCase{Model::Micro3, u"CP5", DATATYPE_WORD, {0xC0, 0x05}, 5},
                      DecodeCase{Model::MicroSmart, u"CP5", DATATYPE_WORD, {0xC0, 0x05}, 49157},
                      DecodeCase{Model::MicroSmart, u"DW0", DATATYPE_SHORT, {0xFF, 0xFE}, -2},
                      DecodeCase{Model::MicroSmart, u"DW0", DATATYPE_DWORD, {0x00, 0x01, 0x00, 0x02}, 0x10002},
                      DecodeCase{Model::MicroSmart, u"HW0", DATATYPE_DWORD, {0x00, 0x01, 0x00, 0x02}, 0x20001},
                      // MW11 starts at bit 9 of its word: the two words shifted right by 9.
                      DecodeCase{Model::MicroSmart, u"MW11", DATATYPE_WORD, {0xFE, 0x00, 0x00, 0x01}, 0xFF},
                      DecodeCase{Model::MicroSmart, u"M27", DATATYPE_BOOLEAN, {0x00, 0x80}, 1},
                      DecodeCase{Model::MicroSmart, u"M26", DATATYPE_BOOLEAN, {0x00, 0x80}, 0},
                      DecodeCase{Model::Micro3, u"C5", DATATYPE_BOOLEAN, {0x80, 0x00}, 1},
                      DecodeCase{Model::Micro1, u"I7", DATATYPE_BOOLEAN, {0x80}, 1},
                      DecodeCase{Model::Fa2, u"C9", DATATYPE_BOOLEAN, {0x02}, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace nx::idec

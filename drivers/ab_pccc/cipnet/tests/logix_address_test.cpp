#include "drivers/ab_pccc/cipnet/tags/logix_address.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/settings/statistics.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Symbol(std::string_view name) {
  Bytes bytes{0x91, static_cast<std::uint8_t>(name.size())};
  bytes.insert(bytes.end(), name.begin(), name.end());
  if (name.size() % 2 != 0) bytes.push_back(0);
  return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Parsed {
  int code;
  int type;
  LogixTagAddress address;
};

Parsed Parse(std::u16string_view text, int type, int deviceDefault = DATATYPE_LONG) {
  Parsed p{};
  p.type = type;
  p.code = ParseLogixTagAddress(text, p.type, deviceDefault, p.address);
  return p;
}

TEST(LogixAddress, CheckCodesAndTypes) {
  const std::u16string name40(40, u'A');
  const std::u16string name41(41, u'A');
  const struct {
    std::u16string text;
    int type;
    int code;
    int resultType;
  } cases[] = {
      {u"MyTag", DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {u"Arr[65535]", DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {u"Arr[65536]", DATATYPE_LONG, kAddressOutOfRange, DATATYPE_LONG},
      {u"Arr[1,65536]", DATATYPE_LONG, kAddressOutOfRange, DATATYPE_LONG},
      {name40, DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {name41, DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Program:P." + name41, DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {u"Program:P." + name41 + u"ABCDEFGH", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"_Tag", DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {u"__Tag", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Tag_", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"1Tag", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"A._B_1", DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {u"Local:1:I.Data", DATATYPE_LONG, kAddressValid, DATATYPE_LONG},
      {u"Tag.", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Tag[", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Tag[1", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Tag[]", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Tag[1]x", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Tag{", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Tag[3][5]x", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_LONG},
      {u"", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"   ", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"T\u00C4g", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {std::u16string(kMaxAddressLength + 1, u'A'), DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      // statistics tags
      {u"_PSTagsRead", DATATYPE_DEFAULT, kAddressValid, DATATYPE_DOUBLE},
      {u"_PSTagsRead", DATATYPE_LONG, kAddressBadDataType, DATATYPE_LONG},
      {u"_PSRESET", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN},
      // bits
      {u"Dint.5", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN},
      {u"Dint.[5]", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN},
      {u"Dint.5", DATATYPE_FLOAT, kAddressBadDataType, DATATYPE_FLOAT},
      {u"Dint.32", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_LONG},
      {u"Dint.[32]", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_LONG},
      {u"Tag[3][5]", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN},
      {u"Dint.5x", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_LONG},
      // Boolean arrays and bit runs
      {u"Bools[32]{64}", DATATYPE_BOOLEAN, kAddressValid, DATATYPE_BOOLEAN_ARRAY},
      {u"Bools[33]{64}", DATATYPE_BOOLEAN, kAddressOutOfRange, DATATYPE_BOOLEAN},
      {u"Bools[32]{60}", DATATYPE_BOOLEAN, kAddressOutOfRange, DATATYPE_BOOLEAN},
      {u"Bools[1,2]{8}", DATATYPE_BOOLEAN, kAddressBadDataType, DATATYPE_BOOLEAN},
      {u"Dint.0{32}", DATATYPE_DEFAULT, kAddressValid, DATATYPE_BOOLEAN_ARRAY},
      {u"Dint.0{33}", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_BOOLEAN},
      {u"Dint.0{36}", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_BOOLEAN},
      {u"Dint.8{8}", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_BOOLEAN},
      {u"Dint.0{8}", DATATYPE_LONG, kAddressBadDataType, DATATYPE_LONG},
      // arrays
      {u"Arr{10}", DATATYPE_LONG, kAddressValid, DATATYPE_LONG_ARRAY},
      {u"Arr[4]", DATATYPE_LONG_ARRAY, kAddressValid, DATATYPE_LONG},
      {u"Arr{2}{5}", DATATYPE_LONG, kAddressValid, DATATYPE_LONG_ARRAY},
      {u"Arr[1,2]{5}", DATATYPE_LONG, kAddressValid, DATATYPE_LONG_ARRAY},
      {u"Arr{0}", DATATYPE_LONG, kAddressBadArraySize, DATATYPE_LONG},
      {u"Arr{300}{300}", DATATYPE_LONG, kAddressBadArraySize, DATATYPE_LONG},
      {u"Arr{65536}", DATATYPE_BYTE, kAddressValid, DATATYPE_BYTE_ARRAY},
      {u"Arr{2}x", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Arr{2}{5}{3}", DATATYPE_LONG, kAddressSyntaxError, DATATYPE_LONG},
      {u"Arr{10}", DATATYPE_STRING, kAddressBadDataType, DATATYPE_STRING},
      {u"Arr", DATATYPE_STRING_ARRAY, kAddressBadDataType, DATATYPE_STRING_ARRAY},
      {u"Arr", DATATYPE_DATE_ARRAY, kAddressBadDataType, DATATYPE_DATE_ARRAY},
      {u"Arr", 13, kAddressBadDataType, 13},
      // strings
      {u"Str/82", DATATYPE_DEFAULT, kAddressValid, DATATYPE_STRING},
      {u"Str/0", DATATYPE_DEFAULT, kAddressBadDataType, DATATYPE_STRING},
      {u"Str", DATATYPE_STRING, kAddressBadDataType, DATATYPE_STRING},
      {u"Str/10", DATATYPE_LONG, kAddressBadDataType, DATATYPE_LONG},
      {u"Str/65536", DATATYPE_DEFAULT, kAddressOutOfRange, DATATYPE_STRING},
      {u"Arr[3]/1", DATATYPE_DEFAULT, kAddressValid, DATATYPE_STRING},
      {u"Arr[3]/2", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_STRING},
      {u"Str/5x", DATATYPE_DEFAULT, kAddressSyntaxError, DATATYPE_STRING},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.text, c.type);
    EXPECT_EQ(p.code, c.code) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(p.type, c.resultType) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(LogixAddress, RequestPaths) {
  const struct {
    std::u16string text;
    int type;
    Bytes path;
    std::uint16_t lastIndex;
    std::int32_t lastOffset;
  } cases[] = {
      {u"MyTag", DATATYPE_LONG, Symbol("MyTag"), kNoElement, -1},
      {u"A", DATATYPE_LONG, Symbol("A"), kNoElement, -1},
      {u"Ab", DATATYPE_LONG, Symbol("Ab"), kNoElement, -1},
      {u"Arr[300]", DATATYPE_LONG, Symbol("Arr") + Bytes{0x29, 0x00, 0x2C, 0x01}, 300, 6},
      {u"Arr[255]", DATATYPE_LONG, Symbol("Arr") + Bytes{0x28, 0xFF}, 255, 6},
      {u"Arr[1,2,3]", DATATYPE_LONG, Symbol("Arr") + Bytes{0x28, 1, 0x28, 2, 0x28, 3}, 3, 10},
      {u"S.Member[2].X", DATATYPE_LONG, Symbol("S") + Symbol("Member") + Bytes{0x28, 2} + Symbol("X"), kNoElement, -1},
      {u"Program:MainProgram.Counter", DATATYPE_LONG, Symbol("Program:MainProgram") + Symbol("Counter"), kNoElement,
       -1},
      {u"My Tag [ 1 ]", DATATYPE_LONG, Symbol("MyTag") + Bytes{0x28, 1}, 1, 8},
      {u"Bools[37]", DATATYPE_BOOLEAN, Symbol("Bools") + Bytes{0x29, 0x00, 0x01, 0x00}, 1, 8},
      {u"Bools[3]", DATATYPE_BOOLEAN, Symbol("Bools"), 0, 8},
      {u"Bools[32]{64}", DATATYPE_BOOLEAN, Symbol("Bools") + Bytes{0x29, 0x00, 0x01, 0x00}, kNoElement, -1},
      {u"Bools{64}", DATATYPE_BOOLEAN, Symbol("Bools"), kNoElement, -1},
      {u"Arr[5]{10}", DATATYPE_LONG, Symbol("Arr") + Bytes{0x28, 5}, kNoElement, -1},
      {u"Tag[3][5]", DATATYPE_DEFAULT, Symbol("Tag") + Bytes{0x28, 3}, 3, 6},
  };
  for (const auto& c : cases) {
    const Parsed p = Parse(c.text, c.type);
    const std::string text(c.text.begin(), c.text.end());
    ASSERT_EQ(p.code, kAddressValid) << text;
    EXPECT_EQ(p.address.path, c.path) << text;
    EXPECT_EQ(p.address.lastElementIndex, c.lastIndex) << text;
    EXPECT_EQ(p.address.lastElementOffset, c.lastOffset) << text;
  }
}

TEST(LogixAddress, RecordFields) {
  const Parsed scoped = Parse(u"program:MainProgram.Counter", DATATYPE_LONG);
  EXPECT_TRUE(scoped.address.programScope);
  EXPECT_EQ(scoped.address.programName, u"MainProgram");
  EXPECT_EQ(scoped.address.text, u"PROGRAM:MAINPROGRAM.COUNTER");
  EXPECT_FALSE(Parse(u"Local:1:I.Data", DATATYPE_LONG).address.programScope);

  const Parsed bit = Parse(u"Dint.5", DATATYPE_DEFAULT);
  EXPECT_TRUE(bit.address.bit);
  EXPECT_EQ(bit.address.bitNumber, 5);
  EXPECT_EQ(bit.address.bitWidth, 1);
  EXPECT_EQ(bit.address.bitMask, 0x20u);
  EXPECT_EQ(Parse(u"Dint.20", DATATYPE_DEFAULT).address.bitWidth, 4);
  EXPECT_EQ(Parse(u"Dint.[9]", DATATYPE_DEFAULT).address.bitWidth, 2);

  const Parsed element = Parse(u"Bools[37]", DATATYPE_BOOLEAN);
  EXPECT_EQ(element.address.bitNumber, 37);
  EXPECT_EQ(element.address.bitMask, 0x20u);
  EXPECT_TRUE(element.address.boolArray);

  const Parsed run = Parse(u"Bools[32]{64}", DATATYPE_BOOLEAN);
  EXPECT_EQ(run.address.elementCount, 64u);
  EXPECT_EQ(run.address.dataSize, 128u);
  EXPECT_EQ(run.address.bitMask, kAllBits);
  EXPECT_EQ(Parse(u"Dint.0{32}", DATATYPE_DEFAULT).address.elementCount, 32u);

  const Parsed array = Parse(u"Arr{10}", DATATYPE_LONG);
  EXPECT_EQ(array.address.rows, 1u);
  EXPECT_EQ(array.address.columns, 10u);
  EXPECT_EQ(array.address.dataSize, 40u);
  const Parsed matrix = Parse(u"Arr{2}{5}", DATATYPE_LONG);
  EXPECT_EQ(matrix.address.rows, 2u);
  EXPECT_EQ(matrix.address.columns, 5u);

  const struct {
    std::u16string text;
    std::uint16_t length;
    std::uint32_t size;
  } strings[] = {{u"Str/82", 82, 83}, {u"Str/10", 10, 32}, {u"Str/31", 31, 32}, {u"Arr[3]/1", 1, 32}};
  for (const auto& s : strings) {
    const Parsed p = Parse(s.text, DATATYPE_DEFAULT);
    EXPECT_EQ(p.address.stringLength, s.length);
    EXPECT_EQ(p.address.dataSize, s.size);
  }

  const Parsed statistic = Parse(u"_psreset", DATATYPE_DEFAULT);
  EXPECT_EQ(statistic.address.statisticId, kStatReset);
  EXPECT_EQ(statistic.address.text, u"_PSRESET");
  EXPECT_TRUE(statistic.address.path.empty());
}

TEST(LogixAddress, StringLengthCompanion) {
  EXPECT_EQ(StringLengthAddress(u"MYSTRING.DATA/82"), u"MYSTRING.LEN");
  EXPECT_EQ(StringLengthAddress(u"MYSTRING/82"), u"");
  int type = DATATYPE_DWORD;
  LogixTagAddress length;
  EXPECT_EQ(ParseLogixTagAddress(StringLengthAddress(u"MyString.DATA/82"), type, DATATYPE_LONG, length), 0);
}

TEST(LogixAddress, BlankInsideAName) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Program:Main.motor speed", u"motor speed"},
      {u"My Tag [ 1 ]", u"My Tag"},
      {u"Tag  x.y", u"Tag  x"},
      {u"Local:1 :I.Data", u"Local:1 :I"},
      {u"MyTag [ 1 ]", u""},
      {u"Program:Main . Speed", u""},
      {u"Arr[1 , 2]", u""},
      {u"Tag ", u""},
  };
  for (const auto& [text, name] : cases)
    EXPECT_EQ(BlankInsideName(text), name) << std::string(text.begin(), text.end());
}

}  // namespace
}  // namespace nx::cipnet

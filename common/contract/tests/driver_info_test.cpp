/*
 * Pins the byte layout of the driver description block and checks that reading undoes writing. The
 * sample record from SerialDriverInfo goes through WriteDriverInfo, and the resulting bytes are
 * checked at fixed offsets, read back, or altered to see how ReadDriverInfo answers. Offsets are
 * literals, so a layout change made alike in writer and reader still fails here. The serial
 * parameters are also tested alone, through their own writer and reader.
 */
#include "common/contract/driver_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Copies at most kDriverNameUnits - 1 units and writes no terminator, so it relies on the field
// holding zeros already. A longer name is cut.
void CopyName(WCHAR (&field)[kDriverNameUnits], const std::u16string& name) {
  for (std::size_t i = 0; i < name.size() && i + 1 < kDriverNameUnits; ++i) field[i] = name[i];
}

// Baud rate, data bits and stop bits are left unset on purpose of the layout test: it expects
// 9600, 8 and 1, which must come from the record's defaults.
_tagDRIVERINFO SerialDriverInfo() {
  _tagDRIVERINFO info;
  CopyName(info.szName, u"Modbus Serial");
  CopyName(info.szFamilyName, u"Modbus");
  info.dwInterfaceType = kInterfaceFrameworkPort;
  info.dwMaxChannels = 100;
  info.dwNumModels = 6;
  info.DefaultComParams.nPort = 1;
  info.DefaultComParams.cParity = 'E';
  info.DefaultComParams.dwReportErrors = 1;
  info.dwDriverID = 3203;
  info.dwChannelPageIDs[2] = 5100;
  info.wNumDeviceWizardPages = 6;
  info.wServerWord = 0x1234;
  info.dwDevicePageIDs[2] = 5156;
  info.dwFlags = 0xE250B;
  info.dwFamilyID = 9;
  info.dwBlockBufferSize = 252;
  info.DefaultAutoDBAction = AUTODB_DO_NOT_OVERWRITE;
  return info;
}

// Reads little-endian: the flags 0xE250B lie as 0B 25 0E 00. The top byte is cast before its
// shift, because a byte of 0x80 or more would reach the sign bit of an int. Indexing is unchecked,
// so the caller must know the block is long enough.
std::uint32_t U32At(const std::vector<std::uint8_t>& block, std::size_t at) {
  return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | static_cast<std::uint32_t>(block[at + 3]) << 24;
}
std::uint16_t U16At(const std::vector<std::uint8_t>& block, std::size_t at) {
  return static_cast<std::uint16_t>(block[at] | block[at + 1] << 8);
}

TEST(DriverInfo, BlockIs1308BytesWithEachFieldAtItsOffset) {
  std::vector<std::uint8_t> block;
  WriteDriverInfo(block, SerialDriverInfo());
  ASSERT_EQ(block.size(), 1308u);

  struct Field {
    const char* name;
    std::size_t offset;
    std::uint32_t value;
  };
  const Field words[] = {
      {"size", 0, 1308},
      {"interface type", 520, 2},
      {"maximum channels", 524, 100},
      {"models", 528, 6},
      {"port", 532, 1},
      {"baud rate", 536, 9600},
      {"modem", 544, 0},
      {"flow control", 548, 0},
      {"report errors", 552, 1},
      {"driver ID", 556, 3203},
      {"channel page 3", 568, 5100},
      {"device page 3", 588, 5156},
      {"flags", 596, 0xE250B},
      {"family", 600, 9},
      {"block buffer size", 1120, 252},
      {"duplicate-tag action", 1124, 2},
  };
  for (const Field& field : words) EXPECT_EQ(U32At(block, field.offset), field.value) << field.name;
  EXPECT_EQ(block[540], 8);    // data bits
  EXPECT_EQ(block[541], 'E');  // parity
  EXPECT_EQ(block[542], 1);    // stop bits
  EXPECT_EQ(U16At(block, 576), 6);
  EXPECT_EQ(U16At(block, 578), 0x1234);
  EXPECT_EQ(U16At(block, 4), u'M');
  // "Modbus Serial" has 13 units of two bytes, so its last letter is unit 12 at offset 28 and the
  // terminator is at offset 30.
  EXPECT_EQ(U16At(block, 4 + 2 * 12), u'l');
  EXPECT_EQ(U16At(block, 4 + 2 * 13), 0);
  EXPECT_EQ(U16At(block, 604), u'M');
  for (std::size_t at = 1128; at < 1308; ++at) EXPECT_EQ(block[at], 0) << at;
}

TEST(DriverInfo, BlockReadsBackFieldByField) {
  const _tagDRIVERINFO written = SerialDriverInfo();
  std::vector<std::uint8_t> block;
  WriteDriverInfo(block, written);
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO read;
  ASSERT_TRUE(ReadDriverInfo(in, read));
  EXPECT_TRUE(in.empty());

  // Writing the record a second time compares the whole block at once, so a value the reader
  // dropped or misplaced shows up without a check of its own.
  std::vector<std::uint8_t> again;
  WriteDriverInfo(again, read);
  EXPECT_EQ(again, block);
  EXPECT_EQ(std::u16string(read.szName), u"Modbus Serial");
  EXPECT_EQ(std::u16string(read.szFamilyName), u"Modbus");
  EXPECT_EQ(read.DefaultComParams.cParity, 'E');
  EXPECT_EQ(read.DefaultAutoDBAction, AUTODB_DO_NOT_OVERWRITE);
}

TEST(DriverInfo, BlockWithAnotherSizeWordOrTooFewBytesIsRefused) {
  std::vector<std::uint8_t> good;
  WriteDriverInfo(good, SerialDriverInfo());
  struct Case {
    const char* name;
    std::uint32_t sizeWord;
    std::size_t length;
  };
  const Case cases[] = {
      {"1307", 1307, 1308}, {"1309", 1309, 1308}, {"0", 0, 1308}, {"one byte short", 1308, 1307}, {"empty", 1308, 0}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.length));
    // Patches the size word after the cut, low byte first: 1307 becomes 1B 05 00 00. The bound on
    // the block's size keeps the empty case from writing anything.
    for (std::size_t i = 0; i < 4 && i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(c.sizeWord >> (8 * i));
    nx::bytes::ByteReader in(block);
    _tagDRIVERINFO info;
    // 77 marks the record, so a refused read that had already stored fields would be noticed. The
    // reader must not have advanced either.
    info.dwMaxChannels = 77;
    EXPECT_FALSE(ReadDriverInfo(in, info)) << c.name;
    EXPECT_EQ(info.dwMaxChannels, 77u) << c.name;
    EXPECT_EQ(in.remaining(), block.size()) << c.name;
  }
}

TEST(DriverInfo, NamesWithoutTerminatorAreCutInsideTheirFields) {
  std::vector<std::uint8_t> block;
  WriteDriverInfo(block, SerialDriverInfo());
  // Both ranges are 514 bytes, or 257 two-byte units, and lose every zero, so the reader has to
  // end the names itself.
  for (std::size_t at = 4; at < 518; ++at) block[at] = 'x';
  for (std::size_t at = 604; at < 1118; ++at) block[at] = 'y';
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  ASSERT_TRUE(ReadDriverInfo(in, info));
  EXPECT_EQ(std::u16string(info.szName).size(), kDriverNameUnits - 1);
  EXPECT_EQ(std::u16string(info.szFamilyName).size(), kDriverNameUnits - 1);
}

TEST(DriverInfo, SerialParametersAre24BytesAndRoundTrip) {
  _tagCOMPARAMS params;
  params.nPort = kPortUnsolicitedEncapsulation;
  params.dwBaudRate = 19200;
  params.nDataBits = 7;
  params.cParity = 'o';
  params.nStopBits = 2;
  params.dwUseModem = 1;
  params.dwFlowControl = kFlowRtsManual;
  params.dwReportErrors = 1;
  std::vector<std::uint8_t> bytes;
  nx::bytes::ByteWriter out(bytes);
  WriteComParams(out, params);
  ASSERT_EQ(bytes.size(), kComParamsSize);

  nx::bytes::ByteReader in(bytes);
  _tagCOMPARAMS read;
  ASSERT_TRUE(ReadComParams(in, read));
  // The literals 102 and 5 also pin the numeric values of the two named constants written above.
  EXPECT_EQ(read.nPort, 102);
  EXPECT_EQ(read.dwBaudRate, 19200u);
  EXPECT_EQ(read.nDataBits, 7);
  EXPECT_EQ(read.cParity, 'o');
  EXPECT_EQ(read.nStopBits, 2);
  EXPECT_EQ(read.dwUseModem, 1u);
  EXPECT_EQ(read.dwFlowControl, 5u);
  EXPECT_EQ(read.dwReportErrors, 1u);

  // One byte too few must be refused before anything is consumed.
  nx::bytes::ByteReader shortIn(bytes.data(), kComParamsSize - 1);
  EXPECT_FALSE(ReadComParams(shortIn, read));
  EXPECT_EQ(shortIn.remaining(), kComParamsSize - 1);
}

}  // namespace

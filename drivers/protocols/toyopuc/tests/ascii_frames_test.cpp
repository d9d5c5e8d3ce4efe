// The ASCII computer-link frames: stations as two octal digits, the golden block read, every
// command's operands, the checksum, and the receiver over good, error, garbled, short and long
// responses.
#include "drivers/protocols/toyopuc/ascii_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/common/checksums.h"

namespace nx::toyopuc::ascii {
namespace {

// A response as a controller sends it: "::", the station, the mark, one more character, the
// body, the checksum (or `check` when given) and CR.
Text Response(int station, char mark, const Text& body, int check = -1) {
  const Text summed = StationDigits(station) + mark + "0" + body;
  const std::uint8_t good =
      protocols::Lrc(std::span(reinterpret_cast<const std::uint8_t*>(summed.data()), summed.size()));
  const unsigned sent = check < 0 ? good : static_cast<unsigned>(check) & 0xFF;
  return "::" + summed + "0123456789ABCDEF"[sent >> 4] + "0123456789ABCDEF"[sent & 0xF] + "\r";
}

ResponseReader::Status Feed(ResponseReader& reader, const Text& text) {
  for (const char c : text) {
    if (reader.Take(c) != ResponseReader::Status::More) break;
  }
  return reader.Current();
}

TEST(ToyopucAsciiFrames, RequestsGoOutAsTheControllersTakeThem) {
  EXPECT_EQ(StationDigits(9), "11");
  EXPECT_EQ(StationDigits(31), "37");
  EXPECT_EQ(StationDigits(0), "00");
  EXPECT_EQ(Frame(1, 0, BlockRead('D', 0x0100, 0x0101)), "::01?0RDRD0100010181\r");
  EXPECT_EQ(Frame(1, 20, WriteEnable()).substr(0, 10), "::01?FEWR5") << "a response time above 15 goes as F";
  struct {
    Text command;
    Text expected;
  } kCases[] = {
      {BitWrite('X', 0x0010, true), "SRRX00101"},
      {BitWrite('M', 0x07FF, false), "SRRM07FF0"},
      {ByteWrite('D', 0x0100, true, 0xA5), "SRBD0100H00A5"},
      {ByteWrite('R', 0x0001, false, 0x07), "SRBR0001L0007"},
      {WordWrite('D', 0x0100, 0x1234), "WDRD010001001234"},
      {DWordWrite('D', 0x2FFE, 0x12345678), "WDRD2FFE2FFF56781234"},
      {WriteEnable(), "EWR5"},
      {MultiPointRead(), "RDM"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.command, c.expected);
  const std::vector<Point> points{{'D', 0x0100}, {'X', 0x0001}};
  EXPECT_EQ(MultiPointRegister(points), "RDA01D0100X0001");
  EXPECT_EQ(MultiPointRegister({}), "");
  EXPECT_EQ(MultiPointRegister(std::vector<Point>(129)), "");
  EXPECT_EQ(MultiPointRegister(std::vector<Point>(128, {'D', 0})).substr(0, 5), "RDA7F");
}

TEST(ToyopucAsciiFrames, TheReceiverTakesWholeResponsesAndRejectsAnyOther) {
  const Text block =
      "RDRD01000101"
      "1234"
      "ABCD";
  struct {
    const char* name;
    int station;
    std::size_t dataLength;
    Text response;
    ResponseReader::Status status;
    std::optional<std::uint8_t> error;
  } kCases[] = {
      {"a block read", 1, BlockReadDataLength(2), Response(1, '#', block), ResponseReader::Status::Whole, {}},
      {"lower-case checksum digits",
       1,
       BlockReadDataLength(2),
       [&] {
         Text r = Response(1, '#', block);
         for (char& c : r) c = c >= 'A' && c <= 'F' && &c > &r[r.size() - 4] ? static_cast<char>(c + 32) : c;
         return r;
       }(),
       ResponseReader::Status::Whole,
       {}},
      {"an error code", 9, BlockReadDataLength(2), Response(9, '%', "0E"), ResponseReader::Status::Whole, 0x0E},
      {"code 0x3F", 9, kWordWriteDataLength, Response(9, '%', "3F"), ResponseReader::Status::Whole, 0x3F},
      {"a wrong checksum",
       1,
       BlockReadDataLength(2),
       Response(1, '#', block, 0x00),
       ResponseReader::Status::Rejected,
       {}},
      {"one word short",
       1,
       BlockReadDataLength(2),
       Response(1, '#', block.substr(0, 16)),
       ResponseReader::Status::Rejected,
       {}},
      {"one word long",
       1,
       BlockReadDataLength(2),
       Response(1, '#', block + "0000"),
       ResponseReader::Status::Rejected,
       {}},
      {"another station", 1, BlockReadDataLength(2), Response(2, '#', block), ResponseReader::Status::Rejected, {}},
      {"a garbled start",
       1,
       BlockReadDataLength(2),
       ";" + Response(1, '#', block).substr(1),
       ResponseReader::Status::Rejected,
       {}},
      {"a wrong mark", 1, BlockReadDataLength(2), Response(1, '$', block), ResponseReader::Status::Rejected, {}},
      {"no CR",
       1,
       BlockReadDataLength(2),
       [&] {
         const Text r = Response(1, '#', block);
         return r.substr(0, r.size() - 1) + "X";
       }(),
       ResponseReader::Status::Rejected,
       {}},
      {"cut off", 1, BlockReadDataLength(2), Response(1, '#', block).substr(0, 10), ResponseReader::Status::More, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ResponseReader reader;
    reader.Expect(c.station, c.dataLength);
    EXPECT_EQ(Feed(reader, c.response), c.status);
    if (c.status == ResponseReader::Status::Whole) {
      EXPECT_EQ(reader.ErrorCode(), c.error);
      if (!c.error) {
        EXPECT_EQ(reader.Data(), block);
      }
    }
  }
}

TEST(ToyopucAsciiFrames, WordsAreFourDigitsEachAfterTheEcho) {
  EXPECT_EQ(WordsOf("RDRD010001011234ABCD", kBlockReadEcho), (std::vector<std::uint16_t>{0x1234, 0xABCD}));
  EXPECT_EQ(WordsOf("RDM00FFFF", 5), (std::vector<std::uint16_t>{0xFFFF}));
  EXPECT_FALSE(WordsOf("RDRD01000101123", kBlockReadEcho)) << "not whole words";
  EXPECT_FALSE(WordsOf("RDRD010001011G34", kBlockReadEcho)) << "not a digit";
  EXPECT_FALSE(WordsOf("RDR", kBlockReadEcho));
}

}  // namespace
}  // namespace nx::toyopuc::ascii

// Answers read one character at a time in both header forms, and judged against their request.
#include "drivers/protocols/toshiba/answer.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::toshiba {
namespace {

AnswerReader::Status Read(AnswerReader& reader, const Dialect& dialect, int station, std::string_view text) {
  reader.Expect(dialect, station);
  for (const char c : text) reader.Take(c);
  return reader.Current();
}

TEST(ToshibaAnswer, ReadsGoodAnswersInBothHeaderForms) {
  AnswerReader reader;
  EXPECT_EQ(Read(reader, kTSeries, 1, WithTrailer("(A01DR00010002")), AnswerReader::Status::Whole);
  EXPECT_EQ(reader.Command(), "DR");
  EXPECT_EQ(reader.Data(), "00010002");
  EXPECT_EQ(Read(reader, kEx200, 5, WithTrailer("(5DR1234")), AnswerReader::Status::Whole);
  EXPECT_EQ(reader.Data(), "1234");
}

TEST(ToshibaAnswer, RejectsWhatIsOutOfPlace) {
  const std::string good = WithTrailer("(A01DR0001");
  std::string wrongSum = good;
  wrongSum[wrongSum.size() - 3] = wrongSum[wrongSum.size() - 3] == '0' ? '1' : '0';
  struct {
    const char* why;
    const Dialect* dialect;
    int station;
    std::string text;
    AnswerReader::Status status;
  } kCases[] = {
      {"a wrong checksum", &kTSeries, 1, wrongSum, AnswerReader::Status::Rejected},
      {"another station", &kTSeries, 2, good, AnswerReader::Status::Rejected},
      {"an A on the EX200", &kEx200, 1, WithTrailer("(A1DR0001"), AnswerReader::Status::Rejected},
      {"no A on the T series", &kTSeries, 1, WithTrailer("(01DR0001"), AnswerReader::Status::Rejected},
      {"no final CR", &kTSeries, 1, good.substr(0, good.size() - 1), AnswerReader::Status::More},
      {"lower-case data", &kTSeries, 1, WithTrailer("(A01DR000a"), AnswerReader::Status::Rejected},
      {"noise ahead", &kTSeries, 1, "x" + good, AnswerReader::Status::Rejected},
      {"more after the end", &kTSeries, 1, good + "(", AnswerReader::Status::Whole},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    AnswerReader reader;
    EXPECT_EQ(Read(reader, *c.dialect, c.station, c.text), c.status);
  }
}

TEST(ToshibaAnswer, PartsEndAtTheirLastCharacter) {
  AnswerReader reader;
  reader.Expect(kTSeries, 1);
  const std::string answer = WithTrailer("(A01DR0001");
  std::string ends;
  for (const char c : answer) {
    reader.Take(c);
    ends.push_back(reader.EndedPart() ? '^' : '.');
  }
  // "(", "A", "0", "1", "D", "R", "0001", "&", two digits, ")", CR.
  EXPECT_EQ(ends, ".^.^.^....^.^^.");
}

TEST(ToshibaAnswer, RefusesDataBeyondItsBuffer) {
  AnswerReader reader;
  EXPECT_EQ(Read(reader, kTSeries, 1, "(A01DR" + std::string(kMaxAnswerData + 1, '0')), AnswerReader::Status::Rejected);
}

TEST(ToshibaAnswer, JudgesEveryOutcome) {
  const Expectation read{.dataLength = 8};
  const Expectation atLeast{.dataLength = 8, .exactLength = false};
  const Expectation write{.write = true};
  const Expectation shortCodes{.dataLength = 4, .errorCodeDigits = 2};
  struct {
    const char* command;
    const char* data;
    Expectation expected;
    Outcome outcome;
    std::uint16_t code;
  } kCases[] = {
      {"DR", "00010002", read, Outcome::ReadData, 0},
      {"DR", "0001", read, Outcome::NotAccepted, 0},
      {"DR", "000100020003", read, Outcome::NotAccepted, 0},
      {"DR", "000100020003", atLeast, Outcome::ReadData, 0},
      {"EE", "0115", read, Outcome::BadAddress, 0x115},
      {"EE", "0042", read, Outcome::DeviceError, 0x42},
      {"EE", "09", shortCodes, Outcome::BadAddress, 9},
      {"EE", "0115", shortCodes, Outcome::DeviceError, 1},
      {"EE", "1", read, Outcome::NotAccepted, 0},
      {"ST", "0300", write, Outcome::WriteRefused, 0x300},
      {"ST", "0100", write, Outcome::WriteDone, 0},
      {"ST", "0200", write, Outcome::WriteDone, 0},
      {"ST", "0000", write, Outcome::WriteDone, 0},
      {"ST", "00", write, Outcome::NotAccepted, 0},
      {"DR", "0001", write, Outcome::NotAccepted, 0},
      {"ST", "0000", read, Outcome::NotAccepted, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.command) + c.data);
    const Judgement judged = Judge(c.command, c.data, c.expected);
    EXPECT_EQ(judged.outcome, c.outcome);
    EXPECT_EQ(judged.code, c.code);
  }
}

}  // namespace
}  // namespace nx::toshiba

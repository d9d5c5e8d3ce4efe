// The FX programming port's frames as they go on the line, in both forms, and its answers
// taken byte by byte: good, short, long, garbled and unexpected.
#include "drivers/protocols/melsec/fx_program_port_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nx::protocols::melsec {
namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(FxProgramPortFrames, RequestsInBothForms) {
  // D0-D30 (62 bytes at 1000h, or at 4000h in the extended form): the sum of every character
  // after the STX, the ETX included.
  EXPECT_EQ(Text(FxReadFrame(false, 0x1000, 62)),
            "\x02"
            "010003E\x03"
            "6C");
  EXPECT_EQ(Text(FxReadFrame(true, 0x4000, 62)),
            "\x02"
            "E004000"
            "3E\x03"
            "E4");
  // Y10 on the small controllers: force address 0508h, low byte first.
  EXPECT_EQ(Text(FxForceFrame(false, 0x0508, true)),
            "\x02"
            "70805\x03"
            "07");
  EXPECT_EQ(Text(FxForceFrame(true, 0x0508, false)).substr(0, 7),
            "\x02"
            "E80805");
  const std::vector<std::uint8_t> data{0x34, 0x12, 0x78, 0x56};
  const std::string write = Text(FxWriteFrame(true, 0x600C8, data));
  EXPECT_EQ(write.substr(0, write.size() - 3),
            "\x02"
            "E1600C80434127856");
  EXPECT_EQ(write[write.size() - 3], '\x03');
}

FxAnswerAssembler::Outcome Feed(FxAnswerAssembler& a, std::string_view bytes) {
  FxAnswerAssembler::Outcome last = FxAnswerAssembler::Outcome::Pending;
  for (const char c : bytes) last = a.Take(static_cast<std::uint8_t>(c));
  return last;
}

TEST(FxProgramPortFrames, AnswersAndTheirChecks) {
  using Outcome = FxAnswerAssembler::Outcome;
  struct Case {
    const char* name;
    std::string_view bytes;
    Outcome outcome;
    bool sumAgrees;
    std::size_t characters;
  };
  // "1234" ETX sums to CDh.
  const Case cases[] = {
      {"good",
       "\x02"
       "1234\x03"
       "CD",
       Outcome::Whole, true, 4},
      {"bad sum",
       "\x02"
       "1234\x03"
       "CE",
       Outcome::Whole, false, 4},
      {"one character too many",
       "\x02"
       "12345\x03"
       "02",
       Outcome::Whole, true, 5},
      {"short, ended by its ETX",
       "\x02"
       "12\x03"
       "66",
       Outcome::Whole, true, 2},
      {"garbled with a sum that agrees",
       "\x02"
       "12G4\x03"
       "E1",
       Outcome::Whole, false, 4},
      {"NAK", "\x15", Outcome::Unexpected, false, 0},
  };
  for (const Case& c : cases) {
    FxAnswerAssembler a;
    a.ListenForData(2);
    EXPECT_EQ(Feed(a, c.bytes), c.outcome) << c.name;
    if (c.outcome != Outcome::Whole) continue;
    EXPECT_EQ(a.SumAgrees(), c.sumAgrees) << c.name;
    EXPECT_EQ(a.DataCharacters(), c.characters) << c.name;
    EXPECT_EQ(a.Good(), c.sumAgrees && c.characters == 4) << c.name;
  }
  FxAnswerAssembler a;
  a.ListenForData(2);
  Feed(a,
       "\x02"
       "1234\x03"
       "CD");
  EXPECT_EQ(a.Data(), (std::vector<std::uint8_t>{0x12, 0x34}));

  a.ListenForAck();
  EXPECT_EQ(a.Take(0x06), Outcome::Whole);
  a.ListenForAck();
  EXPECT_EQ(a.Take(0x15), Outcome::Unexpected);
  a.Ignore();
  EXPECT_EQ(Feed(a, "\x06\x02\x03"), Outcome::Pending) << "nothing more is an answer";
}

}  // namespace
}  // namespace nx::protocols::melsec

/*
 * Runs the PLC-2 command answerer over an in-memory word table, first directly and then through
 * the encapsulation server. Commands carry byte addresses while the table is indexed by word, so
 * the first test works at the table's end, where a range mistake would show. The second test
 * passes AnswerCommand to ServeRequest as a callback and checks the framed reply, or that the
 * connection is to be closed.
 */
#include "drivers/protocols/pccc/plc2_commands.h"

#include <gtest/gtest.h>

#include <array>

#include "drivers/protocols/pccc/encapsulation.h"

namespace nx::pccc::plc2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Indexes words directly, so first + size must not exceed kTableWords. AnswerCommand has to refuse
// a bad range before it calls Read or Write.
class Table final : public WordTable {
 public:
  void Read(std::size_t first, std::span<std::uint16_t> out) override {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = words[first + i];
  }
  void Write(std::size_t first, std::span<const std::uint16_t> in) override {
    for (std::size_t i = 0; i < in.size(); ++i) words[first + i] = in[i];
  }
  std::array<std::uint16_t, kTableWords> words{};
};

TEST(Plc2Commands, ReadsAndWritesStayInsideTheTable) {
  Table t;
  t.words[999] = 0x1234;
  // Byte address 1998 is word 999, the last one, and the parameter 2 is the number of bytes to
  // read.
  const Answer last = AnswerCommand(kUnprotectedRead, 1998, Bytes{2}, t);
  EXPECT_EQ(last.sts, 0);
  EXPECT_EQ(last.data, (Bytes{0x34, 0x12}));
  EXPECT_EQ(AnswerCommand(kUnprotectedRead, 2000, Bytes{2}, t).sts, kStatusRange);
  const Bytes threeWords{1, 0, 2, 0, 3, 0};
  // Three words from word 998 would reach word 1000, so nothing may be written, not even the two
  // that fit.
  EXPECT_EQ(AnswerCommand(kUnprotectedWrite, 998 * 2, threeWords, t).sts, kStatusRange);
  EXPECT_EQ(t.words[998], 0) << "a refused write changes nothing";
  EXPECT_EQ(AnswerCommand(kUnprotectedWrite, 10, threeWords, t).sts, 0);
  EXPECT_EQ(t.words[5], 1);
  EXPECT_EQ(t.words[7], 3);
  EXPECT_EQ(AnswerCommand(0x0F, 0, Bytes{2}, t).sts, kStatusIllegalCommand);
}

TEST(Plc2Commands, TheEncapsulatedFormAnswersOverTheRequest) {
  Table t;
  t.words[1] = 0xBEEF;
  const encap::CommandAnswerer answer = [&](std::uint8_t cmd, std::uint16_t address,
                                            std::span<const std::uint8_t> parameters) {
    return AnswerCommand(cmd, address, parameters, t);
  };
  Bytes connect = encap::BuildConnectRequest();
  const encap::ServerAnswer connected = encap::ServeRequest(connect, {1, 2, 3, 4}, answer);
  ASSERT_FALSE(connected.close);
  EXPECT_EQ(encap::ConnectReplyId(connected.reply), (encap::ConnectionId{1, 2, 3, 4}));

  // A read of 2 bytes at byte address 2 from DST 9, SRC 3.
  Bytes read(28, 0);
  // Bytes 2 and 3 of the header hold the body length, high byte first: 11 bytes follow here, and
  // the big request below gives 0x0101, which is 257.
  read[0] = 1;
  read[1] = 7;
  read[3] = 11;
  read.insert(read.end(), {9, 5, 3, 0, 0x01, 0, 0x12, 0x34, 2, 0, 2});
  const encap::ServerAnswer r = encap::ServeRequest(read, {}, answer);
  ASSERT_FALSE(r.close);
  EXPECT_EQ(r.reply[0], 2);
  EXPECT_EQ(r.reply[3], 10);
  // The reply exchanges DST and SRC, sets 0x40 in the command and repeats the TNS bytes. Word 1
  // follows low byte first, which makes a body of 10 bytes.
  EXPECT_EQ(Bytes(r.reply.begin() + 28, r.reply.end()), (Bytes{3, 5, 9, 0, 0x41, 0, 0x12, 0x34, 0xEF, 0xBE}));

  // A body above 256 bytes, and a write too short for its address, close without a reply.
  Bytes big(28 + 257, 0);
  big[0] = 1;
  big[1] = 7;
  big[2] = 0x01;
  big[3] = 0x01;
  EXPECT_TRUE(encap::ServeRequest(big, {}, answer).close);
  Bytes shortWrite(28, 0);
  shortWrite[0] = 1;
  shortWrite[1] = 7;
  shortWrite[3] = 9;
  shortWrite.insert(shortWrite.end(), {0, 5, 0, 0, 0x08, 0, 0, 1, 0});
  EXPECT_TRUE(encap::ServeRequest(shortWrite, {}, answer).close);
}

}  // namespace
}  // namespace nx::pccc::plc2

/*
 * Feeds request PDUs written as hex straight to HandleRequest and compares the replies as hex,
 * with no socket involved. Without a mailbox device, requests are served from the unit maps. Once
 * a device is added, the same calls go to mailbox images chosen by peer address and unit, with
 * other limits and exception codes. Both modes use the fixture's data, so within a test later
 * requests see what earlier ones wrote.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/request_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/modbus/drv_modbus_tcp/slave/tests/slave_test_support.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus_slave {
namespace {

using modbus::testing::Hex;
using modbus::testing::ToHex;
using testing::kLoopback;

class RequestHandlerTest : public ::testing::Test, protected testing::SlaveFixture {
 protected:
  // The time is fixed at 5000 so that access times can be checked. Only the first answer.length
  // bytes of the buffer are turned into text, so a request without an answer gives an empty
  // string.
  std::string Ask(const std::string& request, std::uint8_t unit = 0, std::uint32_t peer = kLoopback,
                  bool* closes = nullptr) {
    const auto bytes = Hex(request);
    const Answer answer = HandleRequest(data, bytes, peer, unit, 5000, reply_);
    if (closes != nullptr) *closes = answer.closeConnection;
    return ToHex(std::span(reply_).first(answer.length));
  }

  modbus::ReplyPdu reply_{};
};

// A 16-register write of `count` registers with the byte count and data that go with it.
std::string WriteRegisters(unsigned count) {
  // For 124 registers the head is "10 0000 007C F8", as 2 * 124 = 248. The mask keeps the byte
  // count to two digits; from 128 registers on it would wrap.
  char head[32];
  std::snprintf(head, sizeof head, "10 0000 %04X %02X", count, (2 * count) & 0xFF);
  std::string request = head;
  for (unsigned i = 0; i < count; ++i) request += " 0102";
  return request;
}

TEST_F(RequestHandlerTest, MemoryMapChecksEveryCountAndLength) {
  struct Case {
    const char* name;
    std::string request;
    std::string reply;
  };
  // Counts above the limit and ranges past the last address get exception 02, while byte counts or
  // lengths that do not match get 03. FFFF with a count of 2 would end at 0x10001, one past the
  // 65536 addresses. A read of nothing is answered with byte count 0, but a write of nothing is
  // refused.
  const Case cases[] = {
      {"read of 126 registers", "03 0000 007E", "83 02"},
      {"read of one register", "03 0000 0001", "03 02 00 00"},
      {"read past the last register", "03 FFFF 0002", "83 02"},
      {"read of the last register", "04 FFFF 0001", "04 02 00 00"},
      {"read of no registers", "03 0010 0000", "03 00"},
      {"read of no coils", "01 0010 0000", "01 00"},
      {"write of no registers", "10 0010 0000 00", "90 03"},
      {"write of no coils", "0F 0010 0000 00", "8F 03"},
      {"read of 2001 coils", "01 0000 07D1", "81 02"},
      {"write of 124 registers", WriteRegisters(124), "10 0000 007C"},
      {"write of 125 registers", WriteRegisters(125), "90 02"},
      {"write with a short byte count", "10 0000 0002 03 0001 0002", "90 03"},
      {"write with data missing", "10 0000 0002 04 0001", "90 03"},
      {"9 coils with byte count 1", "0F 0000 0009 01 FF", "8F 03"},
      {"coil value 0x00FF", "05 0003 00FF", "85 03"},
      {"diagnostics echo", "08 0000 A5 37", "08 00 00 A5 37"},
      {"diagnostics sub-function 1", "08 0001 0000", "88 01"},
      {"function 43", "2B 0E 01 00", "AB 01"},
      {"function 23", "17 0000 0001 0000 0001 02 0001", "97 01"},
      {"truncated read", "03 00", "83 03"},
  };
  for (const Case& c : cases) {
    // The expected reply goes through Hex and ToHex so that its spacing matches: "10 0000 007C"
    // becomes "10 00 00 7C".
    EXPECT_EQ(Ask(c.request), ToHex(Hex(c.reply))) << c.name;
  }
}

TEST_F(RequestHandlerTest, LargestRequestsAreServed) {
  // 125 registers and 2000 coils both fill 250 data bytes; the function code and the byte count
  // add 2.
  EXPECT_EQ(Hex(Ask("03 0000 007D")).size(), 2u + 250u);
  EXPECT_EQ(Hex(Ask("02 0000 07D0")).size(), 2u + 250u);
  std::string coils = "0F 0000 07D0 FA";
  for (int i = 0; i < 250; ++i) coils += " FF";
  EXPECT_EQ(Ask(coils), "0F 00 00 07 D0");
  // 0x07CF is 1999. The two coils fill bits 0 and 1 of one byte, so only bit 0 is set.
  EXPECT_EQ(Ask("01 07CF 0002"), "01 01 01") << "coil 1999 set, coil 2000 not";
}

TEST_F(RequestHandlerTest, SingleCoilValues) {
  EXPECT_EQ(Ask("05 0003 FF00"), "05 00 03 FF 00");
  // Coil 3 is bit 3 of the first byte, hence 08.
  EXPECT_EQ(Ask("01 0000 0008"), "01 01 08");
  EXPECT_EQ(Ask("05 0003 0000"), "05 00 03 00 00");
  EXPECT_EQ(Ask("01 0000 0008"), "01 01 00");
}

TEST_F(RequestHandlerTest, MaskWriteAndWrittenFlags) {
  EXPECT_EQ(Ask("06 0005 3456"), "06 00 05 34 56");
  EXPECT_EQ(Ask("16 0005 FF00 0012"), "16 00 05 FF 00 00 12");
  EXPECT_EQ(Ask("03 0005 0001"), "03 02 34 12");
  UnitMap& map = *data.Maps().Find(0);
  EXPECT_TRUE(map.AllWritten(Table::HoldingRegisters, 5, 1));
  // A range counts as written only if each address in it was: register 4 never was. Likewise the 9
  // coils from 0x10 end at 0x18, so a tenth is missing.
  EXPECT_FALSE(map.AllWritten(Table::HoldingRegisters, 4, 2));
  EXPECT_EQ(Ask("0F 0010 0009 02 FF 01"), "0F 00 10 00 09");
  EXPECT_TRUE(map.AllWritten(Table::Coils, 0x10, 9));
  EXPECT_FALSE(map.AllWritten(Table::Coils, 0x10, 10));
}

TEST_F(RequestHandlerTest, UnitsWithoutALocalSlaveShareUnitZero) {
  // The fixture looks the unit up in this set whenever it is asked, so a unit can be added after
  // the data is built.
  unitsInUse.insert(7);
  EXPECT_EQ(Ask("06 0000 1234", 7), "06 00 00 12 34");
  EXPECT_EQ(Ask("06 0000 4321", 9), "06 00 00 43 21");
  EXPECT_EQ(Ask("03 0000 0001", 0), "03 02 43 21") << "unit 9 is served from unit 0's map";
  EXPECT_EQ(Ask("03 0000 0001", 7), "03 02 12 34");
  EXPECT_EQ(data.Maps().Find(9), nullptr);
  EXPECT_EQ(data.Maps().AccessTime(7), 5000u);
  EXPECT_EQ(data.Maps().AccessTime(8), 1000u) << "untouched units keep the start time";
}

TEST_F(RequestHandlerTest, MailboxModeServesTheRequestersImage) {
  ASSERT_EQ(data.AddMailboxDevice(u"127.0.0.1.3"), 0);
  EXPECT_EQ(data.AddMailboxDevice(u"127.0.0.1.3"), 0) << "one entry per key";
  EXPECT_TRUE(data.InMailboxMode());
  EXPECT_EQ(Ask("10 0002 0002 04 0A0B 0C0D", 3), "10 00 02 00 02");
  EXPECT_EQ(Ask("06 0004 0E0F", 3), "06 00 04 0E 0F");
  EXPECT_EQ(Ask("03 0002 0003", 3), "03 06 0A 0B 0C 0D 0E 0F");
  // Registers 2 to 4 end at 5, which the first step of 128 covers.
  EXPECT_EQ(data.Mailboxes().ImageSize(0), 128u);
  std::array<std::uint8_t, 4> wire{};
  EXPECT_TRUE(data.Mailboxes().ReadImage(0, 2, wire));
  EXPECT_EQ(ToHex(wire), "0A 0B 0C 0D");
  EXPECT_TRUE(reports.Lines().empty());
}

TEST_F(RequestHandlerTest, MailboxModeRefusals) {
  data.AddMailboxDevice(u"127.0.0.1.3");
  bool closes = false;
  // An unknown unit or address also ends the connection. The empty write further down gets the
  // same code 04 but leaves it open.
  EXPECT_EQ(Ask("03 0000 0001", 4, kLoopback, &closes), "83 04") << "unknown unit";
  EXPECT_TRUE(closes);
  EXPECT_EQ(Ask("03 0000 0001", 3, 0x0A000001, &closes), "83 04") << "unknown address";
  EXPECT_TRUE(closes);
  EXPECT_EQ(Ask("10 0000 0000 00", 3, kLoopback, &closes), "90 04");
  EXPECT_FALSE(closes);
  EXPECT_EQ(Ask("03 0000 0000", 3), "83 02");
  EXPECT_EQ(Ask("03 FFFF 0002", 3), "83 02");
  // The 250 data bytes are missing as well, yet the answer is 02 for the count and not 03 for the
  // length.
  EXPECT_EQ(Ask("10 0000 007D FA", 3), "90 02");
  EXPECT_EQ(Ask("01 0000 0001", 3), "81 01");
  EXPECT_EQ(Ask("05 0000 FF00", 3), "85 01");
  EXPECT_EQ(Ask("16 0000 FF00 0000", 3), "96 01");
  EXPECT_EQ(Ask("08 0000 1234", 3), "08 00 00 12 34");
  // 2130706433 is 0x7F000001 and 167772161 is 0x0A000001. There is one "unsupported" line although
  // functions 01, 05 and 16 were all refused.
  EXPECT_EQ(reports.Lines(),
            (std::vector<std::string>{"undefined 2130706433.4", "undefined 167772161.3", "unsupported 2130706433"}));
}

TEST_F(RequestHandlerTest, EmptyRequestIsNotAnswered) { EXPECT_EQ(Ask(""), ""); }

}  // namespace
}  // namespace nx::modbus_slave

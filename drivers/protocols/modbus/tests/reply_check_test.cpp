/*
 * Feeds hand-written replies to the reply checks and compares the cause each one is given.
 * ExpectCauses() runs a table of complete frames through CheckReply() for one framing, sent header
 * and request. Most bad frames differ from a good one in a single respect and carry a valid
 * checksum, so that they get as far as the check they are meant for. The later tests relax a
 * request's expectations, call CheckPdu() without any framing, and repeat the main cases over MBAP
 * and ASCII.
 */
#include "drivers/protocols/modbus/reply_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Bytes;
using testing::Crc;
using testing::Hex;
using testing::ToHex;

struct Case {
  const char* name;
  std::string adu;
  Cause want;
  // Rows that expect no exception leave this at 0, and it is compared for them too.
  std::uint8_t exceptionCode = 0;
};

void ExpectCauses(const Framing& framing, const AduHeader& sent, const Request& request,
                  std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    // The decoded frame is a temporary that ends with this statement. The loop therefore only asks
    // whether data is empty and leaves its contents to DeliversTheDataOfAGoodReplyOnly, which
    // keeps the frame in a variable.
    const Verdict verdict = CheckReply(framing, Hex(c.adu), sent, request);
    EXPECT_EQ(verdict.cause, c.want) << c.name;
    EXPECT_EQ(verdict.exceptionCode, c.exceptionCode) << c.name;
    // A rejected reply must not hand out any data, whichever check refused it.
    if (verdict.cause != Cause::Ok) {
      EXPECT_TRUE(verdict.data.empty()) << c.name;
    }
  }
}

const AduHeader kUnit11 = {.unit = 0x11};

TEST(ModbusReplyCheck, ReadReplyOverRtu) {
  const Request request = *ReadRegisters(fc::kReadHoldingRegisters, 0x006B, 3);
  Bytes oversized = Hex(Crc("11 03 06 AE 41 56 52 43 40"));
  // Padding with zeros to one byte over the limit also moves the CRC away from the end. The
  // expected cause is still TooLong, so the size has to be judged before the checksum.
  oversized.resize(kRtuMaxAduLength + 1);
  // An exception reply carries the function code with its top bit set: 83 answers this request's
  // 03, while 84 belongs to function 04 and counts as a wrong function. The "count disagrees"
  // frame is consistent in itself, with 4 bytes announced and 4 present, and fails only because
  // three registers need 6.
  ExpectCauses(kRtuFraming, kUnit11, request,
               {
                   {"documented reply", Crc("11 03 06 AE 41 56 52 43 40"), Cause::Ok},
                   {"no function code", "11 76 87", Cause::Short},
                   {"cut before the count", Crc("11 03"), Cause::Short},
                   {"cut inside the data", Crc("11 03 06 AE 41"), Cause::Short},
                   {"bytes behind the data", Crc("11 03 06 AE 41 56 52 43 40 00"), Cause::TooLong},
                   {"beyond the largest ADU", ToHex(oversized), Cause::TooLong},
                   {"count disagrees with the request", Crc("11 03 04 AE 41 56 52"), Cause::BadCount},
                   {"bad crc", "11 03 06 AE 41 56 52 43 40 00 00", Cause::BadCrc},
                   {"another unit", Crc("12 03 06 AE 41 56 52 43 40"), Cause::WrongUnit},
                   {"another function", Crc("11 04 06 AE 41 56 52 43 40"), Cause::WrongFunction},
                   {"exception 02", Crc("11 83 02"), Cause::Exception, 0x02},
                   {"exception without its code", Crc("11 83"), Cause::Short},
                   {"exception with more behind it", Crc("11 83 02 00"), Cause::TooLong},
                   {"exception to another function", Crc("11 84 02"), Cause::WrongFunction},
               });
}

TEST(ModbusReplyCheck, DeliversTheDataOfAGoodReplyOnly) {
  const Request request = *ReadRegisters(fc::kReadHoldingRegisters, 0x006B, 3);
  const Bytes adu = Hex(Crc("11 03 06 AE 41 56 52 43 40"));
  const Verdict verdict = CheckReply(kRtuFraming, adu, kUnit11, request);
  ASSERT_EQ(verdict.cause, Cause::Ok);
  // The data is just the six register bytes, without unit, function code, byte count or CRC.
  EXPECT_EQ(ToHex(verdict.data), "AE 41 56 52 43 40");
}

TEST(ModbusReplyCheck, CoilReadCountsPackedBytes) {
  // 0x13 is 19 coils, and 19 / 8 rounded up is 3 bytes; two bytes would hold only 16.
  const Request request = *ReadBits(fc::kReadCoils, 0x0013, 0x0013);
  ExpectCauses(kRtuFraming, kUnit11, request,
               {
                   {"19 coils in 3 bytes", Crc("11 01 03 CD 6B 05"), Cause::Ok},
                   {"19 coils in 2 bytes", Crc("11 01 02 CD 6B"), Cause::BadCount},
               });
}

TEST(ModbusReplyCheck, WriteRepliesEchoTheRequest) {
  // Content is compared only at the right length: an echo that is cut or extended gives Short or
  // TooLong and not BadEcho.
  ExpectCauses(kRtuFraming, kUnit11, WriteSingleRegister(0x0001, 0x0003),
               {
                   {"echo", Crc("11 06 00 01 00 03"), Cause::Ok},
                   {"other value", Crc("11 06 00 01 00 04"), Cause::BadEcho},
                   {"other address", Crc("11 06 00 02 00 03"), Cause::BadEcho},
                   {"echo cut short", Crc("11 06 00 01 00"), Cause::Short},
                   {"echo too long", Crc("11 06 00 01 00 03 00"), Cause::TooLong},
                   {"exception 04", Crc("11 86 04"), Cause::Exception, 0x04},
               });
  // The reply to a multiple write repeats address and quantity, not the data, so 00 02 stands for
  // the two registers sent.
  ExpectCauses(kRtuFraming, kUnit11, *WriteRegisters(fc::kWriteMultipleRegisters, 0x0001, Hex("00 0A 01 02")),
               {
                   {"address and quantity", Crc("11 10 00 01 00 02"), Cause::Ok},
                   {"other quantity", Crc("11 10 00 01 00 01"), Cause::BadEcho},
               });
  ExpectCauses(kRtuFraming, kUnit11, MaskWriteRegister(0x0004, 0x00F2, 0x0025),
               {
                   {"echo", Crc("11 16 00 04 00 F2 00 25"), Cause::Ok},
                   {"other OR mask", Crc("11 16 00 04 00 F2 00 26"), Cause::BadEcho},
               });
}

TEST(ModbusReplyCheck, RelaxedExpectations) {
  Request write = WriteSingleRegister(0x0001, 0x0003);
  // Turns off the comparison of contents only. The echo must still have its four bytes, as the
  // second row shows.
  write.expect.compareEcho = false;
  Request packet = *ReadRegisters(fc::kReadHoldingRegisters, 0x0001, 1);
  // Accepts a count other than the 2 bytes one register needs, but the data must match the count
  // the reply itself gives: 04 followed by three bytes is Short.
  packet.expect.anyByteCount = true;
  ExpectCauses(kRtuFraming, kUnit11, write,
               {
                   {"any echo of the right length", Crc("11 06 00 09 00 09"), Cause::Ok},
                   {"still not a short one", Crc("11 06 00 09"), Cause::Short},
               });
  ExpectCauses(kRtuFraming, kUnit11, packet,
               {
                   {"any count", Crc("11 03 04 00 01 00 02"), Cause::Ok},
                   {"still exact in length", Crc("11 03 04 00 01 00"), Cause::Short},
               });
}

TEST(ModbusReplyCheck, LongerByteCountIsCutToTheRequest) {
  Request packet = *ReadRegisters(fc::kReadHoldingRegisters, 0x0001, 1);
  // Accepts a count above the 2 bytes asked for and delivers only those 2: of 00 07 00 08 the
  // caller sees 00 07. A smaller count stays BadCount, and a reply with less data than its own
  // count says stays Short.
  packet.expect.longerByteCount = true;
  const std::vector<std::uint8_t> pdu{0x03, 0x04, 0x00, 0x07, 0x00, 0x08};
  // CheckPdu() takes the bare PDU, starting at the function code, with no unit or checksum around
  // it.
  const Verdict longer = CheckPdu(packet, pdu);
  ASSERT_EQ(longer.cause, Cause::Ok);
  EXPECT_EQ(std::vector<std::uint8_t>(longer.data.begin(), longer.data.end()), (std::vector<std::uint8_t>{0x00, 0x07}));
  const std::vector<std::uint8_t> shorter{0x03, 0x01, 0x00};
  EXPECT_EQ(CheckPdu(packet, shorter).cause, Cause::BadCount);
  const std::vector<std::uint8_t> cut{0x03, 0x04, 0x00, 0x07, 0x00};
  EXPECT_EQ(CheckPdu(packet, cut).cause, Cause::Short);
}

TEST(ModbusReplyCheck, MbapChecksTransactionThenUnit) {
  const Request request = *ReadRegisters(fc::kReadHoldingRegisters, 0, 3);
  // The length field counts the unit and the PDU: 9 for 01 03 06 and six data bytes, 3 for the
  // exception. It is right in every row, so each bad frame fails on its identifier alone.
  ExpectCauses(kMbapFraming, {.transaction = 1, .unit = 1}, request,
               {
                   {"three registers", "00 01 00 00 00 09 01 03 06 00 64 00 65 00 66", Cause::Ok},
                   {"another transaction", "00 02 00 00 00 09 01 03 06 00 64 00 65 00 66", Cause::WrongTransaction},
                   {"another unit", "00 01 00 00 00 09 02 03 06 00 64 00 65 00 66", Cause::WrongUnit},
                   {"another protocol", "00 01 00 05 00 09 01 03 06 00 64 00 65 00 66", Cause::BadProtocol},
                   {"exception 02", "00 01 00 00 00 03 01 83 02", Cause::Exception, 0x02},
               });
}

TEST(ModbusReplyCheck, AsciiChecksTheLrc) {
  const Request request = *ReadRegisters(fc::kReadHoldingRegisters, 0, 2);
  // The frames are given as the decoded bytes, without the colon and line end of the ASCII form.
  // The LRC is the negated sum of the bytes before it: they add up to 0xD1, and 0x100 - 0xD1 =
  // 0x2F.
  ExpectCauses(kAsciiFraming, {.unit = 1}, request,
               {
                   {"two registers", "01 03 04 00 64 00 65 2F", Cause::Ok},
                   {"bad lrc", "01 03 04 00 64 00 65 30", Cause::BadLrc},
               });
}

}  // namespace
}  // namespace nx::modbus

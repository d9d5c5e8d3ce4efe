// The frames of an S7 client byte for byte, the checks of the replies against the job they
// answer, the items of a reply taken apart within the bytes that came, and the NetLink framing;
// the direct frames are also decoded by Debian's tshark (skipped where it is not installed).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/netlink_frames.h"
#include "drivers/protocols/s7/s7_messages.h"
#include "tests/support/temp_folder.h"

namespace nx::protocols::s7 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Hex(const char* text) {
  Bytes out;
  for (const char* c = text; *c != '\0';) {
    if (*c == ' ') {
      ++c;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoul(std::string(c, 2), nullptr, 16)));
    c += 2;
  }
  return out;
}

TEST(S7Frames, TheConnectionRequestCarriesTheTsapsOfTheModel) {
  EXPECT_EQ(CpuCalledTsap(3, 0, 2), 0x0302);
  EXPECT_EQ(CpuCalledTsap(3, 1, 3), 0x0323);
  EXPECT_EQ(CpuCalledTsap(1, 7, 31), 0x01FF);
  EXPECT_EQ(ConnectionRequest(1, kCpuCallingTsap, CpuCalledTsap(3, 0, 2)),
            Hex("03 00 00 16 11 E0 00 00 00 01 00 C0 01 09 C1 02 56 58 C2 02 03 02"));
  EXPECT_EQ(ConnectionRequest(1, 0x4D57, 0x4D57),
            Hex("03 00 00 16 11 E0 00 00 00 01 00 C0 01 09 C1 02 4D 57 C2 02 4D 57"));
}

TEST(S7Frames, TheConnectionConfirmIsCheckedAgainstTheRequest) {
  const Bytes confirm = Hex("03 00 00 16 11 D0 00 01 00 0C 00 C0 01 0A C1 02 01 00 C2 02 01 02");
  const ConnectionConfirm good = CheckConnectionConfirm(confirm, 1);
  EXPECT_EQ(good.verdict, TransportVerdict::Good);
  EXPECT_EQ(good.remoteReference, 0x000C);
  EXPECT_EQ(CheckConnectionConfirm(confirm, 2).verdict, TransportVerdict::Malformed) << "another connection's";
  Bytes wrongIndicator = confirm;
  wrongIndicator[4] = 0x10;
  EXPECT_EQ(CheckConnectionConfirm(wrongIndicator, 1).verdict, TransportVerdict::Malformed);
  Bytes cutParameter = Hex("03 00 00 0E 09 D0 00 01 00 0C 00 C0 05 0A");
  EXPECT_EQ(CheckConnectionConfirm(cutParameter, 1).verdict, TransportVerdict::Malformed);
  const ConnectionConfirm refused = CheckConnectionConfirm(Hex("03 00 00 09 04 70 00 01 85"), 1);
  EXPECT_EQ(refused.verdict, TransportVerdict::Refused);
  EXPECT_EQ(refused.cause, 0x85);
}

TEST(S7Frames, TpktLengthsOutsideAConnectionsPacketsAreRefused) {
  EXPECT_EQ(TpktLength(Hex("03 00 00 07")), 7u);
  EXPECT_EQ(TpktLength(Hex("03 00 04 00")), 1024u);
  EXPECT_EQ(TpktLength(Hex("03 00 00 06")), std::nullopt) << "shorter than a data TPDU";
  EXPECT_EQ(TpktLength(Hex("03 00 04 01")), std::nullopt) << "longer than the receive buffer";
  EXPECT_EQ(TpktLength(Hex("02 00 00 16")), std::nullopt);
}

TEST(S7Frames, SetupAsksForAPduOf240) {
  EXPECT_EQ(SetupCommunication(0x0102),
            Hex("03 00 00 19 02 F0 80 32 01 00 00 01 02 00 08 00 00 F0 00 00 01 00 01 00 F0"));
}

constexpr const char* kSetupReply = "03 00 00 1B 02 F0 80 32 03 00 00 00 07 00 08 00 00 00 00 F0 00 00 01 00 01 00 F0";

TEST(S7Frames, RepliesAreCheckedAgainstTheirJob) {
  struct Case {
    const char* name;
    const char* hex;
    std::uint16_t reference;
    std::uint8_t function;
    std::size_t items;
    ReplyVerdict verdict;
  };
  const Case kCases[] = {
      {"setup", kSetupReply, 7, kFunctionSetup, 0, ReplyVerdict::Good},
      {"stale reference", kSetupReply, 8, kFunctionSetup, 0, ReplyVerdict::Ignore},
      {"later reference", kSetupReply, 6, kFunctionSetup, 0, ReplyVerdict::LaterReference},
      {"not the last unit", "03 00 00 1B 02 F0 00 32 03 00 00 00 07 00 08 00 00 00 00 F0 00 00 01 00 01 00 F0", 7,
       kFunctionSetup, 0, ReplyVerdict::Ignore},
      {"setup refused", "03 00 00 13 02 F0 80 32 03 00 00 00 07 00 00 00 00 81 04", 7, kFunctionSetup, 0,
       ReplyVerdict::ProtocolError},
      {"read of one", "03 00 00 1A 02 F0 80 32 03 00 00 00 09 00 02 00 05 00 00 04 01 FF 04 00 08 2A", 9, kFunctionRead,
       1, ReplyVerdict::Good},
      {"read of another count", "03 00 00 1A 02 F0 80 32 03 00 00 00 09 00 02 00 05 00 00 04 01 FF 04 00 08 2A", 9,
       kFunctionRead, 2, ReplyVerdict::Malformed},
      {"write answered as read", "03 00 00 16 02 F0 80 32 03 00 00 00 09 00 02 00 01 00 00 04 01 FF", 9, kFunctionWrite,
       1, ReplyVerdict::Malformed},
      {"data length past the packet", "03 00 00 1A 02 F0 80 32 03 00 00 00 09 00 02 00 09 00 00 04 01 FF 04 00 08 2A",
       9, kFunctionRead, 1, ReplyVerdict::Malformed},
      {"class 0x85", "03 00 00 13 02 F0 80 32 03 00 00 00 09 00 00 00 00 85 00", 9, kFunctionRead, 1,
       ReplyVerdict::ProtocolError},
      {"error TPDU", "03 00 00 09 04 70 00 01 02", 9, kFunctionRead, 1, ReplyVerdict::Refused},
      {"TPKT length is not the packet's",
       "03 00 00 1C 02 F0 80 32 03 00 00 00 07 00 08 00 00 00 00 F0 00 00 01 00 01 00 F0", 7, kFunctionSetup, 0,
       ReplyVerdict::Malformed},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CheckJobReply(Hex(c.hex), 1, c.reference, c.function, c.items).verdict, c.verdict) << c.name;
  }
  const JobReply refused =
      CheckJobReply(Hex("03 00 00 13 02 F0 80 32 03 00 00 00 09 00 00 00 00 85 00"), 1, 9, kFunctionRead, 1);
  EXPECT_EQ(refused.errorClass, 0x85);
}

TEST(S7Frames, ReadVarAndWriteVarJobsCarryTheirItems) {
  // DB5,DBW10 in a 32-byte block from byte 0.
  const ItemAddress block{.transportSize = kAddressByte, .count = 32, .dataBlock = 5, .area = 0x84, .address = 0};
  EXPECT_EQ(ReadVarJob(3, std::span(&block, 1)),
            Hex("03 00 00 1F 02 F0 80 32 01 00 00 00 03 00 0E 00 00 04 01 12 0A 10 02 00 20 00 05 84 00 00 00"));
  // M10.3 as Boolean, and C5 of an S7-300.
  const WriteItem items[] = {
      {.address = {.transportSize = kAddressBit, .count = 1, .area = 0x83, .address = 10 * 8 + 3},
       .dataTransportSize = kDataBit,
       .lengthField = 1,
       .value = {0x01}},
      {.address = {.transportSize = 0x1C, .count = 1, .area = 0x1C, .address = 5},
       .dataTransportSize = kDataOctets,
       .lengthField = 2,
       .value = {0x01, 0x23}},
  };
  EXPECT_EQ(WriteVarJob(4, items), Hex("03 00 00 37 02 F0 80 32 01 00 00 00 04 00 1A 00 0C 05 02"
                                       " 12 0A 10 01 00 01 00 00 83 00 00 53"
                                       " 12 0A 10 1C 00 01 00 00 1C 00 00 05"
                                       " 00 03 00 01 01 00"
                                       " 00 09 00 02 01 23"));
}

TEST(S7Frames, ReplyItemsAreTakenApartWithinTheBytesThatCame) {
  // The second of three fails with 0x0A and carries no data; the third is still read.
  const Bytes threeItems = Hex("FF 04 00 10 12 34 0A 00 00 00 FF 04 00 08 07");
  const std::vector<ItemResult> three = ReadItems(threeItems, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].outcome, ItemOutcome::Good);
  EXPECT_EQ(Bytes(three[0].value.begin(), three[0].value.end()), Hex("12 34"));
  EXPECT_EQ(three[1].outcome, ItemOutcome::AccessError);
  EXPECT_EQ(three[1].returnCode, 0x0A);
  EXPECT_EQ(three[2].outcome, ItemOutcome::Good);
  EXPECT_EQ(Bytes(three[2].value.begin(), three[2].value.end()), Hex("07"));
  // An odd value has a fill byte before the next item; octet strings count bytes.
  const Bytes oddItems = Hex("FF 04 00 08 01 00 FF 09 00 02 01 23");
  const std::vector<ItemResult> odd = ReadItems(oddItems, 2);
  EXPECT_EQ(Bytes(odd[1].value.begin(), odd[1].value.end()), Hex("01 23"));
  // An item that claims more than came fails with every item after it.
  const Bytes cutItems = Hex("FF 04 00 08 01 00 FF 04 01 00 12");
  const std::vector<ItemResult> cut = ReadItems(cutItems, 3);
  EXPECT_EQ(cut[0].outcome, ItemOutcome::Good);
  EXPECT_EQ(cut[1].outcome, ItemOutcome::FrameError);
  EXPECT_EQ(cut[2].outcome, ItemOutcome::FrameError);
  const Bytes noSize = Hex("FF 00 00 00");
  EXPECT_EQ(ReadItems(noSize, 1)[0].outcome, ItemOutcome::AccessError) << "transport size 0";
  const Bytes writeCodes = Hex("FF 05");
  const std::vector<ItemResult> writes = WriteResults(writeCodes, 3);
  EXPECT_EQ(writes[0].outcome, ItemOutcome::Good);
  EXPECT_EQ(writes[1].outcome, ItemOutcome::AccessError);
  EXPECT_EQ(writes[1].returnCode, 0x05);
  EXPECT_EQ(writes[2].outcome, ItemOutcome::FrameError);
}

TEST(S7Frames, NetLinkFramesAndReplies) {
  const NetLinkItem block = *NetLinkItemOf(MemoryClass::DataBlock, 10, 0x0104, 4);
  EXPECT_EQ(NetLinkJob(block, 7, 2, false), Hex("03 FF 08 07 00 00 31 00 02 01 0A 00 04 04 05 01"));
  const NetLinkItem outputs = *NetLinkItemOf(MemoryClass::Outputs, 0, 3, 1);
  const Bytes value{0x55};
  EXPECT_EQ(NetLinkJob(outputs, 8, 2, true, value), Hex("03 FF 09 08 00 00 34 00 02 01 03 00 00 01 05 02 55"));
  EXPECT_EQ(NetLinkJob(*NetLinkItemOf(MemoryClass::Timer, 0, 5, 1), 9, 2, false),
            Hex("03 FF 08 09 00 00 36 00 02 00 05 00 00 01 06 01"));
  EXPECT_EQ(NetLinkItemOf(MemoryClass::PeripheralInputs, 0, 0, 1), std::nullopt);
  EXPECT_EQ(NetLinkRelease(3, 2), Hex("03 FF 08 03 00 00 3F 00 02 00 00 00 00 00 00 00"));

  const Bytes reply = Hex("03 FF 0C 07 31 00 00 00 00 00 00 00 00 00 00 00 11 22 33 44");
  const NetLinkReply good = CheckNetLinkReply(reply, 7, NetLinkFunction::DataBlock, false);
  EXPECT_EQ(good.verdict, NetLinkVerdict::Good);
  EXPECT_EQ(Bytes(good.data.begin(), good.data.end()), Hex("11 22 33 44"));
  EXPECT_EQ(CheckNetLinkReply(reply, 8, NetLinkFunction::DataBlock, false).verdict, NetLinkVerdict::Ignore);
  EXPECT_EQ(CheckNetLinkReply(reply, 6, NetLinkFunction::DataBlock, false).verdict, NetLinkVerdict::Malformed);
  EXPECT_EQ(CheckNetLinkReply(reply, 7, NetLinkFunction::Flags, false).verdict, NetLinkVerdict::Malformed);
  EXPECT_EQ(CheckNetLinkReply(reply, 7, NetLinkFunction::DataBlock, true).verdict, NetLinkVerdict::Malformed);
  const NetLinkReply error =
      CheckNetLinkReply(Hex("03 FF 08 07 31 0A 00 00 00 00 00 00 00 00 00 00"), 7, NetLinkFunction::DataBlock, false);
  EXPECT_EQ(error.verdict, NetLinkVerdict::Error);
  EXPECT_EQ(error.errorCode, 0x0A);
  EXPECT_EQ(CheckNetLinkReply(Hex("03 FF 08 07 31 00 00"), 7, NetLinkFunction::DataBlock, false).verdict,
            NetLinkVerdict::Malformed);
}

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

// Frames as text2pcap reads them: each a direction, a time and its bytes.
std::string Text2pcap(const std::vector<std::pair<char, Bytes>>& frames) {
  std::string text;
  int second = 0;
  for (const auto& [direction, bytes] : frames) {
    char line[64];
    std::snprintf(line, sizeof line, "%c 00:00:%02d.000000\n000000", direction, ++second);
    text += line;
    for (const std::uint8_t b : bytes) {
      std::snprintf(line, sizeof line, " %02x", b);
      text += line;
    }
    text += "\n";
  }
  return text;
}

TEST(S7Frames, TsharkDecodesTheFramesWithNoMalformedField) {
  if (system("command -v tshark >/dev/null 2>&1 && command -v text2pcap >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tshark is not installed";
  }
  const ItemAddress read{.transportSize = kAddressByte, .count = 32, .dataBlock = 5, .area = 0x84, .address = 0};
  const WriteItem write{.address = {.transportSize = kAddressBit, .count = 1, .area = 0x83, .address = 0x53},
                        .dataTransportSize = kDataBit,
                        .lengthField = 1,
                        .value = {0x01}};
  TempFolder folder;
  folder.WriteAll("frames.txt", Text2pcap({{'I', ConnectionRequest(1, kCpuCallingTsap, CpuCalledTsap(3, 0, 2))},
                                           {'I', SetupCommunication(1)},
                                           {'O', Hex(kSetupReply)},
                                           {'I', ReadVarJob(2, std::span(&read, 1))},
                                           {'I', WriteVarJob(3, std::span(&write, 1))}}));
  const std::string text = folder.Os("frames.txt").string();
  const std::string capture = folder.Os("frames.pcapng").string();
  ASSERT_EQ(
      system(
          ("text2pcap -q -D -t '%H:%M:%S.%f' -T 50000,102 '" + text + "' '" + capture + "' >/dev/null 2>&1").c_str()),
      0);
  const std::string decoded = Output(
      "tshark -r '" + capture +
      "' -Y 'cotp' -T fields -e cotp.type -e s7comm.param.func -e s7comm.param.pdu_length -e "
      "s7comm.param.item.db -e s7comm.param.item.address.byte -e s7comm.param.item.address.bit -e _ws.malformed");
  EXPECT_EQ(decoded,
            "0x0e\t\t\t\t\t\t\n"
            "0x0f\t0xf0\t240\t\t\t\t\n"
            "0x0f\t0xf0\t240\t\t\t\t\n"
            "0x0f\t0x04\t\t5\t0\t0\t\n"
            "0x0f\t0x05\t\t0\t10\t3\t\n");
}

}  // namespace
}  // namespace nx::protocols::s7

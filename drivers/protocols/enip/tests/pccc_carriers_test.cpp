#include "drivers/protocols/enip/pccc_carriers.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::enip {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kCommand{0x0F, 0x00, 0x12, 0x34, 0xA2, 0x02, 0x07, 0x89, 0x00, 0x00};

TEST(PcccCarriers, RequestPayloadsCarryTheirHeads) {
  struct Case {
    PcccRoute route;
    Bytes head;
  } cases[] = {
      {{PcccCarrier::DhPlus, 0x0105}, {0, 0, 0x05, 0x01, 0, 0, 0, 0}},
      {{PcccCarrier::ControlNet}, {0x4B, 2, 0x20, 0x67, 0x24, 0x01, 3, 0, 0}},
      {{PcccCarrier::EtherNetIp, 0, 0x1234, 0xA1B2C3D4},
       {0x4B, 2, 0x20, 0x67, 0x24, 0x01, 7, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1}},
      {{PcccCarrier::Eni}, {}},
  };
  for (const Case& c : cases) {
    Bytes want = c.head;
    want.insert(want.end(), kCommand.begin(), kCommand.end());
    EXPECT_EQ(BuildPcccPayload(c.route, kCommand), want);
    EXPECT_EQ(PcccPayloadHeadBytes(c.route.carrier), c.head.size());
  }
}

TEST(PcccCarriers, EniFrameHoldsTheAddressTextAndTheCommand) {
  const Bytes frame = BuildEniPcccFrame(0x11223344, "192.168.1.20", kCommand);
  const std::size_t a = 12;
  ASSERT_EQ(frame.size(), 24 + 16 + a + kCommand.size());
  EXPECT_EQ(frame[0], 0x6F);
  EXPECT_EQ(frame[2] | (frame[3] << 8), 16 + a + kCommand.size());
  EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 8), (Bytes{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(Bytes(frame.begin() + 8, frame.begin() + 30), Bytes(22, 0));  // status to time-out
  EXPECT_EQ(Bytes(frame.begin() + 30, frame.begin() + 36), (Bytes{2, 0, 0x85, 0, static_cast<std::uint8_t>(a), 0}));
  EXPECT_EQ(std::string(frame.begin() + 36, frame.begin() + 36 + a), "192.168.1.20");
  EXPECT_EQ(Bytes(frame.begin() + 36 + a, frame.begin() + 40 + a), (Bytes{0x91, 0, 10, 0}));
  EXPECT_EQ(Bytes(frame.begin() + 40 + a, frame.end()), kCommand);
  // The address text stops at 16 characters; an empty command still makes a frame.
  EXPECT_EQ(BuildEniPcccFrame(1, "1234567890123456789", {}).size(), 24u + 16 + 16);
  const Bytes small = BuildEniPcccFrame(1, "10.0.0.1", kCommand);
  const CarrierReply reply = LocatePcccReply({PcccCarrier::Eni}, small);
  ASSERT_EQ(reply.fault, CarrierFault::Ok);
  EXPECT_EQ(Bytes(reply.pccc.begin(), reply.pccc.end()), kCommand);
}

TEST(PcccCarriers, RepliesAreFoundBehindTheirCarrier) {
  const Bytes pccc{0x4F, 0x00, 0x12, 0x34, 0xAA, 0xBB};
  const auto with = [&](Bytes head) {
    head.insert(head.end(), pccc.begin(), pccc.end());
    return head;
  };
  const PcccRoute dhPlus{PcccCarrier::DhPlus, 9};
  const PcccRoute controlNet{PcccCarrier::ControlNet};
  const PcccRoute eip{PcccCarrier::EtherNetIp, 0, 0x1234, 0x01020304};
  struct Case {
    PcccRoute route;
    Bytes data;  // behind the sequence count
    CarrierFault fault;
    std::uint8_t general = 0;
  } cases[] = {
      {dhPlus, with({0, 0, 0, 0, 0, 0, 9, 0}), CarrierFault::Ok},
      {dhPlus, with({0, 0, 0, 0, 0, 0, 8, 0}), CarrierFault::NodeMismatch},
      {dhPlus, {0, 0, 0, 0, 0, 0, 9}, CarrierFault::Short},
      {controlNet, with({0xCB, 0, 0, 0, 3, 0, 0}), CarrierFault::Ok},
      {controlNet, with({0xCB, 0, 0x1E, 0, 3, 0, 0}), CarrierFault::Ok, 0x1E},
      {controlNet, with({0xCB, 0, 0x08, 1, 0x22, 0x11, 0}), CarrierFault::CipStatus, 0x08},
      {controlNet, {0xCB, 0, 0}, CarrierFault::Short},
      {eip, with({0xCB, 0, 0, 0, 7, 0x34, 0x12, 4, 3, 2, 1}), CarrierFault::Ok},
      {eip, with({0xCB, 0, 0, 0, 7, 0x35, 0x12, 4, 3, 2, 1}), CarrierFault::VendorMismatch},
      {eip, with({0xCB, 0, 0, 0, 7, 0x34, 0x12, 4, 3, 2, 9}), CarrierFault::SerialMismatch},
      {eip, with({0xCB, 0, 0x05, 0, 7, 0x34, 0x12, 4, 3, 2, 1}), CarrierFault::CipStatus, 0x05},
  };
  for (const Case& c : cases) {
    const CarrierReply reply = LocatePcccReply(c.route, c.data);
    EXPECT_EQ(reply.fault, c.fault) << static_cast<int>(c.route.carrier) << " " << c.data.size();
    EXPECT_EQ(reply.generalStatus, c.general);
    if (c.fault == CarrierFault::Ok) {
      EXPECT_EQ(Bytes(reply.pccc.begin(), reply.pccc.end()), pccc);
    }
  }
  EXPECT_EQ(LocatePcccReply(controlNet, with({0xCB, 0, 0x08, 1, 0x22, 0x11, 0})).extendedStatus, 0x1122);
}

TEST(PcccCarriers, EniRepliesNeedTheirFrameAndItem) {
  Bytes frame = BuildEniPcccFrame(7, "10.0.0.1", kCommand);
  Bytes refused = frame;
  refused[8] = 0x65;
  EXPECT_EQ(LocateEniPcccReply(refused).fault, CarrierFault::Encapsulation);
  Bytes other = frame;
  other[0] = 0x70;
  EXPECT_EQ(LocateEniPcccReply(other).fault, CarrierFault::Frame);
  Bytes noItem = frame;
  noItem[36 + 8] = 0x92;
  EXPECT_EQ(LocateEniPcccReply(noItem).fault, CarrierFault::Frame);
  frame.pop_back();
  EXPECT_EQ(LocateEniPcccReply(frame).fault, CarrierFault::Short);
}

}  // namespace
}  // namespace nx::enip

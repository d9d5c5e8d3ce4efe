// The BVLL, NPDU and APDU headers of BACnet/IP datagrams, read from golden frames and written
// for the frames a client sends.
#include "drivers/protocols/bacnet/datagrams.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace nx::bacnet {
namespace {

using nx::test::Hex;
using nx::test::ToHex;

// Golden frames written as hex run through DecodeDatagram, and frames built by the writing
// functions are compared as hex text. Decoded puts the octets into a buffer of the caller because
// the service data in the result is a view into them; `keep` must therefore stay alive and
// unchanged while `out` is read. Writing has a fixed order: BeginBvll, NPDU, APDU header, service
// parameters, then FinishBvll.
DatagramResult Decoded(const std::string& hex, Datagram& out, Bytes& keep) {
  keep = Hex(hex);
  return DecodeDatagram(keep, out);
}

TEST(BacnetDatagrams, ReadsEachForm) {
  Bytes bytes;
  Datagram d;
  // A unicast Complex-ACK of a ReadProperty.
  ASSERT_EQ(Decoded("81 0A 00 0E 01 00 30 05 0C 0C 00 00 00 01", d, bytes), DatagramResult::Ok);
  EXPECT_EQ(d.function, BvllFunction::OriginalUnicastNpdu);
  // The length field counts the whole datagram, its own four-octet header included: 00 0E is 14.
  EXPECT_EQ(d.length, 14);
  ASSERT_TRUE(d.apdu);
  EXPECT_EQ(d.apdu->type, PduType::ComplexAck);
  EXPECT_EQ(d.apdu->invokeId, 5);
  EXPECT_EQ(d.apdu->serviceChoice, 12);
  EXPECT_EQ(ToHex(d.apdu->data), "0C 00 00 00 01");

  // A Forwarded-NPDU carries the original source; its I-Am comes from a routed device.
  ASSERT_EQ(
      Decoded("81 04 00 1F C0 A8 01 0A BA C0 01 08 00 05 06 C0 A8 02 14 BA C0 10 00 C4 02 00 04 D2 22 05 C4 91 00", d,
              bytes),
      DatagramResult::Ok);
  // Two addresses are in play. The six octets after the BVLL header are the original source;
  // control octet 08 then announces a source in the NPDU: network 00 05, length 06 and the MAC.
  EXPECT_EQ(d.originalSource, MakeBipAddress(0xC0A8010A, 0xBAC0));
  ASSERT_TRUE(d.npdu && d.npdu->source);
  EXPECT_EQ(FormatAddress(*d.npdu->source), "0005:C0A80214BAC0");
  EXPECT_EQ(d.apdu->type, PduType::UnconfirmedRequest);
  EXPECT_EQ(d.apdu->serviceChoice, 0);

  // A segmented Complex-ACK, more to follow, sequence 3, window 4.
  ASSERT_EQ(Decoded("81 0A 00 0D 01 00 3C 07 03 04 0E 1E 09", d, bytes), DatagramResult::Ok);
  // 3C is type 3 with the segmented bit 08 and the more-follows bit 04. Sequence number and window
  // then stand before the service choice: 03 04 0E.
  EXPECT_TRUE(d.apdu->segmented);
  EXPECT_TRUE(d.apdu->moreFollows);
  EXPECT_EQ(d.apdu->sequenceNumber, 3);
  EXPECT_EQ(d.apdu->window, 4);
  EXPECT_EQ(d.apdu->serviceChoice, 14);

  // A confirmed COV notification a device sends, a Segment-ACK, Reject and Abort.
  ASSERT_EQ(Decoded("81 0A 00 0C 01 04 00 05 09 01 09 07", d, bytes), DatagramResult::Ok);
  EXPECT_EQ(d.apdu->maxApduCode, 5);
  EXPECT_EQ(d.apdu->invokeId, 9);
  EXPECT_EQ(d.apdu->serviceChoice, 1);
  ASSERT_EQ(Decoded("81 0A 00 0A 01 00 43 07 02 04", d, bytes), DatagramResult::Ok);
  // 43 is type 4 with 02 for negative and 01 for sent by the server. In the Abort below, 71
  // carries the same server bit.
  EXPECT_TRUE(d.apdu->negative);
  EXPECT_TRUE(d.apdu->fromServer);
  ASSERT_EQ(Decoded("81 0A 00 09 01 00 60 07 09", d, bytes), DatagramResult::Ok);
  EXPECT_EQ(d.apdu->reason, 9);
  ASSERT_EQ(Decoded("81 0A 00 09 01 00 71 07 04", d, bytes), DatagramResult::Ok);
  EXPECT_TRUE(d.apdu->fromServer);

  // A BVLC-Result holds only its code.
  ASSERT_EQ(Decoded("81 00 00 06 00 30", d, bytes), DatagramResult::Ok);
  EXPECT_EQ(d.resultCode, 0x30);
  // The Datagram is reused from the frames above, which had an NPDU, so this also shows that
  // decoding drops the earlier contents.
  EXPECT_FALSE(d.npdu);
}

TEST(BacnetDatagrams, RefusesWhatAClientDoesNotTake) {
  struct Case {
    const char* name;
    const char* hex;
    DatagramResult want;
  };
  // Short covers cuts in every layer. In the vendor's message, type 90 calls for a two-octet
  // vendor identifier and only 01 follows, so it is Short and not NetworkMessage. In the segmented
  // ACK, 38 sets the segmented bit, so 03 is the sequence number and the window is missing.
  const Case cases[] = {
      {"not BACnet/IP", "82 0A 00 06 01 00", DatagramResult::NotBacnetIp},
      {"Read-Broadcast-Distribution-Table", "81 02 00 04", DatagramResult::UnknownFunction},
      {"I-Am-Router-To-Network", "81 0B 00 09 01 80 01 00 05", DatagramResult::NetworkMessage},
      {"a vendor's network message cut off", "81 0B 00 09 01 80 90 01", DatagramResult::Short},
      {"a header that ends early", "81 0A 00", DatagramResult::Short},
      {"a destination cut off", "81 0A 00 08 01 20 00 05 06 C0", DatagramResult::Short},
      {"a Complex-ACK without its service", "81 0A 00 08 01 00 30 05", DatagramResult::Short},
      {"a segmented ACK without its window", "81 0A 00 09 01 00 38 05 03", DatagramResult::Short},
      {"a result without its code", "81 00 00 05 00", DatagramResult::Short},
      {"APDU type 8", "81 0A 00 08 01 00 80 05", DatagramResult::BadApdu},
      {"nothing", "", DatagramResult::Short},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case, so no result can depend on the case before it.
    Bytes bytes;
    Datagram d;
    EXPECT_EQ(Decoded(c.hex, d, bytes), c.want) << c.name;
  }
}

TEST(BacnetDatagrams, WritesTheFramesAClientSends) {
  Bytes frame;
  BeginBvll(frame, BvllFunction::OriginalUnicastNpdu);
  WriteNpdu(frame, std::nullopt, true);
  // `type` is left at its default, which is written as type 0, a confirmed request. The octet 02
  // in the result is that type plus the segmented-response-accepted bit.
  Apdu request;
  request.maxApduCode = 5;
  request.segmentedResponseAccepted = true;
  request.invokeId = 1;
  request.serviceChoice = 12;
  WriteApduHeader(frame, request);
  const Bytes parameters = Hex("0C 02 00 04 D2 19 55");
  frame.insert(frame.end(), parameters.begin(), parameters.end());
  // Must come last, as the length is known only once the parameters are appended: 17 octets,
  // written as 00 11.
  FinishBvll(frame);
  EXPECT_EQ(ToHex(frame), "81 0A 00 11 01 04 02 05 01 0C 0C 02 00 04 D2 19 55");

  // A routed device gets its network and MAC; a broadcast on a network has DLEN 0.
  Bytes routed;
  // Control octet 20 announces the destination: network 00 05, MAC length 06, the MAC, and the hop
  // count FF at the end.
  WriteNpdu(routed, NetworkAddress{5, Hex("C0 A8 02 14 BA C0")}, false);
  EXPECT_EQ(ToHex(routed), "01 20 00 05 06 C0 A8 02 14 BA C0 FF");
  Bytes broadcast;
  WriteNpdu(broadcast, NetworkAddress{kGlobalBroadcastNetwork, {}}, false);
  EXPECT_EQ(ToHex(broadcast), "01 20 FF FF 00 FF");

  Bytes segmentAck;
  Apdu ack;
  ack.type = PduType::SegmentAck;
  // `fromServer` stays unset, so the first octet is 42, where the device's Segment-ACK above had
  // 43.
  ack.negative = true;
  ack.invokeId = 7;
  ack.sequenceNumber = 3;
  ack.window = 4;
  WriteApduHeader(segmentAck, ack);
  EXPECT_EQ(ToHex(segmentAck), "42 07 03 04");
  Bytes abort;
  Apdu stop;
  stop.type = PduType::Abort;
  stop.invokeId = 9;
  stop.reason = 4;
  WriteApduHeader(abort, stop);
  EXPECT_EQ(ToHex(abort), "70 09 04");
  // This call returns a complete frame, length included; the 60 passed in is the closing 00 3C.
  EXPECT_EQ(ToHex(RegisterForeignDevice(60)), "81 05 00 06 00 3C");

  // What is written reads back.
  Datagram d;
  ASSERT_EQ(DecodeDatagram(frame, d), DatagramResult::Ok);
  EXPECT_TRUE(d.npdu->expectingReply);
  EXPECT_TRUE(d.apdu->segmentedResponseAccepted);
  EXPECT_EQ(ToHex(d.apdu->data), "0C 02 00 04 D2 19 55");
  // The network number is padded to four hex digits, so 1 becomes 0001.
  EXPECT_EQ(FormatAddress({1, Hex("C0 A8 01 0A BA C0")}), "0001:C0A8010ABAC0");
}

}  // namespace
}  // namespace nx::bacnet

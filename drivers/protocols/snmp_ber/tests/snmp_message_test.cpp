// The discovery's message codec: the request's octets, the request-ID counter, long length
// forms, and which replies are taken.
#include "drivers/protocols/snmp_ber/snmp_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/snmp_ber/ber.h"

namespace nx::snmp {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::uint32_t kRoot[] = {1, 3};

Bytes EncodeDiscoveryRequest(int version, std::u16string_view community) {
  CSnmpMessage request(kGetNextRequest);
  request.SetVersion(version);
  request.SetCommunity(community);
  EXPECT_TRUE(request.AddNull(kRoot));
  const auto octets = request.Encode();
  return {octets.begin(), octets.end()};
}

// A GetResponse with `requestId` (one octet) and one binding 1.3.6.1.2.1.1.1.0 = "ok".
Bytes Reply(std::uint8_t requestId, std::uint8_t version = 1) {
  return {0x30, 0x2A, 0x02,      0x01, version, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA2, 0x1D,
          0x02, 0x01, requestId, 0x02, 0x01,    0x00, 0x02, 0x01, 0x00, 0x30, 0x12, 0x30, 0x10, 0x06, 0x08,
          0x2B, 0x06, 0x01,      0x02, 0x01,    0x01, 0x01, 0x00, 0x04, 0x04, 'o',  'k',  '!',  '!'};
}

TEST(SnmpMessage, TheDiscoveryRequestIsTwentySixOctetsPlusCommunityAndId) {
  SetRequestIdCounter(1);
  const Bytes request = EncodeDiscoveryRequest(1, u"public");
  // The first request after the start carries 2.
  EXPECT_EQ(request,
            (Bytes{0x30, 0x1F, 0x02, 0x01, 0x01, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA1, 0x12, 0x02, 0x01,
                   0x02, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x07, 0x30, 0x05, 0x06, 0x01, 0x2B, 0x05, 0x00}));
  EXPECT_EQ(request.size(), 26u + 6 + 1);
  const Bytes v1 = EncodeDiscoveryRequest(0, u"public");
  EXPECT_EQ(v1[4], 0x00);
  EXPECT_EQ(v1[17], 0x03) << "the next ID";
}

TEST(SnmpMessage, RequestIdsStepByOneAndWrapToOne) {
  const struct {
    std::uint32_t counter;
    std::uint32_t next;
    Bytes idElement;
  } kCases[] = {
      {126, 127, {0x02, 0x01, 0x7F}},
      {127, 128, {0x02, 0x02, 0x00, 0x80}},
      {0x7FFFFFFE, 0x7FFFFFFF, {0x02, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}},
      {0x7FFFFFFF, 1, {0x02, 0x01, 0x01}},
  };
  for (const auto& c : kCases) {
    SetRequestIdCounter(c.counter);
    CSnmpMessage request(kGetNextRequest);
    request.SetCommunity(u"public");
    ASSERT_TRUE(request.AddNull(kRoot));
    const auto octets = request.Encode();
    EXPECT_EQ(request.RequestId(), c.next);
    ASSERT_GT(octets.size(), 15 + c.idElement.size());
    EXPECT_EQ(Bytes(octets.begin() + 15, octets.begin() + 15 + static_cast<long>(c.idElement.size())), c.idElement)
        << c.counter;
  }
  SetRequestIdCounter(10);
  EXPECT_EQ(NextRequestId(), 11u);
  EXPECT_EQ(NextRequestId(), 12u);
}

TEST(SnmpMessage, ACommunityOf200CharactersGivesLongLengths) {
  const Bytes request = EncodeDiscoveryRequest(1, std::u16string(200, u'c'));
  ASSERT_GE(request.size(), 8u);
  EXPECT_EQ(request[0], 0x30);
  EXPECT_EQ(request[1], 0x81);
  EXPECT_EQ(request[2], request.size() - 3);
  EXPECT_EQ((Bytes{request[6], request[7], request[8]}), (Bytes{0x04, 0x81, 200})) << "the community's length";
  CSnmpMessage back(request.data(), request.size());
  ASSERT_TRUE(back.Decode());
  EXPECT_EQ(back.Community(), Bytes(200, 'c'));
}

TEST(SnmpMessage, EveryValueTypeRoundTrips) {
  CSnmpMessage request(0xA3);
  request.SetCommunity(u"private");
  const std::uint32_t name[] = {1, 3, 6, 1, 4, 1, 99, 7};
  const std::uint8_t address[4] = {10, 0, 0, 5};
  const std::uint8_t text[] = {'h', 'i'};
  const std::uint32_t oid[] = {1, 3, 6, 1, 4, 1, 318};
  ASSERT_TRUE(request.AddNull(name));
  ASSERT_TRUE(request.AddInteger(name, 300));
  ASSERT_TRUE(request.AddBoolean(name, true));
  ASSERT_TRUE(request.AddOctetString(name, text));
  ASSERT_TRUE(request.AddObjectId(name, oid));
  ASSERT_TRUE(request.AddIpAddress(name, address));
  ASSERT_TRUE(request.AddCounter32(name, 0xFFFFFFFF));
  ASSERT_TRUE(request.AddGauge32(name, 7));
  ASSERT_TRUE(request.AddTimeTicks(name, 12345));
  ASSERT_TRUE(request.AddCounter64(name, 0x100000000));
  const auto octets = request.Encode();
  CSnmpMessage reply(octets.data(), octets.size());
  ASSERT_TRUE(reply.Decode());
  EXPECT_EQ(reply.PduType(), 0xA3);
  EXPECT_EQ(reply.RequestId(), request.RequestId());
  const auto& b = reply.Bindings();
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b[0].name, std::vector<std::uint32_t>(std::begin(name), std::end(name)));
  EXPECT_EQ(b[0].type, ber::kNull);
  EXPECT_EQ(b[1].number, 300u);
  EXPECT_EQ(b[2].number, 1u);
  EXPECT_EQ(b[3].octets, (Bytes{'h', 'i'}));
  EXPECT_EQ(b[4].objectId, (std::vector<std::uint32_t>{43, 6, 1, 4, 1, 318})) << "a value's first octet is one arc";
  EXPECT_EQ(b[5].number, 0x0500000Au) << "wire order, the first octet low";
  EXPECT_EQ(b[6].number, 0xFFFFFFFFu);
  EXPECT_EQ(b[7].type, ber::kGauge32);
  EXPECT_EQ(b[8].number, 12345u);
  EXPECT_EQ(b[9].type, ber::kCounter64);
  EXPECT_EQ(b[9].number, 0x100000000u);
}

TEST(SnmpMessage, OwnRequestIdsPreEncodedValuesAndSignedIntegers) {
  const std::uint32_t name[] = {1, 3, 6, 1, 2, 1, 1, 4, 0};
  const struct {
    std::uint32_t id;
    Bytes idElement;
  } kIds[] = {{0, {0x02, 0x01, 0x00}}, {127, {0x02, 0x01, 0x7F}}, {128, {0x02, 0x02, 0x00, 0x80}}};
  for (const auto& c : kIds) {
    CSnmpMessage request(kSetRequest);
    request.SetCommunity(u"fifteen-charact");
    const Bytes value = {0x02, 0x03, 0x00, 0x9C, 0x40};
    ASSERT_TRUE(request.AddElement(name, value));
    const auto octets = request.Encode(c.id);
    ASSERT_FALSE(octets.empty());
    const Bytes message(octets.begin(), octets.end());
    EXPECT_EQ(Bytes(message.begin() + 5, message.begin() + 7), (Bytes{0x04, 0x0F})) << "a 17-octet community";
    EXPECT_EQ(Bytes(message.begin() + 24, message.begin() + 24 + static_cast<long>(c.idElement.size())), c.idElement);
    EXPECT_EQ(Bytes(message.end() - 5, message.end()), value) << "written as given";
    CSnmpMessage back(message.data(), message.size());
    ASSERT_TRUE(back.Decode());
    EXPECT_EQ(back.RequestId(), c.id);
    EXPECT_EQ(back.Bindings().at(0).integer, 40000);
  }
  CSnmpMessage refused(kSetRequest);
  EXPECT_FALSE(refused.AddElement(name, Bytes{0x02, 0x05, 0x01})) << "an element cut short";
  EXPECT_FALSE(refused.AddElement(name, Bytes{0x02, 0x01, 0x01, 0x00})) << "octets behind the element";

  CSnmpMessage negative(kSetRequest);
  ASSERT_TRUE(negative.AddInteger(name, -1));
  const auto octets = negative.Encode(1);
  CSnmpMessage read(octets.data(), octets.size());
  ASSERT_TRUE(read.Decode());
  EXPECT_EQ(read.Bindings().at(0).integer, -1);
  EXPECT_EQ(read.Bindings().at(0).number, 0xFFu) << "the unsigned reading stays as it was";
}

TEST(SnmpMessage, ALargerCapacityHoldsALongReply) {
  CSnmpMessage big(kGetResponse);
  const std::uint32_t name[] = {1, 3, 6, 1, 2, 1, 1, 1, 0};
  const Bytes text(3000, 'x');
  ASSERT_TRUE(big.AddOctetString(name, text));
  EXPECT_TRUE(big.Encode(5).empty()) << "past the discovery's capacity";
  std::vector<std::uint8_t> message;
  {
    CSnmpMessage encoder(nullptr, 0, 4096);
    ASSERT_TRUE(encoder.AddOctetString(name, text));
    const auto octets = encoder.Encode(5);
    message.assign(octets.begin(), octets.end());
  }
  ASSERT_GT(message.size(), 3000u);
  CSnmpMessage narrow(message.data(), message.size());
  EXPECT_FALSE(narrow.Decode());
  CSnmpMessage reply(message.data(), message.size(), 4096);
  ASSERT_TRUE(reply.Decode());
  EXPECT_EQ(reply.Bindings().at(0).octets, text);
}

TEST(SnmpMessage, AVersionOneTrapIsReadWithItsHead) {
  // enterprise 1.3.6.1.4.1.318, agent 10.0.0.5, generic 6, specific 3, time-stamp 0x1234, one
  // binding 1.3.6.1.4.1.318.2.3.3.0 = "hot".
  const Bytes trap = {0x30, 0x3C, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA4, 0x2F, 0x06,
                      0x07, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x3E, 0x40, 0x04, 0x0A, 0x00, 0x00, 0x05, 0x02, 0x01,
                      0x06, 0x02, 0x01, 0x03, 0x43, 0x02, 0x12, 0x34, 0x30, 0x14, 0x30, 0x12, 0x06, 0x0B, 0x2B, 0x06,
                      0x01, 0x04, 0x01, 0x82, 0x3E, 0x02, 0x03, 0x03, 0x00, 0x04, 0x03, 'h',  'o',  't'};
  ASSERT_EQ(trap.size(), 0x3Eu);
  CSnmpMessage message(trap.data(), trap.size());
  CSnmpTrapHead head;
  ASSERT_TRUE(message.DecodeTrap(head));
  EXPECT_EQ(head.enterprise, (std::vector<std::uint32_t>{43, 6, 1, 4, 1, 318}));
  EXPECT_EQ(head.agentAddress[0], 10);
  EXPECT_EQ(head.agentAddress[3], 5);
  EXPECT_EQ(head.genericTrap, 6u);
  EXPECT_EQ(head.specificTrap, 3u);
  EXPECT_EQ(head.timeStamp, 0x1234u);
  ASSERT_EQ(message.Bindings().size(), 1u);
  EXPECT_EQ(message.Bindings()[0].octets, (Bytes{'h', 'o', 't'}));
  EXPECT_FALSE(message.Decode()) << "a trap is no reply";

  Bytes noTicks = trap;
  noTicks[36] = 0x02;
  CSnmpMessage wrong(noTicks.data(), noTicks.size());
  EXPECT_FALSE(wrong.DecodeTrap(head)) << "the time-stamp must be TimeTicks";
  const Bytes reply = Reply(7);
  CSnmpMessage response(reply.data(), reply.size());
  EXPECT_FALSE(response.DecodeTrap(head));
}

TEST(SnmpMessage, RefusedBindings) {
  CSnmpMessage request(kGetNextRequest);
  const std::uint32_t other[] = {1, 2, 3};
  const std::uint8_t broadcast[4] = {255, 255, 255, 255};
  const std::vector<std::uint32_t> tooLong(129, 1);
  EXPECT_FALSE(request.AddNull(other));
  EXPECT_FALSE(request.AddIpAddress(kRoot, broadcast));
  std::vector<std::uint32_t> longName = tooLong;
  longName[1] = 3;
  EXPECT_FALSE(request.AddNull(longName));
  EXPECT_FALSE(request.AddObjectId(kRoot, tooLong));
  EXPECT_TRUE(request.Bindings().empty());
}

TEST(SnmpMessage, AReplyIsTakenOnlyInItsForm) {
  const auto edit = [](Bytes reply, std::size_t at, std::uint8_t octet) {
    reply[at] = octet;
    return reply;
  };
  Bytes twoOctetVersion = Reply(5);
  twoOctetVersion.insert(twoOctetVersion.begin() + 4, 0x00);
  twoOctetVersion[3] = 0x02;
  ++twoOctetVersion[1];
  Bytes trailing = Reply(5);
  trailing.push_back(0x00);
  Bytes valueCut = Reply(5);
  valueCut[39] = 0x05;  // the octet string claims one more octet than the list holds
  Bytes badBoolean = Reply(5);
  badBoolean[38] = ber::kBoolean;
  Bytes exception = Reply(5);
  exception[38] = 0x82;  // endOfMibView: kept as a value of its own type
  const struct {
    const char* what;
    Bytes reply;
    bool taken;
  } kCases[] = {
      {"a GetResponse", Reply(5), true},
      {"SNMPv1", Reply(5, 0), true},
      {"an SNMPv2 exception value", exception, true},
      {"first octet not 0x30", edit(Reply(5), 0, 0x31), false},
      {"a two-octet version", twoOctetVersion, false},
      {"an outer length that does not match", trailing, false},
      {"a PDU length that does not match", edit(Reply(5), 14, 0x1C), false},
      {"a binding list length that does not match", edit(Reply(5), 25, 0x13), false},
      {"a name that does not begin with 1.3", edit(Reply(5), 30, 0x2A), false},
      {"a value past the end", valueCut, false},
      {"a BOOLEAN of four octets", badBoolean, false},
      {"an error status that is no INTEGER", edit(Reply(5), 18, 0x04), false},
  };
  for (const auto& c : kCases) {
    CSnmpMessage reply(c.reply.data(), c.reply.size());
    EXPECT_EQ(reply.Decode(), c.taken) << c.what;
    if (c.taken) {
      EXPECT_EQ(reply.RequestId(), 5u) << c.what;
    }
  }
  const Bytes large(kMessageCapacity + 1, 0x30);
  CSnmpMessage tooLarge(large.data(), large.size());
  EXPECT_FALSE(tooLarge.Decode());
}

TEST(SnmpMessage, ErrorStatusesAndTheCommunityAreReadNotJudged) {
  Bytes reply = Reply(9, 0);
  reply[20] = 0x02;  // noSuchName
  reply[23] = 0x01;
  CSnmpMessage message(reply.data(), reply.size());
  ASSERT_TRUE(message.Decode());
  EXPECT_EQ(message.Version(), 0);
  EXPECT_EQ(message.ErrorStatus(), 2u);
  EXPECT_EQ(message.ErrorIndex(), 1u);
  EXPECT_EQ(message.Community(), (Bytes{'p', 'u', 'b', 'l', 'i', 'c'}));
  ASSERT_EQ(message.Bindings().size(), 1u);
  EXPECT_EQ(message.Bindings()[0].name, (std::vector<std::uint32_t>{1, 3, 6, 1, 2, 1, 1, 1, 0}));
  EXPECT_EQ(message.Bindings()[0].octets, (Bytes{'o', 'k', '!', '!'}));
}

}  // namespace
}  // namespace nx::snmp

// The octets of the driver's requests and what it reads from responses: request IDs, the
// community, write values by data type, values by tag type, long length forms, wide arcs.
#include <gtest/gtest.h>

#include "drivers/ab_pccc/upsnet/ups_codec.h"
#include "drivers/protocols/snmp_ber/ber.h"

namespace nx::upsnet {
namespace {

const std::uint8_t kCommunity[] = {'p', 'u', 'b', 'l', 'i', 'c'};
const Arcs kSysDescr = {1, 3, 6, 1, 2, 1, 1, 1, 0};

// A GetResponse of request `id` with the bindings' octets as given.
Bytes Response(std::uint32_t id, const Bytes& bindings, std::uint8_t status = 0, std::uint8_t index = 0) {
  Bytes list;
  ber::AppendElement(list, ber::kSequence, bindings);
  Bytes pdu;
  ber::AppendUnsigned(pdu, ber::kInteger, id);
  pdu.insert(pdu.end(), {0x02, 0x01, status, 0x02, 0x01, index});
  pdu.insert(pdu.end(), list.begin(), list.end());
  Bytes message = {0x02, 0x01, 0x00};
  ber::AppendElement(message, ber::kOctetString, kCommunity);
  ber::AppendElement(message, snmp::kGetResponse, pdu);
  Bytes whole;
  ber::AppendElement(whole, ber::kSequence, message);
  return whole;
}

// One binding of sysDescr.0 with the value element given.
Bytes Binding(const Bytes& value) {
  Bytes content = {0x06, 0x08, 0x2B, 6, 1, 2, 1, 1, 1, 0};
  content.insert(content.end(), value.begin(), value.end());
  Bytes binding;
  ber::AppendElement(binding, ber::kSequence, content);
  return binding;
}

TEST(UpsCodec, RequestIdsRunTo32766AndTakeOneOrTwoOctets) {
  RequestIds ids;
  ids.SetNext(127);
  const Bytes at127 = EncodeGet(snmp::kGetRequest, kCommunity, ids.Next(), std::span(&kSysDescr, 1));
  const Bytes at128 = EncodeGet(snmp::kGetRequest, kCommunity, ids.Next(), std::span(&kSysDescr, 1));
  EXPECT_EQ(Bytes(at127.begin() + 15, at127.begin() + 18), (Bytes{0x02, 0x01, 0x7F}));
  EXPECT_EQ(Bytes(at128.begin() + 15, at128.begin() + 19), (Bytes{0x02, 0x02, 0x00, 0x80}));
  ids.SetNext(32766);
  EXPECT_EQ(ids.Next(), 32766u);
  EXPECT_EQ(ids.Next(), 0u) << "after 32766 the next request uses 0";
}

TEST(UpsCodec, AGetCarriesItsBindingsInOrderAndTheCommunityWhole) {
  const std::uint8_t fifteen[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'};
  const std::vector<Arcs> names = {
      {1, 3, 6, 1, 2, 1, 1, 5, 0}, {1, 3, 6, 1, 2, 1, 1, 4, 0}, {1, 3, 6, 1, 2, 1, 1, 6, 0}};
  const Bytes request = EncodeGet(snmp::kGetRequest, fifteen, 5, names);
  EXPECT_EQ(request[5], 0x04);
  EXPECT_EQ(request[6], 15) << "a community element of 17 octets";
  snmp::CSnmpMessage read(request.data(), request.size());
  ASSERT_TRUE(read.Decode());
  EXPECT_EQ(read.Version(), 0) << "SNMPv1";
  ASSERT_EQ(read.Bindings().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.Bindings()[i].name, names[i]);
    EXPECT_EQ(read.Bindings()[i].type, ber::kNull);
  }
  const Bytes tail(request.end() - 2, request.end());
  EXPECT_EQ(tail, (Bytes{0x05, 0x00}));
}

TEST(UpsCodec, WriteValuesByDataTypeAndSyntax) {
  const struct {
    DATATYPE type;
    std::uint8_t ber;
    const char* text;
    std::uint32_t number;
    Bytes element;
  } kCases[] = {
      {DATATYPE_WORD, ber::kInteger, "", 40000, {0x02, 0x03, 0x00, 0x9C, 0x40}},
      {DATATYPE_WORD, ber::kInteger, "", 100, {0x02, 0x01, 0x64}},
      {DATATYPE_DWORD, ber::kInteger, "", 0x12345678, {0x02, 0x04, 0x12, 0x34, 0x56, 0x78}},
      {DATATYPE_DWORD, ber::kGauge32, "", 0x80000000, {0x42, 0x04, 0x80, 0x00, 0x00, 0x00}},
      {DATATYPE_SHORT, ber::kInteger, "", 0xFFFF, {0x02, 0x01, 0xFF}},
      {DATATYPE_LONG, ber::kInteger, "", 0xFFFFFF85, {0x02, 0x01, 0x85}},
      {DATATYPE_STRING, ber::kOctetString, "ups-a", 0, {0x04, 0x05, 'u', 'p', 's', '-', 'a'}},
      {DATATYPE_STRING, ber::kIpAddress, "10.0.0.261", 0, {0x40, 0x04, 10, 0, 0, 5}},
      {DATATYPE_STRING, ber::kObjectId, "1.3.6.1.4.1.318", 0, {0x06, 0x07, 0x2B, 6, 1, 4, 1, 0x82, 0x3E}},
  };
  for (const auto& c : kCases) {
    const auto element = WriteElement(c.type, c.ber, c.text, c.number);
    ASSERT_TRUE(element) << c.number << c.text;
    EXPECT_EQ(*element, c.element) << c.number << c.text;
  }
  EXPECT_FALSE(WriteElement(DATATYPE_STRING, ber::kOctetString, std::string(256, 'x'), 0));
  EXPECT_FALSE(WriteElement(DATATYPE_STRING, ber::kObjectId, "not an oid", 0));
  EXPECT_FALSE(WriteElement(DATATYPE_STRING, ber::kIpAddress, "10.0.x.5", 0));
  EXPECT_FALSE(WriteElement(DATATYPE_FLOAT, ber::kInteger, "", 1));
}

TEST(UpsCodec, ResponseValuesReadByTheTagsType) {
  const struct {
    Bytes value;
    DATATYPE type;
    const char* text;
    std::uint32_t number;
  } kCases[] = {
      {{0x02, 0x02, 0x01, 0x2C}, DATATYPE_WORD, "", 300},
      {{0x02, 0x01, 0xFF}, DATATYPE_SHORT, "", 0xFFFF},
      {{0x02, 0x01, 0xFF}, DATATYPE_LONG, "", 0xFFFFFFFF},
      {{0x41, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, DATATYPE_DWORD, "", 0xFFFFFFFF},
      {{0x06, 0x07, 0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x3E}, DATATYPE_STRING, "1.3.6.1.4.1.318", 0},
      {{0x40, 0x04, 10, 0, 0, 5}, DATATYPE_STRING, "010.000.000.005", 0},
      {{0x40, 0x04, 10, 0, 0, 5}, DATATYPE_DWORD, "", 0x0A000005},
      {{0x04, 0x03, 'a', 'b', 'c'}, DATATYPE_STRING, "abc", 0},
      {{0x04, 0x03, 0x01, 0x02, 0x03}, DATATYPE_WORD, "", 0x0203},
      {{0x02, 0x01, 0xFE}, DATATYPE_STRING, "-2", 0},
  };
  for (const auto& c : kCases) {
    const UpsResponse response = ReadResponse(Response(9, Binding(c.value)));
    ASSERT_EQ(response.refusal, 0u);
    ASSERT_EQ(response.bindings.size(), 1u);
    const TagValue value = ValueOf(response.bindings[0], c.type);
    EXPECT_EQ(value.text, c.text);
    EXPECT_EQ(value.number, c.number) << c.text;
  }
}

TEST(UpsCodec, LongLengthFormsAreReadAndRefusedRepliesSaySo) {
  // A value of 200 octets puts the binding, list, PDU and message lengths in the 0x81 and 0x82
  // forms.
  Bytes value = {0x04, 0x81, 200};
  value.insert(value.end(), 200, 'v');
  const Bytes longer = Response(300, Binding(value), 0, 0);
  EXPECT_EQ(longer[1], 0x81);
  const UpsResponse response = ReadResponse(longer);
  EXPECT_EQ(response.refusal, 0u);
  EXPECT_EQ(response.requestId, 300u);
  std::uint32_t id = 0;
  ASSERT_TRUE(ReadRequestId(longer, id));
  EXPECT_EQ(id, 300u);

  Bytes tooLong = {0x04, 0x82, 0x01, 0x00};
  tooLong.insert(tooLong.end(), 256, 'v');
  const Bytes refused = Response(1, Binding(tooLong));
  EXPECT_EQ(refused[1], 0x82);
  EXPECT_EQ(ReadResponse(refused).refusal, kValueTooLong);

  Bytes notAResponse = Response(1, Binding({0x05, 0x00}));
  notAResponse[13] = snmp::kGetRequest;
  EXPECT_EQ(ReadResponse(notAResponse).refusal, kNotAResponse);
  EXPECT_EQ(ReadResponse(Bytes{0x30, 0x03, 0x02, 0x01}).refusal, kNotAResponse);

  const UpsResponse error = ReadResponse(Response(4, Binding({0x05, 0x00}), 2, 1));
  EXPECT_EQ(error.errorStatus, 2u);
  EXPECT_EQ(error.errorIndex, 1u);
}

TEST(UpsCodec, ArcsOf16384AndUpRoundTrip) {
  const Arcs name = {1, 3, 6, 1, 4, 1, 16384, 2097151, 0};
  const Bytes request = EncodeGet(snmp::kGetNextRequest, kCommunity, 1, std::span(&name, 1));
  snmp::CSnmpMessage read(request.data(), request.size());
  ASSERT_TRUE(read.Decode());
  EXPECT_EQ(read.PduType(), snmp::kGetNextRequest);
  EXPECT_EQ(read.Bindings().at(0).name, name);
}

}  // namespace
}  // namespace nx::upsnet

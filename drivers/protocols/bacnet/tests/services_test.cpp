// Service parameters against fixed frames: the requests the driver sends and the replies,
// notifications and I-Am it decodes, including the property datatypes with their array indexes.
#include "drivers/protocols/bacnet/services.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "drivers/protocols/bacnet/property_values.h"
#include "tests/support/hex.h"

namespace nx::bacnet {
namespace {

using nx::test::Hex;
using nx::test::ToHex;

// An object identifier packs the type into the top 10 bits and the instance into the low 22. Type
// 8, instance 1234 is 8 << 22 plus 0x4D2, seen in the frames below as 02 00 04 D2; type 0,
// instance 1 is 00 00 00 01.
constexpr ObjectId kDevice1234{8, 1234};
constexpr ObjectId kAnalogInput1{0, 1};

// Returns the octets written even when the wanted status is a refusal, so a test can also pin what
// a failed encode leaves in the buffer. The check is an EXPECT because gtest's ASSERT macros need
// a function that returns void.
std::string Encoded(const ConfirmedRequest& request, Status want = Status::Ok) {
  Bytes out;
  EXPECT_EQ(EncodeServiceParameters(out, request), want);
  return ToHex(out);
}

// With kNoIndex the array index element is left out altogether; index 3 adds 29 03 at the end of
// the frame.
ReadPropertyRequest Read(ObjectId object, std::uint32_t property, std::int32_t index = kNoIndex) {
  ReadPropertyRequest r;
  r.object = object;
  r.property = property;
  r.index = index;
  return r;
}

SubscribeCovRequest Subscribe(bool confirmed, std::uint32_t lifetime, bool cancel) {
  SubscribeCovRequest r;
  r.processId = 7;
  r.object = kAnalogInput1;
  r.confirmedNotifications = confirmed;
  r.lifetime = lifetime;
  r.cancel = cancel;
  return r;
}

// Priority 0 stands for no priority and writes no tag 4 element; 8 writes 49 08 after the value.
WritePropertyRequest Write(Value value, std::uint8_t priority) {
  WritePropertyRequest r;
  r.object = kAnalogInput1;
  r.property = 85;
  r.value = std::move(value);
  r.priority = priority;
  return r;
}

TEST(BacnetServices, EncodesRequests) {
  // 0C is context tag 0 with four octets of content, the object; 19 is context tag 1 with one
  // octet, the property, and 0x55 is 85.
  EXPECT_EQ(Encoded(Read(kDevice1234, 85)), "0C 02 00 04 D2 19 55");
  EXPECT_EQ(Encoded(Read(kDevice1234, 85, 3)), "0C 02 00 04 D2 19 55 29 03");

  // The value sits between the opening tag 3E and the closing tag 3F and keeps its own application
  // tag: 44 is a Real of four octets.
  EXPECT_EQ(Encoded(Write(Value::Real(1.0f), 8)), "0C 00 00 00 01 19 55 3E 44 3F 80 00 00 3F 49 08");
  EXPECT_EQ(Encoded(Write(Value::Real(1.0f), 0)), "0C 00 00 00 01 19 55 3E 44 3F 80 00 00 3F");
  // A List has no primitive form. The encode fails at the value, after the object, the property
  // and the empty tag 3 pair were written, so a caller must go by the status and not send whatever
  // the buffer holds.
  EXPECT_EQ(Encoded(Write(Value(Kind::List), 8), Status::Failed), "0C 00 00 00 01 19 55 3E 3F");

  SubscribeCovPropertyRequest covProperty;
  covProperty.processId = 7;
  covProperty.object = kAnalogInput1;
  covProperty.lifetime = 60;
  covProperty.monitored = {85, kNoIndex};
  EXPECT_EQ(Encoded(covProperty), "09 07 1C 00 00 00 01 29 00 39 3C 4E 09 55 4F");
  // Cancelling is expressed by leaving out tags 2 and 3. The lifetime is still 60 in the struct,
  // yet 29 00 and 39 3C vanish from the frame, while the property reference in tag 4 stays because
  // it tells which subscription ends.
  covProperty.cancel = true;
  EXPECT_EQ(Encoded(covProperty), "09 07 1C 00 00 00 01 4E 09 55 4F");
  EXPECT_EQ(Encoded(Subscribe(false, 60, true)), "09 07 1C 00 00 00 01");
  // An unsigned takes as few octets as it needs: 300 is 0x012C, so tag 3 carries two octets (3A 01
  // 2C) where a lifetime of 60 above took one (39 3C).
  EXPECT_EQ(Encoded(Subscribe(true, 300, false)), "09 07 1C 00 00 00 01 29 01 3A 01 2C");

  ReadPropertyMultipleRequest rpm;
  // Two objects in one request, each with its own tag 1 list. The second names an array index, and
  // inside the list the index is tag 1 (19 08), not the tag 2 it has in ReadProperty.
  rpm.specifications.push_back({kAnalogInput1, {{85, kNoIndex}, {111, kNoIndex}}});
  rpm.specifications.push_back({{1, 2}, {{87, 8}}});
  EXPECT_EQ(Encoded(rpm), "0C 00 00 00 01 1E 09 55 09 6F 1F 0C 00 40 00 02 1E 09 57 19 08 1F");
  // A request with no object is refused before a single octet is written. An object with an empty
  // property list is refused only after its list was opened and closed, so 1E 1F remains in the
  // buffer.
  EXPECT_EQ(Encoded(ReadPropertyMultipleRequest{}, Status::Unsupported), "");
  ReadPropertyMultipleRequest emptyList;
  emptyList.specifications.push_back({kAnalogInput1, {}});
  EXPECT_EQ(Encoded(emptyList, Status::Unsupported), "0C 00 00 00 01 1E 1F");

  WritePropertyMultipleRequest wpm;
  // Inside a write specification the property is tag 0, the value tag 2 and the priority tag 3,
  // unlike the tags 1, 3 and 4 of a single WriteProperty.
  wpm.specifications.push_back({kAnalogInput1, {{85, kNoIndex, Value::Real(2.0f), 8}}});
  EXPECT_EQ(Encoded(wpm), "0C 00 00 00 01 1E 09 55 2E 44 40 00 00 00 2F 39 08 1F");

  Bytes whoIs;
  // Both limits are written even when they are equal, each as 04 D2. Default limits write nothing,
  // which is a Who-Is to every device.
  EXPECT_EQ(EncodeWhoIs(whoIs, {1234, 1234}), Status::Ok);
  EXPECT_EQ(ToHex(whoIs), "0A 04 D2 1A 04 D2");
  whoIs.clear();
  EXPECT_EQ(EncodeWhoIs(whoIs, {}), Status::Ok);
  EXPECT_TRUE(whoIs.empty());
}

// Decodes into a request that names no object or property, so the datatype must be picked from
// what the reply itself carries. The octets are gone once this returns, and the tests go on to
// read the returned value. A status of Ok is expected even for frames that cannot be parsed, since
// those are reported in the error field.
ReadPropertyRequest ReadAck(const std::string& hex) {
  ConfirmedRequest request = ReadPropertyRequest{};
  const Bytes data = Hex(hex);
  EXPECT_EQ(DecodeAck(request, true, nx::bytes::ByteReader(data)), Status::Ok) << hex;
  return std::get<ReadPropertyRequest>(request);
}

TEST(BacnetServices, DecodesReadPropertyAcks) {
  const ReadPropertyRequest real = ReadAck("0C 00 00 00 01 19 55 3E 44 41 AC 00 00 3F");
  EXPECT_EQ(real.ackObject, kAnalogInput1);
  EXPECT_EQ(real.ackProperty, 85);
  // 41 AC 00 00 is the IEEE 754 single 21.5.
  EXPECT_EQ(real.value, Value::Real(21.5f));
  EXPECT_FALSE(real.error.Present());

  // Slot 5 of a priority array is that slot's value, a Null or a primitive.
  const ReadPropertyRequest slot = ReadAck("0C 00 40 00 01 19 57 29 05 3E 00 3F");
  EXPECT_EQ(slot.ackIndex, 5);
  EXPECT_EQ(slot.value, Value(Kind::Null));
  // Four slots without an index: two Nulls of one octet each, a Real and an Unsigned. Each element
  // keeps the type its own application tag gives it.
  const ReadPropertyRequest whole = ReadAck("0C 00 40 00 01 19 57 3E 00 00 44 41 AC 00 00 21 03 3F");
  ASSERT_TRUE(whole.value);
  ASSERT_EQ(whole.value->items.size(), 4u);
  EXPECT_EQ(whole.value->items[2], Value::Real(21.5f));

  // Index 0 of the object list is its size; the whole list is the identifiers.
  EXPECT_EQ(ReadAck("0C 02 00 04 D2 19 4C 29 00 3E 21 02 3F").value, Value::Unsigned(2));
  const ReadPropertyRequest list = ReadAck("0C 02 00 04 D2 19 4C 3E C4 02 00 04 D2 C4 00 00 00 01 3F");
  ASSERT_TRUE(list.value);
  ASSERT_EQ(list.value->items.size(), 2u);
  EXPECT_EQ(list.value->items[1], Value::Object(0, 1));

  // Time-synchronization recipients: an address recipient, then a device recipient.
  const ReadPropertyRequest recipients = ReadAck("0C 02 00 04 D2 19 74 3E 1E 21 05 62 0A 0B 1F 0C 02 00 04 D2 3F");
  ASSERT_TRUE(recipients.value);
  ASSERT_EQ(recipients.value->items.size(), 2u);
  // The choice is the context tag that was met. 1E opens the address form, whose items are the
  // network number 5 and the octets 0A 0B; 0C is the device form, which holds an object
  // identifier.
  EXPECT_EQ(recipients.value->items[0].choice, 1);
  EXPECT_EQ(recipients.value->items[0].items[0].items[1].octets, Hex("0A 0B"));
  EXPECT_EQ(recipients.value->items[1].choice, 0);
  EXPECT_EQ(recipients.value->items[1].items[0], Value::Object(8, 1234));

  // A recipient list of one destination.
  const ReadPropertyRequest destinations =
      ReadAck("0C 00 3C 00 01 19 66 3E 82 01 FE B4 00 00 00 00 B4 17 3B 3B 63 0C 02 00 04 D2 21 01 10 82 05 E0 3F");
  ASSERT_TRUE(destinations.value);
  ASSERT_EQ(destinations.value->items.size(), 1u);
  EXPECT_EQ(destinations.value->items[0].kind, Kind::Destination);
  // The seven items follow the frame: the days as seven bits, the start time, the end time (17 3B
  // 3B 63 is 23:59:59.99), the recipient, the process identifier, the confirmed flag and the three
  // transition bits.
  EXPECT_EQ(destinations.value->items[0].items.size(), 7u);

  // Last-restore-time as a plain date and time.
  EXPECT_EQ(ReadAck("0C 02 00 04 D2 19 9D 3E A4 7E 0C 1C 01 B4 0D 05 07 09 3F").value->kind, Kind::DateTime);

  // A log buffer of three records: a context-tagged Real with status flags, an application Real
  // inside its choice's tags, and a failure.
  const ReadPropertyRequest log = ReadAck(
      "0C 05 00 00 01 19 83 3E "
      "0E A4 7E 0C 1C 01 B4 0D 05 07 09 0F 1E 2C 41 AC 00 00 1F 2A 04 40 "
      "0E A4 7E 0C 1C 01 B4 0D 05 08 00 0F 1E 2E 44 41 B0 00 00 2F 1F "
      "0E A4 7E 0C 1C 01 B4 0D 05 09 00 0F 1E 8E 91 02 91 20 8F 1F 3F");
  ASSERT_TRUE(log.value);
  ASSERT_EQ(log.value->items.size(), 3u);
  // The items of a record are its timestamp, its datum and, where present, its status flags. The
  // choice is the datum's context tag: 2 for the Real, 8 for the failure.
  EXPECT_EQ(log.value->items[0].kind, Kind::LogRecord);
  EXPECT_EQ(log.value->items[0].choice, 2);
  EXPECT_EQ(log.value->items[0].items[1], Value::Real(21.5f));
  // In 2A 04 40 the first content octet says that four bits of the last octet are unused, which
  // leaves the top four of 0x40: 0, 1, 0, 0.
  EXPECT_EQ(log.value->items[0].items[2], Value::Bits({false, true, false, false}));
  // The second record holds its Real as 2E 44 41 B0 00 00 2F, and must give the same kind of item
  // as the bare 2C form of the first.
  EXPECT_EQ(log.value->items[1].items[1], Value::Real(22.0f));
  EXPECT_EQ(log.value->items[2].choice, 8);
  EXPECT_EQ(log.value->items[2].items[1].items, (std::vector<Value>{Value::Enumerated(2), Value::Enumerated(32)}));

  // Event parameters: out of range, and change of state with its property states.
  const ReadPropertyRequest range =
      ReadAck("0C 02 40 00 01 19 53 3E 5E 09 1E 1C 00 00 00 00 2C 42 C8 00 00 3C 3F 80 00 00 5F 3F");
  ASSERT_TRUE(range.value);
  EXPECT_EQ(range.value->kind, Kind::EventParameter);
  // Choice 5 comes from the opening tag 5E. The four items inside are context-tagged, so their
  // types are known only from the choice: 0x1E is 30, 42 C8 00 00 is 100.0 and 3F 80 00 00 is 1.0.
  EXPECT_EQ(range.value->choice, 5);
  EXPECT_EQ(range.value->items,
            (std::vector<Value>{Value::Unsigned(30), Value::Real(0.0f), Value::Real(100.0f), Value::Real(1.0f)}));
  const ReadPropertyRequest states = ReadAck("0C 02 40 00 01 19 53 3E 1E 09 05 1E 09 01 19 02 1F 1F 3F");
  ASSERT_TRUE(states.value);
  EXPECT_EQ(states.value->choice, 1);
  ASSERT_EQ(states.value->items.size(), 2u);
  ASSERT_EQ(states.value->items[1].items.size(), 2u);
  // Each property state carries its own choice. 09 01 is choice 0, a boolean that is true; 19 02
  // is choice 1, an enumerated 2.
  EXPECT_EQ(states.value->items[1].items[0].choice, 0);
  EXPECT_TRUE(states.value->items[1].items[0].items[0].boolean);
  EXPECT_EQ(states.value->items[1].items[1].items[0], Value::Enumerated(2));
  // The alternatives without a decoder leave the value to the generic reader.
  EXPECT_FALSE(ReadAck("0C 02 40 00 01 19 53 3E 6E 09 05 6F 3F").value);

  // A malformed value inside tag 3 still completes: the generic reader gives what it can.
  const ReadPropertyRequest malformed = ReadAck("0C 00 00 00 01 19 10 3E 43 3F 80 00 3F");
  // The Real claims three octets, which neither the typed nor the generic reader accepts. The
  // result is neither a value nor an error, so code that uses a ReadProperty reply must expect
  // both to be absent.
  EXPECT_FALSE(malformed.error.Present());
  EXPECT_FALSE(malformed.value);
  const ReadPropertyRequest generic = ReadAck("0C 00 00 00 01 19 10 3E 21 05 3F");
  EXPECT_EQ(generic.value, Value::Unsigned(5)) << "not a DateTime: read generically";

  // A date-list entry of an unknown choice reads nothing: the list ends there and the value is
  // read generically, rather than the same empty entry being read again and again.
  const ReadPropertyRequest unknownEntry = ReadAck("0C 00 00 00 01 19 17 3E 39 01 3F");
  // 39 01 is a context-tagged primitive whose type cannot be told from the octets, so the generic
  // reader keeps its content as an octet string.
  ASSERT_TRUE(unknownEntry.value);
  EXPECT_EQ(unknownEntry.value->kind, Kind::OctetString);

  // A reply that does not parse is answered with the services class, code other.
  EXPECT_EQ(ReadAck("0C 00 00 00 01 19 55 3E 44 41 AC").error, kUndecodableReply);
  EXPECT_EQ(ReadAck("").error, kUndecodableReply);
}

TEST(BacnetServices, DecodesReadPropertyMultipleAcks) {
  ConfirmedRequest request = ReadPropertyMultipleRequest{};
  // One object with two properties: 85 has a value between 4E and 4F, 111 an error between 5E and
  // 5F.
  const Bytes data = Hex("0C 00 00 00 01 1E 29 55 4E 44 41 AC 00 00 4F 29 6F 5E 91 02 91 20 5F 1F");
  ASSERT_EQ(DecodeAck(request, true, nx::bytes::ByteReader(data)), Status::Ok);
  const auto& rpm = std::get<ReadPropertyMultipleRequest>(request);
  // An error on one property belongs to that element alone. The reply as a whole carries no error,
  // and the element's value stays absent.
  EXPECT_FALSE(rpm.error.Present());
  ASSERT_EQ(rpm.results.size(), 1u);
  ASSERT_EQ(rpm.results[0].elements.size(), 2u);
  EXPECT_EQ(rpm.results[0].elements[0].value, Value::Real(21.5f));
  EXPECT_EQ(rpm.results[0].elements[1].property, 111);
  EXPECT_FALSE(rpm.results[0].elements[1].value);
  EXPECT_EQ(rpm.results[0].elements[1].error, (ErrorRecord{2, 32}));

  // The three break in different places: an object identifier of five octets instead of four, tag
  // 6 where a value (4) or an error (5) must stand, and a result list that is never closed. Each
  // one still returns Ok, with the failure in the error field.
  for (const char* bad : {"0D 00 00 00 01 1E 1F", "0C 00 00 00 01 1E 29 55 6E 6F 1F", "0C 00 00 00 01 1E"}) {
    ConfirmedRequest again = ReadPropertyMultipleRequest{};
    const Bytes b = Hex(bad);
    EXPECT_EQ(DecodeAck(again, true, nx::bytes::ByteReader(b)), Status::Ok) << bad;
    EXPECT_EQ(std::get<ReadPropertyMultipleRequest>(again).error, kUndecodableReply) << bad;
  }
}

TEST(BacnetServices, DecodesSimpleAcksAndErrors) {
  // The second argument of DecodeAck says whether the reply is a Complex-ACK. A write expects
  // false and a read expects true; the wrong form is Failed, a status, unlike a body that does not
  // parse.
  ConfirmedRequest write = WritePropertyRequest{};
  EXPECT_EQ(DecodeAck(write, false, {}), Status::Ok);
  EXPECT_TRUE(std::get<WritePropertyRequest>(write).acknowledged);
  EXPECT_EQ(DecodeAck(write, true, {}), Status::Failed) << "a write is acknowledged by a Simple-ACK";
  ConfirmedRequest read = ReadPropertyRequest{};
  EXPECT_EQ(DecodeAck(read, false, {}), Status::Failed);

  const Bytes error = Hex("91 01 91 1F");
  EXPECT_EQ(DecodeError(read, nx::bytes::ByteReader(error)), Status::Ok);
  EXPECT_EQ(std::get<ReadPropertyRequest>(read).error, (ErrorRecord{1, 31}));

  ConfirmedRequest wpm = WritePropertyMultipleRequest{};
  // This service's error is longer than the usual pair: class and code stand inside tag 0 (0x28 is
  // 40), and tag 1 holds the reference of the first write that failed.
  const Bytes wpmError = Hex("0E 91 02 91 28 0F 1E 0C 00 00 00 01 19 55 1F");
  EXPECT_EQ(DecodeError(wpm, nx::bytes::ByteReader(wpmError)), Status::Ok);
  const auto& multiple = std::get<WritePropertyMultipleRequest>(wpm);
  EXPECT_EQ(multiple.error, (ErrorRecord{2, 40}));
  ASSERT_TRUE(multiple.firstFailedWrite);
  EXPECT_EQ(multiple.firstFailedWrite->property, 85);

  // A refused SubscribeCOVProperty names its class and code like any other service.
  ConfirmedRequest covProperty = SubscribeCovPropertyRequest{};
  EXPECT_EQ(DecodeError(covProperty, nx::bytes::ByteReader(error)), Status::Ok);
  EXPECT_EQ(std::get<SubscribeCovPropertyRequest>(covProperty).error, (ErrorRecord{1, 31}));
}

TEST(BacnetServices, DecodesNotificationsAndIAm) {
  const Bytes cov =
      Hex("09 07 1C 02 00 04 D2 2C 00 00 00 01 39 3C 4E 09 55 2E 44 41 AC 00 00 2F 09 6F 2E 82 04 40 2F 4F");
  UnconfirmedRequest unconfirmed;
  ASSERT_EQ(DecodeUnconfirmedServiceRequest(2, nx::bytes::ByteReader(cov), unconfirmed), Status::Ok);
  // This reference points into the variant that the later decodes in this test write again, so the
  // checks on it must stay ahead of them.
  const auto& n = std::get<CovNotification>(unconfirmed);
  EXPECT_EQ(n.processId, 7u);
  EXPECT_EQ(n.initiatingDevice, kDevice1234);
  EXPECT_EQ(n.monitoredObject, kAnalogInput1);
  EXPECT_EQ(n.timeRemaining, 60u);
  // Two property values share the list in tag 4: 09 55 with a Real, then 09 6F with the four
  // status bits.
  ASSERT_EQ(n.values.size(), 2u);
  EXPECT_EQ(n.values[0].value, Value::Real(21.5f));
  EXPECT_EQ(n.values[1].value, Value::Bits({false, true, false, false}));

  // The confirmed notification, service choice 1, has the same parameters as the unconfirmed one,
  // choice 2, so the same octets serve both; the decoder sets the flag that tells them apart. A
  // choice it does not take, such as 12, is Failed.
  CovNotification confirmed;
  EXPECT_EQ(DecodeConfirmedServiceRequest(1, nx::bytes::ByteReader(cov), confirmed), Status::Ok);
  EXPECT_TRUE(confirmed.confirmed);
  EXPECT_EQ(DecodeConfirmedServiceRequest(12, nx::bytes::ByteReader(cov), confirmed), Status::Failed);
  // The value list is opened with 4E but never closed. For notifications this is a Malformed
  // status, where DecodeAck would return Ok and fill in an error.
  const Bytes unclosed = Hex("09 07 1C 02 00 04 D2 2C 00 00 00 01 39 3C 4E 09 55 2E 44 41 AC 00 00 2F");
  EXPECT_EQ(DecodeUnconfirmedServiceRequest(2, nx::bytes::ByteReader(unclosed), unconfirmed), Status::Malformed);

  // Four application-tagged values in a fixed order: the device, the longest APDU it accepts (05
  // C4 is 1476), its segmentation support and its vendor identifier.
  const Bytes iAm = Hex("C4 02 00 04 D2 22 05 C4 91 00 21 0F");
  ASSERT_EQ(DecodeUnconfirmedServiceRequest(0, nx::bytes::ByteReader(iAm), unconfirmed), Status::Ok);
  const auto& device = std::get<IAmRequest>(unconfirmed);
  EXPECT_EQ(device.device, kDevice1234);
  EXPECT_EQ(device.maxApduLength, 1476u);
  EXPECT_EQ(device.segmentation, 0u);
  EXPECT_EQ(device.vendorId, 15u);
  EXPECT_EQ(DecodeUnconfirmedServiceRequest(8, nx::bytes::ByteReader(iAm), unconfirmed), Status::Failed) << "Who-Is";
}

}  // namespace
}  // namespace nx::bacnet

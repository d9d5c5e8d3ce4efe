// The @bacnet-js/client library (tests/bacnet_js, installed by scripts/setup-deps) as an
// independent peer of the codec: the requests it builds are byte for byte ours, the replies,
// notifications and I-Am it builds decode to the values it was given, and it decodes our
// requests back to the values we put in.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "drivers/protocols/bacnet/services.h"
#include "tests/support/command_run.h"
#include "tests/support/hex.h"

namespace nx::bacnet {
namespace {

using nx::test::Hex;

bool PeerMissing() {
  return std::string(NX_NODE_PROGRAM).empty() ||
         !std::filesystem::exists(NX_BACNET_JS_DIR "/node_modules/@bacnet-js/client");
}

// A non-zero exit status is recorded as a failure together with the output, but the output is
// still returned, so the caller goes on and may report follow-up failures.
std::string Node(const std::string& arguments) {
  const nx::test::CommandRun run =
      nx::test::RunCommand(std::string(NX_NODE_PROGRAM) + " " NX_BACNET_JS_DIR "/codec.js " + arguments);
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

// The frames the library builds, by name.
std::map<std::string, Bytes> PeerFrames() {
  std::map<std::string, Bytes> frames;
  // Names and hex alternate, separated by white space. Reading stops at the first incomplete pair,
  // and a name that comes twice keeps its last frame.
  std::istringstream lines(Node("build"));
  std::string name;
  std::string hex;
  while (lines >> name >> hex) frames[name] = Hex(hex);
  return frames;
}

// Writes two digits per octet, high nibble first and without separators, so that a whole request
// stays one command-line argument: 0x1C becomes "1c".
std::string LowerHex(const Bytes& bytes) {
  std::string hex;
  for (const std::uint8_t b : bytes) {
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

// Uses EXPECT because ASSERT needs a function returning void. After a failed encode the test is
// marked as failed and whatever was written so far is returned.
Bytes Ours(const ConfirmedRequest& request) {
  Bytes out;
  EXPECT_EQ(EncodeServiceParameters(out, request), Status::Ok);
  return out;
}

// The requests both sides build for the same values.
std::map<std::string, ConfirmedRequest> SharedRequests() {
  std::map<std::string, ConfirmedRequest> requests;
  ReadPropertyRequest read;
  read.object = {8, 1234};
  read.property = 85;
  requests["readProperty"] = read;
  // The map already holds its own copy, so setting the index here leaves the "readProperty" entry
  // without one.
  read.index = 3;
  requests["readPropertyIndex"] = read;
  WritePropertyRequest write;
  write.object = {0, 1};
  write.property = 85;
  write.value = Value::Real(1.0f);
  write.priority = 8;
  requests["writeProperty"] = write;
  SubscribeCovRequest subscribe;
  subscribe.processId = 7;
  subscribe.object = {0, 1};
  subscribe.confirmedNotifications = true;
  subscribe.lifetime = 300;
  requests["subscribeCov"] = subscribe;
  // confirmedNotifications and lifetime keep the values set above, so this entry also covers a
  // cancellation whose other fields are filled in.
  subscribe.cancel = true;
  requests["subscribeCovCancel"] = subscribe;
  SubscribeCovPropertyRequest property;
  property.processId = 7;
  property.object = {0, 1};
  property.lifetime = 60;
  property.monitored = {85, kNoIndex};
  requests["subscribeCovProperty"] = property;
  ReadPropertyMultipleRequest multiple;
  // Two objects, the first with two whole properties and the second with one array element, so the
  // lists nest at both levels and both forms of a property reference occur.
  multiple.specifications.push_back({{0, 1}, {{85, kNoIndex}, {111, kNoIndex}}});
  multiple.specifications.push_back({{1, 2}, {{87, 8}}});
  requests["readPropertyMultiple"] = multiple;
  return requests;
}

TEST(BacnetJsPeer, BuildsTheSameRequests) {
  if (PeerMissing()) GTEST_SKIP() << "no Node.js or @bacnet-js/client (scripts/setup-deps installs it)";
  const std::map<std::string, Bytes> peer = PeerFrames();
  for (const auto& [name, request] : SharedRequests()) {
    // Stops the test with the missing name; without it, at() below would throw. The loop runs over
    // our requests, so additional frames from the peer go unnoticed.
    ASSERT_TRUE(peer.contains(name)) << name;
    EXPECT_EQ(Ours(request), peer.at(name)) << name;
  }
  // Who-Is is not a ConfirmedRequest and has its own encoder, so it is compared outside the loop.
  Bytes whoIs;
  ASSERT_EQ(EncodeWhoIs(whoIs, {1234, 1234}), Status::Ok);
  EXPECT_EQ(whoIs, peer.at("whoIs"));
}

TEST(BacnetJsPeer, DecodesOurRequests) {
  if (PeerMissing()) GTEST_SKIP() << "no Node.js or @bacnet-js/client (scripts/setup-deps installs it)";
  const std::map<std::string, ConfirmedRequest> requests = SharedRequests();
  // `kind` names the decoder in codec.js and `name` the entry to encode. They differ where two
  // entries share a service, as with readProperty and readPropertyIndex.
  const auto decoded = [&](const char* kind, const char* name) {
    return Node(std::string("decode ") + kind + " " + LowerHex(Ours(requests.at(name))));
  };
  EXPECT_NE(decoded("readProperty", "readPropertyIndex")
                .find(R"("objectId":{"type":8,"instance":1234},"property":{"id":85,"index":3})"),
            std::string::npos);
  // The Real 1.0f comes back as type 4 and prints as 1, since JavaScript has no separate
  // floating-point notation for whole numbers.
  EXPECT_NE(decoded("writeProperty", "writeProperty").find(R"("value":[{"type":4,"value":1}],"priority":8)"),
            std::string::npos);
  EXPECT_NE(decoded("subscribeCov", "subscribeCov")
                .find(R"("cancellationRequest":false,"issueConfirmedNotifications":true,"lifetime":300)"),
            std::string::npos);
  EXPECT_NE(decoded("subscribeCov", "subscribeCovCancel").find(R"("cancellationRequest":true)"), std::string::npos);
  // The fragment stops right after the id, so the way the peer prints an absent index is not
  // tested.
  EXPECT_NE(decoded("subscribeCovProperty", "subscribeCovProperty").find(R"("monitoredProperty":{"id":85)"),
            std::string::npos);
  EXPECT_NE(decoded("readPropertyMultiple", "readPropertyMultiple")
                .find(R"({"objectId":{"type":1,"instance":2},"properties":[{"id":87,"index":8}]})"),
            std::string::npos);
}

TEST(BacnetJsPeer, RepliesItBuildsDecodeToItsValues) {
  if (PeerMissing()) GTEST_SKIP() << "no Node.js or @bacnet-js/client (scripts/setup-deps installs it)";
  const std::map<std::string, Bytes> peer = PeerFrames();
  // The alternative held by `request` tells DecodeAck which service to read, and the result is
  // stored in that same object. The `true` marks a Complex-ACK. The lambda returns by value, so
  // the caller gets a copy that outlives `request`.
  const auto readAck = [&](const char* name) {
    ConfirmedRequest request = ReadPropertyRequest{};
    EXPECT_EQ(DecodeAck(request, true, nx::bytes::ByteReader(peer.at(name))), Status::Ok) << name;
    const auto& read = std::get<ReadPropertyRequest>(request);
    EXPECT_FALSE(read.error.Present()) << name;
    return read;
  };
  EXPECT_EQ(readAck("readPropertyAck").value, Value::Real(21.5f));
  EXPECT_EQ(readAck("readPropertyAckText").value, Value::Text("Boiler"));
  const ReadPropertyRequest list = readAck("readPropertyAckList");
  // `value` is optional, so it must be known to be present before `items` is reached through it.
  ASSERT_TRUE(list.value);
  EXPECT_EQ(list.value->items, (std::vector<Value>{Value::Object(8, 1234), Value::Object(0, 1)}));

  ConfirmedRequest multiple = ReadPropertyMultipleRequest{};
  // This request starts without specifications, so the objects and properties in `results` come
  // from the reply alone.
  ASSERT_EQ(DecodeAck(multiple, true, nx::bytes::ByteReader(peer.at("readPropertyMultipleAck"))), Status::Ok);
  const auto& rpm = std::get<ReadPropertyMultipleRequest>(multiple);
  EXPECT_FALSE(rpm.error.Present());
  ASSERT_EQ(rpm.results.size(), 1u);
  ASSERT_EQ(rpm.results[0].elements.size(), 3u);
  EXPECT_EQ(rpm.results[0].elements[0].value, Value::Real(21.5f));
  EXPECT_EQ(rpm.results[0].elements[1].value, Value::Text("Hall"));
  EXPECT_EQ(rpm.results[0].elements[2].value, Value::Enumerated(62));

  // The library writes an array index of 0xFFFFFFFF into notifications; it reads as none.
  UnconfirmedRequest notification;
  // The first argument is the unconfirmed service choice, 2 here and 0 for the I-Am below. It
  // decides which alternative is stored; std::get throws if it is another one.
  ASSERT_EQ(DecodeUnconfirmedServiceRequest(2, nx::bytes::ByteReader(peer.at("covNotification")), notification),
            Status::Ok);
  const auto& cov = std::get<CovNotification>(notification);
  EXPECT_EQ(cov.initiatingDevice, (ObjectId{8, 1234}));
  ASSERT_EQ(cov.values.size(), 2u);
  EXPECT_EQ(cov.values[0].index, kNoIndex);
  EXPECT_EQ(cov.values[0].value, Value::Real(21.5f));
  EXPECT_EQ(cov.values[1].value, Value::Bits({false, true, false, false}));

  UnconfirmedRequest iAm;
  ASSERT_EQ(DecodeUnconfirmedServiceRequest(0, nx::bytes::ByteReader(peer.at("iAm")), iAm), Status::Ok);
  EXPECT_EQ(std::get<IAmRequest>(iAm).device, (ObjectId{8, 1234}));
  EXPECT_EQ(std::get<IAmRequest>(iAm).maxApduLength, 1476u);
  EXPECT_EQ(std::get<IAmRequest>(iAm).segmentation, 3u);
  EXPECT_EQ(std::get<IAmRequest>(iAm).vendorId, 15u);

  ConfirmedRequest failed = WritePropertyRequest{};
  // Ok means that the error reply itself was decoded. The failure it reports lands in the
  // request's error record, here class 2 and code 32.
  ASSERT_EQ(DecodeError(failed, nx::bytes::ByteReader(peer.at("error"))), Status::Ok);
  EXPECT_EQ(std::get<WritePropertyRequest>(failed).error, (ErrorRecord{2, 32}));
}

}  // namespace
}  // namespace nx::bacnet

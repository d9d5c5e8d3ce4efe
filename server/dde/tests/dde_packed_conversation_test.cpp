#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dde_server_fixture.h"
#include "packed_test_messages.h"
#include "platform/bytes/byte_reader.h"
#include "server/dde/dde_server_formats.h"

namespace {

using namespace nx::dde::testing;
using nx::bytes::ByteReader;
using nx::bytes::ByteWriter;
using nx::dde::CDdeServer;
using nx::dde::PackedFormat;
using nx::dde::PackedType;

// A server message: its type and its records' bytes.
struct ServerMessage {
  std::uint16_t type = 0;
  std::uint16_t count = 0;
  std::vector<std::uint8_t> records;
};

ServerMessage Parse(const std::string& bytes) {
  ServerMessage message;
  nx::bytes::ByteReader in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::uint16_t magic = 0;
  std::uint32_t length = 0;
  EXPECT_TRUE(in.u16le(magic) && in.u32le(length) && in.u16le(message.type) && in.u16le(message.count));
  EXPECT_EQ(magic, nx::dde::kPackedMagic);
  EXPECT_EQ(length, bytes.size());
  message.records.assign(bytes.begin() + 10, bytes.end());
  return message;
}

// A record of a values message: a status record has no value.
struct ValueRecord {
  std::uint16_t status = 0;
  std::uint16_t code = 0;
  std::uint16_t count = 0;
  std::vector<std::uint8_t> data;
};

// Adds the records of a values message by client handle.
void ReadValues(const ServerMessage& message, std::map<std::uint32_t, ValueRecord>& values) {
  nx::bytes::ByteReader in(message.records);
  for (int i = 0; i < message.count; ++i) {
    std::uint32_t client = 0;
    std::uint16_t size = 0;
    ValueRecord record;
    ASSERT_TRUE(in.u32le(client) && in.u16le(record.status) && in.u16le(size));
    if (size > 0) {
      std::uint16_t length = 0;
      ASSERT_TRUE(in.u16le(record.code) && in.u16le(record.count) && in.u16le(length));
      record.data.resize(length);
      ASSERT_TRUE(in.bytes(length, record.data.data()));
    }
    values[client] = record;
  }
}

class DdePackedConversationTest : public DdeServerTest {
 protected:
  DdePackedConversationTest() {
    project.AddItemId(u"Tank.Level", 42);
    project.AddItemId(u"Pump", 1);
    StartServer();
    conversation = Connect();
    EXPECT_NE(Transact(conversation, CDdeServer::kPackedItem, PackedFormat(), XTYP_ADVSTART), nullptr);
  }

  // Pokes the message; its status.
  DWORD Poke(const std::vector<std::uint8_t>& message) {
    DWORD status = 0xFFFF;
    Transact(conversation, CDdeServer::kPackedItem, PackedFormat(), XTYP_POKE,
             std::string(message.begin(), message.end()), &status);
    return status;
  }

  // Ticks until the client got its next message.
  ServerMessage Next() {
    for (int tick = 0; tick < 4 && client.Seen().Count(XTYP_ADVDATA) <= received; ++tick) {
      Tick();
      client.Seen().PumpForCount(XTYP_ADVDATA, received + 1, std::chrono::milliseconds(50));
    }
    const auto all = client.Seen().Of(XTYP_ADVDATA);
    if (all.size() <= received) return {};
    return Parse(all.at(received++).data);
  }

  // The records of the next values messages, until `count` items have one.
  std::map<std::uint32_t, ValueRecord> CollectValues(std::size_t count) {
    std::map<std::uint32_t, ValueRecord> values;
    while (values.size() < count) {
      const ServerMessage message = Next();
      if (message.type != 3) break;
      ReadValues(message, values);
    }
    return values;
  }

  std::vector<std::uint8_t> Handles(PackedType type, const std::vector<std::uint32_t>& handles) {
    std::vector<std::uint8_t> records;
    nx::bytes::ByteWriter out(records);
    for (const std::uint32_t handle : handles) out.u32le(handle);
    return Message(type, static_cast<std::uint16_t>(handles.size()), records);
  }

  // Adds the two items and reads the server's handles from the reply.
  void AddItems() {
    std::vector<std::uint8_t> records;
    nx::bytes::ByteWriter out(records);
    AddRecord(out, 101, 0, "Tank.Level");
    AddRecord(out, 102, 0, "Nothing");
    AddRecord(out, 103, nx::dde::kPackedAddNotifyOnly, "Pump");
    ASSERT_EQ(Poke(Message(PackedType::kAddItems, 3, records)), DDE_FACK);
    const ServerMessage reply = Next();
    ASSERT_EQ(reply.type, 2);
    ASSERT_EQ(reply.count, 3);
    nx::bytes::ByteReader in(reply.records);
    std::uint32_t client = 0;
    std::uint16_t status = 0;
    std::uint16_t zero = 0;
    for (std::uint32_t* server : {&level, &nothing, &pump}) {
      ASSERT_TRUE(in.u32le(client) && in.u32le(*server) && in.u16le(status) && in.u16le(zero));
      EXPECT_EQ(status, server == &nothing ? nx::dde::kPackedUnknownItem : nx::dde::kPackedOk);
    }
    EXPECT_NE(level, 0u);
    EXPECT_EQ(nothing, 0u);
    EXPECT_NE(pump, 0u);
  }

  HCONV conversation = nullptr;
  std::size_t received = 0;
  std::uint32_t level = 0;
  std::uint32_t nothing = 0xFFFFFFFF;
  std::uint32_t pump = 0;
};

TEST_F(DdePackedConversationTest, AddedItemsSendTheirValuesOnceUntilAcknowledged) {
  AddItems();
  ASSERT_EQ(project.LoggedItems().size(), 1u);
  EXPECT_EQ(project.LoggedItems().at(0).itemId, CString(u"Nothing"));

  auto values = CollectValues(2);
  ASSERT_EQ(values.size(), 2u);
  // The notify-only item announces its change, the other sends its value.
  EXPECT_EQ(values[103].status, 0);
  EXPECT_TRUE(values[103].data.empty());
  EXPECT_EQ(values[101].code, 8);  // a 64-bit float
  double value = 0;
  ASSERT_EQ(values[101].data.size(), sizeof value);
  std::memcpy(&value, values[101].data.data(), sizeof value);
  EXPECT_EQ(value, 42);

  CValue changed;
  changed.SetDouble(43);
  project.Deliver(u"Tank.Level", changed);
  EXPECT_EQ(Next().type, 0);  // nothing while the first value waits for its acknowledgement
  ASSERT_EQ(Poke(Handles(PackedType::kAcknowledge, {level})), DDE_FACK);
  values = CollectValues(1);
  ASSERT_EQ(values.count(101), 1u);
  std::memcpy(&value, values[101].data.data(), sizeof value);
  EXPECT_EQ(value, 43);
}

TEST_F(DdePackedConversationTest, WritesAnswerWithWriteResults) {
  AddItems();
  CollectValues(2);
  std::vector<std::uint8_t> records;
  nx::bytes::ByteWriter out(records);
  WriteRecord(out, level, 5, 1, {7, 0, 0, 0});
  WriteRecord(out, 0xBAD, 5, 1, {7, 0, 0, 0});  // no such item: skipped
  ASSERT_EQ(Poke(Message(PackedType::kWrite, 2, records)), DDE_FACK);
  project.writeOutcome = FakeDdeProject::WriteOutcome::kRefused;
  ASSERT_EQ(Poke(Message(PackedType::kWrite, 1, records)), DDE_FACK);
  const ServerMessage results = Next();
  ASSERT_EQ(results.type, 7);
  ASSERT_EQ(results.count, 2);
  nx::bytes::ByteReader in(results.records);
  std::uint32_t client = 0;
  std::uint16_t status = 0, zero = 0;
  ASSERT_TRUE(in.u32le(client) && in.u16le(status) && in.u16le(zero));
  EXPECT_EQ(client, 101u);
  EXPECT_EQ(status, nx::dde::kPackedOk);
  ASSERT_TRUE(in.u32le(client) && in.u16le(status) && in.u16le(zero));
  EXPECT_EQ(status, nx::dde::kPackedWriteFailed);
  ASSERT_EQ(project.Written().size(), 1u);
  EXPECT_EQ(project.Written().at(0).GetLong(), 7);
}

TEST_F(DdePackedConversationTest, ReadQueryActivateAndRemoveAnswerForTheirItems) {
  AddItems();
  CollectValues(2);  // the value of "Tank.Level" now waits for its acknowledgement
  ASSERT_EQ(Poke(Handles(PackedType::kRead, {level})), DDE_FACK);
  ServerMessage read = Next();
  ASSERT_EQ(read.type, 3);
  nx::bytes::ByteReader readIn(read.records);
  std::uint32_t client = 0;
  std::uint16_t status = 0;
  ASSERT_TRUE(readIn.u32le(client) && readIn.u16le(status));
  EXPECT_EQ(status, nx::dde::kPackedWaitingForAck);

  std::vector<std::uint8_t> records;
  nx::bytes::ByteWriter out(records);
  out.u32le(0);  // skipped
  out.u32le(0);
  out.u32le(pump);
  out.u32le(nx::dde::kPackedDeactivate);
  ASSERT_EQ(Poke(Message(PackedType::kSetActive, 2, records)), DDE_FACK);
  ASSERT_EQ(Poke(Handles(PackedType::kQueryState, {level, pump})), DDE_FACK);
  const ServerMessage state = Next();
  ASSERT_EQ(state.type, 10);
  nx::bytes::ByteReader stateIn(state.records);
  std::uint32_t levelState = 0, pumpState = 0;
  ASSERT_TRUE(stateIn.u32le(client) && stateIn.u32le(levelState) && stateIn.u32le(client) && stateIn.u32le(pumpState));
  EXPECT_EQ(levelState, nx::dde::kPackedStateWaitingForAck);
  EXPECT_EQ(pumpState & nx::dde::kPackedStateInactive, nx::dde::kPackedStateInactive);

  ASSERT_EQ(Poke(Handles(PackedType::kRemoveItems, {level, level})), DDE_FACK);
  const ServerMessage removed = Next();
  ASSERT_EQ(removed.type, 12);
  EXPECT_EQ(removed.count, 1);
  EXPECT_EQ(project.BoundCount(), 1u);
}

TEST_F(DdePackedConversationTest, MessagesClientsDoNotSendAreNotProcessed) {
  std::vector<std::uint8_t> handle = Handles(PackedType::kQueryState, {1});
  for (const PackedType type : {PackedType::kAddReply, PackedType::kValues, PackedType::kWriteResults,
                                PackedType::kStateReply, PackedType::kRemoveReply}) {
    handle[6] = static_cast<std::uint8_t>(type);
    EXPECT_EQ(Poke(handle), DDE_FNOTPROCESSED);
  }
  EXPECT_EQ(Poke(Message(PackedType::kQueryState, 0, {})), DDE_FNOTPROCESSED);  // no records
  std::vector<std::uint8_t> wrongMagic = Handles(PackedType::kQueryState, {1});
  wrongMagic[0] = 0;
  EXPECT_EQ(Poke(wrongMagic), DDE_FNOTPROCESSED);
  EXPECT_EQ(Poke({0x2F, 0x1F, 0, 0, 0}), DDE_FNOTPROCESSED);  // shorter than a header
  // Requests have no packed form; the packed conversation takes no other format.
  EXPECT_EQ(Transact(conversation, u"Tank.Level", PackedFormat(), XTYP_REQUEST), nullptr);
  EXPECT_EQ(Transact(conversation, u"Tank.Level", CF_TEXT, XTYP_REQUEST), nullptr);
}

TEST_F(DdePackedConversationTest, AdviseStopAndStopRemoveEveryItem) {
  AddItems();
  ASSERT_EQ(project.BoundCount(), 2u);
  ASSERT_NE(Transact(conversation, CDdeServer::kPackedItem, PackedFormat(), XTYP_ADVSTOP), nullptr);
  EXPECT_EQ(project.BoundCount(), 0u);
  ASSERT_NE(Transact(conversation, CDdeServer::kPackedItem, PackedFormat(), XTYP_ADVSTART), nullptr);
  AddItems();
  StopServer();
  EXPECT_EQ(project.BoundCount(), 0u);
}

}  // namespace

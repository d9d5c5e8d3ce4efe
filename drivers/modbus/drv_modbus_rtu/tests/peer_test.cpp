// The driver module as it ships, with the framework's own serial port, on a socat
// pseudo-terminal pair: against libmodbus's RTU slave (in this process) and pymodbus's serial
// server (a child process).
#include <algorithm>
#include <string>
#include <vector>

#include "drivers/modbus/drv_modbus_rtu/tests/peer_fixture.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace modbus_rtu_peer {
namespace {

TEST_F(ModbusRtuPeerTest, ReadsAndWritesEveryKindAgainstLibmodbus) {
  LibmodbusSlave slave(m_socat.PathB());
  ASSERT_TRUE(slave.Running());
  modbus_mapping_t& map = slave.Map();
  SeedReadValues(map);
  map.tab_registers[5] = 0x0010;
  StartSerialDriver();

  ASSERT_NO_FATAL_FAILURE(ExpectReadValues());
  FakeTag& bit = Tag(u"400006.4", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(bit).has_value(); }));
  EXPECT_NE(LastGood(bit), 0);

  FakeTag& setWord = Tag(u"400011", DATATYPE_WORD, false);
  FakeTag& setLong = Tag(u"400013", DATATYPE_LONG, false);
  FakeTag& setCoil = Tag(u"000011", DATATYPE_BOOLEAN, false);
  FakeTag& setBit = Tag(u"400016.1", DATATYPE_BOOLEAN, false);
  map.tab_registers[15] = 0xFF00;
  ASSERT_TRUE(Write(setWord, VT_UI2, 0xCAFE));
  ASSERT_TRUE(Write(setLong, VT_I4, -2));
  ASSERT_TRUE(Write(setCoil, VT_BOOL, 1));
  ASSERT_TRUE(Write(setBit, VT_BOOL, 1));
  ASSERT_TRUE(RunUntil([&] {
    return setWord.writes.Count() + setLong.writes.Count() + setCoil.writes.Count() + setBit.writes.Count() == 4;
  }));
  for (FakeTag* tag : {&setWord, &setLong, &setCoil, &setBit}) EXPECT_EQ(tag->writes.Events().front().result, 1);
  EXPECT_EQ(map.tab_registers[10], 0xCAFE);
  EXPECT_EQ(map.tab_registers[12], 0xFFFE) << "first word low";
  EXPECT_EQ(map.tab_registers[13], 0xFFFF);
  EXPECT_EQ(map.tab_bits[10], 1);
  EXPECT_EQ(map.tab_registers[15], 0xFF02) << "only bit 1 changed";
}

TEST_F(ModbusRtuPeerTest, IllegalAddressFromLibmodbusDeactivatesTheTag) {
  LibmodbusSlave slave(m_socat.PathB());
  ASSERT_TRUE(slave.Running());
  StartSerialDriver();
  ASSERT_NO_FATAL_FAILURE(ExpectIllegalAddressDeactivatesTheTag(std::chrono::milliseconds(500)));
}

TEST_F(ModbusRtuPeerTest, SilentLineGivesThreeAttemptsAndOneNotResponding) {
  StartSerialDriver();
  m_device->requestTimeoutMs = 100;
  Tag(u"400001", DATATYPE_WORD);
  const std::u16string notResponding = u"Device 'Channel1.Device1' is not responding.";
  ASSERT_TRUE(RunUntil([&] { return LogCount(notResponding) > 0; }));
  EXPECT_EQ(LogCount(notResponding), 1u);
}

TEST_F(ModbusRtuPeerTest, EveryDueBlockIsReadWhileTheTickStandsStill) {
  constexpr int kBlocks = 16;
  LibmodbusSlave slave(m_socat.PathB());
  ASSERT_TRUE(slave.Running());
  StartSerialDriver();
  ChangeSettings([](nx::modbus_rtu::ModbusDeviceSettings& s) { s.holdingBlock = 1; });
  std::vector<FakeTag*> tags;
  for (int block = 0; block < kBlocks; ++block) {
    const std::string text = std::to_string(400001 + block);
    const std::u16string address(text.begin(), text.end());
    tags.push_back(&Tag(address.c_str(), DATATYPE_WORD));
  }
  ASSERT_TRUE(RunUntil(
      [&] { return std::all_of(tags.begin(), tags.end(), [](FakeTag* tag) { return LastGood(*tag).has_value(); }); }));

  // Every block falls due at once; the tick then stands still, so no time-out can pass and
  // every read must be answered on the real port. (That an answer starts the next request
  // at once, without waiting for a timer pass, shows in modbus_rtu_read_bench: thousands of
  // reads per second against 100 passes.)
  const std::size_t readsBefore = m_channel->blockReads.Count();
  m_host->Tick().Advance(1000);
  EXPECT_TRUE(nx::driver_test::WaitUntil([&] { return m_channel->blockReads.Count() >= readsBefore + kBlocks; },
                                         std::chrono::seconds(10)));
}

TEST_F(ModbusRtuPeerTest, ReadsAndWritesAgainstPymodbus) {
  if (!PymodbusServer::Available()) GTEST_SKIP() << "no /usr/bin/python3 with pymodbus";
  PymodbusServer server(m_socat.PathB());
  ASSERT_TRUE(server.Started());
  StartSerialDriver();
  FakeTag& holding = Tag(u"400005", DATATYPE_WORD);
  FakeTag& input = Tag(u"300002", DATATYPE_WORD, true, 0);
  FakeTag& coil = Tag(u"000001", DATATYPE_BOOLEAN);
  ASSERT_TRUE(
      RunUntil([&] { return LastGood(holding) && LastGood(input) && LastGood(coil); }, std::chrono::seconds(20)));
  EXPECT_EQ(LastGood(holding), 104);
  EXPECT_EQ(LastGood(input), 1001);
  EXPECT_NE(LastGood(coil), 0);

  FakeTag& target = Tag(u"400021", DATATYPE_FLOAT, false);
  ASSERT_TRUE(Write(target, VT_R4, 3.25));
  ASSERT_TRUE(RunUntil([&] { return target.writes.Count() == 1; }));
  EXPECT_EQ(target.writes.Events().front().result, 1);
  m_host->StartScan(target);
  ASSERT_TRUE(RunUntil([&] { return LastGood(target) == 3.25; }));
}

}  // namespace
}  // namespace modbus_rtu_peer

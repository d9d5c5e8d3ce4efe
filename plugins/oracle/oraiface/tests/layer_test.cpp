// The layer through its exported functions on the scripted database: handles, the error
// texts, the statements and binds of both connection kinds, and the worker's way through
// unreachable, lost and refusing databases.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "plugins/oracle/oraiface/db_connection.h"
#include "plugins/oracle/oraiface/store_file.h"
#include "plugins/oracle/oraiface/tests/layer_support.h"
#include "plugins/oracle/oraiface/tests/scripted_database.h"

namespace nx::oraiface::test {
namespace {

using Kind = ScriptedEvent::Kind;
using namespace std::chrono_literals;

class Layer : public ::testing::Test {
 protected:
  void SetUp() override {
    vextconfig config = TestSettings(folder, storage);
    Configure(config);
    vextinitialize(config);
  }
  void TearDown() override {
    try {
      vextdeinitialize();
    } catch (vextexception&) {
    }
  }
  virtual void Configure(vextconfig&) {}

  static vextdbconfig Readings(const char* user = "scott") {
    return vextdbconfig(user, "tiger", "orcl", vextdbconfig::MTH);
  }
  static vextdbconfig DeviceData() { return vextdbconfig("scott", "tiger", "mes", vextdbconfig::MES); }

  uint32_t Item(const char16_t* name, const char16_t* parent = nullptr) {
    return vextregisteritem(vextitemdef{parent, name});
  }
  void Send(std::vector<vextitemvalue> values, std::vector<uint32_t> connections, bool skip = false) {
    vextupdateitems(skip, static_cast<uint32_t>(values.size()), values.data(),
                    static_cast<uint32_t>(connections.size()), connections.data());
  }
  bool RowsReach(size_t count) {
    return WaitUntil([&] { return database.CommittedRows().size() >= count; });
  }
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const auto& row : database.CommittedRows()) codes.push_back(row.tagCode + "=" + row.tagData);
    return codes;
  }
  // The stored records of the connection's file.
  size_t StoredRecords(const vextdbconfig& settings) {
    std::ifstream in(nx::paths::ToOs(StoreFileName(settings, storage.c_str())), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12) return 0;
    return ParseStoredReadings(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, bytes.size() - 12).size();
  }

  ScriptedDatabase database;
  TempFolder folder;
  std::u16string storage;
};

TEST_F(Layer, HandlesStartAtZeroAndAreNeverGivenOutAgain) {
  EXPECT_EQ(Item(u"A"), 0u);
  EXPECT_EQ(Item(u"B"), 1u);
  const uint32_t first = vextregisterconnection(Readings("one"));
  const uint32_t second = vextregisterconnection(Readings("two"));
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(second, 1u);
  vextderegisterconnection(first, false);
  vextderegisteritem(0, false);
  EXPECT_EQ(vextregisterconnection(Readings("three")), 2u);
  EXPECT_EQ(Item(u"C"), 2u);
  // A failed registration takes no handle.
  database.FailConnects(1017, 1, "ORA-01017: invalid username/password; logon denied");
  EXPECT_EQ(Message([] { vextregisterconnection(Readings("four")); }),
            "ORA-01017: invalid username/password; logon denied");
  EXPECT_EQ(vextregisterconnection(Readings("five")), 3u);
}

TEST_F(Layer, EveryFailureHasItsText) {
  const uint32_t readings = vextregisterconnection(Readings());
  const uint32_t item = Item(u"Tank");
  const uint32_t gone = Item(u"Gone");
  // The worker holds a value of the deregistered item while the cases run, so the item is
  // not freed under them.
  database.HoldExecutes(true, "INSERT");
  Send({Real(gone, 0)}, {readings});
  ASSERT_TRUE(WaitUntil([&] { return database.ExecutedTexts().back() == kInsertReading; }));
  vextderegisteritem(gone, false);
  vextitemvalue bad = Real(item, 1);
  bad.value.vt = 0x0FFF;  // no type VariantCopy knows
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  const Case kCases[] = {
      {"update beyond the table", [] { vextupdateconnection(7, Readings()); }, "invalid connection handle."},
      {"purge beyond the table", [] { vextpurgeconnection(7); }, "invalid connection handle."},
      {"deregister beyond the table", [] { vextderegisterconnection(7, true); }, "invalid connection handle."},
      {"MES item on no connection", [] { vextaddMESitem(7, u"x", u"d", 1); }, "invalid connection handle."},
      {"MES delete on no connection", [] { vextdeleteMESitem(7, u"x"); }, "invalid connection handle."},
      {"MES item on readings", [&] { vextaddMESitem(readings, u"x", u"d", 1); }, "connection specified was not MES."},
      {"MES delete on readings", [&] { vextdeleteMESitem(readings, u"x"); }, "connection specified was not MES."},
      {"item without a name",
       [] {
         vextregisteritem(vextitemdef{nullptr, nullptr});
       },
       "item name cannot be null."},
      {"deregister item beyond", [] { vextderegisteritem(99, false); }, "deregister item: invalid item handle."},
      {"value of no item", [&] { Send({Real(99, 1)}, {readings}); }, "updateitems: invalid item handle."},
      {"value of a deregistered item",
       [&] {
         Send({Real(item, 1), Real(gone, 1)}, {readings});
       },
       "updateitems: specified item has been deregistered."},
      {"value that cannot be copied", [&] { Send({bad}, {readings}); }, "unable to acquire value."},
      {"null password", [] { vextdbconfig("a", nullptr, "b", vextdbconfig::MTH); }, "vextconfig: invalid arguments."},
      {"same settings twice", [] { vextregisterconnection(Readings()); }, "Unable to access storage-forward file: "},
  };
  for (const auto& c : kCases) EXPECT_EQ(Message(c.call), c.message) << c.name;
  database.HoldExecutes(false);

  // A first value that names no item, with skipping, queues nothing at all.
  Send({Real(99, 1), Real(item, 9)}, {readings}, true);
  // Skipping bad items queues the good ones and throws nothing.
  Send({Real(item, 1), Real(99, 2), bad, Real(gone, 3), Real(item, 4)}, {readings}, true);
  // The value before the deregistered item's stayed queued.
  ASSERT_TRUE(RowsReach(4));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.Gone=0", "P.Tank=1", "P.Tank=1", "P.Tank=4"}));
  // A value count of 0 does nothing, whatever the handles; unregistered connections are skipped.
  Send({}, {42});
  Send({Real(item, 5)}, {42, 43});
  vextstatus status;
  vquerystatus(status);

  vextdeinitialize();
  const Case kAfter[] = {
      {"query",
       [] {
         vextstatus s;
         vquerystatus(s);
       },
       "service not initialized."},
      {"register", [] { vextregisterconnection(Readings()); }, "service not initialized."},
      {"item", [&] { Item(u"x"); }, "service not initialized."},
      {"update", [&] { Send({Real(0, 1)}, {0}); }, "service not initialized."},
      {"deinitialize", [] { vextdeinitialize(); }, "service not initialized."},
      {"default configuration",
       [] {
         vextconfig none;
         vextinitialize(none);
       },
       "log function invalid."},
  };
  for (const auto& c : kAfter) EXPECT_EQ(Message(c.call), c.message) << c.name;
  vextconfig again(&LogLines::Log);
  again.setStoragePath(storage.c_str());
  vextinitialize(again);
}

TEST_F(Layer, ReadingsGoInWithTheirStatementsAndBinds) {
  const uint32_t connection = vextregisterconnection(Readings());
  const uint32_t tank = Item(u"Tank");
  auto value = Real(tank, 2.5, 3600, 192);
  value.timestamp = At(12 * 3600, 9'990'000);  // 12:00:00.999
  Send({value}, {connection});
  auto array = RealArray(tank, {1, 2, 3, 4, 5});
  Send({array}, {connection});
  VariantClear(&array.value);
  ASSERT_TRUE(RowsReach(6));
  EXPECT_EQ(database.ExecutedTexts().front(), kCreateSequence);
  const auto rows = database.CommittedRows();
  EXPECT_EQ(rows[0].tagCode, "P.Tank");
  EXPECT_EQ(rows[0].tagData, "2.5");
  EXPECT_EQ(rows[0].quality, 192);
  EXPECT_EQ(rows[0].readingTime, (DateTime{2026, 1, 1, 12, 0, 0}));
  for (size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(rows[i].tagCode, "P.Tank[" + std::to_string(i - 1) + "]");
    EXPECT_EQ(rows[i].tagData, std::to_string(i));
    EXPECT_EQ(rows[i].groupId, rows[1].groupId);
  }
  EXPECT_NE(rows[0].groupId, rows[1].groupId);
  // One commit per group, each insert bound as the table gives it.
  EXPECT_EQ(database.Count(Kind::Commit), 2);
  for (const auto& event : database.Events()) {
    if (event.kind != Kind::Execute || event.sql != kInsertReading) continue;
    ASSERT_EQ(event.binds.size(), 5u);
    EXPECT_EQ(event.binds[0].kind, BindValue::Kind::Integer);
    EXPECT_EQ(event.binds[1].kind, BindValue::Kind::Date);
    EXPECT_EQ(event.binds[2].kind, BindValue::Kind::Text);
    EXPECT_EQ(event.binds[3].kind, BindValue::Kind::Text);
    EXPECT_EQ(event.binds[4].kind, BindValue::Kind::Integer);
  }
}

TEST_F(Layer, ReadingTimesGoToTheDestinationZone) {
  auto settings = Readings();
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = -90;  // UTC+01:30, no daylight time
  settings.setDestinationTimezone(&zone);
  const uint32_t connection = vextregisterconnection(settings);
  Send({Real(Item(u"Tank"), 1, 23 * 3600)}, {connection});
  ASSERT_TRUE(RowsReach(1));
  EXPECT_EQ(database.CommittedRows()[0].readingTime, (DateTime{2026, 1, 2, 0, 30, 0}));
}

TEST_F(Layer, ElementsOfAComplexTagShareOneGroupNumber) {
  const uint32_t connection = vextregisterconnection(Readings());
  const uint32_t a = Item(u"Pump.Speed", u"Pump");
  const uint32_t b = Item(u"Pump.Load", u"Pump");
  const uint32_t c = Item(u"Pump.Hours", u"Pump");
  Send({Real(a, 1), Real(b, 2), Real(c, 3)}, {connection});
  Send({Real(a, 4)}, {connection});
  ASSERT_TRUE(RowsReach(4));
  const auto rows = database.CommittedRows();
  EXPECT_EQ(rows[0].groupId, rows[1].groupId);
  EXPECT_EQ(rows[1].groupId, rows[2].groupId);
  EXPECT_NE(rows[3].groupId, rows[0].groupId);
}

TEST_F(Layer, AnExistingSequenceIsNoError) {
  database.SetSequenceExists(true);
  const uint32_t connection = vextregisterconnection(Readings());
  Send({Real(Item(u"T"), 1)}, {connection});
  EXPECT_TRUE(RowsReach(1));
}

TEST_F(Layer, UnreachableDatabaseFillsTheFileWhichReplaysBeforeNewerValues) {
  database.FailConnects(6108, 1'000'000);
  const auto settings = Readings();
  const uint32_t connection = vextregisterconnection(settings);
  EXPECT_EQ(database.Count(Kind::Connect), 3);
  const uint32_t tank = Item(u"Tank");
  Send({Real(tank, 1)}, {connection});
  Send({Real(tank, 2)}, {connection});
  ASSERT_TRUE(WaitUntil([&] { return StoredRecords(settings) == 2; }));
  EXPECT_TRUE(database.CommittedRows().empty());
  database.FailConnects(0, 0);
  Send({Real(tank, 3)}, {connection});
  ASSERT_TRUE(RowsReach(3));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.Tank=1", "P.Tank=2", "P.Tank=3"}));
  // Once the replayed values are delivered the file is empty again.
  EXPECT_TRUE(WaitUntil([&] { return StoredRecords(settings) == 0; }));
}

TEST_F(Layer, AFileCutInARecordReplaysWhatCameBeforeAndIsThenEmptied) {
  const auto settings = Readings();
  const std::u16string path = StoreFileName(settings, storage.c_str());
  std::string bytes = StoreHeader();
  for (const char* value : {"1", "2", "3"}) bytes += StoreRecord(-1, At(0), "Tank", value, 192);
  bytes.resize(bytes.size() - 5);
  std::filesystem::create_directories(folder.Os("store"));
  {
    std::ofstream out(nx::paths::ToOs(path), std::ios::binary);
    out << bytes;
  }
  vextregisterconnection(settings);
  ASSERT_TRUE(RowsReach(2));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.Tank=1", "P.Tank=2"}));
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::file_size(nx::paths::ToOs(path)) == 12; }));
}

TEST_F(Layer, ConnectionLostInAGroupRollsItBackAndDeliversItAfterReconnecting) {
  const uint32_t connection = vextregisterconnection(Readings());
  const uint32_t a = Item(u"M.A", u"M");
  const uint32_t b = Item(u"M.B", u"M");
  database.FailExecutes("INSERT", 3114, 1, 1, "ORA-03114: not connected to ORACLE");
  Send({Real(a, 1), Real(b, 2)}, {connection});
  ASSERT_TRUE(RowsReach(2));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.M.A=1", "P.M.B=2"}));
  EXPECT_GE(database.Count(Kind::Rollback), 1);
  EXPECT_EQ(LogLines::Count(kPurgeLine), 0u);
  const auto rows = database.CommittedRows();
  EXPECT_EQ(rows[0].groupId, rows[1].groupId);
}

TEST_F(Layer, ARefusedGroupIsLoggedOnceAndTheNextIsDelivered) {
  const uint32_t connection = vextregisterconnection(Readings());
  const uint32_t tank = Item(u"Tank");
  database.FailExecutes("INSERT", 1400, 1, 0, "ORA-01400: cannot insert NULL");
  Send({Real(tank, 1)}, {connection});
  Send({Real(tank, 2)}, {connection});
  ASSERT_TRUE(RowsReach(1));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.Tank=2"}));
  EXPECT_EQ(LogLines::Count(kPurgeLine), 1u);
}

TEST_F(Layer, DeviceDataGoesInBulkWithItsBindsAndCuts) {
  auto settings = DeviceData();
  const uint32_t connection = vextregisterconnection(settings);
  const std::u16string longName(300, u'n');
  const std::u16string longDescription(2500, u'd');
  vextaddMESitem(connection, longName.c_str(), longDescription.c_str(), 4294967295u);
  vextdeleteMESitem(connection, u"Old");
  const uint32_t a = Item(u"A", u"G");
  const uint32_t b = Item(u"B", u"G");
  const uint32_t c = Item(longName.c_str(), u"G");
  Send({Real(a, 1, 0, 192), Real(b, 2, 1, 0), Real(c, 3, 2, 64)}, {connection});
  ASSERT_TRUE(WaitUntil([&] { return database.DeviceDataCalls().size() == 1; }));
  const auto call = database.DeviceDataCalls()[0];
  ASSERT_EQ(call.size(), 8u);
  EXPECT_EQ(call[0].text, "scott");  // no MES user name: the database user
  EXPECT_EQ(call[1].texts, (std::vector<std::string>{"P.A", "P.B", "P." + std::string(254, 'n')}));
  EXPECT_EQ(call[2].texts, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(call[3].dates,
            (std::vector<DateTime>{{2026, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 0, 1}, {2026, 1, 1, 0, 0, 2}}));
  EXPECT_EQ(call[4].integers, (std::vector<int64_t>{192, 0, 64}));
  for (size_t i = 5; i < 8; ++i) EXPECT_EQ(call[i].kind, BindValue::Kind::Output);
  EXPECT_EQ(call[5].outputSize, 32u);
  EXPECT_EQ(call[6].outputSize, 256u);

  bool defined = false;
  bool deleted = false;
  for (const auto& event : database.Events()) {
    if (event.sql == kDefineItemBlock) {
      defined = true;
      ASSERT_EQ(event.binds.size(), 7u);
      EXPECT_EQ(event.binds[1].texts, std::vector<std::string>{"P." + std::string(254, 'n')});
      EXPECT_EQ(event.binds[2].texts, std::vector<std::string>{std::string(2000, 'd')});
      EXPECT_EQ(event.binds[3].integers, std::vector<int64_t>{2147483647});
    }
    if (event.sql == kDeleteItemBlock) {
      deleted = true;
      ASSERT_EQ(event.binds.size(), 5u);
      EXPECT_EQ(event.binds[1].texts, std::vector<std::string>{"P.Old"});
    }
  }
  EXPECT_TRUE(defined);
  EXPECT_TRUE(deleted);

  // The MES user name, when set, is the one bound.
  settings.setMESUserName("mesuser");
  vextupdateconnection(connection, settings);
  Send({Real(a, 4), Real(b, 5)}, {connection});
  ASSERT_TRUE(WaitUntil([&] { return database.DeviceDataCalls().size() == 2; }));
  EXPECT_EQ(database.DeviceDataCalls()[1][0].text, "mesuser");
}

TEST_F(Layer, DeviceDataRefusesArraysAndReportsTheProceduresMessage) {
  const uint32_t connection = vextregisterconnection(DeviceData());
  const uint32_t tank = Item(u"Tank");
  auto array = RealArray(tank, {1, 2});
  Send({array}, {connection});
  VariantClear(&array.value);
  Send({Real(tank, 7)}, {connection});
  ASSERT_TRUE(WaitUntil([&] { return database.DeviceDataCalls().size() == 1; }));
  EXPECT_EQ(database.DeviceDataCalls()[0][2].texts, std::vector<std::string>{"7"});
  EXPECT_EQ(LogLines::Count(kPurgeLine), 1u);
  database.SetProcedureResult("E", "Device P.Tank is already defined.");
  EXPECT_EQ(Message([&] { vextaddMESitem(connection, u"Tank", u"d", 1000); }), "Device P.Tank is already defined.");
  EXPECT_EQ(Message([&] { vextdeleteMESitem(connection, u"Tank"); }), "Device P.Tank is already defined.");
  database.FailExecutes("BEGIN qa_device_pub.add", 6550, 1, 0, "ORA-06550: line 1, column 7");
  EXPECT_EQ(Message([&] { vextaddMESitem(connection, u"Tank", u"d", 1000); }), "ORA-06550: line 1, column 7");
}

TEST_F(Layer, MesItemsWhileReconnectingThrow) {
  database.FailConnects(6108, 1'000'000);
  const uint32_t connection = vextregisterconnection(DeviceData());
  EXPECT_EQ(Message([&] { vextaddMESitem(connection, u"Tank", u"d", 1000); }),
            "connection to the database is not open.");
}

TEST_F(Layer, NewSettingsMakeTheWorkerStoreAndReconnectWithThem) {
  const uint32_t connection = vextregisterconnection(Readings("first"));
  const uint32_t tank = Item(u"Tank");
  Send({Real(tank, 1)}, {connection});
  ASSERT_TRUE(RowsReach(1));
  vextupdateconnection(connection, Readings("second"));
  Send({Real(tank, 2)}, {connection});
  ASSERT_TRUE(RowsReach(2));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.Tank=1", "P.Tank=2"}));
  EXPECT_EQ(database.Events().back().kind, Kind::Commit);
  std::vector<std::string> connects;
  for (const auto& event : database.Events())
    if (event.kind == Kind::Connect) connects.push_back(event.sql);
  EXPECT_EQ(connects, (std::vector<std::string>{"first/tiger@orcl", "second/tiger@orcl"}));
}

TEST_F(Layer, PurgeWhileDownDropsTheQueueAndEmptiesTheFile) {
  database.FailConnects(6108, 1'000'000);
  const auto settings = Readings();
  const uint32_t connection = vextregisterconnection(settings);
  const uint32_t tank = Item(u"Tank");
  Send({Real(tank, 1)}, {connection});
  ASSERT_TRUE(WaitUntil([&] { return StoredRecords(settings) == 1; }));
  vextpurgeconnection(connection);
  // The reconnecting worker sees the request at its next pass, within a second.
  ASSERT_TRUE(WaitUntil([&] { return StoredRecords(settings) == 0; }));
  Send({Real(tank, 2)}, {connection});
  ASSERT_TRUE(WaitUntil([&] { return StoredRecords(settings) == 1; }));
  database.FailConnects(0, 0);
  ASSERT_TRUE(RowsReach(1));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.Tank=2"}));
}

TEST_F(Layer, StoredOnDeregistrationIsDeliveredByTheNextRegistration) {
  database.FailConnects(6108, 1'000'000);
  const auto settings = Readings();
  uint32_t connection = vextregisterconnection(settings);
  const uint32_t tank = Item(u"Tank");
  Send({Real(tank, 1)}, {connection});
  Send({Real(tank, 2)}, {connection});
  vextderegisterconnection(connection, true);
  EXPECT_EQ(StoredRecords(settings), 2u);
  database.FailConnects(0, 0);
  connection = vextregisterconnection(settings);
  Send({Real(tank, 3)}, {connection});
  ASSERT_TRUE(RowsReach(3));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"P.Tank=1", "P.Tank=2", "P.Tank=3"}));
}

TEST_F(Layer, ValuesHeldAtDeinitializationGoToTheFile) {
  const auto settings = Readings();
  const uint32_t connection = vextregisterconnection(settings);
  const uint32_t tank = Item(u"Tank");
  database.HoldExecutes(true);
  Send({Real(tank, 1)}, {connection});
  ASSERT_TRUE(WaitUntil([&] { return database.ExecutedTexts().back() == kNextGroupNumber; }));
  Send({Real(tank, 2)}, {connection});
  Send({Real(tank, 3)}, {connection});
  std::thread release([&] {
    std::this_thread::sleep_for(200ms);
    database.HoldExecutes(false);
  });
  vextdeinitialize();
  release.join();
  EXPECT_EQ(database.CommittedRows().size(), 1u);
  EXPECT_EQ(StoredRecords(settings), 2u);
  vextconfig again(&LogLines::Log);
  vextinitialize(again);
}

TEST_F(Layer, ADeregisteredItemLivesUntilItsValuesAreHandled) {
  database.FailConnects(6108, 1'000'000);
  const uint32_t connection = vextregisterconnection(Readings());
  const uint32_t tank = Item(u"Tank");
  Send({Real(tank, 1)}, {connection});
  vextderegisteritem(tank, false);
  vextderegisteritem(tank, false);  // again: no error
  EXPECT_EQ(Message([&] { Send({Real(tank, 2)}, {connection}); }),
            "updateitems: specified item has been deregistered.");
  // Once the worker has stored the value, the idle pass frees the item.
  database.FailConnects(0, 0);
  ASSERT_TRUE(RowsReach(1));
  Send({Real(Item(u"Other"), 1)}, {connection});
  ASSERT_TRUE(WaitUntil(
      [&] { return Message([&] { Send({Real(tank, 2)}, {connection}); }) == "updateitems: invalid item handle."; }));
  vextderegisteritem(tank, false);  // a freed item's handle is accepted
}

// The file keeps replayed values until they are delivered: a process killed while it sends
// them finds them again at its next start.
TEST(StoreAndForward, AProcessKilledRightAfterAReplayLosesNoValue) {
  TempFolder folder;
  const std::u16string storage = folder.Wide("store");
  const vextdbconfig settings("scott", "tiger", "orcl", vextdbconfig::MTH);
  const std::u16string path = StoreFileName(settings, storage.c_str());
  {
    StoreFile file(&LogLines::Log);
    ASSERT_TRUE(file.Open(path));
    file.Reset();
    for (const char16_t* name : {u"A", u"B"}) {
      __internal_vextValueGroup group;
      group.oneValue = true;
      group.entries.emplace_back();
      group.entries[0].ownName = name;
      file.WriteGroup(group);
    }
  }
  const auto stored = [&] {
    std::ifstream in(nx::paths::ToOs(path), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() < 12
               ? 0
               : ParseStoredReadings(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, bytes.size() - 12)
                     .size();
  };
  ASSERT_EQ(stored(), 2u);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);
    ScriptedDatabase database;
    // The first replayed group's send waits in the database, as a slow one would.
    database.HoldExecutes(true, kNextGroupNumber);
    vextconfig config(&LogLines::Log);
    config.setStoragePath(storage.c_str());
    vextinitialize(config);
    vextregisterconnection(settings);
    WaitUntil([&] {
      const auto texts = database.ExecutedTexts();
      return !texts.empty() && texts.back() == kNextGroupNumber;
    });
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  EXPECT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(stored(), 2u);
}

// A registration that waits on its database and an item definition that does hold up no
// value update, purge or registration of another connection.
TEST_F(Layer, SlowDatabaseCallsHoldUpNoValueUpdate) {
  const uint32_t running = vextregisterconnection(Readings("running"));
  const uint32_t mes = vextregisterconnection(DeviceData());
  const uint32_t tank = Item(u"Tank");
  database.HoldExecutes(true, "CREATE SEQUENCE");
  auto registration = std::async(std::launch::async, [] { return vextregisterconnection(Readings("slow")); });
  ASSERT_TRUE(WaitUntil([&] { return database.ExecutedTexts().back() == kCreateSequence; }));
  auto update = std::async(std::launch::async, [&] {
    Send({Real(tank, 1)}, {running, mes});
    vextpurgeconnection(mes);
    vextupdateconnection(running, Readings("running"));
  });
  const bool returned = update.wait_for(2s) == std::future_status::ready;
  database.HoldExecutes(false);
  EXPECT_TRUE(returned);
  EXPECT_EQ(registration.get(), 2u);
  update.get();
  EXPECT_TRUE(RowsReach(1));
}

// Connections registered and deregistered over and over, reachable or not, with values in
// flight: every stop returns at once and nothing is left behind.
TEST_F(Layer, ConnectionsComeAndGoWithValuesInFlight) {
  const uint32_t tank = Item(u"Tank");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) {
    if (i % 2 == 1) database.FailConnects(6108, 3);
    const uint32_t connection = vextregisterconnection(Readings());
    Send({Real(tank, i)}, {connection});
    vextderegisterconnection(connection, i % 4 < 2);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_EQ(LogLines::Count(kPurgeLine), 0u);
}

class DisabledLayer : public Layer {
  void Configure(vextconfig& config) override { config.setDbIsDisabled(true); }
};

TEST_F(DisabledLayer, NeverCallsTheDatabase) {
  const uint32_t mes = vextregisterconnection(DeviceData());
  const uint32_t readings = vextregisterconnection(Readings());
  vextaddMESitem(mes, u"Tank", u"d", 1);
  vextdeleteMESitem(mes, u"Tank");
  Send({Real(Item(u"Tank"), 1)}, {mes, readings});
  std::this_thread::sleep_for(50ms);
  vextderegisterconnection(mes, true);
  EXPECT_TRUE(database.Events().empty());
}

}  // namespace
}  // namespace nx::oraiface::test

// The device settings against third-party slaves on a pseudo-terminal pair. Against
// libmodbus: byte, word and double-word orders, the write functions the settings choose (22,
// or a read then 6 or 16; 16 for 6; 15 for 5), zero- and one-based addressing, bit numbering
// and block sizes; each case checks the requests the slave saw and, for writes, the slave's
// registers and coils. Against pymodbus: the bit writes into holding registers.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "drivers/modbus/drv_modbus_rtu/tests/peer_fixture.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace modbus_rtu_peer {
namespace {

using Settings = nx::modbus_rtu::ModbusDeviceSettings;
using Change = void (*)(Settings&);

// Selects both the array of the slave's map that a case works in and the function codes that count
// as its requests.
enum class Table { Holding, Coils };

// The address is a pointer to a string literal, so copies of a case stay valid without owning the
// text.
struct Tagged {
  const WCHAR* address;
  DATATYPE type;
};

// One row of the settings test. All rows share one slave and are seeded before the first one runs,
// so the ten addresses from `first` must not overlap those of another row in the same table. Rows
// in different tables may share numbers: registers 100 to 109 and coils 100 to 109 are both in
// use.
struct Case {
  const char* name;
  Change change;
  Table table;
  std::uint16_t first;                // the protocol address of the case's region (10 registers or coils)
  std::vector<Tagged> tags;           // the first is read or written
  // May be shorter than the region; addresses past the list are not seeded.
  std::vector<std::uint16_t> before;  // the region's first registers (or coils) before
  // Optional because 0 is a real write: the row that clears bit 4 writes 0, while an empty value
  // makes the row a read.
  std::optional<double> write;        // a write of this value; none: a read
  VARTYPE writeType = VT_EMPTY;
  // Compared in read rows only; write rows leave it 0 and are judged by `after`.
  double read = 0;                    // the value of the first tag read
  std::vector<std::uint16_t> after;   // the region's first registers (or coils) after a write
  // Compared as a whole list, so an extra, missing or reordered request fails the row.
  std::vector<SeenRequest> requests;  // the distinct requests of the region, in order
};

// Modbus function codes. kReadInput stands in no row's expected list; RegionRequests needs it to
// drop input register reads.
constexpr std::uint8_t kReadCoils = 1, kReadHolding = 3, kReadInput = 4, kWriteCoil = 5, kWriteRegister = 6,
                       kWriteCoils = 15, kWriteRegisters = 16, kMaskWrite = 22;

// A Boolean that is on reads as VARIANT_TRUE.
constexpr double kOn = -1;

// The shift works on an int, so the cast has to cut the result back to 16 bits: 0x1234 gives
// 0x123412, then 0x3412.
std::uint16_t Swapped(std::uint16_t word) { return static_cast<std::uint16_t>(word << 8 | word >> 8); }
// Word `index` (0 lowest) of a double.
std::uint16_t WordOf(double value, int index) {
  // For -2.25, whose bits are 0xC002000000000000, index 3 gives 0xC002 and indexes 0 to 2 give 0.
  return static_cast<std::uint16_t>(std::bit_cast<std::uint64_t>(value) >> (16 * index));
}

std::vector<Case> Cases() {
  // A double holds -2.25 exactly, so the value read back can be compared with ==.
  const double d = -2.25;
  // Addresses in tags count from 1 and those in requests from 0: tags 400061 and 400064 are
  // registers 60 and 63, which one read of quantity 4 covers, while blocks of 2 split the like
  // pair at 70 and 73 into two reads of quantity 1. The word order applies inside each double
  // word: 2.0 is 0x4000000000000000, so with only the double words exchanged the registers become
  // 0x0000, 0x4000, 0x0000, 0x0000.
  return {
      // Reads.
      {"low byte first",
       [](Settings& s) { s.modbusByteOrder = false; },
       Table::Holding,
       0,
       {{u"400001", DATATYPE_WORD}},
       {0x1234},
       {},
       VT_EMPTY,
       0x3412,
       {},
       {{kReadHolding, 0, 1}}},
      {"first word high",
       [](Settings& s) { s.firstWordLow = false; },
       Table::Holding,
       10,
       {{u"400011", DATATYPE_DWORD}},
       {0x0001, 0x0002},
       {},
       VT_EMPTY,
       0x00010002,
       {},
       {{kReadHolding, 10, 2}}},
      {"first double word high",
       [](Settings& s) { s.firstDwordLow = false; },
       Table::Holding,
       20,
       {{u"400021", DATATYPE_DOUBLE}},
       {WordOf(d, 2), WordOf(d, 3), WordOf(d, 0), WordOf(d, 1)},
       {},
       VT_EMPTY,
       d,
       {},
       {{kReadHolding, 20, 4}}},
      {"all three orders reversed",
       [](Settings& s) {
         // With all three off, the highest word comes first and each word has its low byte first,
         // so register 30 holds 0x02C0 for the word 0xC002.
         s.modbusByteOrder = false;
         s.firstWordLow = false;
         s.firstDwordLow = false;
       },
       Table::Holding,
       30,
       {{u"400031", DATATYPE_DOUBLE}},
       {Swapped(WordOf(d, 3)), Swapped(WordOf(d, 2)), Swapped(WordOf(d, 1)), Swapped(WordOf(d, 0))},
       {},
       VT_EMPTY,
       d,
       {},
       {{kReadHolding, 30, 4}}},
      {"one-based addressing",
       [](Settings& s) { s.zeroBased = false; },
       Table::Holding,
       40,
       {{u"400041", DATATYPE_WORD}},
       {0, 777},
       {},
       VT_EMPTY,
       777,
       {},
       {{kReadHolding, 41, 1}}},
      {"Modicon bits numbered from 1",
       [](Settings& s) {
         // Modicon numbering starts at the most significant bit and the first bit is number 1
         // here, so 400051.1 is the bit 0x8000.
         s.modiconBits = true;
         s.zeroBasedBits = false;
       },
       Table::Holding,
       50,
       {{u"400051.1", DATATYPE_BOOLEAN}},
       {0x8000},
       {},
       VT_EMPTY,
       kOn,
       {},
       {{kReadHolding, 50, 1}}},
      {"one block of the default size",
       [](Settings&) {},
       Table::Holding,
       60,
       {{u"400061", DATATYPE_WORD}, {u"400064", DATATYPE_WORD}},
       {61},
       {},
       VT_EMPTY,
       61,
       {},
       {{kReadHolding, 60, 4}}},
      {"holding blocks of 2",
       [](Settings& s) { s.holdingBlock = 2; },
       Table::Holding,
       70,
       {{u"400071", DATATYPE_WORD}, {u"400074", DATATYPE_WORD}},
       {71},
       {},
       VT_EMPTY,
       71,
       {},
       {{kReadHolding, 70, 1}, {kReadHolding, 73, 1}}},
      {"coil blocks of 8",
       [](Settings& s) { s.outputCoilBlock = 8; },
       Table::Coils,
       80,
       {{u"000081", DATATYPE_BOOLEAN}, {u"000090", DATATYPE_BOOLEAN}},
       {1},
       {},
       VT_EMPTY,
       kOn,
       {},
       {{kReadCoils, 80, 1}, {kReadCoils, 89, 1}}},
      // Writes.
      {"function 22 for a bit",
       [](Settings& s) { s.maskWrites = true; },
       Table::Holding,
       100,
       {{u"400101.2", DATATYPE_BOOLEAN}},
       {0x00F0},
       1,
       VT_BOOL,
       0,
       {0x00F4},
       {{kMaskWrite, 100, 0xFFFB}}},
      {"function 22 with Modicon bits",
       [](Settings& s) {
         // Bits still count from 0 in this row, so .0 is 0x8000. The AND mask 0x7FFF keeps the
         // other bits; the OR mask is not part of SeenRequest, so only the register's final 0x80F0
         // shows that the bit was set.
         s.maskWrites = true;
         s.modiconBits = true;
       },
       Table::Holding,
       110,
       {{u"400111.0", DATATYPE_BOOLEAN}},
       {0x00F0},
       1,
       VT_BOOL,
       0,
       {0x80F0},
       {{kMaskWrite, 110, 0x7FFF}}},
      {"a bit without function 22: read, then 6",
       [](Settings&) {},
       Table::Holding,
       120,
       {{u"400121.3", DATATYPE_BOOLEAN}},
       {0x00F0},
       1,
       VT_BOOL,
       0,
       {0x00F8},
       {{kReadHolding, 120, 1}, {kWriteRegister, 120, 0x00F8}}},
      {"a bit without functions 22 and 6: read, then 16",
       [](Settings& s) { s.function06 = false; },
       Table::Holding,
       130,
       {{u"400131.0", DATATYPE_BOOLEAN}},
       {0x00F0},
       1,
       VT_BOOL,
       0,
       {0x00F1},
       {{kReadHolding, 130, 1}, {kWriteRegisters, 130, 1}}},
      {"clearing a bit with function 22",
       [](Settings& s) { s.maskWrites = true; },
       Table::Holding,
       140,
       {{u"400141.4", DATATYPE_BOOLEAN}},
       {0x00F0},
       0,
       VT_BOOL,
       0,
       {0x00E0},
       {{kMaskWrite, 140, 0xFFEF}}},
      {"function 16 for a word",
       [](Settings& s) { s.function06 = false; },
       Table::Holding,
       150,
       {{u"400151", DATATYPE_WORD}},
       {0},
       0x0102,
       VT_UI2,
       0,
       {0x0102},
       {{kWriteRegisters, 150, 1}}},
      {"low byte first word write",
       [](Settings& s) { s.modbusByteOrder = false; },
       Table::Holding,
       160,
       {{u"400161", DATATYPE_WORD}},
       {0},
       0xBEEF,
       VT_UI2,
       0,
       {0xEFBE},
       {{kWriteRegister, 160, 0xEFBE}}},
      {"first word high float write",
       [](Settings& s) { s.firstWordLow = false; },
       Table::Holding,
       170,
       {{u"400171", DATATYPE_FLOAT}},
       {0, 0},
       1.5,
       VT_R4,
       0,
       {0x3FC0, 0x0000},
       {{kWriteRegisters, 170, 2}}},
      {"first double word high double write",
       [](Settings& s) { s.firstDwordLow = false; },
       Table::Holding,
       180,
       {{u"400181", DATATYPE_DOUBLE}},
       {0, 0, 0, 0},
       2.0,
       VT_R8,
       0,
       {0x0000, 0x4000, 0x0000, 0x0000},
       {{kWriteRegisters, 180, 4}}},
      {"one-based word write",
       [](Settings& s) { s.zeroBased = false; },
       Table::Holding,
       190,
       {{u"400191", DATATYPE_WORD}},
       {0, 0},
       55,
       VT_UI2,
       0,
       {0, 55},
       {{kWriteRegister, 191, 55}}},
      {"function 5 for a coil",
       [](Settings&) {},
       Table::Coils,
       100,
       {{u"000101", DATATYPE_BOOLEAN}},
       {0},
       1,
       VT_BOOL,
       0,
       {1},
       {{kWriteCoil, 100, 0xFF00}}},
      {"function 15 for a coil",
       [](Settings& s) { s.function05 = false; },
       Table::Coils,
       110,
       {{u"000111", DATATYPE_BOOLEAN}},
       {0},
       1,
       VT_BOOL,
       0,
       {1},
       {{kWriteCoils, 110, 1}}},
  };
}

// The distinct requests for the case's region (scanned tags repeat theirs), in order.
std::vector<SeenRequest> RegionRequests(const std::vector<SeenRequest>& all, const Case& c) {
  // A request belongs to the case if its function works on the case's table and its start address
  // lies in the region.
  const bool coils = c.table == Table::Coils;
  std::vector<SeenRequest> region;
  for (const SeenRequest& request : all) {
    const bool coilFunction =
        request.function == kReadCoils || request.function == kWriteCoil || request.function == kWriteCoils;
    // Input registers have an address space of their own, so a read of them must not pass for a
    // holding register read at the same number.
    const bool sameTable = coils == coilFunction && request.function != kReadInput;
    // The sum is an int, so it cannot wrap at 65536.
    const bool inRegion = request.address >= c.first && request.address < c.first + 10;
    // Equality covers function, address and field. Polls seen as 70, 73, 70, 73 shrink to 70, 73,
    // so the result shows which requests were sent and in what order they first came, not how
    // often.
    if (sameTable && inRegion && std::find(region.begin(), region.end(), request) == region.end()) {
      region.push_back(request);
    }
  }
  return region;
}

// Runs each row in turn through one slave and one driver, with new tags per row.
TEST_F(ModbusRtuPeerTest, DeviceSettingsAgainstLibmodbus) {
  LibmodbusSlave slave(m_socat.PathB());
  ASSERT_TRUE(slave.Running());
  modbus_mapping_t& map = slave.Map();
  // Indexes the slave's own memory by protocol address, so a write is checked without going
  // through the driver's read path.
  const auto value = [&](const Case& c, std::size_t i) -> std::uint16_t {
    return c.table == Table::Coils ? map.tab_bits[c.first + i] : map.tab_registers[c.first + i];
  };
  const std::vector<Case> cases = Cases();
  // Seeds every row before the driver starts, while no request can yet reach the slave's thread,
  // which works on the same map.
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      if (c.table == Table::Coils) {
        // libmodbus keeps one coil per byte, so a seed of 0 or 1 is stored as it is.
        map.tab_bits[c.first + i] = static_cast<std::uint8_t>(c.before[i]);
      } else {
        map.tab_registers[c.first + i] = c.before[i];
      }
    }
  }
  StartSerialDriver();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the tags are added, since they take the settings in force then. Each
    // change starts from the defaults, so nothing carries over from the row before.
    ChangeSettings(c.change);
    std::vector<FakeTag*> tags;
    // Tags of write rows are not scanned: a poll of 400101.2 would add a read at 100 to a row that
    // expects function 22 alone.
    for (const Tagged& tagged : c.tags) tags.push_back(&Tag(tagged.address, tagged.type, !c.write.has_value()));
    if (c.write) {
      // libmodbus updates its map before it sends the reply, so once the write has completed the
      // map can be checked at once.
      EXPECT_TRUE(WriteAndWait(*tags.front(), c.writeType, *c.write));
      for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(value(c, i), c.after[i]) << "at " << i;
    } else {
      // Waits for every tag, not just the one compared below: with blocks of 2, the read at 73
      // might otherwise not have been sent when the requests are checked. A time-out here ends the
      // whole test, while the EXPECT checks let the next row run.
      ASSERT_TRUE(RunUntil([&] {
        return std::all_of(tags.begin(), tags.end(), [](FakeTag* tag) { return LastGood(*tag).has_value(); });
      }));
      EXPECT_EQ(LastGood(*tags.front()), c.read);
      // Keeps this row's polls off the line while later rows run.
      for (FakeTag* tag : tags) m_host->StopScan(*tag);
    }
    // The slave's list goes back to its start, so the region filter is what separates this row
    // from the others.
    const std::vector<SeenRequest> seen = RegionRequests(slave.Requests(), c);
    EXPECT_EQ(seen, c.requests);
  }
}

// pymodbus's own handling of function 22 and of the read-then-write of a bit: each result is
// read back through a plain word tag (pymodbus's holding register i holds 100 + i).
TEST_F(ModbusRtuPeerTest, BitWritesIntoHoldingRegistersAgainstPymodbus) {
  if (!PymodbusServer::Available()) GTEST_SKIP() << "no /usr/bin/python3 with pymodbus";
  // One bit write and the word expected afterwards; `bit` and `word` address the same register.
  struct BitCase {
    const char* name;
    Change change;
    const WCHAR* bit;
    const WCHAR* word;
    bool on;
    double want;
  };
  // Register 10 holds 110, or 0x6E, and setting bit 0 gives 0x6F; register 13 holds 113, or 0x71,
  // and clearing bit 5 gives 0x51. Each row has a register of its own, so no result depends on an
  // earlier write.
  const BitCase cases[] = {
      {"function 22 sets bit 0", [](Settings& s) { s.maskWrites = true; }, u"400011.0", u"400011", true, 0x6F},
      {"function 22 clears bit 1", [](Settings& s) { s.maskWrites = true; }, u"400012.1", u"400012", false, 0x6D},
      {"read, then 6 sets bit 8", [](Settings&) {}, u"400013.8", u"400013", true, 0x170},
      {"read, then 16 clears bit 5", [](Settings& s) { s.function06 = false; }, u"400014.5", u"400014", false, 0x51},
  };
  PymodbusServer server(m_socat.PathB());
  // Shows only that there is a child process, not that it is serving yet.
  ASSERT_TRUE(server.Started());
  StartSerialDriver();
  // The first good read proves that the server answers; without this wait, the first write could
  // time out while Python is still starting.
  FakeTag& probe = Tag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(probe).has_value(); }, std::chrono::seconds(20)));
  m_host->StopScan(probe);
  for (const BitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The bit tag must be added between the two settings calls, so that it gets the row's write
    // function and the word tag gets the defaults.
    ChangeSettings(c.change);
    FakeTag& bit = Tag(c.bit, DATATYPE_BOOLEAN, false);
    ChangeSettings([](Settings&) {});
    FakeTag& word = Tag(c.word, DATATYPE_WORD, false);
    EXPECT_TRUE(WriteAndWait(bit, VT_BOOL, c.on ? 1 : 0));
    // Scanning starts only after the write has completed. Had the word been polled earlier, its
    // last good value could still be the old one, such as 0x6E instead of 0x6F.
    m_host->StartScan(word);
    ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); }));
    m_host->StopScan(word);
    EXPECT_EQ(LastGood(word), c.want);
  }
}

}  // namespace
}  // namespace modbus_rtu_peer

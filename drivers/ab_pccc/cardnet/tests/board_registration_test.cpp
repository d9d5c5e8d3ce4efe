// The card kit's board entries, on the kit's stand-in: ISA entries under the board name, the
// PCI families and the service restart on old systems, and the PKTX detection.
#include "drivers/ab_pccc/cardnet/board_registration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cardnet/tests/prop_test_support.h"
#include "tests/fakes/driverx/driverx_control.h"
#include "tests/support/registry_fixture.h"

namespace nx::cardnet {
namespace {

constexpr const WCHAR* kParameters = u"System\\CurrentControlSet\\Services\\DriverX\\Parameters\\";

// Global because RecordLog is a plain function with no object to write to; SetUp empties it, so
// that a test counts only its own messages.
std::vector<std::pair<UINT, std::u16string>> g_logged;
void RecordLog(UINT id, const WCHAR* argument) { g_logged.emplace_back(id, argument != nullptr ? argument : u""); }

// Gives each test a reset card kit, an empty log and its own DriverXBoards, and reads back the
// registry entries that the registration wrote.
class BoardRegistration : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    DrvXTest_Reset();
    g_logged.clear();
  }

  // The entry's DWORD values, or nothing for a value the entry does not hold.
  std::optional<DWORD> Value(const std::u16string& board, const WCHAR* name) {
    HKEY key = nullptr;
    // A missing entry, a missing value and a value of another type all give nullopt, so an
    // expected nullopt does not show that the entry itself exists.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (kParameters + board).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    const Queried q = Query(key, name);
    // Closed before the result is judged, so that no return below leaves the key open.
    RegCloseKey(key);
    if (q.status != ERROR_SUCCESS || q.type != REG_DWORD) return std::nullopt;
    DWORD value = 0;
    std::memcpy(&value, q.data.data(), sizeof value);
    return value;
  }
  bool HasEntry(const std::u16string& board) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (kParameters + board).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(key);
    return true;
  }

  DriverXBoards boards_{RecordLog};
};

// Compares the values written for three ISA cards. The entry's name is DHP and the memory address
// in hex. The KT's MemBase lies 0x3000 above its set address, 0xD4000 giving 0xD7000, while the
// other two use theirs unchanged. Only the SST card gets port values, and an interrupt of -1
// writes no InterruptLevel.
TEST_F(BoardRegistration, IsaCardsGetTheirEntryUnderTheBoardName) {
  struct Expected {
    const WCHAR* name;
    std::optional<DWORD> value;
  };
  struct Case {
    CardChannelSettings settings;
    std::u16string board;
    std::vector<Expected> values;
  } cases[] = {
      {{kCardKt, 0, 0, 0, 0xD4000, 0, 5},
       u"DHPD4000",
       {{u"MemBase", 0xD7000},
        {u"MemCount", 0x1000},
        {u"InterruptLevel", 5},
        {u"Dynamic", 1},
        {u"IgnoreConflicts", 1},
        {u"PortBase", std::nullopt},
        {u"PortCount", std::nullopt}}},
      {{kCardSstIsa, 0, 1, 0, 0xA0000, 0x250, -1},
       u"DHPA0000",
       {{u"MemBase", 0xA0000},
        {u"MemCount", 0x4000},
        {u"PortBase", 0x250},
        {u"PortCount", 8},
        {u"InterruptLevel", std::nullopt}}},
      {{kCardKtxd, 1, 1, 3, 0xC8000, 0, 12},
       u"DHPC8000",
       {{u"MemBase", 0xC8000}, {u"MemCount", 0x1000}, {u"InterruptLevel", 12}, {u"PortBase", std::nullopt}}},
  };
  for (const Case& c : cases) {
    CCardChannelProp prop(nullptr, nullptr, boards_);
    prop.Set(c.settings);
    prop.RegisterIsaBoard();
    for (const Expected& e : c.values)
      EXPECT_EQ(Value(c.board, e.name), e.value) << std::string(c.board.begin(), c.board.end());
  }
  // A new registration drops the values the entry held before.
  CCardChannelProp prop(nullptr, nullptr, boards_);
  // The same KT as in the first case, now without an interrupt: the InterruptLevel of 5 written
  // above must be gone, not left from the old entry.
  prop.Set({kCardKt, 0, 0, 0, 0xD4000, 0, -1});
  prop.RegisterIsaBoard();
  EXPECT_EQ(Value(u"DHPD4000", u"InterruptLevel"), std::nullopt);
  EXPECT_EQ(Value(u"DHPD4000", u"MemBase"), 0xD7000u);
}

// Loading the channel settings is what sets off the PCI registration; no line here calls it
// directly. It happens on version 4.0 and below only, and the major number counts first: 3.51 is
// old although its minor number is higher than that of 4.10.
TEST_F(BoardRegistration, PciFamiliesAndTheServiceRestartOnOldSystemsOnly) {
  struct Case {
    std::uint32_t major;
    std::uint32_t minor;
    bool legacy;
  } cases[] = {{10, 0, false}, {4, 10, false}, {5, 0, false}, {4, 0, true}, {3, 51, true}};
  for (const Case& c : cases) {
    // Called again for each version, because the command count and the log must start from zero in
    // every round.
    SetUp();
    DrvXTest_SetSystemVersion(c.major, c.minor);
    CMemFile file;
    testing::WriteWords(file, {0, 2});
    testing::WriteDwords(file, {kCardPcmkb, 0, 1, 0, 0, 0, 0xFFFFFFFF, 0, 1});
    // Load reads from the current position, which the writes left at the end.
    file.SeekToBegin();
    CCardChannelProp prop(nullptr, nullptr, boards_);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(prop.LegacyNt(), c.legacy);
    for (const auto& [name, device] :
         {std::pair<const char16_t*, DWORD>{u"PKTX", 0x8}, {u"SSTPCI", 0x9050}, {u"PKTXD", 0xA}, {u"PCMK", 0xFA16}}) {
      EXPECT_EQ(HasEntry(name), c.legacy) << c.major << "." << c.minor;
      if (!c.legacy) continue;
      EXPECT_EQ(Value(name, u"InterfaceType"), 5u);
      EXPECT_EQ(Value(name, u"DeviceID"), device);
      EXPECT_EQ(Value(name, u"VendorID"), std::u16string_view(name) == u"SSTPCI" ? 0x10B5u : 0x12A0u);
    }
    // The two commands are the stop and the start of the driver service.
    EXPECT_EQ(DrvXTest_CommandCount(), c.legacy ? 2 : 0);
    EXPECT_EQ(g_logged.size(), c.legacy ? 1u : 0u);
  }
}

TEST_F(BoardRegistration, ServiceStartIsTriedAtMostFourTimesAHundredMillisecondsApart) {
  // The starts expected are failures + 1, up to four: 0 failures need one start, 2 need three, 3
  // need four, and with 10 the driver gives up after the fourth.
  for (int failures : {0, 2, 3, 10}) {
    DrvXTest_Reset();
    DrvXTest_FailCommandStarts(1 + failures);  // the stop's start fails too, and changes nothing
    boards_.RegisterPciBoards();
    const int starts = std::min(failures + 1, 4);
    ASSERT_EQ(DrvXTest_CommandCount(), 1 + starts) << failures;
    EXPECT_STREQ(DrvXTest_Command(0), "net stop driverx");
    for (int i = 1; i <= starts; ++i) {
      EXPECT_STREQ(DrvXTest_Command(i), "net start driverx");
      // With i = 1 this also checks the wait between the stop and the first start.
      EXPECT_GE(DrvXTest_CommandTimeMs(i) - DrvXTest_CommandTimeMs(i - 1), 100) << failures << " " << i;
    }
  }
}

// Only a board reporting one or two channels is recorded; three channels, -1 or no board at all
// leave both tables at 0, and one channel is still offered. The results are read through free
// functions and outlast the property object, so each case has an instance number of its own.
TEST_F(BoardRegistration, DetectionFillsTheTablesFromTheDeviceInformation) {
  DrvXTest_AddBoard("PKTX5", 1);
  DrvXTest_AddBoard("PKTX6", 2);
  DrvXTest_AddBoard("PKTXD7", 2);
  DrvXTest_AddBoard("PKTX4", 3);
  DrvXTest_AddBoard("PKTX3", -1);
  struct Case {
    CardChannelSettings settings;
    bool legacy;
    int pktx;
    int pktxd;
    int offered;
  } cases[] = {
      {{kCardPktx, 0, 0, 0, 0, 0, -1, 5}, false, 1, 0, 1}, {{kCardPktxd, 0, 0, 0, 0, 0, -1, 6}, false, 0, 2, 2},
      {{kCardPktxd, 0, 0, 0, 0, 0, -1, 7}, true, 0, 2, 2}, {{kCardPktx, 0, 0, 0, 0, 0, -1, 4}, false, 0, 0, 1},
      {{kCardPktx, 0, 0, 0, 0, 0, -1, 3}, false, 0, 0, 1}, {{kCardPktx, 0, 0, 0, 0, 0, -1, 2}, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    CCardChannelProp prop(nullptr, nullptr, boards_);
    prop.Set(c.settings);
    // The system's age changes the board name looked up for a PKTXD: instance 6 is found as PKTX6
    // on a new system, instance 7 as PKTXD7 on an old one.
    prop.SetLegacyNt(c.legacy);
    prop.DetectPktxCard();
    const int instance = c.settings.pciCardInstance;
    EXPECT_EQ(PktxPresent(instance), c.pktx) << instance;
    EXPECT_EQ(PktxdPresent(instance), c.pktxd) << instance;
    EXPECT_EQ(PktxChannelsOffered(instance), c.offered) << instance;
  }
  // Detection must close each device it opens, also when it then rejects the board.
  EXPECT_EQ(DrvXTest_OpenHandles(), 0);
  EXPECT_EQ(PktxPresent(8), 0);
  EXPECT_EQ(PktxChannelsOffered(-1), 1);
}

}  // namespace
}  // namespace nx::cardnet

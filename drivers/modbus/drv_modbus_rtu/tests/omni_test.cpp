// Omni text reports and archives against an Omni fake: packets of 128 bytes with functions 65
// and 66, the end-of-text mark, the packet limit and the archive pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "drivers/modbus/drv_modbus_rtu/tests/engine_fixture.h"
#include "platform/paths/paths.h"

namespace modbus_rtu_test {
namespace {

constexpr std::uint8_t kTextRead = 65;
constexpr std::uint8_t kTextWrite = 66;
constexpr std::size_t kPacket = 128;
constexpr std::uint16_t kPointerRegister = 15127;

// An Omni fake: text written arrives in `written` by packet; reads come from `reportText`;
// the archive pointer answers the values of `pointers` in turn.
class OmniFake {
 public:
  // Runs as the slave's vendor handler, which is asked before the slave's own tables. Whatever is
  // not a text packet or an access to the pointer register returns nothing and is served from
  // those tables.
  std::optional<Bytes> Answer(std::span<const std::uint8_t> pdu) {
    std::lock_guard lock(mutex_);
    // Bytes 1 and 2 hold the report number, 3 and 4 the packet number, and the text starts at byte
    // 5. The first five bytes go back as the acknowledgement.
    if (pdu.size() >= 5 && pdu[0] == kTextWrite) {
      writtenPackets.push_back(pdu[3] << 8 | pdu[4]);
      written.append(pdu.begin() + 5, pdu.end());
      return Bytes(pdu.begin(), pdu.begin() + 5);
    }
    if (pdu.size() == 5 && pdu[0] == kTextRead) {
      const std::size_t packet = static_cast<std::size_t>(pdu[3] << 8 | pdu[4]);
      readPackets.push_back(static_cast<int>(packet));
      Bytes answer(pdu.begin(), pdu.end());
      for (std::size_t i = 0; i < kPacket; ++i) {
        // Positions past the end of `text` are filled with the end mark, so every answer carries a
        // full packet: 5 + 128 = 133 bytes.
        const std::size_t at = packet * kPacket + i;
        answer.push_back(at < text.size() ? static_cast<std::uint8_t>(text[at]) : 0x1A);
      }
      return answer;
    }
    const bool pointer = pdu.size() >= 3 && (pdu[1] << 8 | pdu[2]) == kPointerRegister;
    if (pointer && pdu[0] == 0x03) {
      // The last value is never removed, so it answers all later reads: {5, -1} gives 5 once and
      // then -1 each time. An empty list reads as 0.
      const std::int32_t value = pointers.empty() ? 0 : pointers.front();
      if (pointers.size() > 1) pointers.erase(pointers.begin());
      const auto bits = static_cast<std::uint32_t>(value);
      // The value goes out with its highest byte first, after the byte count 4: 5 becomes 00 00 00
      // 05 and -1 becomes four bytes of FF.
      return Bytes{0x03,
                   4,
                   static_cast<std::uint8_t>(bits >> 24),
                   static_cast<std::uint8_t>(bits >> 16),
                   static_cast<std::uint8_t>(bits >> 8),
                   static_cast<std::uint8_t>(bits)};
    }
    // The value written starts at byte 6, behind the function, the address, the register count and
    // the byte count, hence at least 10 bytes.
    if (pointer && pdu[0] == 0x10 && pdu.size() >= 10) {
      pointerWrites.push_back(static_cast<std::int32_t>(pdu[6] << 24 | pdu[7] << 16 | pdu[8] << 8 | pdu[9]));
      return Bytes(pdu.begin(), pdu.begin() + 5);
    }
    return std::nullopt;
  }

  // Tests take this before they look at the fields, and only after their last RunUntil: Answer
  // needs it to serve the driver, so holding it while the driver runs would block the exchange.
  std::mutex mutex_;
  std::string written;
  std::vector<int> writtenPackets;
  std::string text;  // what reads return; ends with 0x1A where the text ends
  std::vector<int> readPackets;
  std::vector<std::int32_t> pointers;
  std::vector<std::int32_t> pointerWrites;
};

class ModbusRtuOmniTest : public ModbusRtuEngineTest {
 protected:
  void SetUp() override {
    Start(u"Omni");
    slave_.SetVendorHandler([this](std::span<const std::uint8_t> pdu) { return omni_.Answer(pdu); });
  }
  // The driver goes before the fake it talks to.
  void TearDown() override { host_.reset(); }
  // Members of this class are destroyed before those of the base, so without the reset in TearDown
  // the host would outlive the fake.
  OmniFake omni_;
};

// 300 characters fill two packets of 128 and leave 44 for the third, which is padded with 84 end
// marks to make 384 bytes in all.
TEST_F(ModbusRtuOmniTest, ThreeHundredCharacterReportWriteGoesAsThreePackets) {
  const std::u16string text(300, u'x');
  FakeTag& report = Tag(u"TR9001", DATATYPE_STRING, false);
  ASSERT_TRUE(Write(report, Text(text.c_str())));
  ASSERT_TRUE(RunUntil([&] { return report.writes.Count() == 1; }));
  EXPECT_EQ(report.writes.Events().front().result, 1);
  std::lock_guard lock(omni_.mutex_);
  EXPECT_EQ(omni_.writtenPackets, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(omni_.written.size(), 3 * kPacket);
  EXPECT_EQ(omni_.written.substr(0, 300), std::string(300, 'x'));
  EXPECT_EQ(omni_.written.substr(300), std::string(84, '\x1A'));
  // 0x2329 is report 9001, and the two zero bytes after it are packet number 0.
  EXPECT_EQ(Sent().front(), RtuFrame(kUnit, [] {
              Bytes pdu{kTextWrite, 0x23, 0x29, 0x00, 0x00};
              pdu.insert(pdu.end(), kPacket, 'x');
              return pdu;
            }()));
}

// The end mark is at position 3 * 128 + 10 = 394, within packet 3, which covers 384 to 511.
TEST_F(ModbusRtuOmniTest, ReportEndingInItsFourthPacketIsReadWithFourRequests) {
  omni_.text = std::string(3 * kPacket + 10, 'r') + "\x1A";
  FakeTag& report = Tag(u"TR9101", DATATYPE_STRING);
  ASSERT_TRUE(RunUntil([&] { return !report.reports.Events().empty(); }));
  EXPECT_TRUE(report.reports.Events().front().good);
  std::lock_guard lock(omni_.mutex_);
  EXPECT_EQ(omni_.readPackets, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ModbusRtuOmniTest, ReportWithoutAnEndStopsAfterSixtyFourPackets) {
  // 70 packets of text without a mark reach past the limit of 64, so it is the limit that ends the
  // read and not the fake's padding.
  omni_.text = std::string(70 * kPacket, 'r');
  // The long scan period keeps a second read, and a second log line, out of the test.
  FakeTag& report = Tag(u"TR9002", DATATYPE_STRING, true, 60000);
  ASSERT_TRUE(RunUntil([&] { return !report.reports.Events().empty(); }, 5000));
  EXPECT_FALSE(report.reports.Events().front().good);
  EXPECT_EQ(LogCount(u"Could not read Omni text report '9002' on device 'Channel1.Device1' due to packet number "
                     u"limit."),
            1u);
  std::lock_guard lock(omni_.mutex_);
  ASSERT_GE(omni_.readPackets.size(), 64u);
  for (int packet = 0; packet < 64; ++packet) EXPECT_EQ(omni_.readPackets[static_cast<std::size_t>(packet)], packet);
}

TEST_F(ModbusRtuOmniTest, ArchiveWaitsForItsPointerThenReadsAndWritesItBack) {
  // The first pointer read gives 5 and all later ones -1. The text fits in packet 0, so one text
  // read and one pointer write are expected.
  omni_.pointers = {5, -1};
  omni_.text = "archive text\x1A";
  FakeTag& archive = Tag(u"TA", DATATYPE_STRING, true, 60000, kReadOnly);
  ASSERT_TRUE(RunUntil([&] { return !archive.reports.Events().empty(); }));
  EXPECT_TRUE(archive.reports.Events().front().good);
  std::lock_guard lock(omni_.mutex_);
  EXPECT_EQ(omni_.readPackets, (std::vector<int>{0}));
  EXPECT_EQ(omni_.pointerWrites, (std::vector<std::int32_t>{999}));
}

TEST_F(ModbusRtuOmniTest, ArchivePointerZeroMeansNoData) {
  omni_.pointers = {0};
  FakeTag& archive = Tag(u"TA", DATATYPE_STRING, true, 60000, kReadOnly);
  ASSERT_TRUE(RunUntil([&] { return !archive.reports.Events().empty(); }));
  EXPECT_FALSE(archive.reports.Events().front().good);
  EXPECT_EQ(LogCount(u"No Omni text archive data available in specified date range on device "
                     u"'Channel1.Device1'."),
            1u);
}

// Both tags come in one request from 5001 (0x1389). Its count is 3, one for each of 5001, 5002 and
// 5003 at four bytes each, where counting 16-bit registers would give 6.
TEST_F(ModbusRtuOmniTest, ThirtyTwoBitAreasCountOneAddressPerValue) {
  Tag(u"5001", DATATYPE_LONG);
  Tag(u"5003", DATATYPE_LONG);
  ASSERT_TRUE(RunUntil([&] { return !Sent().empty(); }));
  EXPECT_EQ(Sent().front(), RtuFrame(kUnit, Bytes{0x03, 0x13, 0x89, 0x00, 0x03})) << "5001 to 5003, 12 bytes";
}

// Path tags name the files of text transfers: only inside the Omni text folder, whatever a
// client writes.
class ModbusRtuOmniPathTest : public ModbusRtuOmniTest {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folders.
  static std::filesystem::path Base() {
    return std::filesystem::path(::testing::TempDir()) / ("omni_paths_" + std::to_string(::getpid()));
  }
  void SetUp() override {
    // Set before the base SetUp starts the driver, so the folder is in place whenever the driver
    // looks it up.
    registry_.SetDriverString(kDriverName, u"OmniTextFolder",
                              nx::paths::FromOs((base_ / "program" / "data" / "omni").string()).c_str());
    ModbusRtuOmniTest::SetUp();
  }
  void TearDown() override {
    // The host goes first, so no driver is still writing into the tree when it is removed.
    ModbusRtuOmniTest::TearDown();
    std::filesystem::remove_all(base_);
  }
  static std::string FileText(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are, including the null that ends the file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Built with the fixture, before SetUp uses it. Leftovers of an earlier process with the same id
  // are cleared first, so the later checks for absent files start from an empty tree.
  const std::filesystem::path base_ = [] {
    std::filesystem::remove_all(Base());
    std::filesystem::create_directories(Base() / "program");
    std::filesystem::create_directories(Base() / "outside");
    return Base();
  }();
};

TEST_F(ModbusRtuOmniPathTest, PathTagsNameFilesInsideTheOmniTextFolderOnly) {
  namespace fs = std::filesystem;
  const fs::path folder = base_ / "program" / "data" / "omni";
  fs::create_directories(folder);
  // The link makes out/linked.txt look as if it were inside the folder while it leads outside, so
  // comparing the path's text alone would not catch it.
  fs::create_directory_symlink(base_ / "outside", folder / "out");
  omni_.text = std::string("report") + "\x1A";
  // Read every 50 ms, so a file soon appears at each path that is accepted.
  FakeTag& report = Tag(u"TR9101", DATATYPE_STRING, true, 50);
  FakeTag& path = Tag(u"PATH_TR9101", DATATYPE_STRING, false);

  struct Row {
    std::u16string path;
    std::optional<fs::path> file;  // nothing: refused
  };
  // The first two paths are accepted, the second with backslashes as separators and folders that
  // do not exist yet. The other three leave the folder by a parent step, an absolute path and the
  // link.
  const Row cases[] = {
      {u"report.txt", folder / "report.txt"},
      {u"daily\\march\\report.txt", folder / "daily" / "march" / "report.txt"},
      {u"../escape.txt", std::nullopt},
      {nx::paths::FromOs((base_ / "outside" / "absolute.txt").string()), std::nullopt},
      {u"out/linked.txt", std::nullopt},
  };
  const std::u16string refusedTail =
      u"' on device 'Channel1.Device1'. The path must lie inside the Omni text folder '" +
      nx::paths::FromOs(base_.string()) + u"/program/data/omni'.";
  for (const Row& c : cases) {
    // Counted before the write, so that the wait ends on this write's result and not on an earlier
    // row's.
    const std::size_t writes = path.writes.Count();
    ASSERT_TRUE(Write(path, Text(c.path.c_str())));
    ASSERT_TRUE(RunUntil([&] { return path.writes.Count() > writes; }));
    EXPECT_EQ(path.writes.Events().back().result, c.file ? 1 : 0) << nx::paths::ToOs(c.path);
    if (c.file) {
      EXPECT_TRUE(RunUntil([&] { return fs::exists(*c.file); })) << nx::paths::ToOs(c.path);
      EXPECT_EQ(FileText(*c.file), std::string("report") + '\0');
    }
  }
  // One line for each of the three refused rows.
  EXPECT_EQ(LogCount(u"Write failed for 'PATH_TR9101" + refusedTail), 3u);
  Run(300);  // more reads, with the last path that was accepted
  // The absolute path and the link would both have put a file in outside; the parent step would
  // have made escape.txt next to the omni folder.
  EXPECT_TRUE(fs::is_empty(base_ / "outside"));
  EXPECT_FALSE(fs::exists(base_ / "program" / "data" / "escape.txt"));
  EXPECT_GT(report.reports.Count(), 0u);
}

}  // namespace
}  // namespace modbus_rtu_test

// The store-and-forward file: its name, header and records byte for byte, the groups a
// replay makes of them, damaged and truncated files, and the share lock that keeps a second
// connection out.
#include "plugins/oracle/oraiface/store_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "plugins/oracle/oraiface/tests/layer_support.h"
#include "tests/support/hex.h"

namespace nx::oraiface::test {
namespace {

// Takes records only: a caller with a whole file has to cut the 12 header bytes off first.
std::vector<StoredReading> Parse(const std::string& bytes) {
  return ParseStoredReadings(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Reads bstrVal without a look at the type, so it fits only values that hold a string, as those
// read back from records do.
std::string TextOf(const VARIANT& value) { return nx::text::Utf16ToUtf8(value.bstrVal); }

TEST(StoreFile, NameAndHeaderAreTheDigestAndTheChecksumOfTheFormat) {
  // python3: hashlib.md5(b"nexpguserpw1").hexdigest(), zlib.crc32(b"ORSF" + (2).to_bytes(4, "little"))
  vextdbconfig settings("user", "pw", "nexpg", vextdbconfig::MTH);
  // The digest input is connect string, user name, password and the number of the type, run
  // together: nexpg, user, pw and 1 for MTH. A change to one of them leads to a different file.
  EXPECT_EQ(StoreFileName(settings, nullptr), u"__oraiface_5bb92c8ca1f5a1154db781aa6dd74eb2.dat");
  EXPECT_EQ(StoreFileName(settings, u"/var/store"), u"/var/store\\__oraiface_5bb92c8ca1f5a1154db781aa6dd74eb2.dat");
  vextdbconfig mes("scott", "pw", "dsn", vextdbconfig::MES);
  EXPECT_EQ(StoreFileName(mes, u""), u"__oraiface_34287b5a3e79b291fc03f6c59584211f.dat");
  const std::string header = StoreHeader();
  ASSERT_EQ(header.size(), 12u);
  EXPECT_EQ(header.substr(0, 8), std::string("ORSF\x02\x00\x00\x00", 8));
  EXPECT_EQ(header.substr(8), std::string("\x8d\xe8\x75\xd6", 4));
}

TEST(StoreFile, RecordsKeepEveryFieldAndEndAtTheFirstDamage) {
  const FILETIME stamp{0x89ABCDEFu, 0x01234567u};
  const std::string record = StoreRecord(2, stamp, "Tank[3]", "1.5", 0x00C0);
  ASSERT_EQ(record.size(), 7u + 3u + 16u + 12u);
  // Marker 1, then the length 0x1a = 26, which is 7 for the tag, 3 for the value and 16 fixed
  // bytes; the other 12 bytes are the marker, the length and the closing checksum. The group index
  // follows, then the time with its high half first.
  EXPECT_EQ(record.substr(0, 20), std::string("\x01\x00\x00\x00\x1a\x00\x00\x00\x02\x00\x00\x00"
                                              "\x67\x45\x23\x01\xef\xcd\xab\x89",
                                              20));
  const auto back = Parse(record + StoreRecord(-1, stamp, "", "", 0));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].groupIndex, 2);
  EXPECT_EQ(back[0].timestamp.dwHighDateTime, stamp.dwHighDateTime);
  EXPECT_EQ(back[0].timestamp.dwLowDateTime, stamp.dwLowDateTime);
  EXPECT_EQ(back[0].tagCode, "Tank[3]");
  EXPECT_EQ(back[0].valueText, "1.5");
  EXPECT_EQ(back[0].quality, 0x00C0);
  EXPECT_EQ(back[1].groupIndex, -1);
  EXPECT_EQ(back[1].tagCode, "");

  const std::string good = StoreRecord(-1, stamp, "A", "1", 0);
  std::string badCrc = good;
  // The last byte belongs to the checksum, so one flipped bit leaves the contents whole but the
  // sum wrong.
  badCrc.back() ^= 1;
  std::string badMarker = good;
  badMarker[0] = 2;
  struct Case {
    const char* name;
    std::string bytes;
    size_t readings;
  };
  // Reading stops at the first bad record and does not look for a later one: the whole record
  // behind the bad checksum isn't counted, and a bad marker at the start gives nothing.
  const Case kCases[] = {
      {"cut in the middle of the second record", good + good.substr(0, good.size() - 3), 1},
      {"cut in the second record's head", good + good.substr(0, 5), 1},
      {"a checksum that does not match", good + badCrc + good, 1},
      {"another marker", badMarker + good, 0},
      {"three whole records", good + good + good, 3},
  };
  for (const auto& c : kCases) EXPECT_EQ(Parse(c.bytes).size(), c.readings) << c.name;
}

TEST(StoreFile, ReadingsMakeTheGroupsTheyWereWrittenFrom) {
  const FILETIME t{1, 2};
  // Index -1 stands alone, 0 begins a group and higher ones name a place in it. Place 1 comes
  // twice and 3 comes before 2, to show that the place and not the order of arrival decides.
  const std::string bytes = StoreRecord(-1, t, "Alone", "1", 1) + StoreRecord(0, t, "G.A", "2", 2) +
                            StoreRecord(1, t, "G.B[0]", "3", 3) + StoreRecord(1, t, "G.B[1]", "4", 3) +
                            StoreRecord(3, t, "G.D", "5", 4) + StoreRecord(2, t, "Orphan", "6", 5);
  auto groups = GroupsOfReadings(Parse(bytes));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(groups[0]->oneValue);
  EXPECT_EQ(groups[0]->entries[0].ownName, u"Alone");
  EXPECT_EQ(TextOf(groups[0]->entries[0].value), "1");
  const auto& group = *groups[1];
  EXPECT_FALSE(group.oneValue);
  ASSERT_EQ(group.entries.size(), 4u);
  EXPECT_EQ(group.entries[0].ownName, u"G.A");
  // A second reading for a place replaces the first; a place no reading filled stays empty
  // and is neither sent nor stored; the last reading for place 2 fills it.
  EXPECT_EQ(group.entries[1].ownName, u"G.B[1]");
  EXPECT_EQ(group.entries[2].ownName, u"Orphan");
  EXPECT_FALSE(group.entries[2].empty);
  EXPECT_EQ(group.entries[3].ownName, u"G.D");
  // A reading of a place above 0 with no group begun begins one.
  auto orphan = GroupsOfReadings(Parse(StoreRecord(2, t, "Late", "7", 0)));
  ASSERT_EQ(orphan.size(), 1u);
  ASSERT_EQ(orphan[0]->entries.size(), 3u);
  EXPECT_TRUE(orphan[0]->entries[0].empty);
  EXPECT_EQ(orphan[0]->entries[2].ownName, u"Late");
}

TEST(StoreFile, GroupsAreWrittenAsRecordsWithTheirPlaces) {
  TempFolder folder;
  StoreFile file(&LogLines::Log);
  ASSERT_TRUE(file.Open(folder.Wide("sub\\f.dat")));
  // A newly made file has no header yet; Reset writes it, and has to run before the first group.
  EXPECT_FALSE(file.HeaderValid());
  file.Reset();
  EXPECT_TRUE(file.HeaderValid());
  __internal_vextItem a;
  a.name = u"A";
  __internal_vextValueGroup single;
  single.oneValue = true;
  single.entries.emplace_back();
  single.entries[0].item = &a;
  single.entries[0].value.vt = VT_I4;
  single.entries[0].value.lVal = 5;
  single.entries[0].timestamp = At(1, 1234567);
  __internal_vextValueGroup several;
  // The first entry keeps its empty VARIANT and still makes a record: an empty value is not the
  // same as the empty flag.
  for (int i = 0; i < 2; ++i) {
    several.entries.emplace_back();
    several.entries.back().item = &a;
  }
  auto array = RealArray(0, {1, 2, 3, 4});
  VariantCopy(&several.entries[1].value, &array.value);
  VariantClear(&array.value);
  file.WriteGroup(single);
  file.WriteGroup(several);
  file.Sync();
  const std::string bytes = folder.ReadAll("sub/f.dat");
  ASSERT_GT(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 12), StoreHeader());
  const auto readings = Parse(bytes.substr(12));
  // One record for the single value, one for the first entry and four for the array, whose
  // elements A[0] to A[3] share place 1.
  ASSERT_EQ(readings.size(), 6u);
  EXPECT_EQ(readings[0].groupIndex, -1);
  EXPECT_EQ(readings[0].valueText, "5");
  EXPECT_EQ(readings[0].timestamp.dwLowDateTime, At(1, 1234567).dwLowDateTime);
  EXPECT_EQ(readings[1].groupIndex, 0);
  for (size_t i = 2; i < 6; ++i) {
    EXPECT_EQ(readings[i].groupIndex, 1);
    EXPECT_EQ(readings[i].tagCode, "A[" + std::to_string(i - 2) + "]");
  }
  auto groups = file.ReadGroups();
  EXPECT_EQ(groups.size(), 2u);
  // Folder and file are the user's alone; a second opening of the file is refused.
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(folder.Os("sub")).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(folder.Os("sub/f.dat")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  StoreFile second(&LogLines::Log);
  EXPECT_FALSE(second.Open(folder.Wide("sub\\f.dat")));
  file.Reset();
  EXPECT_EQ(folder.ReadAll("sub/f.dat"), StoreHeader());
}

// Writes that fail (here: past the process's file size limit) are logged once per run of
// failures, not once per record.
TEST(StoreFile, FailedWritesAreLoggedOncePerRun) {
  TempFolder folder;
  // The file size limit holds for a whole process, so a child takes it on. It reports by exit
  // status: 10 for a failed open, 11 for a wrong text, 12 for a wrong second run, 20 plus the
  // count for a wrong number of lines.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // SIGXFSZ ends a process by default; once ignored, it lets the write return an error that the
  // file can log.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    StoreFile file(&LogLines::Log);
    if (!file.Open(folder.Wide("f.dat"))) ::_exit(10);
    file.Reset();
    // The header takes 12 bytes and a record with a four-letter tag at least 16 + 12 + 4 = 32. One
    // may end at 44, but the next would end at 76, past the 64, so at least nine of the ten writes
    // fail.
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    __internal_vextValueGroup group;
    group.oneValue = true;
    group.entries.emplace_back();
    group.entries[0].ownName = u"Tank";
    for (int i = 0; i < 10; ++i) file.WriteGroup(group);
    const auto lines = LogLines::Take();
    if (lines.size() != 1) ::_exit(20 + static_cast<int>(lines.size()));
    if (lines[0].rfind("storage-forward file: write failed: ", 0) != 0) ::_exit(11);
    // A write that succeeds again (the reset's header) ends the run: the next run of
    // failures is logged again, once.
    file.Reset();
    for (int i = 0; i < 10; ++i) file.WriteGroup(group);
    ::_exit(LogLines::Take().size() == 1 ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace nx::oraiface::test

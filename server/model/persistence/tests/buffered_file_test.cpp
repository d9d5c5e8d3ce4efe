/*
 * Exercises CBufferedFile on real files in a temporary folder. The buffering tests compare the
 * logical position with that of the system file underneath, which reveals when a block was read
 * ahead, held back or bypassed. Their expected numbers follow from a buffer of 16384 bytes. The
 * saving tests watch the target and its ".partial" companion: a file created for writing alone is
 * built in the companion and replaces the target on a successful close, while one created for
 * reading and writing is changed in place.
 */
#include "server/model/persistence/buffered_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// The choice between these two flag sets matters in each test, as it decides whether the target is
// replaced at the end or written directly.
constexpr UINT kCreateWrite = CFile::modeCreate | CFile::modeWrite;          // a save
constexpr UINT kCreateReadWrite = CFile::modeCreate | CFile::modeReadWrite;  // a log

// The bytes depend on their offset, so data from a wrong place shows up. The period 251 does not
// divide 16384, so a shift by one whole buffer is noticed as well. Pattern(4, 10) is what a file
// made by Pattern holds at offsets 10 to 13.
std::string Pattern(std::size_t size, std::size_t from = 0) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((from + i) % 251);
  return bytes;
}

// The count returned by Read is not needed, because a short read raises an exception.
std::string ReadBytes(CFile& file, UINT count) {
  std::string bytes(count, '\0');
  file.Read(bytes.data(), count);
  return bytes;
}

void WriteBytes(CFile& file, const std::string& bytes) { file.Write(bytes.data(), static_cast<UINT>(bytes.size())); }

// The position of the system file underneath, as opposed to the logical one.
DWORD SystemPosition(const CBufferedFile& file) { return file.CFile::GetPosition(); }

// True just for the thrown integer -1. A read that succeeds gives false, and an exception of
// another type escapes and fails the test.
bool RaisesTruncated(CBufferedFile& file, UINT count) {
  std::string bytes(count, '\0');
  try {
    file.Read(bytes.data(), count);
  } catch (int value) {
    return value == -1;
  }
  return false;
}

// The test framework builds a new fixture for each test, so the folder object is not shared
// between them.
class BufferedFileTest : public ::testing::Test {
 protected:
  std::u16string Path(const std::string& name) const { return dir_.Wide(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Os(name)); }

  TempFolder dir_;
};

TEST_F(BufferedFileTest, ReadsAheadInBlocks) {
  dir_.WriteAll("data.bin", Pattern(25000));
  CBufferedFile file;
  ASSERT_TRUE(file.Open(Path("data.bin").c_str(), CFile::modeRead));
  EXPECT_EQ(ReadBytes(file, 10), Pattern(10));
  EXPECT_EQ(SystemPosition(file), 16384u) << "one block read from the system";
  EXPECT_EQ(file.GetPosition(), 10u);
  // The first block still has 16384 - 10 = 16374 bytes, so 6 more are needed. The refill asks for
  // a block but finds 25000 - 16384 = 8616 bytes.
  EXPECT_EQ(ReadBytes(file, 16380), Pattern(16380, 10)) << "16374 buffered bytes, then a refill";
  EXPECT_EQ(SystemPosition(file), 25000u) << "the refill got the last 8616 bytes";
  EXPECT_EQ(file.GetPosition(), 16390u);
  // 16390 + 8610 is exactly 25000, so this read still succeeds and the next single byte is the
  // first beyond the end.
  EXPECT_EQ(ReadBytes(file, 8610), Pattern(8610, 16390));
  EXPECT_TRUE(RaisesTruncated(file, 1));
}

TEST_F(BufferedFileTest, LargeReadsBypassTheBuffer) {
  dir_.WriteAll("data.bin", Pattern(50000));
  CBufferedFile file(Path("data.bin").c_str(), CFile::modeRead);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(ReadBytes(file, 20000), Pattern(20000));
  EXPECT_EQ(SystemPosition(file), 20000u) << "one system read straight into the destination";
  // A small read after the direct one goes back to buffering and fetches a whole block: 20000 +
  // 16384 = 36384.
  EXPECT_EQ(ReadBytes(file, 1), Pattern(1, 20000));
  EXPECT_EQ(SystemPosition(file), 36384u);
}

TEST_F(BufferedFileTest, AShortReadRaisesMinusOneAndConsumesWhatItGot) {
  dir_.WriteAll("data.bin", Pattern(100));
  CBufferedFile file(Path("data.bin").c_str(), CFile::modeRead);
  EXPECT_EQ(ReadBytes(file, 50), Pattern(50));
  // 50 of the 60 bytes exist. They are consumed before the exception, which leaves the position at
  // 100.
  EXPECT_TRUE(RaisesTruncated(file, 60));
  EXPECT_EQ(file.GetPosition(), 100u);
  // The file is already at its end; 20000 exceeds the buffer, so this takes the direct route.
  EXPECT_TRUE(RaisesTruncated(file, 20000)) << "also on the path around the buffer";
}

TEST_F(BufferedFileTest, SeeksInReadModeKeepTheLogicalPosition) {
  dir_.WriteAll("data.bin", Pattern(25000));
  struct Case {
    const char* what;
    LONG offset;
    UINT from;
    LONG want;
    // 16384 means the seek stayed within the buffer and did not touch the system file; other
    // values mean the buffer was dropped and the system file moved to the wanted position.
    DWORD systemAfter;
  };
  // Each case starts after reading 10 bytes (the system file is then at 16384).
  const Case cases[] = {
      {"by 0 from here", 0, CFile::current, 10, 10},
      {"back by 4", -4, CFile::current, 6, 6},
      {"forward inside the buffer", 5, CFile::current, 15, 16384},
      {"forward to the buffer's end", 16374, CFile::current, 16384, 16384},
      {"forward beyond the buffer", 20000, CFile::current, 20010, 20010},
      {"from the start", 100, CFile::begin, 100, 100},
      {"from the end", -10, CFile::end, 24990, 24990},
  };
  for (const auto& c : cases) {
    CBufferedFile file(Path("data.bin").c_str(), CFile::modeRead);
    ReadBytes(file, 10);
    EXPECT_EQ(file.Seek(c.offset, c.from), c.want) << c.what;
    EXPECT_EQ(SystemPosition(file), c.systemAfter) << c.what;
    EXPECT_EQ(file.GetPosition(), static_cast<DWORD>(c.want)) << c.what;
    // Reading after the seek proves that the bytes delivered match the reported position, whether
    // or not the buffer was kept.
    EXPECT_EQ(ReadBytes(file, 4), Pattern(4, static_cast<std::size_t>(c.want))) << c.what;
  }
  CBufferedFile file(Path("data.bin").c_str(), CFile::modeRead);
  ReadBytes(file, 10);
  EXPECT_EQ(file.GetLength(), 25000u) << "the length query goes through Seek";
  // Finding the length moves to the end and back, and reading must resume at 10 as if nothing had
  // happened.
  EXPECT_EQ(ReadBytes(file, 4), Pattern(4, 10));
}

TEST_F(BufferedFileTest, WritesAreCollectedInBlocks) {
  CBufferedFile file(Path("out.bin").c_str(), kCreateReadWrite);
  WriteBytes(file, Pattern(16000));
  EXPECT_EQ(SystemPosition(file), 0u) << "held";
  EXPECT_EQ(file.GetPosition(), 16000u);
  // 16000 + 1000 would exceed 16384, so the held bytes are written out before the new ones are
  // taken in.
  WriteBytes(file, Pattern(1000, 16000));
  EXPECT_EQ(SystemPosition(file), 16000u) << "the first 16000 bytes flushed, the 1000 held";
  EXPECT_EQ(file.GetPosition(), 17000u);
  WriteBytes(file, Pattern(20000, 17000));
  EXPECT_EQ(SystemPosition(file), 37000u) << "the held 1000, then 20000 straight through";
  // The buffer is empty at this point, and 16384 bytes fill it without exceeding it.
  WriteBytes(file, Pattern(16384, 37000));
  EXPECT_EQ(SystemPosition(file), 37000u) << "bytes that exactly fill the buffer stay in it";
  file.Flush();
  EXPECT_EQ(SystemPosition(file), 37000u) << "Flush does not write the buffer";
  file.Close();
  // The close writes the last block: 37000 + 16384 = 53384.
  EXPECT_EQ(dir_.ReadAll("out.bin"), Pattern(53384));
}

TEST_F(BufferedFileTest, SeekingAWrittenFileWritesTheHeldBytesFirst) {
  {
    CBufferedFile file(Path("out.bin").c_str(), kCreateReadWrite);
    WriteBytes(file, std::string(100, 'a'));
    EXPECT_EQ(file.Seek(10, CFile::begin), 10);
    WriteBytes(file, "XYZ");
    // The three new bytes overwrite offsets 10 to 12, so the length stays 100 and the position is
    // 13.
    EXPECT_EQ(file.GetLength(), 100u);
    EXPECT_EQ(file.GetPosition(), 13u);
    file.SeekToBegin();
    // The range covers the ten bytes before the overwritten part, the three new ones and one
    // after, so a misplaced write would show on either side.
    EXPECT_EQ(ReadBytes(file, 14), std::string(10, 'a') + "XYZa") << "a read in write mode reads the file";
  }  // the destructor closes
  EXPECT_EQ(dir_.ReadAll("out.bin"), std::string(10, 'a') + "XYZ" + std::string(87, 'a'));
}

TEST_F(BufferedFileTest, AWriteInReadModeLandsAtTheLogicalPosition) {
  dir_.WriteAll("data.bin", std::string(100, 'a'));
  {
    CBufferedFile file(Path("data.bin").c_str(), CFile::modeReadWrite);
    // Reading ahead leaves the system file beyond offset 10, so the write has to move it back
    // first or "XYZ" would land in the wrong place.
    ReadBytes(file, 10);
    WriteBytes(file, "XYZ");
    EXPECT_EQ(file.GetPosition(), 13u);
  }
  EXPECT_EQ(dir_.ReadAll("data.bin"), std::string(10, 'a') + "XYZ" + std::string(87, 'a'));
}

TEST_F(BufferedFileTest, AbortDropsHeldBytesOfAFileWrittenInPlace) {
  CBufferedFile file(Path("log.bin").c_str(), kCreateReadWrite);
  // Four bytes stay in the buffer, so the file on disk is still the empty one made by the
  // creation.
  WriteBytes(file, "held");
  file.Abort();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(dir_.ReadAll("log.bin"), "");
}

TEST_F(BufferedFileTest, ASaveReplacesTheFileOnlyWhenClosed) {
  dir_.WriteAll("project.opf", "GOOD");
  CBufferedFile file;
  ASSERT_TRUE(file.Open(Path("project.opf").c_str(), kCreateWrite));
  // The path reported is the target's, not that of the ".partial" file being written.
  EXPECT_EQ(file.GetFilePath(), Path("project.opf"));
  // 40000 bytes exceed the buffer, so data has reached the disk when the target is checked.
  WriteBytes(file, Pattern(40000));
  EXPECT_EQ(dir_.ReadAll("project.opf"), "GOOD") << "the target is untouched while the save runs";
  EXPECT_TRUE(Exists("project.opf.partial"));
  file.Close();
  EXPECT_EQ(dir_.ReadAll("project.opf"), Pattern(40000));
  EXPECT_FALSE(Exists("project.opf.partial"));
}

TEST_F(BufferedFileTest, AnAbandonedSaveLeavesTheFormerFile) {
  struct Case {
    const char* what;
    void (*abandon)(CBufferedFile&);
  };
  const Case cases[] = {
      {"Abort", [](CBufferedFile& f) { f.Abort(); }},
      {"Delete", [](CBufferedFile& f) { f.Delete(); }},
      {"a failed seek, then Close",
       [](CBufferedFile& f) {
         // The failed seek has to be remembered: the Close that follows succeeds as a call but
         // must not put an incomplete file in the target's place.
         EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
         f.Close();
       }},
  };
  for (const auto& c : cases) {
    dir_.WriteAll("project.opf", "GOOD");
    CBufferedFile file(Path("project.opf").c_str(), kCreateWrite);
    // More than one buffer is written, so the abandoned file already has content on disk that must
    // be removed.
    WriteBytes(file, Pattern(20000));
    c.abandon(file);
    EXPECT_FALSE(file.IsOpen()) << c.what;
    EXPECT_EQ(dir_.ReadAll("project.opf"), "GOOD") << c.what;
    EXPECT_FALSE(Exists("project.opf.partial")) << c.what;
  }
}

TEST_F(BufferedFileTest, AFileDestroyedByAnExceptionAbandonsItsSave) {
  dir_.WriteAll("project.opf", "GOOD");
  try {
    // The destructor has to tell two cases apart: leaving the scope through an exception gives the
    // save up, while leaving it normally, as in the second half, completes it.
    CBufferedFile file(Path("project.opf").c_str(), kCreateWrite);
    WriteBytes(file, "partial");
    throw -1;  // a record refused to save
  } catch (int) {
  }
  EXPECT_EQ(dir_.ReadAll("project.opf"), "GOOD");
  EXPECT_FALSE(Exists("project.opf.partial"));

  {
    CBufferedFile file(Path("project.opf").c_str(), kCreateWrite);
    WriteBytes(file, "complete");
  }  // destroyed normally: the save is finished
  EXPECT_EQ(dir_.ReadAll("project.opf"), "complete");
}

TEST_F(BufferedFileTest, ACloseThatCannotReplaceRaisesAndCleansUp) {
  dir_.WriteAll("project.opf", "GOOD");
  CBufferedFile file(Path("project.opf").c_str(), kCreateWrite);
  WriteBytes(file, "new");
  // Something puts a folder in the target's place while the save runs.
  std::filesystem::remove(dir_.Os("project.opf"));
  // The inner folder keeps the one at the target's path from being empty, so a rename cannot
  // simply replace it.
  std::filesystem::create_directories(dir_.Os("project.opf/inside"));
  EXPECT_THROW(file.Close(), CFileException);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(Exists("project.opf.partial"));
}

TEST_F(BufferedFileTest, ASaveIsRefusedWhereWritingTheTargetWouldBe) {
  std::filesystem::create_directory(dir_.Os("folder"));
  CBufferedFile locker;
  dir_.WriteAll("locked.opf", "GOOD");
  // This file stays open for the whole loop, so the exclusive lock is in force when the third case
  // runs.
  ASSERT_TRUE(locker.Open(Path("locked.opf").c_str(), CFile::modeRead | CFile::shareExclusive));
  struct Case {
    const char* what;
    std::string name;
    UINT flags;
    int cause;
  };
  const Case cases[] = {
      {"a folder", "folder", kCreateWrite, CFileException::accessDenied},
      {"a missing folder", "missing/out.opf", kCreateWrite, CFileException::badPath},
      {"a share lock held elsewhere", "locked.opf", kCreateWrite | CFile::shareExclusive,
       CFileException::sharingViolation},
  };
  for (const auto& c : cases) {
    CBufferedFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path(c.name).c_str(), c.flags, &error)) << c.what;
    EXPECT_EQ(error.m_cause, c.cause) << c.what;
    // The error must name the path the caller asked for, not the ".partial" one.
    EXPECT_EQ(error.m_strFileName, Path(c.name)) << c.what;
    EXPECT_FALSE(file.IsOpen()) << c.what;
  }
  EXPECT_FALSE(Exists("folder.partial"));
}

TEST_F(BufferedFileTest, ASaveThroughALinkReplacesTheLinkedFileAndItsPermissions) {
  dir_.WriteAll("real.opf", "GOOD");
  // The permissions differ from what a newly created file would normally get, so keeping them
  // takes a deliberate step by the save.
  std::filesystem::permissions(dir_.Os("real.opf"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write |
                                                        std::filesystem::perms::group_read);
  std::filesystem::create_symlink(dir_.Os("real.opf"), dir_.Os("link.opf"));
  {
    CBufferedFile file(Path("link.opf").c_str(), kCreateWrite);
    WriteBytes(file, "new");
  }
  // A rename onto the link's own path would replace the link by a plain file and leave real.opf
  // unchanged; this and the next check rule that out.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.Os("link.opf")));
  EXPECT_EQ(dir_.ReadAll("real.opf"), "new");
  EXPECT_EQ(
      std::filesystem::status(dir_.Os("real.opf")).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
}

TEST_F(BufferedFileTest, ASecondOpenIsRefusedAndKeepsTheFirstFile) {
  CBufferedFile file(Path("a.bin").c_str(), kCreateReadWrite);
  WriteBytes(file, "held");
  CFileException error;
  // The refusal comes from the file already being open, and the held bytes must survive it to be
  // written by the Close below.
  EXPECT_FALSE(file.Open(Path("b.bin").c_str(), CFile::modeRead, &error));
  file.Close();
  EXPECT_EQ(dir_.ReadAll("a.bin"), "held");
  // An Open that fails after the Close must not leave the object unusable for the last one.
  EXPECT_FALSE(file.Open(Path("missing.bin").c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_TRUE(file.Open(Path("a.bin").c_str(), CFile::modeRead)) << "usable for another Open";
}

TEST_F(BufferedFileTest, AWrappedHandleIsReadButNotOwned) {
  dir_.WriteAll("data.bin", Pattern(100));
  CFile owner(Path("data.bin").c_str(), CFile::modeRead);
  {
    CBufferedFile file(owner.m_hFile);
    EXPECT_EQ(ReadBytes(file, 20), Pattern(20));
    // The wrapper has only a handle and no path, so Delete has nothing it could remove.
    file.Delete();
    EXPECT_TRUE(Exists("data.bin")) << "a file without a name is left alone";
  }
  // Reading 20 bytes made the wrapper read ahead through the shared handle to the end of the file,
  // hence 100. A closed handle could not report a position.
  EXPECT_EQ(owner.GetPosition(), 100u) << "the handle is still open";
}

TEST_F(BufferedFileTest, DeleteRemovesAFileOpenedInPlace) {
  dir_.WriteAll("old.log", "x");
  CBufferedFile file(Path("old.log").c_str(), CFile::modeRead);
  // Delete works without write access here, and it both closes the file and removes it.
  file.Delete();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(Exists("old.log"));
}

TEST_F(BufferedFileTest, TheBufferIsOfferedForDirectReading) {
  dir_.WriteAll("data.bin", Pattern(30000));
  CBufferedFile file(Path("data.bin").c_str(), CFile::modeRead);
  // The check answers 1 to say direct access is offered; the write and commit requests get 0, so
  // the offer covers reading alone.
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferCheck), 1u);
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferWrite, 10), 0u);
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferCommit, 10), 0u);
  ReadBytes(file, 10);
  void* start = nullptr;
  void* end = nullptr;
  // After 10 bytes the buffer has 16374 left, yet a full 16384 are delivered, so it is refilled
  // from the logical position rather than handed over as it was.
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 20000, &start, &end), 16384u) << "at most one buffer";
  const std::string got(static_cast<const char*>(start), static_cast<const char*>(end));
  EXPECT_EQ(got, Pattern(16384, 10)) << "read from the logical position";
  // What was handed out counts as read: 10 + 16384 = 16394.
  EXPECT_EQ(ReadBytes(file, 4), Pattern(4, 16394)) << "reading goes on after what was taken";
}

}  // namespace

/*
 * Exercises CFile on real files in a temporary folder: opening, sharing, seeking, changing the
 * length, wrapping a handle, removing and renaming. Failures arrive in two ways, through the
 * result and the optional exception argument of Open, or as a thrown CFileException, which Raised
 * turns into a value. Either way the tests look at the cause and at the Windows error number,
 * although the calls underneath are POSIX ones. The last two tests check the exception class
 * alone, without a file.
 */
#include "platform/files/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// The buffer is made for the full count and then cut to what Read returned, so a short read shows
// as a shorter string.
std::string ReadString(CFile& file, UINT count) {
  std::string bytes(count, '\0');
  bytes.resize(file.Read(bytes.data(), count));
  return bytes;
}

void WriteString(CFile& file, const std::string& bytes) { file.Write(bytes.data(), static_cast<UINT>(bytes.size())); }

// Runs `operation` and returns the CFileException it raised (cause none when it raised none).
template <typename Operation>
CFileException Raised(Operation operation) {
  // Only CFileException is caught; an exception of another type passes through and fails the test.
  try {
    operation();
  } catch (const CFileException& e) {
    return e;
  }
  return CFileException();
}

TEST(FileTest, WrittenBytesReadBackWithSeeksAndLength) {
  TempFolder dir;
  const std::u16string path = dir.Wide("data.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    EXPECT_NE(file.m_hFile, CFile::hFileNull);
    WriteString(file, "0123456789");
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u) << "the length query leaves the position alone";
    file.SeekToBegin();
    EXPECT_EQ(ReadString(file, 4), "0123");
    // Four bytes have been read, so two further on is 6. Reading two bytes then leaves 8, and the
    // next seek counts from the end: 10 - 3 is 7.
    EXPECT_EQ(file.Seek(2, CFile::current), 6);
    EXPECT_EQ(ReadString(file, 2), "67");
    EXPECT_EQ(file.Seek(-3, CFile::end), 7);
    EXPECT_EQ(ReadString(file, 100), "789") << "a read past the end returns what is there";
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_TRUE(file.GetFilePath().empty());
  }
  EXPECT_EQ(dir.ReadAll("data.bin"), "0123456789");
}

TEST(FileTest, CreateTruncatesUnlessNoTruncateIsGiven) {
  struct Case {
    const char* name;
    UINT flags;
    const char* want;
  };
  // Three bytes written over the ten of "existing!!" replace only "exi", which leaves "newsting!!"
  // unless the open has emptied the file first.
  const Case cases[] = {
      {"create", CFile::modeCreate | CFile::modeWrite, "new"},
      {"create, no truncate", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, "newsting!!"},
      {"open existing", CFile::modeWrite, "newsting!!"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    dir.WriteAll("f.txt", "existing!!");
    CFile file;
    ASSERT_TRUE(file.Open(dir.Wide("f.txt").c_str(), c.flags)) << c.name;
    WriteString(file, "new");
    file.Close();
    EXPECT_EQ(dir.ReadAll("f.txt"), c.want) << c.name;
  }
}

// A private file is made 0600; one that others may open, or a link to a file, is refused.
TEST(FileTest, OwnerOnlyFilesAreMadePrivateAndOpenOnlyWhenTheyAre) {
  namespace fs = std::filesystem;
  constexpr UINT kPrivate = CFile::modeCreate | CFile::modeReadWrite | CFile::modeOwnerOnly;
  TempFolder dir;
  CFile made;
  ASSERT_TRUE(made.Open(dir.Wide("swap").c_str(), kPrivate));
  made.Close();
  EXPECT_EQ(fs::status(dir.Os("swap")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  dir.WriteAll("shared", "x");
  // This sets the mode to exactly 0604, whatever the umask was when the file was written. One read
  // bit for others is enough for a refusal.
  fs::permissions(dir.Os("shared"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // The target was made with mode 0600 above, so it is the link itself that causes the refusal.
  fs::create_symlink(dir.Os("swap"), dir.Os("link"));
  for (const char* refused : {"shared", "link"}) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(dir.Wide(refused).c_str(), kPrivate, &error)) << refused;
  }
}

TEST(FileTest, FailedOpenReportsCauseSystemErrorAndName) {
  TempFolder dir;
  std::filesystem::create_directory(dir.Os("folder"));
  struct Case {
    const char* name;
    std::string file;
    UINT flags;
    int cause;
    LONG osError;
  };
  // POSIX open reports ENOENT both for a missing file and for a missing folder on the way, but
  // here they must come out as 2 and 3. It also opens a folder for reading without complaint, so
  // that case needs a check beyond the result of open.
  const Case cases[] = {
      {"missing file", "missing.bin", CFile::modeRead, CFileException::fileNotFound, 2},
      {"missing folder", "nowhere/missing.bin", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, 3},
      {"folder for reading", "folder", CFile::modeRead, CFileException::accessDenied, 5},
      {"folder for writing", "folder", CFile::modeReadWrite, CFileException::accessDenied, 5},
  };
  for (const auto& c : cases) {
    const std::u16string path = dir.Wide(c.file);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), c.flags, &error)) << c.name;
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_EQ(error.m_lOsError, c.osError) << c.name;
    EXPECT_EQ(error.m_strFileName, path) << c.name;
    EXPECT_NE(error.GetErrorMessage().find(path), std::u16string::npos) << c.name;
    EXPECT_EQ(file.m_hFile, CFile::hFileNull) << c.name;

    // The constructor has no error argument, so the same failure must come out of it as an
    // exception with the same cause and number.
    const CFileException thrown = Raised([&] { CFile opened(path.c_str(), c.flags); });
    EXPECT_EQ(thrown.m_cause, c.cause) << c.name;
    EXPECT_EQ(thrown.m_lOsError, c.osError) << c.name;
  }
}

TEST(FileTest, BackslashPathsReachTheFile) {
  TempFolder dir;
  std::filesystem::create_directory(dir.Os("sub"));
  // On POSIX a backslash is an ordinary character in a name. Without translation this would create
  // a file called "sub\data.opf" beside the folder instead of one inside it. The path is still
  // reported as it was given, and the file name starts behind the backslash.
  std::u16string path = dir.Wide("sub") + u"\\data.opf";
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(file.GetFilePath(), path);
  EXPECT_EQ(file.GetFileName(), u"data.opf");
  WriteString(file, "x");
  file.Close();
  EXPECT_EQ(dir.ReadAll("sub/data.opf"), "x");
}

TEST(FileTest, ShareModesRefuseConflictingOpens) {
  struct Case {
    const char* name;
    UINT first;
    UINT second;
    bool secondOpens;
  };
  const UINT rw = CFile::modeReadWrite;
  // Two openers that both deny writing get along, while an exclusive one conflicts with either
  // kind. An opener that denies nothing does not hold back a later exclusive one.
  const Case cases[] = {
      {"exclusive, exclusive", CFile::shareExclusive | rw, CFile::shareExclusive | rw, false},
      {"exclusive, deny write", CFile::shareExclusive | rw, CFile::shareDenyWrite, false},
      {"deny write, exclusive", CFile::shareDenyWrite, CFile::shareExclusive, false},
      {"deny write, deny write", CFile::shareDenyWrite, CFile::shareDenyWrite, true},
      {"deny none, exclusive", CFile::shareDenyNone | rw, CFile::shareExclusive | rw, true},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    dir.WriteAll("log.bin", "keep");
    const std::u16string path = dir.Wide("log.bin");
    CFile first;
    ASSERT_TRUE(first.Open(path.c_str(), c.first)) << c.name;
    // Both objects live in one process and must still conflict. Classic fcntl record locks belong
    // to the process and would let the second open through.
    CFile second;
    CFileException error;
    EXPECT_EQ(second.Open(path.c_str(), c.second, &error), c.secondOpens ? TRUE : FALSE) << c.name;
    if (!c.secondOpens) {
      EXPECT_EQ(error.m_cause, CFileException::sharingViolation) << c.name;
      EXPECT_EQ(error.m_lOsError, 32) << c.name;
    }
  }
}

TEST(FileTest, RefusedCreateLeavesTheHeldFileIntact) {
  TempFolder dir;
  dir.WriteAll("log.bin", "keep");
  const std::u16string path = dir.Wide("log.bin");
  CFile holder(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
  CFile second;
  // A create normally empties the file, so the sharing check has to come before the truncation. If
  // the open itself truncated, the content would be gone by the time the refusal was known.
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
  EXPECT_EQ(dir.ReadAll("log.bin"), "keep");
  holder.Close();
  // The object whose Open failed can be used again for another try.
  EXPECT_TRUE(second.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
      << "the lock goes with the handle";
}

TEST(FileTest, TransferWithoutAccessRaisesAndAbortStillCloses) {
  TempFolder dir;
  dir.WriteAll("ro.bin", "data");
  const std::u16string path = dir.Wide("ro.bin");
  CFile file(path.c_str(), CFile::modeRead);
  const CFileException e = Raised([&] { WriteString(file, "x"); });
  EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  EXPECT_EQ(e.m_lOsError, 5);
  EXPECT_EQ(e.m_strFileName, path);

  // Abort resets m_hFile, so the number is kept here to ask the system about it afterwards.
  const int fd = static_cast<int>(file.m_hFile);
  file.Abort();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is released";
  file.Abort();
  file.Close();  // nothing left to close: neither raises

  // Using a closed file raises invalidFile with 6, the Windows number for an invalid handle, and
  // not the access error seen above.
  const CFileException closed = Raised([&] { ReadString(file, 1); });
  EXPECT_EQ(closed.m_cause, CFileException::invalidFile);
  EXPECT_EQ(closed.m_lOsError, 6);
}

TEST(FileTest, SeekBeforeTheStartRaisesBadSeekAndKeepsThePosition) {
  TempFolder dir;
  CFile file(dir.Wide("s.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  WriteString(file, "abc");
  // Position and length are both 3, so each of the three seeks aims at -1.
  for (const auto& seek : {std::pair{-1, CFile::begin}, {-4, CFile::current}, {-4, CFile::end}}) {
    const auto [offset, from] = seek;
    // The lambda uses the pair because structured bindings cannot be captured before C++20; offset
    // and from serve the messages only.
    const CFileException e = Raised([&] { file.Seek(seek.first, seek.second); });
    EXPECT_EQ(e.m_cause, CFileException::badSeek) << offset << " from " << from;
    EXPECT_EQ(e.m_lOsError, 131);
    EXPECT_EQ(file.GetPosition(), 3u);
  }
}

TEST(FileTest, SetLengthCutsOrZeroExtendsAndMovesThePositionThere) {
  TempFolder dir;
  CFile file(dir.Wide("l.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  WriteString(file, "abcdef");
  file.SetLength(2);
  EXPECT_EQ(file.GetPosition(), 2u);
  // Growing again must give zeros and not bring back the "cd" that was cut off.
  file.SetLength(4);
  EXPECT_EQ(file.GetLength(), 4u);
  file.SeekToBegin();
  // The explicit length is needed because the literal contains null characters, at which the plain
  // constructor would stop.
  EXPECT_EQ(ReadString(file, 10), std::string("ab\0\0", 4));
}

TEST(FileTest, HandleConstructorWrapsWithoutOwning) {
  TempFolder dir;
  dir.WriteAll("h.bin", "xyz");
  const int fd = ::open(dir.Os("h.bin").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    // A handle that was opened elsewhere remains the caller's to close, so the descriptor must
    // still be valid after this scope.
    CFile wrapped(static_cast<UINT>(fd));
    EXPECT_EQ(ReadString(wrapped, 3), "xyz");
  }
  EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "the destructor leaves a wrapped handle open";
  ::close(fd);
}

TEST(FileTest, RemoveAndRenameReportLikeTheSystem) {
  TempFolder dir;
  dir.WriteAll("a.txt", "A");
  dir.WriteAll("b.txt", "B");
  std::filesystem::create_directory(dir.Os("folder"));

  // POSIX rename replaces an existing target without notice, so the refusal has to be arranged
  // separately. 183 is the Windows number for a name that already exists, and its cause is
  // accessDenied.
  const CFileException taken = Raised([&] { CFile::Rename(dir.Wide("a.txt").c_str(), dir.Wide("b.txt").c_str()); });
  EXPECT_EQ(taken.m_cause, CFileException::accessDenied);
  EXPECT_EQ(taken.m_lOsError, 183);
  EXPECT_EQ(dir.ReadAll("b.txt"), "B") << "an existing name is never replaced";

  CFile::Rename(dir.Wide("a.txt").c_str(), dir.Wide("c.txt").c_str());
  EXPECT_EQ(dir.ReadAll("c.txt"), "A");
  CFile::Remove(dir.Wide("c.txt").c_str());
  EXPECT_FALSE(std::filesystem::exists(dir.Os("c.txt")));

  const CFileException missing = Raised([&] { CFile::Remove(dir.Wide("c.txt").c_str()); });
  EXPECT_EQ(missing.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(missing.m_lOsError, 2);
  const CFileException folder = Raised([&] { CFile::Remove(dir.Wide("folder").c_str()); });
  EXPECT_EQ(folder.m_cause, CFileException::accessDenied);
  EXPECT_EQ(folder.m_lOsError, 5);
}

TEST(FileExceptionTest, MessageNamesTheFileAndFitsTheBuffer) {
  const CFileException named(CFileException::fileNotFound, 2, u"C:\\x.opf");
  EXPECT_EQ(named.GetErrorMessage(), u"C:\\x.opf was not found.");
  const CFileException unnamed(CFileException::fileNotFound, 2);
  EXPECT_EQ(unnamed.GetErrorMessage(), u"An unnamed file was not found.");

  // Six units hold five characters and the terminator, so the message is cut after "C:\x.".
  WCHAR buffer[6];
  // Starts at a value other than 0 so that the reset by GetErrorMessage can be seen.
  UINT help = 99;
  EXPECT_TRUE(named.GetErrorMessage(buffer, 6, &help));
  EXPECT_EQ(std::u16string(buffer), u"C:\\x.");
  EXPECT_EQ(help, 0u);
  // With no room even for the terminator the call reports failure.
  EXPECT_FALSE(named.GetErrorMessage(buffer, 0));
}

TEST(FileExceptionTest, SystemErrorsMapToCauses) {
  struct Case {
    LONG osError;
    int cause;
  };
  // 0 stands for no error, and a number without a mapping, such as 12345, becomes generic.
  const Case cases[] = {{2, CFileException::fileNotFound}, {3, CFileException::badPath},
                        {5, CFileException::accessDenied}, {32, CFileException::sharingViolation},
                        {112, CFileException::diskFull},   {131, CFileException::badSeek},
                        {0, CFileException::none},         {12345, CFileException::generic}};
  for (const auto& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause) << c.osError;
}

}  // namespace

/*
 * Tests CMemFile, whose bytes live in memory, through helpers that take a CFile&, so reads and
 * writes go through the base class interface. The content sits either in memory that the file
 * grows itself or in a block attached by the caller. Such a block is fixed content when no grow
 * size is given, and empty room to write into when there is one.
 */
#include "platform/files/memory_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string ReadString(CFile& file, UINT count) {
  std::string bytes(count, '\0');
  bytes.resize(file.Read(bytes.data(), count));
  return bytes;
}

void WriteString(CFile& file, const std::string& bytes) { file.Write(bytes.data(), static_cast<UINT>(bytes.size())); }

int RaisedCause(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const CFileException& e) {
    return e.m_cause;
  }
  return CFileException::none;
}

TEST(MemoryFileTest, HasNoHandleAndGrowsAsWritten) {
  // The first write of 100 bytes is far larger than the grow size of 16, so growth must cover a
  // whole write and not just add one step.
  CMemFile file(16);
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  std::string data;
  for (int i = 0; i < 100; ++i) data += static_cast<char>('a' + i % 26);
  WriteString(file, data);
  WriteString(file, "!");
  EXPECT_EQ(file.GetLength(), 101u);
  EXPECT_EQ(file.GetPosition(), 101u);
  file.SeekToBegin();
  EXPECT_EQ(ReadString(file, 200), data + "!");
  EXPECT_EQ(file.Read(nullptr, 0), 0u);
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
}

TEST(MemoryFileTest, SeeksLikeAFileAndFillsAGapWithZeros) {
  CMemFile file;
  WriteString(file, "abc");
  // Seeking past the end is allowed. The write at 5 then fills offsets 3 and 4 with zeros and
  // makes the length 6.
  EXPECT_EQ(file.Seek(2, CFile::end), 5);
  WriteString(file, "z");
  EXPECT_EQ(file.Seek(-1, CFile::current), 5);
  EXPECT_EQ(ReadString(file, 10), "z");
  file.SeekToBegin();
  EXPECT_EQ(ReadString(file, 10), std::string("abc\0\0z", 6));
  EXPECT_EQ(RaisedCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
  // The refused seek leaves the position at 6, where the last read ended.
  EXPECT_EQ(file.GetPosition(), 6u);
}

TEST(MemoryFileTest, SetLengthCutsZeroExtendsAndClampsThePosition) {
  CMemFile file;
  WriteString(file, "abcdef");
  file.SetLength(2);
  EXPECT_EQ(file.GetPosition(), 2u);
  file.SetLength(4);  // the cut bytes do not come back
  EXPECT_EQ(file.GetPosition(), 2u);
  file.SeekToBegin();
  EXPECT_EQ(ReadString(file, 10), std::string("ab\0\0", 4));
}

TEST(MemoryFileTest, DetachHandsOverTheContentAndEmptiesTheFile) {
  CMemFile file(8);
  WriteString(file, "record");
  const std::vector<BYTE> content = file.Detach();
  EXPECT_EQ(std::string(content.begin(), content.end()), "record");
  EXPECT_EQ(file.GetLength(), 0u);
  EXPECT_EQ(file.GetPosition(), 0u);
  WriteString(file, "again");  // the grow size stays
  EXPECT_EQ(file.GetLength(), 5u);
}

TEST(MemoryFileTest, AttachedFixedMemoryIsTheFileAndCannotGrow) {
  BYTE block[4] = {'w', 'x', 'y', 'z'};
  CMemFile file(block, sizeof block);
  EXPECT_EQ(file.GetLength(), 4u);
  EXPECT_EQ(ReadString(file, 2), "wx");
  WriteString(file, "Y");
  EXPECT_EQ(block[2], 'Y') << "writes land in the caller's memory";
  // The position is 3 in a block of 4, so one of the two bytes would fit. The write is refused
  // whole: the 'z' is still there in the check below.
  EXPECT_EQ(RaisedCause([&] { WriteString(file, "12"); }), CFileException::diskFull);
  EXPECT_EQ(file.GetLength(), 4u);
  const std::vector<BYTE> copy = file.Detach();
  EXPECT_EQ(std::string(copy.begin(), copy.end()), "wxYz");
}

TEST(MemoryFileTest, AttachedGrowableMemoryIsRoomThatGrowthLeaves) {
  BYTE block[4] = {'w', 'x', 'y', 'z'};
  CMemFile file;
  file.Attach(block, sizeof block, 4);
  EXPECT_EQ(file.GetLength(), 0u);
  WriteString(file, "ab");
  EXPECT_EQ(block[0], 'a');
  // Two bytes are in the block and four more make 6, over its size of 4. The content moves to
  // other memory before the write, so the block keeps "ab" and its old "yz".
  WriteString(file, "cdef");
  EXPECT_EQ(std::string(block, block + 4), "abyz") << "growth moved the content out";
  file.SeekToBegin();
  EXPECT_EQ(ReadString(file, 10), "abcdef");
}

TEST(MemoryFileTest, CloseEmptiesTheFile) {
  CMemFile file;
  WriteString(file, "abc");
  file.Close();
  EXPECT_EQ(file.GetLength(), 0u);
  // Abort after Close must do no harm, and the emptied file can be written again.
  file.Abort();
  WriteString(file, "d");
  file.SeekToBegin();
  EXPECT_EQ(ReadString(file, 5), "d");
}

}  // namespace

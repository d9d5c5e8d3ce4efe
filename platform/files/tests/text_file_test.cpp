/*
 * Tests CStdioFile against exact bytes on disk, in text and in binary mode. Writing is checked by
 * reading the raw file, and reading by preparing raw files with chosen line ends. Several cases
 * depend on the reader fetching blocks and then moving the file position back to the end of the
 * line.
 */
#include "platform/files/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

std::vector<std::u16string> ReadLines(CStdioFile& file) {
  std::vector<std::u16string> lines;
  std::u16string line;
  while (file.ReadString(line)) lines.push_back(line);
  return lines;
}

TEST(TextFileTest, WriteStringWritesCrLfAndWindows1252) {
  TempFolder dir;
  {
    CStdioFile file(dir.Wide("out.csv").c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeText);
    file.WriteString(u"\"T1\",\"40001\"\n");
    file.WriteString(u"caf\u00E9 \u20AC \u4E2D\n");
    file.WriteString(nullptr);
  }
  EXPECT_EQ(dir.ReadAll("out.csv"), "\"T1\",\"40001\"\r\ncaf\xE9 \x80 ?\r\n");
}

TEST(TextFileTest, ReadStringStripsCrLfOrLfAndEndsWithFalse) {
  TempFolder dir;
  dir.WriteAll("in.csv", "one\r\ntwo\n\r\nlone\rcr\r\ncaf\xE9 \x80\r\nlast");
  CStdioFile file(dir.Wide("in.csv").c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
  // Only CR directly before LF is a line end, so the lone CR stays in its line. The empty line
  // counts as a line, and so does the last one without a line end.
  const std::vector<std::u16string> want{u"one", u"two", u"", u"lone\rcr", u"caf\u00E9 \u20AC", u"last"};
  EXPECT_EQ(ReadLines(file), want);
  // The old text shows that the FALSE result also clears the string.
  std::u16string line = u"stale";
  EXPECT_FALSE(file.ReadString(line));
  EXPECT_TRUE(line.empty());
}

TEST(TextFileTest, BinaryModeKeepsTheCarriageReturns) {
  TempFolder dir;
  {
    CStdioFile file(dir.Wide("b.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString(u"a\n");
  }
  EXPECT_EQ(dir.ReadAll("b.txt"), "a\n");
  dir.WriteAll("b.txt", "a\r\nb");
  CStdioFile file(dir.Wide("b.txt").c_str(), CFile::modeRead | CFile::typeBinary);
  EXPECT_EQ(ReadLines(file), (std::vector<std::u16string>{u"a\r", u"b"}));
}

TEST(TextFileTest, LongLinesSpanManyReadsAndCrLfAcrossAReadBoundary) {
  TempFolder dir;
  // Line ends at every offset around the reader's internal block size.
  std::string content;
  std::vector<std::u16string> want;
  // Each line is read from its own start, so its length decides where the CR falls in a 512-byte
  // block. At 511 the CR is the last byte of the block and its LF comes with the next one; at 510
  // both just fit.
  for (std::size_t length = 505; length < 520; ++length) {
    content += std::string(length, 'x') + "\r\n";
    want.emplace_back(length, u'x');
  }
  // Without a line end, this line takes five full blocks and 440 bytes more.
  content += std::string(3000, 'y');
  want.emplace_back(3000, u'y');
  dir.WriteAll("long.txt", content);
  CStdioFile file(dir.Wide("long.txt").c_str(), CFile::modeRead);
  EXPECT_EQ(ReadLines(file), want);
}

TEST(TextFileTest, BufferReadKeepsTheLineFeedAndSplitsLongLines) {
  TempFolder dir;
  dir.WriteAll("rows.csv", "abcdef\r\nxy\r\n\r\n");
  CStdioFile file(dir.Wide("rows.csv").c_str(), CFile::modeRead | CFile::typeText);
  WCHAR buffer[5];
  std::vector<std::u16string> pieces;
  while (file.ReadString(buffer, 5) != nullptr) pieces.emplace_back(buffer);
  // At most four characters a piece, the line feed counting as one.
  EXPECT_EQ(pieces, (std::vector<std::u16string>{u"abcd", u"ef\n", u"xy\n", u"\n"}));
}

TEST(TextFileTest, PositionFollowsWhatWasRead) {
  TempFolder dir;
  dir.WriteAll("p.txt", "ab\r\ncd\r\n");
  CStdioFile file(dir.Wide("p.txt").c_str(), CFile::modeRead);
  std::u16string line;
  ASSERT_TRUE(file.ReadString(line));
  // The line is 4 bytes on disk with its CR LF. The reader has fetched all 8, so it must step back
  // for the plain Read below to continue at "cd".
  EXPECT_EQ(file.GetPosition(), 4u);
  char rest[4];
  EXPECT_EQ(file.Read(rest, 4), 4u);
  EXPECT_EQ(std::string(rest, 4), "cd\r\n");
}

}  // namespace

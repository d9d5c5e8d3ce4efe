#include "common/tables/file_string.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/tests/memory_bytes.h"

namespace {

// Runs the read and returns the int it raised, or 0 when it raised nothing.
int ReadRaises(const Bytes& bytes, CString& text) {
  MemoryOf file(bytes);
  try {
    ReadFileString(file, text);
  } catch (int raised) {
    return raised;
  }
  return 0;
}

TEST(FileStringTest, CountThenUtf16WithoutTerminator) {
  EXPECT_EQ(Written([](CFile* f) { WriteArchiveString(f, CString(u"A\u00e9")); }), Hex("02 00 00 00 41 00 E9 00"));
  EXPECT_EQ(Written([](CFile* f) { WriteFileString(f, CString()); }), Hex("00 00 00 00"));

  CString text(u"old");
  MemoryOf file(Hex("03 00 00 00 41 00 00 00 42 D8") + Hex("FF"));
  ReadArchiveString(file, text);
  EXPECT_EQ(text.GetLength(), 3) << "embedded zeros and lone surrogates are kept as stored";
  EXPECT_EQ(text[2], u'\xD842');
  EXPECT_EQ(file->GetPosition(), 10u) << "nothing past the string is read";
}

TEST(FileStringTest, TheLongestStringRoundTrips) {
  const CString longest(u'x', kMaxFileStringLength);
  const Bytes bytes = Written([&](CFile* f) { WriteArchiveString(f, longest); });
  CString text;
  EXPECT_EQ(ReadRaises(bytes, text), 0);
  EXPECT_EQ(text, longest);
}

TEST(FileStringTest, DamagedCountsAndShortTextRaiseAndLeaveTheTextAlone) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"count 65536", Hex("00 00 01 00") + Bytes(131072, 0x41)},
      {"count 70000", Hex("70 11 01 00")},
      {"negative count", Hex("FF FF FF FF")},
      {"short count", Hex("01 00 00")},
      {"short text", Hex("02 00 00 00 41 00 42")},
  };
  for (const Case& c : cases) {
    CString text(u"kept");
    EXPECT_EQ(ReadRaises(c.bytes, text), -1) << c.name;
    EXPECT_EQ(text, u"kept") << c.name;
  }
}

TEST(FileStringTest, ATextTooLongToReadBackIsRefusedBeforeWriting) {
  CMemFile file;
  EXPECT_THROW(WriteArchiveString(&file, CString(u'x', kMaxFileStringLength + 1)), int);
  EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace

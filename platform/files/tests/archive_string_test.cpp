/*
 * Tests the archive string codec from both sides: hand-written bytes go through ReadString, and
 * what WriteString produces is compared with expected prefixes and read back. The reader carries
 * its position from one call to the next, so strings in a row are taken one after another. A
 * failed read must leave both the position and the output text as they were. The prefix and random
 * tests rely on that: they read until the first failure and then check where the reader stands.
 */
#include "platform/files/archive_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace nx::archive {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

Bytes Repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }

// n UTF-16LE units of U+0041.
Bytes WideA(std::size_t n) {
  Bytes out;
  for (std::size_t i = 0; i < n; ++i) out.insert(out.end(), {0x41, 0x00});
  return out;
}

TEST(ArchiveStringTest, HandBuiltStringsReadBack) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::u16string want;
  };
  // The length grows by escapes: one byte up to 0xFE, then 0xFF and a little-endian 16-bit value,
  // then 0xFFFF in that place and a 32-bit value. So 0xFF 0x2C 0x01 is 0x012C, or 300. The bytes
  // 0xFF 0xFE 0xFF in front mark UTF-16LE text; a length in the same forms follows, counting units
  // and not bytes. Behind the marker a 16-bit 0xFFFE is an ordinary length, as the last case
  // shows.
  const Case cases[] = {
      {"empty", {0x00}, u""},
      {"short ansi", {0x03, 'a', 'b', 'c'}, u"abc"},
      {"windows-1252", {0x02, 0xE9, 0x80}, u"\u00E9\u20AC"},
      {"16-bit length, not the shortest form", {0xFF, 0x03, 0x00, 'a', 'b', 'c'}, u"abc"},
      {"16-bit length", Cat({0xFF, 0x2C, 0x01}, Repeat(300, 'q')), std::u16string(300, u'q')},
      {"32-bit length", Cat({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, Repeat(65536, 'z')),
       std::u16string(65536, u'z')},
      {"unicode", {0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0xAC, 0x20}, u"A\u20AC"},
      {"unicode empty", {0xFF, 0xFE, 0xFF, 0x00}, u""},
      {"unicode 16-bit length", Cat({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}, WideA(300)), std::u16string(300, u'A')},
      {"unicode 32-bit length", Cat({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, WideA(65536)),
       std::u16string(65536, u'A')},
      {"unicode, 0xFFFE as a length", Cat({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}, WideA(0xFFFE)),
       std::u16string(0xFFFE, u'A')},
  };
  for (const auto& c : cases) {
    const Bytes bytes = Cat(c.bytes, {0x5A});  // a byte behind the string stays unread
    bytes::ByteReader r{bytes};
    std::u16string text;
    EXPECT_EQ(ReadString(r, text), StringStatus::Ok) << c.name;
    EXPECT_EQ(text, c.want) << c.name;
    EXPECT_EQ(r.remaining(), 1u) << c.name;
  }
}

TEST(ArchiveStringTest, TruncatedAndOversizedStringsFailWithoutConsuming) {
  struct Case {
    const char* name;
    Bytes bytes;
    StringStatus want;
  };
  // ShortLength means the bytes end inside the marker or the length, ShortText that the length is
  // whole but the text behind it is not. The largest Unicode claim is 0xFFFFFFFF units, or
  // 8,589,934,590 bytes, a count that no longer fits 32 bits.
  const Case cases[] = {
      {"nothing", {}, StringStatus::ShortLength},
      {"escape only", {0xFF}, StringStatus::ShortLength},
      {"half a 16-bit length", {0xFF, 0x01}, StringStatus::ShortLength},
      {"short 32-bit length", {0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00}, StringStatus::ShortLength},
      {"marker without length", {0xFF, 0xFE, 0xFF}, StringStatus::ShortLength},
      {"marker, half a 16-bit length", {0xFF, 0xFE, 0xFF, 0xFF, 0x01}, StringStatus::ShortLength},
      {"text cut short", {0x05, 'a', 'b'}, StringStatus::ShortText},
      {"4 GB claimed", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, StringStatus::ShortText},
      {"unicode cut short", {0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x42, 0x00}, StringStatus::ShortText},
      {"unicode odd byte", {0xFF, 0xFE, 0xFF, 0x01, 0x41}, StringStatus::ShortText},
      {"unicode 8 GB claimed", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, StringStatus::ShortText},
  };
  for (const auto& c : cases) {
    bytes::ByteReader r{c.bytes};
    // A known text beforehand shows whether a failed read has cleared or partly filled the output.
    std::u16string text = u"keep";
    EXPECT_EQ(ReadString(r, text), c.want) << c.name;
    EXPECT_EQ(r.position(), 0u) << c.name;
    EXPECT_EQ(text, u"keep") << c.name;
  }
}

TEST(ArchiveStringTest, WriterPicksTheShortestLengthFormAndReadsBack) {
  struct Case {
    std::size_t length;
    Bytes ansiPrefix;
  };
  // The lengths sit on both sides of each change of form. 254 is the last to fit one byte, because
  // 0xFF is the escape. 0xFFFE already takes the 32-bit form: as a 16-bit length it would be
  // written 0xFF 0xFE 0xFF, which is the Unicode marker. 70000 is 0x00011170, hence 0x70 0x11 0x01
  // 0x00.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    for (const Charset charset : {Charset::Ansi, Charset::Unicode}) {
      // U+00E9 takes one byte in Windows-1252 and two in UTF-16, which gives the factors 1 and 2
      // in the size check below.
      const std::u16string text(c.length, u'\u00E9');
      Bytes out;
      bytes::ByteWriter w{out};
      WriteString(w, text, charset);
      const Bytes prefix = charset == Charset::Ansi ? c.ansiPrefix : Cat({0xFF, 0xFE, 0xFF}, c.ansiPrefix);
      // This has to stop the test on failure, since the next check takes prefix.size() bytes from
      // out and would run past the end of a shorter one.
      ASSERT_GE(out.size(), prefix.size());
      EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(prefix.size())), prefix)
          << c.length << (charset == Charset::Ansi ? " ansi" : " unicode");
      EXPECT_EQ(out.size(), prefix.size() + c.length * (charset == Charset::Ansi ? 1 : 2));

      bytes::ByteReader r{out};
      std::u16string back;
      EXPECT_EQ(ReadString(r, back), StringStatus::Ok);
      EXPECT_EQ(back, text);
      EXPECT_TRUE(r.empty());
    }
  }
}

TEST(ArchiveStringTest, AnsiWriterReplacesWhatTheCodePageCannotHold) {
  Bytes out;
  bytes::ByteWriter w{out};
  // The euro sign is 0x80 in Windows-1252, while U+4E2D has no place there and becomes '?'. It
  // still counts as a character, so the length stays 2.
  WriteString(w, u"\u20AC\u4E2D", Charset::Ansi);
  EXPECT_EQ(out, (Bytes{0x02, 0x80, '?'}));
}

// A legacy record: several strings in a row, ANSI and Unicode, with 8- and 16-bit lengths.
Bytes SampleArchive(std::vector<std::size_t>& ends) {
  Bytes out;
  bytes::ByteWriter w{out};
  const std::u16string texts[] = {
      u"Channel1", u"", std::u16string(300, u'p'), u"Stra\u00DFe", std::u16string(260, u'u'), u"x"};
  Charset charset = Charset::Ansi;
  for (const auto& text : texts) {
    WriteString(w, text, charset);
    // Each entry is the offset just behind one string. The first string takes 1 + 8 bytes and the
    // empty Unicode one 3 + 1, so the list starts 9, 13. Even an empty string takes bytes, so the
    // offsets strictly increase.
    ends.push_back(out.size());
    charset = charset == Charset::Ansi ? Charset::Unicode : Charset::Ansi;
  }
  return out;
}

// Reads strings from an exactly sized copy of the first `size` bytes (so that a read past
// them is caught by the sanitizer) and checks that exactly the whole strings among them
// are read, and that the reader stops behind the last one.
void ExpectWholeStringsOfPrefix(const Bytes& archive, const std::vector<std::size_t>& ends, std::size_t size) {
  const Bytes prefix(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(size));
  bytes::ByteReader r{prefix};
  std::size_t complete = 0;
  std::u16string text;
  while (ReadString(r, text) == StringStatus::Ok) ++complete;
  std::size_t whole = 0;
  while (whole < ends.size() && ends[whole] <= size) ++whole;
  // With ends of 9 and 13, a prefix of 12 bytes holds one whole string and the reader must stand
  // at 9. A failure here leaves only this helper; the caller's loop goes on with the next size.
  ASSERT_EQ(complete, whole) << "prefix of " << size;
  ASSERT_EQ(r.position(), whole == 0 ? 0 : ends[whole - 1]) << "prefix of " << size;
}

TEST(ArchiveStringTest, EveryPrefixOfAnArchiveReadsItsWholeStringsAndStops) {
  std::vector<std::size_t> ends;
  const Bytes archive = SampleArchive(ends);
  for (std::size_t size = 0; size <= archive.size(); ++size) {
    ExpectWholeStringsOfPrefix(archive, ends, size);
  }
}

TEST(ArchiveStringTest, PrefixesOfA32BitLengthStringStopAtItsStart) {
  for (const Charset charset : {Charset::Ansi, Charset::Unicode}) {
    Bytes archive;
    bytes::ByteWriter w{archive};
    std::vector<std::size_t> ends;
    WriteString(w, u"head", Charset::Ansi);
    ends.push_back(archive.size());
    WriteString(w, std::u16string(0xFFFE, u'L'), charset);
    ends.push_back(archive.size());
    const Bytes escape32 =
        charset == Charset::Ansi ? Bytes{0xFF, 0xFF, 0xFF} : Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
    // Makes sure that the second string really has a 32-bit length, as otherwise the prefixes
    // below would cut through some other form.
    ASSERT_TRUE(std::equal(escape32.begin(), escape32.end(), archive.begin() + static_cast<std::ptrdiff_t>(ends[0])));
    // Every prefix that ends in the length, and those that end near either end of the text.
    for (std::size_t size = 0; size <= ends[0] + 16; ++size) ExpectWholeStringsOfPrefix(archive, ends, size);
    // Each prefix is copied, so trying them all would cost time that grows with the square of the
    // length. The subtraction cannot wrap, because the text alone has 0xFFFE characters.
    for (std::size_t size = archive.size() - 16; size <= archive.size(); ++size) {
      ExpectWholeStringsOfPrefix(archive, ends, size);
    }
  }
}

TEST(ArchiveStringTest, RandomBytesNeverReadOutOfBounds) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(20240601);
  const std::uint8_t kInteresting[] = {0x00, 0x01, 0x02, 0xFE, 0xFF};
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes(random() % 24);
    for (auto& b : bytes) {
      // About half the bytes come from the escape values and small lengths, which evenly spread
      // bytes would seldom combine into a marker or a long length form.
      b = random() % 2 ? kInteresting[random() % sizeof kInteresting] : static_cast<std::uint8_t>(random());
    }
    bytes::ByteReader r{bytes};
    std::u16string text;
    while (!r.empty()) {
      const std::size_t before = r.position();
      if (ReadString(r, text) != StringStatus::Ok) {
        ASSERT_EQ(r.position(), before);
        break;
      }
      // A successful read must move forward, or this loop would never end.
      ASSERT_GT(r.position(), before);
    }
  }
}

}  // namespace
}  // namespace nx::archive

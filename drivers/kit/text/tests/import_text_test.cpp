/*
 * Checks the import-file line reader and the CSV field splitter, mostly against tables of inputs
 * and expected results. The line cases collect what a reader hands out until it has no more and
 * compare the whole list, so a missing or extra line fails as well as a wrong one. The field cases
 * read into one reused string until Missing and compare the texts and the result codes separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "drivers/kit/text/csv_fields.h"
#include "drivers/kit/text/import_lines.h"

namespace {

using namespace nx::kit;

struct Read {
  std::string bytes;
  bool cut;
  bool operator==(const Read&) const = default;
};

// Copies each line's bytes into a string of its own, so the list does not depend on the reader or
// on the views it returned.
std::vector<Read> AllLines(std::string_view contents, std::size_t limit) {
  std::vector<Read> lines;
  ImportLineReader reader(contents, limit);
  while (const auto line = reader.Next()) lines.push_back({std::string(line->bytes), line->cut});
  return lines;
}

TEST(ImportLines, EndsLinesAtLfOrCrLfAndCutsLongOnes) {
  struct Case {
    std::string_view contents;
    std::size_t limit;
    std::vector<Read> lines;
  };
  // The limit counts bytes without the line end: "abcd\r\n" fits a limit of 4 uncut, while
  // "abcdef\r\n" gives "abcd" marked cut, and the next read starts at "xy", not at the dropped
  // "ef". A CR with no LF after it stays in the line, and a LF at the very end starts no further
  // empty line.
  const Case cases[] = {
      {"", 10, {}},
      {"a\r\nb\n", 10, {{"a", false}, {"b", false}}},
      {"a\nlast", 10, {{"a", false}, {"last", false}}},
      {"\n\r\n", 10, {{"", false}, {"", false}}},
      {"a\rb\n", 10, {{"a\rb", false}}},
      {"abcdef\r\nxy", 4, {{"abcd", true}, {"xy", false}}},
      {"abcd\r\n", 4, {{"abcd", false}}},
      {"abcde\r", 4, {{"abcd", true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.contents, c.limit), c.lines) << c.contents;
}

TEST(ImportLines, AReaderGoesBackToWhereItWas) {
  ImportLineReader reader("one\r\ntwo\nthree", 10);
  reader.Next();
  // Taken after the first read, the position is the start of "two"; seeking back to it must also
  // undo the end state reached by reading "three".
  const std::size_t second = reader.Position();
  EXPECT_EQ(reader.Next()->bytes, "two");
  EXPECT_EQ(reader.Next()->bytes, "three");
  EXPECT_TRUE(reader.AtEnd());
  reader.Seek(second);
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.Next()->bytes, "two");
}

TEST(ImportLines, TextIsWindows1252) {
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the "e" is one. Byte 0x80 tells Windows-1252 (U+20AC) from Latin-1 (a control character).
  ImportLineReader reader(
      "Gr\xFC\xDF"
      "e \x80\r\n",
      100);
  const auto line = reader.Next();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->Text(), u"Gr\u00FC\u00DFe \u20AC");
}

TEST(CsvFields, SplitsAtTheDelimiterOutsideQuotes) {
  struct Case {
    std::u16string_view line;
    char16_t delimiter;
    std::size_t limit;
    std::vector<std::u16string> fields;
    std::vector<CsvField> results;  // one per field read, then the Missing that ends the line
    CsvTrailingDelimiter trailing = CsvTrailingDelimiter::EndsLine;
  };
  using enum CsvField;
  constexpr CsvTrailingDelimiter kEmptyField = CsvTrailingDelimiter::EmptyField;
  // Quotes only switch the delimiter off and are dropped themselves, so a doubled quote leaves
  // none: "x""y" reads as xy. A TooLong field keeps its first characters (abc of abcdef) and the
  // next read still starts after the delimiter. An unclosed quote runs to the end of the line.
  const Case cases[] = {
      {u"a,b,c", u',', 10, {u"a", u"b", u"c"}, {Ok, Ok, Ok, Missing}},
      {u"  a;\t\"b;c\";d", u';', 10, {u"a", u"b;c", u"d"}, {Ok, Ok, Ok, Missing}},
      {u"\"x\"\"y\",z", u',', 10, {u"xy", u"z"}, {Ok, Ok, Missing}},
      {u"a,,b", u',', 10, {u"a", u"", u"b"}, {Ok, Ok, Ok, Missing}},
      {u"a,", u',', 10, {u"a"}, {Ok, Missing}},
      {u"abcdef,gh", u',', 3, {u"abc", u"gh"}, {TooLong, Ok, Missing}},
      {u"a,b\r\nc", u',', 10, {u"a", u"b"}, {Ok, Ok, Missing}},
      {u"\"a,b", u',', 10, {u"a,b"}, {Ok, Missing}},
      {u"", u',', 10, {}, {Missing}},
      // A delimiter at the end of the line, read as one more empty field.
      {u"a,", u',', 10, {u"a", u""}, {Ok, Ok, Missing}, kEmptyField},
      {u"a,b,\r\n", u',', 10, {u"a", u"b", u""}, {Ok, Ok, Ok, Missing}, kEmptyField},
      {u"a,b", u',', 10, {u"a", u"b"}, {Ok, Ok, Missing}, kEmptyField},
      {u"\"a,\"", u',', 10, {u"a,"}, {Ok, Missing}, kEmptyField},
      {u"", u',', 10, {}, {Missing}, kEmptyField},
  };
  for (const Case& c : cases) {
    CsvFieldReader<char16_t> reader(c.line, c.delimiter, c.trailing);
    std::vector<std::u16string> fields;
    std::vector<CsvField> results;
    std::u16string field;
    for (;;) {
      // Stored before the test for Missing, so the results run one entry longer than the fields.
      results.push_back(reader.Next(c.limit, field));
      if (results.back() == Missing) break;
      fields.push_back(field);
    }
    EXPECT_EQ(fields, c.fields) << std::string(c.line.begin(), c.line.end());
    EXPECT_EQ(results, c.results) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(CsvFields, ReadsEightBitLinesAlike) {
  CsvFieldReader<char> reader("\"Tag 1\";desc", ';');
  std::string field;
  EXPECT_EQ(reader.Next(100, field), CsvField::Ok);
  EXPECT_EQ(field, "Tag 1");
  EXPECT_EQ(reader.Next(100, field), CsvField::Ok);
  EXPECT_EQ(field, "desc");
  EXPECT_EQ(reader.Next(100, field), CsvField::Missing);
}

}  // namespace

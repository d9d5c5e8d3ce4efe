#include "drivers/protocols/s7/format_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace nx::protocols::s7 {
namespace {

std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// Each driver's notation of the words: the MPI driver's at an address's end (KT, ",REAL"), the
// TCP driver's as a data block item's type or a suffix token without its comma (DB1.KT0,
// DB1.DBD0,REAL read as the token REAL).
TEST(FormatWords, EveryDriversNotationNamesItsKind) {
  struct Case {
    std::u16string_view text;
    bool mpi;                     // the MPI driver's form at the end of an address; else a TCP token
    std::u16string_view letters;  // empty: no word
    FormatKind kind = FormatKind::Fixed;
  };
  const Case cases[] = {
      {u"MW4KF", true, u"KF", FormatKind::Fixed},
      {u"MW4,INT", true, u"INT", FormatKind::Fixed},
      {u"MD4,DINT", true, u"DINT", FormatKind::DoubleFixed},
      {u"MD4KG", true, u"KG", FormatKind::Float},
      {u"DB1.DBD0,REAL", true, u"REAL", FormatKind::Float},
      {u"DB1.DBW0KT", true, u"KT", FormatKind::S5Time},
      {u"MW4,S7TIME", true, u"S7TIME", FormatKind::S5Time},
      {u"MW4KC", true, u"KC", FormatKind::Counter},
      {u"MW4,COUNTER", true, u"COUNTER", FormatKind::Counter},
      {u"MW4,BCD", true, u"BCD", FormatKind::Bcd},
      {u"MW4,UBCD", true, u"UBCD", FormatKind::UnsignedBcd},
      {u"MW4REAL", true, u""},  // an S7 word without its comma
      {u"MW4,KT", true, u"KT", FormatKind::S5Time},
      {u"MW4KH", true, u""},  // S5 letters the MPI driver does not take
      {u"MD4KD", true, u""},
      {u"KM", false, u"KM", FormatKind::Bits},
      {u"KL", false, u"KL", FormatKind::LeftByte},
      {u"KR", false, u"KR", FormatKind::RightByte},
      {u"KH", false, u"KH", FormatKind::Hex},
      {u"KF", false, u"KF", FormatKind::Fixed},
      {u"KD", false, u"KD", FormatKind::DoubleFixed},
      {u"KG", false, u"KG", FormatKind::Float},
      {u"KT", false, u"KT", FormatKind::S5Time},
      {u"KC", false, u"KC", FormatKind::Counter},
      {u"INT", false, u"INT", FormatKind::Fixed},
      {u"DINT", false, u"DINT", FormatKind::DoubleFixed},
      {u"REAL", false, u"REAL", FormatKind::Float},
      {u"BCD", false, u"BCD", FormatKind::Bcd},
      {u"IEEE", false, u""},  // the TCP driver's own spellings of types
      {u"DBW", false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const FormatWord* word = c.mpi ? WordAtEnd(c.text, kMpiFormatWords) : FindFormatWord(c.text);
    if (c.letters.empty()) {
      EXPECT_EQ(word, nullptr);
      continue;
    }
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(Narrow(word->letters), Narrow(c.letters));
    EXPECT_EQ(word->kind, c.kind);
    if (c.mpi) {
      EXPECT_EQ(WrittenLength(*word), c.letters.size() + (word->afterComma ? 1 : 0));
    }
  }
}

TEST(FormatWords, EachWordOnceAndTheMpiWordsAmongThem) {
  std::set<std::u16string_view> letters;
  for (const FormatWord& word : kFormatWords) {
    EXPECT_TRUE(letters.insert(word.letters).second) << Narrow(word.letters);
    EXPECT_EQ(word.afterComma, word.letters.size() > 2 || word.letters[0] != u'K') << Narrow(word.letters);
  }
  for (const FormatWord& word : kMpiFormatWords) {
    const FormatWord* listed = FindFormatWord(word.letters);
    ASSERT_NE(listed, nullptr) << Narrow(word.letters);
    EXPECT_EQ(listed->kind, word.kind);
  }
}

}  // namespace
}  // namespace nx::protocols::s7

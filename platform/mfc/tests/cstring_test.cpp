/*
 * Pins down CString's behaviour at its edges: null pointers, negative and oversized counts,
 * indexes outside the text, and arguments that point into the string being changed. The tests
 * compare returned numbers, or the text read back through one helper. Find, substring and trim
 * cases sit in tables, and tokenizing runs through a loop that collects tokens until the end
 * marker.
 */
#include "platform/mfc/cstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/text/compare.h"

namespace {

// The explicit length keeps units after an embedded zero; building from the pointer alone would
// stop at the first one.
std::u16string Text(const CString& s) { return std::u16string(static_cast<const WCHAR*>(s), s.GetLength()); }

TEST(MfcCString, Construction) {
  EXPECT_EQ(Text(CString()), u"");
  EXPECT_EQ(Text(CString(static_cast<const WCHAR*>(nullptr))), u"");
  EXPECT_EQ(Text(CString(u"abc")), u"abc");
  // In Windows-1252 the byte 0x80 is the euro sign, U+20AC, so widening each byte to the same
  // number would fail here.
  EXPECT_EQ(Text(CString("caf\xE9 \x80")), u"caf\u00E9 \u20AC");  // ANSI widened
  EXPECT_EQ(Text(CString(static_cast<const char*>(nullptr))), u"");
  EXPECT_EQ(Text(CString(u'x', 3)), u"xxx");
  EXPECT_EQ(Text(CString(u'x', 0)), u"");
  EXPECT_EQ(Text(CString(u'x', -2)), u"");
  EXPECT_EQ(Text(CString(u"abcdef", 3)), u"abc");
  EXPECT_EQ(Text(CString(u"a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_EQ(Text(CString(u"abc", -1)), u"");
}

TEST(MfcCString, AssignmentAndConcatenation) {
  CString s;
  s = u"ab";
  s += u'c';
  s += CString(u"de");
  s += static_cast<const WCHAR*>(nullptr);
  EXPECT_EQ(Text(s), u"abcde");
  // Source and target are the same object here, so the append has to survive its own buffer
  // growing.
  s += s;  // appending itself
  EXPECT_EQ(Text(s), u"abcdeabcde");
  s = "\xE9";
  EXPECT_EQ(Text(s), u"\u00E9");
  s = u'z';
  EXPECT_EQ(Text(s), u"z");
  const CString a(u"x");
  EXPECT_EQ(Text(a + u"y"), u"xy");
  EXPECT_EQ(Text(u"w" + a), u"wx");
  EXPECT_EQ(Text(a + a), u"xx");
  EXPECT_EQ(Text(a + u'!'), u"x!");
  EXPECT_EQ(Text(u'!' + a), u"!x");
}

TEST(MfcCString, ComparisonOperators) {
  const CString abc(u"abc");
  EXPECT_TRUE(abc == u"abc");
  EXPECT_TRUE(u"abc" == abc);
  EXPECT_TRUE(abc == CString(u"abc"));
  EXPECT_TRUE(abc != u"ABC");
  EXPECT_TRUE(u"abd" != abc);
  EXPECT_TRUE(abc < u"abd");
  EXPECT_TRUE(u"ab" < abc);
  // B is 0x42 and a is 0x61, so unit order puts B first; a case-blind order would put it last.
  EXPECT_TRUE(CString(u"B") < CString(u"a"));  // ordinal
  EXPECT_TRUE(CString() == static_cast<const WCHAR*>(nullptr));
  EXPECT_EQ(abc.Compare(u"abd"), -1);
  EXPECT_EQ(abc.Compare(u"abc"), 0);
  EXPECT_EQ(abc.Compare(nullptr), 1);
  EXPECT_EQ(abc.CompareNoCase(u"ABC"), 0);
  EXPECT_LT(abc.CompareNoCase(u"ABD"), 0);
  EXPECT_EQ(lstrlenW(abc), 3);  // reads as a text pointer
}

TEST(MfcCString, CharacterAccessOutsideTheTextIsHarmless) {
  CString s(u"abc");
  EXPECT_EQ(s.GetAt(0), u'a');
  EXPECT_EQ(s[2], u'c');
  EXPECT_EQ(s.GetAt(3), 0);
  EXPECT_EQ(s.GetAt(-1), 0);
  EXPECT_EQ(s[100], 0);
  s.SetAt(1, u'X');
  s.SetAt(3, u'Y');
  s.SetAt(-1, u'Y');
  EXPECT_EQ(Text(s), u"aXc");
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_FALSE(s.IsEmpty());
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
}

TEST(MfcCString, BufferAccess) {
  CString s(u"abc");
  WCHAR* p = s.GetBuffer(10);
  // The text fills units 0 to 2; the zero at unit 4 is what ReleaseBuffer without an argument
  // looks for, giving length 4.
  p[3] = u'd';
  p[4] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(Text(s), u"abcd");

  p = s.GetBuffer(0);  // shorter than the text: the text stays
  EXPECT_EQ(std::u16string(p), u"abcd");
  p[1] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(Text(s), u"a");

  p = s.GetBuffer(5);
  p[0] = u'x';
  p[1] = u'y';
  s.ReleaseBuffer(2);
  EXPECT_EQ(Text(s), u"xy");

  // The length is 4 at once, so the text can be read before ReleaseBuffer; x and y stay from
  // before.
  p = s.GetBufferSetLength(4);
  p[2] = u'z';
  p[3] = u'w';
  EXPECT_EQ(Text(s), u"xyzw");
  s.ReleaseBuffer(100);  // never beyond the buffer
  EXPECT_EQ(Text(s), u"xyzw");
}

TEST(MfcCString, FormatAcceptsCStringArguments) {
  const CString name(u"Channel1");
  CString s;
  // %hs takes narrow text, and %.10G prints 0.1 rather than the longer expansion of the nearest
  // double.
  s.Format(u"%s: %d %hs %.10G", name, 42, "ok", 0.1);
  EXPECT_EQ(Text(s), u"Channel1: 42 ok 0.1");
  s.AppendFormat(u" [%04X]", 0xABu);
  EXPECT_EQ(Text(s), u"Channel1: 42 ok 0.1 [00AB]");
  // The argument points into the text that Format replaces, so the result must be complete before
  // the old text goes.
  s.Format(u"<%s>", s);  // formatting its own text
  EXPECT_EQ(Text(s), u"<Channel1: 42 ok 0.1 [00AB]>");
  s.Format(u"%s|%s", u"lit", static_cast<const WCHAR*>(nullptr));
  EXPECT_EQ(Text(s), u"lit|(null)");
  s.Format(u"no arguments");
  EXPECT_EQ(Text(s), u"no arguments");
}

TEST(MfcCString, Trim) {
  struct Case {
    std::u16string_view text;
    std::u16string_view both, left, right;
  };
  // The second row is all white space: each variant must end with empty text instead of running
  // past either end.
  const Case cases[] = {
      {u"  \t abc \r\n", u"abc", u"abc \r\n", u"  \t abc"},
      {u" \v\f ", u"", u"", u""},
      {u"", u"", u"", u""},
      {u"a b", u"a b", u"a b", u"a b"},
  };
  for (const Case& c : cases) {
    const CString s(c.text.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(Text(CString(s).Trim()), c.both);
    EXPECT_EQ(Text(CString(s).TrimLeft()), c.left);
    EXPECT_EQ(Text(CString(s).TrimRight()), c.right);
  }
  EXPECT_EQ(Text(CString(u"xxaxbxx").Trim(u'x')), u"axb");
  // The argument is a set of units, not a sequence: x and y go in either order from both ends.
  EXPECT_EQ(Text(CString(u"xyaxy").Trim(u"xy")), u"a");
  EXPECT_EQ(Text(CString(u"xya").TrimLeft(u"yx")), u"a");
  EXPECT_EQ(Text(CString(u"ayx").TrimRight(u'x')), u"ay");
  // A null set names nothing to remove, unlike the call without arguments, which removes white
  // space.
  EXPECT_EQ(Text(CString(u" a ").Trim(static_cast<const WCHAR*>(nullptr))), u" a ");
}

TEST(MfcCString, CaseChangesChain) {
  CString s(u"Gr\u00FC\u00DFe");
  // U+00DF stays as it is instead of becoming SS, so the length does not change.
  EXPECT_EQ(Text(s.MakeUpper()), u"GR\u00DC\u00DFE");
  EXPECT_EQ(Text(s.MakeLower()), u"gr\u00FC\u00DFe");
}

TEST(MfcCString, Find) {
  const CString s(u"abcabc");
  struct Case {
    int got, want;
  };
  // With length 6, an empty search text is found at start 6, the end, but not at 7. A negative
  // start finds nothing; it is not moved to 0.
  const Case cases[] = {
      {s.Find(u'b'), 1},
      {s.Find(u'b', 2), 4},
      {s.Find(u'b', 5), -1},
      {s.Find(u'b', 6), -1},
      {s.Find(u'b', -1), -1},
      {s.Find(u'z'), -1},
      {s.Find(u"ca"), 2},
      {s.Find(u"bc", 2), 4},
      {s.Find(u""), 0},
      {s.Find(u"", 6), 6},
      {s.Find(u"", 7), -1},
      {s.Find(u"abcabcd"), -1},
      {s.Find(static_cast<const WCHAR*>(nullptr)), -1},
      {s.ReverseFind(u'a'), 3},
      {s.ReverseFind(u'z'), -1},
      {s.FindOneOf(u"xc"), 2},
      {s.FindOneOf(u"xyz"), -1},
      {s.FindOneOf(u""), -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(MfcCString, SubstringsClampToTheText) {
  const CString s(u"abcdef");
  struct Case {
    CString got;
    std::u16string_view want;
  };
  // A negative first becomes 0 with the count kept, so Mid(-3, 2) gives ab. The INT_MAX rows guard
  // against adding first and count in int, where 1 + INT_MAX overflows.
  const Case cases[] = {
      {s.Mid(2), u"cdef"},
      {s.Mid(2, 2), u"cd"},
      {s.Mid(10), u""},
      {s.Mid(6), u""},
      {s.Mid(4, 10), u"ef"},
      {s.Mid(-3, 2), u"ab"},
      {s.Mid(2, -1), u""},
      {s.Mid(1, INT_MAX), u"bcdef"},
      {s.Mid(INT_MAX, INT_MAX), u""},
      {s.Left(2), u"ab"},
      {s.Left(10), u"abcdef"},
      {s.Left(-1), u""},
      {s.Right(2), u"ef"},
      {s.Right(10), u"abcdef"},
      {s.Right(-1), u""},
      {CString(u"cabbage").SpanIncluding(u"abc"), u"cabba"},
      {s.SpanIncluding(u"xyz"), u""},
      {CString(u"ab;cd").SpanExcluding(u",;"), u"ab"},
      {s.SpanExcluding(u""), u"abcdef"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Text(cases[i].got), cases[i].want) << "case " << i;
}

TEST(MfcCString, ReplaceAndRemove) {
  CString s(u"a.b.c");
  EXPECT_EQ(s.Replace(u'.', u'/'), 2);
  EXPECT_EQ(Text(s), u"a/b/c");
  EXPECT_EQ(s.Replace(u'/', u'/'), 0);

  s = u"aaa";
  EXPECT_EQ(s.Replace(u"a", u"aa"), 3);  // the replacement is not searched again
  EXPECT_EQ(Text(s), u"aaaaaa");
  s = u"aaaa";
  // Matches do not overlap: aaaa holds aa at 0 and 2, giving 2 and not 3.
  EXPECT_EQ(s.Replace(u"aa", u"b"), 2);
  EXPECT_EQ(Text(s), u"bb");
  s = u"x--y--";
  EXPECT_EQ(s.Replace(u"--", nullptr), 2);
  EXPECT_EQ(Text(s), u"xy");
  EXPECT_EQ(s.Replace(u"", u"z"), 0);
  EXPECT_EQ(s.Replace(nullptr, u"z"), 0);
  EXPECT_EQ(s.Replace(s, u"[" + s + u"]"), 1);  // arguments pointing into the text itself
  EXPECT_EQ(Text(s), u"[xy]");

  s = u"banana";
  EXPECT_EQ(s.Remove(u'a'), 3);
  EXPECT_EQ(Text(s), u"bnn");
  EXPECT_EQ(s.Remove(u'z'), 0);
}

TEST(MfcCString, InsertAndDelete) {
  CString s(u"ace");
  EXPECT_EQ(s.Insert(1, u'b'), 4);
  EXPECT_EQ(s.Insert(3, u"d"), 5);
  EXPECT_EQ(Text(s), u"abcde");
  EXPECT_EQ(s.Insert(-5, u'<'), 6);
  EXPECT_EQ(s.Insert(100, u">"), 7);
  EXPECT_EQ(Text(s), u"<abcde>");
  EXPECT_EQ(s.Insert(1, s), 14);
  EXPECT_EQ(Text(s), u"<<abcde>abcde>");

  s = u"abcdef";
  EXPECT_EQ(s.Delete(1), 5);
  EXPECT_EQ(Text(s), u"acdef");
  EXPECT_EQ(s.Delete(3, 100), 3);
  EXPECT_EQ(Text(s), u"acd");
  EXPECT_EQ(s.Delete(5, 1), 3);
  EXPECT_EQ(s.Delete(1, -1), 3);
  // Index -2 is taken as 0 and the count stays 1, so the a goes.
  EXPECT_EQ(s.Delete(-2, 1), 2);
  EXPECT_EQ(Text(s), u"cd");
}

// start is a copy here, but Tokenize takes it by reference and moves it on with each call.
std::vector<std::u16string> AllTokens(const CString& s, const WCHAR* delimiters, int start = 0) {
  std::vector<std::u16string> tokens;
  // The bound turns a Tokenize that never reaches -1 into a failure instead of a hang.
  for (int guard = 0; guard < 100; ++guard) {
    const CString token = s.Tokenize(delimiters, start);
    if (start == -1) {
      EXPECT_TRUE(token.IsEmpty());
      return tokens;
    }
    tokens.push_back(Text(token));
  }
  ADD_FAILURE() << "Tokenize never ended";
  return tokens;
}

TEST(MfcCString, Tokenize) {
  using Tokens = std::vector<std::u16string>;
  EXPECT_EQ(AllTokens(CString(u"a, b,,c"), u", "), (Tokens{u"a", u"b", u"c"}));
  EXPECT_EQ(AllTokens(CString(u";;x;;y;;"), u";"), (Tokens{u"x", u"y"}));
  EXPECT_EQ(AllTokens(CString(u"one"), u";"), (Tokens{u"one"}));
  EXPECT_EQ(AllTokens(CString(u";;;"), u";"), Tokens{});
  EXPECT_EQ(AllTokens(CString(), u";"), Tokens{});
  EXPECT_EQ(AllTokens(CString(u"a;b"), u""), (Tokens{u"a;b"}));
  EXPECT_EQ(AllTokens(CString(u"a;b"), nullptr), (Tokens{u"a;b"}));
  EXPECT_EQ(AllTokens(CString(u"a;b;c"), u";", 2), (Tokens{u"b", u"c"}));
  // A start of -1 is already the end, so calling once more after the last token yields nothing.
  EXPECT_EQ(AllTokens(CString(u"a;b"), u";", -1), Tokens{});
  EXPECT_EQ(AllTokens(CString(u"a;b"), u";", 99), Tokens{});
}

}  // namespace

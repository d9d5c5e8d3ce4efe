// The expression language: results and their types, precedence and chaining, tag operands,
// parse errors with their messages and positions, the program form, failed evaluations and
// the nesting limit.
#include "server/computed/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "server/computed/computed_messages.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/tests/fake_project.h"

namespace nx::computed::test {
namespace {

using V = CExpressionValue;

// Texts compared as narrow strings, so that failures show them.
std::string Narrow(const CString& text) {
  // Characters outside ASCII become '?', so two texts that differ only in such characters compare
  // as equal here.
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i) narrow += static_cast<char>(text[i] < 0x80 ? text[i] : '?');
  return narrow;
}

class MapOwner final : public ExpressionOwner {
 public:
  // An absent name returns false and leaves value untouched. Tests use this to make an operand
  // unavailable while the project still knows the tag, so that compiling works and evaluating
  // fails.
  bool GetVariableValue(const WCHAR* name, CExpressionValue& value) override {
    ++lookups;
    auto found = values.find(CString(name));
    if (found == values.end()) return false;
    value = found->second;
    return true;
  }
  std::map<CString, CExpressionValue> values;
  int lookups = 0;
};

// Two sources feed an expression here: m_project supplies the tags and their types for compiling,
// and m_owner supplies the values for evaluating. Only C.D.Num (4) and C.D.Text ("xyz") have
// values, so the other tags serve the tests of compiling and name collection.
class ExpressionTest : public ::testing::Test {
 protected:
  ExpressionTest() {
    m_project.AddSource(u"C.D.Num", DATATYPE_DOUBLE);
    m_project.AddSource(u"C.D.Text", DATATYPE_STRING);
    m_project.AddSource(u"C.D.Bcd", DATATYPE_BCD);
    // An array type is its element type plus an offset; the project finds the tag, but
    // TAG(C.D.Array) is refused as an operand.
    m_project.AddSource(u"C.D.Array", static_cast<DATATYPE>(kArrayDataTypeOffset + DATATYPE_WORD));
    m_project.AddComputed(u"_AdvancedTags.Avg", m_computed);
    V num, text;
    num.SetDouble(4);
    text.SetString(u"xyz");
    m_owner.values[CString(u"C.D.Num")] = num;
    m_owner.values[CString(u"C.D.Text")] = text;
  }

  // Compiles and evaluates; fails the test when either fails.
  V Result(const WCHAR* text) {
    // The checks are EXPECT rather than ASSERT because a fatal assertion cannot be used in a
    // function that returns a value. After a failure the caller still gets whatever result the
    // expression holds.
    CExpression expression(&m_owner);
    expression.SetText(text);
    EXPECT_TRUE(expression.Compile());
    EXPECT_TRUE(expression.Evaluate());
    return expression.GetResult();
  }

  // Declared before m_computed, so the services the project installs are in place when the
  // computed tag is built and stay until it is destroyed. The project only borrows the tag's
  // address.
  FakeProject m_project;
  CAdvancedAverageTag m_computed;
  MapOwner m_owner;
};

TEST_F(ExpressionTest, ResultsAndTheirTypes) {
  struct Case {
    const WCHAR* text;
    V::Type type;
    double value;
  };
  // Several rows fix one reading among others. 3 > 2 > 1 runs left to right: 3 > 2 is 1, and 1 > 1
  // is 0. 0 AND 0 OR 1 is 1 because AND binds first; the other grouping would give 0. A comparison
  // keeps its operands' type: Short for 2 > 1, Boolean for on == TRUE, Double for the two tags.
  // The row (0 - 2147483647 - 1) % (0 - 1) is the smallest Long by -1, a remainder that overflows
  // in plain C++ and must come out as 0.
  const Case cases[] = {
      {u"7 / 2", V::kDouble, 3.5},
      {u"7 % 2", V::kLong, 1},
      {u"40000", V::kWord, 40000},
      {u"-40000", V::kLong, -40000},
      {u"100000", V::kLong, 100000},
      {u"3000000000", V::kDWord, 3000000000.0},
      {u"99999999999", V::kDWord, 4294967295.0},
      {u"1.5", V::kDouble, 1.5},
      {u"1e3", V::kDouble, 1000},
      {u"2 > 1", V::kShort, 1},
      {u"TRUE AND 0", V::kBoolean, 0},
      {u"1 + 2 * 3", V::kDouble, 7},
      {u"1 < 2 < 3", V::kShort, 1},
      {u"3 > 2 > 1", V::kShort, 0},
      {u"NOT 1 OR 1", V::kShort, 1},
      {u"0 AND 0 OR 1", V::kShort, 1},
      {u"1 # one\n+ 2", V::kDouble, 3},
      {u"-(2 + 3) * 2", V::kDouble, -10},
      {u"(1 + 2) * (3 + 4) - (5 - 6) * (7 + 8)", V::kDouble, 36},
      {u"ABS(-3)", V::kShort, 3},
      {u"POW(2, 10)", V::kDouble, 1024},
      {u"SQRT(16) + 1", V::kDouble, 5},
      {u"on == TRUE", V::kBoolean, 1},
      {u"TAG(C.D.Num) * 2.5 + 10", V::kDouble, 20},
      {u"tag(C.D.Num) <> TAG (C.D.Num)", V::kDouble, 0},
      {u"-2147483647 - 1", V::kDouble, -2147483648.0},
      {u"(0 - 2147483647 - 1) % (0 - 1)", V::kLong, 0},
      {u"-7 % 2", V::kLong, -1},
  };
  for (const Case& c : cases) {
    const V result = Result(c.text);
    // The text's length is printed with a failure to help tell which row it belongs to.
    EXPECT_EQ(result.GetType(), c.type) << CString(c.text).GetLength();
    EXPECT_EQ(result.AsDouble(), c.value) << CString(c.text).GetLength();
  }
  // Angles are in degrees, both as the argument of SIN and as the result of ATAN, hence 0.5 for 30
  // and 45 for 1.
  EXPECT_NEAR(Result(u"SIN(30)").AsDouble(), 0.5, 1e-9);
  EXPECT_NEAR(Result(u"ATAN(1)").AsDouble(), 45, 1e-6);
  // Division by zero counts as a successful evaluation with an infinite result, unlike a remainder
  // by zero, which makes Evaluate fail.
  EXPECT_TRUE(std::isinf(Result(u"1 / 0").AsDouble()));
}

TEST_F(ExpressionTest, StringExpressions) {
  V joined = Result(u"\"a\\\"b\" + TAG(C.D.Text) + (\"-\")");
  EXPECT_EQ(joined.GetType(), V::kString);
  EXPECT_EQ(CString(joined.AsText()), CString(u"a\"bxyz-"));
  // Without the C++ escaping, the string holds a, three backslashes and n, and the result is a,
  // two backslashes and n. The n after a backslash therefore does not turn into a line break.
  EXPECT_EQ(CString(Result(u"\"a\\\\\\n\"").AsText()), CString(u"a\\\\n"));
}

TEST_F(ExpressionTest, ParseErrorsGiveTheirMessageAndPosition) {
  struct Case {
    const WCHAR* text;
    UINT message;
    const WCHAR* argument;
    DWORD position;
  };
  // Positions are zero-based character indexes, often just past the offending token and the blanks
  // behind it: in "1 + @" the 1 and its blank are read, which leaves 2. Blanks at the end of the
  // text do not count, so an unclosed "abc gives 4 with or without them.
  const Case cases[] = {
      {u"\"abc", kMsgStringNotClosed, u"", 4},
      {u"\"abc  ", kMsgStringNotClosed, u"", 4},
      {u"\"a\" + 1", kMsgUnexpected, u"1", 7},
      // The message is the string attempt's: it stops at the first token a string cannot start with.
      {u"1 + @", kMsgUnexpected, u"1", 2},
      {u"@", kMsgUnexpected, u"@", 0},
      {u"TAG(X.Y.Z) + 1", kMsgNoSuchTag, u"X.Y.Z", 0},
      {u"TAG(_AdvancedTags.Avg) * 2", kMsgComputedTagOperand, u"_AdvancedTags.Avg", 0},
      {u"TAG(C.D.Array)", kMsgArrayTagOperand, u"C.D.Array", 0},
      {u"POW(1 2)", kMsgUnexpected, u"1", 6},
      {u"SIN 3", kMsgOpeningParenthesisMissing, u"", 5},
      {u"(1 + 2", kMsgUnexpected, u"1", 3},
      {u"\"a\" + (\"b\"", kMsgClosingParenthesisMissing, u"", 10},
      {u"\"a\" + TAG(C.D.Num)", kMsgNumericTagInString, u"", 18},
      {u"1e999", kMsgNumberOutOfRange, u"", 5},
      {u"x \\y", kMsgBlanksBeforeBackslash, u"", 2},
  };
  for (const Case& c : cases) {
    CExpression expression(&m_owner);
    expression.SetText(c.text);
    EXPECT_FALSE(expression.Compile()) << CString(c.text).GetLength();
    // A failed compile must leave no partial program behind.
    EXPECT_TRUE(expression.GetProgram().empty());
    EXPECT_EQ(Narrow(expression.GetErrorText()), Narrow(ExpressionMessage(c.message, c.argument)));
    EXPECT_EQ(expression.GetErrorPosition(), c.position);
  }
  CExpression tag(&m_owner);
  tag.SetText(u"TAG C.D.Num");
  EXPECT_FALSE(tag.Compile());
  EXPECT_EQ(tag.GetErrorText(), CString(u"IDS_SYNTAXERROR"));
}

TEST_F(ExpressionTest, EmptyTextAndFailedEvaluationsLeaveTheResult) {
  CExpression expression(&m_owner);
  // An expression without text is valid: it compiles to an empty program, and evaluating that
  // succeeds with an unset result.
  EXPECT_TRUE(expression.Compile());
  EXPECT_TRUE(expression.GetProgram().empty());
  EXPECT_TRUE(expression.Evaluate());
  EXPECT_TRUE(expression.GetResult().IsUnset());

  // The divisor is 4 - 4 = 0, which is known only when the tag is read, so compiling succeeds and
  // evaluating fails.
  expression.SetText(u"TAG(C.D.Num) % (TAG(C.D.Num) - 4)");
  ASSERT_TRUE(expression.Compile());
  EXPECT_FALSE(expression.Evaluate());
  EXPECT_TRUE(expression.GetResult().IsUnset());

  // The project gets the tag but m_owner gets no value for it: the left factor can be worked out,
  // the right one cannot.
  m_project.AddSource(u"C.D.Missing", DATATYPE_WORD);
  expression.SetText(u"(TAG(C.D.Num) + 1) * (TAG(C.D.Missing) + 1)");
  ASSERT_TRUE(expression.Compile());
  // Failing several times in a row checks that an abandoned run leaves nothing behind that spoils
  // a later one. Once the tag reads 2, the same program gives (4 + 1) * (2 + 1) = 15.
  for (int run = 0; run < 3; ++run) EXPECT_FALSE(expression.Evaluate());
  V missing;
  missing.SetWord(2);
  m_owner.values[CString(u"C.D.Missing")] = missing;
  ASSERT_TRUE(expression.Evaluate());
  EXPECT_EQ(expression.GetResult().AsDouble(), 15);
}

TEST_F(ExpressionTest, LeavesAreAddressedDirectly) {
  CExpression expression(&m_owner);
  // Both operands of the addition are leaves, so the program needs no separate steps to fetch
  // them; it comes to 44 bytes, with two bytes for each character of the tag name.
  expression.SetText(u"TAG(C.D.Num) + 2");
  ASSERT_TRUE(expression.Compile());
  // add, tag operand (kind, count, 7 characters), constant operand (kind, 14 bytes), result
  EXPECT_EQ(expression.GetProgram().size(), 2u + 4 + 4 + 14 + 4 + 14 + 2);
  // 3000 is 0x0BB8, so the first byte is 0xB8: codes are stored with the low byte first.
  EXPECT_EQ(expression.GetProgram()[0], 3000 & 0xFF);
}

TEST_F(ExpressionTest, TagNamesAsWrittenWithDuplicates) {
  CExpression expression(&m_owner);
  // The names come from the text without a compile. Nope is left out because the project has no
  // such tag, and the last C.D.Num because that spelling is already listed. c.d.num stays beside
  // C.D.Num: the lookup ignores case, but the comparison for duplicates does not.
  expression.SetText(u"TAG(c.d.num) + tag(C.D.Num) * TAG(C.D.Bcd) + TAG(Nope) + TAG(C.D.Num)");
  std::vector<CString> names;
  expression.GetTagNames(names);
  EXPECT_EQ(names, (std::vector<CString>{CString(u"c.d.num"), CString(u"C.D.Num"), CString(u"C.D.Bcd")}));
}

TEST_F(ExpressionTest, NestingIsBounded) {
  // Each unit opens one more level without closing it, so every recursive path of the parser has
  // to hit the limit before the stack runs out.
  for (const WCHAR* unit : {u"(", u"-", u"NOT ", u"SIN("}) {
    CString text;
    for (int i = 0; i < 5000; ++i) text += unit;
    text += u"1";
    CExpression expression(&m_owner);
    expression.SetText(text);
    EXPECT_FALSE(expression.Compile());
    EXPECT_EQ(Narrow(expression.GetErrorText()), Narrow(ExpressionMessage(kMsgExpressionTooDeep, u"")));
  }
  // A chain has no parentheses, yet it groups to the left as ((1+1)+1)+1, so its length counts
  // towards the same limit.
  CString chain(u"1");
  for (int i = 0; i < 5000; ++i) chain += u"+1";
  CExpression expression(&m_owner);
  expression.SetText(chain);
  EXPECT_FALSE(expression.Compile());
  EXPECT_EQ(Narrow(expression.GetErrorText()), Narrow(ExpressionMessage(kMsgExpressionTooDeep, u"")));
}

TEST_F(ExpressionTest, CopyKeepsTheTextOnly) {
  CExpression expression(&m_owner);
  expression.SetText(u"1 + 1");
  ASSERT_TRUE(expression.Compile());
  // The copy is given its owner explicitly and must be compiled before it has a program of its
  // own.
  CExpression copy(expression, &m_owner);
  EXPECT_EQ(copy.GetText(), CString(u"1 + 1"));
  EXPECT_TRUE(copy.GetProgram().empty());
}

}  // namespace
}  // namespace nx::computed::test

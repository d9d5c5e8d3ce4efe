/*
 * Turns the text of an expression into a tree by recursive descent with one token of lookahead.
 * Parse reads the first token and tries the numeric grammar, then reads the whole text again with
 * the string grammar. A grammar method expects its first token to be current and, on success,
 * leaves the token after its part current. Tag names are resolved against the project while tokens
 * are read, so the same text can parse in one project and fail in another. The first error is
 * kept, and the cursor at that moment gives its position.
 */
#include "server/computed/expression_parser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/contract/tag.h"
#include "server/computed/computed_messages.h"
#include "server/computed/project_services.h"

namespace nx::computed {
namespace {

// A code has meaning only together with the token's class: kCodeNumeric and kCodeString serve
// literals and tags alike and tell which grammar may take the operand.
enum Code : int {
  kCodeNone = -1,
  kCodeTag = 2,
  kCodeNumeric = 3,
  kCodeString = 4,
  kAbs = 39,
  kAcos = 37,
  kAnd = 30,
  kAsin = 36,
  kAtan = 38,
  kCos = 34,
  kFalse = 57,
  kNot = 32,
  kOr = 31,
  kPow = 40,
  kSin = 33,
  kSqrt = 41,
  kTan = 35,
  kTrue = 58,
  kLess = 42,
  kLessEqual = 43,
  kGreater = 44,
  kGreaterEqual = 45,
  kEqualEqual = 46,
  kNotEqual = 47,
  kAssign = 48,
  kPlus = 49,
  kMinus = 50,
  kTimes = 51,
  kSlash = 52,
  kSemicolon = 53,
  kOpen = 54,
  kClose = 55,
  kComma = 56,
  kPercent = 59,
};

struct Keyword {
  const char* word;
  int code;
};

// Sorted by word.
constexpr Keyword kKeywords[] = {
    {"ABS", kAbs},     {"ACOS", kAcos}, {"AND", kAnd},     {"ASIN", kAsin}, {"ATAN", kAtan}, {"COS", kCos},
    {"FALSE", kFalse}, {"NOT", kNot},   {"OFF", kFalse},   {"ON", kTrue},   {"OR", kOr},     {"POW", kPow},
    {"SIN", kSin},     {"SQRT", kSqrt}, {"TAG", kCodeTag}, {"TAN", kTan},   {"TRUE", kTrue},
};

int KeywordCode(const std::u16string& identifier) {
  std::string upper;
  // Identifiers hold only ASCII letters, digits and underscores, so the narrowing loses nothing;
  // keywords match in any case.
  for (char16_t ch : identifier) upper += static_cast<char>(ch >= u'a' && ch <= u'z' ? ch - u'a' + u'A' : ch);
  for (const Keyword& keyword : kKeywords) {
    const int order = upper.compare(keyword.word);
    if (order == 0) return keyword.code;
    // Stops at the first greater word, which is correct only while the table stays sorted; an
    // entry out of order could be missed.
    if (order < 0) break;
  }
  return kCodeNone;
}

Opcode FunctionOpcode(int code) {
  switch (code) {
    case kSin:
      return kOpSin;
    case kCos:
      return kOpCos;
    case kTan:
      return kOpTan;
    case kAsin:
      return kOpAsin;
    case kAcos:
      return kOpAcos;
    case kAtan:
      return kOpAtan;
    case kSqrt:
      return kOpSqrt;
    case kAbs:
      return kOpAbs;
    case kPow:
      return kOpPow;
    default:
      // Stands for "not a function"; Primary tests for it.
      return kOpNothing;
  }
}

Opcode RelationOpcode(int code) {
  switch (code) {
    case kLess:
      return kOpLess;
    case kLessEqual:
      return kOpLessEqual;
    case kGreater:
      return kOpGreater;
    case kGreaterEqual:
      return kOpGreaterEqual;
    case kEqualEqual:
      return kOpEqual;
    case kNotEqual:
      return kOpNotEqual;
    default:
      // A single = also ends here, so it joins no operands: in 1 = 2 the expression ends after 1
      // and Parse refuses the rest.
      return kOpNothing;
  }
}

bool IsWhiteSpace(WCHAR ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }
bool IsDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }
// The characters a decimal floating-point number can hold.
bool IsNumberCharacter(WCHAR ch) {
  return IsDigit(ch) || ch == u'.' || ch == u'e' || ch == u'E' || ch == u'+' || ch == u'-';
}
bool IsLetter(WCHAR ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_'; }

}  // namespace

ExpressionParser::ExpressionParser(const CString& text)
    : m_source(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())) {}

// Zero at the end spares most callers a bounds check. A zero character inside the text looks the
// same, so where the end matters m_cursor is compared as well.
WCHAR ExpressionParser::Peek() const { return m_cursor < m_source.size() ? m_source[m_cursor] : u'\0'; }

bool ExpressionParser::Fail(UINT messageId, const WCHAR* argument) {
  // Later failures on the way out of the recursion must not replace the first, most exact message.
  // The constant false lets callers return the call itself.
  if (!m_failed) {
    m_failed = true;
    m_error = ExpressionMessage(messageId, argument);
  }
  return false;
}

bool ExpressionParser::FailLiteral(const WCHAR* text) {
  if (!m_failed) {
    m_failed = true;
    m_error = text;
  }
  return false;
}

void ExpressionParser::ClearToken() {
  m_text.Empty();
  m_value = CExpressionValue();
  m_class = kNoToken;
  m_code = kCodeNone;
  m_tag = nullptr;
  m_blanks = 0;
}

void ExpressionParser::SkipWhiteSpace() {
  for (;;) {
    while (m_cursor < m_source.size() && IsWhiteSpace(Peek())) ++m_cursor;
    // A # starts a comment up to the end of the line. The loop then goes round again, since the
    // next line can begin with blanks or another comment.
    if (Peek() != u'#' || m_cursor >= m_source.size()) return;
    while (m_cursor < m_source.size() && Peek() != u'\n') ++m_cursor;
  }
}

// The first character decides the kind of token. Numbers carry no sign, so -5 is an operator and a
// number, and they must start with a digit: .5 is refused at the point.
bool ExpressionParser::NextToken() {
  ClearToken();
  SkipWhiteSpace();
  if (m_cursor >= m_source.size()) {
    m_class = kEnd;
    return true;
  }
  const WCHAR ch = Peek();
  if (IsDigit(ch)) return ReadNumber();
  if (ch == u'"') return ReadString();
  if (std::u16string_view(u"<>=+-*%/;(),").find(ch) != std::u16string_view::npos) return ReadOperator();
  if (!IsLetter(ch)) {
    // The cursor stays on the character, so the error position marks it.
    m_text = CString(ch);
    return Fail(kMsgUnexpected, m_text);
  }
  return ReadIdentifier();
}

bool ExpressionParser::ReadNumber() {
  const std::size_t start = m_cursor;
  std::uint64_t integer = 0;
  while (IsDigit(Peek())) {
    // Capped after each digit, so the 64-bit product cannot overflow however long the number is;
    // 5000000000 without a point or exponent reads as 4294967295.
    integer = std::min<std::uint64_t>(integer * 10 + static_cast<std::uint64_t>(Peek() - u'0'), 4294967295u);
    ++m_cursor;
  }
  m_class = kNumber;
  m_code = kCodeNumeric;
  if (Peek() == u'.' || Peek() == u'e' || Peek() == u'E') {
    std::string narrow;
    // May collect more than the number: for 1.5+2 it takes all five characters, strtod stops after
    // 1.5, and the cursor is set three characters after the start, on the +.
    for (std::size_t i = start; i < m_source.size() && IsNumberCharacter(m_source[i]); ++i)
      narrow += static_cast<char>(m_source[i]);
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(narrow.c_str(), &end);
    m_cursor = start + static_cast<std::size_t>(end - narrow.c_str());
    m_text = CString(m_source.data() + start, static_cast<int>(m_cursor - start));
    // Only overflow is refused: 1e400 fails, while 1e-400 also sets ERANGE but passes with the
    // tiny or zero value strtod gives.
    if (errno == ERANGE && std::isinf(number)) return Fail(kMsgNumberOutOfRange);
    m_value.SetDouble(number);
    return true;
  }
  m_text = CString(m_source.data() + start, static_cast<int>(m_cursor - start));
  // The smallest type that holds the value is chosen: 32767 is Short, 32768 Word, 65536 Long,
  // 2147483648 DWord. The type matters later, as a comparison takes that of its left operand.
  if (integer < 32768)
    m_value.SetShort(static_cast<std::int16_t>(integer));
  else if (integer <= 65535)
    m_value.SetWord(static_cast<std::uint16_t>(integer));
  else if (integer <= 2147483647)
    m_value.SetLong(static_cast<std::int32_t>(integer));
  else
    m_value.SetDWord(static_cast<std::uint32_t>(integer));
  return true;
}

bool ExpressionParser::ReadString() {
  ++m_cursor;
  std::u16string text;
  for (;;) {
    const WCHAR ch = Peek();
    // Tested before the cursor moves, so the error position is at the line end where the quote is
    // missing.
    if (m_cursor >= m_source.size() || ch == u'\r' || ch == u'\n') return Fail(kMsgStringNotClosed);
    ++m_cursor;
    if (ch == u'"') break;
    if (ch == u'\\' && m_cursor < m_source.size()) {
      const WCHAR next = Peek();
      ++m_cursor;
      if (next != u'"' && next != u'\\') text += ch;
      text += next;
      continue;
    }
    text += ch;
  }
  m_class = kStringLiteral;
  m_code = kCodeString;
  m_text = CString(text.data(), static_cast<int>(text.size()));
  m_value.SetString(m_text);
  return true;
}

bool ExpressionParser::ReadOperator() {
  const WCHAR ch = Peek();
  ++m_cursor;
  m_class = kOperator;
  m_text = CString(ch);
  if (ch == u'<' || ch == u'>' || ch == u'=') {
    // The longer operator wins, so <= is never split into < and =.
    if (Peek() == u'=') {
      ++m_cursor;
      m_text += u'=';
      m_code = ch == u'<' ? kLessEqual : ch == u'>' ? kGreaterEqual : kEqualEqual;
    } else if (ch == u'<' && Peek() == u'>') {
      ++m_cursor;
      m_text += u'>';
      m_code = kNotEqual;
    } else {
      m_code = ch == u'<' ? kLess : ch == u'>' ? kGreater : kAssign;
    }
    return true;
  }
  switch (ch) {
    case u'+':
      m_code = kPlus;
      break;
    case u'-':
      m_code = kMinus;
      break;
    case u'*':
      m_code = kTimes;
      break;
    case u'/':
      m_code = kSlash;
      break;
    case u'%':
      m_code = kPercent;
      break;
    case u';':
      m_code = kSemicolon;
      break;
    case u'(':
      m_code = kOpen;
      break;
    case u')':
      m_code = kClose;
      break;
    // Only the comma is left of the characters NextToken sends here. An operator added there needs
    // its own case, or it would read as a comma.
    default:
      m_code = kComma;
      break;
  }
  return true;
}

bool ExpressionParser::ReadIdentifier() {
  const std::size_t start = m_cursor;
  while (IsLetter(Peek()) || IsDigit(Peek())) ++m_cursor;
  const std::u16string identifier = m_source.substr(start, m_cursor - start);
  m_text = CString(identifier.data(), static_cast<int>(identifier.size()));
  // Skipped so that the tests below see the next character, as in TAG (x). Line breaks are not
  // skipped, so a parenthesis on the next line does not count.
  while (Peek() == u' ' || Peek() == u'\t') {
    ++m_blanks;
    ++m_cursor;
  }
  if (Peek() == u'\\') {
    if (m_blanks > 0) return Fail(kMsgBlanksBeforeBackslash);
    return LookUpTag(start);
  }
  const int code = KeywordCode(identifier);
  if (code == kCodeTag) {
    // Everything up to the first closing parenthesis is the name, taken as written. Names with
    // blanks or operator characters can be given this way, but none containing a closing
    // parenthesis.
    const std::size_t close = m_source.find(u')', m_cursor);
    if (Peek() != u'(' || close == std::u16string::npos) return FailLiteral(u"IDS_SYNTAXERROR");
    m_text = CString(m_source.data() + m_cursor + 1, static_cast<int>(close - m_cursor - 1));
    m_cursor = close + 1;
    m_code = kCodeTag;
    return LookUpTag(start);
  }
  if (code != kCodeNone && Peek() != u'.' && Peek() != u'\\') {
    m_class = kKeyword;
    m_code = code;
    return true;
  }
  return LookUpTag(start);
}

bool ExpressionParser::LookUpTag(std::size_t identifierStart) {
  ProjectServices& project = Project();
  auto* tag = static_cast<CTag*>(project.FindObject(m_text, kRecordTag));
  if (tag == nullptr) {
    // Going back to the start of the name makes the error position point at it and not behind it.
    m_cursor = identifierStart;
    // The second lookup only chooses the message: a computed tag exists but is not allowed as an
    // operand.
    return Fail(project.FindObject(m_text, kRecordComputedTag) != nullptr ? kMsgComputedTagOperand : kMsgNoSuchTag,
                m_text);
  }
  const DATATYPE type = tag->GetRawDataType();
  if (type >= kArrayDataTypeOffset) {
    m_cursor = identifierStart;
    return Fail(kMsgArrayTagOperand, m_text);
  }
  m_class = kTagToken;
  m_tag = tag;
  // Sorts the tag into a grammar: Primary refuses kCodeString, StringPrimary refuses everything
  // else.
  if (type == DATATYPE_STRING)
    m_code = kCodeString;
  else if (type >= DATATYPE_BOOLEAN && type <= DATATYPE_DOUBLE)
    m_code = kCodeNumeric;
  return true;
}

bool ExpressionParser::Parse() {
  m_tree.reset();
  NodePtr tree;
  bool parsed = NextToken() && NumericExpression(tree);
  // A text nested too deeply is refused as it is, without the string attempt.
  if (!parsed && !m_tooDeep) {
    // The second attempt needs the text from its start and no trace of the first. The first
    // attempt's error is lost here, so the one reported comes from the string grammar.
    m_cursor = 0;
    m_depth = 0;
    m_failed = false;
    m_error.Empty();
    parsed = NextToken() && StringExpression(tree);
    // Primary and StringPrimary can return false without a message; this supplies one.
    if (!parsed && !m_failed) Fail(kMsgUnexpected, m_text);
  }
  // A complete expression followed by more is refused, as in 1 2.
  if (parsed && m_class != kEnd) parsed = Fail(kMsgUnexpected, m_text);
  if (parsed) {
    m_tree = std::move(tree);
    return true;
  }
  std::size_t position = m_cursor;
  while (position < m_source.size() && IsWhiteSpace(m_source[position])) ++position;
  // With only blanks left, the position moves back to just after the last visible character: for
  // "a" + with one blank behind it, 6 characters in all, it is 5.
  if (position >= m_source.size()) {
    position = m_source.size();
    while (position > 0 && IsWhiteSpace(m_source[position - 1])) --position;
  }
  m_errorPosition = static_cast<DWORD>(position);
  return false;
}

bool ExpressionParser::Expect(int code, UINT messageId) {
  if (!IsOperator(code)) return Fail(messageId);
  return NextToken();
}

// Counts the recursion so that nested text cannot exhaust the call stack. A caller that gets true
// must decrement m_depth again; after false the parse is over and the count no longer matters.
bool ExpressionParser::Deeper() { return ++m_depth <= kMaxDepth || FailTooDeep(); }

bool ExpressionParser::FailTooDeep() {
  m_tooDeep = true;
  // Lets this message replace an earlier one; m_tooDeep then keeps Parse from trying the string
  // grammar.
  m_failed = false;
  return Fail(kMsgExpressionTooDeep);
}

bool ExpressionParser::Combine(Opcode opcode, NodePtr& left, NodePtr right) {
  // The tree so far becomes the left child, so a flat chain such as 1+1+1 gains a level with each
  // operator without any recursion here. That is why the finished node's depth is checked besides
  // m_depth.
  left = std::make_unique<BinaryNode>(opcode, std::move(left), std::move(right));
  return left->Depth() <= kMaxDepth || FailTooDeep();
}

// AND and OR have equal rank and group from the left: a OR b AND c means (a OR b) AND c.
bool ExpressionParser::NumericExpression(NodePtr& out) {
  if (!Comparison(out)) return false;
  while (IsKeyword(kAnd) || IsKeyword(kOr)) {
    // Must be taken before NextToken, which clears m_code; the loops below depend on the same
    // order.
    const Opcode opcode = m_code == kAnd ? kOpAnd : kOpOr;
    NodePtr right;
    if (!NextToken() || !Comparison(right) || !Combine(opcode, out, std::move(right))) return false;
  }
  return true;
}

bool ExpressionParser::Comparison(NodePtr& out) {
  if (!Additive(out)) return false;
  // Comparisons chain from the left: 3 > 2 > 1 compares the truth value of 3 > 2 with 1.
  while (m_class == kOperator && RelationOpcode(m_code) != kOpNothing) {
    const Opcode opcode = RelationOpcode(m_code);
    NodePtr right;
    if (!NextToken() || !Additive(right) || !Combine(opcode, out, std::move(right))) return false;
  }
  return true;
}

bool ExpressionParser::Additive(NodePtr& out) {
  if (!Term(out)) return false;
  // Grouping from the left is what makes 10 - 4 - 3 equal 3.
  while (IsOperator(kPlus) || IsOperator(kMinus)) {
    const Opcode opcode = m_code == kPlus ? kOpAdd : kOpSubtract;
    NodePtr right;
    if (!NextToken() || !Term(right) || !Combine(opcode, out, std::move(right))) return false;
  }
  return true;
}

bool ExpressionParser::Term(NodePtr& out) {
  if (!Factor(out)) return false;
  while (IsOperator(kTimes) || IsOperator(kSlash) || IsOperator(kPercent)) {
    const Opcode opcode = m_code == kTimes ? kOpMultiply : m_code == kSlash ? kOpDivide : kOpRemainder;
    NodePtr right;
    if (!NextToken() || !Factor(right) || !Combine(opcode, out, std::move(right))) return false;
  }
  return true;
}

// Expects the opening parenthesis as current token; `inner` selects the grammar inside, so numeric
// and string expressions share this.
bool ExpressionParser::Parenthesised(NodePtr& out, bool (ExpressionParser::*inner)(NodePtr&)) {
  return NextToken() && (this->*inner)(out) && Expect(kClose, kMsgClosingParenthesisMissing);
}

bool ExpressionParser::Factor(NodePtr& out) {
  if (!Deeper()) return false;
  const bool parsed = IsOperator(kOpen) ? Parenthesised(out, &ExpressionParser::NumericExpression) : Unary(out);
  --m_depth;
  return parsed;
}

// NOT and minus bind tighter than every binary operator: NOT a > b means (NOT a) > b. They can be
// repeated, as in - -5, and each one counts towards the depth limit.
bool ExpressionParser::Unary(NodePtr& out) {
  if (!IsKeyword(kNot) && !IsOperator(kMinus)) return Primary(out);
  const Opcode opcode = m_class == kKeyword ? kOpNot : kOpNegate;
  if (!NextToken() || !Deeper()) return false;
  NodePtr operand;
  // The parenthesis is handled here because the recursive call does not accept one.
  const bool parsed = IsOperator(kOpen) ? Parenthesised(operand, &ExpressionParser::NumericExpression) : Unary(operand);
  --m_depth;
  if (!parsed) return false;
  out = std::make_unique<UnaryNode>(opcode, std::move(operand));
  return out->Depth() <= kMaxDepth || FailTooDeep();
}

bool ExpressionParser::Primary(NodePtr& out) {
  // This refusal sends a string expression such as "a" + "b" on to Parse's second attempt.
  if (m_code == kCodeString && (m_class == kTagToken || m_class == kStringLiteral)) return Fail(kMsgStringInNumeric);
  if (IsKeyword(kTrue) || IsKeyword(kFalse)) {
    CExpressionValue value;
    value.SetBoolean(m_code == kTrue);
    out = std::make_unique<ConstantNode>(value);
    return NextToken();
  }
  if (m_class == kTagToken) {
    CString name;
    // Read before NextToken clears m_tag. The program gets the name the tag itself reports, not
    // the spelling in the text.
    m_tag->GetQualifiedName(name);
    out = std::make_unique<TagNode>(name);
    return NextToken();
  }
  if (m_class == kNumber) {
    out = std::make_unique<ConstantNode>(m_value);
    return NextToken();
  }
  if (m_class == kKeyword && FunctionOpcode(m_code) != kOpNothing) return Function(out);
  return false;
}

bool ExpressionParser::Function(NodePtr& out) {
  const Opcode opcode = FunctionOpcode(m_code);
  if (!NextToken()) return false;
  if (!IsOperator(kOpen)) return Fail(kMsgOpeningParenthesisMissing);
  if (!Deeper()) return false;
  NodePtr argument;
  bool parsed = NextToken() && NumericExpression(argument);
  // POW is the one function with two arguments. Combine leaves the finished power node in
  // `argument`, so it is returned below without a unary node around it.
  if (parsed && opcode == kOpPow) {
    NodePtr exponent;
    parsed = Expect(kComma, kMsgCommaMissing) && NumericExpression(exponent) &&
             Combine(kOpPow, argument, std::move(exponent));
  }
  --m_depth;
  if (!parsed || !Expect(kClose, kMsgClosingParenthesisMissing)) return false;
  if (opcode == kOpPow) {
    out = std::move(argument);
    return true;
  }
  out = std::make_unique<UnaryNode>(opcode, std::move(argument));
  return out->Depth() <= kMaxDepth || FailTooDeep();
}

bool ExpressionParser::StringExpression(NodePtr& out) {
  if (!StringFactor(out)) return false;
  // Strings know only +, and it gets an opcode of its own that joins whatever the operand types
  // are.
  while (IsOperator(kPlus)) {
    NodePtr right;
    if (!NextToken() || !StringFactor(right) || !Combine(kOpConcatenate, out, std::move(right))) return false;
  }
  return true;
}

bool ExpressionParser::StringFactor(NodePtr& out) {
  if (!Deeper()) return false;
  const bool parsed = IsOperator(kOpen) ? Parenthesised(out, &ExpressionParser::StringExpression) : StringPrimary(out);
  --m_depth;
  return parsed;
}

bool ExpressionParser::StringPrimary(NodePtr& out) {
  if (m_class == kTagToken) {
    // Neither grammar mixes kinds: "a" + a numeric tag fails in the numeric attempt because of the
    // literal and here because of the tag.
    if (m_code != kCodeString) return Fail(kMsgNumericTagInString);
    CString name;
    m_tag->GetQualifiedName(name);
    out = std::make_unique<TagNode>(name);
    return NextToken();
  }
  if (m_class == kStringLiteral) {
    // The constant holds the text with its escapes already resolved by ReadString.
    out = std::make_unique<ConstantNode>(m_value);
    return NextToken();
  }
  if (m_class != kKeyword) return false;
  if (!NextToken()) return false;
  if (!IsOperator(kOpen)) return Fail(kMsgOpeningParenthesisMissing);
  NodePtr operand;
  if (!Parenthesised(operand, &ExpressionParser::StringExpression)) return false;
  out = std::make_unique<UnaryNode>(kOpNothing, std::move(operand));
  return out->Depth() <= kMaxDepth || FailTooDeep();
}

}  // namespace nx::computed

// The tokenizer and recursive-descent parser of the expression language: numeric
// expressions over numbers, Boolean constants, tags (TAG(channel.device.tag)), functions and
// operators, or string expressions that concatenate string literals and String tags. A
// parser lives for one parse of one text; on success it holds the parse tree, on failure the
// error text and the character position where the parse stopped.
#pragma once

#include <memory>
#include <string>

#include "platform/win/types.h"
#include "server/computed/expression_tree.h"
#include "server/computed/expression_value.h"

class CTag;

namespace nx::computed {

class ExpressionParser {
 public:
  enum TokenClass : int {
    kNoToken = -1,
    kEnd = 0,
    kKeyword = 1,
    kTagToken = 2,
    kNumber = 3,
    kStringLiteral = 4,
    kOperator = 5,
  };
  // The deepest nesting of parentheses, operators and functions an expression may have.
  static constexpr int kMaxDepth = 200;

  explicit ExpressionParser(const CString& text);

  // Parses the whole text. True with the tree in Tree(); false with ErrorText() and
  // ErrorPosition() set.
  bool Parse();
  const ExpressionNode* Tree() const { return m_tree.get(); }
  const CString& ErrorText() const { return m_error; }
  DWORD ErrorPosition() const { return m_errorPosition; }

  // Reads the next token; false after an error (the error text is then set).
  bool NextToken();
  TokenClass CurrentClass() const { return m_class; }
  // The token's characters; for a tag reference the name as written.
  const CString& CurrentText() const { return m_text; }

 private:
  void ClearToken();
  void SkipWhiteSpace();
  bool ReadNumber();
  bool ReadString();
  bool ReadOperator();
  bool ReadIdentifier();
  bool LookUpTag(std::size_t identifierStart);
  // Records the parse's first message, formatted with the argument.
  bool Fail(UINT messageId, const WCHAR* argument = u"");
  bool FailLiteral(const WCHAR* text);
  // The character at the cursor; 0 at the end of the text.
  WCHAR Peek() const;

  bool IsOperator(int code) const { return m_class == kOperator && m_code == code; }
  bool IsKeyword(int code) const { return m_class == kKeyword && m_code == code; }
  // Consumes the operator `code` or fails with the message.
  bool Expect(int code, UINT messageId);
  bool Deeper();
  // The nesting limit's message, replacing any earlier one.
  bool FailTooDeep();
  bool Combine(Opcode opcode, NodePtr& left, NodePtr right);

  bool NumericExpression(NodePtr& out);
  bool Comparison(NodePtr& out);
  bool Additive(NodePtr& out);
  bool Term(NodePtr& out);
  bool Factor(NodePtr& out);
  bool Unary(NodePtr& out);
  bool Primary(NodePtr& out);
  bool Function(NodePtr& out);
  bool StringExpression(NodePtr& out);
  bool StringFactor(NodePtr& out);
  bool StringPrimary(NodePtr& out);
  // Numeric-expression in "(" ")", the current token being the "(".
  bool Parenthesised(NodePtr& out, bool (ExpressionParser::*inner)(NodePtr&));

  std::u16string m_source;
  std::size_t m_cursor = 0;
  int m_blanks = 0;
  int m_depth = 0;

  TokenClass m_class = kNoToken;
  int m_code = -1;
  CExpressionValue m_value;
  CString m_text;
  CTag* m_tag = nullptr;

  bool m_failed = false;
  bool m_tooDeep = false;
  CString m_error;
  DWORD m_errorPosition = 0;
  NodePtr m_tree;
};

}  // namespace nx::computed

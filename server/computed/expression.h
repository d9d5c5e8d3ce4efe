// An expression of a derived tag: its text, the program compiled from it, the error of the
// last failed parse, and the evaluation of the program. Tag operands take their values from
// the owner. Parsing and evaluation are not thread-safe; the owner serialises them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/computed/expression_value.h"

class CFile;
class CXmlFile;

namespace nx::computed {

class ExpressionOwner {
 public:
  // The value of the tag with that qualified name; false when there is none of good quality.
  virtual bool GetVariableValue(const WCHAR* name, CExpressionValue& value) = 0;

 protected:
  ~ExpressionOwner() = default;
};

}  // namespace nx::computed

class CExpression {
 public:
  explicit CExpression(nx::computed::ExpressionOwner* owner) : m_owner(owner) {}
  // The text only; the copy has no program.
  CExpression(const CExpression& other, nx::computed::ExpressionOwner* owner) : m_owner(owner), m_text(other.m_text) {}
  CExpression(const CExpression&) = delete;
  CExpression& operator=(const CExpression&) = delete;

  const CString& GetText() const { return m_text; }
  void SetText(const WCHAR* text) { m_text = text; }

  // Clears the program and compiles the text; an empty text gives an empty program.
  bool Compile();
  // Parses the text; with `generate` appends the program to the one held. On failure keeps
  // the error text and position.
  bool Parse(bool generate);
  // Runs the program; on success the value is in GetResult(). An empty program succeeds and
  // leaves the result as it was.
  bool Evaluate();
  // Appends the tag references as written, in order, duplicates included, up to the end of
  // the text or the first token that fails.
  void GetTagNames(std::vector<CString>& names) const;

  const CExpressionValue& GetResult() const { return m_result; }
  const CString& GetErrorText() const { return m_errorText; }
  DWORD GetErrorPosition() const { return m_errorPosition; }
  const std::vector<std::uint8_t>& GetProgram() const { return m_program; }

  // Binary: a reserved 16-bit and 32-bit zero, then the text. XML: the element "Expression".
  void Load(CFile* file);
  void Save(CFile* file) const;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) const;

 private:
  nx::computed::ExpressionOwner* m_owner;
  std::vector<std::uint8_t> m_program;
  CString m_text;
  CString m_errorText;
  DWORD m_errorPosition = 0;
  CExpressionValue m_result;
};

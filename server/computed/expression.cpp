/*
 * Keeps the expression's text as the source and derives everything else from it. Compile hands the
 * text to an ExpressionParser and turns the resulting tree into the byte program that Evaluate
 * runs. Both Load forms drop the program, so a loaded expression has to be compiled before it can
 * yield a value.
 */
#include "server/computed/expression.h"

#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/expression_parser.h"

using nx::computed::ExpressionParser;

bool CExpression::Compile() {
  // Cleared first because Parse appends; a text that fails to parse therefore leaves no old
  // program behind.
  m_program.clear();
  if (m_text.IsEmpty()) return true;
  return Parse(true);
}

// A successful parse leaves the earlier error text and position as they were.
bool CExpression::Parse(bool generate) {
  ExpressionParser parser(m_text);
  if (!parser.Parse()) {
    m_errorText = parser.ErrorText();
    m_errorPosition = parser.ErrorPosition();
    return false;
  }
  if (generate) {
    nx::computed::ProgramWriter writer(m_program);
    GenerateProgram(*parser.Tree(), writer);
  }
  return true;
}

void CExpression::GetTagNames(std::vector<CString>& names) const {
  ExpressionParser parser(m_text);
  // The parser resolves tags while it reads tokens, so a name unknown to the project also ends the
  // list.
  while (parser.NextToken() && parser.CurrentClass() != ExpressionParser::kEnd) {
    if (parser.CurrentClass() == ExpressionParser::kTagToken) names.push_back(parser.CurrentText());
  }
}

namespace {

constexpr const WCHAR* kExpressionElement = u"Expression";

}  // namespace

void CExpression::Load(CFile* file) {
  nx::tables::records::Read<std::uint16_t>(file);
  nx::tables::records::Read<std::uint32_t>(file);
  ReadArchiveString(file, m_text);
  m_program.clear();
}

void CExpression::Save(CFile* file) const {
  nx::tables::records::Write<std::uint16_t>(file, 0);
  nx::tables::records::Write<std::uint32_t>(file, 0);
  WriteArchiveString(file, m_text);
}

bool CExpression::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  m_program.clear();
  return xml->ReadElement(element, prefix, kExpressionElement, true, m_text) != nullptr;
}

bool CExpression::Save(CXmlFile* xml, void* element, const WCHAR* prefix) const {
  return xml->WriteElement(element, prefix, kExpressionElement, true, m_text) != nullptr;
}

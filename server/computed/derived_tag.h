// The derived tag: a value computed from an expression over other tags, evaluated
// periodically at a rate or once on each rising edge of a trigger item (after which true is
// written to a complete item), and delivered in the configured data type.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "server/computed/expression.h"
#include "server/computed/triggered_tag.h"

class CTagValue;

class CAdvancedDerivedTag final : public CAdvancedTriggeredTag, public nx::computed::ExpressionOwner {
 public:
  explicit CAdvancedDerivedTag(bool tracked = true);
  // The configuration (data type, expression text, trigger); no run-time state.
  CAdvancedDerivedTag(const CAdvancedDerivedTag& other);
  ~CAdvancedDerivedTag() override;

  // After the shared fields. Binary: data type, expression, a reserved 16-bit zero, the
  // trigger. XML: "Expression" (required), "Trigger" (required), "DataType" (optional,
  // Double when missing).
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  DATATYPE GetDataType() override;
  void Activate() override;
  void Deactivate() override;
  void Process(DWORD milliseconds) override;
  // Marks every source's value taken and evaluates once all have delivered a new one; 1.
  int Refresh() override;
  bool References(const WCHAR* itemId) override;

  // The value of a source named in the expression, as its holder has it.
  bool GetVariableValue(const WCHAR* name, CExpressionValue& value) override;

  void SetDataType(DATATYPE type);
  CString GetExpression();
  // On a change also compiles the text once, so that the expression's error reflects it.
  void SetExpression(const WCHAR* text);
  // The error of the expression's last failed compilation.
  CString GetExpressionError();

 private:
  struct NoCase {
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
  };
  // A value holder per source the expression names.
  using SourceHolders = std::map<CString, std::shared_ptr<CTagValue>, NoCase>;

  // Checks every source the tag names; false (logged) when one fails.
  bool CheckSources(const CString& name, const std::vector<CString>& sources);
  // One evaluation: the result to the client items, or bad quality.
  void Evaluate();

  DATATYPE m_dataType = DATATYPE_DOUBLE;
  std::unique_ptr<CExpression> m_expression;
  // Shared so that Refresh can ask for the device reads after the record lock is released.
  SourceHolders m_sources;
  bool m_refreshPending = false;
};

namespace nx::computed {

// The expression's value as a VARIANT of the data type (String to Double); false for any
// other data type, and for a number that has no value in an integer data type (not finite,
// or outside the type's range).
bool ToVariant(CExpressionValue value, DATATYPE type, VARIANT& out);

}  // namespace nx::computed

// The expression parser, compiler and interpreter on any text, and the reader of serialised
// expression values on any bytes. None may crash, recurse without end or read out of bounds;
// a text that compiles must evaluate (successfully or not) and list its tag names.
//
// The first byte chooses: even, the rest is an expression text (one character per byte);
// odd, the rest is a serialised value, which when it reads must serialise to the bytes read
// (but for the reserved first 16 bits).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/contract/tag.h"
#include "server/computed/expression.h"
#include "server/computed/project_services.h"
#include "server/model/tags/internal_tag.h"

namespace {

// Two device tags, a number and a string, that expressions may name.
class Tags final : public nx::computed::ProjectServices, public nx::computed::ExpressionOwner {
 public:
  CTableObj* FindObject(const WCHAR* path, short recordType) override {
    if (recordType != kRecordTag) return nullptr;
    if (CString(path).CompareNoCase(u"A.B.Num") == 0) return &m_number;
    if (CString(path).CompareNoCase(u"A.B.Text") == 0) return &m_text;
    return nullptr;
  }
  bool HasLeaves(const WCHAR*) override { return false; }
  bool WriteItem(CItem*, const VARIANT&) override { return false; }
  bool GetVariableValue(const WCHAR* name, CExpressionValue& value) override {
    if (CString(name) == CString(u"A.B.Num")) {
      value.SetDouble(-2.5);
      return true;
    }
    value.SetString(u"12text");
    return CString(name) == CString(u"A.B.Text");
  }

 private:
  CInternalTag m_number{u"A.B.Num", DATATYPE_DOUBLE, false};
  CInternalTag m_text{u"A.B.Text", DATATYPE_STRING, false};
};

void Expression(const std::uint8_t* data, std::size_t size) {
  static Tags tags;
  static nx::computed::ScopedProjectServices installed(&tags);
  CString text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<WCHAR>(data[i]);
  CExpression expression(&tags);
  expression.SetText(text);
  std::vector<CString> names;
  expression.GetTagNames(names);
  if (!expression.Compile()) {
    if (expression.GetErrorPosition() > static_cast<DWORD>(text.GetLength()) || expression.GetErrorText().IsEmpty())
      std::abort();
    return;
  }
  expression.Evaluate();
  expression.Evaluate();
}

void Value(const std::uint8_t* data, std::size_t size) {
  CExpressionValue value;
  std::size_t used = 0;
  try {
    used = value.Deserialise(data, size);
  } catch (...) {
    return;
  }
  value.AsText();
  std::vector<std::uint8_t> again(value.GetSerialisedSize());
  value.Serialise(again.data());
  CExpressionValue back;
  if (back.Deserialise(again.data(), again.size()) != again.size()) std::abort();
  // A UTF-16 string or a fixed-size value serialises to the bytes it was read from, but for
  // the leading reserved 16 bits, which are read and ignored.
  const bool wide = value.GetType() != CExpressionValue::kString || used <= 10 || data[10] == 1;
  if (wide && (again.size() != used || std::memcmp(again.data() + 2, data + 2, used - 2) != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    Expression(data + 1, size - 1);
  else
    Value(data + 1, size - 1);
  return 0;
}

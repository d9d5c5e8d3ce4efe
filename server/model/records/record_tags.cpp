#include "server/model/records/record_tags.h"

#include "common/contract/tag_group.h"
#include "server/model/records/record_texts.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"

namespace nx::model {

CValue BoolValue(bool value) {
  CValue result;
  result.SetBool(value);
  return result;
}

CValue LongValue(LONG value) {
  CValue result;
  result.SetLong(value);
  return result;
}

CValue DWordValue(DWORD value) {
  CValue result;
  result.SetDWord(value);
  return result;
}

CValue TextValue(const WCHAR* text) {
  CValue result;
  result.SetString(text != nullptr ? text : u"");
  return result;
}

CValue ProtocolValue(int protocol) { return TextValue(protocol != 0 ? kProtocolTextTcpIp : kProtocolTextUdp); }

bool ToBool(const VARIANT& value) { return CValue(value).GetBool(); }
LONG ToLong(const VARIANT& value) { return CValue(value).GetLong(); }
DWORD ToDWord(const VARIANT& value) { return CValue(value).GetDWord(); }

CString ToText(const VARIANT& value) {
  if (value.vt != VT_BSTR || value.bstrVal == nullptr) return CString();
  return CString(value.bstrVal);
}

bool TextToProtocol(const CString& text, int& protocol) {
  if (text.CompareNoCase(kProtocolTextUdp) == 0) {
    protocol = 0;
    return true;
  }
  if (text.CompareNoCase(kProtocolTextTcpIp) == 0) {
    protocol = 1;
    return true;
  }
  return false;
}

CInternalTag* AddInternalTag(CTagGroup& group, UINT nameId, DATATYPE type, bool writable, const VARIANT& value,
                             const WCHAR* description) {
  auto* tag = new CInternalTag(InternalName(nameId), type, writable);
  tag->SetValue(value);
  if (description != nullptr) tag->SetDescription(description);
  if (group.GetTagTable()->Add(tag) < 0) {
    delete tag;
    return nullptr;
  }
  return tag;
}

CInternalTag* FindInternalTag(CTagGroup* group, UINT nameId) {
  if (group == nullptr) return nullptr;
  return static_cast<CInternalTag*>(group->GetTagTable()->Find(InternalName(nameId)));
}

void UpdateInternalTag(CTagGroup* group, UINT nameId, const VARIANT& value) {
  if (CInternalTag* tag = FindInternalTag(group, nameId)) tag->SetValue(value);
}

}  // namespace nx::model

#include "server/runtime/plugin_hosts/plugin_tag_values.h"

#include "common/values/datatype.h"
#include "server/model/tags/internal_tag.h"

namespace nx::plugins::tag_values {
namespace {

// Reads the tag's value, lets `store` change it and stores it back, telling the clients.
template <typename Store>
void Update(CTag* tag, Store store) {
  auto* internal = dynamic_cast<CInternalTag*>(tag);
  if (internal == nullptr) return;
  CValue value = internal->GetValue();
  store(value);
  internal->SetValue(value);
}

}  // namespace

void SetStringArray(CTag* tag, const CStringArray& texts) {
  Update(tag, [&texts](CValue& value) {
    if (value.vt == VT_EMPTY) {
      value.SetString(u"");
      value.CreateArray(static_cast<DWORD>(texts.GetSize()));
    }
    try {
      value.SetStringArray(texts);
    } catch (int) {
      // Not a string array of that size: the value stays as it was.
    }
  });
}

void SetVariant(CTag* tag, const VARIANT* value) {
  if (value == nullptr) return;
  Update(tag, [tag, value](CValue& stored) {
    if (value->vt == VT_EMPTY) {
      stored.Clear();
      return;
    }
    stored.Clear();
    stored = *value;
    tag->SetRawDataType(VarTypeToDataType(value->vt));
  });
}

void SetFileTime(CTag* tag, FILETIME time) {
  Update(tag, [time](CValue& value) { value.SetFileTime(time); });
}
void SetString(CTag* tag, const WCHAR* text) {
  Update(tag, [text](CValue& value) { value.SetString(text != nullptr ? text : u""); });
}
void SetDouble(CTag* tag, double v) {
  Update(tag, [v](CValue& value) { value.SetDouble(v); });
}
void SetFloat(CTag* tag, float v) {
  Update(tag, [v](CValue& value) { value.SetFloat(v); });
}
void SetDWord(CTag* tag, DWORD v) {
  Update(tag, [v](CValue& value) { value.SetDWord(v); });
}
void SetLong(CTag* tag, LONG v) {
  Update(tag, [v](CValue& value) { value.SetLong(v); });
}
void SetWord(CTag* tag, WORD v) {
  Update(tag, [v](CValue& value) { value.SetWord(v); });
}
void SetShort(CTag* tag, SHORT v) {
  Update(tag, [v](CValue& value) { value.SetShort(v); });
}
void SetByte(CTag* tag, BYTE v) {
  Update(tag, [v](CValue& value) { value.SetByte(v); });
}
void SetChar(CTag* tag, signed char v) {
  Update(tag, [v](CValue& value) { value.SetChar(v); });
}
void SetBool(CTag* tag, bool v) {
  Update(tag, [v](CValue& value) { value.SetBool(v); });
}

void WriteComplete(CTag* tag, int result, DWORD transaction) {
  if (tag != nullptr) tag->OnWriteComplete(result, transaction);
}

}  // namespace nx::plugins::tag_values

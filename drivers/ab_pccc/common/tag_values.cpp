#include "drivers/ab_pccc/common/tag_values.h"

#include <algorithm>
#include <cstring>

#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::pccc {

PcccValue WrittenValue(const CScanTag& record) {
  const CVariantValue& v = record.writeValue;
  PcccValue out;
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      out.integer = v.GetBool() ? 1 : 0;
      break;
    case DATATYPE_CHAR:
      out.integer = v.GetChar();
      break;
    case DATATYPE_BYTE:
      out.integer = v.GetByte();
      break;
    case DATATYPE_SHORT:
      out.integer = v.GetShort();
      break;
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      out.integer = v.GetWord();
      break;
    case DATATYPE_LONG:
      out.integer = v.GetLong();
      break;
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      out.integer = v.GetDWord();
      break;
    case DATATYPE_FLOAT:
      out.real = v.GetFloat();
      break;
    case DATATYPE_STRING: {
      CString text;
      CVariantValue::ValueToText(v, text);
      for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = static_cast<const WCHAR*>(text)[i];
        out.text.push_back(c < 0x100 ? static_cast<char>(c) : '?');
      }
      break;
    }
    default:
      if (record.dataType >= DATATYPE_STRING_ARRAY) {
        CVariantValue copy = v;
        const auto* data = static_cast<const std::uint8_t*>(copy.GetDataPtr());
        if (data != nullptr) out.elements.assign(data, data + copy.GetDataSize());
      }
      break;
  }
  return out;
}

void SetTagValue(CScanTag& record, const PcccValue& value) {
  CVariantValue& v = record.value;
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      v.SetBool(value.integer != 0 ? TRUE : FALSE);
      break;
    case DATATYPE_CHAR:
      v.SetChar(static_cast<std::int8_t>(value.integer));
      break;
    case DATATYPE_BYTE:
      v.SetByte(static_cast<BYTE>(value.integer));
      break;
    case DATATYPE_SHORT:
      v.SetShort(static_cast<SHORT>(value.integer));
      break;
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      v.SetWord(static_cast<WORD>(value.integer));
      break;
    case DATATYPE_LONG:
      v.SetLong(static_cast<LONG>(value.integer));
      break;
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      v.SetDWord(static_cast<DWORD>(value.integer));
      break;
    case DATATYPE_FLOAT:
      v.SetFloat(value.real);
      break;
    case DATATYPE_STRING:
      v.SetStringA(value.text.c_str());
      break;
    default:
      if (record.dataType >= DATATYPE_STRING_ARRAY) {
        auto* data = static_cast<std::uint8_t*>(v.GetDataPtr());
        if (data != nullptr) {
          std::memcpy(data, value.elements.data(), std::min(v.GetDataSize(), value.elements.size()));
        }
      }
      break;
  }
}

}  // namespace nx::pccc

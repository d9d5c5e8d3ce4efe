#include "server/opc/groups/write_value.h"

#include "platform/com/safearray.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/convert_variant.h"
#include "server/opc/server_module.h"

namespace nx::opc {
namespace {

// Every boolean that is not 0 becomes VARIANT_TRUE, in a scalar and in every array element.
void NormaliseBooleans(VARIANT& value) {
  if (value.vt == VT_BOOL) {
    if (value.boolVal != 0) value.boolVal = VARIANT_TRUE;
    return;
  }
  if (value.vt != (VT_ARRAY | VT_BOOL) || value.parray == nullptr) return;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(value.parray, &data))) return;
  auto* elements = static_cast<VARIANT_BOOL*>(data);
  const std::size_t count = SafeArrayElementCount(*value.parray);
  for (std::size_t i = 0; i < count; ++i) {
    if (elements[i] != 0) elements[i] = VARIANT_TRUE;
  }
  SafeArrayUnaccessData(value.parray);
}

// The scalar types that OPC DA 2.05A's data type handling widens to VT_R8 first.
bool WidenedFirst(VARTYPE type) {
  switch (type) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
      return true;
    default:
      return false;
  }
}

// Fills `converted` with what to write of `value` for an item of `canonical` type, converting
// with `lcid` (0: no locale).
HRESULT PrepareWriteValue(const VARIANT& value, VARTYPE canonical, LCID lcid, VARIANT& converted) {
  const bool rules205A = GetOpcComplianceSettings().Get(ComplianceOption::kDataTypeHandling205A);
  if (rules205A && value.vt == VT_EMPTY) return OPC_E_BADTYPE;
  VARIANT source;
  VariantInit(&source);
  HRESULT result = VariantCopy(&source, &value);
  if (FAILED(result)) return result;
  NormaliseBooleans(source);
  if (source.vt == canonical) {
    converted = source;  // moved
    return S_OK;
  }
  if (rules205A && WidenedFirst(source.vt)) result = VariantChangeType(&source, &source, 0, VT_R8);
  if (SUCCEEDED(result)) result = ConvertVariant(&converted, &source, lcid, 0, canonical, rules205A);
  VariantClear(&source);
  return result;
}

}  // namespace

HRESULT WriteConverted(CItem& item, VARTYPE canonical, const VARIANT& value, DWORD transaction, LCID clientLocale) {
  const COpcComplianceSettings& compliance = GetOpcComplianceSettings();
  const LCID lcid = compliance.Get(ComplianceOption::kRespectClientLanguageId) ? clientLocale : 0;
  VARIANT converted;
  VariantInit(&converted);
  HRESULT result = PrepareWriteValue(value, canonical, lcid, converted);
  if (SUCCEEDED(result))
    result =
        GetServerServices()->WriteItem(&item, converted, transaction, GetOpcDaSettings().allowSystemTagWrites ? 1 : 0);
  VariantClear(&converted);
  return result;
}

}  // namespace nx::opc

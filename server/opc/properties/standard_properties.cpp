/*
 * Answers queries about a fixed set of item properties. Descriptions and types come from a search
 * of the constant table by ID and need no item, while values come from a switch over the same IDs
 * and the item passed in. NeedsDeviceRead lets a caller find out beforehand whether that item has
 * to be read first.
 */
#include "server/opc/properties/standard_properties.h"

#include "platform/win/time.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/server_module.h"

namespace nx::opc {
namespace {

const StandardProperty* Find(DWORD id) {
  for (const StandardProperty& property : kStandardProperties) {
    if (property.id == id) return &property;
  }
  return nullptr;
}

}  // namespace

bool IsStandardProperty(DWORD id) { return Find(id) != nullptr; }

bool GetStandardPropertyDescription(DWORD id, std::u16string& description) {
  const StandardProperty* property = Find(id);
  if (property == nullptr) return false;
  description = property->description;
  return true;
}

bool GetStandardPropertyType(DWORD id, VARTYPE& type) {
  const StandardProperty* property = Find(id);
  if (property == nullptr) return false;
  type = property->type;
  return true;
}

bool GetStandardPropertyValue(COpcItem& item, DWORD id, VARIANT& value) {
  // Frees what the caller's variant held, so it must be initialised on entry. An unknown ID leaves
  // it VT_EMPTY.
  VariantClear(&value);
  switch (id) {
    case 1:
      value.vt = VT_I2;
      value.iVal = static_cast<SHORT>(item.GetCanonicalType());
      return true;
    case kPropertyValue:
      return SUCCEEDED(item.GetValue(value, false, nullptr, nullptr));
    case kPropertyQuality:
      value.vt = VT_I2;
      value.iVal = static_cast<SHORT>(item.GetQuality());
      return true;
    case kPropertyTimestamp: {
      FILETIME time{};
      // GetValue delivers the value along with the time, so a scratch variant takes it and is
      // cleared before either return, freeing any string or array in it.
      VARIANT ignored;
      VariantInit(&ignored);
      const HRESULT read = item.GetValue(ignored, false, &time, nullptr);
      VariantClear(&ignored);
      DATE date = 0;
      if (FAILED(read) || !win::FileTimeToOleDate(time, date)) return false;
      value.vt = VT_DATE;
      value.date = date;
      return true;
    }
    case 5:
      value.vt = VT_I4;
      value.lVal = static_cast<LONG>(item.GetAccessRights());
      return true;
    case 6:
      value.vt = VT_R4;
      // With CRuntimeOpcServices a rate of 0 is revised to 10, so the property reads 10.0.
      value.fltVal = static_cast<FLOAT>(GetServerServices()->ReviseUpdateRate(0));
      return true;
    default:
      return false;
  }
}

bool NeedsDeviceRead(const DWORD* ids, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    if (ids[i] == kPropertyValue || ids[i] == kPropertyQuality || ids[i] == kPropertyTimestamp) return true;
  }
  return false;
}

}  // namespace nx::opc

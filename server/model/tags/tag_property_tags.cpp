// The property tags of a tag: made on the first request, then kept current by the setters.
#include <array>
#include <map>

#include "common/contract/tag.h"
#include "server/model/driver_host/enumeration_names.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/property_tags.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_texts.h"

namespace nx::model {
namespace {

// Row order is the order in which CreateInternalPropertyTags adds the property tags, and it
// differs from the numeric order of the IDs. The five general rows come first and the ten scaling
// rows run to the end, which ScalingPropertyTagRows depends on. An ID added here also needs a case
// in PropertyTagValue, or its tag holds an empty value.
constexpr std::array<PropertyTagRow, 15> kRows{{
    {kPropName, DATATYPE_STRING},
    {kPropAddress, DATATYPE_STRING},
    {kPropDescription, DATATYPE_STRING},
    {kPropRawDataType, DATATYPE_STRING},
    {kPropClientAccess, DATATYPE_STRING},
    {kPropScalingType, DATATYPE_STRING},
    {kPropScalingRawLow, DATATYPE_DOUBLE},
    {kPropScalingRawHigh, DATATYPE_DOUBLE},
    {kPropScalingScaledLow, DATATYPE_DOUBLE},
    {kPropScalingScaledHigh, DATATYPE_DOUBLE},
    {kPropScalingScaledDataType, DATATYPE_STRING},
    {kPropScalingClampLow, DATATYPE_BOOLEAN},
    {kPropScalingClampHigh, DATATYPE_BOOLEAN},
    {kPropScalingUnits, DATATYPE_STRING},
    {kPropScalingNegateValue, DATATYPE_BOOLEAN},
}};
// Index of the kPropScalingType row: the subspan from 5 yields rows 5 to 14. A general row
// inserted before it must raise this number.
constexpr std::size_t kFirstScalingRow = 5;

// The static is filled once, on the first call, and C++ makes threads that arrive meanwhile wait.
// The map does not change afterwards, so the references PropertyTagName hands out stay valid.
const std::map<UINT, CString>& Names() {
  static const std::map<UINT, CString> names = [] {
    std::map<UINT, CString> loaded;
    for (const PropertyTagRow& row : kRows) loaded.emplace(row.nameId, TagText(row.nameId));
    return loaded;
  }();
  return names;
}

CValue Text(const WCHAR* text) {
  CValue value;
  value.SetString(text);
  return value;
}

CValue Number(double number) {
  CValue value;
  value.SetDouble(number);
  return value;
}

CValue Flag(bool flag) {
  CValue value;
  value.SetBool(flag);
  return value;
}

}  // namespace

std::span<const PropertyTagRow> PropertyTagRows() { return kRows; }
std::span<const PropertyTagRow> ScalingPropertyTagRows() { return std::span(kRows).subspan(kFirstScalingRow); }

// Called for its side effect alone: the texts are looked up now instead of at the first property
// request.
void LoadPropertyTagNames() { Names(); }

// Throws std::out_of_range for an ID that has no row in kRows.
const CString& PropertyTagName(UINT nameId) { return Names().at(nameId); }

CString AccessText(bool writable) { return host::ServerText(writable ? host::kTextReadWrite : host::kTextReadOnly); }

CValue PropertyTagValue(CTag& tag, UINT nameId) {
  // A tag without scaling shows the values of a new scaling of type none.
  const CScaling none;
  // Binds to the tag's own scaling or to the local default, without a copy. A tag whose scaling
  // exists but is switched off also shows the defaults, not its stored limits.
  const CScaling& s = tag.IsScalingEnabled() && tag.GetScaling() != nullptr ? *tag.GetScaling() : none;
  switch (nameId) {
    case kPropName:
      return Text(tag.GetName());
    case kPropAddress:
      return Text(tag.GetAddress());
    case kPropDescription:
      return Text(tag.GetDescription());
    case kPropRawDataType:
      return Text(DataTypeName(tag.GetRawDataType()));
    case kPropClientAccess:
      return Text(AccessText(tag.IsReadWrite()));
    case kPropScalingType:
      return Text(CScaling::GetScalingTypeName(s.Type));
    case kPropScalingRawLow:
      return Number(s.RawLow);
    case kPropScalingRawHigh:
      return Number(s.RawHigh);
    case kPropScalingScaledLow:
      return Number(s.ScaledLow);
    case kPropScalingScaledHigh:
      return Number(s.ScaledHigh);
    case kPropScalingScaledDataType:
      return Text(DataTypeName(s.ScaledDataType));
    case kPropScalingClampLow:
      return Flag(s.ClampLow);
    case kPropScalingClampHigh:
      return Flag(s.ClampHigh);
    case kPropScalingUnits:
      return Text(s.Units);
    case kPropScalingNegateValue:
      return Flag(s.NegateValue);
    default:
      return CValue();
  }
}

}  // namespace nx::model

// The lock spans the check, the creation and the filling, so two threads asking first cannot build
// two tables. An internal tag gets null, which callers must expect.
CTagTable* CTag::GetProperties() {
  if (IsInternal()) return nullptr;
  nx::model::RecordLock lock(*this);
  if (m_properties == nullptr) {
    m_properties = new CTagTable(false);
    m_properties->SetOwner(this);
  }
  // Tests the count and not the pointer, so a table that exists but is empty is filled as well.
  if (m_properties->GetCount() == 0) CreateInternalPropertyTags();
  return m_properties;
}

void CTag::CreateInternalPropertyTags() {
  for (const nx::model::PropertyTagRow& row : nx::model::PropertyTagRows()) {
    auto* property = new CInternalTag(nx::model::PropertyTagName(row.nameId), row.type, false);
    property->SetValue(nx::model::PropertyTagValue(*this, row.nameId));
    // A negative index means the table did not take the tag, so it is still owned here and must be
    // freed.
    if (m_properties->Add(property) < 0) delete property;
  }
}

CTagTable* CTag::MadePropertyTable() {
  nx::model::RecordLock lock(*this);
  return m_properties;
}

// Before the first GetProperties call there is no table and nothing to refresh: creation reads the
// current values itself. Find matches because the name comes from the same map as at creation.
void CTag::RefreshPropertyTag(UINT nameId) {
  CTagTable* properties = MadePropertyTable();
  if (properties == nullptr) return;
  auto* property = static_cast<CInternalTag*>(properties->Find(nx::model::PropertyTagName(nameId)));
  if (property != nullptr) property->SetValue(nx::model::PropertyTagValue(*this, nameId));
}

void CTag::UpdateScalingPropertyTags() {
  for (const nx::model::PropertyTagRow& row : nx::model::ScalingPropertyTagRows()) RefreshPropertyTag(row.nameId);
}

void CTag::RefreshPropertyTags() {
  for (const nx::model::PropertyTagRow& row : nx::model::PropertyTagRows()) RefreshPropertyTag(row.nameId);
}

/*
 * Pairs a host tag with a locally kept value. The setters, SetTexts apart, store a VARIANT under
 * the owner's lock, release the lock and then pass the value to the host if there is a tag. The
 * typed readers look only at the kept value and convert nothing: another type than the one asked
 * for reads as empty, false or zero.
 */
#include "plugins/dx/item.h"

#include <mutex>

#include "common/values/value_text.h"
#include "platform/com/bstr.h"
#include "plugins/dx/host.h"

namespace nx::dx {
namespace {

VARIANT Scalar(VARTYPE type) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  return value;
}

}  // namespace

bool DxItem::Create(const CString& group, const CString& name, DATATYPE type, IPlugInTagWriteHandler* writer) {
  m_tag.store(Host()->CreateTag(group, name, type, writer != nullptr ? TRUE : FALSE, writer));
  const std::scoped_lock lock(m_lock);
  m_value = nx::com::OwnedVariant();
  return m_tag.load() != nullptr;
}

void DxItem::Remove() {
  // The exchange hands the pointer to one caller only, so two calls cannot delete the same tag
  // twice.
  if (CTag* tag = m_tag.exchange(nullptr)) Host()->DeleteTag(tag);
}

void DxItem::TakeFrom(DxItem& other) {
  // Value() takes and releases the other item's lock before this item's lock is taken below. The
  // two are not held together, so this also works when both items share one mutex.
  const nx::com::OwnedVariant value = other.Value();
  m_tag.store(other.m_tag.exchange(nullptr));
  const std::scoped_lock lock(m_lock);
  m_value = value;
}

void DxItem::Store(const VARIANT& value) {
  const std::scoped_lock lock(m_lock);
  m_value.Assign(value);
}

void DxItem::SetText(const CString& text) {
  VARIANT value = Scalar(VT_BSTR);
  // Allocated by length, so an embedded null character does not cut the text; TextLocked reads it
  // back by SysStringLen for the same reason.
  value.bstrVal = SysAllocStringLen(text, static_cast<UINT>(text.GetLength()));
  Store(value);
  VariantClear(&value);
  if (CTag* tag = m_tag.load()) Host()->SetString(tag, text);
}

void DxItem::SetBool(bool flag) {
  VARIANT value = Scalar(VT_BOOL);
  // VARIANT_TRUE is -1, not 1, so the bool is translated rather than assigned.
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  Store(value);
  if (CTag* tag = m_tag.load()) Host()->SetBool(tag, flag);
}

void DxItem::SetDWord(DWORD number) {
  VARIANT value = Scalar(VT_UI4);
  value.ulVal = number;
  Store(value);
  if (CTag* tag = m_tag.load()) Host()->SetDWord(tag, number);
}

void DxItem::SetLong(LONG number) {
  VARIANT value = Scalar(VT_I4);
  value.lVal = number;
  Store(value);
  if (CTag* tag = m_tag.load()) Host()->SetLong(tag, number);
}

void DxItem::SetShort(SHORT number) {
  // Kept as VT_I2, which LongLocked and DWordLocked read as 0; Value() returns it as it is.
  VARIANT value = Scalar(VT_I2);
  value.iVal = number;
  Store(value);
  if (CTag* tag = m_tag.load()) Host()->SetShort(tag, number);
}

void DxItem::SetFloat(float number) {
  VARIANT value = Scalar(VT_R4);
  value.fltVal = number;
  Store(value);
  if (CTag* tag = m_tag.load()) Host()->SetFloat(tag, number);
}

void DxItem::SetTime(const FILETIME& time) {
  VARIANT value = Scalar(VT_DATE);
  value.date = nx::values::FileTimeToDate(time);
  Store(value);
  if (CTag* tag = m_tag.load()) Host()->SetFileTime(tag, time);
}

// Only the host's tag gets the array. The kept value stays as it was, so Value() does not return
// these texts.
void DxItem::SetTexts(const std::vector<CString>& texts) {
  CStringArray array;
  for (const CString& text : texts) array.Add(text);
  if (CTag* tag = m_tag.load()) Host()->SetStringArray(tag, array);
}

void DxItem::SetValue(const VARIANT& value) {
  Store(value);
  if (CTag* tag = m_tag.load()) Host()->SetVariant(tag, &value);
}

CString DxItem::Text() const {
  const std::scoped_lock lock(m_lock);
  return TextLocked();
}

bool DxItem::Bool() const {
  const std::scoped_lock lock(m_lock);
  return BoolLocked();
}

DWORD DxItem::DWord() const {
  const std::scoped_lock lock(m_lock);
  return DWordLocked();
}

LONG DxItem::Long() const {
  const std::scoped_lock lock(m_lock);
  return LongLocked();
}

nx::com::OwnedVariant DxItem::Value() const {
  const std::scoped_lock lock(m_lock);
  return m_value;
}

CString DxItem::TextLocked() const {
  const VARIANT& value = m_value.Get();
  return value.vt == VT_BSTR && value.bstrVal != nullptr
             ? CString(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)))
             : CString();
}

bool DxItem::BoolLocked() const { return m_value.Get().vt == VT_BOOL && m_value.Get().boolVal != VARIANT_FALSE; }

DWORD DxItem::DWordLocked() const { return m_value.Get().vt == VT_UI4 ? m_value.Get().ulVal : 0; }

LONG DxItem::LongLocked() const { return m_value.Get().vt == VT_I4 ? m_value.Get().lVal : 0; }

float DxItem::FloatLocked() const { return m_value.Get().vt == VT_R4 ? m_value.Get().fltVal : 0.0f; }

bool CreateItemSet(std::span<DxItem> items, std::span<const ItemSpec> specs, std::span<const CString> groups,
                   const CString& ownName, IPlugInTagWriteHandler* writer) {
  for (std::size_t index = 0; index < specs.size(); ++index) {
    const ItemSpec& spec = specs[index];
    const CString name = spec.name != nullptr ? CString(spec.name) : ownName;
    // The caller provides at least as many items as specs, and spec.group must be a valid index
    // into groups. An item that is not writable gets a null writer, which Create reports to the
    // host as FALSE.
    if (!items[index].Create(groups[static_cast<std::size_t>(spec.group)], name, spec.type,
                             spec.writable ? writer : nullptr)) {
      return false;
    }
  }
  return true;
}

void RemoveItemSet(std::span<DxItem> items) {
  for (DxItem& item : items) item.Remove();
}

}  // namespace nx::dx

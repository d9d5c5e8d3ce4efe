/*
 * Holds a device's request size and slot table as one settings value and carries it between the
 * binary record, the XML and the summary text. The schema names two fields, the size as a word and
 * the slots as a raw byte block, and the base class does the loading, saving and comparing through
 * them. The binary form has the slots for every model, while the XML and the summary include them
 * only if the owner is a modular SLC. Setters do nothing while the device is in use.
 */
#include "drivers/ab_pccc/cardnet/device_prop.h"

#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cardnet/models.h"
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/ab_pccc/common/slc_module_list.h"

namespace nx::cardnet {
namespace {

using S = CardDeviceSettings;
using pccc::SlcSlot;

// Packs three bytes per slot in the order module, input words, output words, so slot index 2 fills
// bytes 6, 7 and 8. FromBytes must keep the same order, or stored records would load with their
// fields exchanged.
ModuleTable ToBytes(const pccc::SlcSlotTable& slots) {
  ModuleTable bytes{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    bytes[3 * i] = slots[i].module;
    bytes[3 * i + 1] = slots[i].inputWords;
    bytes[3 * i + 2] = slots[i].outputWords;
  }
  return bytes;
}

pccc::SlcSlotTable FromBytes(const ModuleTable& bytes) {
  pccc::SlcSlotTable slots{};
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return slots;
}

// The bytes go to a local table first: a short read throws before s.slots is touched, so half a
// table never reaches the settings. The version is ignored because the block has one layout.
void ReadSlots(CFile* file, WORD, S& s) {
  ModuleTable bytes{};
  if (file->Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) throw -1;
  s.slots = FromBytes(bytes);
}
void WriteSlots(CFile* file, const S& s) {
  const ModuleTable bytes = ToBytes(s.slots);
  file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}
bool SameSlots(const S& a, const S& b) { return ToBytes(a.slots) == ToBytes(b.slots); }
void CopySlots(const S& from, S& to) { to.slots = from.slots; }

constexpr kit::RecordPart<S> kSlotPart{ReadSlots, WriteSlots, SameSlots, CopySlots};

constexpr auto kFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::requestSize).InRecord(kit::RecordKind::Word, 0),
    kit::Part<S>().InPart(&kSlotPart, 1),
});

constexpr kit::Schema<S> kSchema{kFields, CCardDeviceProp::kVersion};
constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current};

// The type check must come before the downcast. Any other owner gives null, which makes Modular()
// false.
CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// The device pointer comes from the new owner, not from the source, so a copy judges its model by
// the device it belongs to.
CCardDeviceProp::CCardDeviceProp(CTableObj* owner, CCardDeviceProp* source)
    : SchemaProp(owner, kSchema, kRules, S{}), m_device(DeviceOf(owner)) {
  if (source != nullptr) Copy(*source);
}

int CCardDeviceProp::GetRequestSize() {
  return Inspect([](const S& s) { return static_cast<int>(s.requestSize); });
}

void CCardDeviceProp::SetRequestSize(int size) {
  if (IsInUse()) return;
  ChangeMember(&S::requestSize, static_cast<std::uint16_t>(size));
}

ModuleTable CCardDeviceProp::GetModuleTable() { return ToBytes(Slots()); }

void CCardDeviceProp::SetModuleTable(const ModuleTable& table) { SetSlots(FromBytes(table)); }

void CCardDeviceProp::SetSlots(const pccc::SlcSlotTable& slots) {
  if (IsInUse()) return;
  ChangeMember(&S::slots, slots);
}

pccc::SlcSlotTable CCardDeviceProp::Slots() {
  return Inspect([](const S& s) { return s.slots; });
}

pccc::SlotWord CCardDeviceProp::FindSlotForWord(int wordOffset, bool input) {
  return pccc::FindSlotForWord(Slots(), input, wordOffset);
}

bool CCardDeviceProp::Modular() const {
  return m_device != nullptr && m_device->GetModel() != nullptr && IsSlcModularModelName(m_device->GetModel());
}

// For a model that is not modular, s.slots keeps the value it came in with. The size starts from
// the default of 230 instead of s.requestSize, so the earlier size does not carry over. A failed
// module list ends the load before the size is read.
bool CCardDeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  if (Modular() && !ab_pccc::ReadSlcModuleList(xml, element, prefix, strings::kSlcTexts, s.slots)) return false;
  XmlFirstInt32 size = kDefaultRequestSize;
  xml->ReadElement(element, prefix, u"RequestSize", true, size);
  s.requestSize = static_cast<std::uint16_t>(size);
  return true;
}

bool CCardDeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  if (Modular() && !ab_pccc::WriteSlcModuleList(xml, element, prefix, strings::kSlcTexts, s.slots)) return false;
  return xml->WriteElement(element, prefix, u"RequestSize", true, XmlFirstInt32{s.requestSize}) != nullptr;
}

// The count takes in just the slots that are not empty. Count, input words and output words are
// passed in that order, which the placeholders of the resource text must follow.
void CCardDeviceProp::AppendSummaryPart(CString& text, const S& s) {
  text.AppendFormat(static_cast<const WCHAR*>(Loaded(strings::kRequestSizeSummary)), static_cast<int>(s.requestSize));
  if (!Modular()) return;
  int configured = 0;
  for (const SlcSlot& slot : s.slots) configured += slot.Empty() ? 0 : 1;
  text.AppendFormat(static_cast<const WCHAR*>(Loaded(strings::kSlotSummary)), configured,
                    pccc::SumSlotWords(s.slots, true, pccc::kSlcSlots + 1),
                    pccc::SumSlotWords(s.slots, false, pccc::kSlcSlots + 1));
}

}  // namespace nx::cardnet

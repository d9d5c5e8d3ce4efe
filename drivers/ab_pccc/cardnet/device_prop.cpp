#include "drivers/ab_pccc/cardnet/device_prop.h"

#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cardnet/models.h"
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::cardnet {
namespace {

using S = CardDeviceSettings;
using pccc::kGenericModule;
using pccc::kNoModule;
using pccc::SlcSlot;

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

CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

std::u16string Text(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The catalogue index whose name (this driver's wording) equals `description` in any case.
int ModuleOfDescription(std::u16string_view description) {
  const std::u16string wanted = kit::UpperAscii(description);
  for (int i = 0; i < pccc::kSlcModuleCount; ++i) {
    if (kit::UpperAscii(ModuleName(i)) == wanted) return i;
  }
  return -1;
}

}  // namespace

std::u16string ModuleName(int index) {
  CString own;
  if (index >= 0 && index < pccc::kSlcModuleCount && own.LoadString(strings::kModuleNames + static_cast<UINT>(index))) {
    return Text(own);
  }
  const std::string_view name = pccc::SlcModuleAt(index).name;
  return {name.begin(), name.end()};
}

std::u16string GenericModuleText(int inputWords, int outputWords) {
  CString text;
  text.Format(static_cast<const WCHAR*>(Loaded(strings::kGenericModule)), inputWords, outputWords);
  return Text(text);
}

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

void CCardDeviceProp::SetModuleTable(const ModuleTable& table) {
  if (IsInUse()) return;
  ChangeMember(&S::slots, FromBytes(table));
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

bool CCardDeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  if (Modular()) {
    s.slots.fill(SlcSlot{});
    if (void* list = xml->GetElement(element, prefix, u"SLCModuleList", false)) {
      bool ok = true;
      for (void* module = xml->GetElement(list, prefix, u"SLCModule", false); module != nullptr && ok;) {
        XmlFirstInt32 slot = 0;
        XmlFirstInt32 input = 0;
        XmlFirstInt32 output = 0;
        CString description;
        const bool hasSlot = xml->ReadElement(module, prefix, u"Slot", true, slot) != nullptr;
        xml->ReadElement(module, prefix, u"InputWords", true, input);
        xml->ReadElement(module, prefix, u"OutputWords", true, output);
        const bool described = xml->ReadElement(module, prefix, u"Description", true, description) != nullptr;
        if (!hasSlot || slot < 1 || slot > pccc::kSlcSlots) {
          ok = false;
        } else {
          const int index = described ? ModuleOfDescription(Text(description)) : -1;
          SlcSlot& target = s.slots[static_cast<std::size_t>(slot - 1)];
          target = {kGenericModule, static_cast<std::uint8_t>(input), static_cast<std::uint8_t>(output)};
          if (index >= 0) {
            target.module = static_cast<std::uint8_t>(index);
            if (index != kGenericModule) {
              target.inputWords = pccc::SlcModuleAt(index).inputWords;
              target.outputWords = pccc::SlcModuleAt(index).outputWords;
            }
          }
        }
        void* next = ok ? xml->GetNextElement(module, false) : nullptr;
        xml->ReleaseElement(module);
        module = next;
      }
      xml->ReleaseElement(list);
      if (!ok) return false;
    }
  }
  XmlFirstInt32 size = kDefaultRequestSize;
  xml->ReadElement(element, prefix, u"RequestSize", true, size);
  s.requestSize = static_cast<std::uint16_t>(size);
  return true;
}

bool CCardDeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  if (Modular()) {
    void* list = xml->WriteElement(element, prefix, u"SLCModuleList", false, u"");
    if (list == nullptr) return false;
    bool ok = true;
    for (int i = 0; i < pccc::kSlcSlots && ok; ++i) {
      const SlcSlot& slot = s.slots[static_cast<std::size_t>(i)];
      if (slot.Empty()) continue;
      void* module = xml->WriteElement(list, prefix, u"SLCModule", false, u"");
      const std::u16string description = slot.module == kGenericModule
                                             ? GenericModuleText(slot.inputWords, slot.outputWords)
                                             : ModuleName(slot.module);
      ok = module != nullptr && xml->WriteElement(module, prefix, u"Slot", true, XmlFirstInt32{i + 1}) != nullptr &&
           xml->WriteElement(module, prefix, u"InputWords", true, XmlFirstInt32{slot.inputWords}) != nullptr &&
           xml->WriteElement(module, prefix, u"OutputWords", true, XmlFirstInt32{slot.outputWords}) != nullptr &&
           xml->WriteElement(module, prefix, u"Description", true, description.c_str()) != nullptr;
      if (module != nullptr) xml->ReleaseElement(module);
    }
    xml->ReleaseElement(list);
    if (!ok) return false;
  }
  return xml->WriteElement(element, prefix, u"RequestSize", true, XmlFirstInt32{s.requestSize}) != nullptr;
}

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

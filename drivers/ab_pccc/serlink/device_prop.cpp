#include "drivers/ab_pccc/serlink/device_prop.h"

#include <array>

#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/common/slc_module_list.h"
#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/ab_pccc/serlink/strings.h"

namespace nx::serlink {
namespace {

using S = Df1DeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

// The slots as the record holds them: module index, input words, output words, per slot.
static_assert(sizeof(pccc::SlcSlotTable) == 3 * pccc::kSlcSlots);

void ReadSlots(CFile* file, WORD, S& s) {
  if (file->Read(s.slots.data(), static_cast<UINT>(sizeof(s.slots))) != sizeof(s.slots)) throw -1;
}
void WriteSlots(CFile* file, const S& s) { file->Write(s.slots.data(), static_cast<UINT>(sizeof(s.slots))); }
bool SameSlots(const S& a, const S& b) { return a.slots == b.slots; }
void CopySlots(const S& from, S& to) { to.slots = from.slots; }

constexpr kit::RecordPart<S> kSlotPart{ReadSlots, WriteSlots, SameSlots, CopySlots};

// Records before version 1 hold only the slots; each version after adds one value. The request
// size and the slots shape the tag set and stay while the device is in use.
constexpr auto kFields = std::to_array<Field<S>>({
    kit::Part<S>().InPart(&kSlotPart, 0),
    Member(&S::errorChecking)
        .InRecord(RecordKind::Dword, 1, 1)
        .Clamped(0, 1)
        .WhileInUse()
        .InXml(XmlKind::Bool, u"ProtocolSettings", u"ErrorCheckingMethod")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::functionFileWrites)
        .InRecord(RecordKind::Dword, 2, 2)
        .WhileInUse()
        .InXml(XmlKind::Bool, nullptr, u"SupportsFunctionFiles")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::swapPlc5Floats)
        .InRecord(RecordKind::Dword, 3, 3)
        .Clamped(0, 1)
        .WhileInUse()
        .InXml(XmlKind::Bool, u"ProtocolSettings", u"SwapPLC5FloatWords")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::requestSizeSmall)
        .InRecord(RecordKind::Dword, 4, 4)
        .Clamped(0, 1)
        .InXml(XmlKind::Bool, u"ProtocolSettings", u"IsRequestSizeLarge")
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{kFields, CDf1DeviceProp::kVersion};
constexpr kit::PropRules kRules{};

// A slot of an old project's module code: empty (-1, 255), two retired analog modules that
// become a generic module of 4 input words, retired modules that become a generic module
// without words; any other code is the catalogue index in its low byte (empty past the
// catalogue).
pccc::SlcSlot LegacySlot(std::uint16_t code) {
  if (code == 0xFFFF || code == 255) return {pccc::kNoModule, 0, 0};
  if (code == 44 || code == 45) return {pccc::kGenericModule, 4, 0};
  if (code == 46 || code == 47 || (code >= 49 && code <= 59)) return {pccc::kGenericModule, 0, 0};
  const int index = code & 0xFF;
  if (index >= pccc::kSlcModuleCount) return {pccc::kNoModule, 0, 0};
  const pccc::SlcModule& module = pccc::SlcModuleAt(index);
  return {static_cast<std::uint8_t>(index), module.inputWords, module.outputWords};
}

CDevice* DeviceOf(CTableObj* owner) {
  return owner != nullptr && owner->GetType() == kRecordDevice ? static_cast<CDevice*>(owner) : nullptr;
}

}  // namespace

pccc::Df1Check CheckOf(const Df1DeviceSettings& settings) {
  return settings.errorChecking == 1 ? pccc::Df1Check::Bcc : pccc::Df1Check::Crc;
}
bool SwapsPlc5Floats(const Df1DeviceSettings& settings) { return settings.swapPlc5Floats == 0; }
pccc::RequestSize RequestSizeOf(const Df1DeviceSettings& settings) {
  return settings.requestSizeSmall == 1 ? pccc::RequestSize::Small : pccc::RequestSize::Large;
}

CDf1DeviceProp::CDf1DeviceProp(CTableObj* owner, CDf1DeviceProp* source)
    : SchemaProp(owner, kSchema, kRules, S{}), m_device(DeviceOf(owner)) {
  if (source != nullptr) Copy(*source);
}

void CDf1DeviceProp::ApplySettingsRecord(nx::bytes::ByteReader record) {
  pccc::SlcSlotTable slots{};
  for (pccc::SlcSlot& slot : slots) {
    std::uint16_t code = 0;
    if (!record.u16le(code)) return;
    slot = LegacySlot(code);
  }
  Modify([&](S& s) { s.slots = slots; });
  SetModified(true);
}

int CDf1DeviceProp::Model() const {
  return m_device != nullptr && m_device->GetModel() != nullptr ? ModelIndex(m_device->GetModel()) : -1;
}

bool CDf1DeviceProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S& s) {
  return !IsSlcModular(Model()) || ab_pccc::ReadSlcModuleList(xml, element, prefix, strings::kSlcTexts, s.slots);
}

bool CDf1DeviceProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S& s) {
  return !IsSlcModular(Model()) || ab_pccc::WriteSlcModuleList(xml, element, prefix, strings::kSlcTexts, s.slots);
}

void CDf1DeviceProp::AppendSummaryPart(CString& text, const S& s) {
  const int model = Model();
  text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kErrorCheckingSummary)),
                    CheckOf(s) == pccc::Df1Check::Bcc ? u"BCC" : u"CRC");
  if (IsPlc5(model)) {
    text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kSwapSummary)),
                      SwapsPlc5Floats(s) ? u"Yes" : u"No");
  }
  text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kRequestSizeSummary)),
                    RequestSizeOf(s) == pccc::RequestSize::Large ? u"Large" : u"Small");
  if (IsMicroLogix(model)) {
    text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kFunctionFilesSummary)),
                      s.functionFileWrites ? u"true" : u"false");
  }
  if (IsSlcModular(model)) {
    int configured = 0;
    for (const pccc::SlcSlot& slot : s.slots) configured += slot.Empty() ? 0 : 1;
    text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(strings::kSlotSummary)), configured,
                      pccc::SumSlotWords(s.slots, true, pccc::kSlcSlots + 1),
                      pccc::SumSlotWords(s.slots, false, pccc::kSlcSlots + 1));
  }
}

Df1DeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CDf1DeviceProp*>(prop);
  return own != nullptr ? own->Get() : Df1DeviceSettings{};
}

}  // namespace nx::serlink

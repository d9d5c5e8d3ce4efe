/*
 * Describes the device settings to the schema layer, which loads and saves them, and fills and
 * clears the runtime's slot tables. The overrides change only what a load or save reports or
 * skips.
 */
#include "drivers/ti505/hiunet/device_prop.h"

#include <algorithm>

#include "drivers/ti505/hiunet/strings.h"

namespace nx::ti505 {
namespace {

using S = TiwayDeviceSettings;
namespace strings = tiway_strings;

// A missing value falls back to the default, 1 (bit 1 is the least significant bit).
constexpr auto kFields = std::to_array<kit::Field<S>>({
    kit::Member(&S::bitOrder)
        .InRecord(kit::RecordKind::Dword, 0)
        .InXml(kit::XmlKind::Bool, nullptr, u"BitOrder")
        .WhenAbsent(kit::Absent::Default, kit::Absent::Default),
});

constexpr kit::Schema<S> kSchema{.fields = kFields,
                                 .version = CTiwayDeviceProp::kVersion,
                                 .recordName = u"Tiway_Device_Prop",
                                 .unreadableNameRewinds = true};

}  // namespace

// Entries are not compared, so one added twice takes two slots and Free gives back only the first.
// A null entry leaves its slot free.
std::size_t TiwayRuntimeSlots::Add(void* entry) {
  const auto free = std::ranges::find(m_slots, nullptr);
  if (free == m_slots.end()) return kSlots;
  *free = entry;
  return static_cast<std::size_t>(free - m_slots.begin());
}

void TiwayRuntimeSlots::Free(void* entry) {
  if (entry == nullptr) return;
  const auto held = std::ranges::find(m_slots, entry);
  if (held != m_slots.end()) *held = nullptr;
}

CTiwayDeviceProp::CTiwayDeviceProp(CTableObj* owner, CTiwayDeviceProp* source)
    : SchemaProp(owner, kSchema, kit::PropRules{}, source != nullptr ? source->Get() : S{}) {
  // The base takes over the field values only, so the version is carried across here.
  if (source != nullptr) SetVersion(source->GetVersion());
}

// In use, the load reports success without reading the element.
bool CTiwayDeviceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  return IsInUse() || SchemaProp::Load(xml, element, prefix);
}

bool CTiwayDeviceProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  SchemaProp::Save(xml, element, prefix);
  return true;
}

void CTiwayDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  CString format;
  format.LoadString(strings::kSummaryBitOrder);
  CString order;
  order.LoadString(settings.bitOrder == 0 ? strings::kBitOneIsMsb : strings::kBitOneIsLsb);
  CString line;
  line.Format(format, static_cast<const WCHAR*>(order));
  text += line;
}

}  // namespace nx::ti505

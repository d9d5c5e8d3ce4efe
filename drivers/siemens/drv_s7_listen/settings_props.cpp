/*
 * Describes how a channel's port and a CPU's rack and slot are kept in records and XML, and builds
 * the two settings objects on those descriptions. The schemas feed the SchemaProp base, which
 * holds the values, while the classes here add copying and summary text. A device's settings
 * object also carries the CPU's memory image, so copying one moves bytes as well as settings. The
 * lookups at the end go the other way, from a rack and slot to the device that holds them.
 */
#include "drivers/siemens/drv_s7_listen/settings_props.h"

#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/siemens/drv_s7_listen/strings.h"

namespace nx::s7listen {
namespace {

using kit::Absent;
using kit::RecordKind;
using kit::XmlKind;

constexpr auto kChannelFields = std::to_array<kit::Field<ChannelSettings>>({
    kit::Member(&ChannelSettings::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, u"CommunicationParameters", u"Port")
        .WhenAbsent(Absent::Default, Absent::Default),
});
constexpr kit::Schema<ChannelSettings> kChannelSchema{kChannelFields, CVirtualS7ChannelProp::kVersion};

// Rack and slot take one record byte each, rack first. Only upper bounds are given because both
// are unsigned: rack 0 to 7, slot 0 to 31.
constexpr auto kCpuFields = std::to_array<kit::Field<CpuSettings>>({
    kit::Member(&CpuSettings::rack)
        .InRecord(RecordKind::Byte, 0)
        .InXml(XmlKind::Number, u"CpuSettings", u"Rack")
        .WhenAbsent(Absent::Default, Absent::Default)
        .AtMost(kHighestRack),
    kit::Member(&CpuSettings::slot)
        .InRecord(RecordKind::Byte, 1)
        .InXml(XmlKind::Number, u"CpuSettings", u"Slot")
        .WhenAbsent(Absent::Default, Absent::Default)
        .AtMost(kHighestSlot),
});
constexpr kit::Schema<CpuSettings> kCpuSchema{kCpuFields, CVirtualS7DeviceProp::kVersion};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// A line break, then each line followed by a line break.
void AppendLines(CString& text, std::initializer_list<std::pair<UINT, int>> lines) {
  const CString lineBreak = Loaded(strings::kLineBreak);
  text += lineBreak;
  for (const auto& [format, value] : lines) {
    // The CString returned by Loaded lives until the end of this statement, so the pointer stays
    // valid while the text is formatted. Each format must hold exactly one %d. Port 102 gives a
    // line break, "Port Number: 102" and another line break.
    text.AppendFormat(static_cast<const WCHAR*>(Loaded(format)), value);
    text += lineBreak;
  }
}

}  // namespace

CVirtualS7ChannelProp::CVirtualS7ChannelProp(CTableObj* owner, CVirtualS7ChannelProp* source)
    : SchemaProp(owner, kChannelSchema, kit::PropRules{.inUse = kit::InUse::Ignore}, ChannelSettings{}) {
  if (source != nullptr) Copy(*source);
}

void CVirtualS7ChannelProp::AppendSummaryPart(CString& text, const ChannelSettings& settings) {
  AppendLines(text, {{strings::kSummaryPort, settings.port}});
}

CVirtualS7DeviceProp::CVirtualS7DeviceProp(CTableObj* owner, CVirtualS7DeviceProp* source)
    : SchemaProp(owner, kCpuSchema, kit::PropRules{}, CpuSettings{}) {
  // The default initializer has already created m_image when this body runs, so Copy has an image
  // to write into. Without a source the CPU keeps rack 0, slot 0.
  if (source != nullptr) Copy(*source);
}

void CVirtualS7DeviceProp::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  const auto& source = static_cast<const CVirtualS7DeviceProp&>(other);
  if (&source == this) return;
  // Into the image connections may be serving: the bytes, not another image.
  std::vector<std::uint8_t> bytes(kImageBytes);
  // Passing the bytes through a buffer means neither image has to be held while the other is
  // accessed.
  source.m_image->Read(0, bytes);
  m_image->Write(0, bytes);
}

void CVirtualS7DeviceProp::AppendSummaryPart(CString& text, const CpuSettings& settings) {
  AppendLines(text, {{strings::kSummaryRack, settings.rack}, {strings::kSummarySlot, settings.slot}});
}

// The cast is not checked at run time, so the device must belong to this driver.
CVirtualS7DeviceProp* CpuPropOf(CDevice* device) {
  return device != nullptr ? static_cast<CVirtualS7DeviceProp*>(device->GetCustomProp()) : nullptr;
}

// Devices are numbered from 0 and the first null ends the walk. If two CPUs share a rack and slot,
// the one with the lower index is returned.
CDevice* FirstDeviceAt(CChannel& channel, const CpuSettings& cpu) {
  for (int i = 0; CDevice* device = channel.GetDevice(i); ++i) {
    CVirtualS7DeviceProp* prop = CpuPropOf(device);
    if (prop == nullptr) continue;
    const CpuSettings at = prop->Get();
    if (at.rack == cpu.rack && at.slot == cpu.slot) return device;
  }
  return nullptr;
}

}  // namespace nx::s7listen

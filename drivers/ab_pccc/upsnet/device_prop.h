// The settings the server keeps with each UPS device: the agent's port and protocol, the
// community its requests carry, the most objects in one GetRequest and whether objects the
// agent does not have are logged; and, not stored, the slots of its trap values.
//
// The community is one of two presets, read-write ("MOSSGAP") and read-only ("TINDRA"), whose
// octets are the driver's settings (community_presets.h), or a community of the user's own of
// at most 15 characters. The kind follows from the text: either preset's name, in any case,
// selects it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drivers/ab_pccc/upsnet/trap_slots.h"
#include "drivers/kit/settings/schema_prop.h"

namespace nx::upsnet {

inline constexpr std::int32_t kProtocolTcp = 0;
inline constexpr std::int32_t kProtocolUdp = 1;
inline constexpr std::int32_t kCommunityReadWrite = 0;
inline constexpr std::int32_t kCommunityReadOnly = 1;
inline constexpr std::int32_t kCommunityUser = 3;
inline constexpr std::size_t kMaxCommunity = 15;
inline constexpr int kMinItemsPerMessage = 1;
inline constexpr int kMaxItemsPerMessage = 25;
inline constexpr std::u16string_view kReadWriteName = u"MOSSGAP";
inline constexpr std::u16string_view kReadOnlyName = u"TINDRA";

struct UpsDeviceSettings {
  std::uint16_t port = 161;
  std::int32_t protocol = kProtocolUdp;
  std::uint16_t itemsPerMessage = 25;
  std::int32_t communityKind = kCommunityReadWrite;
  std::u16string community = std::u16string(kReadWriteName);
  std::int32_t communityLength = static_cast<std::int32_t>(kReadWriteName.size());
  std::int32_t postErrors = 0;
};

// The kind of a community text: a preset's name (case ignored; empty text is the read-write
// preset), else the user's own.
std::int32_t CommunityKindOf(std::u16string_view text);
// The settings with the community's kind, length and text in agreement (a preset's name for a
// preset, a user community cut to 15 characters).
UpsDeviceSettings Agreed(UpsDeviceSettings settings);

class CUpsDeviceProp final : public kit::SchemaProp<UpsDeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  // The defaults; with `source`, a copy of its settings sharing its trap slots.
  CUpsDeviceProp(CTableObj* owner, CUpsDeviceProp* source);

  const std::shared_ptr<TrapSlots>& Traps() const { return m_traps; }

  // Whether the device's tags are to be generated again: its model, or its ID while no client
  // refers to it, differs from the one last seen (a new device has seen none; a loaded one has
  // seen its own; one loaded from a stream with no system file, a pasted one, is due at once).
  // Runtime state only; the channel's tick checks it.
  bool NoteDevice(int model, int id, bool referred);

  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file) override;

 private:
  UpsDeviceSettings Rules(UpsDeviceSettings settings) const override { return Agreed(std::move(settings)); }
  void AppendSummaryPart(CString& text, const UpsDeviceSettings& settings) override;

  // The owner's model and ID as a load leaves them.
  void SeeOwner();

  std::shared_ptr<TrapSlots> m_traps = std::make_shared<TrapSlots>();
  int m_seenModel = -1;
  int m_seenId = -1;
  bool m_regenerate = false;
};

// The device's settings, the defaults when it has no settings object of this driver.
UpsDeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::upsnet

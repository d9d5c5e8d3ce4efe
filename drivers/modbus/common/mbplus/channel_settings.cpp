/*
 * Binds the adapter number to its stored record and its message text through a schema, and reads
 * it for a channel or from an old project's block.
 */
#include "drivers/modbus/common/mbplus/channel_settings.h"

#include "common/contract/channel.h"
#include "drivers/modbus/common/mbplus/messages.h"

namespace nx::mbplus {
namespace {

using S = ChannelSettings;

constexpr std::array kFields{
    nx::kit::Member(&S::adapter).InRecord(nx::kit::RecordKind::Dword, 0).Format(messages::kAdapterNumber),
};
constexpr nx::kit::Schema<S> kSchema{.fields = kFields, .version = CMbpChannelSettings::kVersion};
constexpr nx::kit::PropRules kPropRules{.inUse = nx::kit::InUse::Ignore};

}  // namespace

CMbpChannelSettings::CMbpChannelSettings(CTableObj* owner, const CMbpChannelSettings* source)
    : SchemaProp(owner, kSchema, kPropRules, ChannelSettings{}) {
  // Runs after the base has set the defaults, so the source's values replace them.
  if (source != nullptr) Copy(*source);
}

int CMbpChannelSettings::GetAdapterNumber() {
  return Inspect([](const S& s) { return s.adapter; });
}

void CMbpChannelSettings::SetAdapterNumber(int adapter) {
  ChangeMember(&S::adapter, static_cast<std::int32_t>(adapter));
}

// The number is the little-endian double word at bytes 52 to 55; a record shorter than 56 bytes
// leaves the present number unchanged.
void CMbpChannelSettings::ApplySettingsRecord(nx::bytes::ByteReader record) {
  std::uint32_t adapter = 0;
  if (!record.skip(kLegacyAdapterOffset) || !record.u32le(adapter)) return;
  SetAdapterNumber(static_cast<int>(adapter));
}

int AdapterNumberOf(CChannel* channel) {
  // A channel of these drivers only ever holds the settings object they made for it.
  auto* settings = channel != nullptr ? static_cast<CMbpChannelSettings*>(channel->GetCustomProp()) : nullptr;
  // Adapter 0 also answers for a null channel.
  return settings != nullptr ? settings->GetAdapterNumber() : 0;
}

}  // namespace nx::mbplus

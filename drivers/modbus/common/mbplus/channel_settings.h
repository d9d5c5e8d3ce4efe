// The settings object the server keeps with each Modbus Plus channel: the number (0..3) of the
// adapter card the channel uses. Its record is the version word 0 and the number; it has no
// XML form.
#pragma once

#include "drivers/kit/settings/schema_prop.h"

class CChannel;

namespace nx::mbplus {

struct ChannelSettings {
  std::int32_t adapter = 0;
};

class CMbpChannelSettings final : public nx::kit::SchemaProp<ChannelSettings> {
 public:
  static constexpr WORD kVersion = 0;
  static constexpr int kAdapters = 4;
  // Where an old project's channel block keeps the adapter number.
  static constexpr std::size_t kLegacyAdapterOffset = 52;

  // The defaults; with `source`, a copy of its version and settings.
  CMbpChannelSettings(CTableObj* owner, const CMbpChannelSettings* source);

  int GetAdapterNumber();
  // Stores a changed number and marks the object (and so its channel) modified.
  void SetAdapterNumber(int adapter);

  void ApplySettingsRecord(nx::bytes::ByteReader record) override;
};

// The adapter number of a channel of a driver on the layer: its settings object's, 0 without
// one.
int AdapterNumberOf(CChannel* channel);

}  // namespace nx::mbplus

// The settings object the server keeps with each channel of the serial driver: the channel's
// own DF1 station number, the link protocol, the half-duplex slave poll delay and the
// full-duplex station filter. The binary record goes through the kit's settings schema.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::serlink {

// The link protocols, as the record numbers them.
enum class Df1Protocol : std::int32_t { FullDuplex = 0, HalfDuplex = 1, Kf2Kf3HalfDuplex = 3, RadioModem = 4 };

struct Df1ChannelSettings {
  std::int32_t stationNumber = 0;
  std::int32_t protocol = static_cast<std::int32_t>(Df1Protocol::FullDuplex);
  std::int32_t slavePollDelayMs = 500;
  bool onlyAcceptOwnStation = false;
};

// The protocol a stored number means: 0 full duplex, 1 and 3 the half-duplex masters, any
// other number the radio modem.
Df1Protocol ProtocolOf(const Df1ChannelSettings& settings);

class CDf1ChannelProp final : public kit::SchemaProp<Df1ChannelSettings> {
 public:
  static constexpr WORD kVersion = 4;

  // The defaults; with `source`, a copy of all its fields.
  CDf1ChannelProp(CTableObj* owner, CDf1ChannelProp* source);

 private:
  // LinkSettings: StationNumber, and under Protocol the element of the protocol in use with
  // its own setting (FullDuplex its station filter, the half-duplex masters their poll delay).
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, Df1ChannelSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const Df1ChannelSettings& settings) override;
  void AppendSummaryPart(CString& text, const Df1ChannelSettings& settings) override;
};

// The protocol's name as summaries show it.
const WCHAR* ProtocolName(Df1Protocol protocol);

// The channel's settings, the defaults when it has no settings object of this driver.
Df1ChannelSettings ChannelSettingsOf(CCustomProp* prop);

}  // namespace nx::serlink

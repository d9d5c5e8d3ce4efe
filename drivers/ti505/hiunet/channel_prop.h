// The settings object the server keeps with each TIWAY channel: the adapter, channel A,
// channel B, network manager and HIU configuration and the macro lists, each a member settings
// object of its own. The binary form is the header (version 1) and the members in that order;
// version-0 streams end before the macro lists. The XML is one tree under the channel's
// element: only "TIWAY1" for such an adapter, else "UNILINK" with the mode's element holding
// the adapter, the network configuration when the network manager is off its defaults, the
// HIU configuration when the HIU is, and the macro lists. Old channel records carry a 64-byte
// block instead.
#pragma once

#include "common/contract/custom_prop.h"
#include "drivers/ti505/hiunet/channel_config.h"
#include "drivers/ti505/hiunet/macro_list_prop.h"

namespace nx::ti505 {

class CTiwayChannelProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 1;

  // The defaults; with `source`, its version, every field of every member and copies of its
  // macros.
  CTiwayChannelProp(CTableObj* owner, CTiwayChannelProp* source, LeftOutLinkLog log = nullptr);

  CTiwayAdapterConfig& Adapter() { return m_adapter; }
  CTiwayChannelAConfig& ChannelA() { return m_channelA; }
  CTiwayChannelBConfig& ChannelB() { return m_channelB; }
  CTiwayNetworkManagerConfig& NetworkManager() { return m_manager; }
  CTiwayHiuConfig& Hiu() { return m_hiu; }
  CTiwayMacroListProp& Macros() { return m_macros; }

  // Whether any field of the five configuration members differs (the macros are not compared).
  bool IsDifferent(CTiwayChannelProp& other);

  // The base copy: the version only (the settings are copied on creation).
  void Copy(const CCustomProp& other) override { CCustomProp::Copy(other); }
  void ApplySettingsRecord(bytes::ByteReader record) override;
  void GetSettingsText(CString& text) override;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file) override;
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file) override;

 private:
  CTiwayAdapterConfig m_adapter;
  CTiwayChannelAConfig m_channelA;
  CTiwayChannelBConfig m_channelB;
  CTiwayNetworkManagerConfig m_manager;
  CTiwayHiuConfig m_hiu;
  CTiwayMacroListProp m_macros;
};

}  // namespace nx::ti505

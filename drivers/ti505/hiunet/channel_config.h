// The five configuration members of a TIWAY channel's settings: the adapter, its network
// channels A and B, the network manager and the HIU. Each is a settings object of its own with
// the channel as its owner: its binary record (behind its own settings header, version 0) comes
// from a field table; its XML is the part of the channel's element tree that it loads from the
// element the channel hands it (none: every default); its summary is its block of the channel's
// summary. The getters and setters take the member's own lock; a changed value marks the
// channel modified.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::ti505 {

inline constexpr std::uint32_t kAdapterUnilink = 0;
inline constexpr std::uint32_t kAdapterTiway1 = 1;
inline constexpr std::uint32_t kHostMhiu = 0;
inline constexpr std::uint32_t kHostHiu = 1;
inline constexpr std::uint32_t kHostMhiuEha = 2;
inline constexpr std::uint32_t kHostHiuEha = 3;
inline constexpr std::uint32_t kBaudRateCount = 12;

// MHIU and MHIU - EHA Mode; the others are the HIU modes.
constexpr bool IsMhiuMode(std::uint32_t hostConfiguration) {
  return hostConfiguration == kHostMhiu || hostConfiguration == kHostMhiuEha;
}

struct TiwayAdapterSettings {
  std::uint32_t adapterType = kAdapterUnilink;
  std::uint32_t hostConfiguration = kHostMhiu;
  std::uint32_t macroStorage = 0;
  std::uint32_t maximumSecondaryAddress = 254;  // used in the MHIU modes
  std::uint32_t networkAddress = 1;             // used in the HIU modes

  bool operator==(const TiwayAdapterSettings&) const = default;
};

// Channel A and channel B; only channel B keeps `channelBAvailable`.
struct TiwayChannelSettings {
  std::uint32_t channelBAvailable = 1;
  std::uint32_t useDipSwitchSettings = 1;
  std::uint32_t useDefaultTimeouts = 1;
  std::uint32_t modemOperation = 0;  // 0 asynchronous, 1 synchronous
  std::uint32_t duplexing = 0;       // 0 half, 1 full
  std::uint32_t encoding = 0;        // 0 NRZ, 1 NRZI
  std::uint32_t baudRate = 7;        // the index of 9600
  std::uint32_t rtsCtsDelay = 1000;  // ms
  std::uint32_t transmitDelay = 0;
  std::uint32_t secondaryTurnAround = 15;

  bool operator==(const TiwayChannelSettings&) const = default;
};

struct TiwayNetworkManagerSettings {
  std::uint32_t useDefaultConfiguration = 1;
  std::uint32_t enableAutoRedundantMedia = 0;
  std::uint32_t allowHiusToIssueDisconnect = 0;
  std::uint32_t useDefaultTimeouts = 1;
  std::uint32_t buffersForHiusDetected = 0;  // 0: the default
  std::uint32_t pollDelay = 40;              // ms
  std::uint32_t pollPeriod = 40;
  std::uint32_t maximumPollTime = 10000;
  std::uint32_t channelRetries = 3;

  bool operator==(const TiwayNetworkManagerSettings&) const = default;
};

struct TiwayHiuSettings {
  std::uint32_t useDefaultConfiguration = 1;
  std::uint32_t useDipSwitchSettings = 1;
  std::uint32_t useDefaultTimeouts = 1;
  std::uint32_t modemOperation = 0;
  std::uint32_t duplexing = 0;
  std::uint32_t encoding = 0;
  std::uint32_t baudRate = 7;
  std::uint32_t ctsWait = 1000;  // ms
  std::uint32_t transmitDelay = 0;

  bool operator==(const TiwayHiuSettings&) const = default;
};

template <class S>
class TiwayConfigMember : public kit::SchemaProp<S> {
 public:
  static constexpr WORD kVersion = 0;

  using kit::SchemaProp<S>::SchemaProp;

  std::uint32_t Value(std::uint32_t S::*field) {
    return this->Inspect([field](const S& s) { return s.*field; });
  }
  // Stores a changed value and marks the member, and so the channel, modified.
  bool Change(std::uint32_t S::*field, std::uint32_t value) { return this->ChangeMember(field, value); }
};

class CTiwayAdapterConfig final : public TiwayConfigMember<TiwayAdapterSettings> {
 public:
  CTiwayAdapterConfig(CTableObj* owner, const TiwayAdapterSettings& initial);
  // The adapter type an XML load finds, stored without marking the channel modified.
  void TakeLoadedAdapterType(std::uint32_t type);

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, TiwayAdapterSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const TiwayAdapterSettings& settings) override;
  void AppendSummaryPart(CString& text, const TiwayAdapterSettings& settings) override;
};

// Loads from and saves into the network configuration element.
class CTiwayChannelConfig : public TiwayConfigMember<TiwayChannelSettings> {
 protected:
  CTiwayChannelConfig(CTableObj* owner, bool channelB, const TiwayChannelSettings& initial);

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, TiwayChannelSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const TiwayChannelSettings& settings) override;
  void AppendSummaryPart(CString& text, const TiwayChannelSettings& settings) override;

  bool m_channelB;
};

class CTiwayChannelAConfig final : public CTiwayChannelConfig {
 public:
  CTiwayChannelAConfig(CTableObj* owner, const TiwayChannelSettings& initial)
      : CTiwayChannelConfig(owner, false, initial) {}
};

class CTiwayChannelBConfig final : public CTiwayChannelConfig {
 public:
  CTiwayChannelBConfig(CTableObj* owner, const TiwayChannelSettings& initial)
      : CTiwayChannelConfig(owner, true, initial) {}
};

// Loads from and saves into the network configuration element.
class CTiwayNetworkManagerConfig final : public TiwayConfigMember<TiwayNetworkManagerSettings> {
 public:
  CTiwayNetworkManagerConfig(CTableObj* owner, const TiwayNetworkManagerSettings& initial);

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, TiwayNetworkManagerSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix,
                   const TiwayNetworkManagerSettings& settings) override;
  void AppendSummaryPart(CString& text, const TiwayNetworkManagerSettings& settings) override;
};

// Loads from and saves into the adapter element.
class CTiwayHiuConfig final : public TiwayConfigMember<TiwayHiuSettings> {
 public:
  CTiwayHiuConfig(CTableObj* owner, const TiwayHiuSettings& initial);

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, TiwayHiuSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const TiwayHiuSettings& settings) override;
  void AppendSummaryPart(CString& text, const TiwayHiuSettings& settings) override;
};

}  // namespace nx::ti505

// The weather channel's one setting, the Service ID that the service issues to a subscriber and
// that every request of the channel's devices sends. It is a credential: both project forms
// keep it sealed (a plain one of an older project still loads), and the summary shows it
// masked. The service's protocol sends it in the clear in each request's query.
#pragma once

#include <string>

#include "drivers/kit/settings/password_sealing.h"
#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"

namespace nx::weather {

struct WeatherChannelFields {
  CString serviceId;
  bool operator==(const WeatherChannelFields&) const = default;
};

// What a Service ID shows as in texts: four asterisks, or nothing for none.
CString MaskedServiceId(const CString& serviceId);

class CWeatherChannelProp final : public nx::kit::SchemaProp<WeatherChannelFields> {
 public:
  // Version 1 seals the Service ID; version 0 records hold it plain.
  static constexpr WORD kVersion = 1;

  // A new property of `channel` (empty Service ID), or with `source` a copy of it. `keyPath`
  // is the file of the key that seals the Service ID.
  CWeatherChannelProp(CTableObj* channel, const CWeatherChannelProp* source, std::u16string keyPath);

  CString GetServiceId();
  // Stores a Service ID that differs (compared exactly); then every subscription of every
  // device of the channel is marked changed, so that each feed fetches at its next step.
  void SetServiceId(const CString& serviceId);

  void GetSettingsText(CString& text) override;

 private:
  nx::kit::SecretSealing* Sealing() override { return &m_sealing; }

  nx::kit::PasswordSealing m_sealing;
};

}  // namespace nx::weather

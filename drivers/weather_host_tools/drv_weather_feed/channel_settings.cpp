#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"

#include <array>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"

namespace nx::weather {
namespace {

using C = WeatherChannelFields;
using nx::kit::Absent;
using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::XmlKind;

constexpr std::array kFields{
    Member(&C::serviceId)
        .InRecord(RecordKind::Sealed, 0)
        .SealedFrom(CWeatherChannelProp::kVersion)
        .InXml(XmlKind::Sealed, u"Settings", u"PartnerID")
        .WhenAbsent(Absent::Default, Absent::Default),
};

constexpr nx::kit::Schema<C> kSchema{kFields, CWeatherChannelProp::kVersion};
constexpr nx::kit::PropRules kPropRules{.inUse = nx::kit::InUse::Ignore};

}  // namespace

CString MaskedServiceId(const CString& serviceId) { return serviceId.IsEmpty() ? CString() : CString(u"****"); }

CWeatherChannelProp::CWeatherChannelProp(CTableObj* channel, const CWeatherChannelProp* source, std::u16string keyPath)
    : SchemaProp(channel, kSchema, kPropRules, WeatherChannelFields{}), m_sealing(std::move(keyPath)) {
  if (source != nullptr) Copy(*source);
}

CString CWeatherChannelProp::GetServiceId() { return Get().serviceId; }

void CWeatherChannelProp::SetServiceId(const CString& serviceId) {
  if (GetServiceId() == serviceId) return;
  // The owner of a channel's property is its channel.
  if (auto* channel = static_cast<CChannel*>(GetOwner())) {
    for (int i = 0;; ++i) {
      CDevice* device = channel->GetDevice(i);
      if (device == nullptr) break;
      if (auto* settings = dynamic_cast<CWeatherDeviceSettings*>(device->GetCustomProp())) settings->MarkAllChanged();
    }
  }
  Set(WeatherChannelFields{serviceId});
}

void CWeatherChannelProp::GetSettingsText(CString& text) {
  CString lineEnd;
  lineEnd.LoadString(strings::kLineEnd);
  CString format;
  format.LoadString(strings::kServiceIdLine);
  CString line;
  line.Format(format, static_cast<const WCHAR*>(MaskedServiceId(GetServiceId())));
  text += lineEnd;
  text += line;
  text += lineEnd;
}

}  // namespace nx::weather

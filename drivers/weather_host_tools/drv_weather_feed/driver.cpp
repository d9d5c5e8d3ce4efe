// The weather driver's hooks: its information block and model, the tag address check, the
// device's and the channel's settings, and the channel table whose objects queue the reads
// that the devices' pollers answer (weather_channel.h, device_poller.h).
#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_weather_feed/addresses.h"
#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_poller.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/device_pages.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/service_id_page.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "drivers/weather_host_tools/drv_weather_feed/weather_channel.h"
#include "drivers/weather_host_tools/drv_weather_feed/weather_tags.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/text/format.h"

namespace {

namespace strings = nx::weather::strings;
using nx::weather::CWeatherChannel;

CDriverChannelTable<CWeatherChannel> g_channels;

constexpr WCHAR kModelName[] = u"WeatherBug";
// Beside the module: the key that seals the channels' Service IDs.
constexpr WCHAR kServiceIdKeyFile[] = u"drv_weather_feed.key";
constexpr int kMaxDevices = 255;
constexpr int kConnectTimeoutS = 30;
constexpr int kRequestTimeoutMs = 10000;
constexpr int kAttempts = 3;

// Device and channel pages (in XML too), connect time-out, timing, bit 12, pending removal and
// no device ID; no modem lines, encapsulation or automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagReserved12 | kDriverFlagDevicePropertiesXml |
                               kDriverFlagRemovalStopsAtPending | kDriverFlagNoDeviceId;
static_assert(kDriverFlags == 0xC81198u);

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  // The driver reads the connect time-out in seconds.
  info.SetDefConnectTimeout(kConnectTimeoutS);
  info.SetDefRequestTimeout(kRequestTimeoutMs);
  info.SetDefAttempts(kAttempts);
  for (const DATATYPE type : {DATATYPE_LONG, DATATYPE_FLOAT, DATATYPE_STRING}) {
    const std::u16string hint = nx::text::Format(u"<subscription>.<item> %s", DataTypeName(type));
    info.AddHint(hint.c_str(), type, true);
  }
  return true;
}

// The poll threads deliver under their channel's object.
bool DeliverOnChannel(CChannel* channel, const std::function<void()>& deliver) {
  return g_channels.WithFirst([channel](const CWeatherChannel& object) { return object.Serves(channel); },
                              [&](CWeatherChannel&) { deliver(); });
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"WeatherBug", u"WeatherBug Driver", u"drv_weather_feed"),
    .identity = {.name = strings::kDriverName, .driverId = 3326},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100},
    .pages = {.channel = {20741, 30741, 5105, 5205},
              .deviceWizardPages = 4,
              .channelWizardPages = 1,
              .device = {0, 0, 5108, 5208}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int&) {
  return nx::weather::ValidateWeatherAddress(
             std::u16string_view(address, static_cast<std::size_t>(address.GetLength())), dataType)
      .code;
}

int drv_ParseTagAddress(CScanTag* record) {
  return record != nullptr && nx::weather::AttachWeatherTag(*record) ? 1 : 0;
}

void drv_ReleaseTag(CScanTag* record) {
  if (record != nullptr) nx::weather::DetachWeatherTag(*record);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  const std::u16string keyPath =
      module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), kServiceIdKeyFile);
  return NewCustomProp<nx::weather::CWeatherChannelProp>(channel, source, keyPath);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::weather::CWeatherDeviceSettings>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { nx::weather::pages::AssignChannelPage(entry); }

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::weather::pages::AssignDevicePage(entry) ? 1 : 0; }

void drv_Start() { nx::weather::DevicePollers().SetDelivery(DeliverOnChannel); }

NX_KIT_SLOT_HOOKS(g_channels)

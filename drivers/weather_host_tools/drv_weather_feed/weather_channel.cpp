/*
 * Divides a channel's tick between generating tags and passing on requests. A single device
 * pointer links the two: the regeneration scan or an outside call sets it, and the tick that finds
 * it set takes it, builds the tags and leaves requests for later. Reads go through the link stored
 * in each tag to the device pollers, which answer them outside the tick.
 */
#include "drivers/weather_host_tools/drv_weather_feed/weather_channel.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_poller.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "drivers/weather_host_tools/drv_weather_feed/weather_tags.h"

namespace nx::weather {
namespace {

constexpr DWORD kGeneratedScanRateMs = 100;
constexpr DWORD kReadOnly = 0;

// Null for a null device and for settings of another type; callers have to check.
CWeatherDeviceSettings* SettingsOf(CDevice* device) {
  return device != nullptr ? dynamic_cast<CWeatherDeviceSettings*>(device->GetCustomProp()) : nullptr;
}

CString Text(const std::u16string& text) { return CString(text.c_str()); }

}  // namespace

CWeatherChannel::CWeatherChannel(kit::ChannelSlot slot)
    : ChannelObject(std::move(slot)), m_generation(nx::kit::HandToServer(Context()), CString()) {}

// Runs while the base object still exists, as Channel() is needed to find the pollers.
CWeatherChannel::~CWeatherChannel() { DevicePollers().RemoveChannel(Channel()); }

void CWeatherChannel::Tick(DWORD) {
  // Scanning first lets a request found now be generated in this same tick.
  ScanForRegeneration();
  if (m_generationDevice != nullptr) {
    GenerateTags();
    return;
  }
  ServiceRequests();
}

// A null device is ignored and leaves an earlier mark in place.
void CWeatherChannel::AutoGenerateTagDatabase(CDevice* device) {
  if (device != nullptr) m_generationDevice = device;
}

// Running past the last device costs one tick that only resets the index: three devices take four
// ticks per round.
void CWeatherChannel::ScanForRegeneration() {
  CDevice* device = Channel()->GetDevice(m_scanIndex);
  if (device == nullptr) {
    m_scanIndex = 0;
    return;
  }
  CWeatherDeviceSettings* settings = SettingsOf(device);
  if (settings != nullptr && settings->IsRegenerateRequested()) {
    m_generationDevice = device;
    // Cleared as soon as the device is marked, or each later round would generate again.
    settings->SetRegenerateRequested(false);
  }
  ++m_scanIndex;
}

void CWeatherChannel::GenerateTags() {
  CDevice* device = m_generationDevice;
  // Taken off before the run, so one mark gives one generation.
  m_generationDevice = nullptr;
  FwLogMessage(strings::kGeneratingTags, Channel()->GetName(), device->GetName());
  CWeatherDeviceSettings* settings = SettingsOf(device);
  m_generation.Run(device, [settings](CTagDatabaseContainer& tags) {
    // A device without weather settings gets no tags, yet the run counts as successful.
    if (settings == nullptr) return true;
    nx::kit::TagBuilder builder(tags);
    for (const GeneratedTag& tag : settings->EnabledSubscriptionTags()) {
      builder.Add(Text(tag.group), Text(tag.name), Text(tag.address), Text(tag.description),
                  static_cast<DATATYPE>(tag.dataType), kGeneratedScanRateMs, kReadOnly);
    }
    return true;
  });
  m_generation.Poll();
  if (settings != nullptr) settings->SetGenerationDone(true);
}

// The cap keeps a long queue from holding up the tick; the rest waits for the next one.
void CWeatherChannel::ServiceRequests() {
  for (int taken = 0; taken < kRequestsPerTick; ++taken) {
    CScanTag* request = FwGetNextRequest(Context(), 0);
    if (request == nullptr) return;
    if (request->flags.writeRequest) {
      FwCompleteWrite(request, false, true, kOwnWriteHandles, true);
    } else if (!QueueWeatherRead(*request)) {
      FwTagInvalidate(request, nullptr, nullptr);
    }
  }
}

}  // namespace nx::weather

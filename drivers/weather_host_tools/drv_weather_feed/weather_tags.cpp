/*
 * Ties a scan tag to the feed item behind its address. Attaching checks the address, registers the
 * item with the device's poller and stores the resulting link in the record; queuing a read
 * follows that link, and detaching gives it back. Attach has to run first, as it sets up the field
 * the other two read.
 */
#include "drivers/weather_host_tools/drv_weather_feed/weather_tags.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "drivers/weather_host_tools/drv_weather_feed/addresses.h"
#include "drivers/weather_host_tools/drv_weather_feed/device_poller.h"

namespace nx::weather {
namespace {

struct WeatherTagFields {
  WeatherTagLink* link;  // owned; null: the tag has no item
};

WeatherTagLink*& LinkOf(CScanTag& record) { return TagFields<WeatherTagFields>(record).link; }

}  // namespace

bool AttachWeatherTag(CScanTag& record) {
  // Set before the address check, so a rejected tag has a null link that detaching and queuing can
  // handle.
  SetTagFields(record, WeatherTagFields{.link = nullptr});
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
  const std::u16string_view text = address != nullptr ? std::u16string_view(address) : std::u16string_view();
  int dataType = ScalarType(static_cast<int>(record.dataType));
  const AddressCheck check = ValidateWeatherAddress(text, dataType);
  if (check.code != 0) {
    LogTagAddressNotValid(record, address != nullptr ? address : u"");
    return false;
  }
  CDevice* device = record.device;
  auto* channel = device != nullptr ? static_cast<CChannel*>(device->GetParent()) : nullptr;
  // The record takes over ownership from the smart pointer; DetachWeatherTag deletes the link.
  LinkOf(record) = DevicePollers().RegisterItem(channel, device, check.feed, check.itemKey).release();
  record.flags.blockable = false;
  return true;
}

void DetachWeatherTag(CScanTag& record) {
  WeatherTagLink*& link = LinkOf(record);
  if (link == nullptr) return;
  // Unregistering reads the link, so it comes before the delete. The null stored afterwards makes
  // a second detach do nothing.
  CDevicePollerTable::UnregisterItem(*link);
  delete link;
  link = nullptr;
}

// The key is copied into the queued read, but the request is held by pointer and must stay alive
// until it is answered.
bool QueueWeatherRead(CScanTag& request) {
  WeatherTagLink* link = LinkOf(request);
  return link != nullptr && link->poller->QueueRead(link->feed, FeedRead{&request, link->itemKey});
}

}  // namespace nx::weather

#include "server/model/devices/device_table_texts.h"

#include "platform/resources/string_table.h"

namespace nx::model {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kEvtAddDeviceFailed, u"The device could not be added."},
    {kMsgTooManyDevices, u"Channel '%s' already has the most devices its model allows."},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

void UseDeviceTableTexts() { static_cast<void>(kStringTable); }

}  // namespace nx::model

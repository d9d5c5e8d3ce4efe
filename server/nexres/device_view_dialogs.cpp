// The external device view: its dialog template, the pictures of its tree items and the
// texts of its placeholders.
#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/tree_view_messages.h"
#include "server/nexres/pictures.h"
#include "server/project/external/external_device_view_ids.h"

namespace {

namespace external = nx::project::external;

constexpr nx::ui::ControlTemplate kDeviceViewControls[] = {
    {WC_TREEVIEW,
     external::kExternalDeviceTree,
     u"",
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
     {0, 0, 240, 320}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {external::kExternalDeviceTemplate, u"Devices", {240, 320}, kDeviceViewControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The device tree's images: channel, device, group, open group, stopped channel, idle
// device, the placeholders that add a channel and a device.
constexpr nx::ui::PictureRows kDeviceTreeImages[] = {
    nx::nexres::kChannelItemPicture,    nx::nexres::kDeviceItemPicture,         nx::nexres::kGroupItemPicture,
    nx::nexres::kOpenGroupItemPicture,  nx::nexres::kStoppedChannelItemPicture, nx::nexres::kIdleDeviceItemPicture,
    nx::nexres::kAddChannelItemPicture, nx::nexres::kAddDeviceItemPicture};
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{external::kExternalDeviceImages, {128, 16}, kDeviceTreeImages}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

constexpr nx::resources::StringEntry kStrings[] = {
    {external::kTextAddFirstChannel, u"Click to add a channel."},
    {external::kTextAddFirstDevice, u"Click to add a device."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

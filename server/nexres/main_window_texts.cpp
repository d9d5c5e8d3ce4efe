// The texts and resources of the main window: its status bar's panes, the notification-area
// icon's tip and menu, the tool bar's prompts and tips, the log-out item, the tips of the grey
// settings and channel diagnostics items, the answer of DCOM Configuration, the single help
// command of the edition that has one, the tab view's template, pictures and titles, the device
// tree's delete questions and paste refusal, the CSV transfer's file dialogs, and the tag view's
// column titles and placeholder.
#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/tab_ctrl.h"
#include "server/nexres/pictures.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    {1890, u"Busy"},
    {2834,
     u"The device on the clipboard belongs to the driver '%s'; it can only be pasted into a channel of that driver."},
    {1891, u"Ready"},
    {1892,
     u"DCOM configuration is not available here: this server runs without DCOM. OPC clients of other machines "
     u"reach it through its OPC UA endpoint (Tools > Settings, \"OPC UA\")."},
    {5130, u"Delete the channel '%s' with its devices and tags?"},
    {5131, u"Delete the device '%s' with its tags?"},
    {5132, u"Delete the tag group '%s' with its tags?"},
    {5140, u"Devices"},
    {5142, u"Advanced Tags"},
    {5175, u"Address"},
    {5176, u"Scan Rate"},
    {5179, u"Active tags: %d of %d"},
    {5183, u"Tag Name"},
    {5187, u"Data Type"},
    {5190, u"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||"},
    {5197, u"Export Tags to a CSV File"},
    {5198, u"Import Tags from a CSV File"},
    {5202, u"Clients: %d"},
    {5215, u"Log &Out"},
    {5219, u"Log &Out %s"},
    {5220, u"User: %s"},
    {5222,
     u"%s does not have the right \"Control the runtime\" that the settings need: add a user with it in Users > "
     u"User Manager, then log in as that user with Users > Log In."},
    {5224, u"Read only"},
    {5225, u"Channel Diagnostics needs a device on the channel: add one with Edit > New Device."},
    {5229, u"Scaling"},
    {5292, u"%s\nClients: %d\nActive tags: %d of %d"},
    {5293, u"&Show"},
    {5294, u"&Exit %s"},
    {5352, u"Click to add a tag."},
    {5360, u"&Help"},
    // The tool bar's commands: a prompt and, after the line break, the button's tip (Open, 57601,
    // is the OPC diagnostics window's too).
    {57600, u"Create a new project\nNew Project"},
    {57603, u"Save the project\nSave Project"},
    {40019, u"Add a channel to the project\nNew Channel"},
    {40021, u"Add a device to the selected channel\nNew Device"},
    {40031, u"Add a tag group to the selected device or tag group\nNew Tag Group"},
    {40010, u"Add a tag to the selected device or tag group\nNew Tag"},
    {57643, u"Undo the last edit\nUndo"},
    {57635, u"Cut the selection to the clipboard\nCut"},
    {57634, u"Copy the selection to the clipboard\nCopy"},
    {57637, u"Paste the clipboard's contents\nPaste"},
    {40006, u"Delete the selection\nDelete"},
    {40007, u"Show the properties of the selection\nProperties"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

// The tag view's row images: read only, read/write, invalid, several dragged, add a tag; the
// tab view's pictures of its two tabs.
constexpr nx::ui::PictureRows kTagViewImages[] = {
    nx::nexres::kReadOnlyTagItemPicture, nx::nexres::kReadWriteTagItemPicture, nx::nexres::kInvalidTagItemPicture,
    nx::nexres::kDraggedTagsItemPicture, nx::nexres::kAddTagItemPicture};
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{402, {80, 16}, kTagViewImages}, {509, {32, 16}}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

// The tab view: its tab strip, which the view moves to its bottom edge.
constexpr nx::ui::ControlTemplate kTabViewControls[] = {{WC_TABCONTROL, 1314, u"", 0, {0, 0, 200, 22}}};
constexpr nx::ui::DialogTemplate kTemplates[] = {{508, u"", {200, 22}, kTabViewControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

// The bitmaps of the server's tool bars: the main window's (its buttons from the left: new,
// open and save a project; new channel, device, tag group and tag; undo, cut, copy, paste,
// delete; properties) and the OPC diagnostics window's (open, save as; start and stop the
// capture, clear it; find, find next; filter, options).
#include <iterator>

#include "platform/ui/bitmap_table.h"
#include "server/nexres/pictures.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/opc_diagnostics/window_ids.h"

namespace {

using namespace nx::nexres;

constexpr UINT kMainToolBar = nx::ui::main_window::kToolBar;
constexpr UINT kDiagnosticsToolBar = nx::opcdiagui::kToolBar;

constexpr nx::ui::PictureRows kMainToolBarImages[] = {
    kNewFilePicture,     kOpenFilePicture, kSaveFilePicture,  kNewChannelPicture, kNewDevicePicture,
    kNewTagGroupPicture, kNewTagPicture,   kUndoPicture,      kCutPicture,        kCopyPicture,
    kPastePicture,       kDeletePicture,   kPropertiesPicture};
constexpr nx::ui::PictureRows kDiagnosticsToolBarImages[] = {
    kOpenFilePicture, kSaveFilePicture, kStartCapturePicture, kStopCapturePicture, kClearEventsPicture,
    kFindPicture,     kFindNextPicture, kFilterPicture,       kOptionsPicture};

constexpr LONG kImageWidth = 16;
constexpr LONG kImageHeight = 15;

constexpr nx::ui::BitmapDeclaration kBitmaps[] = {
    {kMainToolBar, {kImageWidth * std::ssize(kMainToolBarImages), kImageHeight}, kMainToolBarImages},
    {kDiagnosticsToolBar,
     {kImageWidth * std::ssize(kDiagnosticsToolBarImages), kImageHeight},
     kDiagnosticsToolBarImages},
};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

}  // namespace

// The pictures the page shows (tool bar images, picture buttons, the images of list and tree
// items): bitmaps of the resource modules, each named to the page by a number of its own
// under "/pictures/N.png". Only a bitmap the page has been told of has a number, and only a
// bitmap that its module draws (bitmap_table.h) is told of, so a request names a picture the
// page was given or nothing: never a module, a resource ID or a path. Numbers are handed out
// on the user-interface thread and read on the server's thread; they last for the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/gdi.h"
#include "platform/win/types.h"

namespace nx::ui::web {

struct Picture {
  BitmapSource bitmap;
  std::optional<COLORREF> transparent;  // the colour left out of it
};

// The address of the picture for the page, e.g. "/pictures/3.png"; empty when the module
// does not draw the bitmap (or the table of pictures is full).
std::string PictureAddress(const Picture& picture);

// The picture of the number as a PNG file; nothing for a number that names none.
std::optional<std::string> PicturePng(std::uint32_t number);

}  // namespace nx::ui::web

// Bitmap tables: the bitmaps a module keeps, each with its pixel size and, where the module
// draws it, its pixels. What code needs of a bitmap headless (how many images an image list
// cuts from one, the surface a selected bitmap gives) is its size; a display that shows the
// picture (the browser page) takes its pixels. A module declares its bitmaps in a C++ table
// and registers it for itself with a static registrar, as it does its string tables and
// dialog templates:
//
//   namespace {
//   constexpr std::string_view kArrow[] = {"....kk..", "...kkk..", ...};  // one image
//   constexpr nx::ui::PictureRows kArrows[] = {kArrow, kArrow};           // the images from the left
//   constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{420, {16, 8}, kArrows}, {421, {64, 16}}};
//   const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};
//   }  // namespace
//
// A picture is drawn as text: a string per row, a character per pixel, each character one of
// the sixteen colours of PictureColour. The registrar finds its module from its own address;
// the table and its pictures must outlive it.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

namespace nx::ui {

// One image of a bitmap: its rows from the top, all of one length (its width).
using PictureRows = std::span<const std::string_view>;

struct BitmapDeclaration {
  UINT id;
  SIZE size;  // pixels
  // The bitmap's images from the left edge, each as wide as its rows; none where the module
  // does not draw the bitmap. Pixels the images leave out are the button face ('.').
  std::span<const PictureRows> images = {};
  // Drawn greyed from its images, as a disabled control shows them: every pixel that is not
  // a background ('.' button face, 'M' mask) grey, lit white below and right of it.
  bool greyed = false;
};

class BitmapTableRegistrar {
 public:
  explicit BitmapTableRegistrar(std::span<const BitmapDeclaration> bitmaps);
  ~BitmapTableRegistrar();
  BitmapTableRegistrar(const BitmapTableRegistrar&) = delete;
  BitmapTableRegistrar& operator=(const BitmapTableRegistrar&) = delete;

  std::span<const BitmapDeclaration> Bitmaps() const { return m_bitmaps; }

 private:
  std::span<const BitmapDeclaration> m_bitmaps;
};

// The colour of a picture's character: '.' the button face (192, 192, 192), 'k' black,
// 'w' white, 'g' grey (128, 128, 128), 'M' magenta (255, 0, 255, the mask colour of image
// lists), and the dark and bright halves of red 'r' 'R', green 'n' 'N', yellow 'y' 'Y', blue
// 'b' 'B', cyan 'c' 'C' and purple 'm' (128, 0, 128). Nothing for any other character.
std::optional<COLORREF> PictureColour(char pixel);

// The pixels of a drawn bitmap, row by row from the top, each row left to right.
struct BitmapPixels {
  SIZE size;
  std::vector<COLORREF> pixels;
};

// The declared size of bitmap `id` of the module (null: the program); nothing when the module
// does not declare it.
std::optional<SIZE> DeclaredBitmapSize(HINSTANCE module, UINT id);

// The pixels of bitmap `id` of the module (null: the program); nothing when the module does
// not declare it or does not draw it.
std::optional<BitmapPixels> DeclaredBitmapPixels(HINSTANCE module, UINT id);

}  // namespace nx::ui

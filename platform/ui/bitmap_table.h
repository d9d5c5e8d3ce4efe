// Bitmap tables: the pixel size of each bitmap a module keeps. The pictures themselves live in
// the resource libraries, outside this system's files; what code needs of them headless (how
// many images an image list cuts from one, the surface a selected bitmap gives) is their size.
// A module declares its bitmaps in a C++ table and registers it for itself with a static
// registrar, as it does its string tables and dialog templates:
//
//   namespace {
//   constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{420, {64, 16}}};
//   const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};
//   }  // namespace
//
// The registrar finds its module from its own address; the table must outlive it.
#pragma once

#include <optional>
#include <span>

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

namespace nx::ui {

struct BitmapDeclaration {
  UINT id;
  SIZE size;  // pixels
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

// The declared size of bitmap `id` of the module (null: the program); nothing when the module
// does not declare it.
std::optional<SIZE> DeclaredBitmapSize(HINSTANCE module, UINT id);

}  // namespace nx::ui

#include "platform/ui/bitmap_table.h"

#include "platform/resources/module_key.h"
#include "platform/resources/module_registrations.h"

namespace nx::ui {
namespace {

resources::ModuleRegistrations<BitmapTableRegistrar>& Registrations() {
  static auto* registrations = new resources::ModuleRegistrations<BitmapTableRegistrar>();
  return *registrations;
}

}  // namespace

BitmapTableRegistrar::BitmapTableRegistrar(std::span<const BitmapDeclaration> bitmaps) : m_bitmaps(bitmaps) {
  Registrations().Add(resources::KeyOfAddress(this), this);
}

BitmapTableRegistrar::~BitmapTableRegistrar() { Registrations().Remove(this); }

std::optional<SIZE> DeclaredBitmapSize(HINSTANCE module, UINT id) {
  return Registrations().FindFirst(resources::KeyOfModule(module), [id](const BitmapTableRegistrar& registrar) {
    for (const BitmapDeclaration& entry : registrar.Bitmaps()) {
      if (entry.id == id) return std::optional<SIZE>(entry.size);
    }
    return std::optional<SIZE>();
  });
}

}  // namespace nx::ui

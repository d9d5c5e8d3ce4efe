#include "platform/resources/binary_resource.h"

#include "platform/resources/module_registrations.h"
#include "platform/text/compare.h"

namespace nx::resources {
namespace {

ModuleRegistrations<BinaryResourceRegistrar>& Tables() {
  static auto* const tables = new ModuleRegistrations<BinaryResourceRegistrar>;
  return *tables;
}

}  // namespace

BinaryResourceRegistrar::BinaryResourceRegistrar(std::span<const BinaryResource> table) : m_table(table) {
  Tables().Add(KeyOfAddress(this), this);
}

BinaryResourceRegistrar::~BinaryResourceRegistrar() { Tables().Remove(this); }

std::optional<std::span<const std::uint8_t>> FindBinaryResource(HMODULE module, std::u16string_view type, UINT id) {
  using Found = std::optional<std::span<const std::uint8_t>>;
  return Tables().FindFirst(KeyOfModule(module), [&](const BinaryResourceRegistrar& registrar) {
    for (const BinaryResource& resource : registrar.Table()) {
      if (resource.id == id && text::CompareNoCase(resource.type, type) == 0) return Found(resource.bytes);
    }
    return Found();
  });
}

}  // namespace nx::resources

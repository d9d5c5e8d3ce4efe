// Module binary resources: blocks of bytes a module ships with (a card's processor images, a
// byte translation table), each under a resource type and a numeric ID. A module registers
// its table for itself with a static BinaryResourceRegistrar, as it does its string table:
//
//   namespace {
//   constexpr std::uint8_t kLoader[] = {0x02, 0x10, ...};
//   constexpr nx::resources::BinaryResource kResources[] = {{u"EXE", 113, kLoader}};
//   const nx::resources::BinaryResourceRegistrar kResourceTable{kResources};
//   }  // namespace
//
// The registrar finds its module from its own address, so the object must live in the
// module whose resources it holds, and the table and its bytes must outlive it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/win/types.h"

namespace nx::resources {

struct BinaryResource {
  std::u16string_view type;  // compared without regard to case, as resource types are
  UINT id;
  std::span<const std::uint8_t> bytes;
};

class BinaryResourceRegistrar {
 public:
  explicit BinaryResourceRegistrar(std::span<const BinaryResource> table);
  ~BinaryResourceRegistrar();
  BinaryResourceRegistrar(const BinaryResourceRegistrar&) = delete;
  BinaryResourceRegistrar& operator=(const BinaryResourceRegistrar&) = delete;

  std::span<const BinaryResource> Table() const { return m_table; }

 private:
  std::span<const BinaryResource> m_table;
};

// The bytes of the resource `id` of `type` in the module's tables (null module: the
// program), or nothing when the module has no such resource.
std::optional<std::span<const std::uint8_t>> FindBinaryResource(HMODULE module, std::u16string_view type, UINT id);

}  // namespace nx::resources

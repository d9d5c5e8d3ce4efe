#include "drivers/ab_pccc/upsnet/tag_fields.h"

#include <deque>
#include <map>
#include <mutex>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/upsnet/addresses.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::upsnet {
namespace {

// The bytes a row's value takes in its column's block.
constexpr int kRowBytes = 4;
// An identifier's number is 32 bits wide.
constexpr unsigned kOidNumberBits = 32;

struct OidNames {
  // A leaf: taken under the scan tag table (tags are placed and released there).
  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kTagValueHolder};
  std::map<std::u16string, std::uint32_t> numbers;
  std::deque<NamedOid> named;  // number - 1
};

OidNames& Names() {
  static OidNames names;
  return names;
}

}  // namespace

std::uint32_t NameOid(const std::u16string& text, const std::vector<std::uint32_t>& arcs) {
  OidNames& names = Names();
  std::lock_guard lock(names.lock);
  const auto found = names.numbers.find(text);
  if (found != names.numbers.end()) return found->second;
  names.named.push_back({text, arcs});
  const auto number = static_cast<std::uint32_t>(names.named.size());
  names.numbers.emplace(text, number);
  return number;
}

NamedOid OidNamed(std::uint32_t number) {
  OidNames& names = Names();
  std::lock_guard lock(names.lock);
  if (number == 0 || number > names.named.size()) return {};
  return names.named[number - 1];
}

void PlaceTag(CScanTag& record, const UpsAddress& address) {
  const UpsTagFields fields{.oid = NameOid(address.oidText, address.arcs),
                            .index = static_cast<std::uint16_t>(address.index),
                            .trapValue = address.trapValue};
  SetTagFields(record, fields);
  record.bitMask = 0xFFFF;
  if (address.index == 0) return kit::SetOwnRead(record, kRowBytes);
  // The rows of one column of one device share a block; another device's rows have their own.
  const int device = record.device != nullptr ? record.device->GetDriverNum() : 0;
  const kit::WideBlockKey key = kit::DeviceBlockKey(device, fields.oid, kOidNumberBits);
  record.blockKey1 = key.key1;
  record.blockKey2 = key.key2;
  record.dataSize = kRowBytes;
  record.offset = (address.index - 1) * kRowBytes;
  record.flags.blockable = true;
}

std::vector<std::uint32_t> ArcsOf(const CScanTag& record) { return OidNamed(TagFields<UpsTagFields>(record).oid).arcs; }

std::u16string AddressTextOf(const CScanTag& record) {
  if (record.flags.blockRecord) return OidNamed(TagFields<UpsTagFields>(record).oid).text;
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
  return address != nullptr ? std::u16string(address) : std::u16string();
}

}  // namespace nx::upsnet

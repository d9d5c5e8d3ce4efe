#include "drivers/dbsim/sim_common/state_fields.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "drivers/dbsim/sim_common/device_ids.h"

namespace nx::dbsim {

void WriteArea(nx::bytes::ByteWriter& out, std::span<const BYTE> area) {
  out.u32le(static_cast<std::uint32_t>(area.size()));
  out.bytes(area.data(), area.size());
}

bool ReadArea(nx::bytes::ByteReader& in, std::size_t maxLength, std::vector<BYTE>& area) {
  std::uint32_t length = 0;
  if (!in.u32le(length) || length > maxLength || length > in.remaining()) return false;
  area.resize(length);
  return in.bytes(length, area.data());
}

void WriteStringList(nx::bytes::ByteWriter& out, const StringRegisters& strings) {
  out.u32le(static_cast<std::uint32_t>(strings.size()));
  for (const CString& text : strings) {
    const int length = std::min(text.GetLength(), kMaxStateStringLength);
    out.u32le(static_cast<std::uint32_t>(length));
    for (int i = 0; i < length; ++i) out.u16le(text[i]);
  }
}

bool ReadStringList(nx::bytes::ByteReader& in, std::vector<CString>& strings) {
  std::uint32_t count = 0;
  if (!in.u32le(count) || count > static_cast<std::uint32_t>(kStringRegisterCount)) return false;
  strings.clear();
  strings.reserve(count);
  std::u16string text;
  for (std::uint32_t n = 0; n < count; ++n) {
    std::uint32_t length = 0;
    if (!in.u32le(length) || length > static_cast<std::uint32_t>(kMaxStateStringLength) ||
        length > in.remaining() / 2) {
      return false;
    }
    text.resize(length);
    for (char16_t& unit : text) {
      std::uint16_t raw = 0;
      in.u16le(raw);
      unit = raw;
    }
    strings.emplace_back(text.data(), static_cast<int>(length));
  }
  return true;
}

bool ReadSlot(nx::bytes::ByteReader& in, bool byId, int& slot) {
  std::int32_t stored = 0;
  if (!in.i32le(stored)) return false;
  if (byId && stored > 0) --stored;
  if (stored < 0 || stored >= kMaxDeviceId) return false;
  slot = stored;
  return true;
}

bool ReadModel(nx::bytes::ByteReader& in, int modelCount, int& model) {
  std::int32_t stored = 0;
  if (!in.i32le(stored) || stored < 0 || stored >= modelCount) return false;
  model = stored;
  return true;
}

void CopyArea(const std::vector<BYTE>& from, std::span<BYTE> to) {
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

void CopyStrings(const std::vector<CString>& from, StringRegisters& to) {
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

}  // namespace nx::dbsim

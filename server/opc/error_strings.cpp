#include "server/opc/error_strings.h"

namespace nx::opc {

namespace {

struct CodeRange {
  DWORD first;
  DWORD last;
  UINT firstString;
};

constexpr CodeRange kRanges[] = {
    {0xC0040001, 0xC0040001, 10000}, {0xC0040004, 0xC004000C, 10001}, {0x0004000D, 0x0004000F, 10010},
    {0xC0040010, 0xC0040010, 10013}, {0xC0040011, 0xC0040011, 10014}, {0xC0040203, 0xC0040203, 10015},
    {0xC0040700, 0xC004072C, 10016}, {0x00040780, 0x00040782, 10061}, {0xC0040400, 0xC0040403, 10064},
    {0x00040404, 0x00040404, 10068}, {0xC0040405, 0xC004040A, 10069}, {0x0004040B, 0x0004040B, 10075},
};

}  // namespace

std::optional<UINT> ErrorStringId(HRESULT code) {
  const auto value = static_cast<DWORD>(code);
  for (const CodeRange& range : kRanges) {
    if (value >= range.first && value <= range.last) return range.firstString + (value - range.first);
  }
  return std::nullopt;
}

}  // namespace nx::opc

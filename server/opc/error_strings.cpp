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

struct SystemMessage {
  HRESULT code;
  const char16_t* text;
};

// The system's texts of the results that the server's own calls answer.
constexpr SystemMessage kSystemMessages[] = {
    {S_OK, u"The operation completed successfully."},
    {E_FAIL, u"Unspecified error"},
    {E_INVALIDARG, u"The parameter is incorrect."},
    {E_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
};

}  // namespace

std::optional<std::u16string> SystemMessageText(HRESULT code) {
  for (const SystemMessage& message : kSystemMessages) {
    if (message.code == code) return message.text;
  }
  return std::nullopt;
}

std::optional<UINT> ErrorStringId(HRESULT code) {
  const auto value = static_cast<DWORD>(code);
  for (const CodeRange& range : kRanges) {
    if (value >= range.first && value <= range.last) return range.firstString + (value - range.first);
  }
  return std::nullopt;
}

}  // namespace nx::opc

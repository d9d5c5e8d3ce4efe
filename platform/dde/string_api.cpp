// String handles.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dde/ddeml.h"
#include "platform/dde/state.h"
#include "platform/text/compare.h"

using nx::dde::Fail;
using nx::dde::State;
using nx::dde::StringTable;

namespace {

bool IsWideCodePage(int codePage) { return codePage == 0 || codePage == CP_WINUNICODE; }

}  // namespace

// Each failure leaves its own trace: a wrong code page or an overlong text records
// DMLERR_INVALIDPARAMETER, a full table DMLERR_SYS_ERROR, and an unknown instance nothing.
HSZ DdeCreateStringHandleW(DWORD instanceId, LPCWSTR text, int codePage) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindInstance(instanceId);
  if (!instance) return nullptr;
  if (!IsWideCodePage(codePage)) return Fail(*instance, DMLERR_INVALIDPARAMETER, nullptr);
  // Null or empty text yields a null handle without recording an error.
  if (!text || !*text) return nullptr;
  const std::u16string_view view(text);
  // Counted in UTF-16 units: 255 pass, 256 fail. Checked before Create, whose 0 can then only mean
  // that the table is full.
  if (view.size() > nx::dde::kMaxStringLength) return Fail(*instance, DMLERR_INVALIDPARAMETER, nullptr);
  const std::uintptr_t number = StringTable::Instance().Create(instanceId, view);
  if (number == 0) return Fail(*instance, DMLERR_SYS_ERROR, nullptr);
  return nx::dde::AsHsz(number);
}

BOOL DdeFreeStringHandle(DWORD instanceId, HSZ handle) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindInstance(instanceId);
  if (!instance) return FALSE;
  // Also fails when the entry exists but this instance holds no reference to it.
  if (!StringTable::Instance().Free(instanceId, nx::dde::NumberOf(handle))) {
    return Fail(*instance, DMLERR_INVALIDPARAMETER, FALSE);
  }
  return TRUE;
}

BOOL DdeKeepStringHandle(DWORD instanceId, HSZ handle) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindInstance(instanceId);
  if (!instance) return FALSE;
  // Any live entry will do; the instance need not hold a reference already.
  if (!StringTable::Instance().Keep(instanceId, nx::dde::NumberOf(handle))) {
    return Fail(*instance, DMLERR_INVALIDPARAMETER, FALSE);
  }
  return TRUE;
}

DWORD DdeQueryStringW(DWORD instanceId, HSZ handle, LPWSTR buffer, DWORD capacity, int codePage) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindInstance(instanceId);
  if (!instance) return 0;
  const auto text = StringTable::Instance().Text(nx::dde::NumberOf(handle));
  if (!text || !IsWideCodePage(codePage)) return Fail(*instance, DMLERR_INVALIDPARAMETER, DWORD{0});
  // The length leaves out the terminator, so the caller's buffer needs one more unit.
  if (!buffer) return static_cast<DWORD>(text->size());
  if (capacity == 0) return 0;
  // One unit is kept for the terminator: "Server" with capacity 4 gives "Ser" and returns 3.
  // Capacity 0 has returned above, since subtracting 1 would wrap around.
  const std::size_t count = std::min<std::size_t>(text->size(), capacity - 1);
  std::copy_n(text->begin(), count, buffer);
  buffer[count] = u'\0';
  return static_cast<DWORD>(count);
}

// Needs no instance and no state lock, as the string table locks itself for each lookup. A null
// handle compares as an empty text.
int DdeCmpStringHandles(HSZ first, HSZ second) {
  if (first == second) return 0;
  const auto textOf = [](HSZ handle) -> std::optional<std::u16string> {
    if (!handle) return std::u16string();
    return StringTable::Instance().Text(nx::dde::NumberOf(handle));
  };
  const auto a = textOf(first);
  const auto b = textOf(second);
  if (a && b) {
    if (const int order = nx::text::CompareNoCase(*a, *b); order != 0) return order;
  }
  // Handles of no text, or (never for live handles) of equal texts: ordered by value.
  return first < second ? -1 : 1;
}

#include "drivers/clients/itclient/connection.h"

#include <string>

#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/clients/itclient/addresses.h"
#include "drivers/clients/itclient/settings.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/message_window.h"
#include "platform/text/ansi.h"

namespace nx::itclient {
namespace {

using F = CPtAccBinding::Functions;
using itptacc::Accessor;
using itptacc::Point;

constexpr DWORD kAccessorFlags = 4;
constexpr DWORD kWindowReadyMs = 10000;
// A suffixed address's tag name must be shorter than this; any name sent is shorter than 257.
constexpr std::size_t kMaxSuffixedName = 129;
constexpr std::size_t kMaxSentName = 257;

enum DataType : int {
  kString = 0,
  kBoolean,
  kChar,
  kByte,
  kShort,
  kWord,
  kLong,
  kDWord,
  kFloat,
  kDouble,
  kBcd,
  kLbcd,
};

// The point's value into the scan tag's value, by the tag's data type.
void Apply(CScanTag& record, int dataType, const PointValue& value) {
  CVariantValue& v = record.value;
  switch (dataType) {
    case kString:
      v.SetStringA(value.text.c_str());
      break;
    case kBoolean:
      v.SetBool(value.integer != 0 ? TRUE : FALSE);
      break;
    case kChar:
      v.SetChar(static_cast<std::int8_t>(value.integer));
      break;
    case kByte:
      v.SetByte(static_cast<BYTE>(value.integer));
      break;
    case kShort:
      v.SetShort(static_cast<SHORT>(value.integer));
      break;
    case kWord:
      v.SetWord(static_cast<WORD>(value.integer));
      break;
    case kLong:
      v.SetLong(value.integer);
      break;
    case kDWord:
      v.SetDWord(static_cast<DWORD>(value.integer));
      break;
    case kFloat:
      v.SetFloat(value.real);
      break;
    case kDouble:
      v.SetDouble(value.analog);
      break;
    case kBcd:
      v.SetWord(FwBcdToWord(static_cast<WORD>(value.integer)));
      break;
    case kLbcd:
      v.SetDWord(FwBcdToDword(static_cast<DWORD>(value.integer)));
      break;
    default:
      break;
  }
}

// Whether the scan rate exceeds the maximum active time (compared unsigned).
bool Slow(const CScanTag& record, const DeviceSettings& settings) { return settings.maxActiveTime < record.scanRate; }

}  // namespace

CPointAccessConnection::CPointAccessConnection(CPtAccBinding& binding)
    : m_binding(binding), m_message(RegisterWindowMessageW(u"dbValueChanged")) {}

CPointAccessConnection::~CPointAccessConnection() {
  if (m_stop != nullptr) {
    SetEvent(m_stop);
    m_thread.Join(INFINITE);
    CloseHandle(m_stop);
  }
  const Accessor accessor = m_accessor.exchange(0);
  std::lock_guard lock(m_lock);
  if (accessor != 0) m_binding.Call<int>(&F::shutdown, accessor);
  Unregister();
  if (m_bound) m_binding.Release();
  m_bound = false;
}

bool CPointAccessConnection::Start() {
  std::lock_guard lock(m_lock);
  return StartLocked();
}

bool CPointAccessConnection::StartLocked() {
  if (m_started.load()) return true;
  if (m_window.load() == nullptr && !m_thread.Owned()) StartWindow();
  if (!m_bound) m_bound = m_binding.Load();
  if (m_bound && m_heap == 0) Register();
  m_started = m_window.load() != nullptr && m_thread.Owned() && m_bound && m_heap != 0;
  return m_started.load();
}

bool CPointAccessConnection::StartWindow() {
  m_stop = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE ready = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  if (m_stop == nullptr || ready == nullptr) {
    if (ready != nullptr) CloseHandle(ready);
    return false;
  }
  const bool started = m_thread.Start([this, ready] { RunWindow(ready); });
  const bool made = started && WaitForSingleObject(ready, kWindowReadyMs) == WAIT_OBJECT_0;
  // The thread has set the event when it got that far; it no longer uses it.
  if (!started || made) CloseHandle(ready);
  return made && m_window.load() != nullptr;
}

void CPointAccessConnection::RunWindow(HANDLE ready) {
  m_window = nx::sync::CreateMessageWindow([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return OnMessage(window, message, wParam, lParam);
  });
  SetEvent(ready);
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &m_stop, FALSE, INFINITE, QS_ALLINPUT);
    if (woken != WAIT_OBJECT_0 + 1) break;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  nx::sync::DestroyMessageWindow(m_window.exchange(nullptr));
}

LRESULT CPointAccessConnection::OnMessage(HWND, UINT message, WPARAM, LPARAM lParam) {
  const Accessor accessor = m_accessor.load();
  if (message != m_message || accessor == 0) return 0;
  // The point's number is asked before the lock: a reconnect under the lock waits for calls
  // in flight.
  const auto number =
      static_cast<std::uint32_t>(m_binding.Call<LONG>(&F::getExtraInt, accessor, static_cast<Point>(lParam), 0));
  std::lock_guard lock(m_lock);
  CPointRecord* point = Find(number);
  if (point != nullptr && point->handle == static_cast<Point>(lParam)) ReadPoint(*point, point->dataType);
  return 0;
}

void CPointAccessConnection::Register() {
  DWORD anchor = 0;
  m_heap = m_binding.Call<ULONG_PTR>(&F::heapRegister, ULONG_PTR{0}, static_cast<void*>(&anchor));
}

void CPointAccessConnection::Unregister() {
  if (m_heap == 0) return;
  m_binding.Call<int>(&F::heapUnregister);
  m_heap = 0;
}

bool CPointAccessConnection::AccessorOk() {
  const Accessor accessor = m_accessor.load();
  return accessor != 0 && m_binding.Call<int>(&F::ok, accessor) != 0;
}

bool CPointAccessConnection::OpenAccessor() {
  std::lock_guard lock(m_lock);
  return OpenAccessorLocked();
}

bool CPointAccessConnection::OpenAccessorLocked() {
  if (!m_started.load()) return false;
  const Accessor old = m_accessor.exchange(0);
  if (old != 0) {
    m_binding.Call<int>(&F::shutdown, old);
    // The handles were the closed accessor's: the points get new ones.
    ResetPoints();
  }
  const Accessor opened = m_binding.Call<Accessor>(&F::init, m_window.load(), kAccessorFlags);
  m_accessor = opened;
  return opened != 0;
}

void CPointAccessConnection::Reconnect() {
  std::lock_guard lock(m_lock);
  ReconnectLocked();
}

void CPointAccessConnection::ReconnectLocked() {
  const Accessor old = m_accessor.exchange(0);
  if (old != 0) m_binding.Call<int>(&F::shutdown, old);
  Unregister();
  if (m_bound) {
    m_bound = m_binding.Reload();
    if (m_bound) Register();
  }
  m_started = m_window.load() != nullptr && m_bound && m_heap != 0;
  ResetPoints();
}

void CPointAccessConnection::ResetPoints() {
  for (auto& [number, point] : m_points) {
    point.handle = 0;
    point.active = false;
    point.mode = kModeUnchosen;
    point.notified = false;
  }
}

std::uint32_t CPointAccessConnection::AddPoint(int dataType) {
  std::lock_guard lock(m_lock);
  do {
    ++m_lastNumber;
  } while (m_lastNumber == 0 || m_points.count(m_lastNumber) != 0);
  CPointRecord record;
  record.dataType = dataType;
  m_points.emplace(m_lastNumber, record);
  return m_lastNumber;
}

void CPointAccessConnection::RemovePoint(std::uint32_t number) {
  std::lock_guard lock(m_lock);
  CPointRecord* point = Find(number);
  if (point == nullptr) return;
  const Accessor accessor = m_accessor.load();
  if (point->active) Deactivate(*point);
  if (point->handle != 0) m_binding.Call<int>(&F::handleDelete, accessor, point->handle);
  m_points.erase(number);
}

bool CPointAccessConnection::HasPoint(std::uint32_t number) {
  std::lock_guard lock(m_lock);
  return Find(number) != nullptr;
}

bool CPointAccessConnection::PointState(std::uint32_t number, CPointRecord& state) {
  std::lock_guard lock(m_lock);
  const CPointRecord* point = Find(number);
  if (point == nullptr) return false;
  state = *point;
  return true;
}

CPointRecord* CPointAccessConnection::Find(std::uint32_t number) {
  const auto found = m_points.find(number);
  return found == m_points.end() ? nullptr : &found->second;
}

void CPointAccessConnection::Deactivate(CPointRecord& point) {
  m_binding.Call<int>(&F::handleDeactivate, m_accessor.load(), point.handle);
  point.active = false;
}

bool CPointAccessConnection::PreparePoint(CScanTag& record, const DeviceSettings& settings, bool& wasConnected) {
  const PointFields& fields = TagFields<PointFields>(record);
  std::lock_guard lock(m_lock);
  CPointRecord* point = Find(fields.point);
  if (point == nullptr || !StartLocked()) return false;
  if (!AccessorOk()) {
    if (!OpenAccessorLocked()) {
      if (wasConnected) {
        ReconnectLocked();
        wasConnected = false;
      }
      return false;
    }
    wasConnected = true;
  }
  const Accessor accessor = m_accessor.load();
  if (point->handle == 0) {
    // The tag name of the address, whatever blanks its suffix has.
    const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
    const AddressCheck check = CheckAddress(address != nullptr ? address : u"", DATATYPE_LONG, kAccessReadOnly, false);
    if (check.code != kAddressValid) return false;
    if (fields.suffix != kNoSuffix && check.tagName.size() >= kMaxSuffixedName) return false;
    const std::string sent = nx::text::Utf16ToAnsi(check.tagName);
    if (sent.size() >= kMaxSentName) return false;
    point->handle = m_binding.Call<Point>(&F::handleCreate, accessor, sent.c_str());
    if (point->handle == 0) return false;
  }
  int mode = fields.suffix;
  if (mode == kNoSuffix) {
    mode = settings.updateMode == kUpdatePoll     ? kModePoll
           : settings.updateMode == kUpdateNotify ? kModeNotify
           : Slow(record, settings)               ? kModeNotify
                                                  : kModePoll;
  }
  if (mode != point->mode) {
    point->mode = mode;
    if (point->active) Deactivate(*point);
  }
  if (point->active) return true;
  bool activated = false;
  if (point->mode == kModePoll) {
    activated = m_binding.Call<int>(&F::handleActivate, accessor, point->handle) != 0;
  } else {
    m_binding.Call<int>(&F::setExtraInt, accessor, point->handle, 0, static_cast<LONG>(fields.point));
    activated = m_binding.Call<int>(&F::handleActivateAndNotify, accessor, point->handle) != 0;
  }
  point->active = activated;
  return activated;
}

bool CPointAccessConnection::ReadTag(CScanTag& record, const DeviceSettings& settings) {
  PointFields& fields = TagFields<PointFields>(record);
  std::lock_guard lock(m_lock);
  CPointRecord* point = Find(fields.point);
  if (point == nullptr) return false;
  if (point->mode == kModeNotify && fields.firstValue && point->notified) {
    // The newest value came with the last read or notification of this handle.
    Apply(record, point->dataType, point->value);
    return true;
  }
  const bool read = ReadPoint(*point, ScalarType(record.dataType));
  if (read) {
    Apply(record, ScalarType(record.dataType), point->value);
    fields.firstValue = true;
  }
  ReleaseIfSlow(record, *point, settings);
  return read;
}

bool CPointAccessConnection::ReadPoint(CPointRecord& point, int dataType) {
  if (!AccessorOk()) return false;
  if (!point.active || dataType < kString || dataType > kLbcd) return true;
  const Accessor accessor = m_accessor.load();
  PointValue& value = point.value;
  switch (dataType) {
    case kString: {
      char buffer[kMessageBuffer] = {};
      m_binding.Call<int>(&F::readM, accessor, point.handle, static_cast<char*>(buffer), kMessageBuffer);
      buffer[kMessageBuffer - 1] = '\0';
      value.text = buffer;
      break;
    }
    case kBoolean:
      value.integer = m_binding.Call<int>(&F::readD, accessor, point.handle) != 0 ? 1 : 0;
      break;
    case kFloat:
      value.real = m_binding.Call<float>(&F::readR, accessor, point.handle);
      break;
    case kDouble:
      value.analog = m_binding.Call<double>(&F::readA, accessor, point.handle);
      break;
    default:
      value.integer = m_binding.Call<LONG>(&F::readI, accessor, point.handle);
      break;
  }
  point.notified = true;
  return true;
}

bool CPointAccessConnection::WriteTag(CScanTag& record, const DeviceSettings& settings) {
  const PointFields& fields = TagFields<PointFields>(record);
  std::lock_guard lock(m_lock);
  CPointRecord* point = Find(fields.point);
  if (point == nullptr) return false;
  const bool written = WritePoint(record, *point, ScalarType(record.dataType));
  ReleaseIfSlow(record, *point, settings);
  return written;
}

bool CPointAccessConnection::WritePoint(CScanTag& record, CPointRecord& point, int dataType) {
  if (!AccessorOk() || !point.active || dataType < kString || dataType > kLbcd) return false;
  const Accessor accessor = m_accessor.load();
  const CVariantValue& w = record.writeValue;
  CVariantValue& v = record.value;
  switch (dataType) {
    case kString: {
      const std::u16string wide =
          w.vt == VT_BSTR && w.bstrVal != nullptr ? std::u16string(w.bstrVal) : std::u16string();
      const std::string text = nx::text::Utf16ToAnsi(wide);
      if (m_binding.Call<int>(&F::writeM, accessor, point.handle, text.c_str()) == 0) return false;
      v.SetStringA(text.c_str());
      return true;
    }
    case kBoolean: {
      const bool on = w.GetBool();
      if (m_binding.Call<int>(&F::writeD, accessor, point.handle, static_cast<BYTE>(on ? 1 : 0)) == 0) return false;
      v.SetBool(on ? TRUE : FALSE);
      return true;
    }
    case kChar:
    case kByte: {
      const LONG byte = w.GetLong() & 0xFF;
      if (m_binding.Call<int>(&F::writeI, accessor, point.handle, byte) == 0) return false;
      if (dataType == kChar) {
        v.SetChar(static_cast<std::int8_t>(byte));
      } else {
        v.SetByte(static_cast<BYTE>(byte));
      }
      return true;
    }
    case kShort:
    case kWord: {
      const LONG word = w.GetLong() & 0xFFFF;
      if (m_binding.Call<int>(&F::writeI, accessor, point.handle, word) == 0) return false;
      if (dataType == kShort) {
        v.SetShort(static_cast<SHORT>(word));
      } else {
        v.SetWord(static_cast<WORD>(word));
      }
      return true;
    }
    case kLong:
    case kDWord: {
      const LONG value = dataType == kLong ? w.GetLong() : static_cast<LONG>(w.GetDWord());
      if (m_binding.Call<int>(&F::writeI, accessor, point.handle, value) == 0) return false;
      if (dataType == kLong) {
        v.SetLong(value);
      } else {
        v.SetDWord(static_cast<DWORD>(value));
      }
      return true;
    }
    case kFloat: {
      const float value = w.GetFloat();
      if (m_binding.Call<int>(&F::writeR, accessor, point.handle, value) == 0) return false;
      v.SetFloat(value);
      return true;
    }
    case kDouble: {
      const double value = w.GetDouble();
      if (m_binding.Call<int>(&F::writeA, accessor, point.handle, value) == 0) return false;
      v.SetDouble(value);
      return true;
    }
    case kBcd: {
      const WORD value = w.GetWord();
      BOOL overflow = FALSE;
      const LONG encoded = FwWordToBcd(value, &overflow) & 0xFFFF;
      if (m_binding.Call<int>(&F::writeI, accessor, point.handle, encoded) == 0) return false;
      v.SetWord(value);
      return true;
    }
    default: {
      const DWORD value = w.GetDWord();
      BOOL overflow = FALSE;
      const auto encoded = static_cast<LONG>(FwDwordToBcd(value, &overflow));
      if (m_binding.Call<int>(&F::writeI, accessor, point.handle, encoded) == 0) return false;
      v.SetDWord(value);
      return true;
    }
  }
}

void CPointAccessConnection::ReleaseIfSlow(CScanTag& record, CPointRecord& point, const DeviceSettings& settings) {
  if (point.mode != kModePoll || !Slow(record, settings) || point.handle == 0) return;
  if (point.active) Deactivate(point);
  if (settings.deleteInactive != 0) {
    m_binding.Call<int>(&F::handleDelete, m_accessor.load(), point.handle);
    point.handle = 0;
  }
}

}  // namespace nx::itclient

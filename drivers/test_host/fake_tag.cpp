#include "drivers/test_host/fake_tag.h"

#include "drivers/test_host/fake_device.h"

namespace nx::driver_test {
namespace {

constexpr unsigned short kRecordVersion = 0;

template <typename T>
std::optional<T> Given(const T* value) {
  return value != nullptr ? std::optional<T>(*value) : std::nullopt;
}

double NumberOf(const VARIANT& value) {
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, &value, 0, VT_R8))) return 0;
  return number.dblVal;
}

}  // namespace

FakeTag::FakeTag(FakeDevice& device, const WCHAR* name, const WCHAR* address, DATATYPE type, DWORD scanRateMs)
    : CTag(false, kRecordVersion), m_device(device), m_address(address), m_type(type), m_scanRateMs(scanRateMs) {
  SetName(name);
}

CTableObj* FakeTag::GetParent() { return &m_device; }

CDevice* FakeTag::GetDevice() { return &m_device; }

void FakeTag::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  reports.Add(TagReport{.good = true,
                        .type = value.vt,
                        .number = NumberOf(value),
                        .text = value.vt == VT_BSTR && value.bstrVal != nullptr ? std::u16string(value.bstrVal) : u"",
                        .quality = Given(quality),
                        .timestamp = Given(timestamp),
                        .received = std::chrono::steady_clock::now()});
}

void FakeTag::OnInvalidate(const WORD* quality, const FILETIME* timestamp) {
  reports.Add(TagReport{.good = false,
                        .quality = Given(quality),
                        .timestamp = Given(timestamp),
                        .received = std::chrono::steady_clock::now()});
}

void FakeTag::OnWriteComplete(int result, DWORD transaction) {
  writes.Add(WriteCompletion{.result = result, .handle = transaction});
}

void FakeTag::OnDriverAttach(ULONG_PTR handle) {
  m_driverId.store(handle);
  m_attached.store(true);
}

void FakeTag::OnDriverRelease() {
  // The flag last: a test that waits for it may destroy the tag at once.
  m_driverId.store(0);
  m_attached.store(false);
}

}  // namespace nx::driver_test

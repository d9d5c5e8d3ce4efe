// A tag as the server would add it to a driver, recording every value, invalidation and
// write completion the driver reports, with the quality and time stamp given.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "common/contract/tag.h"
#include "drivers/test_host/recorder.h"

namespace nx::driver_test {

class FakeDevice;

// One OnUpdate (good) or OnInvalidate (not good).
struct TagReport {
  bool good = false;
  VARTYPE type = VT_EMPTY;  // of the value of a good report
  double number = 0;        // the value as a number, when it converts to one
  std::u16string text{};    // the value of a good report of a string
  std::optional<WORD> quality;
  std::optional<FILETIME> timestamp;
  std::chrono::steady_clock::time_point received;  // when the driver made the report
};

struct WriteCompletion {
  int result = 0;
  DWORD handle = 0;
};

class FakeTag final : public CTag {
 public:
  FakeTag(FakeDevice& device, const WCHAR* name, const WCHAR* address, DATATYPE type, DWORD scanRateMs);

  FakeDevice& Device() const { return m_device; }
  // The driver holds a record of the tag (between OnDriverAttach and OnDriverRelease).
  bool IsAttached() const { return m_attached.load(); }

  Recorder<TagReport> reports;
  Recorder<WriteCompletion> writes;

  std::atomic<int> readWrite{1};

  CTableObj* GetParent() override;
  const WCHAR* GetAddress() override { return m_address.c_str(); }
  DATATYPE GetRawDataType() override { return m_type; }
  DWORD GetScanRate() override { return m_scanRateMs; }
  int GetReadWrite() override { return readWrite.load(); }
  void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) override;
  void OnWriteComplete(int result, DWORD transaction) override;
  void OnInvalidate(const WORD* quality, const FILETIME* timestamp) override;
  void OnDriverAttach(ULONG_PTR handle) override;
  void OnDriverRelease() override;
  ULONG_PTR GetDriverID() override { return m_driverId.load(); }
  CDevice* GetDevice() override;

 private:
  FakeDevice& m_device;
  std::u16string m_address;
  DATATYPE m_type;
  DWORD m_scanRateMs;
  std::atomic<ULONG_PTR> m_driverId{0};
  std::atomic<bool> m_attached{false};
};

}  // namespace nx::driver_test

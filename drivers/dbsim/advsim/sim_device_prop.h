// The settings of a device of the advanced simulator: the table it plays back, how often
// the next record becomes current and whether the first follows the last, a field table on
// the kit's settings schema. Every accessor takes the property's lock; a setter marks it
// modified only when the value changes. The settings live in binary projects only (the XML
// operations keep nothing); a load into a device in use reads the record through and keeps
// the settings. Destroying the property tells its owner's end to the callback given (the
// driver discards the device's access object).
//
// Binary record after the base record (version 1): access method (32-bit); only for access
// method 0: table name (file string), move to first (32-bit), interval in ms (32-bit, not
// in records of version 0).
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"

namespace nx::advsim {

// The one access method: a table.
inline constexpr std::uint32_t kTableAccess = 0;
inline constexpr std::uint32_t kDefaultInterval = 250;

struct SimDeviceSettings {
  std::uint32_t accessMethod = kTableAccess;
  CString table;
  std::uint32_t interval = kDefaultInterval;
  bool moveToFirst = true;
};

class CSimDeviceProp final : public kit::SchemaProp<SimDeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;
  static constexpr DWORD kDefaultInterval = nx::advsim::kDefaultInterval;
  static constexpr DWORD kMinInterval = 100;
  static constexpr DWORD kMaxInterval = 99999999;
  static constexpr DWORD kTableAccess = nx::advsim::kTableAccess;

  using OwnerGone = void (*)(CTableObj* owner);

  explicit CSimDeviceProp(CTableObj* owner, OwnerGone ownerGone = nullptr);
  ~CSimDeviceProp() override;

  DWORD GetAccessMethod();
  CString GetTableName();
  // Compared case-sensitively.
  void SetTableName(const CString& table);
  DWORD GetInterval();
  void SetInterval(DWORD milliseconds);
  bool GetMoveToFirst();
  void SetMoveToFirst(bool moveToFirst);
  // The device's tags are still to be generated (kept in memory only).
  bool IsGenerationPending();
  void SetGenerationPending(bool pending);

  // The settings and the pending generation of another property of this kind.
  void Copy(const CCustomProp& other) override;

 private:
  std::uint32_t SummaryConditions(const SimDeviceSettings& settings) const override;
  void AppendSummaryPart(CString& text, const SimDeviceSettings& settings) override;

  OwnerGone m_ownerGone;
  bool m_generationPending = false;  // under the object's lock
};

}  // namespace nx::advsim

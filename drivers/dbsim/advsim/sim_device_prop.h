// The settings of a device of the advanced simulator: the table it plays back, how often
// the next record becomes current and whether the first follows the last. Every accessor
// takes the property's lock; a setter marks it modified only when the value changes. The
// settings live in binary projects only (the XML operations keep nothing); a load into a
// device in use reads the record through and keeps the settings. Destroying the property
// tells its owner's end to the callback given (the driver discards the device's access
// object).
//
// Binary record after the base record (version 1): access method (32-bit); only for access
// method 0: table name (file string), move to first (32-bit), interval in ms (32-bit, not
// in records of version 0).
#pragma once

#include "common/contract/custom_prop.h"
#include "platform/mfc/cstring.h"

namespace nx::advsim {

class CSimDeviceProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 1;
  static constexpr DWORD kDefaultInterval = 250;
  static constexpr DWORD kMinInterval = 100;
  static constexpr DWORD kMaxInterval = 99999999;
  // The one access method: a table.
  static constexpr DWORD kTableAccess = 0;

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

  void Copy(const CCustomProp& other) override;
  void GetSettingsText(CString& text) override;
  using CCustomProp::Load;
  using CCustomProp::Save;
  int Load(CFile* file) override;
  int Save(CFile* file) override;

 private:
  struct Fields {
    DWORD accessMethod = kTableAccess;
    CString table;
    DWORD interval = kDefaultInterval;
    bool moveToFirst = true;
  };
  template <typename T>
  void Change(T Fields::*field, const T& value);

  OwnerGone m_ownerGone;
  Fields m_fields;
  bool m_generationPending = false;
};

}  // namespace nx::advsim

// The record of one device model of a driver: its name, how its devices are identified, how
// many of them a channel may hold, the limits and defaults of the device timing settings, and
// the model's address hints and predefined tags.
//
// The server builds the record with the defaults and the driver fills it through the virtual
// operations; drivers call only those, in this order. The record has no virtual destructor.
#pragma once

#include <cstdint>

#include "common/contract/hint.h"
#include "common/contract/hint_list.h"
#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CModelInfo {
 public:
  enum E_IDTYPE : std::int32_t {
    IDTYPE_NUMERIC = 0,
    IDTYPE_STRING = 1,
  };
  enum E_IDFORMAT : std::int32_t {
    IDFORMAT_OCTAL = 0,
    IDFORMAT_DECIMAL = 1,
    IDFORMAT_HEX = 2,
  };

  // Entries the hint and model tag lists grow by when they are full.
  static constexpr DWORD sm_dwGrow = 16;

  CModelInfo() = default;
  // Copies take the name, the default string ID, every number, and hint and model tag lists
  // of their own.
  CModelInfo(const CModelInfo& other) = default;
  CModelInfo& operator=(const CModelInfo& other) = default;
  ~CModelInfo() = default;

  // The setters store their value unchanged (no range check).
  virtual void SetName(const WCHAR* name);
  virtual const WCHAR* GetName() const;
  virtual void SetIDType(E_IDTYPE type);
  virtual E_IDTYPE GetIDType() const;
  virtual void SetNumIDFormat(E_IDFORMAT format);
  virtual E_IDFORMAT GetNumIDFormat() const;
  virtual void SetMinID(int id);
  virtual int GetMinID() const;
  virtual void SetMaxID(int id);
  virtual int GetMaxID() const;
  virtual void SetDefID(int id);
  virtual int GetDefID() const;
  virtual void SetDefStringID(const WCHAR* id);
  virtual const WCHAR* GetDefStringID() const;
  virtual void SetMaxDevices(int count);
  virtual int GetMaxDevices() const;
  virtual void SetMinAttempts(int attempts);
  virtual int GetMinAttempts() const;
  virtual void SetMaxAttempts(int attempts);
  virtual int GetMaxAttempts() const;
  virtual void SetDefAttempts(int attempts);
  virtual int GetDefAttempts() const;
  // Seconds.
  virtual void SetMinConnectTimeout(int seconds);
  virtual int GetMinConnectTimeout() const;
  virtual void SetMaxConnectTimeout(int seconds);
  virtual int GetMaxConnectTimeout() const;
  virtual void SetDefConnectTimeout(int seconds);
  virtual int GetDefConnectTimeout() const;
  // Milliseconds.
  virtual void SetMinRequestTimeout(int ms);
  virtual int GetMinRequestTimeout() const;
  virtual void SetMaxRequestTimeout(int ms);
  virtual int GetMaxRequestTimeout() const;
  virtual void SetDefRequestTimeout(int ms);
  virtual int GetDefRequestTimeout() const;
  virtual void SetMinInterRequestDelayMS(int ms);
  virtual int GetMinInterRequestDelayMS() const;
  virtual void SetMaxInterRequestDelayMS(int ms);
  virtual int GetMaxInterRequestDelayMS() const;
  virtual void SetDefInterRequestDelayMS(int ms);
  virtual int GetDefInterRequestDelayMS() const;
  virtual UINT GetNumHints() const;
  // No index check: callers stay below GetNumHints.
  virtual const CHint& GetHint(UINT index) const;
  // Appends a hint with a copy of the text.
  virtual void AddHint(const WCHAR* text, DATATYPE dataType, bool readWrite);
  virtual UINT GetNumTags() const;
  // No index check: callers stay below GetNumTags.
  virtual const CHint& GetTag(UINT index) const;
  virtual void AddTag(const WCHAR* text, DATATYPE dataType, bool readWrite);

 private:
  CString m_name;
  CString m_defStringID;
  E_IDTYPE m_idType = IDTYPE_NUMERIC;
  E_IDFORMAT m_numIDFormat = IDFORMAT_DECIMAL;
  int m_maxDevices = 0;
  int m_minID = 0;
  int m_maxID = 0;
  int m_defID = 0;
  int m_minAttempts = 1;
  int m_maxAttempts = 10;
  int m_defAttempts = 3;
  int m_minConnectTimeout = 1;
  int m_maxConnectTimeout = 30;
  int m_defConnectTimeout = 3;
  int m_minRequestTimeout = 100;
  int m_maxRequestTimeout = 30000;
  int m_defRequestTimeout = 1000;
  int m_minInterRequestDelayMS = 0;
  int m_maxInterRequestDelayMS = 300000;
  int m_defInterRequestDelayMS = 0;
  CHintList m_hints{sm_dwGrow};
  CHintList m_tags{sm_dwGrow};
};

// The cumulative tag: turns a counter item into increments. Each computation delivers how
// much the counter grew since the previous one, allowing for one roll-over at a configured
// maximum value; the first computation after activation delivers the counter itself. Only
// the unsigned types (Byte, Word, BCD, DWord, LBCD) give increments.
#pragma once

#include <memory>

#include "server/computed/compute_pacer.h"
#include "server/computed/computed_tag.h"
#include "server/model/tags/value.h"

class CTagValue;

class CAdvancedOracleCumulativeTag final : public CAdvancedTag {
 public:
  static constexpr DWORD kDefaultMaximumValue = 65535;

  explicit CAdvancedOracleCumulativeTag(bool tracked = true);
  CAdvancedOracleCumulativeTag(const CAdvancedOracleCumulativeTag& other);
  ~CAdvancedOracleCumulativeTag() override;

  // After the shared fields. Binary: data type (32-bit), counter item ID, maximum value
  // (32-bit). XML: "CumulativeTag" (required), "DataType" (optional, Word when missing) and
  // "MaximumValue" (optional, 65535 when missing).
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  DATATYPE GetDataType() override;
  void Activate() override;
  void Deactivate() override;
  void Process(DWORD milliseconds) override;
  int Refresh() override;
  bool References(const WCHAR* itemId) override;

  void SetDataType(DATATYPE type);
  CString GetCounterItemId();
  void SetCounterItemId(const WCHAR* itemId);
  DWORD GetMaximumValue();
  void SetMaximumValue(DWORD maximum);

 private:
  // One computation: the increment, or no result when the counter has no good value of an
  // unsigned type (the previous value then stays).
  void Compute();
  // The increment from the previous value to the sample, in the sample's type; false for a
  // type that gives none.
  bool Increment(const CValue& sample, CValue& increment) const;

  DATATYPE m_dataType = DATATYPE_WORD;
  CString m_counterItemId;
  DWORD m_maximumValue = kDefaultMaximumValue;
  std::unique_ptr<CTagValue> m_counter;
  CValue m_previous;
  nx::computed::ComputePacer m_pacer;
};

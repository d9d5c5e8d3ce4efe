// The computed tags that follow a statistic of one value item while a second, Boolean item
// (the run item) is true: the average, maximum and minimum tags. While the run item is false
// they keep delivering the statistic of the last run; when it turns true again a new run
// starts. Computations follow the value item's scan rate (see ComputePacer); the delivered
// value is always a double, whatever data type the tag reports to clients.
#pragma once

#include <memory>

#include "server/computed/compute_pacer.h"
#include "server/computed/computed_tag.h"
#include "server/computed/run_statistic.h"

class CTagValue;

class CAdvancedRunStatisticTag : public CAdvancedTag {
 public:
  ~CAdvancedRunStatisticTag() override;

  // After the shared fields. Binary: data type (32-bit), value item ID, run item ID. XML: the
  // value item (element named by the kind, required), "RunTag" (required) and "DataType"
  // (optional, Double when missing).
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
  CString GetValueItemId();
  void SetValueItemId(const WCHAR* itemId);
  CString GetRunItemId();
  void SetRunItemId(const WCHAR* itemId);

 protected:
  CAdvancedRunStatisticTag(int kind, bool tracked, std::unique_ptr<nx::computed::RunStatistic> statistic);
  CAdvancedRunStatisticTag(const CAdvancedRunStatisticTag& other,
                           std::unique_ptr<nx::computed::RunStatistic> statistic);

 private:
  // One computation: a good result or no result to every client item.
  void Compute();
  // Reads the run item; false when it has no good Boolean value.
  bool ReadRun(bool& run);
  // Reads the value item; false when it has no good value convertible to a double.
  bool ReadSample(double& sample);
  // No result to the clients; the statistic starts over.
  void ReportNoResult();
  // The XML element of the value item for this kind.
  const WCHAR* ValueElementName() const;

  DATATYPE m_dataType = DATATYPE_DOUBLE;
  CString m_valueItemId;
  CString m_runItemId;
  std::unique_ptr<CTagValue> m_value;
  std::unique_ptr<CTagValue> m_run;
  std::unique_ptr<nx::computed::RunStatistic> m_statistic;
  nx::computed::ComputePacer m_pacer;
  bool m_runWasOn = false;
};

class CAdvancedAverageTag final : public CAdvancedRunStatisticTag {
 public:
  explicit CAdvancedAverageTag(bool tracked = true);
  CAdvancedAverageTag(const CAdvancedAverageTag& other);
};

class CAdvancedMaximumTag final : public CAdvancedRunStatisticTag {
 public:
  explicit CAdvancedMaximumTag(bool tracked = true);
  CAdvancedMaximumTag(const CAdvancedMaximumTag& other);
};

class CAdvancedMinimumTag final : public CAdvancedRunStatisticTag {
 public:
  explicit CAdvancedMinimumTag(bool tracked = true);
  CAdvancedMinimumTag(const CAdvancedMinimumTag& other);
};

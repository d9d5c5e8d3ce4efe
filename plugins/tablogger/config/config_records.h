// The data logger's configuration as plain value records: log groups with their data
// source login, logged items, column map (table aliases) and triggers. The configuration
// file reads and writes these records, and the runtime copies them.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "platform/mfc/cstring.h"

namespace nx::tablogger {

// The key of the single alias of the narrow table format.
inline constexpr const WCHAR* kInternalAliasKey = u"__internal";

// Trigger conditions of an event expression.
enum TriggerCondition : int32_t {
  kConditionBadQuality = 1000,
  kConditionEqual = 1001,
  kConditionNotEqual = 1002,
  kConditionGreater = 1003,
  kConditionLess = 1004,
  kConditionUnchanged = 1005,
  kConditionTrue = 1006,
  kConditionFalse = 1007,
};

// Where one item parameter goes in the table; an empty header means it is not logged.
struct CConfigColumnAlias {
  CString ColumnHeader;
  int16_t SqlDataType = 0;
  int32_t Length = 0;
  int32_t Ordinal = 0;  // resolved against the table at run time; not saved
  bool operator==(const CConfigColumnAlias&) const = default;
};

// The columns of one item (or of every item, keyed kInternalAliasKey, in the narrow format).
struct CConfigTableAlias {
  CString Key;
  CConfigColumnAlias Name;
  CConfigColumnAlias Value;
  CConfigColumnAlias Quality;
  CConfigColumnAlias Timestamp;
  bool operator==(const CConfigTableAlias&) const = default;
};

struct CConfigLogItem {
  CString AccessPath;
  CString ItemID;
  uint16_t DataType = 0;  // VARIANT type
  CString Data;
  int32_t UpdateRateMS = 0;
  bool operator==(const CConfigLogItem&) const = default;
};

// One side (start or stop) of an event expression: the item watched and its condition.
struct CConfigExpressionPart {
  CString ItemID;
  CString AccessPath;
  uint16_t DataType = 0;
  int32_t UpdateRateMS = 1000;
  int32_t TriggerCondition = kConditionEqual;
  CString TriggerData;
  bool operator==(const CConfigExpressionPart&) const = default;
};

struct CConfigExpression {
  CConfigExpressionPart Start;
  CConfigExpressionPart Stop;
  bool operator==(const CConfigExpression&) const = default;
};

// A time of day; only hour, minute and second are used.
struct CConfigTimeOfDay {
  uint16_t Hour = 0;
  uint16_t Minute = 0;
  uint16_t Second = 0;
  bool operator==(const CConfigTimeOfDay&) const = default;
};

// Day bits: bit 0 Monday ... bit 6 Sunday.
inline constexpr uint32_t kEveryDay = 0xFFFFFFFFu;

struct CConfigTrigger {
  CString Name = u"Untitled";
  CString Description;
  bool AlwaysActive = true;
  int32_t LogOnIntervalMS = -1;  // -1: no interval logging
  bool LogOnEvent = true;
  bool StartSnapshot = false;
  bool StopSnapshot = false;
  CConfigTimeOfDay StartTime{8, 0, 0};
  CConfigTimeOfDay StopTime{17, 0, 0};
  uint32_t DaysOfWeek = kEveryDay;
  std::list<CConfigExpression> Expressions;
  bool operator==(const CConfigTrigger&) const = default;
};

// The data map: aliases by key, ordered code unit by code unit.
using TableAliasMap = std::map<CString, CConfigTableAlias>;
// Narrow: exactly one alias, keyed kInternalAliasKey; wide otherwise.
bool IsNarrowDataMap(const TableAliasMap& aliases);
// Narrow: the internal alias maps at least one column; wide: every alias does (and there is one).
bool IsCompleteDataMap(const TableAliasMap& aliases);

// Table generation modes.
enum AutoGenerate : int32_t { kUseExistingTable = 0, kCreateTableEachEnable = 1, kCreateTableOnce = 2 };

struct CConfigLogGroup {
  CConfigLogGroup();

  CString Name;
  CString Description;
  CString TableName;
  int32_t UpdateRateMS = 100;
  bool EnabledAtRuntime = true;
  int32_t AutoGenerateTable = kUseExistingTable;
  bool AutoGenPrimaryKey = true;
  CString DataSource;
  CString User;
  CString Password;  // held in memory as text; stored protected
  int32_t ConnectTimeoutS = 5;
  int32_t DataSourceTimerTickThrottleMs = 10;
  TableAliasMap TableAliases;
  std::list<CConfigLogItem> Items;
  int32_t DivisorUpdatesPerTick = 10;
  int32_t MinimumUpdatesPerTick = 1000;
  int32_t MinimumItemBufferCount = 1;
  void* Owner = nullptr;
  std::list<CConfigTrigger> Triggers;
  bool LocalTimestamps = true;

  // Copies every setting and list of `other`; the owner stays.
  void CopyFrom(const CConfigLogGroup& other);
  bool IsNarrow() const { return IsNarrowDataMap(TableAliases); }
  bool IsDataMapComplete() const { return IsCompleteDataMap(TableAliases); }
  bool operator==(const CConfigLogGroup&) const = default;
};

struct CConfigDocument {
  CString Title;
  CString Comments;
  int32_t Flags = 0;
  std::list<CConfigLogGroup> LogGroups;

  CConfigLogGroup* FindGroup(const CString& name);
};

}  // namespace nx::tablogger

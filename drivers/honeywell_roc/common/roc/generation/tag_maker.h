// Makes the tags of one parameter row for every point of its type the device has: the names
// cleaned of what a tag name may not hold (a name too long renamed with a running number, and
// told), the address of each point checked against the device's tables (a parameter the model
// lacks, or of another data type, makes no tag), and the tags grouped by point type:
//
//   group "PointType-T", name "<name>_T_L", address "T-L.P" or "T-L.P:B", scan rate 100 ms
//
// Where the rules name a byte's bits, each named bit of the row's count gets a Boolean tag
// beside the byte's: name "<name>_T_L_<bit name>_B", address "T-L.P:B".
//
// One maker serves one generation run: its rename counter and description switch are its own.
#pragma once

#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/jobs/tag_names.h"

namespace nx::roc {

inline constexpr DWORD kGeneratedScanRateMs = 100;

// The name as a tag may hold it: every '-' an '_', the blank and the signs
// ~`!@#$%^&*()+={}[]|\:;"'<,>.?/ removed, and the leading '_' dropped.
std::u16string CleanTagName(std::u16string_view name);

class RocTagMaker {
 public:
  // `address`: the tables and limits with the device's model; `descriptions` false: every tag's
  // description is empty.
  RocTagMaker(CTagDatabaseContainer& tags, const GenerationRules& rules, const AddressRules& address, bool descriptions,
              kit::ImportLog log);

  // What the device has of each point type (before the first row).
  void SetPoints(DevicePoints points) { m_points = std::move(points); }

  // Makes the row's tags (none for a row the rules skip, or whose name holds a control
  // character); true when it added at least one.
  bool Take(const ParameterRow& row);

 private:
  std::u16string NameOf(const ParameterRow& row);
  // Adds the tag when its address passes the check, which decides its type and access.
  bool Add(const std::u16string& group, const std::u16string& name, const AddressText& where,
           const std::u16string& description, int dataType);

  kit::TagBuilder m_builder;
  const GenerationRules& m_rules;
  const AddressRules m_address;
  const kit::ImportLog m_log;
  DevicePoints m_points;
  int m_renamed = 0;  // the running number of renamed tags
};

}  // namespace nx::roc

// The torque-tool driver's tag table: every tag names one field of one Open Protocol message,
// or one command, by a fixed item name. The order of the table is the tag index the rest of the
// driver uses; a tag's group says which message it belongs to and its kind how it is served.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::torque {

// The numeric values are used as indexes into kGroupKinds, so they must run from 0 without gaps. A
// new group needs a value at the end, a higher kGroupCount and its own entry in kGroupKinds; a tag
// that is to send something also needs a case in requests.cpp.
enum class TagGroup : std::uint8_t {
  Psn = 0,
  // Filled by writing a set number to PSD_ID; the other PSD_ tags then read from the reply.
  Psd = 1,
  // Pushed by the controller, yet PSET_NUMBER can also be written, which selects a parameter set.
  Pset = 2,
  // Kept apart from Pset because its one tag is write-only; it takes text such as "12=5", set 12
  // with batch size 5.
  PsetBatchSize = 3,
  PsetResetBatch = 4,
  // As with Pset, the subscription's own number tag, JOB_JOBNUM, is also the one that selects a
  // job.
  Job = 5,
  JobRestart = 6,
  JobAbort = 7,
  ToolData = 8,
  // One tag serves two commands: zero sends the disable MID, any other number the enable MID.
  ToolEnable = 9,
  // Subscribed with the VIN revision from the settings; writing VIN_VIN downloads a VIN to the
  // controller.
  Vin = 10,
  // Subscribed with the last-result revision from the settings.
  Ltr = 11,
  // Filled by writing a result number to OTR_ID, with the old-result revision from the settings.
  Otr = 12,
  Alarm = 13,
  // A mixed group: TIME is polled, while TIME_SYNC is write-only and sends the local clock.
  Time = 14,
  Flash = 15,
  // The write-only ID_ tags. What the controller reports about identifiers is in the next group,
  // whose tags start with MID_.
  Id = 16,
  Identifiers = 17,
  AutoManual = 18,
  AutoDisable = 19,
};
// One more than the last TagGroup value, here 19 + 1. It sizes kGroupKinds, so it must grow with
// the enum.
inline constexpr std::size_t kGroupCount = 20;

// Describes how a group's values are obtained, not whether its tags can be written: writable tags
// also occur in polled and subscription groups. TagEntry's flags answer that question for each
// tag.
enum class GroupKind : std::uint8_t {
  Polled = 0,         // a read sends a request and the reply is stored
  // The groups are Psd and Otr, with PSD_ID and OTR_ID as the tags to write. ReadRequest gives no
  // request for them.
  UploadByWrite = 1,  // reads come from the reply to a write of the group's ID tag
  Subscription = 2,   // the controller pushes the message after one subscribe request
  Command = 3,        // write-only
};

// Matched to TagGroup by position alone, four to a row: Otr is 12 and so opens the fourth row. Too
// many entries do not compile, but too few do: the rest would be zero, which is Polled, and a
// forgotten group would quietly be treated as polled.
inline constexpr std::array<GroupKind, kGroupCount> kGroupKinds = {
    GroupKind::Polled,        GroupKind::UploadByWrite, GroupKind::Subscription, GroupKind::Command,
    GroupKind::Command,       GroupKind::Subscription,  GroupKind::Command,      GroupKind::Command,
    GroupKind::Polled,        GroupKind::Command,       GroupKind::Subscription, GroupKind::Subscription,
    GroupKind::UploadByWrite, GroupKind::Subscription,  GroupKind::Polled,       GroupKind::Command,
    GroupKind::Command,       GroupKind::Subscription,  GroupKind::Subscription, GroupKind::Polled,
};
// There is no range check, so the group must be one of the declared values. Job, for example, is
// index 5 and gives Subscription.
constexpr GroupKind KindOf(TagGroup group) { return kGroupKinds[static_cast<std::size_t>(group)]; }

// One row of the table. The rows are filled in by position, so changing the order of these fields
// changes the meaning of every row; the two flags at the end would swap without a compile error.
struct TagEntry {
  // Views a string literal, which lives as long as the program. Names must be unique, because
  // FindTag stops at the first match.
  std::string_view name;
  // Leads from a tag to its stored message: ReadStoredValue turns the group into a store slot, and
  // a group without one reads as no data.
  TagGroup group;
  // Decides how the field's bytes are converted: strings lose trailing blanks, floats count
  // hundredths, Booleans test a bit or a flag, and words and double words are taken as plain
  // numbers.
  DATATYPE dataType;
  // Comes before the read flag, so a row ending in "true, false" is write-only.
  bool writable;
  // False for the tags that only trigger something, TIME_SYNC among them although its group is
  // polled.
  bool readable;
};

// A row's position is its tag index: PSN_COUNT is 0, PSN_ID 1, PSD_ID 2. Inserting a row shifts
// all later indexes; code that goes through TagIndex follows when it is rebuilt, but a number
// written down elsewhere would not. The size must be raised with each added row, and a size larger
// than the number of rows would leave nameless entries in group Psn at the end.
inline constexpr std::array<TagEntry, 145> kTagTable = {{
    {"PSN_COUNT", TagGroup::Psn, DATATYPE_WORD, false, true},
    {"PSN_ID", TagGroup::Psn, DATATYPE_WORD, false, true},
    {"PSD_ID", TagGroup::Psd, DATATYPE_WORD, true, true},
    {"PSD_NAME", TagGroup::Psd, DATATYPE_STRING, false, true},
    {"PSD_DIR", TagGroup::Psd, DATATYPE_WORD, false, true},
    {"PSD_BSIZE", TagGroup::Psd, DATATYPE_WORD, false, true},
    {"PSD_TMIN", TagGroup::Psd, DATATYPE_FLOAT, false, true},
    {"PSD_TMAX", TagGroup::Psd, DATATYPE_FLOAT, false, true},
    {"PSD_TTARG", TagGroup::Psd, DATATYPE_FLOAT, false, true},
    {"PSD_AMIN", TagGroup::Psd, DATATYPE_WORD, false, true},
    {"PSD_AMAX", TagGroup::Psd, DATATYPE_WORD, false, true},
    {"PSD_ATARG", TagGroup::Psd, DATATYPE_WORD, false, true},
    {"PSET_NUMBER", TagGroup::Pset, DATATYPE_WORD, true, true},
    {"PSET_LASTCHANGE", TagGroup::Pset, DATATYPE_STRING, false, true},
    {"PSET_NEWDATA", TagGroup::Pset, DATATYPE_BOOLEAN, true, true},
    {"PSET_BSIZE", TagGroup::PsetBatchSize, DATATYPE_STRING, true, false},
    {"PSET_RESETBC", TagGroup::PsetResetBatch, DATATYPE_WORD, true, false},
    {"JOB_JOBNUM", TagGroup::Job, DATATYPE_WORD, true, true},
    {"JOB_STATUS", TagGroup::Job, DATATYPE_WORD, false, true},
    {"JOB_BMODE", TagGroup::Job, DATATYPE_WORD, false, true},
    {"JOB_BSIZE", TagGroup::Job, DATATYPE_WORD, false, true},
    {"JOB_BCOUNT", TagGroup::Job, DATATYPE_WORD, false, true},
    {"JOB_TIME", TagGroup::Job, DATATYPE_STRING, false, true},
    {"JOB_NEWDATA", TagGroup::Job, DATATYPE_BOOLEAN, true, true},
    {"JOB_RESTART", TagGroup::JobRestart, DATATYPE_WORD, true, false},
    {"JOB_ABORT", TagGroup::JobAbort, DATATYPE_BOOLEAN, true, false},
    {"TOOLDATA_TSERIAL", TagGroup::ToolData, DATATYPE_STRING, false, true},
    {"TOOLDATA_NT", TagGroup::ToolData, DATATYPE_DWORD, false, true},
    {"TOOLDATA_LCD", TagGroup::ToolData, DATATYPE_STRING, false, true},
    {"TOOLDATA_CSERIAL", TagGroup::ToolData, DATATYPE_STRING, false, true},
    {"TOOL_ENABLE", TagGroup::ToolEnable, DATATYPE_BOOLEAN, true, false},
    {"VIN_VIN", TagGroup::Vin, DATATYPE_STRING, true, true},
    {"VIN_VIN2", TagGroup::Vin, DATATYPE_STRING, false, true},
    {"VIN_VIN3", TagGroup::Vin, DATATYPE_STRING, false, true},
    {"VIN_VIN4", TagGroup::Vin, DATATYPE_STRING, false, true},
    {"VIN_NEWDATA", TagGroup::Vin, DATATYPE_BOOLEAN, true, true},
    {"LTR_CELL_ID", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_CHAN_ID", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_TC_NAME", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_VIN", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_JOB", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_PSET", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_BATCH_SIZE", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_BATCH_COUNTER", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_TIGHT_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_TORQUE_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_ANGLE_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_TORQUE_MIN", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_TORQUE_MAX", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_TORQUE_TARGET", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_TORQUE_VALUE", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_ANGLE_MIN", TagGroup::Ltr, DATATYPE_DWORD, false, true},
    {"LTR_ANGLE_MAX", TagGroup::Ltr, DATATYPE_DWORD, false, true},
    {"LTR_ANGLE_TARGET", TagGroup::Ltr, DATATYPE_DWORD, false, true},
    {"LTR_ANGLE_VALUE", TagGroup::Ltr, DATATYPE_DWORD, false, true},
    {"LTR_TIMESTAMP", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_CHANGETIME", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_BATCH_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_ID", TagGroup::Ltr, DATATYPE_DWORD, true, true},
    {"LTR_STRATEGY", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_STRAT_OPT", TagGroup::Ltr, DATATYPE_BOOLEAN, false, true},
    {"LTR_RDA_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_CMON_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_ST_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_PTM_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_PTC_STATUS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_TERR_STATUS", TagGroup::Ltr, DATATYPE_BOOLEAN, false, true},
    {"LTR_RDA_MIN", TagGroup::Ltr, DATATYPE_DWORD, false, true},
    {"LTR_RDA_MAX", TagGroup::Ltr, DATATYPE_DWORD, false, true},
    {"LTR_RDA_VALUE", TagGroup::Ltr, DATATYPE_DWORD, false, true},
    {"LTR_CM_MIN", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_CM_MAX", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_CM_VALUE", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_ST_MIN", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_ST_MAX", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_ST_TORQUE", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_PTM_MIN", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_PTM_MAX", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_PT", TagGroup::Ltr, DATATYPE_FLOAT, false, true},
    {"LTR_JOB_SEQ_NUM", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_STID", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_SERIAL_NUM", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_PSET_NAME", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_UNITS", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_RESULT_TYPE", TagGroup::Ltr, DATATYPE_WORD, false, true},
    {"LTR_IDR2", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_IDR3", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_IDR4", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_CUSTOM_ERR", TagGroup::Ltr, DATATYPE_STRING, false, true},
    {"LTR_NEWDATA", TagGroup::Ltr, DATATYPE_BOOLEAN, true, true},
    {"OTR_ID", TagGroup::Otr, DATATYPE_DWORD, true, true},
    {"OTR_VIN", TagGroup::Otr, DATATYPE_STRING, false, true},
    {"OTR_PSET", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_BCOUNT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_TIGHTSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_TORQSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_ANGSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_TORQUE", TagGroup::Otr, DATATYPE_FLOAT, false, true},
    {"OTR_ANGLE", TagGroup::Otr, DATATYPE_DWORD, false, true},
    {"OTR_TIME", TagGroup::Otr, DATATYPE_STRING, false, true},
    {"OTR_BATSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_JOBNUM", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_STRATEGY", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_STROPT", TagGroup::Otr, DATATYPE_BOOLEAN, false, true},
    {"OTR_BSIZE", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_RASTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_CMSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_STSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_PTMSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_PTCSTAT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_TERRSTAT", TagGroup::Otr, DATATYPE_BOOLEAN, false, true},
    {"OTR_RANGLE", TagGroup::Otr, DATATYPE_DWORD, false, true},
    {"OTR_CMVALUE", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_STORQUE", TagGroup::Otr, DATATYPE_FLOAT, false, true},
    {"OTR_PTORQUE", TagGroup::Otr, DATATYPE_FLOAT, false, true},
    {"OTR_JOBSEQ", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_STID", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_SERIAL", TagGroup::Otr, DATATYPE_STRING, false, true},
    {"OTR_TVUNIT", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_RTYPE", TagGroup::Otr, DATATYPE_WORD, false, true},
    {"OTR_ID2", TagGroup::Otr, DATATYPE_STRING, false, true},
    {"OTR_ID3", TagGroup::Otr, DATATYPE_STRING, false, true},
    {"OTR_ID4", TagGroup::Otr, DATATYPE_STRING, false, true},
    {"ALARM_STATUS", TagGroup::Alarm, DATATYPE_BOOLEAN, false, true},
    {"ALARM_ERROR", TagGroup::Alarm, DATATYPE_STRING, false, true},
    {"ALARM_C_READY", TagGroup::Alarm, DATATYPE_BOOLEAN, false, true},
    {"ALARM_T_READY", TagGroup::Alarm, DATATYPE_BOOLEAN, false, true},
    {"ALARM_TIME", TagGroup::Alarm, DATATYPE_STRING, false, true},
    {"ALARM_NEWDATA", TagGroup::Alarm, DATATYPE_BOOLEAN, true, true},
    {"TIME", TagGroup::Time, DATATYPE_STRING, false, true},
    {"TIME_SYNC", TagGroup::Time, DATATYPE_BOOLEAN, true, false},
    {"FLASH", TagGroup::Flash, DATATYPE_BOOLEAN, true, false},
    {"ID_DOWNLOAD", TagGroup::Id, DATATYPE_STRING, true, false},
    {"ID_BYPASS", TagGroup::Id, DATATYPE_BOOLEAN, true, false},
    {"ID_RESET", TagGroup::Id, DATATYPE_BOOLEAN, true, false},
    {"ID_RESETALL", TagGroup::Id, DATATYPE_BOOLEAN, true, false},
    {"MID_TYPE", TagGroup::Identifiers, DATATYPE_WORD, false, true},
    {"MID_IN_ORDER", TagGroup::Identifiers, DATATYPE_BOOLEAN, false, true},
    {"MID_STATUS", TagGroup::Identifiers, DATATYPE_WORD, false, true},
    {"MID_ID", TagGroup::Identifiers, DATATYPE_STRING, false, true},
    {"MID_NEWDATA", TagGroup::Identifiers, DATATYPE_BOOLEAN, true, true},
    {"AM_MODE", TagGroup::AutoManual, DATATYPE_BOOLEAN, false, true},
    {"AM_NEWDATA", TagGroup::AutoManual, DATATYPE_BOOLEAN, true, true},
    {"AD_SETTING", TagGroup::AutoDisable, DATATYPE_WORD, false, true},
    {"AD_BATCH", TagGroup::AutoDisable, DATATYPE_WORD, false, true},
}};

// The index of the entry named `name` (letter case counts); none for any other name.
constexpr std::optional<std::size_t> FindTag(std::string_view name) {
  // A plain scan from the front, so the cost grows with the tag's position. Being constexpr, the
  // function serves both run-time lookups and TagIndex at compile time. "PSD_ID" is found at the
  // third entry and gives 2.
  for (std::size_t i = 0; i < kTagTable.size(); ++i) {
    if (kTagTable[i].name == name) return i;
  }
  return std::nullopt;
}

// The index of a tag the code names; a name not in the table does not compile.
consteval std::size_t TagIndex(std::string_view name) {
  const auto found = FindTag(name);
  // Never thrown at run time: the function is evaluated only by the compiler, and reaching a throw
  // there makes the call an error. A mistyped or removed tag name thus stops the build at the
  // place that uses it.
  if (!found) throw std::logic_error("no such tag");
  // A constant, which is what lets calls such as TagIndex("FLASH") stand as case labels and array
  // initialisers.
  return *found;
}

}  // namespace nx::torque

/*
 * Finds a tag's characters in stored message data by fixed tables of offset and width. LocateField
 * takes the tag's group from kTagTable and handles the cases whose position depends on a number or
 * a free length itself. It leaves the others to LayoutOf, which picks a table by exact data
 * length, and Find, which looks the tag up there. Nothing is kept between calls, so the functions
 * need no lock.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/field_layouts.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace nx::torque {
namespace {

struct Placed {
  std::size_t tag;
  FieldSpan span;
};

// consteval makes the compiler do the name lookup, so Find compares plain indexes at run time.
consteval Placed F(std::string_view name, std::size_t offset, std::size_t width) {
  return {TagIndex(name), {offset, width}};
}

// Offsets count from the start of the stored data. The table steps over two characters before each
// field: PSD_ID fills 2 to 4, 5 and 6 are skipped, PSD_NAME starts at 7. The last field ends at 79
// + 5 = 84, the length LayoutOf asks for.
constexpr auto kPsd = std::to_array<Placed>({
    F("PSD_ID", 2, 3),
    F("PSD_NAME", 7, 25),
    F("PSD_DIR", 34, 1),
    F("PSD_BSIZE", 37, 2),
    F("PSD_TMIN", 41, 6),
    F("PSD_TMAX", 49, 6),
    F("PSD_TTARG", 57, 6),
    F("PSD_AMIN", 65, 5),
    F("PSD_AMAX", 72, 5),
    F("PSD_ATARG", 79, 5),
});
constexpr auto kPset = std::to_array<Placed>({F("PSET_NUMBER", 0, 3), F("PSET_LASTCHANGE", 3, 19)});
constexpr auto kJob43 = std::to_array<Placed>({
    F("JOB_JOBNUM", 2, 2),
    F("JOB_STATUS", 6, 1),
    F("JOB_BMODE", 9, 1),
    F("JOB_BSIZE", 12, 4),
    F("JOB_BCOUNT", 18, 4),
    F("JOB_TIME", 24, 19),
});
// The two-character form holds the job number alone, so the other job tags find no field in it.
constexpr auto kJob2 = std::to_array<Placed>({F("JOB_JOBNUM", 0, 2)});
// Ends at 51 + 10 = 61. Data of 125 characters uses the same table, and what lies beyond 61 has no
// tag here.
constexpr auto kToolData = std::to_array<Placed>({
    F("TOOLDATA_TSERIAL", 2, 14),
    F("TOOLDATA_NT", 18, 10),
    F("TOOLDATA_LCD", 30, 19),
    F("TOOLDATA_CSERIAL", 51, 10),
});
// Four parts of 25 characters, each after two skipped ones: 4 * 27 = 108. Data of up to 25
// characters is handled in LocateField instead.
constexpr auto kVin108 = std::to_array<Placed>({
    F("VIN_VIN", 2, 25),
    F("VIN_VIN2", 29, 25),
    F("VIN_VIN3", 56, 25),
    F("VIN_VIN4", 83, 25),
});
constexpr auto kAlarm33 = std::to_array<Placed>({
    F("ALARM_ERROR", 2, 4),
    F("ALARM_C_READY", 8, 1),
    F("ALARM_T_READY", 11, 1),
    F("ALARM_TIME", 14, 19),
});
// The fields of kAlarm33 with ALARM_STATUS in front, which moves each of them by three: one
// character for the status and two skipped.
constexpr auto kAlarm36 = std::to_array<Placed>({
    F("ALARM_STATUS", 2, 1),
    F("ALARM_ERROR", 5, 4),
    F("ALARM_C_READY", 11, 1),
    F("ALARM_T_READY", 14, 1),
    F("ALARM_TIME", 17, 19),
});
constexpr auto kTime = std::to_array<Placed>({F("TIME", 0, 19)});
// Offsets within one identifier part of MID 0152 (32 characters each).
constexpr auto kIdentifierPart = std::to_array<Placed>({
    F("MID_TYPE", 2, 1),
    F("MID_IN_ORDER", 3, 2),
    F("MID_STATUS", 5, 2),
    F("MID_ID", 7, 25),
});
// Must equal the end of the last field in kIdentifierPart, 7 + 25, since it is both the length
// Find checks against and the step between parts.
constexpr std::size_t kIdentifierPartLength = 32;
constexpr auto kAutoManual = std::to_array<Placed>({F("AM_MODE", 0, 1)});
constexpr auto kAutoDisable = std::to_array<Placed>({F("AD_SETTING", 0, 2), F("AD_BATCH", 2, 2)});

// Ends at 201 + 10 = 211. LTR_JOB is two wide here but four in kLtr2, which shifts the fields
// after it, so one table cannot serve both.
constexpr auto kLtr1 = std::to_array<Placed>({
    F("LTR_CELL_ID", 2, 4),        F("LTR_CHAN_ID", 8, 2),
    F("LTR_TC_NAME", 12, 25),      F("LTR_VIN", 39, 25),
    F("LTR_JOB", 66, 2),           F("LTR_PSET", 70, 3),
    F("LTR_BATCH_SIZE", 75, 4),    F("LTR_BATCH_COUNTER", 81, 4),
    F("LTR_TIGHT_STATUS", 87, 1),  F("LTR_TORQUE_STATUS", 90, 1),
    F("LTR_ANGLE_STATUS", 93, 1),  F("LTR_TORQUE_MIN", 96, 6),
    F("LTR_TORQUE_MAX", 104, 6),   F("LTR_TORQUE_TARGET", 112, 6),
    F("LTR_TORQUE_VALUE", 120, 6), F("LTR_ANGLE_MIN", 128, 5),
    F("LTR_ANGLE_MAX", 135, 5),    F("LTR_ANGLE_TARGET", 142, 5),
    F("LTR_ANGLE_VALUE", 149, 5),  F("LTR_TIMESTAMP", 156, 19),
    F("LTR_CHANGETIME", 177, 19),  F("LTR_BATCH_STATUS", 198, 1),
    F("LTR_ID", 201, 10),
});
// Revisions 2 to 5; the fields of the later revisions lie beyond the data of the earlier ones.
constexpr auto kLtr2 = std::to_array<Placed>({
    F("LTR_CELL_ID", 2, 4),
    F("LTR_CHAN_ID", 8, 2),
    F("LTR_TC_NAME", 12, 25),
    F("LTR_VIN", 39, 25),
    F("LTR_JOB", 66, 4),
    F("LTR_PSET", 72, 3),
    F("LTR_STRATEGY", 77, 2),
    F("LTR_STRAT_OPT", 81, 5),
    F("LTR_BATCH_SIZE", 88, 4),
    F("LTR_BATCH_COUNTER", 94, 4),
    F("LTR_TIGHT_STATUS", 100, 1),
    F("LTR_BATCH_STATUS", 103, 1),
    F("LTR_TORQUE_STATUS", 106, 1),
    F("LTR_ANGLE_STATUS", 109, 1),
    F("LTR_RDA_STATUS", 112, 1),
    F("LTR_CMON_STATUS", 115, 1),
    F("LTR_ST_STATUS", 118, 1),
    F("LTR_PTM_STATUS", 121, 1),
    F("LTR_PTC_STATUS", 124, 1),
    F("LTR_TERR_STATUS", 127, 10),
    F("LTR_TORQUE_MIN", 139, 6),
    F("LTR_TORQUE_MAX", 147, 6),
    F("LTR_TORQUE_TARGET", 155, 6),
    F("LTR_TORQUE_VALUE", 163, 6),
    F("LTR_ANGLE_MIN", 171, 5),
    F("LTR_ANGLE_MAX", 178, 5),
    F("LTR_ANGLE_TARGET", 185, 5),
    F("LTR_ANGLE_VALUE", 192, 5),
    F("LTR_RDA_MIN", 199, 5),
    F("LTR_RDA_MAX", 206, 5),
    F("LTR_RDA_VALUE", 213, 5),
    F("LTR_CM_MIN", 220, 3),
    F("LTR_CM_MAX", 225, 3),
    F("LTR_CM_VALUE", 230, 3),
    F("LTR_ST_MIN", 235, 6),
    F("LTR_ST_MAX", 243, 6),
    F("LTR_ST_TORQUE", 251, 6),
    F("LTR_PTM_MIN", 259, 6),
    F("LTR_PTM_MAX", 267, 6),
    F("LTR_PT", 275, 6),
    F("LTR_ID", 283, 10),
    F("LTR_JOB_SEQ_NUM", 295, 5),
    F("LTR_STID", 302, 5),
    F("LTR_SERIAL_NUM", 309, 14),
    F("LTR_TIMESTAMP", 325, 19),
    F("LTR_CHANGETIME", 346, 19),
    F("LTR_PSET_NAME", 367, 25),
    F("LTR_UNITS", 394, 1),
    F("LTR_RESULT_TYPE", 397, 2),
    F("LTR_IDR2", 401, 25),
    F("LTR_IDR3", 428, 25),
    F("LTR_IDR4", 455, 25),
    F("LTR_CUSTOM_ERR", 482, 4),
});
// Packed without skipped characters, 101 in all. Tags not listed, such as LTR_TORQUE_MIN, have no
// field in this form.
constexpr auto kLtr999 = std::to_array<Placed>({
    F("LTR_VIN", 0, 25),
    F("LTR_JOB", 25, 2),
    F("LTR_PSET", 27, 3),
    F("LTR_BATCH_SIZE", 30, 4),
    F("LTR_BATCH_COUNTER", 34, 4),
    F("LTR_BATCH_STATUS", 38, 1),
    F("LTR_TIGHT_STATUS", 39, 1),
    F("LTR_TORQUE_STATUS", 40, 1),
    F("LTR_ANGLE_STATUS", 41, 1),
    F("LTR_TORQUE_VALUE", 42, 6),
    F("LTR_ANGLE_VALUE", 48, 5),
    F("LTR_TIMESTAMP", 53, 19),
    F("LTR_CHANGETIME", 72, 19),
    F("LTR_ID", 91, 10),
});
constexpr auto kOtr1 = std::to_array<Placed>({
    F("OTR_ID", 2, 10),
    F("OTR_VIN", 14, 25),
    F("OTR_PSET", 41, 3),
    F("OTR_BCOUNT", 46, 4),
    F("OTR_TIGHTSTAT", 52, 1),
    F("OTR_TORQSTAT", 55, 1),
    F("OTR_ANGSTAT", 58, 1),
    F("OTR_TORQUE", 61, 6),
    F("OTR_ANGLE", 69, 5),
    F("OTR_TIME", 76, 19),
    F("OTR_BATSTAT", 97, 1),
});
// Serves three lengths: 206 ends with OTR_TIME, 213 with OTR_RTYPE and 294 with OTR_ID4.
constexpr auto kOtr2 = std::to_array<Placed>({
    F("OTR_ID", 2, 10),        F("OTR_VIN", 14, 25),       F("OTR_JOBNUM", 41, 4),   F("OTR_PSET", 47, 3),
    F("OTR_STRATEGY", 52, 2),  F("OTR_STROPT", 56, 5),     F("OTR_BSIZE", 63, 4),    F("OTR_BCOUNT", 69, 4),
    F("OTR_TIGHTSTAT", 75, 1), F("OTR_BATSTAT", 78, 1),    F("OTR_TORQSTAT", 81, 1), F("OTR_ANGSTAT", 84, 1),
    F("OTR_RASTAT", 87, 1),    F("OTR_CMSTAT", 90, 1),     F("OTR_STSTAT", 93, 1),   F("OTR_PTMSTAT", 96, 1),
    F("OTR_PTCSTAT", 99, 1),   F("OTR_TERRSTAT", 102, 10), F("OTR_TORQUE", 114, 6),  F("OTR_ANGLE", 122, 5),
    F("OTR_RANGLE", 129, 5),   F("OTR_CMVALUE", 136, 3),   F("OTR_STORQUE", 141, 6), F("OTR_PTORQUE", 149, 6),
    F("OTR_JOBSEQ", 157, 5),   F("OTR_STID", 164, 5),      F("OTR_SERIAL", 171, 14), F("OTR_TIME", 187, 19),
    F("OTR_TVUNIT", 208, 1),   F("OTR_RTYPE", 211, 2),     F("OTR_ID2", 215, 25),    F("OTR_ID3", 242, 25),
    F("OTR_ID4", 269, 25),
});

std::optional<FieldSpan> Find(std::span<const Placed> layout, std::size_t tag, std::size_t length) {
  const auto found = std::find_if(layout.begin(), layout.end(), [&](const Placed& p) { return p.tag == tag; });
  // A table may be longer than the data it serves, so a listed field must still end within length:
  // LTR_PSET_NAME ends at 367 + 25 = 392, which is refused for 365 characters and found for 399.
  if (found == layout.end() || found->span.offset + found->span.width > length) return std::nullopt;
  return found->span;
}

// The layout of `group` for data of `length` bytes; empty for a length it does not know.
std::span<const Placed> LayoutOf(TagGroup group, std::size_t length) {
  switch (group) {
    case TagGroup::Psd:
      return length == 84 ? std::span<const Placed>(kPsd) : std::span<const Placed>();
    case TagGroup::Pset:
      return length == 22 ? std::span<const Placed>(kPset) : std::span<const Placed>();
    case TagGroup::Job:
      if (length == 43) return kJob43;
      return length == 2 ? std::span<const Placed>(kJob2) : std::span<const Placed>();
    case TagGroup::ToolData:
      return length == 61 || length == 125 ? std::span<const Placed>(kToolData) : std::span<const Placed>();
    case TagGroup::Vin:
      return length == 108 ? std::span<const Placed>(kVin108) : std::span<const Placed>();
    case TagGroup::Alarm:
      if (length == 33) return kAlarm33;
      return length == 36 ? std::span<const Placed>(kAlarm36) : std::span<const Placed>();
    case TagGroup::Time:
      return length == 19 ? std::span<const Placed>(kTime) : std::span<const Placed>();
    case TagGroup::AutoManual:
      return length == 1 ? std::span<const Placed>(kAutoManual) : std::span<const Placed>();
    case TagGroup::AutoDisable:
      return length == 4 ? std::span<const Placed>(kAutoDisable) : std::span<const Placed>();
    case TagGroup::Ltr:
      if (length == 211) return kLtr1;
      if (length == 101) return kLtr999;
      // These lengths are the ends of LTR_CHANGETIME, LTR_RESULT_TYPE, LTR_IDR4 and
      // LTR_CUSTOM_ERR, so each cut falls between fields and none is split.
      return length == 365 || length == 399 || length == 480 || length == 486 ? std::span<const Placed>(kLtr2)
                                                                              : std::span<const Placed>();
    case TagGroup::Otr:
      if (length == 98) return kOtr1;
      return length == 206 || length == 213 || length == 294 ? std::span<const Placed>(kOtr2)
                                                             : std::span<const Placed>();
    default:
      return {};
  }
}

}  // namespace

// Three characters of count, then three for each ID; an incomplete ID at the end is dropped, so 11
// characters give (11 - 3) / 3 = 2. The test for less than 3 keeps the unsigned subtraction from
// wrapping.
std::size_t ParameterSetIdCount(std::size_t length) { return length < 3 ? 0 : (length - 3) / 3; }

// tag is used directly as an index into kTagTable, so the caller must pass a valid one, such as a
// TagIndex result.
std::optional<FieldSpan> LocateField(std::size_t tag, std::size_t length, int number) {
  const TagGroup group = kTagTable[tag].group;
  if (group == TagGroup::Psn) {
    if (tag == TagIndex("PSN_COUNT")) return length >= 3 ? std::optional<FieldSpan>({0, 3}) : std::nullopt;
    // Bounded by the IDs the data has room for, not by the count field at its start.
    if (number < 1 || static_cast<std::size_t>(number) > ParameterSetIdCount(length)) return std::nullopt;
    // Number 1 lies at 3, right after the count, and number 2 at 6.
    return FieldSpan{3 * static_cast<std::size_t>(number), 3};
  }
  // A VIN this short is one field over the whole data, so its width follows the length: 17
  // characters give offset 0 and width 17. The other VIN tags have no field then.
  if (group == TagGroup::Vin && length <= 25) {
    return tag == TagIndex("VIN_VIN") ? std::optional<FieldSpan>({0, length}) : std::nullopt;
  }
  if (group == TagGroup::Identifiers) {
    if (length != 128 || number < 1 || number > 4) return std::nullopt;
    auto span = Find(kIdentifierPart, tag, kIdentifierPartLength);
    // The table is relative to one part: MID_ID of part 3 lies at 7 + 2 * 32 = 71.
    if (span) span->offset += static_cast<std::size_t>(number - 1) * kIdentifierPartLength;
    return span;
  }
  return Find(LayoutOf(group, length), tag, length);
}

// The last-result group does not look at number, so 0 serves.
std::optional<FieldSpan> TighteningIdField(std::size_t length) { return LocateField(TagIndex("LTR_ID"), length, 0); }

}  // namespace nx::torque

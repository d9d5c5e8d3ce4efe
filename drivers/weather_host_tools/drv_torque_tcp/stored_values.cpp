/*
 * Looks up one tag in the message store and returns its value or the reason there is none. The
 * tag's group picks the slot and its prefix the entry; the callback given to Inspect then works on
 * the entry's bytes. It settles the new-data flag first, then missing data, then the ID array, and
 * only then cuts out a single field for Converted. The store is taken as const, and problems come
 * back as StoreRead codes.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/stored_values.h"

#include <algorithm>
#include <array>
#include <span>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/weather_host_tools/drv_torque_tcp/addresses.h"
#include "drivers/weather_host_tools/drv_torque_tcp/field_layouts.h"

namespace nx::torque {
namespace {

constexpr std::array<std::size_t, 7> kNewDataTags = {
    TagIndex("PSET_NEWDATA"),  TagIndex("JOB_NEWDATA"), TagIndex("VIN_NEWDATA"), TagIndex("LTR_NEWDATA"),
    TagIndex("ALARM_NEWDATA"), TagIndex("MID_NEWDATA"), TagIndex("AM_NEWDATA"),
};
// Float fields carry hundredths as whole digits: 1234 reads as 12.34.
constexpr float kHundredth = 0.01f;

TagRead Converted(std::span<const std::uint8_t> field, const StoredTag& tag) {
  if (tag.dataType == DATATYPE_STRING) {
    std::string text(field.begin(), field.end());
    // For a text of blanks only, the search returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased. Leading blanks stay.
    text.erase(text.find_last_not_of(' ') + 1);
    return {StoreRead::Value, std::move(text)};
  }
  // Comes after the string branch because texts need not be digits; the types below all start from
  // this number.
  const auto number = open_protocol::ParseDecimalField(field);
  if (!number) return {StoreRead::NotNumeric, {}};
  switch (tag.dataType) {
    case DATATYPE_BOOLEAN: {
      // The in-order flag of an identifier part is the part's two-digit field being non-zero.
      if (tag.tag == TagIndex("MID_IN_ORDER")) return {StoreRead::Value, *number != 0};
      // A tag without a bit number carries -1 and reads bit 0.
      const int bit = std::max(tag.number, 0);
      // Shifting a 64-bit number by 64 or more is undefined, so such bits read as false without
      // the shift. For 6 (binary 110), bit 1 is true and bit 0 false.
      return {StoreRead::Value, bit < 64 && (*number >> bit & 1) != 0};
    }
    case DATATYPE_FLOAT:
      return {StoreRead::Value, static_cast<float>(*number) * kHundredth};
    default:
      return {StoreRead::Value, *number};
  }
}

// The result has as many elements as the tag asks for: missing IDs stay 0 and surplus ones are
// dropped.
TagRead ParameterSetIds(std::span<const std::uint8_t> data, const StoredTag& tag) {
  std::vector<std::uint16_t> ids(static_cast<std::size_t>(std::max(tag.number, 0)), 0);
  const std::size_t present = std::min(ids.size(), ParameterSetIdCount(data.size()));
  for (std::size_t i = 0; i < present; ++i) {
    // The first three bytes are skipped: ID 0 starts at offset 3, ID 1 at offset 6. One field that
    // is not a number fails the whole array.
    const auto id = open_protocol::ParseDecimalField(data.subspan(3 * (i + 1), 3));
    if (!id) return {StoreRead::ArrayNotNumeric, {}};
    ids[i] = static_cast<std::uint16_t>(*id);
  }
  return {StoreRead::Value, std::move(ids)};
}

}  // namespace

bool IsNewDataTag(std::size_t tag) {
  return std::find(kNewDataTags.begin(), kNewDataTags.end(), tag) != kNewDataTags.end();
}

TagRead ReadStoredValue(const MessageStore& store, const StoredTag& tag) {
  const auto slot = SlotOfGroup(kTagTable[tag.tag].group);
  if (!slot) return {StoreRead::NoData, {}};
  return store.Inspect(*slot, EntryOf(tag.prefix),
                       [&](std::span<const std::uint8_t> data, bool stored, bool newData) -> TagRead {
                         // Must precede the test for stored data, so that the flag gives a value
                         // even when no message has arrived.
                         if (IsNewDataTag(tag.tag)) return {StoreRead::Value, newData};
                         if (!stored) return {StoreRead::NoData, {}};
                         if (tag.array) return ParameterSetIds(data, tag);
                         const auto field = LocateField(tag.tag, data.size(), tag.number);
                         if (!field) return {StoreRead::NoData, {}};
                         return Converted(data.subspan(field->offset, field->width), tag);
                       });
}

}  // namespace nx::torque

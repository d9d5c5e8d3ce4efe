// Where each readable tag's field lies in the stored data of its message: an offset and a width
// in characters, chosen by the tag's group and the stored data's length (which tells the
// message's revision). A field lies wholly within the data or is not there at all, so a
// revision without a field and a short message read alike.
#pragma once

#include <cstddef>
#include <optional>

#include "drivers/weather_host_tools/drv_torque_tcp/tag_table.h"

namespace nx::torque {

struct FieldSpan {
  std::size_t offset = 0;
  std::size_t width = 0;
};

// The field of tag `tag` in `length` bytes of data stored for its group; `number` is the
// address's part (1-4) for the multiple-identifier tags and the index (1-999) for PSN_ID. None
// when the data of that length has no such field.
std::optional<FieldSpan> LocateField(std::size_t tag, std::size_t length, int number);

// The parameter set IDs that `length` bytes of MID 0011 data hold after the count.
std::size_t ParameterSetIdCount(std::size_t length);

// The tightening ID of a stored last tightening result of `length` bytes; none for another
// length.
std::optional<FieldSpan> TighteningIdField(std::size_t length);

}  // namespace nx::torque

// What the Idec driver sends for a tag: the read frame of its block (or of its text), the write
// frame of a value, and the shape of the reply each awaits. The block data holds the data as
// the links carry it (words high byte first); DecodeValue turns it into a tag's value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/plc_protocols/drv_idec_serial/tag_fields.h"
#include "drivers/protocols/idec_link/enq_link.h"

class CVariantValue;

namespace nx::idec {

// The reply a request awaits.
struct ReplyShape {
  std::size_t bytes = 0;
  std::size_t length = 0;  // the ENQ link's reply length
  bool header = false;     // an echo link's one-to-many word read is acknowledged first
};

// A read of `bytes` from unit `unit` of the tag's area, for device ID `device`.
Frame ReadFrame(const IdecTagFields& f, int unit, int bytes, std::uint8_t device);
ReplyShape ReadReply(const IdecTagFields& f, int bytes, std::uint8_t device);

// The write of `value` (the tag's data type `type`, text of `length` bytes for DS); `word`:
// the 16-bit word that holds an L bit, from the block's last read. None when the value cannot
// be written.
std::optional<Frame> WriteFrame(const IdecTagFields& f, int type, const CVariantValue& value, std::uint8_t device,
                                std::optional<std::uint16_t> word);

// The tag's value from its data; false when the data is too short for it.
bool DecodeValue(const IdecTagFields& f, int type, DWORD mask, std::span<const std::uint8_t> data,
                 CVariantValue& value);

}  // namespace nx::idec

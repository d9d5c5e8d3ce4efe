// The card driver's reply check: a reply of any content checked against a request of any
// data type, file, model, element offsets and size, as the card delivered it (link header,
// CMD, STS, TNS, data); strings and arrays converted. The first eight bytes choose the request
// and the socket's counter; the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/ab_pccc/cardnet/card_frames.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

using namespace nx;

namespace {

constexpr DATATYPE kTypes[] = {
    DATATYPE_WORD,        DATATYPE_FLOAT,       DATATYPE_STRING,      DATATYPE_CHAR_ARRAY,
    DATATYPE_BYTE_ARRAY,  DATATYPE_SHORT_ARRAY, DATATYPE_FLOAT_ARRAY, DATATYPE_BCD_ARRAY,
    DATATYPE_LBCD_ARRAY,  DATATYPE_LONG,        DATATYPE_BOOLEAN,     DATATYPE_BCD,
    DATATYPE_DWORD_ARRAY, DATATYPE_LONG_ARRAY,  DATATYPE_BYTE,        DATATYPE_LBCD,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  CScanTag tag;
  tag.dataType = kTypes[data[0] % std::size(kTypes)];
  tag.flags.writeRequest = (data[0] & 0x80) != 0;
  tag.dataSize = data[1];
  tag.arrayRows = static_cast<WORD>(data[2] % 16);
  tag.arrayColumns = 1;
  cardnet::TagFields fields;
  fields.model = static_cast<std::uint8_t>(data[3] % 3);
  fields.fileTypeCode = (data[3] & 0x80) != 0 ? 0x8E : ((data[3] & 0x40) != 0 ? 0x808D : 0x89);
  fields.fileNumber = 7;
  fields.element = data[4];
  fields.subElementOffset = static_cast<std::uint16_t>(data[5] % 8);
  fields.oddLength = static_cast<std::uint16_t>(data[6] % 2);
  fields.elementSize = 2;
  fields.blockSize = 230;
  fields.bitMask = 0xFFFF;
  SetTagFields(tag, fields);
  const std::vector<std::uint8_t> frame = cardnet::BuildCardFrame(tag, 3, 1, data[7]);
  if (!frame.empty() && frame.size() < 8) std::abort();
  const std::span<const std::uint8_t> reply(data + 8, size - 8);
  const cardnet::CardReplyCheck check = cardnet::CheckCardReply(tag, reply, data[7], data[7]);
  if (check.good && (check.late || reply.size() != cardnet::ExpectedReplyBytes(tag) + 8)) std::abort();
  return 0;
}

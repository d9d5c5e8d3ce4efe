/*
 * Turns a parsed address into what the framework needs to read the tag: a statistics tag gets a
 * read of its own, a device tag a block key, a byte offset and a window size. The fields set here
 * are what requests and multi-point reads later fetch through FieldsOf.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_ser/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::toyopuc::serial {
namespace {

// In bytes, as PlaceSerialTag passes unitBytes = 1: 48 words make 96.
constexpr std::uint32_t kWindowBytes = 2u * kBlockWords;
// A multi-point block's offsets are the words' places among all of a device's.
constexpr std::uint32_t kMultiPointBytes = 0x10000;
constexpr DWORD kNoMask = 0xFFFF;

}  // namespace

SerialTagFields& FieldsOf(CScanTag& record) { return TagFields<SerialTagFields>(record); }
const SerialTagFields& FieldsOf(const CScanTag& record) { return TagFields<SerialTagFields>(record); }

// The low half of a key holds either a window's first word or kMultiPointKey, which is how the two
// kinds of block are told apart.
bool IsMultiPointBlock(const CScanTag& block) {
  return block.flags.blockRecord && (block.blockKey1 & 0xFFFF) == kMultiPointKey;
}

void PlaceSerialTag(CScanTag& record, const SerialAddress& parsed, int deviceNumber) {
  record.dataType = parsed.type;
  record.bitMask = parsed.mask;
  if (parsed.statistic) {
    SetTagFields(record, SerialTagFields{.statistic = static_cast<std::uint16_t>(*parsed.statistic)});
    record.bitMask = kNoMask;
    kit::SetOwnRead(record, static_cast<int>(GetDataTypeSize(DATATYPE_LONG)));
    return;
  }
  SetTagFields(record, SerialTagFields{.word = parsed.word,
                                       .area = static_cast<std::uint8_t>(parsed.area),
                                       .half = parsed.half,
                                       .multiPoint = parsed.multiPoint});
  // A Boolean and a byte are read as their whole word.
  const bool wholeWord = parsed.type == DATATYPE_BOOLEAN || parsed.type == DATATYPE_BYTE;
  // DecodeValue picks the bit or the half out of two bytes and refuses fewer, so a size of 1 would
  // make a byte tag fail.
  const int size = wholeWord ? 2 : static_cast<int>(GetDataTypeSize(parsed.type));
  const kit::BlockSpot spot{.key = parsed.BlockKey(deviceNumber),
                            .offset = static_cast<int>(parsed.Offset()),
                            .blockUnits = parsed.multiPoint ? kMultiPointBytes : kWindowBytes};
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, size, true);
}

}  // namespace nx::toyopuc::serial

/*
 * Gathers written clock values in a byte array, with a second array of equal length marking the
 * bytes they cover. RequestClear only raises a flag; the clearing is done by the next Merge that
 * passes its checks or by the next ReadImage. Values and Marks hand out the arrays without
 * clearing.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_write_image.h"

#include <algorithm>

#include "common/values/datatype.h"

namespace nx::cipnet {
namespace {

// Bytes a written value covers: a Boolean its whole word.
std::size_t MarkedBytes(int dataType) {
  switch (dataType) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 2;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_LBCD:
      return 4;
    default:
      // A size of 0 makes Merge refuse the type.
      return 0;
  }
}

std::size_t MemberAt(const pccc::PcccAddress& a) {
  // An element at 8 in the block with its member at 2 gives byte 10.
  return static_cast<std::size_t>(a.blockOffset) + a.subElementOffset;
}

}  // namespace

void PcccWriteImage::ClearIfPending() {
  if (!m_clearPending) return;
  std::fill(m_values.begin(), m_values.end(), 0);
  std::fill(m_marks.begin(), m_marks.end(), 0);
  m_clearPending = false;
}

bool PcccWriteImage::Merge(const pccc::PcccAddress& address, int dataType, const pccc::PcccValue& value,
                           const pccc::PcccDialect& dialect) {
  const std::size_t bytes = MarkedBytes(dataType);
  const std::size_t at = MemberAt(address);
  // Tested before the clear, so a value refused here leaves a pending clear still pending.
  if (bytes == 0 || at + bytes > m_values.size()) return false;
  // Has to come before the store, or the clear would later wipe the new value.
  ClearIfPending();
  if (!pccc::StoreTagValue(address, dataType, value, std::span(m_values).subspan(address.blockOffset), dialect)) {
    return false;
  }
  // Marked only after the store succeeds; a word at byte 10 marks bytes 10 and 11.
  std::fill_n(m_marks.begin() + static_cast<std::ptrdiff_t>(at), bytes, std::uint8_t{0xFF});
  return true;
}

std::span<const std::uint8_t> PcccWriteImage::ReadImage(const pccc::PcccAddress& address,
                                                        std::span<const std::uint8_t> blockData) {
  ClearIfPending();
  const std::size_t at = MemberAt(address);
  return at < m_marks.size() && m_marks[at] != 0 ? std::span<const std::uint8_t>(m_values) : blockData;
}

}  // namespace nx::cipnet

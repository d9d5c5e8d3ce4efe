// How MELSEC controllers hold values over their 16-bit devices: each word low byte first, and a
// 32-bit value's low word first unless the device's "first word low" setting is off.
#pragma once

#include "drivers/protocols/common/word_order.h"

namespace nx::melsec {

constexpr protocols::WordOrder MelsecWordOrder(bool firstWordLow) {
  return protocols::WordOrderOf(false, firstWordLow);
}

}  // namespace nx::melsec

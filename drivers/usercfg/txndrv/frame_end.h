// When a response frame is whole: after a known number of bytes, at stop characters, or after
// the length a field inside the frame gives. Polled replies and unsolicited packets share it.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txndrv {

class TxnValueConverter;

struct TxnFrameEnd {
  enum Kind : DWORD { kKnownLength = 0, kStopCharacters = 1, kLengthField = 2 };
  static constexpr std::size_t kMaxStopCharacters = 16;

  DWORD kind = kKnownLength;
  DWORD expectedLength = 0;
  std::array<BYTE, kMaxStopCharacters> stop{};
  std::size_t stopCount = 0;
  DWORD lengthStart = 0;
  txn::CTxnDataFormat lengthFormat;
  DWORD dataStart = 0;
  DWORD trailing = 0;

  // The settings of a Read Response step; false for a frame kind it does not know.
  bool Load(const txn::CTxnReadResponseCmd& step);
};

enum class FrameCheck : BYTE {
  kIncomplete,
  kComplete,
  kStopOverflow,    // 8192 bytes without the stop characters: taken as whole
  kLengthOverflow,  // 8192 bytes short of the length the field gives: taken as whole
};

FrameCheck CheckFrame(const TxnFrameEnd& end, std::span<const BYTE> bytes, TxnValueConverter& converter);

}  // namespace nx::txndrv

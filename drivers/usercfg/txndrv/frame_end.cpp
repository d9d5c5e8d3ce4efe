#include "drivers/usercfg/txndrv/frame_end.h"

#include <algorithm>

#include "drivers/usercfg/txndrv/value_converter.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txndrv {

bool TxnFrameEnd::Load(const txn::CTxnReadResponseCmd& step) {
  kind = step.frameType;
  switch (kind) {
    case kKnownLength:
      expectedLength = step.numberOfBytes;
      return true;
    case kStopCharacters:
      stopCount = step.GetStopCharacters(stop.data(), stop.size());
      return true;
    case kLengthField:
      lengthStart = step.lengthFieldPosition;
      lengthFormat = txn::CTxnDataFormat();
      lengthFormat.SetFormatAndDefaults(step.lengthFieldFormat);
      lengthFormat.SetDataLength(step.lengthFieldStringLength);
      dataStart = step.dataStartPosition;
      trailing = step.trailingBytes;
      return true;
    default:
      return false;
  }
}

FrameCheck CheckFrame(const TxnFrameEnd& end, std::span<const BYTE> bytes, TxnValueConverter& converter) {
  const bool full = bytes.size() >= txn::kMaxBufferBytes;
  switch (end.kind) {
    case TxnFrameEnd::kKnownLength:
      return bytes.size() >= end.expectedLength ? FrameCheck::kComplete : FrameCheck::kIncomplete;
    case TxnFrameEnd::kStopCharacters: {
      if (end.stopCount == 0) return FrameCheck::kComplete;
      if (bytes.size() < end.stopCount) return FrameCheck::kIncomplete;
      const auto tail = bytes.last(end.stopCount);
      if (std::equal(tail.begin(), tail.end(), end.stop.begin())) return FrameCheck::kComplete;
      return full ? FrameCheck::kStopOverflow : FrameCheck::kIncomplete;
    }
    case TxnFrameEnd::kLengthField: {
      const std::size_t fieldEnd = std::size_t{end.lengthStart} + end.lengthFormat.GetDataLength();
      if (bytes.size() < fieldEnd) return full ? FrameCheck::kLengthOverflow : FrameCheck::kIncomplete;
      txn::CTxnDataFormat format = end.lengthFormat;
      double length = 0;
      if (!converter.DecodeNumber(length, false, bytes.subspan(end.lengthStart, fieldEnd - end.lengthStart), format) ||
          !(length >= 0)) {
        return FrameCheck::kComplete;
      }
      const double whole = static_cast<double>(end.dataStart) + end.trailing + length;
      if (static_cast<double>(bytes.size()) >= whole) return FrameCheck::kComplete;
      return full ? FrameCheck::kLengthOverflow : FrameCheck::kIncomplete;
    }
    default:
      return FrameCheck::kComplete;
  }
}

}  // namespace nx::txndrv

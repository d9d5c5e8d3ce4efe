#include "drivers/protocols/modbus/pdu_length.h"

namespace nx::modbus {
namespace {

// How a PDU continues after its function code: `fixed` bytes, the last of which is a byte count
// when `counted` (the count's bytes then follow).
struct Layout {
  std::size_t fixed;
  bool counted;
};

Layout RequestLayout(std::uint8_t function) {
  switch (function) {
    case fc::kReadCoils:
    case fc::kReadDiscreteInputs:
    case fc::kReadHoldingRegisters:
    case fc::kReadInputRegisters:
    case fc::kWriteSingleCoil:
    case fc::kWriteSingleRegister:
    case fc::kDiagnostics:  // sub-function and one data word
      return {4, false};
    case fc::kWriteMultipleCoils:
    case fc::kWriteMultipleRegisters:
      return {5, true};
    case fc::kMaskWriteRegister:
      return {6, false};
    case fc::kReadWriteMultipleRegisters:
      return {9, true};
    default:  // functions without fields, and anything unknown
      return {0, false};
  }
}

Layout StandardReplyLayout(std::uint8_t function) {
  if (function & kExceptionFlag) return {1, false};
  switch (function) {
    case fc::kReadCoils:
    case fc::kReadDiscreteInputs:
    case fc::kReadHoldingRegisters:
    case fc::kReadInputRegisters:
    case fc::kReadWriteMultipleRegisters:
      return {1, true};
    case fc::kWriteSingleCoil:
    case fc::kWriteSingleRegister:
    case fc::kWriteMultipleCoils:
    case fc::kWriteMultipleRegisters:
    case fc::kDiagnostics:
      return {4, false};
    case fc::kMaskWriteRegister:
      return {6, false};
    default:  // one status byte, as the short serial-line replies have
      return {1, false};
  }
}

Layout ExpectedLayout(const Expectation& expect) {
  if (expect.shape == ReplyShape::Counted) return {1, true};
  return {expect.echoLength, false};
}

PduLength MeasureLayout(Layout layout, std::span<const std::uint8_t> head) {
  const std::size_t metaEnd = 1 + layout.fixed;
  if (!layout.counted) return {.known = true, .bytes = metaEnd};
  if (head.size() < metaEnd) return {.known = false, .bytes = metaEnd};
  return {.known = true, .bytes = metaEnd + head[metaEnd - 1]};
}

}  // namespace

PduSizer PduSizer::ForRequests() { return PduSizer(); }

PduSizer PduSizer::ForReplyTo(const Request& request) {
  PduSizer sizer;
  sizer.replies_ = true;
  sizer.function_ = request.Function();
  sizer.expect_ = request.expect;
  return sizer;
}

PduLength PduSizer::Measure(std::span<const std::uint8_t> head) const {
  if (head.empty()) return {.known = false, .bytes = 1};
  const std::uint8_t function = head[0];
  if (!replies_) return MeasureLayout(RequestLayout(function), head);
  if (function == function_) return MeasureLayout(ExpectedLayout(expect_), head);
  return MeasureLayout(StandardReplyLayout(function), head);
}

}  // namespace nx::modbus

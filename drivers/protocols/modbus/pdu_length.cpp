#include "drivers/protocols/modbus/pdu_length.h"

#include <optional>

namespace nx::modbus {
namespace {

struct Layout {
  std::size_t fixed;
  bool counted;
};

constexpr Layout kExceptionLayout = {1, false};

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
    case fc::kReadFileRecord:
    case fc::kWriteFileRecord:
      return {1, true};
    default:  // functions without fields, and anything unknown
      return {0, false};
  }
}

Layout StandardReplyLayout(std::uint8_t function) {
  if (function & kExceptionFlag) return kExceptionLayout;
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

std::optional<Layout> TableLayout(std::span<const FunctionLayout> layouts, std::uint8_t function) {
  if (function & kExceptionFlag) return kExceptionLayout;
  for (const FunctionLayout& entry : layouts) {
    if (entry.function == function) return Layout{entry.fixed, entry.counted};
  }
  return std::nullopt;
}

// Skips the leading bytes that are no function code of `layouts`, then sizes by the code found.
PduLength MeasureByTable(std::span<const FunctionLayout> layouts, std::span<const std::uint8_t> head) {
  for (std::size_t at = 0; at < head.size(); ++at) {
    const std::optional<Layout> layout = TableLayout(layouts, head[at]);
    if (!layout) continue;
    const PduLength rest = MeasureLayout(*layout, head.subspan(at));
    return {.known = rest.known, .bytes = at + rest.bytes};
  }
  return {.known = false, .bytes = head.size() + 1};
}

}  // namespace

PduSizer PduSizer::ForRequests() { return PduSizer(); }

PduSizer PduSizer::ForReplyTo(const Request& request) {
  PduSizer sizer;
  sizer.m_mode = Mode::Replies;
  sizer.m_function = request.Function();
  sizer.m_expect = request.expect;
  return sizer;
}

PduSizer PduSizer::ForTransaction(const Request& request) {
  PduSizer sizer = ForReplyTo(request);
  sizer.m_mode = Mode::Transaction;
  return sizer;
}

PduSizer PduSizer::ForFunctions(std::span<const FunctionLayout> layouts) {
  PduSizer sizer;
  sizer.m_mode = Mode::Functions;
  sizer.m_layouts = layouts;
  return sizer;
}

PduLength PduSizer::Measure(std::span<const std::uint8_t> head) const {
  if (head.empty()) return {.known = false, .bytes = 1};
  const std::uint8_t function = head[0];
  switch (m_mode) {
    case Mode::Requests:
      return MeasureLayout(RequestLayout(function), head);
    case Mode::Replies:
      if (function == m_function) return MeasureLayout(ExpectedLayout(m_expect), head);
      return MeasureLayout(StandardReplyLayout(function), head);
    case Mode::Transaction:
      if (function & kExceptionFlag) return MeasureLayout(kExceptionLayout, head);
      return MeasureLayout(ExpectedLayout(m_expect), head);
    case Mode::Functions:
      return MeasureByTable(m_layouts, head);
  }
  return {.known = false, .bytes = 1};
}

}  // namespace nx::modbus

// The steps that log, copy, modify, search and escape the bytes of the run's buffers.
#include <algorithm>
#include <cstdio>

#include "drivers/usercfg/txndrv/step_interpreter.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/variant_value.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

using namespace txn;

bool IsBufferOf(DWORD kind, std::initializer_list<DWORD> allowed) {
  return std::find(allowed.begin(), allowed.end(), kind) != allowed.end();
}

void AppendBytes(CString& text, std::span<const BYTE> bytes) {
  for (BYTE byte : bytes) text.AppendFormat(u" 0x%X", static_cast<unsigned>(byte));
}

// Every occurrence of `marker` in `text` replaced by `by`.
void ReplaceAll(CString& text, const CString& marker, const CString& by) {
  std::u16string out;
  const std::u16string_view in(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  const std::u16string_view what(static_cast<const WCHAR*>(marker), static_cast<std::size_t>(marker.GetLength()));
  std::size_t from = 0;
  for (std::size_t at = in.find(what); at != std::u16string_view::npos; at = in.find(what, from)) {
    out.append(in.substr(from, at - from));
    out.append(static_cast<const WCHAR*>(by));
    from = at + what.size();
  }
  out.append(in.substr(from));
  text = CString(out.c_str());
}

CString TagValueText(CTxnTag& tag) {
  CVariantValue value;
  value.Copy(tag.GetValue());
  CString text;
  switch (tag.GetDataType()) {
    case DATATYPE_STRING:
      CVariantValue::ValueToText(value, text);
      break;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      text.Format(u"%d", static_cast<int>(value.GetLong()));
      break;
    case DATATYPE_FLOAT:
    case DATATYPE_DOUBLE:
      text.Format(u"%f", value.GetDouble());
      break;
    default:
      text.Format(u"%x", static_cast<unsigned>(value.GetDWord()));
      break;
  }
  return text;
}

// "<SBuffer" n ">" replaced in turn from the left; a marker without its ">" or number stays.
void ReplaceScratchMarkers(CString& text, TxnStepBuffers& buffers) {
  static constexpr std::u16string_view kOpen = u"<SBuffer";
  std::u16string in(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  std::u16string out;
  std::size_t from = 0;
  std::vector<BYTE> copy;
  for (std::size_t at = in.find(kOpen); at != std::u16string::npos; at = in.find(kOpen, from)) {
    const std::size_t digits = at + kOpen.size();
    std::size_t close = digits;
    unsigned long number = 0;
    while (close < in.size() && in[close] >= u'0' && in[close] <= u'9' && number < 100000) {
      number = number * 10 + (in[close] - u'0');
      ++close;
    }
    if (close == digits || close >= in.size() || in[close] != u'>') {
      out.append(in, from, digits - from);
      from = digits;
      continue;
    }
    CString part;
    part.Format(u"Scratch Buffer%d =", static_cast<int>(number));
    if (number >= 1) AppendBytes(part, buffers.Bytes(kBufferScratch, number - 1, copy));
    out.append(in, from, at - from);
    out.append(static_cast<const WCHAR*>(part));
    from = close + 1;
  }
  out.append(in, from);
  text = CString(out.c_str());
}

}  // namespace

bool TxnStepInterpreter::LogEvent(const CTxnLogEventCmd& step) {
  CString text = step.message;
  if (m_owner != nullptr && m_owner->GetType() == kTypeTag) {
    ReplaceAll(text, u"<tag>", TagValueText(*static_cast<CTxnTag*>(m_owner)));
  } else if (m_owner != nullptr && m_owner->GetType() == kTypeTagBlock) {
    ReplaceAll(text, u"<tag>", u"<block tag>");
  }
  CString read = u"Read Buffer =";
  AppendBytes(read, m_buffers.Read());
  ReplaceAll(text, u"<RBuffer>", read);
  CString write = u"Write Buffer =";
  AppendBytes(write, m_buffers.Write());
  ReplaceAll(text, u"<WBuffer>", write);
  ReplaceScratchMarkers(text, m_buffers);
  m_host.LogText(text, static_cast<int>(step.eventType));
  return true;
}

bool TxnStepInterpreter::CopyBuffer(CTxnCopyBufferCmd& step) {
  static constexpr std::initializer_list<DWORD> kBuffers{kBufferRead, kBufferWrite, kBufferScratch, kBufferGlobal,
                                                         kBufferRolling};
  if (!IsBufferOf(step.source.kind, kBuffers) || !IsBufferOf(step.destination.kind, kBuffers)) return false;
  const std::span<const BYTE> source = m_buffers.Bytes(step.source, m_copyA);
  std::size_t count = step.byteCount;
  if (step.copyToEnd != 0) {
    if (step.startByte >= source.size()) return ReportFailure(step, strings::kCopySourceBounds);
    count = source.size() - step.startByte;
  }
  if (std::size_t{step.startByte} + count > source.size()) return ReportFailure(step, strings::kCopySourceBounds);
  const std::vector<BYTE> bytes(source.begin() + step.startByte, source.begin() + step.startByte + count);
  const DWORD to = step.destination.kind;
  if (to == kBufferScratch || to == kBufferGlobal) {
    if (!bytes.empty() && !m_buffers.Replace(to, TxnStepBuffers::SlotOf(step.destination), bytes)) return false;
    return Passed(step);
  }
  if (!m_buffers.Append(to, bytes)) return ReportFailure(step, strings::kCopyDestinationBounds);
  return Passed(step);
}

bool TxnStepInterpreter::ModifyByte(CTxnModifyByteCmd& step) {
  if (!IsBufferOf(step.buffer.kind, {kBufferRead, kBufferWrite, kBufferScratch, kBufferGlobal})) return false;
  const std::size_t slot = TxnStepBuffers::SlotOf(step.buffer);
  const std::span<const BYTE> source = m_buffers.Bytes(step.buffer, m_copyA);
  const bool hex = step.coding != 0;
  const std::size_t width = hex ? 2 : 1;
  if (std::size_t{step.bytePosition} + width > source.size()) return ReportFailure(step, strings::kModifyByteBounds);
  std::vector<BYTE> bytes(source.begin(), source.end());
  BYTE* at = bytes.data() + step.bytePosition;
  BYTE byte = at[0];
  if (hex) {
    BYTE pair[2] = {at[0], at[1]};
    HexTextToBytes(pair, 2);
    byte = pair[0];
  }
  const unsigned start = step.startBit;
  const unsigned count = step.numberOfBits;
  if (start + count <= 8 && count > 0) {
    const unsigned largest = (1u << count) - 1;
    const unsigned value =
        std::min<unsigned>(m_request.writeValue != nullptr ? m_request.writeValue->GetByte() : 0, largest);
    byte = static_cast<BYTE>((byte & ~(largest << start)) | (value << start));
  }
  if (hex) {
    WCHAR high = 0, low = 0;
    ByteToHexChars(byte, high, low, false);
    at[0] = static_cast<BYTE>(high);
    at[1] = static_cast<BYTE>(low);
  } else {
    at[0] = byte;
  }
  const DWORD pointer = m_buffers.Pointer(step.buffer.kind, slot);
  if (!m_buffers.Replace(step.buffer.kind, slot, bytes)) return false;
  m_buffers.SetPointer(step.buffer.kind, slot, pointer);
  return Passed(step);
}

bool TxnStepInterpreter::SeekCharacter(CTxnSeekCharacterCmd& step) {
  if (!IsBufferOf(step.buffer.kind, {kBufferRead, kBufferWrite, kBufferScratch, kBufferGlobal})) return false;
  const std::size_t slot = TxnStepBuffers::SlotOf(step.buffer);
  const std::span<const BYTE> source = m_buffers.Bytes(step.buffer, m_copyA);
  // This step's messages go every time: it never marks them logged.
  if (source.empty()) {
    m_host.LogMessage(strings::kSeekBounds, OwnerAddress());
    return false;
  }
  const std::size_t from = m_buffers.Pointer(step.buffer.kind, slot);
  if (step.hexadecimalSearch != 0) {
    WCHAR high = 0, low = 0;
    ByteToHexChars(step.character, high, low, false);
    for (std::size_t at = from; at + 1 < source.size(); at += 2) {
      if (source[at] == high && source[at + 1] == low) {
        return m_buffers.SetPointer(step.buffer.kind, slot, static_cast<DWORD>(at));
      }
    }
  } else {
    for (std::size_t at = from; at < source.size(); ++at) {
      if (source[at] == step.character) return m_buffers.SetPointer(step.buffer.kind, slot, static_cast<DWORD>(at));
    }
  }
  if (step.failureLabel.IsEmpty()) return true;
  if (GoToLabel(step.failureLabel)) return true;
  m_host.LogMessage(strings::kSeekNoLabel, OwnerAddress());
  return false;
}

bool TxnStepInterpreter::MoveBufferPointer(CTxnMoveBufferPointerCmd& step) {
  if (!IsBufferOf(step.buffer.kind, {kBufferRead, kBufferWrite, kBufferScratch, kBufferGlobal})) return false;
  const std::size_t slot = TxnStepBuffers::SlotOf(step.buffer);
  const long pointer = static_cast<long>(m_buffers.Pointer(step.buffer.kind, slot));
  const long count = step.numberOfBytes;
  const long moved = step.relative == 0 ? count - 1 : (step.backward != 0 ? pointer - count : pointer + count);
  if (moved < 0 || !m_buffers.SetPointer(step.buffer.kind, slot, static_cast<DWORD>(moved))) {
    return ReportFailure(step, strings::kMovePointerFailed);
  }
  return Passed(step);
}

bool TxnStepInterpreter::HandleEscapes(CTxnHandleEscapeCharactersCmd& step) {
  DWORD kind = step.bufferKind;
  std::size_t slot = 0;
  if (kind == kBufferScratch) {
    slot = step.scratchBufferNumber - 1;
  } else if (kind == kBufferEventCounter || kind == kBufferGlobal) {
    kind = kBufferGlobal;
    slot = step.globalBufferNumber - 1;
  } else if (kind != kBufferRead && kind != kBufferWrite) {
    return true;
  }
  const std::span<const BYTE> source = m_buffers.Bytes(kind, slot, m_copyA);
  if (source.empty()) return Passed(step);
  const std::size_t size = source.size();
  const std::size_t first = std::clamp<std::size_t>(step.start, 1, size) - 1;
  const std::size_t fromEnd = std::clamp<std::size_t>(step.end, 1, size);
  const std::size_t rangeEnd = std::max(first, size - fromEnd + 1);  // one past the range's last byte
  auto isEscape = [&](BYTE byte) {
    return std::find(step.escapeCharacters.begin(), step.escapeCharacters.end(), byte) != step.escapeCharacters.end();
  };
  std::vector<BYTE> result(source.begin(), source.begin() + first);
  for (std::size_t at = first; at < rangeEnd; ++at) {
    const BYTE byte = source[at];
    result.push_back(byte);
    if (!isEscape(byte)) continue;
    if (step.remove == 0) {
      result.push_back(byte);
    } else if (at + 1 < rangeEnd && source[at + 1] == byte) {
      ++at;
    }
  }
  result.insert(result.end(), source.begin() + rangeEnd, source.end());
  if (result.size() > kMaxBufferBytes) return ReportFailure(step, strings::kEscapeOverflow);
  if (!m_buffers.Replace(kind, slot, result)) return false;
  return Passed(step);
}

}  // namespace nx::txndrv

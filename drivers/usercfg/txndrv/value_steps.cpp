// The steps that test received bytes, write values, IDs, checksums and counters into frames,
// and take tag values out of them.
#include <algorithm>
#include <cwctype>

#include "common/values/datatype.h"
#include "drivers/usercfg/txndrv/checksums.h"
#include "drivers/usercfg/txndrv/step_interpreter.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/usercfg/txndrv/tag_values.h"
#include "drivers/usercfg/txndrv/value_converter.h"
#include "drivers/vallib_3/variant_value.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txndrv {
namespace {

using namespace txn;

constexpr DWORD kChecksumCustom7 = 7;
constexpr DWORD kFormatHexFromNibbles = 65;

bool IsSource(DWORD kind) {
  return kind == kBufferRead || kind == kBufferWrite || kind == kBufferScratch || kind == kBufferGlobal;
}

bool IsOneOf(DWORD code, std::initializer_list<DWORD> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

constexpr std::initializer_list<DWORD> kChecksumFormats{0, 1, 2, 3, 5, 7, 8, 17, 18, 19, 20, 46, 48, 51};
constexpr std::initializer_list<DWORD> kDeviceIdFormats{0, 17, 20, 48, 51};
constexpr std::initializer_list<DWORD> kCounterFormats{0, 1, 2, 7, 17, 18, 20, 48, 51};

bool Fixed(const CTxnDataFormat& format, int option) { return format.GetOption(option) > 0; }
LONG Unset0(LONG option) { return option < 0 ? 0 : option; }

// The bytes of the field an Update Tag takes from `size` bytes at `start`: variable-length
// formats run to the frame's end less what they leave there, or to their delimiter.
long FieldLength(const CTxnDataFormat& format, std::span<const BYTE> source, std::size_t start) {
  const DWORD code = format.GetFormat();
  long length = static_cast<long>(format.GetDataLength());
  const long rest = static_cast<long>(source.size()) - static_cast<long>(start);
  if (IsOneOf(code, {20, 36, 51, 60, 61, 22, 59, 66, 65, 67}) && !Fixed(format, 1)) {
    length = source.empty() ? 0 : rest - Unset0(format.GetOption(2));
  } else if (IsOneOf(code, {kFormatAsciiReal, kFormatAsciiRealPacked}) && !Fixed(format, 2)) {
    length = source.empty() ? 0 : rest - Unset0(format.GetOption(3));
  } else if (code == kFormatHexFromNibbles) {
    length = static_cast<long>(format.GetDataLength() / 2);
  }
  const int delimiterOption = IsOneOf(code, {20, 22, 36, 51, 59}) ? 3 : code == kFormatAsciiReal ? 4 : -1;
  const LONG delimiter = delimiterOption < 0 ? kNoDelimiter : format.GetOption(delimiterOption);
  if (delimiter == kNoDelimiter || delimiter < 0 || delimiter > 0xFF) return length;
  if (source.empty()) return 0;
  const auto byte = static_cast<BYTE>(delimiter);
  if (IsAsciiHexFormat(code)) {
    WCHAR high = 0, low = 0;
    ByteToHexChars(byte, high, low, false);
    for (std::size_t at = start; at + 1 < source.size(); at += 2) {
      if (source[at] == high && source[at + 1] == low) return static_cast<long>(at - start);
    }
    return length;
  }
  for (std::size_t at = start; at < source.size(); ++at) {
    if (source[at] == byte) return static_cast<long>(at - start);
  }
  return length;
}

UINT UpdateBoundsMessage(DWORD kind) {
  switch (kind) {
    case kBufferScratch:
      return strings::kUpdateTagScratchBounds;
    case kBufferEventCounter:
      return strings::kUpdateTagCounterBounds;
    case kBufferGlobal:
      return strings::kUpdateTagGlobalBounds;
    case kBufferRolling:
      return strings::kUpdateTagRollingBounds;
    default:
      return strings::kUpdateTagReadBounds;
  }
}

// A buffer's text by a step's coding, as wide characters.
std::u16string CodedText(std::span<const BYTE> bytes, const TextCoding& coding) {
  std::u16string text;
  if (coding.unicode != 0 || coding.alternatingByte != 0) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const BYTE low = coding.alternatingByte != 0 ? bytes[i + 1] : bytes[i];
      const BYTE high = coding.alternatingByte != 0 ? bytes[i] : bytes[i + 1];
      text.push_back(static_cast<char16_t>(low | (high << 8)));
    }
  } else if (coding.hexFromNibbles != 0) {
    DecodeString(bytes, kFormatHexFromNibbles, text);
  } else if (coding.packed6Bit != 0) {
    DecodeString(bytes, 66, text);
  } else {
    for (BYTE byte : bytes) text.push_back(byte);
  }
  return text;
}

void ToUpper(std::u16string& text) {
  for (char16_t& c : text) c = static_cast<char16_t>(std::towupper(c));
}

}  // namespace

bool TxnStepInterpreter::TestCharacter(CTxnTestCharacterCmd& step) {
  if (!IsSource(step.buffer.kind)) return false;
  const std::span<const BYTE> source = m_buffers.Bytes(step.buffer, m_copyA);
  if (step.position >= source.size()) return ReportFailure(step, strings::kTestCharacterBounds);
  Passed(step);
  return RunAction(step, source[step.position] == step.testValue);
}

bool TxnStepInterpreter::TestBit(CTxnTestBitWithinByteCmd& step) {
  if (!IsSource(step.buffer.kind)) return false;
  const std::span<const BYTE> source = m_buffers.Bytes(step.buffer, m_copyA);
  if (step.bytePosition >= source.size()) return ReportFailure(step, strings::kTestBitBounds);
  Passed(step);
  const bool set = (source[step.bytePosition] & (1u << (step.bitPosition & 7))) != 0;
  return RunAction(step, step.testValue == 0 ? !set : set);
}

bool TxnStepInterpreter::CompareBuffer(CTxnCompareBufferCmd& step) {
  if (!IsSource(step.a.kind) || !IsSource(step.b.kind)) return false;
  const std::span<const BYTE> a = m_buffers.Bytes(step.a, m_copyA);
  const std::span<const BYTE> b = m_buffers.Bytes(step.b, m_copyB);
  if (std::size_t{step.aStartByte} + step.byteCount > a.size()) return ReportFailure(step, strings::kCompareABounds);
  if (std::size_t{step.bStartByte} + step.byteCount > b.size()) return ReportFailure(step, strings::kCompareBBounds);
  Passed(step);
  return RunAction(step, std::equal(a.begin() + step.aStartByte, a.begin() + step.aStartByte + step.byteCount,
                                    b.begin() + step.bStartByte));
}

bool TxnStepInterpreter::EncodeUnsigned(double value, CTxnDataFormat format, std::span<const BYTE>& encoded) {
  m_conversion.resize(kMaxBufferBytes);
  if (!m_converter.EncodeNumber(m_conversion, value, false, format)) return false;
  encoded =
      std::span<const BYTE>(m_conversion).first(std::min<std::size_t>(format.GetDataLength(), m_conversion.size()));
  return true;
}

bool TxnStepInterpreter::EncodeChecksum(CTxnCommand& step, std::span<const BYTE> frame, const CheckSumFields& fields,
                                        CTxnDataFormat format, UINT boundsId, UINT conversionId,
                                        std::span<const BYTE>& encoded) {
  const std::size_t size = frame.size();
  if (fields.start >= size || fields.end >= size || std::size_t{fields.start} + fields.end >= size) {
    return ReportFailure(step, boundsId);
  }
  const std::span<const BYTE> covered = frame.subspan(fields.start, size - fields.end - fields.start);
  if (fields.checksumKind == kChecksumCustom7 && covered.size() + 2 > kMaxBufferBytes) {
    return ReportFailure(step, boundsId);
  }
  if (!IsOneOf(format.GetFormat(), kChecksumFormats)) return ReportFailure(step, conversionId);
  const std::uint32_t sum = ComputeChecksum(static_cast<int>(fields.checksumKind), covered);
  if (!EncodeUnsigned(static_cast<double>(sum), format, encoded)) return ReportFailure(step, conversionId);
  return true;
}

bool TxnStepInterpreter::TestCheckSum(CTxnTestCheckSumCmd& step) {
  const std::vector<BYTE>& frame = m_buffers.Read();
  std::span<const BYTE> encoded;
  if (!EncodeChecksum(step, frame, step, step.format, strings::kTestCheckSumBounds, strings::kTestCheckSumConversion,
                      encoded)) {
    return false;
  }
  const std::size_t at = frame.size() - step.end + step.resultOffset;
  if (at + encoded.size() > frame.size()) return ReportFailure(step, strings::kTestCheckSumBounds);
  Passed(step);
  return RunAction(step, std::equal(encoded.begin(), encoded.end(), frame.begin() + static_cast<std::ptrdiff_t>(at)));
}

bool TxnStepInterpreter::WriteCheckSum(CTxnWriteCheckSumCmd& step) {
  std::vector<BYTE>& frame = m_buffers.Write();
  std::span<const BYTE> encoded;
  if (!EncodeChecksum(step, frame, step, step.format, strings::kWriteCheckSumBounds, strings::kWriteCheckSumConversion,
                      encoded)) {
    return false;
  }
  if (!m_buffers.Append(kBufferWrite, encoded)) return ReportFailure(step, strings::kWriteCheckSumBounds);
  return Passed(step);
}

bool TxnStepInterpreter::TestDeviceId(CTxnTestDeviceIdCmd& step) {
  const std::vector<BYTE>& frame = m_buffers.Read();
  if (step.startByte >= frame.size()) return ReportFailure(step, strings::kTestDeviceIdBounds);
  std::span<const BYTE> encoded;
  if (!IsOneOf(step.format.GetFormat(), kDeviceIdFormats) ||
      !EncodeUnsigned(m_request.deviceId, step.format, encoded)) {
    return ReportFailure(step, strings::kTestDeviceIdConversion);
  }
  if (std::size_t{step.startByte} + encoded.size() > frame.size()) {
    return ReportFailure(step, strings::kTestDeviceIdBounds);
  }
  Passed(step);
  return RunAction(step, std::equal(encoded.begin(), encoded.end(), frame.begin() + step.startByte));
}

bool TxnStepInterpreter::WriteDeviceId(CTxnWriteDeviceIdCmd& step) {
  std::span<const BYTE> encoded;
  if (!IsOneOf(step.format.GetFormat(), kDeviceIdFormats) ||
      !EncodeUnsigned(m_request.deviceId, step.format, encoded)) {
    return ReportFailure(step, strings::kWriteDeviceIdConversion);
  }
  if (!m_buffers.Append(kBufferWrite, encoded)) return ReportFailure(step, strings::kWriteDeviceIdBounds);
  return Passed(step);
}

bool TxnStepInterpreter::TestString(CTxnTestStringCmd& step) {
  if (!IsSource(step.buffer.kind)) return false;
  const std::span<const BYTE> source = m_buffers.Bytes(step.buffer, m_copyA);
  const std::u16string wanted(static_cast<const WCHAR*>(step.testValue),
                              static_cast<std::size_t>(step.testValue.GetLength()));
  const bool twoByte = step.coding.unicode != 0 || step.coding.alternatingByte != 0;
  const bool hex = step.coding.hexFromNibbles != 0;
  std::u16string text;
  if (step.searchWholeString != 0) {
    std::size_t n = source.size();
    if (twoByte) n -= n % 2;
    if (n >= kMaxBufferBytes) return false;
    text = CodedText(source.first(n), step.coding);
  } else {
    const std::size_t limit = hex ? 2 * source.size() : source.size();
    if (wanted.size() + step.startPosition > limit) return ReportFailure(step, strings::kTestStringBounds);
    if (hex) {
      text = CodedText(source, step.coding).substr(step.startPosition, wanted.size());
    } else {
      const std::size_t n = twoByte ? 2 * wanted.size() : wanted.size();
      if (std::size_t{step.startPosition} + n > source.size()) return ReportFailure(step, strings::kTestStringBounds);
      text = CodedText(source.subspan(step.startPosition, n), step.coding);
    }
  }
  Passed(step);
  std::u16string expected = wanted;
  if (step.caseSensitive == 0) {
    ToUpper(text);
    ToUpper(expected);
  }
  const bool holds = step.searchWholeString != 0 ? text.find(expected) != std::u16string::npos : text == expected;
  return RunAction(step, holds);
}

CTxnTag* TxnStepInterpreter::TargetTag(const CString& name) const {
  if (m_owner == nullptr) return nullptr;
  if (m_owner->GetType() == kTypeTag) return static_cast<CTxnTag*>(m_owner);
  if (m_owner->GetType() != kTypeTagBlock) return nullptr;
  return static_cast<CTxnTag*>(static_cast<CTxnTagBlock*>(m_owner)->GetTags().Find(name));
}

bool TxnStepInterpreter::UpdateTag(CTxnUpdateTagCmd& step) {
  CTxnTag* tag = TargetTag(step.tagName);
  if (tag == nullptr) return false;
  const DWORD kind = step.source.kind;
  if (kind == kBufferCache) {
    CVariantValue cached;
    if (m_request.cachedValue != nullptr) cached.Copy(*m_request.cachedValue);
    if (m_request.dataType == DATATYPE_STRING && cached.vt == VT_EMPTY) cached.SetString(u"");
    VariantClear(&tag->GetValue());
    VariantCopy(&tag->GetValue(), &cached);
    tag->SetUpdated(true);
    tag->SetConversionErrorLogged(false);
    return Passed(step);
  }
  std::span<const BYTE> source;
  BYTE counter[2] = {};
  DWORD pointer = 0;
  switch (kind) {
    case kBufferRead:
    case kBufferScratch:
    case kBufferGlobal:
    case kBufferRolling:
      source = m_buffers.Bytes(step.source, m_copyA);
      pointer = m_buffers.Pointer(kind, TxnStepBuffers::SlotOf(step.source));
      break;
    case kBufferEventCounter: {
      const WORD value = m_transaction->GetEventCounter();
      counter[0] = static_cast<BYTE>(value & 0xFF);
      counter[1] = static_cast<BYTE>(value >> 8);
      source = counter;
      break;
    }
    default:
      return false;
  }
  const std::size_t start = step.fromCurrentPointer != 0 ? pointer : step.dataStartByte;
  CTxnDataFormat format = tag->GetDataFormat();
  const long length = FieldLength(format, source, start);
  const bool filler = source.empty() && (kind == kBufferScratch || kind == kBufferGlobal || kind == kBufferRolling);
  if (length < 0 || static_cast<std::size_t>(length) > kMaxBufferBytes ||
      (!filler && start + static_cast<std::size_t>(length) > source.size())) {
    tag->SetUpdated(false);
    return ReportFailure(step, UpdateBoundsMessage(kind));
  }
  Passed(step);
  if (filler) {
    m_conversion.assign(static_cast<std::size_t>(length), IsAsciiHexFormat(format.GetFormat()) ? BYTE{'0'} : BYTE{0});
  } else {
    m_conversion.assign(source.begin() + static_cast<std::ptrdiff_t>(start),
                        source.begin() + static_cast<std::ptrdiff_t>(start) + length);
  }
  format.SetDataLength(static_cast<DWORD>(length));
  CVariantValue value;
  if (!DecodeTagValue(m_converter, tag->GetDataType(), m_conversion, format, value)) {
    tag->SetUpdated(false);
    if (!tag->IsConversionErrorLogged()) {
      m_host.LogMessage(strings::kTagUpdateConversion, AddressOf(tag));
      tag->SetConversionErrorLogged(true);
    }
    return true;
  }
  VariantClear(&tag->GetValue());
  VariantCopy(&tag->GetValue(), &value);
  tag->SetUpdated(true);
  tag->SetConversionErrorLogged(false);
  return true;
}

bool TxnStepInterpreter::WriteCharacter(CTxnWriteCharacterCmd& step) {
  const BYTE character[1] = {step.character};
  return WriteBytes(step, step.destination, character, strings::kWriteCharacterBounds);
}

bool TxnStepInterpreter::WriteString(CTxnWriteStringCmd& step) {
  return WriteBytes(step, step.destination, step.bytes, strings::kWriteStringBounds);
}

bool TxnStepInterpreter::WriteBytes(CTxnCommand& step, const BufferRef& to, std::span<const BYTE> bytes,
                                    UINT boundsId) {
  if (!IsSource(to.kind)) return false;
  if (to.kind == kBufferScratch || to.kind == kBufferGlobal) {
    if (!m_buffers.Replace(to.kind, TxnStepBuffers::SlotOf(to), bytes)) return false;
    return Passed(step);
  }
  if (!m_buffers.Append(to.kind, bytes)) return ReportFailure(step, boundsId);
  return Passed(step);
}

bool TxnStepInterpreter::WriteData(CTxnWriteDataCmd& step) {
  if (m_owner == nullptr || m_owner->GetType() != kTypeTag || m_request.writeValue == nullptr) {
    return ReportFailure(step, strings::kWriteDataConversion);
  }
  auto* tag = static_cast<CTxnTag*>(m_owner);
  CTxnDataFormat format = tag->GetDataFormat();
  m_conversion.resize(kMaxBufferBytes);
  std::size_t length = 0;
  if (!EncodeTagValue(m_converter, static_cast<DWORD>(m_request.dataType), *m_request.writeValue, format, m_conversion,
                      length)) {
    return ReportFailure(step, strings::kWriteDataConversion);
  }
  if (format.GetFormat() == kFormatHexFromNibbles) length /= 2;
  const std::span<const BYTE> field = std::span<const BYTE>(m_conversion).first(length);
  if (step.toWriteBuffer != 0 && !m_buffers.Append(kBufferWrite, field)) {
    return ReportFailure(step, strings::kWriteDataBounds);
  }
  if (step.toScratchBuffer != 0 && !m_buffers.Replace(kBufferScratch, step.scratchIndex, field)) return false;
  if (step.toGlobalBuffer != 0 && !m_buffers.Replace(kBufferGlobal, step.globalIndex, field)) return false;
  return Passed(step);
}

CTxnTransaction* TxnStepInterpreter::CounterOf(CTxnCommand& step, DWORD blockCounter) {
  if (blockCounter == 0) return m_transaction;
  if (m_owner == nullptr) return nullptr;
  if (m_owner->GetType() == kTypeTagBlock) return m_transaction;
  if (m_owner->GetType() != kTypeTag) return nullptr;
  CTableObj* parent = m_owner->GetParent();
  if (parent == nullptr || parent->GetType() != kTypeTagBlock) {
    ReportFailure(step, strings::kBlockTagExpected);
    return nullptr;
  }
  auto* block = static_cast<CTxnTagBlock*>(parent);
  return block->FindTransaction(m_transaction->GetKind() == kTxnUnsolicited ? kTxnUnsolicited : kTxnRead);
}

bool TxnStepInterpreter::SetEventCounter(CTxnSetEventCounterCmd& step) {
  CTxnTransaction* counter = CounterOf(step, step.blockCounter);
  if (counter == nullptr) return false;
  counter->SetEventCounter(step.value);
  return Passed(step);
}

bool TxnStepInterpreter::WriteEventCounter(CTxnWriteEventCounterCmd& step) {
  CTxnTransaction* counter = CounterOf(step, step.blockCounter);
  if (counter == nullptr) return false;
  std::span<const BYTE> encoded;
  if (!IsOneOf(step.format.GetFormat(), kCounterFormats) ||
      !EncodeUnsigned(counter->GetEventCounter(), step.format, encoded)) {
    return ReportFailure(step, strings::kWriteCounterConversion);
  }
  if (!m_buffers.Append(kBufferWrite, encoded)) return ReportFailure(step, strings::kWriteCounterBounds);
  return Passed(step);
}

}  // namespace nx::txndrv

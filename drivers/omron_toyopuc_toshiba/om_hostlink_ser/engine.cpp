/*
 * Carries out one tag request at a time on a serial line: Serve chooses a write, a device read or
 * the block's data, Start hands over the first frame, and OnFrame judges the answer. A good answer
 * goes to OnPassing, which stores the data, completes the write or sends the next frame of a
 * multi-step write through SendNext. The steps share m_kind, m_frame and m_written, and the
 * receiver has to know the expected data length before an answer is awaited. A request that
 * finishes here is first reported to the framework and then closed with End, since reporting still
 * needs Record().
 */
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/engine.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_requests.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/strings.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/tag_fields.h"
#include "drivers/protocols/omron/hostlink_commands.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::hostlink {
namespace {

// Words high byte first; a 32-bit value's low word first.
constexpr kit::WordOrder kOrder{.highByteFirst = true, .lowWordFirst = true};
constexpr kit::SerialMasterRules kRules{};
constexpr std::size_t kWordBytes = 2;
constexpr std::size_t kWordCharacters = 4;
// Cap on the bytes kept of a string answer. It is even, so the byte swap for "L" order still finds
// whole words after the cut.
constexpr std::size_t kMaxStringBytes = 60;
// The low 16 bits of blockKey1 number the block; StartRead drops the rest before computing a word
// number.
constexpr std::uint32_t kBlockNumberMask = 0xFFFF;

// The span borrows the string's buffer: it is invalid once the string is changed or destroyed.
std::span<const std::uint8_t> BytesOf(const std::string& frame) {
  return {reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()};
}

// Rounds up to whole words: 5 bytes need 3 words, 4 bytes need 2. A negative size counts as 0 and
// gives 0 words.
std::uint32_t WordsOf(int dataSize) {
  return static_cast<std::uint32_t>(std::max(0, dataSize) + 1) / static_cast<std::uint32_t>(kWordBytes);
}

// The two bytes of every word exchanged (a string in "L" order).
void SwapWordBytes(std::vector<std::uint8_t>& bytes) {
  // Testing i + 1 keeps an empty vector out of the loop and leaves an unpaired last byte where it
  // is.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

// Shared by StoreRead and DecodeTagValue, so a value decodes the same way from a direct answer and
// from the tag's block data.
bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data) {
  if (record.dataType == DATATYPE_BOOLEAN)
    return kit::DecodeRegisterBit(data, static_cast<std::uint16_t>(record.bitMask), kOrder, record.value);
  return kit::DecodeRegisterValue(record.dataType, data, kOrder, record.value);
}

// The tag's text as the bytes a string write sends: the characters and a terminating zero,
// rounded up to whole words, no more than the tag's length.
std::vector<std::uint8_t> StringBytes(const CScanTag& record, const HostLinkTagFields& fields) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  const auto length = static_cast<std::size_t>(std::max(0, fields.bitOrLength));
  const auto characters = static_cast<std::size_t>(text.GetLength());
  // With a length of 10, 3 characters give (3 + 2) / 2 * 2 = 4 bytes, the last one zero; 4
  // characters give 6 bytes, the last two zero. With a length of 4, 4 characters fill it and no
  // terminating zero is sent.
  const std::size_t count = std::min(((characters + 1) + 1) / 2 * 2, length);
  std::vector<std::uint8_t> bytes(count, 0);
  const WCHAR* wide = text;
  // Copies the low 8 bits of each character. Bytes past the text keep the zero they were created
  // with, which is where the terminator comes from.
  for (std::size_t i = 0; i < std::min(characters, count); ++i) bytes[i] = static_cast<std::uint8_t>(wide[i]);
  if (fields.order == StringOrder::Low) SwapWordBytes(bytes);
  return bytes;
}

}  // namespace

// The receiver is a member made after the base: the base keeps only a reference to it.
CHostLinkChannel::CHostLinkChannel(kit::ChannelSlot slot, const HostLinkOptions& options)
    : SerialChannel(std::move(slot), m_receiver, kRules), m_options(options) {}

// Arrays and strings are left out because StoreRead puts them in place itself; other values are
// decoded here from the raw bytes held for the tag. Without data the value stays as it was.
void CHostLinkChannel::DecodeTagValue(CScanTag* record) {
  if (record->flags.isArray || record->dataType == DATATYPE_STRING) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  DecodeValue(*record, std::span(data, static_cast<std::size_t>(std::max(0, record->dataSize))));
}

// ---- the request cycle ----

kit::SerialClient::Taken CHostLinkChannel::Serve(CScanTag& record) {
  // Kept for the whole request: the follow-up frames are built with this unit and OnFrame compares
  // the answer's unit with it.
  m_unit = static_cast<unsigned>(std::max(0, record.device->GetIntId()));
  // The write flag is tested first, so a record with a write pending is not served as a read.
  if (record.flags.writeRequest) return StartWrite(&record);
  if (kit::ReadsFromDevice(record)) return StartRead(&record);
  return ServeFromBlock(record);
}

// A block record reads from its block, not from the tag's own word: block number 2 and byte offset
// 6 start at 2 * kBlockWords + 3. The offset is in bytes, hence the division by the word size.
// First word and count are kept because LogBadAddress reports them.
kit::SerialClient::Taken CHostLinkChannel::StartRead(CScanTag* record) {
  const HostLinkTagFields& f = FieldsOf(*record);
  m_first = record->flags.blockRecord ? (record->blockKey1 & kBlockNumberMask) * kBlockWords +
                                            static_cast<std::uint32_t>(std::max(0, record->offset)) / kWordBytes
                                      : f.word;
  m_count = WordsOf(record->dataSize);
  return Start(record, Kind::Read, HostLinkReadFrame(m_unit, f.areaCode, m_first, m_count),
               HostLinkReadCharacters(f.areaCode, m_count));
}

kit::SerialClient::Taken CHostLinkChannel::StartWrite(CScanTag* record) {
  const HostLinkTagFields& f = FieldsOf(*record);
  // Has to come before WriteFrame, which takes the tag from Record().
  Hold(*record);
  // A completion flag is written as a single character of its own, so it has no neighbouring bits
  // to preserve and skips the read.
  if (record->dataType == DATATYPE_BOOLEAN && f.areaCode != kCompletionFlagArea) {
    // The word's other bits come from a read of it first.
    m_first = f.word;
    m_count = 1;
    // Expects the four hex characters of one word. When they arrive, OnPassing builds the real
    // write from them.
    return Start(record, Kind::BitRead, HostLinkReadFrame(m_unit, f.areaCode, f.word, 1), kWordCharacters);
  }
  // No word is passed because a bit that needs one has already returned above.
  std::string frame = WriteFrame(nullptr);
  if (frame.empty()) {
    // Nothing that could be sent: the write fails unsent.
    kit::FailRequest(record);
    End();
    return Taken::ServedLocally;
  }
  // The expected data length is 0, as the answer to a write carries an end code and no data.
  return Start(record, Kind::Write, std::move(frame), 0);
}

// Puts the value's bytes into m_written and sends them as hex text; CompleteWrite later reuses the
// same bytes for the block data. A completion flag differs: the frame carries one character, "0"
// or "1", while m_written holds a full word of 0 or 1.
std::string CHostLinkChannel::WriteFrame(const std::vector<std::uint8_t>* wordRead) {
  CScanTag& record = *Record();
  const HostLinkTagFields& f = FieldsOf(record);
  const CVariantValue& value = record.writeValue;
  if (record.dataType == DATATYPE_BOOLEAN) {
    const bool on = value.GetBool();
    if (f.areaCode == kCompletionFlagArea) {
      m_written = {0, static_cast<std::uint8_t>(on ? 1 : 0)};
      return HostLinkWriteFrame(m_unit, f.areaCode, f.word, on ? "1" : "0");
    }
    // Merging into anything but one complete word would write wrong neighbouring bits, so no frame
    // is made.
    if (wordRead == nullptr || wordRead->size() != kWordBytes) return {};
    const auto word = static_cast<std::uint16_t>((*wordRead)[0] << 8 | (*wordRead)[1]);
    // Setting mask 0x0004 in a word read as 0x1200 gives 0x1204, stored high byte first as 0x12,
    // 0x04.
    const auto merged = kit::WithBit(word, record.bitMask, on);
    m_written = {static_cast<std::uint8_t>(merged >> 8), static_cast<std::uint8_t>(merged & 0xFF)};
  } else if (record.dataType == DATATYPE_STRING) {
    m_written = StringBytes(record, f);
  } else if (record.flags.isArray) {
    // Widened to size_t before multiplying, so the product is not computed in a narrower type.
    const auto count = std::size_t{record.arrayRows} * record.arrayColumns;
    const DATATYPE type = kit::ElementType(record);
    auto* elements = static_cast<const std::uint8_t*>(const_cast<CVariantValue&>(value).GetDataPtr());
    // Sized first because this length is also what the value must supply: 2 rows by 3 columns of
    // 16-bit elements make 12 bytes. The check below compares the value's size with it before the
    // elements are read.
    m_written.assign(count * kit::RegisterValueBytes(type), 0);
    if (elements == nullptr || value.GetDataSize() < m_written.size() ||
        !kit::EncodeRegisterArray(type, {elements, m_written.size()}, count, kOrder, m_written))
      return {};
  } else {
    // Room for the largest single value, two words. Only the bytes of the tag's type are taken
    // from it: sending all four for a 16-bit value would also write the following word.
    std::array<std::uint8_t, 4> wire{};
    if (!kit::EncodeRegisterValue(record.dataType, value, kOrder, wire)) return {};
    m_written.assign(wire.begin(),
                     wire.begin() + static_cast<std::ptrdiff_t>(kit::RegisterValueBytes(record.dataType)));
  }
  return HostLinkWriteFrame(m_unit, f.areaCode, f.word, HexText(m_written));
}

kit::SerialClient::Taken CHostLinkChannel::Start(CScanTag* record, Kind kind, std::string frame, std::size_t expected) {
  CDevice& device = *record->device;
  Hold(*record);
  m_kind = kind;
  m_frame = std::move(frame);
  // The length has to be set before Begin starts the exchange that the receiver will measure.
  m_receiver.Expect(expected);
  // The settings are taken once per request, so a change made meanwhile applies from the next
  // request on.
  const DeviceSettings settings = DeviceSettingsOf(device.GetCustomProp());
  // Renewed with each request; OnFrame clears it when it uses the one permitted mode change.
  m_switchAllowed = settings.switchToMonitorMode != 0;
  // A negative delay counts as 0. The step is kept in a member because SendNext sends the
  // follow-up frames with the same delay.
  m_step = {.characterDelayMs = static_cast<std::uint32_t>(std::max(0, settings.interCharacterDelay))};
  return Begin(BytesOf(m_frame), SerialTransactionOf(Channel()), m_step);
}

kit::SerialClient::Verdict CHostLinkChannel::SendNext(Kind kind, std::string frame, std::size_t expected) {
  m_kind = kind;
  m_receiver.Expect(expected);
  // A mode change must not replace m_frame: it still holds the refused write, which OnPassing
  // sends again once the mode has changed.
  if (kind != Kind::ModeChange) m_frame = frame;
  if (!Master().SetFrame(BytesOf(frame), m_step)) {
    kit::FailRequest(Record());
    End();
    return Verdict::Done;
  }
  // Readies the receiver for the next answer; the request stays open although the verdict on the
  // present frame is Done.
  m_receiver.Listen();
  return Verdict::Done;
}

// ---- the receive path ----

kit::SerialClient::Verdict CHostLinkChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  // The unit number in a frame has two decimal digits, hence the comparison modulo 100.
  const bool answerError = !m_receiver.Answer().FcsMatches() || m_receiver.Answer().UndefinedCommand() ||
                           m_receiver.Answer().UnitNumber() != static_cast<int>(m_unit % 100);
  // The end code is taken only from an answer that passed the checks above. The "00" is a filler:
  // answerError alone already leads into the next branch.
  const std::string_view code = answerError ? std::string_view("00") : m_receiver.Answer().EndCode();
  // The first digit separates the codes: "15" is asked again until the last attempt, while a code
  // such as "13" or "04" differs in kind, the latter being final and not repeated.
  if (answerError || code.size() != 2 || code[0] != '0') {
    // A failed mode change ends the write at once.
    if (m_kind == Kind::ModeChange || Master().LastAttempt()) return OnRefused(!answerError && code == "15");
    return Verdict::TimeOutNow;
  }
  if (code == "00") return OnPassing();
  if (code == "01" && m_kind == Kind::Write && m_switchAllowed) {
    // Refused in RUN mode: once per write, MONITOR mode and the write again.
    m_switchAllowed = false;
    // The permission is withdrawn before this frame goes out, so a second "01" to the repeated
    // write falls through to the failure below.
    return SendNext(Kind::ModeChange, HostLinkMonitorModeFrame(m_unit), 0);
  }
  FailByAnswer();
  return Verdict::Done;
}

// Only a plain read deactivates the address. The read that prepares a bit write has the kind
// BitRead and fails as part of its write.
kit::SerialClient::Verdict CHostLinkChannel::OnRefused(bool badAddress) {
  if (badAddress && m_kind == Kind::Read) {
    // Logged first, because the message takes its tag and word range from the request that End
    // closes.
    LogBadAddress();
    FwIllegalAddress(Record());
    End();
    return Verdict::Done;
  }
  FailByAnswer();
  return Verdict::Done;
}

// A case that breaks out of the switch had unusable data and fails the request; the others have
// sent the next frame or ended the request themselves.
kit::SerialClient::Verdict CHostLinkChannel::OnPassing() {
  switch (m_kind) {
    case Kind::ModeChange:
      // m_frame is still the write that was refused in RUN mode.
      return SendNext(Kind::Write, m_frame, 0);
    case Kind::BitRead: {
      std::vector<std::uint8_t> word;
      if (!HostLinkWordData(FieldsOf(*Record()).areaCode, m_receiver.Answer().Data(), word)) break;
      // The word just read supplies the other 15 bits of the write.
      std::string frame = WriteFrame(&word);
      if (frame.empty()) break;
      return SendNext(Kind::Write, std::move(frame), 0);
    }
    case Kind::Write:
      CompleteWrite();
      End();
      return Verdict::Done;
    case Kind::Read:
      if (!StoreRead(m_receiver.Answer().Data())) break;
      End();
      return Verdict::Done;
  }
  FailByAnswer();
  return Verdict::Done;
}

bool CHostLinkChannel::StoreRead(std::string_view data) {
  CScanTag* const record = Record();
  const HostLinkTagFields& f = FieldsOf(*record);
  std::vector<std::uint8_t> bytes;
  if (record->dataType == DATATYPE_STRING) {
    if (!HexToBytes(data, bytes)) return false;
    bytes.resize(std::min(bytes.size(), kMaxStringBytes));
    // The swap precedes the cut to the tag's length. Bytes B A D C with a length of 3 become A B C
    // D and then A B C; cutting first would leave A B D.
    if (f.order == StringOrder::Low) SwapWordBytes(bytes);
    bytes.resize(std::min(bytes.size(), static_cast<std::size_t>(std::max(0, f.bitOrLength))));
    // SetStringA gets a pointer without a length, so the text needs a zero to end at, even when it
    // fills the tag's whole length.
    bytes.push_back(0);
    record->value.SetStringA(reinterpret_cast<const char*>(bytes.data()));
    FwTagUpdate(record, true, nullptr, nullptr);
    return true;
  }
  if (!HostLinkWordData(f.areaCode, data, bytes)) return false;
  if (record->flags.isArray) {
    auto* elements = static_cast<std::uint8_t*>(FwGetTagData(record));
    const std::size_t count = std::size_t{record->arrayRows} * record->arrayColumns;
    // The destination span is limited to the size of the tag's own value, so the decoder knows how
    // much room it has.
    if (elements == nullptr ||
        !kit::DecodeArray(kit::ElementType(*record), bytes, kOrder, count, {elements, record->value.GetDataSize()}))
      return false;
  } else if (!record->flags.blockRecord) {
    if (!DecodeValue(*record, bytes)) return false;
  } else {
    auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
    if (target == nullptr) return false;
    // Room left in the block buffer behind the tag's offset. An offset at or past the end gives 0
    // and nothing is copied. The bytes stay as received, and DecodeTagValue turns them into
    // values.
    const auto room = static_cast<std::size_t>(kBlockBufferBytes - std::clamp(record->offset, 0, kBlockBufferBytes));
    std::memcpy(target, bytes.data(), std::min(room, bytes.size()));
  }
  FwReadSucceeded(record, true);
  return true;
}

// Arrays and strings complete with an empty span, as does everything when the option is off; the
// block data then gets nothing from the write.
void CHostLinkChannel::CompleteWrite() {
  CScanTag* const record = Record();
  const bool update =
      m_options.updateMemMapOnWriteComplete && !record->flags.isArray && record->dataType != DATATYPE_STRING;
  kit::CompleteWriteWith(record, update ? std::span<const std::uint8_t>(m_written) : std::span<const std::uint8_t>());
}

void CHostLinkChannel::LogBadAddress() const {
  const HostLinkTagFields& f = FieldsOf(*Record());
  CString device;
  Record()->GetDeviceName(device);
  const WCHAR* address = Record()->tag != nullptr ? Record()->tag->GetAddress() : u"";
  // First word 48 and count 12 give 59 as the last word. A count of 0 is treated as 1, so the last
  // word does not fall below the first.
  const int last = static_cast<int>(m_first + std::max<std::uint32_t>(m_count, 1) - 1);
  FwLogMessage(strings::kBadAddressInBlock, f.letters[0], f.letters[1], static_cast<int>(m_first), f.letters[0],
               f.letters[1], last, address, static_cast<const WCHAR*>(device));
}

void CHostLinkChannel::FailByAnswer() {
  // The record's flag decides, not m_kind: a failed BitRead or ModeChange belongs to a write and
  // has to be reported as one.
  if (Record()->flags.writeRequest) {
    FwCompleteWrite(Record(), false, false, kOwnWriteHandles, false);
  } else {
    FwReadFailed(Record(), true, false);
  }
  End();
}

}  // namespace nx::omron::hostlink

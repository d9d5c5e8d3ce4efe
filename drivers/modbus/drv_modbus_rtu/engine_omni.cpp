// The Omni flow computer's text reports and archives, read and written in packets of 128
// bytes with the user functions 65 and 66 on the request cycle, and its trigger and path
// tags, which never reach the device.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/modbus/drv_modbus_rtu/omni_packet_table.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/modbus/drv_modbus_rtu/strings.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/ansi.h"

namespace nx::modbus_rtu {
namespace {

constexpr std::size_t kPacketBytes = 128;
// Packets are numbered 0 to 63, so one run carries at most 64 * 128 = 8192 bytes. For a report
// that is the limit of the text; for an archive it is the limit between two writes of the pointer.
constexpr std::uint16_t kMaxPackets = 64;
// Marks the end of a text being read, and fills the unused rest of a packet being written.
constexpr BYTE kEndOfText = 0x1A;
constexpr std::uint16_t kArchivePointerRegister = 15127;
// Written back to the archive pointer once the end mark was found; its acknowledgement completes
// the transfer.
constexpr std::int32_t kArchiveDone = 999;
constexpr std::size_t kTextHeaderBytes = 4;  // address and packet number before the text
// Counted in bytes of the ANSI text, after the conversion in WrittenText.
constexpr std::size_t kMaxPathLength = 255;
constexpr std::size_t kMaxErrorTextLength = 1024;

// The text, trigger and path tags of the archive have different area codes but must all meet in
// the same packet table entry, so the three are treated alike here.
bool IsArchive(const ModbusTagFields& f) {
  const auto code = static_cast<std::uint8_t>(f.areaCode);
  return code == area::kOmniTextArchive || code == area::kOmniArchiveTrigger || code == area::kOmniArchivePath;
}

// The packet table's key of a transfer: its report number, or 0 for the archive.
DWORD TableAddress(const ModbusTagFields& f) { return IsArchive(f) ? 0 : static_cast<DWORD>(f.startAddress); }

// Address and packet number go out high byte first: address 9001 and packet 1 give 23 29 00 01 in
// hex after the function code.
Request TextReadRequest(std::uint16_t address, std::uint16_t packet) {
  const std::array<std::uint8_t, 5> pdu = {kOmniTextRead, static_cast<std::uint8_t>(address >> 8),
                                           static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(packet >> 8),
                                           static_cast<std::uint8_t>(packet)};
  return Request(pdu, {});
}

// The span's fixed length makes the compiler refuse a text that is not exactly 128 bytes, so a
// short last packet has to be filled up by the caller.
Request TextWriteRequest(std::uint16_t address, std::uint16_t packet,
                         std::span<const std::uint8_t, kPacketBytes> text) {
  std::array<std::uint8_t, 5 + kPacketBytes> pdu = {
      kOmniTextWrite, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address),
      static_cast<std::uint8_t>(packet >> 8), static_cast<std::uint8_t>(packet)};
  std::copy(text.begin(), text.end(), pdu.begin() + 5);
  return Request(pdu, {});
}

// The length of the result decides how many packets a report write takes, so it has to be the
// length after conversion, not that of the UTF-16 text.
std::string WrittenText(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return nx::text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

CString ErrorText(const std::error_code& error) {
  std::string text = error.message();
  if (text.size() > kMaxErrorTextLength) text.resize(kMaxErrorTextLength);
  return CString(nx::text::AnsiToUtf16(text).c_str());
}

// Creates every missing folder of `folder`, parents first.
bool CreateDirectoryPath(const std::filesystem::path& folder) {
  std::error_code error;
  // The error code tells success, not the return value, which is also false when the folders
  // already exist. This overload reports failures through the code instead of throwing.
  std::filesystem::create_directories(folder, error);
  return !error;
}

constexpr const char16_t* kDefaultOmniTextFolder = u"data/omni/";

// Guards the folder's text, which is replaced by ReadOmniTextFolder and read by the channels. It
// is held only for the assignment or the copy, never while the setting is read or a path is
// resolved.
nx::sync::OrderedMutex g_omniTextFolderMutex{nx::sync::LockLevel::kDriverLeaf};
std::u16string g_omniTextFolder;

}  // namespace

void ReadOmniTextFolder() {
  CString setting;
  FwReadRegistryString(u"OmniTextFolder", kDefaultOmniTextFolder, setting);
  std::u16string folder(static_cast<const WCHAR*>(setting));
  if (folder.empty()) folder = kDefaultOmniTextFolder;
  // A folder that starts with a separator is used as it stands; any other, the default included,
  // is placed under the program folder.
  if (!nx::paths::IsSeparator(folder.front())) folder = nx::paths::Join(nx::paths::ProgramFolder(), folder);
  std::lock_guard lock(g_omniTextFolderMutex);
  g_omniTextFolder = folder;
}

std::u16string OmniTextFolder() {
  std::lock_guard lock(g_omniTextFolderMutex);
  // Returns a copy made under the lock, so callers can go on using it after the lock is released.
  return g_omniTextFolder;
}

bool CModbusChannel::ServingOmniText() const {
  // The null test comes first because the channel may have no request at the moment.
  return Record() != nullptr && area::IsOmniText(static_cast<std::uint8_t>(TagFields(*Record()).areaCode));
}

COmniPacketTable* CModbusChannel::OmniTableOf(CScanTag* record) {
  auto* prop = static_cast<CModbusDeviceProp*>(record->device->GetCustomProp());
  return prop != nullptr ? &prop->GetOmniPacketTable() : nullptr;
}

void CModbusChannel::ReadLocalOmniTag(CScanTag* record) {
  const ModbusTagFields& f = TagFields(*record);
  COmniPacketTable* table = OmniTableOf(record);
  const auto code = static_cast<std::uint8_t>(f.areaCode);
  if (code == area::kOmniReportTrigger || code == area::kOmniArchiveTrigger) {
    // A device without a packet table reads as trigger 0 and, below, as an empty path; the tag is
    // still updated as good.
    record->value.SetByte(table != nullptr ? table->GetTrigger(TableAddress(f)) : 0);
  } else {
    const auto path = table != nullptr ? table->GetPath(TableAddress(f)) : std::nullopt;
    record->value.SetStringA(path.value_or("").c_str());
  }
  FwTagUpdate(record, false, nullptr, nullptr);
}

void CModbusChannel::WriteLocalOmniTag(CScanTag* record) {
  const ModbusTagFields& f = TagFields(*record);
  COmniPacketTable* table = OmniTableOf(record);
  const auto code = static_cast<std::uint8_t>(f.areaCode);
  if (table == nullptr) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
    return;
  }
  if (code == area::kOmniReportTrigger || code == area::kOmniArchiveTrigger) {
    const BYTE trigger = record->writeValue.GetByte();
    table->SetTrigger(TableAddress(f), trigger);
    record->value.SetByte(trigger);
    FwCompleteWrite(record, true, false, kOwnWriteHandles, false);
    return;
  }
  const std::string path = WrittenText(*record);
  if (path.size() > kMaxPathLength) {
    const CString device = DeviceName(*record);
    FwLogMessage(strings::kOmniPathTooLong, record->tag->GetAddress(), static_cast<const WCHAR*>(device),
                 static_cast<int>(kMaxPathLength));
    FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
    return;
  }
  // Clients name the file the server writes: only inside the Omni text folder.
  const std::u16string folder = OmniTextFolder();
  // An empty path skips the folder check and is stored like any other, so a client can write one.
  if (!path.empty() && !nx::paths::ResolveInside(folder, nx::text::AnsiToUtf16(path))) {
    const CString device = DeviceName(*record);
    FwLogMessage(strings::kOmniPathOutsideFolder, record->tag->GetAddress(), static_cast<const WCHAR*>(device),
                 folder.c_str());
    FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
    return;
  }
  // Stored only after both checks passed, so a refused write leaves the earlier path in place.
  table->SetPath(TableAddress(f), path);
  record->value.SetStringA(path.c_str());
  FwCompleteWrite(record, true, false, kOwnWriteHandles, false);
}

// A transfer gated by its trigger ("T") waits, idle, until the trigger is set; the tag keeps
// its last text meanwhile.
bool CModbusChannel::StartOmniTextRead(CScanTag* record) {
  const ModbusTagFields& f = TagFields(*record);
  if ((f.options & option::kTriggered) != 0) {
    COmniPacketTable* table = OmniTableOf(record);
    // A missing table counts as a trigger that is not set, so a gated transfer does not start
    // without one.
    if (table == nullptr || table->GetTrigger(TableAddress(f)) == 0) {
      if ((f.options & option::kOmniTextValid) != 0) {
        FwTagUpdate(record, false, nullptr, nullptr);
      } else {
        FwTagInvalidate(record, nullptr, nullptr);
      }
      EndTransaction();
      return false;
    }
  }
  m_omniPacket = 0;
  m_omniText.clear();
  m_omniTextReady = false;
  m_deactivateOnIllegalAddress = true;  // text transfers always deactivate on an illegal address
  // Only the first step is chosen here. SendOmniStep builds the frame when the master is about to
  // send, so later packets need nothing but a new step and packet number.
  m_omniStep = f.areaCode == area::kOmniTextReport ? kReportReadSend : kArchivePointerRead;
  return true;
}

// Builds the frame of the current step and moves on to the matching wait step. That move lets
// ProcessOmniResponse know which answer to expect, and keeps a repeated send from building the
// next packet.
void CModbusChannel::SendOmniStep() {
  const ModbusTagFields& f = TagFields(*Record());
  const auto address = static_cast<std::uint16_t>(f.startAddress);
  switch (m_omniStep) {
    case kReportReadSend:
      SetFrame(TextReadRequest(address, m_omniPacket));
      m_omniStep = kReportReadWait;
      break;
    case kReportWriteSend: {
      const std::string text = WrittenText(*Record());
      // A text of 300 bytes goes out as three packets, from 0, 128 and 256. The last one holds 44
      // bytes of text and 84 of filler. An empty text still sends one packet, all filler.
      const std::size_t from = std::size_t{m_omniPacket} * kPacketBytes;
      std::array<std::uint8_t, kPacketBytes> packet;
      packet.fill(kEndOfText);
      if (from < text.size())
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(from), std::min(kPacketBytes, text.size() - from),
                    packet.begin());
      // Decided now and used when the answer arrives. With 300 bytes it is true at 0 and 128 and
      // false at 256, as 300 is not above 384; a text of exactly 128 bytes needs no second packet.
      m_omniMore = text.size() > from + kPacketBytes;
      SetFrame(TextWriteRequest(address, m_omniPacket, packet));
      m_omniStep = kReportWriteWait;
      break;
    }
    case kArchivePointerRead:
      // The value behind this one register is 4 bytes wide, which is why the answer is accepted
      // only with a byte count of 4.
      SetFrame(nx::modbus::ReadRegisters(nx::modbus::fc::kReadHoldingRegisters, kArchivePointerRegister, 1, 4));
      m_omniStep = kArchivePointerWait;
      break;
    case kArchiveReadSend:
      SetFrame(TextReadRequest(address, m_omniPacket));
      m_omniStep = kArchiveReadWait;
      break;
    case kArchivePointerWrite: {
      const auto value = static_cast<std::uint32_t>(m_omniValue);
      // High byte first, the same order in which the pointer is read: 999 goes out as 00 00 03 E7.
      const std::array<std::uint8_t, 4> wire = {
          static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
      SetFrame(nx::modbus::WriteRegisters(nx::modbus::fc::kWriteMultipleRegisters, kArchivePointerRegister, wire, 4));
      m_omniStep = kArchivePointerWriteWait;
      break;
    }
    default:
      break;  // waiting: a retry sends the same frame again
  }
}

// Answers to text transfers are sized by their function code alone.
nx::modbus::PduSizer CModbusChannel::OmniReplySizer() const {
  // The fixed part is counted after the function code: a text packet brings 4 header bytes and 128
  // of text, 132 in all. The register read has a count byte that gives the rest of its length.
  static constexpr nx::modbus::FunctionLayout kLayouts[] = {
      {.function = nx::modbus::fc::kReadHoldingRegisters, .fixed = 1, .counted = true},
      {.function = nx::modbus::fc::kWriteMultipleRegisters, .fixed = kTextHeaderBytes},
      {.function = kOmniTextWrite, .fixed = kTextHeaderBytes},
      {.function = kOmniTextRead, .fixed = kTextHeaderBytes + kPacketBytes},
  };
  return nx::modbus::PduSizer::ForFunctions(kLayouts);
}

// Checks the frame, then lets the current wait step decide what the answer means. An answer that
// does not fit its step breaks out of the switch and ends as a bad frame; one that fits sets the
// next step or ends the transaction.
nx::kit::SerialClient::Verdict CModbusChannel::ProcessOmniResponse() {
  const std::optional<std::span<const BYTE>> unwrapped = WithoutTcpHeader(m_reply.Frame());
  if (!unwrapped) return Verdict::Foreign;
  const std::span<const BYTE> frame = *unwrapped;
  // With a Modbus TCP header there is no CRC to compare, so the check applies to RTU frames only.
  if (!m_tcpFraming && nx::modbus::Crc16(frame) != m_reply.ReceivedCrc()) return BadFrame(true);
  // Unit, function and one more byte are the least an answer can have; this makes reading data[0]
  // below valid, for the exception code too.
  if (frame.size() < 3) return BadFrame(false);
  const BYTE function = frame[1];
  const std::span<const BYTE> data = frame.subspan(2);
  if ((function & nx::modbus::kExceptionFlag) != 0) {
    // Done before HandleException, because EndOmniTransfer needs the transaction's record to find
    // the trigger it resets.
    if (!m_isWrite) EndOmniTransfer();
    HandleException(data[0]);
    return Verdict::Done;
  }
  switch (m_omniStep) {
    case kReportReadWait:
    case kArchiveReadWait:
      if (function != kOmniTextRead || data.size() < kTextHeaderBytes + kPacketBytes) break;
      OmniPacketReceived(data.subspan(kTextHeaderBytes, kPacketBytes), m_omniStep == kArchiveReadWait);
      return Verdict::Done;
    case kReportWriteWait:
      if (function != kOmniTextWrite) break;
      if (!m_omniMore) {
        CompleteWrite();
      } else if (++m_omniPacket < kMaxPackets) {
        m_omniStep = kReportWriteSend;
      } else {
        const CString device = DeviceName(*Record());
        FwLogMessage(strings::kOmniWriteTruncated, TagFields(*Record()).startAddress,
                     static_cast<const WCHAR*>(device));
        // The message above already names the reason, so the general failure message is not asked
        // for.
        FailWrite(false, false);
      }
      return Verdict::Done;
    case kArchivePointerWait:
      if (function != nx::modbus::fc::kReadHoldingRegisters || data.size() < 5 || data[0] != 4) break;
      m_omniValue =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(data[1]) << 24 | data[2] << 16 | data[3] << 8 | data[4]);
      // The sign picks the next move: a negative pointer, such as FF FF FF FF for -1, starts
      // reading packets from 0, zero ends the transfer without data, and a positive one makes the
      // pointer be read again.
      if (m_omniValue < 0) {
        m_omniPacket = 0;
        m_omniStep = kArchiveReadSend;
      } else if (m_omniValue == 0) {
        const CString device = DeviceName(*Record());
        FwLogMessage(strings::kOmniNoArchiveData, static_cast<const WCHAR*>(device));
        // The order matters: the tag is invalidated and the transfer ended while Record() still
        // gives the request, and the transaction is closed last.
        FwTagInvalidate(Record(), nullptr, nullptr);
        EndOmniTransfer();
        EndTransaction();
      } else {
        m_omniStep = kArchivePointerRead;
      }
      return Verdict::Done;
    case kArchivePointerWriteWait:
      if (function != nx::modbus::fc::kWriteMultipleRegisters) break;
      if (m_omniValue == kArchiveDone) {
        OmniTextComplete();
      } else {
        // The pointer written back was not the final one, so the archive goes on: the pointer is
        // read again and the text gathered so far is kept.
        m_omniStep = kArchivePointerRead;
      }
      return Verdict::Done;
    default:
      break;
  }
  return BadFrame(false);
}

void CModbusChannel::OmniPacketReceived(std::span<const BYTE> text, bool archive) {
  // An end mark at position 40 keeps 40 bytes and completes the text; without one all 128 bytes
  // are kept and another packet is due.
  const auto end = std::find(text.begin(), text.end(), kEndOfText);
  const bool complete = end != text.end();
  const std::size_t keep = complete ? static_cast<std::size_t>(end - text.begin()) : text.size();
  m_omniText.append(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(keep));
  if (complete) m_omniText.push_back('\0');
  if (complete) {
    if (!archive) {
      OmniTextComplete();
      return;
    }
    // The text stays in m_omniText while the pointer is written; only the answer to that write
    // leads to OmniTextComplete.
    m_omniTextReady = true;
    m_omniValue = kArchiveDone;
    m_omniStep = kArchivePointerWrite;
    return;
  }
  if (++m_omniPacket < kMaxPackets) {
    m_omniStep = archive ? kArchiveReadSend : kReportReadSend;
    return;
  }
  if (archive) {
    // A full run without an end mark: packet numbers start over, the pointer goes back as a
    // positive number (-5 as 5), and m_omniText is not cleared, so the next run adds to it.
    m_omniPacket = 0;
    m_omniValue = std::abs(m_omniValue);
    m_omniStep = kArchivePointerWrite;
    return;
  }
  const CString device = DeviceName(*Record());
  FwLogMessage(strings::kOmniPacketLimit, TagFields(*Record()).startAddress, static_cast<const WCHAR*>(device));
  // A report without an end mark in 64 packets is given up: the gathered text reaches neither the
  // file nor the tag.
  FwTagInvalidate(Record(), nullptr, nullptr);
  EndOmniTransfer();
  EndTransaction();
}

// The text of the transfer is whole: it goes to the transfer's file and to the tag. An
// archive's text is handed over only once its pointer is written back, so that the tag's
// record stays with the transfer until it ends.
void CModbusChannel::OmniTextComplete() {
  // Stays set on the tag after the transfer, so that StartOmniTextRead can keep showing this text
  // while the trigger is not set.
  TagFields(*Record()).options |= option::kOmniTextValid;
  WriteOmniTextFile();
  Record()->value.SetStringA(m_omniText.c_str());
  // Kept from before the transaction ends, as the update comes after it. File and value are dealt
  // with earlier, because EndOmniTransfer empties m_omniText.
  CScanTag* const record = Record();
  EndOmniTransfer();
  EndTransaction();
  FwTagUpdate(record, true, nullptr, nullptr);
}

// Drops the gathered text and its memory and resets the trigger, so a gated tag waits until a
// client sets it again. It reads Record() and must therefore run before EndTransaction.
void CModbusChannel::EndOmniTransfer() {
  const ModbusTagFields& f = TagFields(*Record());
  m_omniText.clear();
  m_omniText.shrink_to_fit();
  m_omniTextReady = false;
  m_omniStep = kOmniNone;
  if ((f.options & option::kTriggered) == 0) return;
  if (COmniPacketTable* table = OmniTableOf(Record())) table->SetTrigger(TableAddress(f), 0);
}

void CModbusChannel::WriteOmniTextFile() {
  COmniPacketTable* table = OmniTableOf(Record());
  const auto path = table != nullptr ? table->GetPath(TableAddress(TagFields(*Record()))) : std::nullopt;
  // Without a stored path the text goes to the tag alone.
  if (!path) return;
  // Resolved again: the folder's links may have changed since the path was written.
  const std::optional<std::string> osPath = nx::paths::ResolveInside(OmniTextFolder(), nx::text::AnsiToUtf16(*path));
  std::ofstream file;
  if (osPath) {
    file.open(*osPath, std::ios::binary | std::ios::trunc);
    // A failed open may only mean that the folder is missing, so the folders are created and the
    // open is tried once more. Truncating makes the file hold just the latest text.
    if (!file && CreateDirectoryPath(std::filesystem::path(*osPath).parent_path())) {
      file.open(*osPath, std::ios::binary | std::ios::trunc);
    }
  }
  const CString device = DeviceName(*Record());
  if (!file) {
    const std::error_code error =
        osPath ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::permission_denied);
    const CString reason = ErrorText(error);
    FwLogMessage(strings::kOmniFileOpen, Record()->tag->GetAddress(), static_cast<const WCHAR*>(device),
                 static_cast<const WCHAR*>(reason));
    return;
  }
  file.write(m_omniText.data(), static_cast<std::streamsize>(m_omniText.size()));
  // Pushes buffered bytes out now, so that a failure shows in the stream's state before it is
  // tested; it is logged, and the tag still gets its text.
  file.flush();
  if (!file) {
    const CString reason = ErrorText(std::error_code(errno, std::generic_category()));
    FwLogMessage(strings::kOmniFileWrite, Record()->tag->GetAddress(), static_cast<const WCHAR*>(device),
                 static_cast<const WCHAR*>(reason));
  }
}

}  // namespace nx::modbus_rtu

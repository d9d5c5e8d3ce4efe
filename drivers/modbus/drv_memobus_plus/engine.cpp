/*
 * Turns scan tags into Memobus requests and the replies into tag values or finished writes. Serve
 * settles a tag on the spot when it can, from the adapter's image, the global data or a block
 * already read; otherwise it leaves a frame in the transaction to be sent. OnReply then judges the
 * reply against that same frame, so the frame must stay untouched until the reply is checked. The
 * transaction's write and readModifyWrite flags carry the state between the two: writing a bit of
 * a register starts as a read and becomes a write when its reply arrives.
 */
#include "drivers/modbus/drv_memobus_plus/engine.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_memobus_plus/strings.h"
#include "drivers/modbus/drv_memobus_plus/tags.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/protocols/modbus/memobus.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::memobus_plus {
namespace {

using nx::kit::ElementType;
using nx::kit::WordOrder;
using nx::mbplus::AddressOf;
using nx::mbplus::ArrayElements;
using nx::mbplus::CMbpChannel;
using nx::mbplus::CompleteWrite;
using nx::mbplus::DeviceName;
using nx::mbplus::DeviceNameText;
using nx::mbplus::IsString;
using nx::mbplus::MbpTransaction;
using nx::mbplus::ReplyStep;
using nx::modbus::Request;
namespace memobus = nx::modbus::memobus;

MemobusTagFields& FieldsOf(CScanTag& record) { return TagFields<MemobusTagFields>(record); }

// The rows of kAreas outside the relay areas have sub-area 0, so a nonzero one marks a relay.
bool IsRelay(const MemobusTagFields& f) { return f.subArea != 0; }

// Start and count are in the unit of the area, bits or registers, and go into the read request as
// they are. Messages show the same range.
nx::mbplus::ReadRange RangeOf(CScanTag& record) {
  const MemobusTagFields& f = FieldsOf(record);
  return nx::mbplus::ReadRangeOf(record, f.startAddress, IsBitArea(f.addressType),
                                 static_cast<std::uint32_t>(record.dataSize));
}

std::size_t ExpectedByteCount(CScanTag& record) {
  // Bits come packed eight to a byte: 8 elements take 1 byte and 9 take 2. The count must be at
  // least 1, or the subtraction wraps round.
  if (record.flags.isArray && ElementType(record) == DATATYPE_BOOLEAN) return (ArrayElements(record) - 1) / 8 + 1;
  return static_cast<std::size_t>(record.dataSize);
}

// The transaction's frame: byte 0 is 0, then the request's PDU.
bool Put(MbpTransaction& tx, const std::optional<Request>& request) {
  // No request means that the value could not be encoded; the caller then fails the tag.
  if (!request) return false;
  const std::span<const std::uint8_t> pdu = request->Pdu();
  if (pdu.size() + 1 > tx.request.size()) return false;
  tx.request[0] = 0;
  std::ranges::copy(pdu, tx.request.begin() + 1);
  // The length includes the leading 0, so a PDU of 5 bytes gives 6.
  tx.length = pdu.size() + 1;
  return true;
}

std::optional<Request> ReadRequest(CScanTag& record, nx::mbplus::ReadRange range) {
  const MemobusTagFields& f = FieldsOf(record);
  const auto start = static_cast<std::uint16_t>(range.start);
  const auto count = static_cast<std::uint16_t>(range.count);
  // Relays are tested first because their request also carries the sub-area, which ReadBits does
  // not take.
  if (IsRelay(f)) return memobus::ReadRelays(f.subArea, start, count);
  if (IsBitArea(f.addressType)) return nx::modbus::ReadBits(f.readFunction, start, count);
  return nx::modbus::ReadRegisters(f.readFunction, start, count);
}

// What the reply to the request in `tx` must look like, from the request itself: reads carry
// the tag's byte count, writes repeat their address and value or count (relays their
// sub-area too).
Request SentRequest(const MbpTransaction& tx, std::size_t expectedBytes) {
  // The PDU starts after the leading 0. At least one byte is taken so that the function code can
  // be read even from an empty request.
  const std::span<const std::uint8_t> pdu(tx.request.data() + 1, std::max<std::size_t>(tx.PduLength(), 1));
  const std::uint8_t function = pdu[0];
  nx::modbus::Expectation expect{.shape = nx::modbus::ReplyShape::Counted, .byteCount = expectedBytes};
  // The first half of a read-modify-write has tx.write off, so its reply is rightly expected as
  // counted data. An echo repeats four bytes, two of address and two of value or count; a relay's
  // adds one for the sub-area.
  if (tx.write) {
    expect = {.shape = nx::modbus::ReplyShape::Echo, .echoLength = function == memobus::fc::kWriteRelays ? 5u : 4u};
  }
  return Request(pdu, expect);
}

std::vector<std::uint8_t> ArrayBits(const CScanTag& record, bool& ok) {
  const std::size_t count = ArrayElements(record);
  const auto* elements = static_cast<const BYTE*>(const_cast<CVariantValue&>(record.writeValue).GetDataPtr());
  std::vector<std::uint8_t> bits(count);
  // Each boolean takes two bytes in the value's storage, so 10 elements need at least 20 bytes.
  // Either byte being nonzero makes the element true. If the storage is missing or too short, ok
  // turns false and the loop reads nothing.
  ok = elements != nullptr && record.writeValue.GetDataSize() >= 2 * count;
  for (std::size_t i = 0; ok && i < count; ++i) bits[i] = (elements[2 * i] | elements[2 * i + 1]) != 0 ? 1 : 0;
  return bits;
}

// The write request of the tag's write value; nothing when the value does not go into the
// tag's form.
std::optional<Request> WriteRequest(MbpTransaction& tx, CScanTag& record) {
  const MemobusTagFields& f = FieldsOf(record);
  const int type = ElementType(record);
  const std::uint16_t start = f.startAddress;
  // Set before anything can return, because SentRequest, FailRequest and OnReply all go by this
  // flag. Only the branch for a bit of a register takes it back.
  tx.write = true;
  if (IsString(record)) {
    const std::vector<std::uint8_t> bytes = nx::mbplus::WriteTextRegisters(record, f.stringType == 2);
    return nx::modbus::WriteRegisters(f.writeFunction, start, bytes);
  }
  if (record.flags.isArray && type == DATATYPE_BOOLEAN) {
    bool ok = false;
    const std::vector<std::uint8_t> bits = ArrayBits(record, ok);
    if (!ok) return std::nullopt;
    if (IsRelay(f)) return memobus::WriteRelays(f.subArea, start, bits);
    // Area 0 has the standard Modbus function for several coils; any other function, such as that
    // of area D, has to be passed along. Single coils are split the same way below.
    if (f.writeFunction == nx::modbus::fc::kWriteMultipleCoils) return nx::modbus::WriteMultipleCoils(start, bits);
    return memobus::WriteCoilsWith(f.writeFunction, start, bits);
  }
  if (record.flags.isArray) {
    const std::size_t count = ArrayElements(record);
    const auto* elements = static_cast<const BYTE*>(const_cast<CVariantValue&>(record.writeValue).GetDataPtr());
    std::vector<std::uint8_t> wire(count * nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type)));
    // An empty buffer means that the type has no register form or the array no elements, so there
    // is nothing to send.
    if (elements == nullptr || wire.empty() ||
        !nx::kit::EncodeRegisterArray(static_cast<DATATYPE>(type), {elements, record.writeValue.GetDataSize()}, count,
                                      RegisterOrder(f), wire)) {
      return std::nullopt;
    }
    return nx::modbus::WriteRegisters(f.writeFunction, start, wire);
  }
  if (type == DATATYPE_BOOLEAN && IsBitArea(f.addressType)) {
    const bool on = record.writeValue.GetBool();
    if (IsRelay(f)) return memobus::WriteRelay(f.subArea, start, on);
    if (f.writeFunction == nx::modbus::fc::kWriteSingleCoil) return nx::modbus::WriteSingleCoil(start, on);
    return memobus::WriteCoilWith(f.writeFunction, start, on);
  }
  if (type == DATATYPE_BOOLEAN) {
    // Read the register first; the write follows its reply.
    tx.write = false;
    // Modbus function 6 writes a whole register, so the other 15 bits must be known first. This
    // flag tells OnReply to build the write from the reply, and FailRequest to end the tag as a
    // failed write although tx.write is off.
    tx.readModifyWrite = true;
    return nx::modbus::ReadRegisters(f.readFunction, start, 1);
  }
  const std::size_t bytes = nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type));
  std::array<std::uint8_t, 8> wire{};
  // A single value takes one or two registers; a type of no size or of more than 4 bytes is
  // refused before its bytes are encoded.
  if (bytes == 0 || bytes > 4 ||
      !nx::kit::EncodeRegisterValue(static_cast<DATATYPE>(type), record.writeValue, RegisterOrder(f),
                                    std::span(wire).first(bytes))) {
    return std::nullopt;
  }
  // Two bytes go out as one register, high byte first: 0x12 and 0x34 make 0x1234. Four bytes are
  // written as two registers with the multiple-write function.
  if (bytes == 2)
    return memobus::WriteRegisterWith(f.writeFunction, start, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  return nx::modbus::WriteRegisters(f.writeFunction, start, std::span(wire).first(bytes));
}

// The references of the tag's range as messages show them: the area's digit before five
// digits, or the number alone for the lettered areas.
struct Shown {
  int first = 0;
  int last = 0;
};

Shown ShownRange(CScanTag& record) {
  const MemobusTagFields& f = FieldsOf(record);
  const nx::mbplus::ReadRange range = RangeOf(record);
  const AreaRow* row = AreaOfCode(f.addressType);
  const char16_t c = row != nullptr ? row->character : u'0';
  // A lettered area gets digit 0, which leaves the number alone.
  const int digit = c >= u'0' && c <= u'9' ? c - u'0' : 0;
  Shown shown;
  shown.first = digit * 100000 + static_cast<int>(range.start);
  // Area 4 with start 99 and count 10 gives 400099 to 400108, and with zeroBased set 400100 to
  // 400109. A count of 0 is taken as 1 so that the last reference is never below the first.
  shown.last = shown.first + static_cast<int>(std::max<std::uint32_t>(range.count, 1)) - 1;
  if (f.zeroBased != 0) {
    ++shown.first;
    ++shown.last;
  }
  return shown;
}

// Logged once per tag until a good reply: the block, array or string the device refused.
void ReportBadAddress(CScanTag& record, int code) {
  MemobusTagFields& f = FieldsOf(record);
  if ((f.statusBits & nx::mbplus::status::kBadAddressLogged) != 0) return;
  f.statusBits |= nx::mbplus::status::kBadAddressLogged;
  const Shown shown = ShownRange(record);
  const CString device = DeviceName(record);
  // Code 0 is no Modbus exception here: OnReply passes it for exceptions 2 and 3, which get the
  // bad address message. Other exceptions are logged with their code.
  if (code == 0) {
    FwLogMessage(strings::kBadBlockAddress, shown.first, shown.last, DeviceNameText(device));
  } else {
    FwLogMessage(strings::kBlockException, shown.first, shown.last, DeviceNameText(device), code);
  }
}

// A tag's registers or bits from `wire` into its value or array storage.
bool DecodeInto(CScanTag& record, std::span<const std::uint8_t> wire) {
  // Shared by replies from the network and reads of the adapter's image, so both decode alike.
  // Strings and arrays must be picked out before the last line, which decodes a single value.
  const MemobusTagFields& f = FieldsOf(record);
  if (IsString(record)) {
    record.value.SetStringA(
        nx::protocols::TextFromRegisters(wire, static_cast<std::size_t>(record.dataSize), f.stringType == 2).c_str());
    return true;
  }
  if (record.flags.isArray) return nx::mbplus::DecodeArrayInto(record, wire, RegisterOrder(f));
  return DecodeTagData(f, ElementType(record), wire, record.value);
}

// A data slave tag over the adapter's images (coils, inputs and both register tables): its
// value read from them, or its write value stored in them; a tag whose place runs past the
// images' end, an array of bits and a write of an array or a string fail.
bool SlaveTag(CScanTag& record, nx::mbplus::MbpAdapterImage& image, bool write) {
  MemobusTagFields& f = FieldsOf(record);
  using nx::modbus::Table;
  // An area that has no table in the adapter's image cannot be served for a data slave, and the
  // tag fails.
  const std::optional<Table> table = nx::mbplus::ImageTableOf(f.addressType);
  if (!table) return false;
  const bool bits = *table == Table::Coils || *table == Table::DiscreteInputs;
  if (bits && record.flags.isArray) return false;
  const nx::mbplus::ImagePlace place = nx::mbplus::SlaveImagePlace(record, *table, f.startAddress);
  if (!write) {
    return nx::mbplus::ReadSlaveImage(image, place, true,
                                      [&](std::span<const std::uint8_t> wire) { return DecodeInto(record, wire); });
  }
  return nx::mbplus::WriteSlaveImage(image, place, true, [&](std::vector<std::uint8_t>& wire) {
    return !record.flags.isArray && !IsString(record) && EncodeTagData(f, ElementType(record), record.writeValue, wire);
  });
}

}  // namespace

// Returns 1 when the tag is finished, well or badly, and 0 when tx holds a frame to send; global
// data tags return what their own handler says. Data slave tags are tested first because they live
// in the adapter's image, so neither their reads nor their writes may become a request.
int CMemobusRequests::Serve(CMbpChannel& channel, CScanTag& record, MbpTransaction& tx) {
  MemobusTagFields& f = FieldsOf(record);
  const bool write = record.flags.writeRequest;
  if (f.dataSlave != 0) {
    nx::mbplus::ServeSlaveRequest(m_layer, channel, record, write,
                                  [&](nx::mbplus::MbpAdapterImage& image) { return SlaveTag(record, image, write); });
    return 1;
  }
  if (f.addressType == area::kGlobalData) {
    const nx::mbplus::GlobalDataTag tag{
        .word = f.startAddress, .order = GlobalDataOrder(f), .statusBits = &f.statusBits};
    return m_globalData.Serve(channel, record, tag);
  }
  if (write) {
    // A value that cannot be encoded ends the write as failed here, since no reply will ever come
    // to end it.
    if (!Put(tx, WriteRequest(tx, record))) {
      CompleteWrite(record, false);
      return 1;
    }
    return 0;
  }
  // Blocks, arrays and strings are read with a request of their own. Any other tag takes its value
  // from its block's data below and sends nothing.
  if (record.flags.blockRecord || record.flags.isArray || IsString(record)) {
    if (!Put(tx, ReadRequest(record, RangeOf(record)))) {
      FwReadFailed(&record, true, false);
      return 1;
    }
    return 0;
  }
  nx::mbplus::ServeBlockMember(record, [&](std::span<const BYTE> data, CVariantValue& value) {
    return DecodeTagData(f, ElementType(record), data, value);
  });
  return 1;
}

bool CMemobusRequests::Dispatch(CMbpChannel& channel, MbpTransaction& tx) {
  return nx::mbplus::DispatchRequests(channel, tx, [&](CScanTag& record) { return Serve(channel, record, tx); });
}

void CMemobusRequests::PathNotOpen(CMbpChannel& channel, MbpTransaction& tx) {
  // Logged only for the Netlib adapter, and only while the device is not yet in error, so that a
  // device already known to be down does not fill the log. The request fails in every case.
  if (m_layer.Kind() == nx::mbplus::AdapterKind::Netlib && tx.device != nullptr && !tx.device->GetErrorState()) {
    const std::u16string id(channel.DeviceRecord(tx.device->GetDriverNum()).configuredId);
    FwLogMessage(strings::kPathNotOpened, id.c_str());
  }
  FailRequest(channel, tx);
}

void CMemobusRequests::FailRequest(CMbpChannel&, MbpTransaction& tx) {
  // A read-modify-write is a write to the tag even while its read is under way, so it must end as
  // one.
  if (tx.write || tx.readModifyWrite) {
    CompleteWrite(*tx.record, false);
  } else {
    FwReadFailed(tx.record, true, true);
  }
}

ReplyStep CMemobusRequests::OnReply(CMbpChannel& channel, MbpTransaction& tx) {
  CScanTag& record = *tx.record;
  MemobusTagFields& f = FieldsOf(record);
  // A usable reply has at least a function code and one byte more; the code below reads both.
  if (tx.replyLength < 2) {
    FailRequest(channel, tx);
    return ReplyStep::Done;
  }
  // A read-modify-write fetches exactly one register, whatever the size of the tag.
  const std::size_t expected = tx.readModifyWrite ? 2 : ExpectedByteCount(record);
  // replyLength counts the PDU without the leading byte, so the check starts at byte 1. The
  // expectation comes from the frame in tx, which is why this must run before the second half of a
  // read-modify-write overwrites it.
  const nx::modbus::Verdict verdict =
      nx::modbus::CheckPdu(SentRequest(tx, expected), std::span(tx.reply).subspan(1, tx.replyLength));
  if (verdict.cause == nx::modbus::Cause::Exception) {
    const std::uint8_t code = verdict.exceptionCode;
    // Modbus exceptions 2 and 3 are illegal data address and illegal data value: the device
    // refuses the range itself.
    const bool illegal = code == 2 || code == 3;
    if (tx.write || tx.readModifyWrite) {
      // Every exception to a write ends it: there is no second try.
      const CString device = DeviceName(record);
      FwLogMessage(strings::kWriteException, AddressOf(record), DeviceNameText(device), static_cast<int>(code));
      CompleteWrite(record, false);
      return ReplyStep::Done;
    }
    if (record.flags.blockRecord || record.flags.isArray || IsString(record)) {
      ReportBadAddress(record, illegal ? 0 : code);
      nx::mbplus::EndRefusedRead(record, illegal);
      return ReplyStep::Done;
    }
    // A single tag the device refused: its value is not known.
    FwTagInvalidate(&record, nullptr, nullptr);
    return ReplyStep::Done;
  }
  if (verdict.cause != nx::modbus::Cause::Ok) {
    // The reply carries the function that was asked for but not the expected data, so its byte
    // count is logged beside the expected one. Any other mismatch, and each one on a write, fails
    // the request without this message.
    if (!tx.write && !tx.readModifyWrite && tx.reply[1] == tx.request[1]) {
      FwLogMessage(strings::kBlockLength, static_cast<int>(tx.replyLength > 1 ? tx.reply[2] : 0),
                   static_cast<int>(expected));
      FwReadFailed(&record, true, false);
      return ReplyStep::Done;
    }
    FailRequest(channel, tx);
    return ReplyStep::Done;
  }
  if (tx.readModifyWrite) {
    auto value = static_cast<std::uint16_t>(verdict.data[0] << 8 | verdict.data[1]);
    // Swaps the mask's bytes back, so 0x0800 becomes 0x0008 for bit 3. With a register of 0x1234,
    // writing true gives 0x123C; writing false to 0x123C gives 0x1234 again. The other bits go
    // back as they were read.
    const auto mask = static_cast<std::uint16_t>((f.bitMask << 8) | (f.bitMask >> 8));
    value = static_cast<std::uint16_t>(record.writeValue.GetBool() ? value | mask : value & ~mask);
    // The flags change before the frame is sent, so that the next reply is checked as an echo and
    // comes to the write branch below instead of starting another round.
    tx.readModifyWrite = false;
    tx.write = true;
    if (!Put(tx, memobus::WriteRegisterWith(f.writeFunction, f.startAddress, value))) {
      CompleteWrite(record, false);
      return ReplyStep::Done;
    }
    return ReplyStep::SendNext;
  }
  if (tx.write) {
    // An active tag shows the written value at once, without waiting for the next read. Arrays and
    // strings keep their old value until they are read again.
    if (record.flags.active && !record.flags.isArray && !IsString(record)) record.value = record.writeValue;
    CompleteWrite(record, true);
    return ReplyStep::Done;
  }
  nx::mbplus::CompleteGoodRead(record, f.statusBits, verdict.data,
                               [&](std::span<const std::uint8_t> data) { return DecodeInto(record, data); });
  return ReplyStep::Done;
}

}  // namespace nx::memobus_plus

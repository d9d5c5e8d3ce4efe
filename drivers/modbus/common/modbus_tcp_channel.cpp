/*
 * Serves a channel's tag requests over Modbus TCP, one at a time. OnTick takes requests from the
 * framework, Serve chooses the device's client and sends, and OnResponse, called on a client
 * thread, judges the reply, completes the request and starts the next one without waiting for a
 * tick. A request without a reply is left in the Failed state for the next tick to repeat. Tag
 * generation takes turns with requests: none is started while a generation is pending. `lock_`
 * guards the current request and the state on both paths.
 */
#include "drivers/modbus/common/modbus_tcp_channel.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/modbus/common/ipv4_device_id.h"
#include "drivers/modbus/common/modbus_tcp_fields.h"
#include "drivers/modbus/common/register_values.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus {
namespace {

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

DATATYPE BaseType(const CScanTag& record) {
  const int type = record.dataType;
  // An array type's element type is its distance from DATATYPE_STRING_ARRAY; an array record that
  // carries a plain type keeps it.
  return static_cast<DATATYPE>(record.flags.isArray && type >= DATATYPE_STRING_ARRAY ? type - DATATYPE_STRING_ARRAY
                                                                                     : type);
}

// Coils packed from bit 0 of `data` go to the bits from `firstBit` of `buffer`.
void PlaceCoils(std::span<const std::uint8_t> data, std::size_t count, BYTE* buffer, unsigned firstBit) {
  // Only the addressed bits change, so neighbours in the same byte survive. With count 3 and
  // firstBit 6, the coils go to bits 6 and 7 of byte 0 and bit 0 of byte 1.
  for (std::size_t i = 0; i < count; ++i) {
    const bool on = (data[i / 8] >> (i % 8) & 1) != 0;
    const std::size_t bit = firstBit + i;
    const auto mask = static_cast<BYTE>(1u << (bit % 8));
    buffer[bit / 8] = static_cast<BYTE>(on ? buffer[bit / 8] | mask : buffer[bit / 8] & ~mask);
  }
}

// Addresses in block messages count areas as the user types them.
int AreaBase(TcpArea area) {
  switch (area) {
    case TcpArea::OutputCoils:
      return 0;
    case TcpArea::InputCoils:
      return 100000;
    case TcpArea::InputRegisters:
      return 300000;
    case TcpArea::HoldingRegisters:
      break;
  }
  return 400000;
}

// A Boolean or a byte written through its whole register.
bool WritesWholeRegister(const CScanTag& record) {
  // Tells CompleteRequest whether the register value of a finished write may replace the bytes
  // held for the tag. Single coil and mask writes do not send the whole register, so they are left
  // out.
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  if (fields.byteTag) return true;
  return BaseType(record) == DATATYPE_BOOLEAN && !record.flags.isArray && !fields.booleanAsFloat &&
         fields.writeFunction != fc::kWriteSingleCoil && fields.writeFunction != fc::kMaskWriteRegister;
}

}  // namespace

CModbusTcpChannel::CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect)
    : context_(context), channel_(channel), dialect_(dialect) {
  try {
    clients_.resize(kTcpClientSlots);
    // Set only once the table exists; without it OnTick does nothing, so `clients_` is never
    // indexed while empty.
    usable_ = true;
  } catch (const std::bad_alloc&) {
    FwLogMessage(tcp_message::kNoClientTable);
  }
}

CModbusTcpChannel::~CModbusTcpChannel() {
  // Client threads call OnResponse, which takes the lock: all are asked to stop before any is
  // waited for, since one may be receiving on another's thread.
  for (auto& client : clients_) {
    if (client) client->RequestStop();
  }
  // `lock_` must not be held here: a client thread may be waiting for it in OnResponse, and
  // stopping that thread would then never end.
  for (auto& client : clients_) {
    if (client) client->StopThread();
  }
  // The generation thread uses this object's container and dialect, so it has to end before they
  // go.
  if (generation_.joinable()) generation_.join();
  std::lock_guard lock(lock_);
  // With the threads stopped no reply can complete this request any more, so it is given back
  // unfinished.
  if (current_ != nullptr) FwReleaseRequest(current_);
  current_ = nullptr;
}

void CModbusTcpChannel::OnTick(DWORD) {
  // A client thread holding the lock is handling a reply and posts the next request itself.
  std::unique_lock lock(lock_, std::try_to_lock);
  if (!lock.owns_lock() || !usable_) return;
  if (state_ == State::Failed) {
    Retry();
    return;
  }
  // A request is under way; its reply or its failure moves the channel on.
  if (current_ != nullptr) return;
  if (pendingGeneration_ == nullptr) CheckNextDevice();
  if (pendingGeneration_ == nullptr) {
    NextRequest();
    return;
  }
  // Such a dialect builds its tags right here under the lock. If that throws, the generation is
  // dropped and the channel goes back to requests.
  if (dialect_.GeneratesOnTick()) {
    try {
      RunGeneration();
      FinishGeneration();
    } catch (...) {
      pendingGeneration_ = nullptr;
    }
    return;
  }
  if (!generation_.joinable()) {
    // Cleared before the thread starts, or the flag left by an earlier run would let a tick join
    // and finish this one too early.
    generationDone_ = false;
    try {
      // The thread runs without `lock_`. That works because `pendingGeneration_` stays set until
      // FinishGeneration, which keeps ticks from starting another run or touching the container.
      generation_ = std::thread([this] {
        try {
          RunGeneration();
        } catch (...) {
          // An exception must not leave the thread's function, as that would end the process.
          container_.SetFailed(true);  // the server hears of the failure, not of half the tags
          container_.Empty();
        }
        generationDone_ = true;
      });
    } catch (const std::system_error&) {
      // No thread could be started, so an empty, failed result with a message is handed over at
      // once instead of trying again on each tick.
      container_.Empty();
      container_.SetDevice(pendingGeneration_);
      container_.SetFailed(true);
      container_.SetMessageText(dialect_.Text(tcp_message::kLowResources).substr(0, 128).c_str());
      FinishGeneration();
    }
    return;
  }
  if (generationDone_) {
    // The flag is set as the thread's last step, so this wait is short. Joining also makes
    // `generation_` free for the next run, and the tags are added on the ticking thread.
    generation_.join();
    FinishGeneration();
  }
}

void CModbusTcpChannel::SetPendingGeneration(CDevice* device) {
  std::lock_guard lock(lock_);
  // The first device wins until its generation is finished; the running thread reads this pointer,
  // so it must not change meanwhile.
  if (pendingGeneration_ == nullptr) pendingGeneration_ = device;
}

void CModbusTcpChannel::CheckNextDevice() {
  CDevice* device = channel_ != nullptr ? channel_->GetDevice(nextDeviceToCheck_) : nullptr;
  // The end of the device list restarts the round without checking a device: with two devices,
  // successive calls look at 0, 1, nothing, then 0 again.
  if (device == nullptr) {
    nextDeviceToCheck_ = 0;
    return;
  }
  // A device still referenced is not asked for its request at all, so the question comes up again
  // in a later round.
  if (device->GetRefCount() == 0 && dialect_.TakeGenerationRequest(device)) pendingGeneration_ = device;
  ++nextDeviceToCheck_;
}

void CModbusTcpChannel::RunGeneration() {
  container_.Empty();
  container_.SetDevice(pendingGeneration_);
  container_.SetFailed(false);
  container_.SetMessageText(u"");
  dialect_.GenerateTags(container_);
}

void CModbusTcpChannel::FinishGeneration() {
  FwAddGeneratedTags(context_, &container_);
  container_.Empty();
  // Cleared last, since this is what opens the channel to requests again.
  pendingGeneration_ = nullptr;
}

void CModbusTcpChannel::Retry() {
  // HandleWriteReply leaves Failed with no request after a refused write; this tick then only
  // returns the channel to Idle.
  if (current_ == nullptr) {
    state_ = State::Idle;
    return;
  }
  // The first post already used one attempt: with 3 attempts the request is posted again at 2 and
  // at 1 left, and fails at 0. Post repeats the frame already built.
  if (--attemptsLeft_ > 0) {
    Post();
    return;
  }
  FailCurrent();
}

void CModbusTcpChannel::NextRequest() {
  state_ = State::Idle;
  while (CScanTag* record = FwGetNextRequest(context_, 0)) {
    if (!Serve(record)) return;
  }
}

// True means that the record is finished and NextRequest may take another. False ends its loop,
// because a reply is awaited or no client could be had.
bool CModbusTcpChannel::Serve(CScanTag* record) {
  const bool read = record->flags.blockRecord || record->flags.isArray || !record->flags.blockable;
  if (!record->flags.writeRequest && !read) {
    // A tag read in a block, asked for alone: served from the data its block holds once a
    // read of the block brought it.
    if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
      DecodeTagValue(*record);
      FwTagUpdate(record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
    return true;
  }
  current_ = record;
  CDevice* device = record->device;
  CEventSocketClient* client = device != nullptr ? ClientFor(device) : nullptr;
  if (client == nullptr) {
    FwLogMessage(tcp_message::kNoSocket, static_cast<const WCHAR*>(DeviceName(*record)));
    FailCurrent();
    return false;
  }
  client_ = client;
  attemptsLeft_ = device->GetAttempts();
  // A timeout of 0 or less is raised to 1 ms, which also keeps a negative value from turning into
  // a huge unsigned one.
  replyTimeoutMs_ = static_cast<std::uint32_t>(std::max(1, device->GetRequestTimeout()));
  const WCHAR* id = device->GetStringId();
  // An ID that is no address reaches no device: the client refuses all bits set.
  peerAddress_ = ParseIpv4DeviceId(id != nullptr ? id : u"").value_or(0xFFFFFFFFu);
  peerPort_ = dialect_.PeerPort(device);
  unit_ = TcpFieldsOf(*record).unitId;
  readRegister_.reset();
  // Some writes need the register's present content first; they send a read and then the write, as
  // one request.
  readPhase_ = record->flags.writeRequest && NeedsReadBeforeWrite(*record);
  if (SendCurrentRequest()) return false;
  FailCurrent();
  return true;
}

CEventSocketClient* CModbusTcpChannel::ClientFor(CDevice* device) {
  const int slot = device->GetDriverNum();
  // The driver number is the index into the client table, so a device outside it gets no client.
  if (slot < 0 || slot >= kTcpClientSlots) return nullptr;
  const auto connectTimeout = static_cast<std::uint32_t>(std::max(0, device->GetConnectTimeout()));
  auto& client = clients_[static_cast<std::size_t>(slot)];
  if (client) {
    // An existing client takes over the device's present timeout on each request, so a changed
    // setting needs no new client.
    client->SetConnectTimeout(connectTimeout);
    return client.get();
  }
  // A client whose thread does not start is not kept: the device's next request tries again.
  auto made = std::make_unique<CEventSocketClient>(*this, connectTimeout);
  if (!made->StartThread()) return nullptr;
  client = std::move(made);
  return client.get();
}

std::uint16_t CModbusTcpChannel::CurrentRegister() {
  // The value just read in the read phase comes first, then the bytes held for the tag, high byte
  // first, and 0 when there are none.
  if (readRegister_) return *readRegister_;
  const auto* data = static_cast<const BYTE*>(FwGetTagData(current_));
  return data != nullptr ? static_cast<std::uint16_t>(data[0] << 8 | data[1]) : 0;
}

bool CModbusTcpChannel::SendCurrentRequest() {
  CScanTag& record = *current_;
  if (record.flags.writeRequest && !readPhase_) {
    const TcpWrite write = BuildTcpWritePdu(record, CurrentRegister(), writePdu_);
    if (write.length == 0) return false;
    // `posted_` only refers to the PDU buffer. The buffer must stay unchanged until the request
    // ends, since Retry sends it again and HandleWriteReply compares the reply with it.
    posted_ = std::span<const std::uint8_t>(writePdu_, write.length);
    postedKind_ = write.kind;
  } else {
    // Also taken by a write in its read phase, which is why the kind posted is Read although the
    // record is a write request.
    const std::uint16_t start = PrepareTcpRead(record);
    BuildTcpReadPdu(record, dialect_.ReadStart(TcpFieldsOf(record), start), readPdu_);
    posted_ = readPdu_;
    postedKind_ = RequestKind::Read;
  }
  return Post();
}

// A post that fails counts as an attempt without a reply.
bool CModbusTcpChannel::Post() {
  const bool posted = client_->PostRequest(posted_, unit_, peerAddress_, replyTimeoutMs_, peerPort_, postedKind_);
  // A reply may arrive before this line, but OnResponse waits for `lock_`, which the callers hold,
  // and so finds the state already set.
  state_ = posted ? State::Sent : State::Failed;
  return posted;
}

void CModbusTcpChannel::OnResponse(std::span<const std::uint8_t> pdu) {
  std::lock_guard lock(lock_);
  // A reply that comes after its request was given up or marked failed is ignored.
  if (current_ == nullptr || state_ != State::Sent) return;
  // An empty PDU stands for no reply; the next tick repeats the request or fails it.
  if (pdu.empty()) {
    state_ = State::Failed;
    return;
  }
  // The handlers leave this state through Finish (Idle) or through a new post, and the check after
  // them relies on that.
  state_ = State::Processing;
  if (current_->flags.writeRequest && !readPhase_) {
    HandleWriteReply(pdu);
  } else {
    HandleReadReply(pdu);
  }
  // A failed request waits for the tick; a bit write whose write went out waits for its reply.
  if (state_ != State::Idle) return;
  // With a generation thread, the devices are checked between requests too; otherwise a steady run
  // of replies would leave ticks no gap in which to start one.
  if (!dialect_.GeneratesOnTick()) {
    if (pendingGeneration_ != nullptr) return;
    CheckNextDevice();
    if (pendingGeneration_ != nullptr) return;
  }
  NextRequest();
}

void CModbusTcpChannel::HandleReadReply(std::span<const std::uint8_t> pdu) {
  CScanTag& record = *current_;
  ModbusTcpFields& fields = TcpFieldsOf(record);
  if (pdu[0] == fields.readFunction) {
    const std::size_t expected = fields.expectedBytes;
    // The byte count must be the expected one and the data complete: two registers need a count of
    // 4 and at least 6 bytes. A wrong length fails the request without another attempt.
    if (pdu.size() < 2 || pdu[1] != expected || pdu.size() - 2 < expected) {
      ReportBlockError(tcp_message::kBadLength, 0);
      FailCurrent();
      return;
    }
    const auto data = pdu.subspan(2, expected);
    if (!readPhase_) {
      CompleteRequest(data);
      return;
    }
    // The register of a bit write is known now: the write follows.
    fields.exceptionReported = false;
    readRegister_ = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    // Cleared before sending, or SendCurrentRequest would build the read again. The write goes on
    // with the attempts the read has left.
    readPhase_ = false;
    SendCurrentRequest();
    return;
  }
  // Any other function code ends up here as a refusal, with code 0 when no second byte came.
  const int code = pdu.size() > 1 ? pdu[1] : 0;
  if (code == exception::kIllegalDataAddress) {
    ReportBlockError(tcp_message::kBadAddress, code);
    if (record.flags.writeRequest) {
      FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
    } else {
      // The device is taken from the record before FwIllegalAddress gets it, so the call after
      // that does not read the record again.
      CDevice* device = record.device;
      FwIllegalAddress(&record);
      FwUpdateDeviceErrorState(device, true, false);
    }
    Finish();
    return;
  }
  // Reported once until a good reply clears the flag, so a tag polled again and again does not
  // fill the log. Address errors above are logged each time.
  if (!fields.exceptionReported) {
    ReportBlockError(tcp_message::kException, code);
    fields.exceptionReported = true;
  }
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(&record, false, true);
  }
  Finish();
}

void CModbusTcpChannel::HandleWriteReply(std::span<const std::uint8_t> pdu) {
  if (TcpWriteReplyMatches(posted_, pdu)) {
    CompleteRequest({});
    return;
  }
  // A write the device refused or answered wrongly is not sent again.
  FwCompleteWrite(current_, false, true, kOwnWriteHandles, true);
  Finish();
  // Must follow Finish, which sets Idle. Failed makes OnResponse stop here, so the next request
  // waits for ticks instead of going out at once.
  state_ = State::Failed;
}

void CModbusTcpChannel::CompleteRequest(std::span<const std::uint8_t> data) {
  CScanTag& record = *current_;
  ModbusTcpFields& fields = TcpFieldsOf(record);
  fields.exceptionReported = false;
  if (record.flags.writeRequest) {
    if (WritesWholeRegister(record)) {
      if (auto* held = static_cast<BYTE*>(FwGetTagData(&record))) {
        // The bytes held for the tag follow the write, high byte first: 0x1234 is kept as 0x12,
        // 0x34, the order CurrentRegister reads.
        held[0] = static_cast<BYTE>(fields.registerValue >> 8);
        held[1] = static_cast<BYTE>(fields.registerValue);
      }
    }
    FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
    Finish();
    return;
  }
  bool stored = false;
  if (record.flags.isArray) {
    auto* elements = static_cast<BYTE*>(record.value.GetDataPtr());
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    stored = elements != nullptr && modbus_values::DecodeArray(BaseType(record), data, TcpWordOrder(fields), count,
                                                               {elements, record.value.GetDataSize()});
  } else if (!record.flags.blockRecord) {
    stored = dialect_.DecodeValue(record, data, 0);
  } else if (auto* buffer = static_cast<BYTE*>(FwGetTagData(&record))) {
    if (IsCoilArea(fields.area)) {
      // A block of coils may begin inside a byte: offset 13 puts its first coil at bit 5, where
      // DecodeBlockMember looks for a member by the same rule.
      PlaceCoils(data, fields.count, buffer, static_cast<unsigned>(record.offset % 8));
    } else {
      // The smaller of the two sizes is copied, so the reply can neither overrun the block's
      // buffer nor be read past its end.
      std::copy_n(data.begin(), std::min<std::size_t>(data.size(), static_cast<std::size_t>(record.dataSize)), buffer);
    }
    stored = true;
  }
  if (stored) {
    FwReadSucceeded(&record, true);
  } else {
    // The device answered, but its data could not be turned into a value, so the read still counts
    // as failed.
    FwReadFailed(&record, true, true);
  }
  Finish();
}

void CModbusTcpChannel::ReportBlockError(UINT message, int code) {
  const CScanTag& record = *current_;
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  const int one = fields.addressBaseOne ? 1 : 0;
  const int first = AreaBase(fields.area) + fields.start + one;
  // With start 99, one-based addresses and 10 holding registers, the message names 400100 to
  // 400109; a count of 0 names a single address.
  const int last = first + std::max(1, static_cast<int>(fields.count)) - 1;
  const CString device = DeviceName(record);
  const auto* name = static_cast<const WCHAR*>(device);
  // The exception message takes the device name first, the others take it last, so a new message
  // has to fit the default order or get its own case.
  switch (message) {
    case tcp_message::kException:
      FwLogMessage(message, name, first, last, code);
      break;
    default:
      FwLogMessage(message, first, last, name);
      break;
  }
}

// Needs a current request. The framework is told first, then Finish lets go of the record.
void CModbusTcpChannel::FailCurrent() {
  CScanTag* record = current_;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(record, true, true);
  }
  Finish();
}

// Ends a request on every path, after the framework has been told its outcome. Clearing the read
// phase keeps a register read for one bit write from reaching the next request.
void CModbusTcpChannel::Finish() {
  current_ = nullptr;
  readPhase_ = false;
  readRegister_.reset();
  state_ = State::Idle;
}

void DecodeBlockMember(CScanTag& record, const ModbusTcpDialect& dialect) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&record));
  if (data == nullptr) return;
  const bool coils = IsCoilArea(TcpFieldsOf(record).area);
  // A coil member needs only the one byte its bit lies in, and the offset within that byte selects
  // it; a register member takes its full data size.
  const std::size_t bytes = coils ? 1 : static_cast<std::size_t>(record.dataSize);
  dialect.DecodeValue(record, {data, bytes}, coils ? static_cast<unsigned>(record.offset % 8) : 0);
}

MbapClientOwner::Adapter CModbusTcpChannel::GetAdapter() {
  DWORD address = kNoAdapter;
  const WCHAR* name = channel_ != nullptr ? channel_->GetNetworkAdapterInfo(&address) : nullptr;
  // An address of 0 is treated like no adapter, and a missing name becomes an empty text.
  return {.address = address == 0 ? kNoAdapter : address, .name = name != nullptr ? name : u""};
}

void CModbusTcpChannel::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (channel_ != nullptr) channel_->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void CModbusTcpChannel::OnRxFrame(std::span<const std::uint8_t> frame) {
  if (channel_ != nullptr) channel_->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void CModbusTcpChannel::OnBindFailed(const std::u16string& adapter) {
  FwLogMessage(tcp_message::kBindFailed, adapter.c_str());
}

}  // namespace nx::modbus

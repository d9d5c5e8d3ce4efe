/*
 * Serves a channel's scan requests, with at most one at a time on a worker thread that makes the
 * blocking library calls. Tick calls Dispatch under m_lock; Dispatch answers what it can from
 * memory, passes a slave device's reads to the unsolicited server and turns the next remaining
 * request into a RequestJob for the worker. The worker runs the job and calls Complete, which
 * finishes the request and clears m_busy so that a later Tick can go on. m_lock guards m_busy and
 * m_current, while the worker's own lock guards the job handed over.
 */
#include "drivers/ge/drv_focas_tcp/channel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ge/drv_focas_tcp/device_prop.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/ge/drv_focas_tcp/scan_tags.h"
#include "drivers/ge/drv_focas_tcp/strings.h"
#include "drivers/ge/drv_focas_tcp/unsolicited.h"
#include "drivers/kit/transport/blocking_request.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/kernel_object.h"
#include "platform/sync/scoped_lock.h"
#include "platform/sync/waitable.h"
#include "platform/text/ansi.h"

namespace nx::focas_tcp {
namespace {

using Lock = nx::sync::ScopedLock<CCriticalSection>;

// How long a deleted channel waits for its request thread, which is in a library call at
// most; past it the thread is let go with what it uses.
constexpr DWORD kStopBoundMs = 10000;
// Room for the longest dotted IPv4 text: four numbers of three digits and three dots.
constexpr std::size_t kMaxAddressBytes = 15;

// Copies with memcpy because place may be unaligned within a block, where reading through a cast
// pointer would be undefined behaviour.
template <typename T>
T Load(const BYTE* place) {
  T value;
  std::memcpy(&value, place, sizeof(T));
  return value;
}

template <typename T>
void Append(std::vector<std::uint8_t>& bytes, T value) {
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

std::u16string Wide(const WCHAR* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// False means the tag's bytes come from a block record's read, so Dispatch can answer from memory.
// Writes, the block records themselves, arrays, strings, offsets, kept macros and tags that cannot
// be blocked need a library request of their own.
bool NeedsLibrary(const CScanTag& record) {
  const int area = FieldsOf(record).area;
  return record.flags.writeRequest || record.flags.blockRecord || record.flags.isArray ||
         record.dataType == DATATYPE_STRING || area == kAreaToolOffset || area == kAreaWorkOffset ||
         area == kAreaMacroKept || !record.flags.blockable;
}

// The bytes a PMC write sends, taken from the write value.
std::vector<std::uint8_t> PmcWriteBytes(CScanTag& record) {
  std::vector<std::uint8_t> bytes;
  CVariantValue& value = record.writeValue;
  if (record.flags.isArray) {
    const auto* data = static_cast<const std::uint8_t*>(value.GetDataPtr());
    const std::size_t size = std::min<std::size_t>(value.GetDataSize(), static_cast<std::size_t>(record.dataSize));
    if (data != nullptr) bytes.assign(data, data + size);
    return bytes;
  }
  switch (record.dataType) {
    case DATATYPE_STRING: {
      std::string text =
          value.vt == VT_BSTR ? text::Utf16ToAnsi(Wide(static_cast<const WCHAR*>(value.GetDataPtr()))) : std::string();
      // The text is cut to the tag's size, and a shorter one gets a single terminating zero, not
      // padding. With a size of 20, a text of 5 bytes sends 6, while one of 20 or more sends 20
      // without a zero; CompleteRead accepts both forms.
      const std::size_t size = static_cast<std::size_t>(std::max(record.dataSize, 0));
      if (text.size() > size) text.resize(size);
      bytes.assign(text.begin(), text.end());
      if (text.size() < size) bytes.push_back(0);
      break;
    }
    case DATATYPE_CHAR:
      Append(bytes, value.GetChar());
      break;
    case DATATYPE_BYTE:
      Append(bytes, value.GetByte());
      break;
    case DATATYPE_SHORT:
      Append(bytes, value.GetShort());
      break;
    case DATATYPE_WORD:
      Append(bytes, value.GetWord());
      break;
    case DATATYPE_LONG:
      Append(bytes, value.GetLong());
      break;
    case DATATYPE_DWORD:
      Append(bytes, value.GetDWord());
      break;
    case DATATYPE_FLOAT:
      Append(bytes, value.GetFloat());
      break;
    default:
      break;
  }
  return bytes;
}

// Copies what the library calls need out of the record and device, so that the worker can run the
// job without touching either. The record travels beside the job only for the completion.
RequestJob BuildJob(CScanTag& record, const DeviceSettings& settings) {
  CDevice* device = record.device;
  const FocasTagFields& f = FieldsOf(record);
  RequestJob job;
  job.write = record.flags.writeRequest;
  job.area = f.area;
  job.slot = std::max(device->GetDriverNum(), 0) % kHandleSlots;
  job.target.address = text::Utf16ToAnsi(Wide(device->GetStringId())).substr(0, kMaxAddressBytes);
  job.target.port = static_cast<std::uint16_t>(settings.port);
  job.target.connectTimeout = device->GetConnectTimeout();
  // Whole seconds, rounded down but at least 1: 2500 ms gives 2, and 500 ms gives 1 instead of 0.
  job.target.requestTimeoutSec = std::max(device->GetRequestTimeout() / 1000, 1);
  job.attempts = kit::RequestAttempts::Of(*device);
  job.first = FirstOfRequest(record);
  // PMC requests count bytes, macro requests count values of 4 bytes each, so an array with a
  // dataSize of 20 asks for 5 macros. A kept macro is requested singly whatever its dataSize.
  job.count = IsMacroArea(f.area) ? (f.area == kAreaMacroKept ? 1 : record.dataSize / 4) : record.dataSize;
  job.string = record.dataType == DATATYPE_STRING;
  job.array = record.flags.isArray;
  job.offsetFirst = f.offsetFirst;
  job.offsetSecond = f.offsetSecond;
  if (!job.write) return job;
  if (IsPmcArea(f.area)) {
    // A bit carries its value and mask instead of bytes, with a count of one byte. In the other
    // PMC writes the count follows the bytes actually taken, which for a short string is less than
    // dataSize.
    if (record.dataType == DATATYPE_BOOLEAN) {
      job.boolean = true;
      job.bitValue = record.writeValue.GetBool();
      job.bitMask = static_cast<std::uint16_t>(record.bitMask);
      job.count = 1;
    } else {
      job.bytes = PmcWriteBytes(record);
      job.count = static_cast<int>(job.bytes.size());
    }
  } else if (f.area == kAreaToolOffset || f.area == kAreaWorkOffset) {
    job.integer = static_cast<std::int32_t>(record.writeValue.GetDWord());
  } else if (job.array) {
    const auto* data = static_cast<const BYTE*>(record.writeValue.GetDataPtr());
    for (int i = 0; data != nullptr && i < job.count; ++i) job.macros.push_back(Load<float>(data + 4 * i));
    job.count = static_cast<int>(job.macros.size());
  } else {
    job.macros = {record.writeValue.GetDouble()};
  }
  return job;
}

// For these results Complete passes false to both flags of FwReadFailed; other nonzero results
// pass true.
bool WithoutDeviceError(SHORT result) { return result == 2 || result == 3 || result == 4; }

}  // namespace

void DecodeScanTagValue(CScanTag& record, const BYTE* place) {
  if (place == nullptr) return;
  CVariantValue& value = record.value;
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      value.SetBool((place[0] & record.bitMask) != 0 ? TRUE : FALSE);
      break;
    case DATATYPE_CHAR:
      value.SetChar(Load<std::int8_t>(place));
      break;
    case DATATYPE_BYTE:
      value.SetByte(place[0]);
      break;
    case DATATYPE_SHORT:
      value.SetShort(Load<SHORT>(place));
      break;
    case DATATYPE_WORD:
      value.SetWord(Load<WORD>(place));
      break;
    case DATATYPE_LONG:
      value.SetLong(Load<LONG>(place));
      break;
    case DATATYPE_DWORD:
      value.SetDWord(Load<DWORD>(place));
      break;
    case DATATYPE_FLOAT: {
      const auto bits = Load<std::uint32_t>(place);
      // An exponent of 255 marks an infinity or NaN and 0 marks zero or a denormal; both are
      // delivered as 0.0, so clients get normal numbers or zero. For example, 0x7F800000
      // (infinity) has exponent 255 and becomes 0.0.
      const std::uint32_t exponent = bits >> 23 & 0xFF;
      value.SetFloat(exponent == 0 || exponent == 0xFF ? 0.0f : Load<float>(place));
      break;
    }
    default:
      break;
  }
}

// What the request thread uses, owned jointly by the channel and the thread through a shared_ptr.
// A thread let go at shutdown can therefore finish its library call with its events, lock and
// handle pool still alive. The library is held by reference and must outlive both.
struct CFocasChannel::Worker {
  using Completion = std::function<void(CScanTag*, const RequestJob&, const RequestOutcome&)>;

  Worker(const CFocasLibrary& focas, Completion completion)
      : library(focas), complete(std::move(completion)), pool(focas) {}
  ~Worker() {
    CloseHandle(stop);
    CloseHandle(request);
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  const CFocasLibrary& library;
  // The channel's completion under its slot: nothing once the channel is gone.
  const Completion complete;
  // Stop is a manual-reset event, so it stays set for both the request cycle and the thread's own
  // wait. Request resets itself, so one SetEvent starts one job. Both precede cycle, which is
  // initialised from stop and needs it created first.
  HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE request = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  // The thread's request cycle, ended between attempts by the stop event.
  kit::BlockingRequest cycle{nx::sync::FindHandleAs<nx::sync::WaitableObject>(stop)};
  CCriticalSection lock{nx::sync::LockLevel::kDriverRequestList};
  CScanTag* record = nullptr;  // guarded by lock
  RequestJob job;              // guarded by lock
  HandlePool pool;             // the thread's own
};

CFocasChannel::CFocasChannel(kit::ChannelSlot slot, const CFocasLibrary& library)
    : ChannelObject(std::move(slot)), m_library(library), m_lock(nx::sync::LockLevel::kDriverChannel) {}

// The thread is joined before m_lock is taken, because Complete needs that lock and could not
// finish while it was held here. If m_busy is still set afterwards, the request was handed over
// but not completed, so it is released.
CFocasChannel::~CFocasChannel() {
  m_unsolicited.reset();
  if (m_worker != nullptr) {
    SetEvent(m_worker->stop);
    if (!m_thread.Join(kStopBoundMs)) {
      FwLogFormatted(u"The request thread of a Focas channel did not end within %d ms and was let go.",
                     static_cast<int>(kStopBoundMs));
      m_thread.JoinOrRetire(0);
    }
  }
  Lock lock(m_lock);
  if (m_busy && m_current != nullptr) FwReleaseRequest(m_current);
}

void CFocasChannel::Tick(DWORD) {
  Lock lock(m_lock);
  if (m_unsolicited != nullptr) m_unsolicited->DropSessionsOfDeletedDevices();
  if (!m_busy) Dispatch();
}

void CFocasChannel::DecodeTagValue(CScanTag* record) {
  if (record != nullptr) DecodeScanTagValue(*record, static_cast<const BYTE*>(FwGetTagData(record)));
}

// Requests answered on the spot let the loop go on to the next; handing one to the worker ends it.
// Each path must finish its request or hand it over, since the queue has already given it out. The
// caller holds m_lock and has seen m_busy false.
void CFocasChannel::Dispatch() {
  while (CScanTag* record = FwGetNextRequest(Context(), 0)) {
    CDevice* device = record->device;
    const DeviceSettings settings = DeviceSettingsOf(device);
    if (!NeedsLibrary(*record)) {
      if (record->flags.lastReadGood) {
        DecodeScanTagValue(*record, static_cast<const BYTE*>(FwGetTagData(record)));
        FwTagUpdate(record, true, nullptr, nullptr);
      } else {
        FwTagInvalidate(record, nullptr, nullptr);
      }
      continue;
    }
    if (settings.slave != 0) {
      if (!m_library.HasUnsolicited()) {
        // The device's error state doubles as a marker that the message has been logged, so
        // repeated reads do not fill the log.
        if (!device->GetErrorState()) {
          CString name;
          record->GetDeviceName(name);
          FwLogMessage(strings::kNoUnsolicitedLibrary, static_cast<const WCHAR*>(name));
          device->SetErrorState(true);
        }
        FwIllegalAddress(record);
      } else if (StartUnsolicited()) {
        m_unsolicited->ServeRead(record);
      } else {
        FwReadFailed(record, false, false);
      }
      continue;
    }
    // This fails if the thread could not be started. Nothing will then call Complete, so the
    // request has to be finished here.
    if (!HandToWorker(record, BuildJob(*record, settings))) {
      if (record->flags.writeRequest) {
        FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
      } else {
        FwReadFailed(record, false, false);
      }
      continue;
    }
    break;
  }
}

// The server is created at the first slave read and kept only once Start succeeds, so a failed
// start is tried again with the next such read.
bool CFocasChannel::StartUnsolicited() {
  if (m_unsolicited != nullptr) return true;
  auto server = std::make_unique<CFocasUnsolicitedServer>(m_library, Channel(), SlotNumber(),
                                                          InSlot(&CFocasChannel::RunUnderSlot));
  if (!server->Start()) return false;
  m_unsolicited = std::move(server);
  return true;
}

bool CFocasChannel::HandToWorker(CScanTag* record, RequestJob job) {
  if (m_worker == nullptr) {
    auto worker = std::make_shared<Worker>(m_library, InSlot(&CFocasChannel::Complete));
    // The lambda holds its own shared_ptr, which is what keeps the worker alive beyond the
    // channel. m_worker is set only after the start succeeds, so a failure is retried at the next
    // request.
    if (!m_thread.Start([worker] { RunWorker(worker); })) return false;
    m_worker = std::move(worker);
  }
  {
    Lock lock(m_worker->lock);
    m_worker->record = record;
    m_worker->job = std::move(job);
  }
  // Set before the event wakes the thread. Since Tick holds m_lock throughout, Complete cannot
  // clear m_busy before this request has been recorded.
  m_busy = true;
  m_current = record;
  SetEvent(m_worker->request);
  return true;
}

void CFocasChannel::RunWorker(const std::shared_ptr<Worker>& worker) {
  const HANDLE events[] = {worker->stop, worker->request};
  // When both events are set the wait returns the lower index, so stop wins over a pending
  // request. A failed wait also ends the loop.
  while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    CScanTag* record = nullptr;
    RequestJob job;
    {
      // The job is copied so that the lock is free during the library call, which may block for
      // long.
      Lock lock(worker->lock);
      record = worker->record;
      job = worker->job;
    }
    const RequestOutcome outcome = RunJob(worker->library, worker->pool, job, worker->cycle);
    worker->complete(record, job, outcome);
  }
  worker->pool.FreeAll();
}

// Runs on the worker thread. Errors are logged and errorReported is updated before the framework
// is told of the result, while the record still belongs to this request. m_busy is cleared last,
// so the next request is not dispatched until this one is finished.
void CFocasChannel::Complete(CScanTag* record, const RequestJob& job, const RequestOutcome& outcome) {
  for (const ReportedError& error : outcome.errors) ReportRequestError(record, error.kind, error.code);
  if (job.write) {
    const bool success = outcome.result == 0;
    if (success) FieldsOf(*record).errorReported = false;
    FwCompleteWrite(record, success, true, kOwnWriteHandles, true);
  } else if (outcome.result == 0) {
    CompleteRead(record, job, outcome);
  } else {
    const bool deviceError = !WithoutDeviceError(outcome.result);
    FwReadFailed(record, deviceError, deviceError);
  }
  Lock lock(m_lock);
  m_busy = false;
  m_current = nullptr;
}

void CFocasChannel::CompleteRead(CScanTag* record, const RequestJob& job, const RequestOutcome& outcome) {
  FocasTagFields& f = FieldsOf(*record);
  if (job.area == kAreaToolOffset || job.area == kAreaWorkOffset) {
    record->value.SetLong(outcome.integer);
    f.errorReported = false;
    FwTagUpdate(record, true, nullptr, nullptr);
    return;
  }
  if (job.area == kAreaMacroKept) {
    if (outcome.vacantValue) {
      ReportRequestError(record, RequestError::kVacantMacros, 0);
      FwTagInvalidate(record, nullptr, nullptr);
      return;
    }
    record->value.SetDouble(outcome.value);
    f.errorReported = false;
    FwTagUpdate(record, true, nullptr, nullptr);
    return;
  }
  if (job.string) {
    // The string ends at its first zero byte, or takes all the bytes read when there is none.
    const auto end = std::find(outcome.bytes.begin(), outcome.bytes.end(), std::uint8_t{0});
    record->value.SetStringA(std::string(outcome.bytes.begin(), end).c_str());
    f.errorReported = false;
    FwTagUpdate(record, true, nullptr, nullptr);
    return;
  }
  // The data go to the record's place (an array's elements, a block's bytes), or, for a tag
  // read on its own, straight into its value.
  std::vector<std::uint8_t> own(outcome.bytes.size());
  auto* place = static_cast<BYTE*>(FwGetTagData(record));
  const bool direct = place == nullptr;
  if (direct) place = own.data();
  std::size_t room = outcome.bytes.size();
  // An array's value may be smaller than the data read; the copy stops at its size.
  if (record->flags.isArray) room = std::min(room, record->value.GetDataSize());
  const bool macros = IsMacroArea(job.area);
  bool vacant = false;
  for (std::size_t at = 0; at < room; ++at) {
    // Four bytes belong to one macro, so bytes 8 to 11 test vacant[2]. A vacant macro's bytes are
    // skipped, leaving what its place held before, and one of them is enough to fail the whole
    // read below.
    if (macros && outcome.vacant[at / 4]) {
      vacant = true;
      continue;
    }
    place[at] = outcome.bytes[at];
  }
  if (macros && (vacant || !outcome.rangeMatches)) {
    ReportRequestError(record, RequestError::kVacantMacros, 0);
    FwReadFailed(record, false, false);
    return;
  }
  f.errorReported = false;
  // A value read on its own is decoded here. Data copied to the record's place are reported
  // through FwReadSucceeded instead, and block members are decoded from there later.
  if (direct) {
    DecodeScanTagValue(*record, place);
    FwTagUpdate(record, true, nullptr, nullptr);
  } else {
    FwReadSucceeded(record, true);
  }
}

// Logs one message per record until a successful request clears errorReported, so a tag that keeps
// failing does not repeat it at every scan.
void CFocasChannel::ReportRequestError(CScanTag* record, RequestError kind, int code) {
  FocasTagFields& f = FieldsOf(*record);
  if (f.errorReported) return;
  // Connection errors stay silent while the device is already in its error state. The return comes
  // before errorReported is set, so a later error of another kind can still be logged.
  if ((kind == RequestError::kNoHandle || kind == RequestError::kNoTimeout) && FwGetDeviceErrorState(record->device)) {
    return;
  }
  f.errorReported = true;
  CString device;
  record->GetDeviceName(device);
  const WCHAR* name = device;
  const WCHAR* address = record->tag != nullptr ? record->tag->GetAddress() : u"";
  switch (kind) {
    case RequestError::kNoHandle:
      FwLogMessage(strings::kNoHandle, name, code);
      break;
    case RequestError::kNoTimeout:
      FwLogMessage(strings::kNoTimeout, name, code);
      break;
    case RequestError::kReadException:
      FwLogMessage(strings::kReadException, address, name);
      break;
    case RequestError::kReadFailed:
      FwLogMessage(strings::kReadError, address, name, code);
      break;
    case RequestError::kWriteException:
      FwLogMessage(strings::kWriteException, address, name);
      break;
    case RequestError::kWriteFailed:
      FwLogMessage(strings::kWriteError, address, name, code);
      break;
    case RequestError::kVacantMacros:
      FwLogMessage(strings::kVacantMacros, address, name);
      break;
  }
}

}  // namespace nx::focas_tcp

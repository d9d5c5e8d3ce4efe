/*
 * Surrounds a port under test with a site, a channel, a device and a log that answer from values
 * the test sets and record what the port does. Received bytes pass through the site's Deliver into
 * a recorder and then to the test's hook, while log calls become an id with a detail text. The
 * port works on its own thread while the test reads and changes things, so line parameters and
 * settings are copied under mutexes. The remaining functions convert between texts, bytes and
 * addresses for the comparisons.
 */
#include "drivers/vallib_3/ports/tests/port_test_support.h"

namespace port_tests {
namespace {

// Widens character by character, which is right for ASCII only; here it gets nothing but decimal
// numbers.
std::u16string Widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Building a string from a null pointer is undefined, so a null argument is recorded as a visible
// text.
std::u16string Text(const WCHAR* text) { return text != nullptr ? text : u"(null)"; }

constexpr unsigned short kRecordVersion = 0;

}  // namespace

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::u16string Decimal(long long value) { return Widened(std::to_string(value)); }

// The empty u"" literal joins with the build's narrow one and makes the whole a char16_t literal,
// so each macro must expand to a string literal.
std::u16string ShimFolder() { return u"" NX_SOCKET_SHIM_FOLDER; }
std::u16string ShimWithoutHostNamesFolder() { return u"" NX_SHIM_WITHOUT_HOST_NAMES_FOLDER; }
std::u16string ShimWithoutSelectFolder() { return u"" NX_SHIM_WITHOUT_SELECT_FOLDER; }
std::u16string ShimFailingStartupFolder() { return u"" NX_SHIM_FAILING_STARTUP_FOLDER; }
std::u16string ShimFailingCleanupFolder() { return u"" NX_SHIM_FAILING_CLEANUP_FOLDER; }

DWORD TableAddress(BYTE a, BYTE b, BYTE c, BYTE d) {
  return static_cast<DWORD>(a) | (static_cast<DWORD>(b) << 8) | (static_cast<DWORD>(c) << 16) |
         (static_cast<DWORD>(d) << 24);
}

std::size_t CRecordingPortLog::Count(UINT id) const {
  return entries.CountIf([id](const LogEntry& entry) { return entry.id == id; });
}

// Tests compare these details literally. The messages about opening name the port as "COM7", while
// those about parameters and line errors give the bare number, as in "5 87".
void CRecordingPortLog::PortMissing(LONG port) { entries.Add({1007, u"COM" + Decimal(port)}); }
void CRecordingPortLog::PortInUse(LONG port) { entries.Add({1002, u"COM" + Decimal(port)}); }
void CRecordingPortLog::PortOpenFailed(LONG port, DWORD error) {
  entries.Add({1008, u"COM" + Decimal(port) + u" " + Decimal(error)});
}
void CRecordingPortLog::CommParamsFailed(LONG port, DWORD error) {
  entries.Add({1003, Decimal(port) + u" " + Decimal(error)});
}
void CRecordingPortLog::LineError(LONG port, const WCHAR* flags) {
  entries.Add({2002, Decimal(port) + u" " + Text(flags)});
}
void CRecordingPortLog::IoThreadFailed() { entries.Add({1006, u""}); }
void CRecordingPortLog::WinsockMissing() { entries.Add({1009, u""}); }
void CRecordingPortLog::WinsockStartupFailed(int error) { entries.Add({1010, Decimal(error)}); }
void CRecordingPortLog::WinsockCleanupFailed(int error) { entries.Add({1011, Decimal(error)}); }
void CRecordingPortLog::AdapterBindFailed(const WCHAR* adapter) { entries.Add({1012, Text(adapter)}); }
void CRecordingPortLog::ChannelBindFailed(const WCHAR* adapter, int port, const WCHAR* channel) {
  entries.Add({1013, Text(adapter) + u" " + Decimal(port) + u" " + Text(channel)});
}

CTestDevice::CTestDevice(const char16_t* address, int devicePort, ETHERNET_PROTOCOL protocol, int connectTimeoutSeconds)
    : CDevice(false, kRecordVersion),
      port(devicePort),
      m_address(address),
      m_protocol(protocol),
      m_connectTimeout(connectTimeoutSeconds) {}

CTestChannel::CTestChannel(const WCHAR* name) : CChannel(false, kRecordVersion) { SetName(name); }

CTestChannel::~CTestChannel() = default;

// Joins the frames in the order sent, so a test can compare bytes without caring where one frame
// ended.
Bytes CTestChannel::AllSent() const {
  Bytes all;
  for (const Bytes& frame : sentFrames.Events()) all.insert(all.end(), frame.begin(), frame.end());
  return all;
}

void CTestChannel::SetCommParams(const _tagCOMPARAMS& params) {
  std::lock_guard lock(m_paramsMutex);
  m_params = params;
}

void CTestChannel::GetCommParams(_tagCOMPARAMS& params) {
  std::lock_guard lock(m_paramsMutex);
  params = m_params;
}

// Any index outside the list gives null, so a channel without devices answers null for index 0 as
// well.
CDevice* CTestChannel::GetDevice(int index) {
  return index >= 0 && static_cast<std::size_t>(index) < devices.size() ? devices[index] : nullptr;
}

// The returned pointer points into adapterName and holds only until that text is changed.
const WCHAR* CTestChannel::GetNetworkAdapterInfo(DWORD* address) {
  if (address != nullptr) *address = adapterAddress;
  return adapterName.c_str();
}

// The channel is always serial; whether it is encapsulated follows from the port number last
// stored, so the answer changes with SetCommParams.
bool CTestChannel::IsSerial(bool* isEncapsulation) {
  if (isEncapsulation != nullptr) {
    std::lock_guard lock(m_paramsMutex);
    *isEncapsulation = m_params.nPort == kPortEncapsulation || m_params.nPort == kPortUnsolicitedEncapsulation;
  }
  return true;
}

Bytes BytesOf(const std::vector<ReceivedByte>& received) {
  Bytes bytes;
  for (const ReceivedByte& r : received) bytes.push_back(r.byte);
  return bytes;
}

// Counts of 2, 1, 0, 0 pass as a batch of three and a batch of one. 2, 0 fails for the gap, and 2,
// 1 fails at the end because the batch is not finished. An empty list passes.
bool PendingCountsRunDown(const std::vector<ReceivedByte>& received) {
  for (std::size_t i = 0; i < received.size(); ++i) {
    const bool batchStarts = i == 0 || received[i - 1].pending == 0;
    if (!batchStarts && received[i].pending != received[i - 1].pending - 1) return false;
  }
  return received.empty() || received.back().pending == 0;
}

CTestPortSite::CTestPortSite(CChannel& channel, DWORD driverFlags, std::u16string moduleFolder)
    : m_channel(channel), m_flags(driverFlags), m_folder(std::move(moduleFolder)) {}

void CTestPortSite::SetSetting(const std::u16string& name, DWORD value) {
  std::lock_guard lock(m_settingsMutex);
  m_settings[name] = value;
}

void CTestPortSite::Deliver(const BYTE* bytes, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    const DWORD pending = count - i - 1;
    // The byte is recorded before the hook runs, so a hook that throws still leaves its byte in
    // the list; the exception then ends the loop and the rest of the batch stays unrecorded.
    received.Add({bytes[i], pending});
    // The hook is read without a lock, so a test sets it before it opens the port.
    if (onByte) onByte(bytes[i], pending);
  }
}

DWORD CTestPortSite::ReadSetting(const WCHAR* name, DWORD fallback) {
  std::lock_guard lock(m_settingsMutex);
  const auto found = m_settings.find(name);
  return found != m_settings.end() ? found->second : fallback;
}

}  // namespace port_tests

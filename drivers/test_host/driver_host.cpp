/*
 * Loads a driver module, wires the server callbacks to the current host and drives the module
 * through its entry points. The callbacks carry no host pointer, so they find the host in
 * g_currentHost, which the constructor claims and the destructor clears. Started channels are kept
 * in a list under m_channelsMutex; OnGetChannel and Advance work on copies of it. Calls into the
 * driver are made without that lock, because the driver may ask for a channel while it runs.
 */
#include "drivers/test_host/driver_host.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

#include "common/contract/driver_info.h"
#include "platform/bytes/byte_reader.h"
#include "platform/com/variant.h"
#include "platform/resources/library.h"

namespace nx::driver_test {
namespace {

// Null while no host exists, so each callback checks it before use.
std::atomic<DriverHost*> g_currentHost{nullptr};

std::u16string DriverNameOf(const EntryPointTable& entry) {
  std::vector<std::uint8_t> block(kDriverInfoSize);
  // The block's size goes in first, low byte first, before the driver is asked to fill it.
  block[0] = static_cast<BYTE>(kDriverInfoSize);
  block[1] = static_cast<BYTE>(kDriverInfoSize >> 8);
  if (entry.GetDriverInfo(block.data()) == 0) throw std::runtime_error("the driver refused its information block");
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  if (!ReadDriverInfo(in, info)) throw std::runtime_error("the driver's information block is damaged");
  return info.szName;
}

}  // namespace

DriverHost::DriverHost(const WCHAR* moduleName, const char* portFactoryExport) {
  DriverHost* expected = nullptr;
  // Claims the slot in one atomic step, so of two hosts made at once only one succeeds.
  if (!g_currentHost.compare_exchange_strong(expected, this))
    throw std::runtime_error("another driver host is current");
  m_module = LoadLibrary(moduleName);
  if (m_module == nullptr) {
    g_currentHost.store(nullptr);
    throw std::runtime_error("the driver module cannot be loaded");
  }
  const char* missing = nullptr;
  if (!m_entry.Bind(m_module, &missing)) {
    // A throwing constructor does not run the destructor, so the module and the slot are given
    // back here; otherwise the next host would be refused.
    FreeLibrary(m_module);
    g_currentHost.store(nullptr);
    throw std::runtime_error(std::string("the driver module lacks ") + missing);
  }
  m_entry.SetLogMessageCallback(&DriverHost::OnLog);
  m_entry.SetDriverGetChannelCallback(&DriverHost::OnGetChannel);
  m_entry.SetDriverShowHelpCallback(&DriverHost::OnShowHelp);
  m_entry.SetAsyncHostResolverCallback(&DriverHost::OnResolveHost);
  m_driverName = DriverNameOf(m_entry);
  if (portFactoryExport != nullptr) {
    const auto install = reinterpret_cast<InstallPortFactory>(GetProcAddress(m_module, portFactoryExport));
    // A module without the named export is accepted and keeps its own ports.
    if (install != nullptr) install(&m_ports);
  }
}

DriverHost::~DriverHost() {
  if (m_started) {
    Stop();
  } else {
    // Iterates over a copy, since StopChannel erases from the list.
    for (FakeChannel* channel : StartedChannels()) StopChannel(*channel);
  }
  // The channels and devices hold settings objects of the driver's classes.
  m_channels.clear();
  FreeLibrary(m_module);
  // Cleared last, so callbacks made during the shutdown still find this host and no second host
  // can start meanwhile.
  g_currentHost.store(nullptr);
}

bool DriverHost::Start() {
  m_started = m_entry.Start(nullptr, nullptr) != 0;
  return m_started;
}

bool DriverHost::Stop() {
  const bool stopped = m_entry.Stop() != 0;
  // Cleared whatever the driver answered, so the destructor does not call Stop a second time.
  m_started = false;
  std::lock_guard lock(m_channelsMutex);
  m_startedChannels.clear();
  return stopped;
}

FakeChannel& DriverHost::AddChannel(const WCHAR* name) {
  m_channels.push_back(std::make_unique<FakeChannel>(name, m_driverName.c_str(), m_entry.CreateCustomProp));
  return *m_channels.back();
}

void DriverHost::StartChannel(FakeChannel& channel) {
  // Called before the channel is listed: if the driver throws, the list stays unchanged.
  m_entry.CreateContext(&channel);
  std::lock_guard lock(m_channelsMutex);
  m_startedChannels.push_back(&channel);
}

void DriverHost::StopChannel(FakeChannel& channel) {
  // The channel stays listed until the driver has let go of it, so OnGetChannel can still return
  // it during the deletion.
  m_entry.DeleteContext(&channel);
  std::lock_guard lock(m_channelsMutex);
  std::erase(m_startedChannels, &channel);
}

bool DriverHost::WriteWord(FakeTag& tag, WORD value, DWORD handle) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_UI2;
  variant.uiVal = value;
  return m_entry.WriteTag(&tag, &variant, handle) != 0;
}

bool DriverHost::WriteValue(FakeTag& tag, const VARIANT& value, DWORD handle) {
  // The entry point takes a non-const pointer. The copy is shallow: a string or array inside still
  // belongs to the caller.
  VARIANT copy = value;
  return m_entry.WriteTag(&tag, &copy, handle) != 0;
}

std::vector<FakeChannel*> DriverHost::StartedChannels() {
  std::lock_guard lock(m_channelsMutex);
  return m_startedChannels;
}

bool DriverHost::Advance(DWORD ms, FakeChannel* channel) {
  m_tick.Advance(ms);
  if (channel == nullptr) {
    const std::vector<FakeChannel*> started = StartedChannels();
    // With no started channel there is no pass to observe, so moving the tick is enough.
    if (started.empty()) return true;
    channel = started.front();
  }
  return !m_started || WaitForPasses(*channel, 1);
}

// A pass may be under way when the wait begins, having read the tick before: the first
// question seen may belong to it, the second starts a pass that read the tick afterwards,
// and each later one shows that the pass before it has ended.
bool DriverHost::WaitForPasses(FakeChannel& channel, DWORD passes) {
  // With 7 questions seen and one pass wanted, the target is 10: the 8th may belong to the pass
  // under way, the 9th opens a fresh pass and the 10th shows that it ended.
  const DWORD target = channel.TimerPasses() + passes + 2;
  return WaitUntil([&] { return channel.TimerPasses() >= target; });
}

int DriverHost::OnLog(const WCHAR* source, const WCHAR* text, int eventType) {
  if (DriverHost* host = g_currentHost.load()) {
    host->m_log.Add(LogLine{
        .source = source != nullptr ? source : u"", .text = text != nullptr ? text : u"", .eventType = eventType});
  }
  return 1;
}

// The index-th started channel of the driver, as the server counts its channels.
CChannel* DriverHost::OnGetChannel(const WCHAR*, int index) {
  DriverHost* host = g_currentHost.load();
  if (host == nullptr || index < 0) return nullptr;
  const std::vector<FakeChannel*> started = host->StartedChannels();
  // An index past the end gives null, which ends a driver's count through the channels.
  return static_cast<std::size_t>(index) < started.size() ? started[index] : nullptr;
}

int DriverHost::OnShowHelp(const WCHAR*, UINT command, DWORD data) {
  if (DriverHost* host = g_currentHost.load()) host->m_help.Add(HelpRequest{.command = command, .data = data});
  return 1;
}

// The test's resolver, when it has set one.
int DriverHost::OnResolveHost(DWORD, DWORD, DWORD, DWORD, DWORD, ULONG_PTR hostName, DWORD, DWORD timeoutMs,
                              ULONG_PTR addresses) {
  DriverHost* host = g_currentHost.load();
  if (host == nullptr || !host->m_resolver || hostName == 0 || addresses == 0) return -1;
  // The driver passes both pointers as integers; `addresses` must point to a vector of DWORD,
  // which the resolver fills in place.
  return host->m_resolver(reinterpret_cast<const WCHAR*>(hostName), timeoutMs,
                          *reinterpret_cast<std::vector<DWORD>*>(addresses));
}

}  // namespace nx::driver_test

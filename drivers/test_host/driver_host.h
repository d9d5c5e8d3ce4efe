// The driver test host: loads a driver module as the server does (its load entry, then its
// fn_ entry points by name), hands it the server's callbacks and fake server objects, runs
// its timer on a simulated tick and records what it reports.
//
//   DriverHost host(u"test_driver_u.dll");
//   FakeChannel& channel = host.AddChannel(u"Channel1");
//   FakeDevice& device = channel.AddDevice(u"Device1", u"Test Model", 1);
//   FakeTag& tag = device.AddTag(u"Tag1", u"R3", DATATYPE_WORD, 1000);
//   host.Start();  host.StartChannel(channel);  host.AddTag(tag);  host.StartScan(tag);
//   host.Advance(10);   // the driver runs one pass with 10 ms more on its tick
//
// One host at a time per process: the server callbacks are plain functions and reach the
// host that is current. Ports come from the host's FakePortFactory when the module lets
// the host install it (the test driver does); other drivers use their real ports.
//
// Timer passes are observed through the per-pass channel question of drivers whose port
// the framework owns (FakeChannel::TimerPasses); for other drivers wait on the recorders.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/test_host/entry_point_table.h"
#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "drivers/test_host/fake_port.h"
#include "drivers/test_host/fake_tag.h"
#include "drivers/test_host/recorder.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/clock.h"

namespace nx::driver_test {

struct LogLine {
  std::u16string source;
  std::u16string text;
  int eventType = 0;
};

// What a module exports to take the host's port factory.
using InstallPortFactory = void (*)(CChannelPortFactory* factory);

// Resolves a host name as the server's resolver does for FwCallHostResolver: appends the host's
// IPv4 addresses (network byte order), 0 on success.
using HostResolver = std::function<int(std::u16string_view host, DWORD timeoutMs, std::vector<DWORD>& addresses)>;

struct HelpRequest {
  UINT command = 0;
  DWORD data = 0;
};

class DriverHost {
 public:
  // Loads the module (a bare file name is looked for beside the test program) and binds
  // its entry points; throws std::runtime_error when either fails. `portFactoryExport`
  // names the module's export that installs a port factory (none: real ports).
  explicit DriverHost(const WCHAR* moduleName, const char* portFactoryExport = nullptr);
  // Stops a started driver (or deletes the contexts of a driver never started), deletes
  // the channels with their settings objects, then releases the module.
  ~DriverHost();
  DriverHost(const DriverHost&) = delete;
  DriverHost& operator=(const DriverHost&) = delete;

  const EntryPointTable& Entry() const { return m_entry; }
  HMODULE Module() const { return m_module; }

  bool Start();
  bool Stop();
  bool IsStarted() const { return m_started; }

  // A channel of this driver, not yet known to the driver, with the settings object the
  // driver made for it (FakeChannel::CustomProp); its devices get theirs the same way.
  FakeChannel& AddChannel(const WCHAR* name);
  // fn_CreateContext (lets the driver's exception through) and fn_DeleteContext.
  void StartChannel(FakeChannel& channel);
  void StopChannel(FakeChannel& channel);

  bool AddTag(FakeTag& tag) { return m_entry.AddTag(&tag) != 0; }
  bool RemoveTag(FakeTag& tag) { return m_entry.RemoveTag(&tag) != 0; }
  void StartScan(FakeTag& tag) { m_entry.StartScan(&tag); }
  void StopScan(FakeTag& tag) { m_entry.StopScan(&tag); }
  void Rescan(FakeTag& tag) { m_entry.Rescan(&tag); }
  // Adds each tag and starts its scan.
  void ScanTags(const std::vector<FakeTag*>& tags) {
    for (FakeTag* tag : tags) {
      AddTag(*tag);
      StartScan(*tag);
    }
  }
  // Queues a write of a 16-bit unsigned value with the write handle.
  bool WriteWord(FakeTag& tag, WORD value, DWORD handle);
  // Queues a write of any value with the write handle.
  bool WriteValue(FakeTag& tag, const VARIANT& value, DWORD handle);

  // The simulated tick the driver runs on.
  nx::win::SimulatedTick& Tick() { return m_tick; }
  // Moves the tick on and waits until the driver has run at least one full pass that saw
  // it (observed on `channel`, the first started channel by default). False when the
  // passes did not come in time.
  bool Advance(DWORD ms, FakeChannel* channel = nullptr);
  // Waits until `passes` more full passes have run.
  bool WaitForPasses(FakeChannel& channel, DWORD passes = 1);

  // The resolver the driver's host name resolutions reach; without one every resolution fails
  // (-1). Set it before the driver runs.
  void SetHostResolver(HostResolver resolver) { m_resolver = std::move(resolver); }

  FakePortFactory& Ports() { return m_ports; }
  Recorder<LogLine>& Log() { return m_log; }
  Recorder<HelpRequest>& HelpRequests() { return m_help; }

 private:
  static int OnLog(const WCHAR* source, const WCHAR* text, int eventType);
  static CChannel* OnGetChannel(const WCHAR* driverName, int index);
  static int OnShowHelp(const WCHAR* driverName, UINT command, DWORD data);
  static int OnResolveHost(DWORD, DWORD, DWORD, DWORD, DWORD, ULONG_PTR, DWORD, DWORD, ULONG_PTR);

  std::vector<FakeChannel*> StartedChannels();

  nx::win::SimulatedTick m_tick{1000};
  nx::win::ScopedTickSource m_tickScope{m_tick};
  FakePortFactory m_ports;
  Recorder<LogLine> m_log;
  Recorder<HelpRequest> m_help;
  std::vector<std::unique_ptr<FakeChannel>> m_channels;
  nx::sync::OrderedMutex m_channelsMutex{nx::sync::LockLevel::kDriverLeaf};
  std::vector<FakeChannel*> m_startedChannels;  // with a context, in start order
  std::u16string m_driverName;
  HostResolver m_resolver;
  HMODULE m_module = nullptr;
  EntryPointTable m_entry;
  bool m_started = false;
};

}  // namespace nx::driver_test

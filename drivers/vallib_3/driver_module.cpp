#include "drivers/vallib_3/driver_module.h"

#include <atomic>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/tag_database_container.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/module_version.h"
#include "drivers/vallib_3/services.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"
#include "platform/resources/host_registry_key.h"
#include "platform/resources/library.h"
#include "platform/ui/message_box.h"

namespace {

std::atomic<CDriverModule*> g_driverModule{nullptr};

// How deep the calling thread holds the context lock.
thread_local int t_contextLockDepth = 0;

// Internal-error message: module, line and system error.

CString VersionText(HINSTANCE instance) {
  const CModuleVersion version(instance);
  CString versionString;
  version.GetVersionString(versionString);
  CString text = version.GetFileDescription();
  text += u" ";
  text += versionString;
  return text;
}

}  // namespace

CDriverModule* GetDriverModule() { return g_driverModule.load(); }

CDriverModule::ContextLock::ContextLock(CDriverModule& module) : m_lock(module.m_contextLock) {
  m_lock.Lock();
  ++t_contextLockDepth;
}

CDriverModule::ContextLock::~ContextLock() {
  --t_contextLockDepth;
  m_lock.Unlock();
}

bool CDriverModule::ContextLock::HeldByThisThread() { return t_contextLockDepth > 0; }

CDriverModule::CDriverModule(HINSTANCE instance) : m_instance(instance) {
  g_driverModule.store(this);
  try {
    FillDriverInfo(m_info, kDriverDescription);
    m_info.szName[kDriverNameUnits - 1] = 0;
    m_info.szFamilyName[kDriverNameUnits - 1] = 0;
    m_contexts.reserve(m_info.dwMaxChannels);
    m_versionText = VersionText(instance);
    m_disableDeactivateTag = ReadRegistryDword(u"DisableDeactivateTag", 0) != 0;
  } catch (...) {
    g_driverModule.store(nullptr);
    throw;
  }
}

// The module is released under the loader's lock, which a pass takes while it holds the
// context lock (a port loading its socket library), so the contexts go without the context lock
// once the timer has ended: no other thread reaches them then. The timer is stopped here too,
// for a module object that goes at the process's exit without being released. Contexts a stuck
// pass may still use are kept.
CDriverModule::~CDriverModule() {
  if (StopTimer()) {
    m_contexts.clear();
  } else {
    for (auto& context : m_contexts) static_cast<void>(context.release());
  }
  g_driverModule.store(nullptr);
}

std::u16string CDriverModule::GetRegistryKeyPath() const {
  // The name may not be terminated yet while the block is made.
  const std::u16string_view units(m_info.szName, kDriverNameUnits);
  return nx::resources::DriverKeyPath(units.substr(0, units.find(u'\0')));
}

DWORD CDriverModule::ReadRegistryDword(const WCHAR* name, DWORD fallback) const {
  return nx::registry::ReadDword(HKEY_LOCAL_MACHINE, GetRegistryKeyPath(), name, fallback);
}

int CDriverModule::LogText(const WCHAR* text, int eventType) const {
  const fnDriverLogMsg log = m_callbacks.log.load();
  return log != nullptr ? log(GetDriverName(), text, eventType) : 0;
}

int CDriverModule::ShowHelp(UINT command, DWORD data) const {
  const fnDriverShowHelp showHelp = m_callbacks.showHelp.load();
  return showHelp != nullptr ? showHelp(GetDriverName(), command, data) : 0;
}

CChannel* CDriverModule::GetChannel(int index) const {
  const fnDriverGetChannel getChannel = m_callbacks.getChannel.load();
  return getChannel != nullptr ? getChannel(GetDriverName(), index) : nullptr;
}

int CDriverModule::ResolveHostByName(DWORD first, DWORD id0, DWORD id1, DWORD id2, DWORD id3, ULONG_PTR host,
                                     DWORD sixth, DWORD timeoutMs, ULONG_PTR addresses) const {
  const fnResolveHostByName resolve = m_callbacks.resolveHost.load();
  if (resolve == nullptr) return -1;
  return resolve(first, id0, id1, id2, id3, host, sixth, timeoutMs, addresses);
}

int CDriverModule::MessageBox(const WCHAR* text, const WCHAR* caption, UINT style) const {
  return MessageBoxW(nullptr, text, caption != nullptr ? caption : GetDriverName(), style);
}

void CDriverModule::CreateContext(CChannel* channel) {
  ContextLock lock(*this);
  if (m_contexts.size() >= m_info.dwMaxChannels) throw std::length_error("no room for another channel context");
  m_contexts.push_back(std::make_unique<CChannelContext>(*this, channel));
}

bool CDriverModule::DeleteContext(CChannel* channel) {
  ContextLock lock(*this);
  for (auto it = m_contexts.begin(); it != m_contexts.end(); ++it) {
    if ((*it)->GetChannel() == channel) {
      m_contexts.erase(it);
      return true;
    }
  }
  return false;
}

void CDriverModule::DeleteAllContexts() {
  ContextLock lock(*this);
  for (auto& context : m_contexts) context.reset();
  m_contexts.clear();
}

CChannelContext* CDriverModule::GetContext(int index) {
  ContextLock lock(*this);
  if (index < 0 || static_cast<std::size_t>(index) >= m_contexts.size()) return nullptr;
  return m_contexts[index].get();
}

CChannelContext* CDriverModule::FindContextLocked(const CTableObj* channel) {
  for (const auto& context : m_contexts) {
    if (static_cast<const CTableObj*>(context->GetChannel()) == channel) return context.get();
  }
  return nullptr;
}

void CDriverModule::StartTimer() {
  m_timer.Start([this](DWORD elapsedMs) { TimerPass(elapsedMs); });
}

bool CDriverModule::StopTimer() {
  if (m_timer.Stop()) return !m_timerPassStuck;
  m_timerPassStuck = true;
  // The thread is stuck in a call that does not return. It runs this module's code and
  // uses this object when it resumes, so the module must never be unloaded: take one more
  // reference on it, which nobody releases.
  FwLogMessage(nx::framework_strings::kInternalError, u"drivermodule", __LINE__, static_cast<int>(ERROR_TIMEOUT));
  LoadLibrary(nx::resources::ModuleFileName(m_instance).c_str());
  return false;
}

void CDriverModule::TimerPass(DWORD elapsedMs) {
  {
    ContextLock lock(*this);
    for (const auto& context : m_contexts) context->Tick(elapsedMs);
  }
  DeliverPostedTags();
}

void CDriverModule::DeliverPostedTags() {
  std::vector<std::pair<CChannel*, std::unique_ptr<CTagDatabaseContainer>>> handOver;
  {
    ContextLock lock(*this);
    for (const auto& context : m_contexts) {
      for (auto& tags : context->TakeGeneratedTags()) handOver.emplace_back(context->GetChannel(), std::move(tags));
    }
  }
  for (auto& [channel, tags] : handOver) {
    // An earlier hand-over may have waited long: a channel stopped meanwhile gets nothing.
    if (!WithContextOf(channel, [](CChannelContext&) {})) continue;
    try {
      channel->OnAddTags(tags.get());
    } catch (...) {
      // The server's failure is its own; the next hand-over goes on.
    }
  }
}

void CDriverModule::HandOverGeneratedTags(CChannelContext& context, CTagDatabaseContainer& tags) {
  if (ContextLock::HeldByThisThread()) {
    context.PostGeneratedTags(tags);
  } else {
    context.GetChannel()->OnAddTags(&tags);
  }
}

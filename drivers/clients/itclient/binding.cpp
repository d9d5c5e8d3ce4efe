/*
 * Loads the wrapper library, fills the function table from its exports and keeps two counts under
 * one lock. The use count says how many users hold the library and decides when it is loaded and
 * freed; the in-flight count says how many calls are running inside it. Call in the header raises
 * the second and EndCall lowers it, and UnloadLocked waits for it to reach zero before it frees
 * the module. The folder has to be set before the first Load, because the path is joined from it.
 */
#include "drivers/clients/itclient/binding.h"

#include "platform/paths/paths.h"

namespace nx::itclient {

// The function's static object is made at the first call, which C++ guarantees to happen once even
// when threads race for it.
CPtAccBinding& Binding() {
  static CPtAccBinding binding;
  return binding;
}

void CPtAccBinding::SetFolder(std::u16string folder) {
  std::lock_guard lock(m_lock);
  m_folder = std::move(folder);
}

bool CPtAccBinding::Load() {
  std::lock_guard lock(m_lock);
  return LoadLocked();
}

// The caller holds m_lock. A failed load leaves the use count at 0, so a later Load tries again
// from the start.
bool CPtAccBinding::LoadLocked() {
  if (m_uses > 0) {
    ++m_uses;
    return true;
  }
  const std::u16string path = nx::paths::Join(m_folder, kWrapperFileName);
  // The added 1 is the terminator: a path of 259 characters fits the 260, one of 260 is refused.
  if (path.size() + 1 > kMaxWrapperPath || !m_module.Load(path.c_str())) return false;
  Functions& f = m_functions;
  const bool bound = m_module.GetProc("EDL_wwHeap_Register", f.heapRegister) &&
                     m_module.GetProc("EDL_wwHeap_Unregister", f.heapUnregister) &&
                     m_module.GetProc("EDL_PtAccInit", f.init) && m_module.GetProc("EDL_PtAccShutdown", f.shutdown) &&
                     m_module.GetProc("EDL_PtAccOK", f.ok) && m_module.GetProc("EDL_PtAccSetExtraInt", f.setExtraInt) &&
                     m_module.GetProc("EDL_PtAccGetExtraInt", f.getExtraInt) &&
                     m_module.GetProc("EDL_PtAccHandleCreate", f.handleCreate) &&
                     m_module.GetProc("EDL_PtAccHandleDelete", f.handleDelete) &&
                     m_module.GetProc("EDL_PtAccHandleActivate", f.handleActivate) &&
                     m_module.GetProc("EDL_PtAccHandleActivateAndNotify", f.handleActivateAndNotify) &&
                     m_module.GetProc("EDL_PtAccHandleDeactivate", f.handleDeactivate) &&
                     m_module.GetProc("EDL_PtAccReadD", f.readD) && m_module.GetProc("EDL_PtAccReadI", f.readI) &&
                     m_module.GetProc("EDL_PtAccReadR", f.readR) && m_module.GetProc("EDL_PtAccReadA", f.readA) &&
                     m_module.GetProc("EDL_PtAccReadM", f.readM) && m_module.GetProc("EDL_PtAccWriteD", f.writeD) &&
                     m_module.GetProc("EDL_PtAccWriteI", f.writeI) && m_module.GetProc("EDL_PtAccWriteR", f.writeR) &&
                     m_module.GetProc("EDL_PtAccWriteA", f.writeA) && m_module.GetProc("EDL_PtAccWriteM", f.writeM);
  // One missing export gives up the whole library, so a loaded binding has no null entries in its
  // table.
  if (!bound) {
    m_module.Free();
    m_functions = {};
    return false;
  }
  m_uses = 1;
  return true;
}

void CPtAccBinding::Release() {
  std::unique_lock lock(m_lock);
  // Unload sets the count to 0 whatever the users, so their later releases arrive here and must
  // not take it below 0.
  if (m_uses == 0) return;
  if (--m_uses == 0) {
    m_uses = 1;  // no new call starts while the last user unloads
    UnloadLocked(lock);
  }
}

void CPtAccBinding::Unload() {
  std::unique_lock lock(m_lock);
  UnloadLocked(lock);
}

void CPtAccBinding::UnloadLocked(std::unique_lock<nx::sync::OrderedMutex>& lock) {
  m_unloading = true;
  // The wait gives up the lock while it sleeps, which lets EndCall get in to lower the count. The
  // flag set before it makes Call turn away newcomers, or the count might not drain.
  m_idle.wait(lock, [this] { return m_inFlight == 0; });
  m_module.Free();
  m_functions = {};
  m_uses = 0;
  m_unloading = false;
}

bool CPtAccBinding::Reload() {
  std::unique_lock lock(m_lock);
  const int uses = m_uses;
  UnloadLocked(lock);
  if (!LoadLocked()) return false;
  // LoadLocked starts the count at 1, so the former count is put back: three users before the
  // reload are three after it. With none before, the reload itself counts as one.
  m_uses = uses > 0 ? uses : 1;
  return true;
}

bool CPtAccBinding::IsLoaded() {
  std::lock_guard lock(m_lock);
  return m_uses > 0;
}

int CPtAccBinding::UseCount() {
  std::lock_guard lock(m_lock);
  return m_uses;
}

void CPtAccBinding::EndCall() {
  std::lock_guard lock(m_lock);
  // Wakes the unloading thread once the last running call has returned.
  if (--m_inFlight == 0) m_idle.notify_all();
}

}  // namespace nx::itclient

/*
 * Serves IPersistFile calls by turning them into work on the one CProject and its
 * CProjectFileOperations, and maps each outcome to an HRESULT. Load is the only call that crosses
 * threads: it posts a request that lives on its own stack, and RunReplaceRequest answers through
 * the two atomics in it. Every reference taken on this object is also taken on the owner, which
 * therefore lives at least as long as its clients hold this object.
 */
#include "server/project/files/project_control.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/com/task_memory.h"
#include "platform/sync/message_queue.h"
#include "server/project/files/project_file_operations.h"
#include "server/project/project.h"

namespace nx::project::files {
namespace {

constexpr auto kDonePoll = std::chrono::milliseconds(250);

}  // namespace

void RunReplaceRequest(CProjectFileOperations& files, ReplaceProjectRequest& request) {
  // The result is stored before the done flag because the waiting thread reads it as soon as it
  // sees done, and its request may be destroyed right after.
  request.result = files.ReplaceProject(request.path);
  request.done = true;
}

CProjectControl::CProjectControl(IUnknown* owner, CProject& project, CProjectFileOperations& files, DWORD mainThreadId)
    : m_owner(owner), m_project(project), m_files(files), m_mainThreadId(mainThreadId) {}

HRESULT CProjectControl::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  // Both interface IDs yield the same pointer, which keeps the identity of the object stable for
  // COM callers.
  if (!(iid == IID_IUnknown) && !(iid == IID_IPersistFile)) return E_NOINTERFACE;
  *object = static_cast<IPersistFile*>(this);
  AddRef();
  return S_OK;
}

ULONG CProjectControl::AddRef() {
  if (m_owner != nullptr) {
    try {
      m_owner->AddRef();
    } catch (...) {
      // The owner's failure does not concern the caller.
    }
  }
  return static_cast<ULONG>(++m_refs);
}

ULONG CProjectControl::Release() {
  if (m_owner != nullptr) {
    try {
      m_owner->Release();
    } catch (...) {
      // The owner's failure does not concern the caller.
    }
  }
  // The new count is kept in a local because the object, with its m_refs, is gone after the
  // delete.
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

HRESULT CProjectControl::GetClassID(CLSID*) { return S_OK; }

HRESULT CProjectControl::IsDirty() { return m_project.IsModified() ? S_OK : S_FALSE; }

HRESULT CProjectControl::Load(LPCOLESTR fileName, DWORD) {
  if (fileName == nullptr || *fileName == u'\0') return E_FAIL;
  // Unsaved changes block the replacement, so a client has to save before it loads another file.
  if (m_project.IsModified()) return E_FAIL;
  ReplaceProjectRequest request;
  request.path = fileName;
  if (!PostThreadMessageW(m_mainThreadId, kReplaceProjectMessage, 0, reinterpret_cast<LPARAM>(&request)))
    return E_FAIL;  // no main thread to run it: nothing would ever answer
  while (!request.done) std::this_thread::sleep_for(kDonePoll);
  return request.result ? S_OK : E_FAIL;
}

HRESULT CProjectControl::Save(LPCOLESTR fileName, BOOL remember) {
  // A new project has no path of its own to fall back on when the name is null.
  if (fileName == nullptr && (m_project.GetFlags() & CProject::kFlagNew)) return E_FAIL;
  return m_files.SaveProjectCopy(fileName, remember != FALSE, false) ? S_OK : E_FAIL;
}

HRESULT CProjectControl::SaveCompleted(LPCOLESTR) { return S_OK; }

HRESULT CProjectControl::GetCurFile(LPOLESTR* fileName) {
  if (fileName == nullptr) return E_INVALIDARG;
  *fileName = nullptr;
  const CString path = m_project.GetPath();
  // The extra character is the terminator: a path of 10 characters takes (10 + 1) * 2 = 22 bytes.
  // The caller frees the block with CoTaskMemFree.
  const std::size_t bytes = (static_cast<std::size_t>(path.GetLength()) + 1) * sizeof(WCHAR);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::memcpy(copy, static_cast<const WCHAR*>(path), bytes);
  *fileName = copy;
  return S_OK;
}

}  // namespace nx::project::files

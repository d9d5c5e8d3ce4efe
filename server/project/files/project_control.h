// The project-control object: COM clients open, save and query the server's one project
// through IPersistFile. The application's interface factory makes one on demand, with the
// server's COM object as its owner, whose reference count follows this object's.
//
// Load replaces the project on the application's main thread: the request is posted there
// as the thread message kReplaceProjectMessage (LPARAM: the ReplaceProjectRequest), the main
// thread runs RunReplaceRequest and the caller waits for it, looking every 250 ms. The other
// operations run on the caller's thread under the project's own lock.
#pragma once

#include <atomic>

#include "platform/com/persist_file.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CProject;

namespace nx::project::files {

class CProjectFileOperations;

inline constexpr UINT kReplaceProjectMessage = 0x53F;

struct ReplaceProjectRequest {
  CString path;
  std::atomic<bool> result{false};
  std::atomic<bool> done{false};
};

// What the main thread does with a posted replace request: replaces the project, then sets
// the result and the done flag.
void RunReplaceRequest(CProjectFileOperations& files, ReplaceProjectRequest& request);

class CProjectControl final : public IPersistFile {
 public:
  // The owner may be null. The count starts at 0: the factory adds the first reference.
  CProjectControl(IUnknown* owner, CProject& project, CProjectFileOperations& files, DWORD mainThreadId);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Leaves the argument alone.
  HRESULT GetClassID(CLSID* classId) override;
  // S_OK when the project is modified, S_FALSE when not.
  HRESULT IsDirty() override;
  // Replaces an unmodified project with the file; the mode is ignored.
  HRESULT Load(LPCOLESTR fileName, DWORD mode) override;
  // Null name: the project's own path (E_FAIL for an untitled project). A name: a save under
  // it that becomes the project's path with `remember`, else a copy.
  HRESULT Save(LPCOLESTR fileName, BOOL remember) override;
  HRESULT SaveCompleted(LPCOLESTR fileName) override;
  // A copy of the project's path from the task allocator (empty text when untitled).
  HRESULT GetCurFile(LPOLESTR* fileName) override;

 private:
  ~CProjectControl() = default;

  IUnknown* m_owner;
  CProject& m_project;
  CProjectFileOperations& m_files;
  DWORD m_mainThreadId;
  std::atomic<LONG> m_refs{0};
};

}  // namespace nx::project::files

// Event and mutex objects in the shape of the MFC synchronisation classes: each owns a
// handle (so that it can be passed to WaitForMultipleObjects with other handles) and closes
// it with the object. Unnamed only (see kernel_api.h).
#pragma once

#include "platform/win/types.h"

class CSyncObject {
 public:
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;
  virtual ~CSyncObject();

  // Waits for the object; TRUE when it was signalled in time.
  virtual BOOL Lock(DWORD timeoutMs = INFINITE);
  virtual BOOL Unlock() = 0;

  operator HANDLE() const { return m_hObject; }

  HANDLE m_hObject;

 protected:
  // Throws std::system_error when the handle could not be made.
  explicit CSyncObject(HANDLE handle);
};

class CEvent : public CSyncObject {
 public:
  explicit CEvent(BOOL initiallySet = FALSE, BOOL manualReset = FALSE);

  BOOL SetEvent();
  BOOL ResetEvent();
  BOOL Unlock() override { return TRUE; }
};

class CMutex : public CSyncObject {
 public:
  explicit CMutex(BOOL initiallyOwn = FALSE);

  BOOL Unlock() override;
};

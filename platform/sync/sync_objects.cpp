/*
 * Each derived constructor creates a handle and passes it to the base, which rejects a null one,
 * waits on it and closes it at the end.
 */
#include "platform/sync/sync_objects.h"

#include <system_error>

#include "platform/sync/kernel_api.h"

CSyncObject::CSyncObject(HANDLE handle) : m_hObject(handle) {
  if (!m_hObject) throw std::system_error(std::make_error_code(std::errc::not_enough_memory), "synchronisation object");
}

CSyncObject::~CSyncObject() { CloseHandle(m_hObject); }

BOOL CSyncObject::Lock(DWORD timeoutMs) { return WaitForSingleObject(m_hObject, timeoutMs) == WAIT_OBJECT_0; }

// CreateEventW takes the reset kind before the initial state, the reverse of this constructor.
CEvent::CEvent(BOOL initiallySet, BOOL manualReset)
    : CSyncObject(CreateEventW(nullptr, manualReset, initiallySet, nullptr)) {}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }

BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }

CMutex::CMutex(BOOL initiallyOwn) : CSyncObject(CreateMutexW(nullptr, initiallyOwn, nullptr)) {}

BOOL CMutex::Unlock() { return ReleaseMutex(m_hObject); }

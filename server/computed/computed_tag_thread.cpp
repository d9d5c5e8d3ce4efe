/*
 * Runs the root group's Process at a fixed pace on a paced thread that the destructor stops.
 */
#include "server/computed/computed_tag_thread.h"

#include "platform/win/last_error.h"
#include "server/computed/computed_tag_group.h"

CComputedTagThread::CComputedTagThread(DWORD joinBoundMs) : m_thread(kPassIntervalMs, joinBoundMs) {}

CComputedTagThread::~CComputedTagThread() { Stop(); }

void CComputedTagThread::Start(CAdvancedTagGroup& root) {
  if (m_thread.IsRunning()) return;
  if (!m_thread.Start([root = &root] { root->Process(kPassIntervalMs); })) {
    const DWORD error = GetLastError();
    // A last error of 0 is replaced, so a caller never catches the success code.
    throw error != ERROR_SUCCESS ? error : static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY);
  }
}

bool CComputedTagThread::Stop() { return m_thread.Stop(); }

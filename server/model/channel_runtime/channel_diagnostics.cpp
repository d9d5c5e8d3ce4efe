// CChannel: the communication counters and the diagnostics window. Driver threads count
// frames and results; the counters are published through the statistics tags and read by the
// window without the lock.
#include "common/contract/channel.h"
#include "server/model/channel_runtime/channel_diagnostics_window.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_tags.h"
#include "server/model/tags/internal_tag.h"

using nx::model::RecordLock;
namespace model = nx::model;

// At most one window exists per channel. When the service returns null, the pointer stays null,
// frames are still counted, and the next call tries again.
void CChannel::ShowDiagnostics() {
  RecordLock lock(*this);
  if (m_diagnosticsWindow == nullptr) m_diagnosticsWindow = model::Channels().CreateDiagnosticsWindow(this);
}

void CChannel::HideDiagnostics() {
  RecordLock lock(*this);
  if (m_diagnosticsWindow == nullptr) return;
  // Destroy ends the object, so the pointer is cleared under the same lock. CountFrame uses the
  // window under this lock too, so no driver thread can reach it between the two steps.
  m_diagnosticsWindow->Destroy();
  m_diagnosticsWindow = nullptr;
}

bool CChannel::AreDiagnosticsActive() {
  RecordLock lock(*this);
  return m_diagnosticsWindow != nullptr;
}

void CChannel::ResetDiagnostics() {
  RecordLock lock(*this);
  if (!m_diagnosticsEnabled) return;
  // Relies on the counters having lower indexes than kResetStatisticsTag, which is itself left
  // out.
  for (int counter = 0; counter < kResetStatisticsTag; ++counter) {
    m_counters[counter] = 0;
    // The constructor resets before the tags exist.
    if (m_statisticsTags[counter] != nullptr) m_statisticsTags[counter]->SetValue(model::DWordValue(0));
  }
}

// Adds the frame's bytes, publishes the sum, then passes the frame to an open window, all under
// one lock so that sums and frames keep their order. Once diagnostics are enabled, the statistics
// tags must exist, as there is no null check here.
void CChannel::CountFrame(StatisticsTag counter, const BYTE* bytes, DWORD length, bool sent) {
  if (length == 0) return;
  RecordLock lock(*this);
  if (!m_diagnosticsEnabled) return;
  // The DWORD total wraps: 4294967290 plus a frame of 10 bytes gives 4.
  const DWORD total = m_counters[counter] += length;
  m_statisticsTags[counter]->SetValue(model::DWordValue(total));
  if (m_diagnosticsWindow == nullptr) return;
  if (sent)
    m_diagnosticsWindow->OnTxFrame(bytes, length);
  else
    m_diagnosticsWindow->OnRxFrame(bytes, length);
}

// Counts one per call, not bytes. The caller's success flag has already picked the good or the
// failed counter.
void CChannel::CountResult(StatisticsTag counter) {
  RecordLock lock(*this);
  if (!m_diagnosticsEnabled) return;
  const DWORD total = ++m_counters[counter];
  m_statisticsTags[counter]->SetValue(model::DWordValue(total));
}

void CChannel::OnTxFrame(const BYTE* bytes, DWORD length) { CountFrame(kBytesSentTag, bytes, length, true); }

void CChannel::OnRxFrame(const BYTE* bytes, DWORD length) { CountFrame(kBytesReceivedTag, bytes, length, false); }

void CChannel::OnBlockRead(bool success) { CountResult(success ? kGoodReadsTag : kFailedReadsTag); }

void CChannel::OnTagWrite(bool success) { CountResult(success ? kGoodWritesTag : kFailedWritesTag); }

DWORD CChannel::GetTx() { return m_counters[kBytesSentTag]; }

DWORD CChannel::GetRx() { return m_counters[kBytesReceivedTag]; }

DWORD CChannel::GetReads(bool success) { return m_counters[success ? kGoodReadsTag : kFailedReadsTag]; }

DWORD CChannel::GetWrites(bool success) { return m_counters[success ? kGoodWritesTag : kFailedWritesTag]; }

// A DX connection while the server runs: source values reach the target, the override or
// substitute value is written instead when the connection says so, and client writes of the
// four writable status items connect, disconnect and override.
#include <mutex>

#include "platform/opc/opc_errors.h"
#include "plugins/dx/connection.h"
#include "plugins/dx/host.h"
#include "plugins/dx/source_server.h"

namespace nx::dx {
namespace {

// Goes out with the substitute value, so the target shows good quality although the source failed.
constexpr WORD kQualityGood = 192;
constexpr WORD kQualityLocalOverride = 216;

// Both quality bits 7 and 6 clear.
bool IsBad(WORD quality) { return (quality & 0xC0) == 0; }

FILETIME Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return now;
}

// A VARIANT of another type counts as false, even a VT_I4 holding 1; for VT_BOOL, every value but
// 0 counts as true.
bool FlagOf(const VARIANT& value) { return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE; }

}  // namespace

void CDXConnectionNode::SetSourceServer(const std::shared_ptr<CSourceServerNode>& server) {
  const std::scoped_lock lock(m_lock);
  m_server = server;
}

// Returns true only when the host accepted the value; on false the write items and m_writeTime
// keep the last successful write. Takes m_lock itself, so callers must not hold it.
bool CDXConnectionNode::WriteTarget(const VARIANT& value, WORD quality) {
  if (m_target == nullptr || !IsTargetAttached()) return false;
  // WriteItem takes a non-const pointer, so it gets a copy, which VariantClear frees whether or
  // not the host accepts.
  VARIANT copy;
  VariantInit(&copy);
  VariantCopy(&copy, &value);
  const bool accepted = Host()->WriteItem(m_target.get(), &copy, 0) != FALSE;
  VariantClear(&copy);
  if (!accepted) return false;
  const FILETIME now = Now();
  {
    const std::scoped_lock lock(m_lock);
    m_writeTime = now;
  }
  m_items[kWriteValue].SetValue(value);
  m_items[kWriteTimestamp].SetTime(now);
  m_items[kWriteQuality].SetShort(static_cast<SHORT>(quality));
  return true;
}

// Stores the code and, for a failure with the target connected, stands in for the source value at
// once: the override value wins over the substitute, and with neither the target keeps its last
// value. S_OK is only stored and published.
void CDXConnectionNode::SetSourceError(HRESULT code) {
  m_items[kSourceErrorId].SetLong(code);
  if (FAILED(code) && m_items[kTargetItemConnected].Bool()) {
    if (m_items[kOverridden].Bool()) {
      WriteTarget(m_items[kOverrideValue].Value().Get(), kQualityLocalOverride);
      const std::scoped_lock lock(m_lock);
      m_overrideWritten = true;
      m_substituteWritten = false;
    } else if (m_items[kEnableSubstituteValue].Bool()) {
      WriteTarget(m_items[kSubstituteValue].Value().Get(), kQualityGood);
      const std::scoped_lock lock(m_lock);
      m_overrideWritten = false;
      m_substituteWritten = true;
    }
  }
  UpdateStatusXml();
}

void CDXConnectionNode::SetState(int state) {
  static constexpr const WCHAR* kStates[] = {u"initializing",       u"operational",
                                             u"deactivated",        u"sourceServerNotConnected",
                                             u"subscriptionFailed", u"targetItemNotFound"};
  // States count from 1: 3 gives kStates[2], u"deactivated", while 0 and 7 give u"unknown".
  m_items[kState].SetText(state >= 1 && state <= 6 ? kStates[state - 1] : u"unknown");
  UpdateStatusXml();
}

void CDXConnectionNode::SetActualUpdateRate(DWORD rate) {
  m_items[kActualUpdateRate].SetDWord(rate);
  UpdateStatusXml();
}

// Handles one value from the source. The source's own timestamp is ignored in favour of the local
// clock, and nothing is stored while the source item is disconnected. The override goes before the
// source value, and the substitute is used only for bad quality.
void CDXConnectionNode::OnSourceValue(const VARIANT& value, const FILETIME&, WORD quality) {
  if (!m_items[kSourceItemConnected].Bool()) return;
  const FILETIME now = Now();
  {
    const std::scoped_lock lock(m_lock);
    m_sourceTime = now;
  }
  m_items[kSourceValue].SetValue(value);
  m_items[kSourceTimestamp].SetTime(now);
  m_items[kSourceQuality].SetShort(static_cast<SHORT>(quality));
  const bool bad = IsBad(quality);
  SetSourceError(bad ? OPCDX_E_SOURCE_ITEM_BAD_QUALITY : S_OK);
  const auto flags = [&](bool overrideWritten, bool substituteWritten) {
    const std::scoped_lock lock(m_lock);
    m_overrideWritten = overrideWritten;
    m_substituteWritten = substituteWritten;
  };
  if (!m_items[kTargetItemConnected].Bool()) {
    SetWriteError(OPCDX_E_TARGET_ITEM_DISCONNECTED);
  } else if (m_items[kOverridden].Bool()) {
    WriteTarget(m_items[kOverrideValue].Value().Get(), kQualityLocalOverride);
    const std::scoped_lock lock(m_lock);
    m_overrideWritten = true;
  } else if (!bad) {
    // Uncertain quality is passed on as well: 64 & 0xC0 is 64, so IsBad is false and the target
    // gets the value with quality 64.
    WriteTarget(value, quality);
    flags(false, false);
  } else if (m_items[kEnableSubstituteValue].Bool()) {
    WriteTarget(m_items[kSubstituteValue].Value().Get(), kQualityGood);
    const std::scoped_lock lock(m_lock);
    m_substituteWritten = true;
  }
  UpdateStatusXml();
}

void CDXConnectionNode::Resubscribe() {
  std::shared_ptr<CSourceServerNode> server;
  {
    const std::scoped_lock lock(m_lock);
    // m_server does not keep the server alive; this shared_ptr does so for both calls below, which
    // run without m_lock.
    server = m_server.lock();
  }
  if (server == nullptr) return;
  server->UnsubscribeConnection(shared_from_this());
  server->SubscribeConnection(shared_from_this());
}

// Returns 1 for a write it took and 0 for a tag that is not one of the four, a null tag included.
// Each path reports the same number through WriteComplete exactly once, and a new branch must do
// so too.
int CDXConnectionNode::OnItemWrite(CTag* tag, const VARIANT& value, DWORD transaction) {
  const auto written = [&](Item item) { return tag != nullptr && tag == m_items[item].Tag(); };
  if (written(kTargetItemConnected)) {
    const bool connect = FlagOf(value);
    if (!connect) {
      DetachTarget();
    } else if (!IsTargetAttached()) {
      AttachTarget();
    }
    m_items[kTargetItemConnected].SetBool(connect);
    Host()->WriteComplete(tag, 1, transaction);
    m_items[kWriteErrorId].SetLong(connect ? S_OK : OPCDX_E_TARGET_ITEM_DISCONNECTED);
    UpdateStatusXml();
    return 1;
  }
  if (written(kOverrideValue)) {
    m_items[kOverrideValue].SetValue(value);
    Host()->WriteComplete(tag, 1, transaction);
    UpdateStatusXml();
    return 1;
  }
  for (Item flag : {kSourceItemConnected, kOverridden}) {
    if (!written(flag)) continue;
    // A change resubscribes the source item, so that a fresh value arrives.
    if (FlagOf(value) != m_items[flag].Bool()) {
      // Stored before Resubscribe, because OnSourceValue drops values while kSourceItemConnected
      // is false and picks the override by kOverridden.
      m_items[flag].SetBool(FlagOf(value));
      Resubscribe();
    }
    Host()->WriteComplete(tag, 1, transaction);
    UpdateStatusXml();
    return 1;
  }
  Host()->WriteComplete(tag, 0, transaction);
  return 0;
}

}  // namespace nx::dx

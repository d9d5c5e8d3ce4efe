/*
 * Holds one device model's description as plain state: setters fill fields, getters hand the same
 * values back, and no value is derived from another. Hints and tags go into two separate lists of
 * the same entry type, filled by appending and read by count and index. No lock is taken here, so
 * filling the record on one thread while another reads it needs ordering by the caller.
 */
#include "common/contract/model_info.h"

void CModelInfo::SetName(const WCHAR* name) { m_name = name; }
// The pointer leads into the record's own string, so it must not be kept past the next SetName or
// the end of the record.
const WCHAR* CModelInfo::GetName() const { return m_name; }
// Only the selector changes: the numeric default and the default string ID are separate fields,
// and switching the type neither converts nor clears them.
void CModelInfo::SetIDType(E_IDTYPE type) { m_idType = type; }
CModelInfo::E_IDTYPE CModelInfo::GetIDType() const { return m_idType; }
void CModelInfo::SetNumIDFormat(E_IDFORMAT format) { m_numIDFormat = format; }
CModelInfo::E_IDFORMAT CModelInfo::GetNumIDFormat() const { return m_numIDFormat; }
// The limits and the default ID all start at 0, so until they are set the range covers the single
// ID 0.
void CModelInfo::SetMinID(int id) { m_minID = id; }
int CModelInfo::GetMinID() const { return m_minID; }
void CModelInfo::SetMaxID(int id) { m_maxID = id; }
int CModelInfo::GetMaxID() const { return m_maxID; }
void CModelInfo::SetDefID(int id) { m_defID = id; }
int CModelInfo::GetDefID() const { return m_defID; }
void CModelInfo::SetDefStringID(const WCHAR* id) { m_defStringID = id; }
const WCHAR* CModelInfo::GetDefStringID() const { return m_defStringID; }
void CModelInfo::SetMaxDevices(int count) { m_maxDevices = count; }
int CModelInfo::GetMaxDevices() const { return m_maxDevices; }
void CModelInfo::SetMinAttempts(int attempts) { m_minAttempts = attempts; }
int CModelInfo::GetMinAttempts() const { return m_minAttempts; }
// No setter adjusts its neighbours. From the initial 1, 10 and 3, SetMaxAttempts(2) leaves the
// default at 3, above the new maximum, until SetDefAttempts is called too.
void CModelInfo::SetMaxAttempts(int attempts) { m_maxAttempts = attempts; }
int CModelInfo::GetMaxAttempts() const { return m_maxAttempts; }
void CModelInfo::SetDefAttempts(int attempts) { m_defAttempts = attempts; }
int CModelInfo::GetDefAttempts() const { return m_defAttempts; }
void CModelInfo::SetMinConnectTimeout(int seconds) { m_minConnectTimeout = seconds; }
int CModelInfo::GetMinConnectTimeout() const { return m_minConnectTimeout; }
void CModelInfo::SetMaxConnectTimeout(int seconds) { m_maxConnectTimeout = seconds; }
int CModelInfo::GetMaxConnectTimeout() const { return m_maxConnectTimeout; }
void CModelInfo::SetDefConnectTimeout(int seconds) { m_defConnectTimeout = seconds; }
int CModelInfo::GetDefConnectTimeout() const { return m_defConnectTimeout; }
// The unit changes here: the initial default of 1000 is one second, while the initial connect
// default of 3 is three seconds.
void CModelInfo::SetMinRequestTimeout(int ms) { m_minRequestTimeout = ms; }
int CModelInfo::GetMinRequestTimeout() const { return m_minRequestTimeout; }
void CModelInfo::SetMaxRequestTimeout(int ms) { m_maxRequestTimeout = ms; }
int CModelInfo::GetMaxRequestTimeout() const { return m_maxRequestTimeout; }
void CModelInfo::SetDefRequestTimeout(int ms) { m_defRequestTimeout = ms; }
int CModelInfo::GetDefRequestTimeout() const { return m_defRequestTimeout; }
void CModelInfo::SetMinInterRequestDelayMS(int ms) { m_minInterRequestDelayMS = ms; }
int CModelInfo::GetMinInterRequestDelayMS() const { return m_minInterRequestDelayMS; }
void CModelInfo::SetMaxInterRequestDelayMS(int ms) { m_maxInterRequestDelayMS = ms; }
int CModelInfo::GetMaxInterRequestDelayMS() const { return m_maxInterRequestDelayMS; }
void CModelInfo::SetDefInterRequestDelayMS(int ms) { m_defInterRequestDelayMS = ms; }
int CModelInfo::GetDefInterRequestDelayMS() const { return m_defInterRequestDelayMS; }

UINT CModelInfo::GetNumHints() const { return m_hints.GetCount(); }
// Hands out a reference, not a copy, so it must not outlive the record.
const CHint& CModelInfo::GetHint(UINT index) const { return m_hints.GetAt(index); }
void CModelInfo::AddHint(const WCHAR* text, DATATYPE dataType, bool readWrite) {
  m_hints.Add(text, dataType, readWrite);
}
UINT CModelInfo::GetNumTags() const { return m_tags.GetCount(); }
const CHint& CModelInfo::GetTag(UINT index) const { return m_tags.GetAt(index); }
// Tags are indexed apart from hints: adding one leaves GetNumHints and the hint indexes as they
// were.
void CModelInfo::AddTag(const WCHAR* text, DATATYPE dataType, bool readWrite) { m_tags.Add(text, dataType, readWrite); }

/*
 * Keeps a channel's item persistence settings and describes them in one field table, which the
 * kit's schema uses for records, XML and the summary. The setters pass through TakeChange, which
 * raises the reload flag only for a real change; it stays up until SetReloadPending clears it. The
 * two flags live beside the settings, outside the table, so they are not saved and Copy has to
 * carry them over itself.
 */
#include "drivers/dbsim/sim_common/channel_prop.h"

#include <array>
#include <string>

#include "drivers/dbsim/sim_common/strings.h"
#include "platform/paths/paths.h"

namespace nx::dbsim {
namespace {

using S = PersistenceSettings;
using kit::Absent;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

constexpr const WCHAR* kGroupElement = u"ItemPersistence";

// The data file's summary line only while persistence is enabled.
constexpr std::uint32_t kEnabledShown = 1;

constexpr std::array<kit::Field<S>, 2> kFields{{
    Member(&S::enabled)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Bool, kGroupElement, u"Enabled")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Choice(strings::kPersistenceEnabled, strings::kPersistenceDisabled),
    Member(&S::dataFile)
        .InRecord(RecordKind::Text, 1)
        .InXml(XmlKind::Text, kGroupElement, u"File")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(strings::kPersistenceDataFile)
        .SummaryWhen(kEnabledShown),
}};

// A channel in use reads a record and keeps its values (no field may change in use).
constexpr kit::PropRules kRules{};

}  // namespace

CString DefaultPersistenceFile(std::u16string_view modulePath, const WCHAR* fileName) {
  if (modulePath.empty()) return CString();
  std::u16string_view folder = nx::paths::Folder(modulePath);
  // Folder keeps the trailing slash, and without cutting it the second call would not reach the
  // parent. For /x/drivers/sim.so the steps are /x/drivers/, /x/drivers and /x/, to which
  // projects/ and the file name are added.
  if (!folder.empty()) folder.remove_suffix(1);
  std::u16string path(nx::paths::Folder(folder));
  path += u"projects/";
  path += fileName;
  return CString(path.c_str());
}

PersistenceSchema::PersistenceSchema(const WCHAR* recordName)
    : schema{.fields = kFields, .version = 0, .recordName = recordName, .unreadableNameRewinds = true} {}

// PersistenceSchema must stay the first base, because SchemaProp is handed its schema member. The
// initial settings use the parameter, as m_defaultFile is set only after both bases.
CItemPersistenceProp::CItemPersistenceProp(CTableObj* owner, const WCHAR* recordName, const CString& defaultFile)
    : PersistenceSchema(recordName),
      SchemaProp(owner, schema, kRules, S{.enabled = false, .dataFile = defaultFile}),
      m_defaultFile(defaultFile) {}

bool CItemPersistenceProp::IsEnabled() {
  return Inspect([](const S& s) { return s.enabled; });
}

CString CItemPersistenceProp::GetDataFile() {
  return Inspect([](const S& s) { return s.dataFile; });
}

void CItemPersistenceProp::TakeChange(bool changed) {
  if (!changed) return;
  kit::PropLock lock(*this);
  m_reloadPending = true;
}

void CItemPersistenceProp::SetEnabled(bool enabled) { TakeChange(ChangeMember(&S::enabled, enabled)); }

void CItemPersistenceProp::SetDataFile(const CString& path) { TakeChange(ChangeMember(&S::dataFile, path)); }

bool CItemPersistenceProp::IsNewChannel() {
  kit::PropLock lock(*this);
  return m_newChannel;
}

void CItemPersistenceProp::SetNewChannel(bool newChannel) {
  kit::PropLock lock(*this);
  m_newChannel = newChannel;
}

bool CItemPersistenceProp::IsReloadPending() {
  kit::PropLock lock(*this);
  return m_reloadPending;
}

void CItemPersistenceProp::SetReloadPending(bool pending) {
  kit::PropLock lock(*this);
  m_reloadPending = pending;
}

void CItemPersistenceProp::Copy(const CCustomProp& other) {
  // The const is cast away because the getters take the lock and so are not const. A property of
  // another kind gives null and gets only the base copy.
  auto* typed = dynamic_cast<CItemPersistenceProp*>(const_cast<CCustomProp*>(&other));
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  SchemaProp::Copy(other);
  // Both flags are read before this object's lock is taken. Holding the two locks together could
  // deadlock when two properties copy each other.
  const bool newChannel = typed->IsNewChannel();
  const bool reloadPending = typed->IsReloadPending();
  kit::PropLock lock(*this);
  m_newChannel = newChannel;
  m_reloadPending = reloadPending;
}

bool CItemPersistenceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  // Reports success without reading, so a project load goes on. Unlike a binary record, an XML
  // element needs no reading through to reach the next one.
  if (IsInUse()) return true;
  return SchemaProp::Load(xml, element, prefix);
}

// Starts from this channel's default file; a plain PersistenceSettings would have an empty path.
S CItemPersistenceProp::NewRecord() const { return S{.enabled = false, .dataFile = m_defaultFile}; }

std::uint32_t CItemPersistenceProp::SummaryConditions(const S& settings) const {
  // The bit matches the SummaryWhen condition of the data file's field, so 0 hides that line.
  return settings.enabled ? kEnabledShown : 0;
}

}  // namespace nx::dbsim

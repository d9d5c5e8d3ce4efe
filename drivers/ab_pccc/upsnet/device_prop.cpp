#include "drivers/ab_pccc/upsnet/device_prop.h"

#include <array>

#include "common/contract/device.h"
#include "common/tables/table_obj.h"
#include "drivers/ab_pccc/upsnet/models.h"
#include "drivers/ab_pccc/upsnet/strings.h"
#include "platform/text/compare.h"

namespace nx::upsnet {
namespace {

using S = UpsDeviceSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

// The community in the record: 16 UTF-16 units, little-endian, the text ended by the first 0.
constexpr std::size_t kCommunityUnits = kMaxCommunity + 1;

void ReadCommunity(CFile* file, WORD, S& s) {
  std::array<std::uint8_t, 2 * kCommunityUnits> octets{};
  if (file->Read(octets.data(), static_cast<UINT>(octets.size())) != octets.size()) throw -1;
  s.community.clear();
  for (std::size_t i = 0; i < kCommunityUnits; ++i) {
    const auto unit = static_cast<char16_t>(octets[2 * i] | octets[2 * i + 1] << 8);
    if (unit == 0) break;
    s.community += unit;
  }
}
void WriteCommunity(CFile* file, const S& s) {
  std::array<std::uint8_t, 2 * kCommunityUnits> octets{};
  for (std::size_t i = 0; i < s.community.size() && i < kMaxCommunity; ++i) {
    octets[2 * i] = static_cast<std::uint8_t>(s.community[i] & 0xFF);
    octets[2 * i + 1] = static_cast<std::uint8_t>(s.community[i] >> 8);
  }
  file->Write(octets.data(), static_cast<UINT>(octets.size()));
}
bool SameCommunity(const S& a, const S& b) { return a.community == b.community; }
void CopyCommunity(const S& from, S& to) { to.community = from.community; }

constexpr kit::RecordPart<S> kCommunityPart{ReadCommunity, WriteCommunity, SameCommunity, CopyCommunity};

constexpr kit::Spelling kProtocolSpellings[] = {{kProtocolTcp, {u"TCP"}}, {kProtocolUdp, {u"UDP"}}};

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::port)
        .InRecord(RecordKind::Word, 0)
        .InXml(XmlKind::Number, u"Communications", u"Port")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::protocol)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Choice, u"Communications", u"Protocol")
        .OneOf({kProtocolSpellings, kProtocolUdp})
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::itemsPerMessage)
        .InRecord(RecordKind::Word, 2)
        .InXml(XmlKind::Number, nullptr, u"NumberofItemsPerMessage")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::communityKind).InRecord(RecordKind::Dword, 3),
    Member(&S::community)
        .InPart(&kCommunityPart, 4)
        .InXml(XmlKind::Text, nullptr, u"Community")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::communityLength).InRecord(RecordKind::Dword, 5),
    Member(&S::postErrors)
        .InRecord(RecordKind::Dword, 6)
        .InXml(XmlKind::Bool, nullptr, u"PostErrorMessageForNonExistingTags")
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{kFields, CUpsDeviceProp::kVersion};
constexpr kit::PropRules kRules{.rulesOnSet = true, .rulesOnXmlLoad = true};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

std::int32_t CommunityKindOf(std::u16string_view text) {
  if (text.empty() || nx::text::CompareNoCase(text, kReadWriteName) == 0) return kCommunityReadWrite;
  if (nx::text::CompareNoCase(text, kReadOnlyName) == 0) return kCommunityReadOnly;
  return kCommunityUser;
}

UpsDeviceSettings Agreed(UpsDeviceSettings s) {
  s.communityKind = CommunityKindOf(s.community);
  if (s.communityKind == kCommunityReadWrite) s.community = kReadWriteName;
  if (s.communityKind == kCommunityReadOnly) s.community = kReadOnlyName;
  if (s.community.size() > kMaxCommunity) s.community.resize(kMaxCommunity);
  s.communityLength = static_cast<std::int32_t>(s.community.size());
  return s;
}

CUpsDeviceProp::CUpsDeviceProp(CTableObj* owner, CUpsDeviceProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) {
    Copy(*source);
    m_traps = source->m_traps;
    m_seenModel = source->m_seenModel;
    m_seenId = source->m_seenId;
    m_regenerate = source->m_regenerate;
  }
}

bool CUpsDeviceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  const bool loaded = SchemaProp::Load(xml, element, prefix);
  if (loaded) SeeOwner();
  return loaded;
}

int CUpsDeviceProp::Load(CFile* file) {
  const int loaded = SchemaProp::Load(file);
  if (loaded == 0) return loaded;
  SeeOwner();
  // A record from a stream with no system file behind it (a device pasted or handed over in
  // memory) makes a device whose tags are generated.
  if (file->m_hFile == CFile::hFileNull) {
    kit::PropLock lock(*this);
    m_regenerate = true;
  }
  return loaded;
}

void CUpsDeviceProp::SeeOwner() {
  CTableObj* owner = GetOwner();
  if (owner == nullptr || owner->GetType() != kRecordDevice) return;
  auto* device = static_cast<CDevice*>(owner);
  kit::PropLock lock(*this);
  m_seenModel = device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  m_seenId = device->GetIntId();
}

bool CUpsDeviceProp::NoteDevice(int model, int id, bool referred) {
  kit::PropLock lock(*this);
  if (model != m_seenModel) {
    m_seenModel = model;
    m_regenerate = true;
  }
  if (id != m_seenId && !referred) {
    m_seenId = id;
    m_regenerate = true;
  }
  if (!m_regenerate || referred) return false;
  m_regenerate = false;
  return true;
}

void CUpsDeviceProp::AppendSummaryPart(CString& text, const S& s) {
  CString community;
  if (s.communityKind == kCommunityUser) {
    community = CString(std::u16string(s.community.size(), u'*').c_str());
  } else {
    community = Loaded(s.communityKind == kCommunityReadOnly ? strings::kReadOnlyName : strings::kReadWriteName);
  }
  CString line;
  line.Format(static_cast<const WCHAR*>(Loaded(strings::kSummary)), static_cast<int>(s.port),
              static_cast<const WCHAR*>(Loaded(s.protocol == kProtocolTcp ? strings::kTcp : strings::kUdp)),
              static_cast<const WCHAR*>(community), static_cast<int>(s.itemsPerMessage),
              static_cast<const WCHAR*>(Loaded(s.postErrors != 0 ? strings::kTrue : strings::kFalse)));
  text += line;
}

UpsDeviceSettings DeviceSettingsOf(CCustomProp* prop) {
  auto* own = dynamic_cast<CUpsDeviceProp*>(prop);
  return own != nullptr ? own->Get() : Agreed(UpsDeviceSettings{});
}

}  // namespace nx::upsnet

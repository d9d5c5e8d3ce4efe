/*
 * Keeps a device's query size and its waiting counter picks. The size goes through the schema
 * table, which gives it a place in the record and in XML, a default and limits; the picks live
 * beside it under the property's lock. Replacing the picks raises the pending flag, and taking
 * them empties the list.
 */
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"

#include <algorithm>
#include <array>
#include <utility>

#include "drivers/weather_host_tools/drv_sysmon/batch.h"
#include "drivers/weather_host_tools/drv_sysmon/strings.h"
#include "platform/text/compare.h"

namespace nx::sysmon {
namespace {

using nx::kit::Absent;
using nx::kit::Member;
using nx::kit::RecordKind;
using nx::kit::XmlKind;

constexpr std::array kFields{
    Member(&SysMonSettings::querySize)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, u"Settings", u"QuerySize")
        .WhenAbsent(Absent::Default, Absent::Default)
        .Clamped(1, kMaxQuerySize),
};

constexpr WORD kRecordVersion = 1;
constexpr nx::kit::Schema<SysMonSettings> kSchema{kFields, kRecordVersion};

// Both the sort order and the check for duplicates rest on this comparison; with different rules
// in the two places a path could get in twice.
int ComparePaths(const CString& a, const CString& b) {
  return nx::text::CompareNoCase(static_cast<const WCHAR*>(a), static_cast<const WCHAR*>(b));
}

}  // namespace

bool ImportItems::Add(const ImportItem& item) {
  const auto at =
      std::lower_bound(m_items.begin(), m_items.end(), item.path,
                       [](const ImportItem& a, const CString& path) { return ComparePaths(a.path, path) < 0; });
  if (at != m_items.end() && ComparePaths(at->path, item.path) == 0) return false;
  m_items.insert(at, item);
  return true;
}

bool ImportItems::Contains(const CString& path) const {
  return std::any_of(m_items.begin(), m_items.end(),
                     [&](const ImportItem& a) { return ComparePaths(a.path, path) == 0; });
}

void ImportItems::RemoveAt(std::size_t index) {
  if (index < m_items.size()) m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

CSysMonDeviceProp::CSysMonDeviceProp(CTableObj* device, CSysMonDeviceProp* source)
    : SchemaProp(device, kSchema, nx::kit::PropRules{.inUse = nx::kit::InUse::Ignore}, SysMonSettings{}) {
  if (source != nullptr) Copy(*source);
}

void CSysMonDeviceProp::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  // The lock takes a non-const object, hence the cast. A property of another type gives null here
  // and leaves the picks alone.
  auto* source = const_cast<CSysMonDeviceProp*>(dynamic_cast<const CSysMonDeviceProp*>(&other));
  if (source == nullptr || source == this) return;
  // The picks pass through a local, so this code holds the two locks one after the other, and two
  // properties copying each other do not deadlock here.
  ImportItems items;
  {
    nx::kit::PropLock lock(*source);
    items = source->m_items;
  }
  {
    nx::kit::PropLock lock(*this);
    m_items = std::move(items);
  }
  m_generationPending.store(source->m_generationPending.load());
}

void CSysMonDeviceProp::SetQuerySize(int size) {
  SysMonSettings settings = Get();
  // Clamped while still signed: -5 becomes 1, while casting first would turn it into a huge number
  // and so into the maximum.
  settings.querySize = static_cast<std::uint32_t>(std::clamp(size, 1, kMaxQuerySize));
  Set(settings);
}

void CSysMonDeviceProp::ReplaceImportItems(const ImportItems& items) {
  {
    nx::kit::PropLock lock(*this);
    m_items = items;
  }
  // Raised after the picks are stored, so a thread that sees the flag finds them. An empty list
  // leaves the flag as it was.
  if (!items.Empty()) m_generationPending.store(true);
}

ImportItems CSysMonDeviceProp::TakeImportItems() {
  nx::kit::PropLock lock(*this);
  // Swapped under one lock, so no pick is handed out twice. The pending flag is left to the
  // caller.
  return std::exchange(m_items, ImportItems());
}

std::size_t CSysMonDeviceProp::ImportItemCount() {
  nx::kit::PropLock lock(*this);
  return m_items.Count();
}

void CSysMonDeviceProp::AppendSummaryPart(CString& text, const SysMonSettings& settings) {
  CString line;
  line.LoadString(strings::kSummaryTagCount);
  CString formatted;
  formatted.Format(line, static_cast<int>(ImportItemCount()));
  text += formatted;
  line.LoadString(strings::kSummaryQuerySize);
  formatted.Format(line, static_cast<int>(settings.querySize));
  text += formatted;
}

}  // namespace nx::sysmon

/*
 * Keeps a count and a unit index and works out milliseconds on demand. One table, indexed by the
 * resolution, serves both the conversion and the XML names. Set tests a pair before storing it,
 * while the Load methods store the numbers as read, so a pair that cannot be converted shows up as
 * 0 milliseconds.
 */
#include "server/model/tags/rate.h"

#include <array>
#include <cstdint>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/text/compare.h"

namespace {

using nx::tables::records::Read;
using nx::tables::records::Write;

struct ResolutionInfo {
  const WCHAR* name;
  DWORD milliseconds;
};

// The order must follow CRate::Resolution, because the enum value is the index here and is also
// what binary records store.
constexpr std::array<ResolutionInfo, 5> kResolutions{{
    {u"milliseconds", 1},
    {u"seconds", 1000},
    {u"minutes", 60000},
    {u"hours", 3600000},
    {u"days", 86400000},
}};

constexpr std::uint16_t kRecordVersion = 1;

}  // namespace

bool CRate::Get(DWORD* rate, DWORD* resolution) const {
  *rate = m_rate;
  *resolution = m_resolution;
  return true;
}

bool CRate::Set(DWORD rate, DWORD resolution) {
  // ToMilliseconds returns 0 both for a zero rate and for a failure, so zero rates are let through
  // first. 49 days (4233600000 ms) are accepted; 50 days (4320000000 ms) exceed 32 bits and are
  // refused.
  if (rate != 0 && resolution != kMilliseconds && ToMilliseconds(rate, resolution) == 0) return false;
  m_rate = rate;
  m_resolution = resolution;
  return true;
}

DWORD CRate::ToMilliseconds(DWORD rate, DWORD resolution) {
  if (resolution >= kResolutions.size()) return 0;
  // Multiplied in 64 bits so that the overflow can be seen; in 32 bits 50 days would wrap to
  // 25032704.
  const std::uint64_t ms = std::uint64_t{rate} * kResolutions[resolution].milliseconds;
  return ms > 0xFFFFFFFFu ? 0 : static_cast<DWORD>(ms);
}

bool CRate::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  DWORD rate = 0;
  CString name;
  // Both elements are read into locals first, so a missing one leaves the object unchanged.
  if (xml->ReadElement(element, prefix, u"Rate", true, rate) == nullptr ||
      xml->ReadElement(element, prefix, u"Resolution", true, name) == nullptr) {
    return false;
  }
  m_rate = rate;
  m_resolution = kSeconds;
  for (DWORD i = 0; i < kResolutions.size(); ++i) {
    if (name.CompareNoCase(kResolutions[i].name) == 0) m_resolution = i;
  }
  return true;
}

bool CRate::Load(CFile* file) {
  // Must be read, though its value is not used, to bring the file to the rate.
  Read<std::uint16_t>(file);  // version
  m_rate = Read<std::uint32_t>(file);
  m_resolution = Read<std::uint32_t>(file);
  return true;
}

bool CRate::Save(CXmlFile* xml, void* element, const WCHAR* prefix) const {
  const WCHAR* name = m_resolution < kResolutions.size() ? kResolutions[m_resolution].name : u"";
  return xml->WriteElement(element, prefix, u"Rate", true, m_rate) != nullptr &&
         xml->WriteElement(element, prefix, u"Resolution", true, name) != nullptr;
}

bool CRate::Save(CFile* file) const {
  Write<std::uint16_t>(file, kRecordVersion);
  Write<std::uint32_t>(file, m_rate);
  Write<std::uint32_t>(file, m_resolution);
  return true;
}

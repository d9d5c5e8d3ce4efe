/*
 * Describes how the three channel settings are stored in the record and in XML, and turns them
 * into a summary line and into the values the driver works with. The schema tables are handed to
 * the SchemaProp base, which holds the settings; ChannelSettingsOf reads them back from a server
 * object.
 */
#include "drivers/siemens/drv_s7_mpi/channel_prop.h"

#include <array>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/siemens/drv_s7_mpi/strings.h"

namespace nx::s7mpi {
namespace {

namespace s7 = protocols::s7;
using S = MpiChannelSettings;
using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;

// The position is the index kept in `highestIndex`, so this order must match the numbers in the
// spellings below.
constexpr std::array kHighest{s7::MpiHighestStation::Hsa15, s7::MpiHighestStation::Hsa31, s7::MpiHighestStation::Hsa63,
                              s7::MpiHighestStation::Hsa126};
// The XML keeps the station number; a number that is none of them is taken as the index.
constexpr kit::Spelling kHighestSpellings[] = {
    {0, {u"15", u"0"}}, {1, {u"31", u"1"}}, {2, {u"63", u"2"}}, {3, {u"126", u"3"}}};

constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::onlyMaster)
        .InRecord(RecordKind::Byte, 0)
        .InXml(XmlKind::Number, nullptr, u"OnlyMasterActive")
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::highestIndex)
        .InRecord(RecordKind::Dword, 1)
        .InXml(XmlKind::Choice, nullptr, u"HighestStationAddress")
        .OneOf({kHighestSpellings, 0})
        .WhenAbsent(Absent::Default, Absent::Default),
    Member(&S::localStation)
        .InRecord(RecordKind::Dword, 2)
        .InXml(XmlKind::Number, nullptr, u"LocalStationAddress")
        .Clamped(0, kMaxStation)
        .WhenAbsent(Absent::Default, Absent::Default),
});

constexpr kit::Schema<S> kSchema{kFields, CMpiChannelProp::kVersion};
constexpr kit::PropRules kRules{};

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// The sign is tested before the cast, as a negative index would become a huge unsigned one. Index
// 2 gives 63, index 7 gives 15.
s7::MpiHighestStation HighestStation(std::int32_t index) {
  return index >= 0 && index < static_cast<std::int32_t>(kHighest.size()) ? kHighest[static_cast<std::size_t>(index)]
                                                                          : s7::MpiHighestStation::Hsa15;
}

// The base starts from the default settings, which stay in place when there is no source.
CMpiChannelProp::CMpiChannelProp(CTableObj* owner, CMpiChannelProp* source) : SchemaProp(owner, kSchema, kRules, S{}) {
  if (source != nullptr) Copy(*source);
}

void CMpiChannelProp::AppendSummaryPart(CString& text, const S& s) {
  CString line;
  const CString highest(kit::DecimalText(static_cast<std::uint64_t>(HighestStation(s.highestIndex))).c_str());
  // Format takes variable arguments, so the strings go in as plain pointers; the loaded text is a
  // temporary that lives until the call ends.
  line.Format(static_cast<const WCHAR*>(
                  Loaded(s.onlyMaster != 0 ? strings::kOnlyMasterSummary : strings::kNotOnlyMasterSummary)),
              static_cast<int>(s.localStation), static_cast<const WCHAR*>(highest));
  text += line;
}

MpiChannelSettings ChannelSettingsOf(CCustomProp* prop) {
  // The cast gives null for a null pointer as well as for another class's object, so both end in
  // the defaults.
  auto* own = dynamic_cast<CMpiChannelProp*>(prop);
  return own != nullptr ? own->Get() : MpiChannelSettings{};
}

}  // namespace nx::s7mpi

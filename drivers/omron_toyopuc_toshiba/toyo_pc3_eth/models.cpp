#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_id.h"
#include "platform/mfc/cstring.h"

namespace nx::toyopuc::eth {
namespace {

constexpr DATATYPE kWordTypes[] = {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD};
constexpr DATATYPE kLongTypes[] = {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_LBCD};
constexpr const WCHAR* kPrefix = u"{P1-P3}-";

// The hints of one range of one area: its name, the program prefix and braces it is shown with
// (or none), and whether it has "#" forms.
class RangeHints {
 public:
  RangeHints(CModelInfo& info, std::u16string_view name, bool prefixed, bool multiPoint)
      : m_info(info),
        m_name(name),
        m_prefix(prefixed ? kPrefix : u""),
        m_open(prefixed ? u"{" : u""),
        m_close(prefixed ? u"}" : u""),
        m_secondHash(prefixed ? u"" : u"#"),
        m_multiPoint(multiPoint) {}

  // first-last of the type: plain and "#", then the array form.
  void Values(DATATYPE type, std::uint32_t first, std::uint32_t last, bool arrays = true) {
    Add(type, u"%s%s%s%04X-%s%04X%s %s", first, last);
    if (m_multiPoint) AddMultiPoint(type, u"#%s%s%s%04X-%s%s%04X%s %s", first, last);
    if (arrays) Add(type, u"%s%s%s%04X[r][c]-%s%04X[r][c]%s %s", first, last);
  }
  // The high and the low byte of each word.
  void Bytes(std::uint32_t first, std::uint32_t last) {
    for (const WCHAR half : {u'H', u'L'}) {
      AddByte(u"%s%s%s%04X%c-%s%04X%c%s %s", half, first, last);
      if (m_multiPoint) AddMultiPointByte(half, first, last);
    }
  }
  // The bits of each word, as Booleans.
  void WordBits(std::uint32_t first, std::uint32_t last) {
    Add(DATATYPE_BOOLEAN, u"%s%s%s%04X.0-%s%04X.F%s %s", first, last);
  }

 private:
  void Put(const CString& text, DATATYPE type) { m_info.AddHint(text, type, true); }
  void Add(DATATYPE type, const WCHAR* format, std::uint32_t first, std::uint32_t last) {
    CString text;
    text.Format(format, m_prefix, m_open, m_name.c_str(), first, m_name.c_str(), last, m_close, GetDataTypeName(type));
    Put(text, type);
  }
  void AddMultiPoint(DATATYPE type, const WCHAR* format, std::uint32_t first, std::uint32_t last) {
    CString text;
    text.Format(format, m_prefix, m_open, m_name.c_str(), first, m_secondHash, m_name.c_str(), last, m_close,
                GetDataTypeName(type));
    Put(text, type);
  }
  void AddByte(const WCHAR* format, WCHAR half, std::uint32_t first, std::uint32_t last) {
    CString text;
    text.Format(format, m_prefix, m_open, m_name.c_str(), first, half, m_name.c_str(), last, half, m_close,
                GetDataTypeName(DATATYPE_BYTE));
    Put(text, DATATYPE_BYTE);
  }
  void AddMultiPointByte(WCHAR half, std::uint32_t first, std::uint32_t last) {
    CString text;
    text.Format(u"#%s%s%s%04X%c-%s%s%04X%c%s %s", m_prefix, m_open, m_name.c_str(), first, half, m_secondHash,
                m_name.c_str(), last, half, m_close, GetDataTypeName(DATATYPE_BYTE));
    Put(text, DATATYPE_BYTE);
  }

  CModelInfo& m_info;
  const std::u16string m_name;
  const WCHAR* m_prefix;
  const WCHAR* m_open;
  const WCHAR* m_close;
  const WCHAR* m_secondHash;
  const bool m_multiPoint;
};

// A bit area's range of bits min to max: Booleans by bit, the other types by word.
void BitRange(RangeHints& hints, std::uint32_t min, std::uint32_t max) {
  hints.Values(DATATYPE_BOOLEAN, min, max);
  hints.Bytes(min / 16, max / 16);
  for (const DATATYPE type : kWordTypes) hints.Values(type, min / 16, max / 16);
  for (const DATATYPE type : kLongTypes) hints.Values(type, min / 16, max / 16 - 1);
}

// A word area's (or bank's) range of words first to last.
void WordRange(RangeHints& hints, std::uint32_t first, std::uint32_t last) {
  hints.Bytes(first, last);
  for (const DATATYPE type : kWordTypes) {
    hints.Values(type, first, last);
    if (type == DATATYPE_WORD) hints.WordBits(first, last);
  }
  for (const DATATYPE type : kLongTypes) hints.Values(type, first, last - 1);
}

void AreaHints(CModelInfo& info, const Area& area, Model model) {
  RangeHints hints(info, area.name, HasPrograms(model) && area.fixedProgram == 0, true);
  const auto range = area.kind == AreaKind::Bit ? BitRange : WordRange;
  range(hints, 0, area.max);
  if (model == Model::Pc10g && area.extension) range(hints, area.extension->min, area.extension->max);
}

}  // namespace

void FillModelInfo(Model model, CModelInfo& info) {
  const std::u16string name(ModelName(model));
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  const std::u16string id(kDefaultDeviceId);
  info.SetDefStringID(id.c_str());
  info.SetDefRequestTimeout(kDefaultRequestTimeoutMs);
  for (const Area& area : Areas()) {
    if (area.On(model)) AreaHints(info, area, model);
  }
  if (model == Model::Pc10g) {
    for (const Bank& bank : Banks()) {
      RangeHints hints(info, bank.name, false, false);
      WordRange(hints, bank.first, bank.last);
    }
  }
  for (const StatisticName& statistic : kStatisticNames) {
    const std::u16string text(statistic.name);
    info.AddTag(text.c_str(), DATATYPE_LONG, true);
  }
}

}  // namespace nx::toyopuc::eth

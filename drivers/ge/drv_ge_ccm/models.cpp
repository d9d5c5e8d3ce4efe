/*
 * Keeps the table of controllers and turns one entry into the information the server gets for a
 * model. A model's index is its position in the table, and it ties together the name lookup, the
 * limits and the special handling of Series Six. CcmModelIndex gives the index for a name, and
 * FillCcmModelInfo checks it before AddCcmHints reads the limits with it unchecked.
 */
#include "drivers/ge/drv_ge_ccm/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/ge/common/addressing/hints.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::ge::ccm {
namespace {

// The order matters: kCcmSeriesSix (10) and kCcmSeriesFive (11) are positions in this list, so an
// entry inserted before them would shift both. Each set of limits is indexed by CcmMemory, thus R,
// I, Q, then the string form of R.
constexpr CcmModel kModels[] = {
    {u"9030 - 311", {512, 512, 512, 512}},         {u"9030 - 313", {1024, 512, 512, 1024}},
    {u"9030 - 331", {2048, 512, 512, 2048}},       {u"9030 - 341", {9999, 512, 512, 9999}},
    {u"9070 - 731", {16384, 512, 512, 16384}},     {u"9070 - 732", {16384, 512, 512, 16384}},
    {u"9070 - 771", {16384, 2048, 2048, 16384}},   {u"9070 - 772", {16384, 2048, 2048, 16384}},
    {u"9070 - 781", {16384, 12288, 12288, 16384}}, {u"9070 - 782", {16384, 12288, 12288, 16384}},
    {u"Series Six", {16384, 12288, 12288, 16384}}, {u"Series Five", {16384, 1024, 1024, 16384}},
};

constexpr std::u16string_view kSpaced = u" - ";

void AddCcmHints(CModelInfo& info, int index) {
  const CcmModel& model = kModels[static_cast<std::size_t>(index)];
  const bool seriesSix = index == kCcmSeriesSix;
  AddGeWordHints(info, {.letters = u"R", .last = model.limits[kCcmR], .separator = kSpaced});
  constexpr std::u16string_view kDiscrete[] = {u"I", u"Q"};
  for (const int memory : {kCcmI, kCcmQ}) {
    const int limit = model.limits[static_cast<std::size_t>(memory)];
    // On Series Six this hint ends at 1024, because 1025 to 12288 get a hint of their own below.
    const int last = seriesSix ? static_cast<int>(kCcmGroupLimit) : limit;
    AddGeDiscreteHints(info, {.letters = kDiscrete[memory - kCcmI], .last = last, .separator = kSpaced}, true);
  }
  if (!seriesSix) return;
  const int wordRangeStart = static_cast<int>(kCcmGroupLimit) + 1;
  for (const int memory : {kCcmI, kCcmQ}) {
    const int limit = model.limits[static_cast<std::size_t>(memory)];
    AddGeDiscreteHints(
        info, {.letters = kDiscrete[memory - kCcmI], .first = wordRangeStart, .last = limit, .separator = kSpaced},
        true, false);
  }
  for (const WCHAR* form : {u"I0+1 - IF+%d %s", u"I0-1 - IF-%d %s", u"Q0+1 - QF+%d %s", u"Q0-1 - QF-%d %s"}) {
    CString text;
    text.Format(form, static_cast<int>(kCcmGroupLimit), DataTypeName(DATATYPE_BOOLEAN));
    info.AddHint(text, DATATYPE_BOOLEAN, true);
  }
}

}  // namespace

std::span<const CcmModel> CcmModels() { return kModels; }

int CcmModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < std::size(kModels); ++i) {
    if (kit::UpperAscii(kModels[i].name) == upper) return static_cast<int>(i);
  }
  return -1;
}

bool FillCcmModelInfo(int index, CModelInfo& info) {
  if (index < 0 || static_cast<std::size_t>(index) >= std::size(kModels)) return false;
  // A string_view need not end in a null character, so the name is copied into a string for c_str.
  const std::u16string name(kModels[static_cast<std::size_t>(index)].name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(kCcmLowestTarget);
  info.SetMaxID(kCcmHighestTarget);
  info.SetDefID(kCcmLowestTarget);
  info.SetMaxDevices(kCcmHighestTarget);
  AddCcmHints(info, index);
  return true;
}

}  // namespace nx::ge::ccm

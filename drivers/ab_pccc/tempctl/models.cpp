/*
 * Looks models up by name and fills the server's record for each. The index into kModelNames ties
 * this together: it selects the name, picks the bit tested in each parameter's model set and so
 * decides which address hints the record gets.
 */
#include "drivers/ab_pccc/tempctl/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/ab_pccc/tempctl/parameters.h"
#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring.h"

namespace nx::tempctl {
namespace {

constexpr std::array<std::u16string_view, 3> kOldModelNames{u"A-B Bulletin 900-TC8", u"A-B Bulletin 900-TC16",
                                                            u"A-B Bulletin 900-TC32"};

constexpr int kDefaultDeviceId = 1;
constexpr int kDefaultAttempts = 3;
constexpr int kMinRequestTimeoutMs = 200;
constexpr int kDefaultRequestTimeoutMs = 1000;

std::u16string Text(std::u16string_view view) { return std::u16string(view); }

void AddHints(int model, CModelInfo& info) {
  for (const Parameter& parameter : Parameters()) {
    if (!HasModel(parameter.models, model)) continue;
    // Format's %s needs a terminated string, which a string view does not promise, hence the copy.
    const std::u16string type = Text(parameter.variableType);
    CString hint;
    hint.Format(u"%s:%04X  %s", type.c_str(), static_cast<unsigned>(parameter.address),
                DataTypeName(parameter.defaultType));
    info.AddHint(hint, parameter.defaultType, parameter.writable);
    // The status word can also be addressed bit by bit, so it gets a second hint that spans /0 to
    // /31.
    if (parameter.variableType == kStatusType && parameter.address == kStatusAddress) {
      CString bits;
      bits.Format(u"%s:%04X/%d - %s:%04X/%d  %s", type.c_str(), static_cast<unsigned>(parameter.address), 0,
                  type.c_str(), static_cast<unsigned>(parameter.address), kStatusBits - 1,
                  DataTypeName(DATATYPE_BOOLEAN));
      info.AddHint(bits, DATATYPE_BOOLEAN, false);
    }
  }
}

}  // namespace

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

// The old names must stay in the order of the first three entries of kModelNames: the second, for
// TC16, becomes 900-TC16. Unlike ModelIndex, the comparison heeds case. A name not in the list
// comes back as the caller's own view, valid only as long as the caller's text.
std::u16string_view NewModelName(std::u16string_view name) {
  for (std::size_t i = 0; i < kOldModelNames.size(); ++i) {
    if (name == kOldModelNames[i]) return kModelNames[i];
  }
  return name;
}

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  const std::u16string name = Text(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetNumIDFormat(CModelInfo::IDFORMAT_DECIMAL);
  info.SetMinID(0);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(kDefaultDeviceId);
  info.SetMaxDevices(kMaxDevicesPerChannel);
  info.SetDefAttempts(kDefaultAttempts);
  info.SetMinRequestTimeout(kMinRequestTimeoutMs);
  info.SetDefRequestTimeout(kDefaultRequestTimeoutMs);
  AddHints(index, info);
  return true;
}

}  // namespace nx::tempctl

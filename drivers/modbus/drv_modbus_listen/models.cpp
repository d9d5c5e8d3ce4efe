#include "drivers/modbus/drv_modbus_listen/models.h"

#include <string_view>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/modbus/common/model_hints.h"
#include "platform/text/compare.h"

namespace nx::modbus_listen {
namespace {

using namespace nx::modbus_hints;

constexpr int kMinId = 1;
constexpr int kMaxId = 255;

void AddStringHints(HintWriter& hints, WCHAR area) {
  const WCHAR* text = DataTypeName(DATATYPE_STRING);
  hints.Add(DATATYPE_STRING, true, u"%c00001.2H-%c%05d.240H %s", area, area, kLastAddress, text);
  hints.Add(DATATYPE_STRING, true, u"%c00001.2L-%c%05d.240L %s", area, area, kLastAddress, text);
}

void AddWideRangeHints(HintWriter& hints, WCHAR area) {
  hints.Add(DATATYPE_LONG, true, u"%c%05d-%c%05d %s %s", area, 5001, area, 5999, DataTypeName(DATATYPE_LONG),
            u"(Daniels/Enron 32-bit long range)");
  hints.Add(DATATYPE_FLOAT, true, u"%c%05d-%c%05d %s %s", area, 7001, area, 7999, DataTypeName(DATATYPE_FLOAT),
            u"(Daniels/Enron 32-bit single-precision float range)");
  hints.Add(DATATYPE_BOOLEAN, true, u"%c%05d.0-%c%05d.31 %s", area, 5001, area, 5999, DataTypeName(DATATYPE_BOOLEAN));
}

}  // namespace

std::optional<Model> FindModel(const WCHAR* name) {
  if (name == nullptr) return std::nullopt;
  for (int i = 0; i < kModelCount; ++i) {
    if (nx::text::CompareNoCase(name, kModelNames[i]) == 0) return static_cast<Model>(i);
  }
  return std::nullopt;
}

std::optional<Model> ModelAt(int index) {
  if (index < 0 || index >= kModelCount) return std::nullopt;
  return static_cast<Model>(index);
}

void FillModelInfo(Model model, CModelInfo& info) {
  info.SetName(kModelNames[static_cast<int>(model)]);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetNumIDFormat(CModelInfo::IDFORMAT_DECIMAL);
  info.SetMinID(kMinId);
  info.SetMaxID(kMaxId);
  info.SetDefID(kMinId);
  info.SetMaxDevices(kMaxId);
  HintWriter hints(info);
  AddCoilHints(hints, u'0', false);
  AddCoilHints(hints, u'1', false);
  for (const WCHAR area : {u'3', u'4'}) {
    AddRegisterBitHints(hints, area);
    for (const DATATYPE type : kRegisterTypes) AddRegisterHints(hints, area, type);
    AddRegisterHints(hints, area, DATATYPE_DOUBLE);
  }
  AddStringHints(hints, u'4');
  if (model == Model::DanielsEnron) AddWideRangeHints(hints, u'4');
}

bool IsDeviceIdValid(const WCHAR* id) {
  return id != nullptr &&
         nx::kit::ParseStation(id, static_cast<std::uint32_t>(kMinId), static_cast<std::uint32_t>(kMaxId)).has_value();
}

}  // namespace nx::modbus_listen

/*
 * Keeps the driver's model table and turns names, indexes and ID text into checked values, with an
 * empty optional for input that fits nothing. The enum value of a model is its position in the
 * name table, so lookups by name and by index agree. Filling a model record sets the ID limits
 * first and then adds address hints by model: Flow Automation stops after one Float hint, while
 * the other two share the coil and input register hints and part at the holding registers.
 */
#include "drivers/modbus/drv_modbus_ascii/models.h"

#include <array>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/modbus/common/model_hints.h"
#include "platform/text/compare.h"

namespace nx::modbus_ascii {
namespace {

using namespace nx::modbus_hints;

constexpr std::array<const WCHAR*, kModelCount> kNames = {u"Modbus Ascii", u"Flow Computers", u"Flow Automation"};
// IDs start at 1, so 247 devices use up each ID once.
constexpr int kMaxDevices = kMaxDeviceId;
constexpr DATATYPE kWideTypes[] = {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_LBCD};

bool IsWide(DATATYPE type) {
  for (const DATATYPE wide : kWideTypes) {
    if (wide == type) return true;
  }
  return false;
}

// One hint per byte order, each spanning lengths 2 to 240. For area 4 and order H the text begins
// "400001.2H".
void AddStringHints(HintWriter& hints, WCHAR area) {
  const WCHAR* name = DataTypeName(DATATYPE_STRING);
  for (const WCHAR order : {u'H', u'L'}) {
    hints.Add(DATATYPE_STRING, true, u"%c%05d.2%c-%c%05d.2%c...%c%05d.240%c-%c%05d.240%c %s", area, 1, order, area,
              kLastAddress, order, area, 1, order, area, kLastAddress, order, name);
  }
}

void AddFlowComputersHoldingHints(HintWriter& hints, WCHAR area) {
  for (const DATATYPE type : kRegisterTypes) {
    const WCHAR* name = DataTypeName(type);
    // Wide types are hinted only in the two ranges that hold one 32-bit value per register, and
    // they get no array hints.
    if (IsWide(type)) {
      hints.Add(type, true, u"%c05000-%c06799, %c07000-%c07799 %s", area, area, area, area, name);
      continue;
    }
    // The offset pulls the end of each range back for larger values. Integer division makes it 0
    // for a 2-byte type, so the first range ends at 4999.
    const int lastOffset = GetDataTypeSize(type) / 4;
    hints.Add(type, true, u"%c00001-%c%.5d, %c06800-%c%.5d, %c07800-%c%d %s", area, area, 4999 - lastOffset, area, area,
              6999 - lastOffset, area, area, 65535 - lastOffset, name);
    // Arrays get one hint per range, because a single span would run across the 32-bit registers
    // at 5000-6799 and 7000-7799.
    hints.Add(type, true, u"%c%d-%c%d [r][c] %s", area, 1, area, 4999, name);
    hints.Add(type, true, u"%c%d-%c%d [r][c] %s", area, 6800, area, 6999, name);
    hints.Add(type, true, u"%c%d-%c%d [r][c] %s", area, 7800, area, 65535, name);
  }
}

void AddRegisterTypeHints(HintWriter& hints, WCHAR area, bool withDouble) {
  for (const DATATYPE type : kRegisterTypes) AddRegisterHints(hints, area, type);
  if (withDouble) AddRegisterHints(hints, area, DATATYPE_DOUBLE);
}

}  // namespace

// The index is not checked, so the model must be one of the enum's values; ModelAt and FindModel
// return no others.
const WCHAR* ModelName(Model model) { return kNames[static_cast<std::size_t>(model)]; }

std::optional<Model> FindModel(const WCHAR* name) {
  if (name == nullptr) return std::nullopt;
  for (int i = 0; i < kModelCount; ++i) {
    if (nx::text::CompareNoCase(name, kNames[static_cast<std::size_t>(i)]) == 0) return static_cast<Model>(i);
  }
  return std::nullopt;
}

std::optional<Model> ModelAt(int index) {
  if (index < 0 || index >= kModelCount) return std::nullopt;
  return static_cast<Model>(index);
}

std::optional<int> ParseDeviceId(const WCHAR* text) {
  if (text == nullptr) return std::nullopt;
  const auto id = nx::kit::ParseStation(text, kMinDeviceId, kMaxDeviceId);
  if (!id) return std::nullopt;
  return static_cast<int>(*id);
}

void FillModelInfo(Model model, CModelInfo& info) {
  info.SetName(ModelName(model));
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetNumIDFormat(CModelInfo::IDFORMAT_DECIMAL);
  info.SetMinID(kMinDeviceId);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(kMinDeviceId);
  info.SetMaxDevices(kMaxDevices);
  HintWriter hints(info);
  if (model == Model::FlowAutomation) {
    hints.Add(DATATYPE_FLOAT, true, u"%c00001-%c65535 %s", u'4', u'4', DataTypeName(DATATYPE_FLOAT));
    return;
  }
  const bool modbus = model == Model::ModbusAscii;
  AddCoilHints(hints, u'0', modbus);
  AddCoilHints(hints, u'1', modbus);
  if (modbus) AddRegisterBitHints(hints, u'3');
  AddRegisterTypeHints(hints, u'3', modbus);
  if (!modbus) {
    AddFlowComputersHoldingHints(hints, u'4');
    return;
  }
  AddRegisterBitHints(hints, u'4');
  AddRegisterTypeHints(hints, u'4', true);
  AddStringHints(hints, u'4');
}

}  // namespace nx::modbus_ascii

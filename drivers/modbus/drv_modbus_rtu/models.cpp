/*
 * Describes the device models to the server and converts between a model, its index and its name.
 * FillModelInfo is the main entry: it writes the ID, device and delay limits into the record, then
 * picks one family of hint builders for the model. The builders send each hint through a
 * HintWriter, either formatted from an area digit and data type or taken from a fixed table. The
 * lookups share one name table indexed by the Model value, and there is no mutable state.
 */
#include "drivers/modbus/drv_modbus_rtu/models.h"

#include <array>
#include <string_view>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/modbus/common/model_hints.h"
#include "platform/mfc/cstring.h"
#include "platform/text/compare.h"

namespace nx::modbus_rtu {
namespace {

using namespace nx::modbus_hints;

// Indexed by the numeric value of Model, so the order must match the enum. A new model needs a
// name here and a larger kModelCount; a count raised without a name would leave a null pointer
// that FindModel then compares.
constexpr std::array<const WCHAR*, kModelCount> kNames = {
    u"Modbus", u"Elliott", u"Magnetek", u"Omni", u"Daniel S500", u"Dynamic Fluid Meter",
};

// Limits the number of devices, not their IDs: IDs 0 to 255 are 256 different values, bounded
// separately by kMaxDeviceId.
constexpr int kMaxDevices = 255;
constexpr int kMaxInterRequestDelayMs = 30000;

void AddModelCoilHints(HintWriter& hints, Model model) {
  AddCoilHints(hints, u'0', model == Model::Modbus);
  // Magnetek gets hints for coil area 0 only.
  if (model != Model::Magnetek) AddCoilHints(hints, u'1', model == Model::Modbus);
}

// Four-byte types are offered in different address ranges from the other types, while the three
// array hints apply to both. The area digit is printed straight before the number, so area 4 gives
// "45000-46799, 47000-47799" for a four-byte type. Each %c takes its own area argument; the
// arguments must follow the format exactly.
void AddElliottHoldingHints(HintWriter& hints, WCHAR area, DATATYPE type) {
  const WCHAR* name = DataTypeName(type);
  if (GetDataTypeSize(type) == 4) {
    hints.Add(type, false, u"%c5000-%c6799, %c7000-%c7799 %s", area, area, area, area, name);
  } else {
    hints.Add(type, false, u"%c00001-%c%05d, %c6800-%c%d, %c7800-%c%d %s", area, area, 4999, area, area, 6999, area,
              area, LastAddressFor(type), name);
  }
  hints.Add(type, false, u"%c%d-%c%d [r][c] %s", area, 1, area, 5000, name);
  hints.Add(type, false, u"%c%d-%c%d [r][c] %s", area, 6800, area, 7000, name);
  hints.Add(type, false, u"%c%d-%c%d [r][c] %s", area, 7800, area, kLastAddress, name);
}

void AddDecimalRegisterHints(HintWriter& hints, WCHAR area, Model model) {
  AddRegisterBitHints(hints, area);
  // Only Elliott's area 4 has the special ranges; its area 3 uses the ordinary register hints.
  const bool elliottHolding = model == Model::Elliott && area == u'4';
  for (const DATATYPE type : kRegisterTypes) {
    if (elliottHolding) {
      AddElliottHoldingHints(hints, area, type);
    } else {
      AddRegisterHints(hints, area, type);
    }
  }
  // What follows is for the Modbus model alone: string hints in area 4, and doubles in both areas
  // 3 and 4.
  if (model != Model::Modbus) return;
  if (area == u'4') {
    const WCHAR* text = DataTypeName(DATATYPE_STRING);
    hints.Add(DATATYPE_STRING, false, u"%c00001.2H-%c%05d.240H %s", area, area, kLastAddress, text);
    hints.Add(DATATYPE_STRING, false, u"%c00001.2L-%c%05d.240L %s", area, area, kLastAddress, text);
  }
  AddRegisterHints(hints, area, DATATYPE_DOUBLE);
}

// Magnetek holding registers are written as H, the area digit and a hexadecimal number, so the
// last bit hint ends at H4FFFF.15.
void AddMagnetekHoldingHints(HintWriter& hints) {
  const WCHAR area = u'4';
  hints.Add(DATATYPE_BOOLEAN, false, u"H%c0001.0-H%c%04X.0...H%c0001.15-H%c%04X.15 %s", area, area, 0xFFFF, area, area,
            0xFFFF, DataTypeName(DATATYPE_BOOLEAN));
  for (const DATATYPE type : kRegisterTypes) {
    // The last address shown is one below what LastAddressFor returns: a return of 65535 would be
    // printed as FFFE.
    const int last = LastAddressFor(type) - 1;
    hints.Add(type, false, u"H%c0001-H%c%04X %s", area, area, last, DataTypeName(type));
    hints.Add(type, false, u"H%c0001-H%c%05X [r][c] %s", area, area, last, DataTypeName(type));
  }
}

// Serves Modbus, Elliott and Magnetek. Magnetek skips area 3 and takes the hexadecimal form for
// area 4 in place of the decimal one.
void AddGenericHints(HintWriter& hints, Model model) {
  AddModelCoilHints(hints, model);
  if (model != Model::Magnetek) AddDecimalRegisterHints(hints, u'3', model);
  if (model == Model::Magnetek) {
    AddMagnetekHoldingHints(hints);
  } else {
    AddDecimalRegisterHints(hints, u'4', model);
  }
}

// A ready-made hint line with the type it is filed under. The text names the type too, so both
// have to be changed together.
struct FixedHint {
  const WCHAR* text;
  DATATYPE type;
};

// A range appears once for each type it can be read as, so 5001 - 5999 has four entries. Hints are
// added in table order.
constexpr FixedHint kOmniHints[] = {
    {u"1001 - 2999 Boolean", DATATYPE_BOOLEAN}, {u"3001 - 3999 Short", DATATYPE_SHORT},
    {u"3001 - 3999 Word", DATATYPE_WORD},       {u"3001 - 3999 BCD", DATATYPE_BCD},
    {u"4001 - 4999 String", DATATYPE_STRING},   {u"5001 - 5999 Long", DATATYPE_LONG},
    {u"5001 - 5999 DWord", DATATYPE_DWORD},     {u"5001 - 5999 LBCD", DATATYPE_LBCD},
    {u"5001 - 5999 Float", DATATYPE_FLOAT},     {u"6001 - 8999 Float", DATATYPE_FLOAT},
    {u"6001 - 8999 Long", DATATYPE_LONG},       {u"6001 - 8999 DWord", DATATYPE_DWORD},
    {u"6001 - 8999 LBCD", DATATYPE_LBCD},       {u"13001 - 13999 Short", DATATYPE_SHORT},
    {u"13001 - 13999 Word", DATATYPE_WORD},     {u"13001 - 13999 BCD", DATATYPE_BCD},
    {u"14001 - 14999 String", DATATYPE_STRING}, {u"15001 - 16999 Long", DATATYPE_LONG},
    {u"15001 - 16999 DWord", DATATYPE_DWORD},   {u"15001 - 16999 LBCD", DATATYPE_LBCD},
    {u"15001 - 16999 Float", DATATYPE_FLOAT},   {u"17001 - 18999 Float", DATATYPE_FLOAT},
    {u"17001 - 18999 Long", DATATYPE_LONG},     {u"17001 - 18999 DWord", DATATYPE_DWORD},
    {u"17001 - 18999 LBCD", DATATYPE_LBCD},
};

// The nine hints of each Omni packet name, after its name.
constexpr FixedHint kOmniPacketHints[] = {
    {u".b Boolean", DATATYPE_BOOLEAN}, {u" Short", DATATYPE_SHORT}, {u" Word", DATATYPE_WORD},
    {u" BCD", DATATYPE_BCD},           {u" Long", DATATYPE_LONG},   {u" DWord", DATATYPE_DWORD},
    {u" LBCD", DATATYPE_LBCD},         {u" Float", DATATYPE_FLOAT}, {u" String", DATATYPE_STRING},
};

constexpr FixedHint kOmniTransferHints[] = {
    {u"TR9001 - TR9402 String", DATATYPE_STRING},      {u"TA String", DATATYPE_STRING},
    {u"TRIG_TR9001 - TR9402 String", DATATYPE_STRING}, {u"TRIG_TA String", DATATYPE_STRING},
    {u"PATH_TR9001 - TR9402 String", DATATYPE_STRING}, {u"PATH_TA String", DATATYPE_STRING},
};

// The ranges are not continuous: 5632 to 5887 lies between the floats and the Booleans and has no
// hint.
constexpr FixedHint kDanielHints[] = {
    {u"4096 - 4351 Double", DATATYPE_DOUBLE},   {u"4352 - 4687 Float", DATATYPE_FLOAT},
    {u"4688 - 4751 Float", DATATYPE_FLOAT},     {u"4752 - 4783 Float", DATATYPE_FLOAT},
    {u"4784 - 5631 Float", DATATYPE_FLOAT},     {u"5888 - 6143 Boolean", DATATYPE_BOOLEAN},
    {u"6144 - 8191 Boolean", DATATYPE_BOOLEAN},
};

void AddOmniHints(HintWriter& hints) {
  // The text goes in as an argument of "%s", not as the format, so a percent sign in a table entry
  // would be printed as it is.
  for (const FixedHint& hint : kOmniHints) hints.Add(hint.type, true, u"%s", hint.text);
  // Joins each packet name with each suffix, giving 18 hints such as "CPn_o.b Boolean" and "RAn_o
  // Float".
  for (const WCHAR* packet : {u"CPn_o", u"RAn_o"}) {
    for (const FixedHint& hint : kOmniPacketHints) hints.Add(hint.type, true, u"%s%s", packet, hint.text);
  }
  for (const FixedHint& hint : kOmniTransferHints) hints.Add(hint.type, true, u"%s", hint.text);
}

void AddDanielHints(HintWriter& hints) {
  for (const FixedHint& hint : kDanielHints) hints.Add(hint.type, true, u"%s", hint.text);
}

// Registers 7001 to 8000 are offered as floats only; the ranges on either side are offered for
// both type lists and for bits. Numbers are padded to five digits after the 4, so 0 is shown as
// 400000.
void AddDynamicFluidMeterHints(HintWriter& hints) {
  struct Range {
    int first;
    int last;
    DATATYPE type;
  };
  constexpr DATATYPE kWordTypes[] = {DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD, DATATYPE_STRING};
  // These types fill two registers, so their ranges end one address before those of the word
  // types: 6999 against 7000, and 65534 against 65535.
  constexpr DATATYPE kLongTypes[] = {DATATYPE_DWORD, DATATYPE_LONG, DATATYPE_LBCD, DATATYPE_FLOAT};
  for (const DATATYPE type : kWordTypes) hints.Add(type, false, u"4%05d-4%05d %s", 0, 7000, DataTypeName(type));
  for (const DATATYPE type : kLongTypes) hints.Add(type, false, u"4%05d-4%05d %s", 0, 6999, DataTypeName(type));
  hints.Add(DATATYPE_FLOAT, false, u"4%05d-4%05d %s", 7001, 8000, DataTypeName(DATATYPE_FLOAT));
  for (const DATATYPE type : kWordTypes) hints.Add(type, false, u"4%05d-4%05d %s", 8001, 65535, DataTypeName(type));
  for (const DATATYPE type : kLongTypes) hints.Add(type, false, u"4%05d-4%05d %s", 8001, 65534, DataTypeName(type));
  const Range bitRanges[] = {{0, 7000, DATATYPE_BOOLEAN}, {8001, 65535, DATATYPE_BOOLEAN}};
  for (const Range& range : bitRanges) {
    hints.Add(range.type, false, u"4%05d.0-4%05d.0...4%05d.15-4%05d.15 %s", range.first, range.last, range.first,
              range.last, DataTypeName(range.type));
  }
  const WCHAR* text = DataTypeName(DATATYPE_STRING);
  hints.Add(DATATYPE_STRING, false, u"4%05d.2H-4%05d.240H %s", 0, 65535, text);
  hints.Add(DATATYPE_STRING, false, u"4%05d.2L-4%05d.240L %s", 0, 65535, text);
}

}  // namespace

// Indexes the table unchecked, so the value must be a real enumerator; convert a raw number
// through ModelAt first.
const WCHAR* ModelName(Model model) { return kNames[static_cast<std::size_t>(model)]; }

// A null or unknown name gives no model, not a default one.
std::optional<Model> FindModel(const WCHAR* name) {
  if (name == nullptr) return std::nullopt;
  for (int index = 0; index < kModelCount; ++index) {
    if (nx::text::CompareNoCase(name, kNames[static_cast<std::size_t>(index)]) == 0) return static_cast<Model>(index);
  }
  return std::nullopt;
}

// The range check comes before the cast: 5 gives DynamicFluidMeter, while -1 and 6 give nothing.
std::optional<Model> ModelAt(int index) {
  if (index < 0 || index >= kModelCount) return std::nullopt;
  return static_cast<Model>(index);
}

bool UsesPlainAddresses(Model model) { return model == Model::Omni || model == Model::DanielS500; }

// DynamicFluidMeter is included here but not in UsesPlainAddresses, as its addresses carry the
// prefix 4.
bool ForcesOneBasedAddressing(Model model) {
  return model == Model::Omni || model == Model::DanielS500 || model == Model::DynamicFluidMeter;
}

constexpr std::size_t kDeviceIdDigits = 3;

// Null text gives no ID and is caught before parsing. "255" is accepted and "256" is not.
std::optional<int> ParseDeviceId(const WCHAR* text) {
  if (text == nullptr) return std::nullopt;
  const auto id = nx::kit::ParseStation(text, 0, kMaxDeviceId, kDeviceIdDigits);
  if (!id) return std::nullopt;
  return static_cast<int>(*id);
}

void FillModelInfo(Model model, CModelInfo& info) {
  info.SetName(ModelName(model));
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(1);
  info.SetMaxDevices(kMaxDevices);
  info.SetMinInterRequestDelayMS(0);
  info.SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info.SetDefInterRequestDelayMS(0);
  HintWriter hints(info);
  switch (model) {
    case Model::Omni:
      AddOmniHints(hints);
      break;
    case Model::DanielS500:
      AddDanielHints(hints);
      break;
    case Model::DynamicFluidMeter:
      AddDynamicFluidMeterHints(hints);
      break;
    // Modbus, Elliott and Magnetek arrive here. A model added to the enum without its own case
    // would also get the generic hints.
    default:
      AddGenericHints(hints, model);
      break;
  }
}

}  // namespace nx::modbus_rtu

/*
 * Describes the driver's models to the host: an index pairs a name in kFxNetModelNames with a
 * controller in kControllers, and the shared FX tables tell which devices that controller has.
 * FillFxNetModelInfo sets the ID limits first and then goes device by device through
 * AddDeviceHints, which writes its texts with a HintWriter. A name given as text reaches the same
 * index through FxNetModelIndex, whose -1 FxNetController turns into an empty result.
 */
#include "drivers/mitsubishi/mel_fxnet_ser/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::mitsubishi {
namespace {

constexpr int kMaxDevices = 16;
// Entry i belongs to entry i of kFxNetModelNames. The two must be extended and reordered together,
// as FxNetController checks its index against the count of names, not the length of this array.
constexpr FxController kControllers[] = {FxController::FX,   FxController::FX2C,   FxController::FX0N,
                                         FxController::FX2N, FxController::FXOpen, FxController::FX3U};
constexpr int kHighSpeedFirst = 235;
constexpr int kHighSpeedLast = 254;

bool IsWordType(DATATYPE t) { return t == DATATYPE_SHORT || t == DATATYPE_WORD; }
bool IsLongType(DATATYPE t) { return t == DATATYPE_LONG || t == DATATYPE_DWORD || t == DATATYPE_FLOAT; }

// The hints of one device: formats with the device's name twice, numbers and the type.
class HintWriter {
 public:
  HintWriter(CModelInfo& info, const char* name, bool writable) : m_info(info), m_writable(writable) {
    for (const char* c = name; *c != '\0'; ++c) m_name.push_back(static_cast<char16_t>(*c));
  }
  // The format must take the name, the name again, a number and the type name in this order, as
  // the arguments are fixed here.
  void Range(const WCHAR* format, int last, DATATYPE type) {
    CString text;
    text.Format(format, N(), N(), last, DataTypeName(type));
    m_info.AddHint(text, type, m_writable);
  }
  void FromTo(int first, int last, DATATYPE type) {
    CString text;
    text.Format(u"%s%d-%s%d %s", N(), first, N(), last, DataTypeName(type));
    m_info.AddHint(text, type, m_writable);
  }

 private:
  const WCHAR* N() const { return m_name.c_str(); }
  CModelInfo& m_info;
  std::u16string m_name;
  const bool m_writable;
};

void AddDeviceHints(CModelInfo& info, FxController controller, FxDevice device) {
  // A device without a highest number on this controller gets no hints.
  const std::optional<int> highest = FxHighest(controller, device);
  if (!highest) return;
  const FxDeviceRow& row = FxDeviceAt(device);
  const int top = *highest;
  HintWriter w(info, row.name, !row.readOnly);
  // Steps through the types by their numeric values, so hints are added in that order; a type that
  // no case accepts adds nothing.
  for (int type = DATATYPE_STRING; type <= DATATYPE_DATE; ++type) {
    const auto t = static_cast<DATATYPE>(type);
    switch (device) {
      case FxDevice::X:
      case FxDevice::Y:
        // The top is printed in octal: 255 gives X0-X377.
        if (t == DATATYPE_BOOLEAN) w.Range(u"%s0-%s%o (Octal) %s", top, t);
        break;
      case FxDevice::M:
      case FxDevice::S:
      case FxDevice::TS:
      case FxDevice::CS:
        if (t != DATATYPE_BOOLEAN) break;
        w.Range(u"%s0-%s%d %s", top, t);
        if (device == FxDevice::CS && FxHasHighSpeedCounterBits(controller)) {
          w.FromTo(kHighSpeedFirst, kHighSpeedLast, t);
        }
        break;
      case FxDevice::T:
        if (IsWordType(t)) w.Range(u"%s0-%s%d %s", top, t);
        break;
      case FxDevice::C:
        if (IsWordType(t)) {
          // On FX3U the 16-bit hint stops one below the first 32-bit counter instead of at the
          // device's highest number.
          w.Range(u"%s0-%s%d %s", controller == FxController::FX3U ? kFxFirstLongCounter - 1 : top, t);
        } else if (t == DATATYPE_LONG || t == DATATYPE_DWORD) {
          const FxRange counters = FxLongCounters(controller);
          w.FromTo(counters.first, counters.last, t);
        }
        break;
      case FxDevice::D:
      case FxDevice::SpecialD:
        if (IsWordType(t)) {
          w.Range(device == FxDevice::D ? u"%s0-%s%d %s" : u"%s8000-%s%d %s", top, t);
        } else if (IsLongType(t)) {
          // A 32-bit value takes two registers, so its last start is one below the top: with D7999
          // highest, the hint ends at D7998.
          w.Range(device == FxDevice::D ? u"%s0-%s%d %s" : u"%s8000-%s%d %s", top - 1, t);
        }
        break;
      case FxDevice::SpecialM:
        if (t == DATATYPE_BOOLEAN) w.Range(u"%s8000-%s%d %s", top, t);
        break;
      default:
        break;
    }
  }
}

}  // namespace

int FxNetModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kFxNetModelNames.size(); ++i) {
    if (kit::UpperAscii(kFxNetModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

std::optional<FxController> FxNetController(int model) {
  if (model < 0 || model >= kFxNetModelCount) return std::nullopt;
  return kControllers[model];
}

bool FillFxNetModelInfo(int index, CModelInfo& info) {
  // Looked up before info is touched, so a wrong index leaves the record unchanged.
  const std::optional<FxController> controller = FxNetController(index);
  if (!controller) return false;
  const std::u16string name(kFxNetModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(kFxNetHighestStation);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevices);
  for (int d = 0; d < kFxComputerLinkDevices; ++d) AddDeviceHints(info, *controller, static_cast<FxDevice>(d));
  return true;
}

bool IsValidFxNetStation(std::u16string_view id) { return kit::ParseStation(id, 0, kFxNetHighestStation).has_value(); }

}  // namespace nx::mitsubishi

#include "drivers/mitsubishi/mel_fx_ser/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/fx_hints.h"

namespace nx::mitsubishi::fx_ser {
namespace {

constexpr FxController kControllers[kModelCount] = {FxController::FX, FxController::FX0, FxController::FX0N,
                                                    FxController::FX2N, FxController::FX3U};
constexpr int kMaxDevices = 100;
constexpr int kLongestText = 64;
constexpr int kLongestFx0Text = 62;

// The devices in the order of their hints.
constexpr FxDevice kHintOrder[] = {FxDevice::X, FxDevice::Y,        FxDevice::M,        FxDevice::S,  FxDevice::T,
                                   FxDevice::C, FxDevice::TS,       FxDevice::CS,       FxDevice::TR, FxDevice::CR,
                                   FxDevice::D, FxDevice::SpecialM, FxDevice::SpecialD, FxDevice::R};

bool IsWordType(DATATYPE t) { return t == DATATYPE_SHORT || t == DATATYPE_WORD; }
bool IsLongType(DATATYPE t) { return t == DATATYPE_LONG || t == DATATYPE_DWORD || t == DATATYPE_FLOAT; }

// D and R: texts of both kinds, then the values (D also its special registers).
void AddRegisterHints(FxHintWriter& w, FxController controller, FxDevice device, int highest, DATATYPE t) {
  const bool fx0 = controller == FxController::FX0;
  if (t == DATATYPE_STRING) {
    const int longest = fx0 ? kLongestFx0Text : kLongestText;
    const int lastLongStart = highest - longest / 2;
    w.Texts(u"%sSL0.2-%sSL%d.2...%sSL0.%d-%sSL%d.%d %s", highest - 1, longest, lastLongStart);
    w.Texts(u"%sSH0.2-%sSH%d.2...%sSH0.%d-%sSH%d.%d %s", highest - 1, longest, lastLongStart);
    return;
  }
  if (!IsWordType(t) && !IsLongType(t)) return;
  const int less = IsLongType(t) ? 1 : 0;
  w.Range(u"%s0-%s%d %s", highest - less);
  if (device == FxDevice::D) w.Range(u"%s8000-%s%d %s", *FxHighest(controller, FxDevice::SpecialD) - less);
}

void AddDeviceHints(CModelInfo& info, FxController controller, FxDevice device) {
  const auto highest = FxHighest(controller, device);
  if (!highest || device == FxDevice::SpecialD) return;
  const bool small = FxHasHighSpeedCounterBits(controller);
  for (int type = DATATYPE_STRING; type <= DATATYPE_DATE; ++type) {
    const auto t = static_cast<DATATYPE>(type);
    FxHintWriter w(info, device, t);
    switch (device) {
      case FxDevice::X:
      case FxDevice::Y:
        if (t == DATATYPE_BOOLEAN) w.Range(u"%s0-%s%o (Octal) %s", *highest);
        break;
      case FxDevice::T:
        if (IsWordType(t)) w.Range(u"%s0-%s%d %s", *highest);
        break;
      case FxDevice::C:
        if (IsWordType(t)) w.Range(u"%s0-%s%d %s", small ? *highest : kFxFirstLongCounter - 1);
        if (t == DATATYPE_LONG || t == DATATYPE_DWORD) {
          const FxRange counters = FxLongCounters(controller);
          w.Span(u"%s%d-%s%d %s", counters.first, counters.last);
        }
        break;
      case FxDevice::D:
      case FxDevice::R:
        AddRegisterHints(w, controller, device, *highest, t);
        break;
      case FxDevice::SpecialM:
        if (t == DATATYPE_BOOLEAN) w.Range(u"%s8000-%s%u %s", *highest);
        break;
      default:
        if (t != DATATYPE_BOOLEAN) break;
        w.Range(u"%s0-%s%d %s", *highest);
        if (small && (device == FxDevice::CS || device == FxDevice::CR)) w.Fixed(u"%s235-%s254 %s");
        break;
    }
  }
}

}  // namespace

int FxModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kModelNames.size(); ++i) {
    if (kit::UpperAscii(kModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

std::optional<FxController> FxControllerOf(int model) {
  if (model < 0 || model >= kModelCount) return std::nullopt;
  return kControllers[model];
}

bool UsesExtendedCommands(FxController controller) {
  return controller == FxController::FX2N || controller == FxController::FX3U;
}

bool FillFxModelInfo(int index, CModelInfo& info) {
  const auto controller = FxControllerOf(index);
  if (!controller) return false;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(1);
  info.SetMaxID(1);
  info.SetDefID(1);
  info.SetMaxDevices(kMaxDevices);
  for (const FxDevice device : kHintOrder) AddDeviceHints(info, *controller, device);
  return true;
}

}  // namespace nx::mitsubishi::fx_ser

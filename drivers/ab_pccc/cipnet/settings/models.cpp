/*
 * Translates model names to indexes and back, and sorts the indexes into families. Some families
 * are lists tested by OneOf, others are derived from them: a model left out of IsLogixModel counts
 * as PCCC, and also as SLC unless IsPlc5Model lists it. A name that matches no model becomes -1,
 * which the family tests reject.
 */
#include "drivers/ab_pccc/cipnet/settings/models.h"

#include <initializer_list>

#include "drivers/kit/text/text_cursor.h"

namespace nx::cipnet {
namespace {

bool OneOf(int model, std::initializer_list<int> models) {
  for (const int m : models) {
    if (m == model) return true;
  }
  return false;
}

}  // namespace

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

std::u16string_view ModelName(int model) {
  return model >= 0 && model < kModelCount ? kModelNames[static_cast<std::size_t>(model)] : std::u16string_view{};
}

// Only the one old name is replaced. Any other name comes back as the caller's own view, so the
// caller's text must outlive the result.
std::u16string_view NewModelName(std::u16string_view name) {
  return kit::UpperAscii(name) == u"CONTROLLOGIX 5550" ? kModelNames[kControlLogix] : name;
}

bool IsLogixModel(int model) {
  return OneOf(
      model, {kControlLogix, kCompactLogix, kFlexLogix, kSoftLogix, kEniControlLogix, kEniCompactLogix, kEniFlexLogix});
}
// The range test is needed because PCCC means "not Logix": without it -1, the index of an unknown
// name, would pass.
bool IsPcccModel(int model) { return model >= 0 && model < kModelCount && !IsLogixModel(model); }
bool IsGatewayModel(int model) { return IsDhPlusGatewayModel(model) || IsControlNetGatewayModel(model); }
bool IsDhPlusGatewayModel(int model) { return OneOf(model, {kDhPlusPlc5, kDhPlusSlc504}); }
bool IsControlNetGatewayModel(int model) { return model == kControlNetPlc5C; }
bool IsEniLogixModel(int model) { return OneOf(model, {kEniControlLogix, kEniCompactLogix, kEniFlexLogix}); }
bool IsEniPcccModel(int model) { return OneOf(model, {kEniMicroLogix, kEniSlcFixed, kEniSlcModular, kEniPlc5}); }
bool IsMicroLogixEipModel(int model) { return OneOf(model, {kMicroLogix1100, kMicroLogix1400}); }
bool IsPlc5Model(int model) { return OneOf(model, {kDhPlusPlc5, kControlNetPlc5C, kEniPlc5}); }
// The MicroLogix models are included, since they are PCCC models outside the PLC-5 list: indexes
// 5, 10, 11, 12, 14 and 15.
bool IsSlcModel(int model) { return IsPcccModel(model) && !IsPlc5Model(model); }
bool IsSlcModularModel(int model) { return OneOf(model, {kDhPlusSlc504, kEniSlcModular}); }
bool IsMicroLogixModel(int model) { return OneOf(model, {kEniMicroLogix, kMicroLogix1100, kMicroLogix1400}); }

bool IsLogixModelName(std::u16string_view name) { return IsLogixModel(ModelIndex(name)); }
bool IsSlcModularModelName(std::u16string_view name) { return IsSlcModularModel(ModelIndex(name)); }

}  // namespace nx::cipnet

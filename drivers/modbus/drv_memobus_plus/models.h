// The Memobus Plus driver's model, its model record with the address hints, and the device ID:
// a data master routing path "DM." and five numbers, or the data slave path "DS.1.0.0.0.0".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CModelInfo;

namespace nx::memobus_plus {

inline constexpr std::u16string_view kModelName = u"Memobus";
inline constexpr int kModelCount = 1;
inline constexpr int kMaxDevices = 2048;
inline constexpr std::u16string_view kDefaultDeviceId = u"DM.1.0.0.0.0";

// 0 for the model's name in any case; -1 for any other name.
int ModelIndex(std::u16string_view name);

// The model record: its name, ID type, device count, default ID and address hints. False for
// an index that names no model.
bool FillModelInfo(int index, CModelInfo& info);

enum class PathKind : int { DataMaster, DataSlave };

struct RoutingPath {
  PathKind kind = PathKind::DataMaster;
  std::array<int, 5> fields{};
};

// The ID as a routing path: DM with fields 1 to 5 of 0..255 (field 1 present), or only
// DS.1.0.0.0.0; any other prefix is refused.
std::optional<RoutingPath> ParseRoutingPath(std::u16string_view id);
// "DM.%d.%d.%d.%d.%d" or "DS.%d.%d.%d.%d.%d".
std::u16string FormatRoutingPath(const RoutingPath& path);

}  // namespace nx::memobus_plus

// The Modbus Plus driver's two models, their model records with the address hints, and the
// device ID: a routing path "DM.", "DS.", "U." or "S." and five numbers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CModelInfo;

namespace nx::modbus_plus {

enum class Model : int { Modbus = 0, TioModule = 1 };

inline constexpr std::array<std::u16string_view, 2> kModelNames{u"Modbus", u"TIO Module"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());
inline constexpr int kMaxDevices = 8192;
inline constexpr std::u16string_view kDefaultDeviceId = u"DM.1.0.0.0.0";

// The index of the model named `name` in any case; -1 for any other name.
int ModelIndex(std::u16string_view name);

// The model record: its name, ID type, device count, default ID and address hints. False for
// an index that names no model.
bool FillModelInfo(int index, CModelInfo& info);

enum class PathKind : int { DataMaster, DataSlave, Unsolicited, Slave };

struct RoutingPath {
  PathKind kind = PathKind::DataMaster;
  std::array<int, 5> fields{};
};

// The ID as a routing path by its rules: fields 1 to 4 of 0..255 with field 1 present; field
// 5 0..255 for DM, any integer for U, 0 for S; only DS.1.0.0.0.0 for DS. DS and U paths are
// refused with the Hilscher card, and DS paths on a TIO Module.
std::optional<RoutingPath> ParseRoutingPath(std::u16string_view id, bool hilscher, bool tioModule);
// "DM.%d.%d.%d.%d.%d" and the like.
std::u16string FormatRoutingPath(const RoutingPath& path);

// A DS or U path (the second character 'S' or the first 'U'), and a U path alone.
bool IsSlavePathId(std::u16string_view id);
bool IsUnsolicitedPathId(std::u16string_view id);
// The DM path a master opens to the peer an S path names: only for an S path with fields 1 to
// 4 of 0..255 (field 1 present) and field 5 0.
std::optional<std::u16string> SlaveIdToMasterPath(std::u16string_view id);

}  // namespace nx::modbus_plus

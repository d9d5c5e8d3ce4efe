// The Host Link driver's model records: "C20H", "C200H", "CQM1" and "Open", numeric device IDs
// 0-31 (the unit), and one address hint per area, kind and data type.
#pragma once

class CModelInfo;

namespace nx::omron::hostlink {

inline constexpr int kHighestUnit = 31;

bool FillHostLinkModelInfo(int index, CModelInfo& info);

}  // namespace nx::omron::hostlink

// The memory-based driver's one model, "N/A": D registers of one byte and S strings.
#pragma once

#include "platform/win/types.h"

class CModelInfo;

namespace nx::memtags {

inline constexpr int kModelCount = 1;
// Registers D0000 to D9999, one byte each.
inline constexpr int kRegisterCount = 10000;

// 0 for "N/A" (compared without regard to case), else -1.
int MemModelIndex(const WCHAR* name);
// The model record with its hints: D, then S. False for an unknown index.
bool FillMemModelInfo(int index, CModelInfo& info);

}  // namespace nx::memtags

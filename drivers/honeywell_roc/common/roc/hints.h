// The address hints of a ROC model: one for every point type and parameter entry the model has,
// in table order, with the entry's data type and whether the model may write it, and a second
// one naming the bits of a byte whose bits may be addressed:
//
//   1-{0-255}.3 Byte      1-{0-255}.{13-21} Float      1-{0-255}.3:{0-7} Boolean
#pragma once

#include "drivers/honeywell_roc/common/roc/point_tables.h"

class CModelInfo;

namespace nx::roc {

void AddAddressHints(CModelInfo& info, const PointTables& tables, int modelFlags);

}  // namespace nx::roc

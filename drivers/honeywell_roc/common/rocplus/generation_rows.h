// What ROC Plus tag generation takes from the catalogue and the device: the parameter rows the
// device is generated from online, and the logical numbers of a point type's points.
#pragma once

#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"
#include "drivers/honeywell_roc/common/roc/point_tables.h"

namespace nx::rocplus {

// One row for every parameter of every point type of the catalogue the device has points of
// (general configuration byte T - 41 not zero) that its firmware has and that is not
// "RESERVED": named "<point type's name>-<parameter's name>", with no description, and the
// record's bits as the row's tenth (8 bits: tenth 9; none: 0).
std::vector<roc::ParameterRow> CatalogueRows(const roc::PointTables& catalogue, const roc::DevicePoints& points);

// The logical numbers of the points of `pointType`: as many as general configuration byte
// T - 41 counts. Those of the I/O point types (85, 100-109) are the positions of the I/O map
// that hold the type (the map's length by configuration byte 10: 160, 240 or 224 entries; the
// largest for any other value), then the running index; the others' 0 to the count less one.
std::vector<int> LogicalNumbers(int pointType, const roc::DevicePoints& points);

}  // namespace nx::rocplus

// The parameter list that online tag generation walks: every parameter of every point type
// with its name, access and data type text, as the driver's data file gives them (the lines
// of data_lines.h):
//
//   row <point type> <parameter> <access> <data type> <name>
//
// The point type is 0-255; the parameter a decimal number whose first decimal, less one, is a
// bit ("54.3": bit 2 of parameter 54; "54.0": no bit); the access "R/W" or "R/O"; the data
// type a text as the master database writes it ("FL", "UINT8", "Bit 3" ...; one the tag maker
// does not know falls back to the tables' type); the name a text, which is also the tags'
// description. Rows keep the file's order.
// Every line is checked as it is read: a bad one is refused with its line number and the
// reason, and the others stay.
#pragma once

#include <string_view>
#include <vector>

#include "drivers/honeywell_roc/common/roc/generation/parameter_rows.h"
#include "drivers/honeywell_roc/common/roc/point_tables.h"

namespace nx::roc {

struct LoadedParameterList {
  std::vector<ParameterRow> rows;
  std::vector<TableProblem> problems;
};

LoadedParameterList LoadParameterList(std::string_view text);

}  // namespace nx::roc

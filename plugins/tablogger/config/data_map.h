// The default data maps of a log group: which table columns receive each item parameter in
// the narrow format (one "__internal" alias shared by every item) and in the wide format
// (one alias per item). With automatic table generation the columns are named and typed
// for the data source's kind; otherwise they are left for the user to map.
#pragma once

#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/config/data_source_kinds.h"

namespace nx::tablogger {

enum class TableFormat { Narrow, Wide };

// Removes every alias and builds the default data map of the format.
void SetTableFormat(CConfigLogGroup& group, TableFormat format, E_DBMSKIND kind);
// The default alias of one item in the wide format.
CConfigTableAlias DefaultWideAlias(const CConfigLogGroup& group, const CConfigLogItem& item, E_DBMSKIND kind);
// Adds an item; in the wide format also its default alias.
void AddLogItem(CConfigLogGroup& group, const CConfigLogItem& item, E_DBMSKIND kind);
// Removes an item; in the wide format also its alias, and when none is left an empty
// "__internal" alias makes the group narrow.
void RemoveLogItem(CConfigLogGroup& group, const CString& itemId);

}  // namespace nx::tablogger

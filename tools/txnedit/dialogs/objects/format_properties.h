// The property dialogs of the data formats whose options the user sets (dialogs 201 to 262):
// the one of the format's code, run on the format in place.
#pragma once

#include "platform/ui/window.h"
#include "tools/txnedit/model/data_format.h"
#include "tools/txnedit/model/format_table.h"

namespace nx::txnedit {

// The dialog's result; IDCANCEL at once for a code without a dialog. `table` is the
// profile's dynamic ASCII format table, which the dynamic format's dialog edits.
INT_PTR OpenFormatProperties(txn::CTxnDataFormat& format, txn::CTxnFormatTable& table, CWnd* parent);

}  // namespace nx::txnedit

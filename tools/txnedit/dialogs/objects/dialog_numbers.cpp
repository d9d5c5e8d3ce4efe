/*
 * Runs the dialog data exchange by hand for one edit and turns its failure exception into an empty
 * result, so callers just return.
 */
#include "tools/txnedit/dialogs/objects/dialog_numbers.h"

#include "platform/ui/data_exchange.h"

namespace nx::txnedit {

std::optional<int> ReadNumber(CWnd& dialog, UINT id, int least, int most) {
  CDataExchange exchange(&dialog, TRUE);
  int value = 0;
  try {
    DDX_Text(&exchange, static_cast<int>(id), value);
    DDV_MinMaxInt(&exchange, value, least, most);
  } catch (const nx::ui::DataExchangeFailure&) {
    return std::nullopt;
  }
  return value;
}

}  // namespace nx::txnedit

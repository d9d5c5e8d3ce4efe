// The wizard route through a sheet that holds pages of drivers beside its own: the channel
// wizard holds the channel pages of every driver with pages, the new-device wizard the device
// pages of the channel's driver. A step goes only to the sheet's own pages and to the pages of
// the driver on the route, so that a template ID that another driver's module uses too never
// shows that driver's page; and a driver page that leaves the step to the sheet's order moves
// on among its own driver's pages and leaves them through its entry's neighbours (the
// templates of the sheet's pages before and after the driver's), never into the pages of the
// driver added after it.
#pragma once

#include <span>

#include "common/contract/driver_page_entry.h"
#include "platform/ui/property_sheet.h"

class CDriver;

namespace nx::ui::channels {

// CPropertySheet::WizardTarget for a sheet whose driver pages came through `entries`, with
// `driver` the driver on the route.
int DriverRouteTarget(const CPropertySheet& sheet, std::span<const CDriverPageEntry* const> entries,
                      const CDriver* driver, int from, int direction, LRESULT templateId);

}  // namespace nx::ui::channels

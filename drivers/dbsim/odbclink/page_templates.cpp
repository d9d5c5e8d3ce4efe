// The dialog templates of the ODBC client driver's channel pages.
#include "drivers/dbsim/odbc_common/pages/channel_page_templates.h"

namespace nx::odbc_common::pages {
namespace {

using nx::ui::DialogTemplate;

constexpr DialogTemplate kTemplates[] = {
    {kSourceWizard, u"New Channel - Data Source Selection", kChannelPageSize, kSourceWizardControls},
    {kTimeoutWizard, u"New Channel - Data Source Login Timeout", kChannelPageSize, kTimeoutWizardControls},
    {kChannelSheet, u"Data Source Settings", kChannelPageSize, kSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::odbc_common::pages

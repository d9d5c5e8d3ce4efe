/*
 * Composes the wizard's summary from the working device as it stands when called, so the pages
 * have to store their values beforehand. Each section checks the driver's flags and is empty when
 * the driver lacks that feature, which lets the sections be joined into one template without
 * further tests. The wording comes from text resources, while the driver supplies the words for
 * its string IDs and for its own settings.
 */
#include "server/ui/device_sheets/summary_texts.h"

#include <span>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "server/model/driver_host/driver.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/channel_sheets/encapsulation_pages.h"
#include "server/ui/device_sheets/driver_property_sheet.h"
#include "server/ui/device_sheets/identity_fields.h"

namespace nx::ui::devices {
namespace {

using channels::FormatText;
using channels::LoadText;

// The name of a choice, empty for a value outside the list.
CString ChoiceName(std::span<const UINT> texts, int value) {
  // The sign test comes before the cast to an unsigned index. With three startup texts the values
  // 0 to 2 give a name, while -1 and 3 give an empty text.
  return value >= 0 && static_cast<std::size_t>(value) < texts.size() ? LoadText(texts[static_cast<std::size_t>(value)])
                                                                      : CString();
}

CString TimingSummary(CDriverPropertySheet& sheet, CDevice& device) {
  if (!sheet.HasDriverFlag(kDriverFlagTiming)) return CString();
  // The connect timeout appears only for drivers that have one, and it takes a template with three
  // numbers instead of two. The delay is a separate text appended after either form.
  CString text = sheet.HasDriverFlag(kDriverFlagConnectTimeout)
                     ? FormatText(kTextSummaryTimingConnect, device.GetConnectTimeout(), device.GetRequestTimeout(),
                                  device.GetAttempts())
                     : FormatText(kTextSummaryTiming, device.GetRequestTimeout(), device.GetAttempts());
  if (sheet.HasDriverFlag(kDriverFlagInterRequestDelay)) {
    text += FormatText(kTextSummaryDelay, device.GetInterRequestDelayMS());
  }
  return text;
}

CString DemotionSummary(CDriverPropertySheet& sheet, CDevice& device) {
  if (!sheet.HasDriverFlag(kDriverFlagAutoDemotion)) return CString();
  // With demotion switched off, its count and interval are left out and one fixed text says so.
  if (!device.GetAutoDemotionEnabled()) return LoadText(kTextSummaryNoDemotion);
  return FormatText(device.GetAutoDemotionDiscardWrites() ? kTextSummaryDemotionDiscard : kTextSummaryDemotion,
                    device.GetAutoDemotionCount(), device.GetAutoDemotionIntervalMS());
}

CString DatabaseSummary(CDriverPropertySheet& sheet, CDevice& device) {
  if (!sheet.HasDriverFlag(kDriverFlagAutoTagGeneration)) return CString();
  CString group = device.GetAutoTagCreateGroupName();
  // An empty group setting is shown as the device's own name, so the summary line has a group to
  // name.
  if (group.IsEmpty()) group = device.GetName();
  CString text = FormatText(kTextSummaryStartup, ChoiceName(kStartupTexts, device.GetAutoTagCreateOnStart()));
  text += FormatText(kTextSummaryAction, ChoiceName(kActionTexts, device.GetAutoTagCreateAction()));
  text += FormatText(kTextSummaryGroup, group);
  text += LoadText(device.GetAutoTagCreateAllowSubgroups() != 0 ? kTextSubgroupsAllowed : kTextSubgroupsRefused);
  return text;
}

CString EncapsulationSummary(CDriverPropertySheet& sheet, CDevice& device) {
  // The driver offering encapsulation is not enough; the channel also has to use an encapsulation
  // port. The wizard shows its page under the same two conditions, so page and section appear
  // together.
  if (!sheet.OffersEncapsulation() || !sheet.UsesEncapsulationPort()) return CString();
  return FormatText(kTextSummaryEncapsulation, device.GetEncapsulationIP(), device.GetEncapsulationPort(),
                    channels::ProtocolName(device.GetEncapsulationProtocol()));
}

CString DriverSettingsSummary(CDriverPropertySheet& sheet, CDevice& device) {
  CString text;
  // The custom properties may be null even for a driver with the flag, and then the section stays
  // empty.
  if (sheet.HasDriverFlag(kDriverFlagDeviceProperties) && device.GetCustomProp() != nullptr) {
    device.GetCustomProp()->GetSettingsText(text);
  }
  return text;
}

}  // namespace

CString IdSummary(CDriverPropertySheet& sheet) {
  CDevice& device = *sheet.GetDevice();
  const CModelInfo* model = sheet.GetModel();
  // The limit here is below one device, while the wizard's ID pages need more than one. A model
  // for exactly one device therefore shows its ID in the summary although the wizard did not ask
  // for it.
  if (model == nullptr || model->GetMaxDevices() < 1 || sheet.HasDriverFlag(kDriverFlagNoDeviceId)) {
    return LoadText(kTextNoDeviceId);
  }
  if (model->GetIDType() != CModelInfo::IDTYPE_NUMERIC) {
    const CString id = device.GetStringId();
    const CString hint = DeviceIdHint(sheet.GetDriver(), device.GetModel(), id);
    // The driver's words go on a line of their own below the ID; without them no line break is
    // added.
    return hint.IsEmpty() ? id : id + u"\r\n" + hint;
  }
  const int format = device.GetIdFormat();
  // The number and the name beside it come from the same format value. An ID of 10 reads 12 with
  // the octal name, A with the hexadecimal name and 10 with the decimal name, which is also the
  // fallback for other values.
  const WCHAR* pattern = format == CModelInfo::IDFORMAT_OCTAL ? u"%o (%s)"
                         : format == CModelInfo::IDFORMAT_HEX ? u"%X (%s)"
                                                              : u"%d (%s)";
  CString text;
  text.Format(pattern, device.GetIntId(), FormatName(format));
  return text;
}

CString DeviceSummary(CDriverPropertySheet& sheet) {
  CDevice& device = *sheet.GetDevice();
  CChannel& channel = *sheet.GetChannel();
  CDriver* driver = sheet.GetDriver();
  return FormatText(kTextSummary, device.GetName(), device.GetModel(), IdSummary(sheet),
                    EncapsulationSummary(sheet, device), TimingSummary(sheet, device), DemotionSummary(sheet, device),
                    DatabaseSummary(sheet, device), DriverSettingsSummary(sheet, device), channel.GetName(),
                    driver != nullptr ? driver->GetDriverName() : u"",
                    driver != nullptr ? driver->GetFileName() : CString());
}

}  // namespace nx::ui::devices

// The Triconex driver's string table.
#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"

#include "drivers/plc_protocols/drv_triconex_tcp/node_messages.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::triconex::strings;
namespace messages = nx::triconex::messages;

constexpr UINT Id(const messages::Message& message) { return static_cast<UINT>(message.id); }

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kBindFailed, u"Unable to bind to local address (%s)."},
    {strings::kDriverName, u"Triconex Ethernet"},
    {strings::kFamilyName, u"Triconex"},
    {strings::kDefaultAdapter, u"Default"},
    {strings::kImportFilter, u"TriStation Export File (*.xml)|*.xml|All Files (*.*)|*.*|"},
    {strings::kImportTitle, u"Import Tags from File"},
    {strings::kAdaptersNotDifferent, u"Primary and Secondary network adapters must be different."},
    {strings::kPrimaryCmMissing, u"Please enter primary CM IP."},
    {strings::kSecondaryCmMissing, u"Please enter secondary CM IP."},
    {strings::kCmNotDifferent, u"Primary and secondary CM IP must be different."},
    {strings::kImportNodeMissing,
     u"Import files may contain data for multiple nodes. Please specify the name of the node you would like to "
     u"import."},
    {strings::kImportBadFormat, u"Tag import failed due to unexpected XML format in '%s'."},
    {strings::kImportNodeNotFound, u"Tag import failed. Could not find data for node '%s'."},
    {strings::kImportOpenFailed, u"Tag import failed. Could not open file '%s'."},
    {strings::kImportNothingAsked, u"Tag import failed. No import file name or system tags specified."},
    {strings::kImportNoNode, u"Tag import failed. File name given, but no node name."},
    {strings::kImportBadName, u"Tag import error - invalid name: '%s'."},
    {strings::kImportBadItemPath, u"Tag import error - invalid item path format: '%s'."},
    {strings::kImportBadBin, u"Tag import error - invalid bin in item path: '%s'."},
    {strings::kImportBadOffset, u"Tag import error - invalid offset in item path: '%s'."},
    {strings::kRedundancyOn, u"\r\nNetwork redundancy: Enabled\r\n"},
    {strings::kRedundancyOff, u"\r\nNetwork redundancy: Disabled\r\n"},
    {strings::kPrimaryAdapterSummary, u"Primary network adapter: %s\r\n"},
    {strings::kSecondaryAdapterSummary, u"Secondary network adapter: %s\r\n"},
    {strings::kPrimaryCmSummary, u"\r\nPrimary CM IP: %d.%d.%d.%d\r\n"},
    {strings::kSecondaryCmSummary, u"Secondary CM IP: %d.%d.%d.%d\r\n"},
    {strings::kPeriodSummary, u"\r\nBin update rate: %d (ms)\r\n"},
    {strings::kTimestampYes, u"Get timestamp from device: Yes\r\n"},
    {strings::kTimestampNo, u"Get timestamp from device: No\r\n"},
    {strings::kImportFileSummary, u"\r\nImport file: %s\r\n"},
    {strings::kImportNodeSummary, u"Import node name: %s\r\n"},
    {strings::kDeviceTagsYes, u"Generate device system tags: Yes\r\n"},
    {strings::kDeviceTagsNo, u"Generate device system tags: No\r\n"},
    {strings::kDriverTagsYes, u"Generate driver system tags: Yes\r\n"},
    {strings::kDriverTagsNo, u"Generate driver system tags: No\r\n"},
    {strings::kSubscriptionSummary, u"Subscription interval: %d (sec)\r\n"},
    {Id(messages::kUpdateOutOfSequence), messages::kUpdateOutOfSequence.text},
    {Id(messages::kUpdateMessageType), messages::kUpdateMessageType.text},
    {Id(messages::kUpdateNodeNumber), messages::kUpdateNodeNumber.text},
    {Id(messages::kUpdateModel), messages::kUpdateModel.text},
    {Id(messages::kUpdateCrc), messages::kUpdateCrc.text},
    {Id(messages::kUpdateFormat), messages::kUpdateFormat.text},
    {Id(messages::kWriteTimeout), messages::kWriteTimeout.text},
    {Id(messages::kWriteNoData), messages::kWriteNoData.text},
    {Id(messages::kWriteMessageType), messages::kWriteMessageType.text},
    {Id(messages::kWriteNodeNumber), messages::kWriteNodeNumber.text},
    {Id(messages::kWriteModel), messages::kWriteModel.text},
    {Id(messages::kWriteCrc), messages::kWriteCrc.text},
    {Id(messages::kWriteFormat), messages::kWriteFormat.text},
    {Id(messages::kWriteResponseCode), messages::kWriteResponseCode.text},
    {Id(messages::kNotResponding), messages::kNotResponding.text},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

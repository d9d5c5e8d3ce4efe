// The EGD driver's string table.
#include "drivers/ge/drv_ge_egd/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::ge::egd::strings;

constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kIp, strings::kIpText},
    {strings::kGroupId, strings::kGroupIdText},
    {strings::kName, strings::kNameText},
    {strings::kSummaryNames, u"\r\nName Resolution:\r\n"},
    {strings::kSummaryAlias, u"\t%s (%s)\r\n"},
    {strings::kSummaryConsumer, u"\r\nConsumer Exchange No. %d:\r\n"},
    {strings::kSummaryProducerId, u"\tProducer ID - %s\r\n"},
    {strings::kSummaryGroupId, u"\tGroup ID - %d\r\n"},
    {strings::kSummaryConsumedPeriod, u"\tConsumed Period - %d\r\n"},
    {strings::kSummaryTimeout, u"\tTimeout - %d\r\n"},
    {strings::kSummaryProducer, u"\r\nProducer Exchange No. %d:\r\n"},
    {strings::kSummaryConsumedType, u"\tConsumed Type - %s\r\n"},
    {strings::kSummaryConsumedAddress, u"\tConsumed Address - %s\r\n"},
    {strings::kSummaryInterval, u"\tInterval - %d\r\n"},
    {strings::kSummaryRange, u"\r\n\tRange %d:\r\n"},
    {strings::kSummaryOffset, u"\t\tOffset - %d\r\n"},
    {strings::kSummaryReference, u"\t\tReference - %s\r\n"},
    {strings::kSummaryLowPoint, u"\t\tLow Point - %d\r\n"},
    {strings::kSummaryHighPoint, u"\t\tHigh Point - %d\r\n"},
    {strings::kConsumerGroup, u"ConsumerEx_%05d"},
    {strings::kProducerGroup, u"ProducerEx_%05d"},
    {strings::kAliasNameCharacters,
     u"The xml file contains an alias name which has illegal characters.  Only alphanumeric and underscore "
     u"characters are valid."},
    {strings::kInvalidIpAddress, u"Invalid IP Address '%s' found for device '%s' on channel '%s' in file '%s'."},
    {strings::kDuplicateConsumerId,
     u"Duplicate ID '%d' for Consumer Exchanges found for device '%s' on channel '%s' in file '%s'."},
    {strings::kDuplicateConsumerExchange,
     u"Duplicate combination of exchange number ('%d') and producer ID ('%s') for Consumer Exchanges found for "
     u"device '%s' on channel '%s' in file '%s'."},
    {strings::kDuplicateProducerExchange,
     u"Duplicate exchange number ('%d') for Producer Exchanges found for device '%s' on channel '%s' in file '%s'."},
    {strings::kInvalidProducerId,
     u"Invalid producer ID ('%s') for Consumer Exchanges found for device '%s' on channel '%s' in file '%s'."},
    {strings::kBitLowPoint,
     u"Invalid low point address ('%d') for a bit reference found for device '%s' on channel '%s' in file '%s'. "
     u"Valid low point addresses are multiples of 8 starting at 1 (e.g., 1, 9, 17...)"},
    {strings::kHighBelowLow,
     u"Invalid high point('%d')/low point('%d') pair found for device '%s' on channel '%s' in file '%s'. The high "
     u"point must be equal or greater than the low point."},
    {strings::kBitHighPoint,
     u"Invalid high point address ('%d') for a bit reference found for device '%s' on channel '%s' in file '%s'.  "
     u"Valid high point addresses are multiples of 8 starting at 8 (e.g., 8, 16, 24...)"},
    {strings::kDriverName, u"GE Ethernet Global Data"},
    {strings::kFamilyName, u"GE"},
    {strings::kAdapterBindFailed, u"Unable to bind to adapter: '%s'.  Connect failed."},
    {strings::kNonProduction, u"Non-production exhange (%d) received from producer (%s)."},
    {strings::kUnsupportedVersion,
     u"Received exhange (%d) with an unsupported protocol version (%d) from producer (%s)."},
    {strings::kNotConfigured,
     u"The driver has not been properly configured to receive exchange (%d) from producer (%s). "},
    {strings::kLate,
     u"Consumer exchange (%d) is not receiving updates within the configured period (elapsed time %d ms)."},
    {strings::kNoProductionData, u"Consumer exchange (%d) is not receiving production data from producer (%s)"},
    {strings::kProducerConfiguration,
     u"Unable to read producer exchange (%d) configuration data.  Terminating producer exchange."},
    {strings::kOutOfDate, u"Consumer exchange (%d) is receiving out of date data from producer (%s)."},
    {strings::kConsumerBind, u"Unable to bind consumer socket (%d)."},
    {strings::kJoinGroup, u"Unable to join multicast group on '%s' (%d)."},
    {strings::kProducerSocket, u"Unable to create a producer socket (%d)."},
    {strings::kProducerMulticastBind, u"Unable to bind producer socket required for multicasting (%d)."},
    {strings::kInTime, u"Consumer exchange (%d) is receiving updates from producer (%s) within the configured period."},
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

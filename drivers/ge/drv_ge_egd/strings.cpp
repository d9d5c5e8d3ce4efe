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
};

const nx::resources::StringTableRegistrar kRegistrar{kStrings};

}  // namespace

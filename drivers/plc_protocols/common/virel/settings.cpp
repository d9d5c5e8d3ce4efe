/*
 * Ties the settings members to a slot in the binary record, an XML element and a piece of summary
 * text, and gathers these fields into one schema each for the serial device, the Ethernet device
 * and the channel. The property classes only hand their schema and starting values to SchemaProp,
 * which loads, saves and summarises by it. A property built from a source copies that source's
 * settings; without one it starts from the defaults. NewRecord gives a different start, with first
 * word low on, so the two paths must not be merged.
 */
#include "drivers/plc_protocols/common/virel/settings.h"

#include <array>

namespace nx::virel {
namespace {

using kit::Absent;
using kit::Field;
using kit::Member;
using kit::RecordKind;
using kit::XmlKind;
using S = VirelDeviceSettings;
namespace text = settings_text;

constexpr const WCHAR* kBlockSizes = u"BlockSizes";
constexpr const WCHAR* kDataEncoding = u"DataEncoding";

// Block sizes and word order from record slot `first` on, with the summary text `blockText`.
constexpr std::array<Field<S>, 4> BlockAndEncodingFields(int first, UINT blockText) {
  // The four fields take consecutive slots from `first`, so their order is the record's layout.
  // One summary text covers the three sizes, which is why the format stands on the first field
  // alone with a count of 3. Bit blocks are also rounded down to multiples of 8: 100 becomes 96.
  return {
      Member(&S::outputBlock)
          .InRecord(RecordKind::Dword, first)
          .InXml(XmlKind::Number, kBlockSizes, u"Output")
          .Clamped(kMinBitBlock, kMaxBitBlock, 8)
          .WhenAbsent(Absent::Default, Absent::Default)
          .Format(blockText, 3),
      Member(&S::inputBlock)
          .InRecord(RecordKind::Dword, first + 1)
          .InXml(XmlKind::Number, kBlockSizes, u"Input")
          .Clamped(kMinBitBlock, kMaxBitBlock, 8)
          .WhenAbsent(Absent::Default, Absent::Default),
      Member(&S::holdingBlock)
          .InRecord(RecordKind::Dword, first + 2)
          .InXml(XmlKind::Number, kBlockSizes, u"Holding")
          .Clamped(kMinRegisterBlock, kMaxRegisterBlock)
          .WhenAbsent(Absent::Default, Absent::Default),
      Member(&S::firstWordLow)
          .InRecord(RecordKind::Byte, first + 3)
          .InXml(XmlKind::Bool, kDataEncoding, u"FirstWordLow")
          .WhenAbsent(Absent::Default, Absent::Default)
          .Choice(text::kFirstWordLow, text::kFirstWordHigh),
  };
}

// Slot 4 follows the serial block fields in slots 0 to 3. A version 0 record ends before it, and
// the member then keeps its default pattern.
constexpr std::array<Field<S>, 1> kImportFile{
    Member(&S::importFile)
        .InRecord(RecordKind::Text, 4, CVirelDeviceProp::kVersion)
        .InXml(XmlKind::Text, kDataEncoding, u"TagImportFile")
        .WhenAbsent(Absent::Default, Absent::Default),
};
constexpr std::array<Field<S>, 1> kPort{
    Member(&S::port)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Number, u"Ethernet", u"Port")
        .Clamped(0, 65535)
        .WhenAbsent(Absent::Default, Absent::Default)
        .WhileInUse()
        .Format(text::kPortNumber),
};

constexpr auto kSerialFields = kit::JoinFields(BlockAndEncodingFields(0, text::kSerialBlockSizes), kImportFile);
// The port takes slot 0, which moves the block sizes and word order to slots 1 to 4.
constexpr auto kEthernetFields = kit::JoinFields(kPort, BlockAndEncodingFields(1, text::kEthernetBlockSizes));

constexpr kit::Schema<S> kSerialSchema{.fields = kSerialFields,
                                       .version = CVirelDeviceProp::kVersion,
                                       .recordName = u"BrandlowVirelSERIAL_Device_Prop",
                                       .unreadableNameRewinds = true};
// Holds no import file field, so an Ethernet device neither saves nor loads that member.
constexpr kit::Schema<S> kEthernetSchema{.fields = kEthernetFields};

using C = VirelChannelSettings;
constexpr kit::Spelling kProtocols[] = {
    {static_cast<std::int64_t>(SerialProtocol::Ascii), {u"ASCII"}, text::kModbusAscii},
    {static_cast<std::int64_t>(SerialProtocol::Rtu), {u"RTU"}, text::kModbusRtu},
};
// Text that matches no spelling becomes RTU, while a channel that was never loaded starts as ASCII
// from the struct.
constexpr std::array<Field<C>, 1> kChannelFields{
    kit::EnumMember<&C::protocol>()
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Choice, nullptr, u"Protocol")
        .OneOf({kProtocols, static_cast<std::int64_t>(SerialProtocol::Rtu)})
        .WhenAbsent(Absent::Default, Absent::Default)
        .Format(text::kProtocol),
};
constexpr kit::Schema<C> kChannelSchema{.fields = kChannelFields};

// A loaded XML element without a word order turns first word low on; a new device has it off.
VirelDeviceSettings WithFirstWordLow(VirelDeviceSettings settings) {
  settings.firstWordLow = true;
  return settings;
}

}  // namespace

// These sizes are the upper clamp limits; the port 502 and first word low off come from the
// struct.
VirelDeviceSettings EthernetDefaults() {
  VirelDeviceSettings s;
  s.outputBlock = 1024;
  s.inputBlock = 1024;
  s.holdingBlock = 120;
  return s;
}

CVirelChannelProp::CVirelChannelProp(CTableObj* owner, CVirelChannelProp* source)
    : SchemaProp(owner, kChannelSchema, {}, source != nullptr ? source->Get() : C{}) {}

CVirelDeviceProp::CVirelDeviceProp(CTableObj* owner, CVirelDeviceProp* source)
    : SchemaProp(owner, kSerialSchema, {}, source != nullptr ? source->Get() : S{}) {}

// Differs from the constructor's defaults in the word order alone: the sizes stay 256, 256 and 12.
VirelDeviceSettings CVirelDeviceProp::NewRecord() const { return WithFirstWordLow(S{}); }

CVirelTcpDeviceProp::CVirelTcpDeviceProp(CTableObj* owner, CVirelTcpDeviceProp* source)
    : SchemaProp(owner, kEthernetSchema, {}, source != nullptr ? source->Get() : EthernetDefaults()) {}

VirelDeviceSettings CVirelTcpDeviceProp::NewRecord() const { return WithFirstWordLow(EthernetDefaults()); }

}  // namespace nx::virel

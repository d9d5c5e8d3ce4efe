/*
 * Decodes property values into Value trees, using the datatype that the property identifier
 * implies. DecodePropertyValue isolates the content between the enclosing tags, DecodeByDatatype
 * picks a decoder from kDatatypes, and ArrayOf applies it to a whole array, its size or one
 * element. When that does not succeed, the same content is read again as a plain sequence of
 * tagged values. The decoders nest: each fills the `items` of its Value in wire order, with
 * `choice` naming the alternative taken, and ActionCommand calls back into DecodePropertyValue for
 * the value it carries.
 */
#include "drivers/protocols/bacnet/property_values.h"

#include <utility>

#include "drivers/protocols/bacnet/fields.h"

namespace nx::bacnet {
namespace {

using nx::bytes::ByteReader;

using Decoder = Status (*)(ByteReader& in, Value& out);

// These small functions give DecodeValue the Decoder signature, so that kDatatypes and
// ListUntilClosing can point to them.
Status CharacterStringElement(ByteReader& in, Value& out) {
  return DecodeValue(in, Kind::CharacterString, kApplicationTag, out);
}
Status UnsignedElement(ByteReader& in, Value& out) { return DecodeValue(in, Kind::Unsigned, kApplicationTag, out); }
Status ObjectElement(ByteReader& in, Value& out) {
  return DecodeValue(in, Kind::ObjectIdentifier, kApplicationTag, out);
}
Status AnyElement(ByteReader& in, Value& out) { return DecodeAnyValue(in, out); }

Status DateTime(ByteReader& in, Value& out) {
  // Starting from a fresh Value sets the kind and drops earlier items, since ReadPart appends.
  out = Value(Kind::DateTime);
  NX_BACNET_TRY(ReadPart(in, Kind::Date, kApplicationTag, out));
  return ReadPart(in, Kind::Time, kApplicationTag, out);
}

Status DateRange(ByteReader& in, Value& out) {
  out = Value(Kind::DateRange);
  NX_BACNET_TRY(ReadPart(in, Kind::Date, kApplicationTag, out));
  return ReadPart(in, Kind::Date, kApplicationTag, out);
}

// Network number, then MAC octets. The pair has no tags of its own around it, so callers that need
// an enclosure read it themselves.
Status Address(ByteReader& in, Value& out) {
  out = Value(Kind::Address);
  NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, kApplicationTag, out));
  return ReadPart(in, Kind::OctetString, kApplicationTag, out);
}

// The address becomes a nested Value: items[0] is the device's object identifier and items[1] the
// Address with its own two parts.
Status AddressBinding(ByteReader& in, Value& out) {
  out = Value(Kind::AddressBinding);
  NX_BACNET_TRY(ReadPart(in, Kind::ObjectIdentifier, kApplicationTag, out));
  Value address;
  NX_BACNET_TRY(Address(in, address));
  out.items.push_back(std::move(address));
  return Status::Ok;
}

// Choice 0 is a device identifier as a context-tagged primitive; choice 1 is an Address between
// opening and closing tag 1.
Status Recipient(ByteReader& in, Value& out) {
  out = Value(Kind::Recipient);
  if (NextTagIs(in, 0)) {
    out.choice = 0;
    return ReadPart(in, Kind::ObjectIdentifier, 0, out);
  }
  if (!NextTagIs(in, 1)) return Status::Failed;
  out.choice = 1;
  NX_BACNET_TRY(ExpectOpeningTag(in, 1));
  Value address;
  NX_BACNET_TRY(Address(in, address));
  out.items.push_back(std::move(address));
  return ExpectClosingTag(in, 1);
}

// Leaves two items, object and property, or three when an array index follows.
Status PropertyReferenceParts(ByteReader& in, Value& out) {
  NX_BACNET_TRY(ReadPart(in, Kind::ObjectIdentifier, 0, out));
  NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 1, out));
  // NextTagIs also matches a closing tag 2 (0x2F), which would end a surrounding construct and not
  // start an index, hence the second test.
  if (NextTagIs(in, 2) && !NextByteIs(in, ClosingTag(2))) NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 2, out));
  return Status::Ok;
}

Status DeviceObjectPropertyReference(ByteReader& in, Value& out) {
  out = Value(Kind::DeviceObjectPropertyReference);
  NX_BACNET_TRY(PropertyReferenceParts(in, out));
  // The optional device goes to `out.device` and not to `items`, so a third item can only be the
  // array index.
  if (NextTagIs(in, 3) && !NextByteIs(in, ClosingTag(3))) NX_BACNET_TRY(ReadObject(in, 3, out.device));
  return Status::Ok;
}

// Choice 0 is a time, 1 a sequence number, 2 a date and time between opening and closing tag 2.
Status TimeStamp(ByteReader& in, Value& out) {
  out = Value(Kind::TimeStamp);
  if (NextTagIs(in, 0)) {
    out.choice = 0;
    return ReadPart(in, Kind::Time, 0, out);
  }
  if (NextTagIs(in, 1)) {
    out.choice = 1;
    return ReadPart(in, Kind::Unsigned, 1, out);
  }
  if (!NextTagIs(in, 2)) return Status::Malformed;
  out.choice = 2;
  NX_BACNET_TRY(ExpectOpeningTag(in, 2));
  Value dateTime;
  NX_BACNET_TRY(DateTime(in, dateTime));
  out.items.push_back(std::move(dateTime));
  return ExpectClosingTag(in, 2);
}

Status LastRestoreTime(ByteReader& in, Value& out) {
  // 0xA4 is application tag 10 (Date) with length 4, the start of a bare date and time. The
  // alternatives of a TimeStamp start with context tags, so this one byte tells the two forms
  // apart.
  return NextByteIs(in, 0xA4) ? DateTime(in, out) : TimeStamp(in, out);
}

// The alternatives have no context tags, so the application tag number, which equals the Kind's
// value, selects between an increment (Real) and the default (Null). Another tag leaves the choice
// unset and reads nothing.
Status ClientCov(ByteReader& in, Value& out) {
  out = Value(Kind::ClientCov);
  const std::optional<std::uint8_t> tag = PeekTag(in);
  if (tag && !IsContextTag(*tag) && TagNumber(*tag) == static_cast<int>(Kind::Real)) {
    out.choice = 0;
    return ReadPart(in, Kind::Real, kApplicationTag, out);
  }
  if (tag && !IsContextTag(*tag) && TagNumber(*tag) == static_cast<int>(Kind::Null)) {
    out.choice = 1;
    return ReadPart(in, Kind::Null, kApplicationTag, out);
  }
  return Status::Ok;
}

// Choice 0 is a date, 1 a date range, 2 a week-and-day pattern. With none of these tags it returns
// Ok without reading; the element loops notice that by the unchanged position.
Status CalendarEntry(ByteReader& in, Value& out) {
  out = Value(Kind::CalendarEntry);
  if (NextTagIs(in, 0)) {
    out.choice = 0;
    return ReadPart(in, Kind::Date, 0, out);
  }
  if (NextTagIs(in, 1)) {
    out.choice = 1;
    NX_BACNET_TRY(ExpectOpeningTag(in, 1));
    Value range;
    NX_BACNET_TRY(DateRange(in, range));
    out.items.push_back(std::move(range));
    return ExpectClosingTag(in, 1);
  }
  if (NextTagIs(in, 2)) {
    out.choice = 2;
    Value raw;
    // A WeekNDay is an octet string of exactly three octets (month, week of month, day of week).
    // It is decoded as such and relabelled once the size is checked.
    NX_BACNET_TRY(DecodeValue(in, Kind::OctetString, 2, raw));
    if (raw.octets.size() != 3) return Status::Malformed;
    raw.kind = Kind::WeekNDay;
    out.items.push_back(std::move(raw));
  }
  return Status::Ok;
}

// Seven items in wire order: valid days, from time, to time, recipient, process identifier, issue
// confirmed notifications, transitions. The recipient is a nested Value at items[3].
Status Destination(ByteReader& in, Value& out) {
  out = Value(Kind::Destination);
  NX_BACNET_TRY(ReadPart(in, Kind::BitString, kApplicationTag, out));
  NX_BACNET_TRY(ReadPart(in, Kind::Time, kApplicationTag, out));
  NX_BACNET_TRY(ReadPart(in, Kind::Time, kApplicationTag, out));
  Value recipient;
  NX_BACNET_TRY(Recipient(in, recipient));
  out.items.push_back(std::move(recipient));
  NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, kApplicationTag, out));
  NX_BACNET_TRY(ReadPart(in, Kind::Boolean, kApplicationTag, out));
  return ReadPart(in, Kind::BitString, kApplicationTag, out);
}

Status TimeValue(ByteReader& in, Value& out) {
  out = Value(Kind::TimeValue);
  NX_BACNET_TRY(ReadPart(in, Kind::Time, kApplicationTag, out));
  Value value;
  // The scheduled value may be of any primitive type, so its own tag decides the kind.
  NX_BACNET_TRY(DecodeAnyValue(in, value));
  out.items.push_back(std::move(value));
  return Status::Ok;
}

// Elements read by `element` up to the closing tag `tag`, which is read too, as one List part.
Status ListUntilClosing(ByteReader& in, int tag, Decoder element, Value& into) {
  Value list(Kind::List);
  // Leaves the closing tag unread for ExpectClosingTag below. With tag 2 the loop stops at 0x2F,
  // and an empty construct gives an empty List.
  while (!NextByteIs(in, ClosingTag(tag))) {
    const std::size_t before = in.remaining();
    Value item;
    NX_BACNET_TRY(element(in, item));
    // An element that returns Ok without reading would otherwise repeat forever at the same
    // position.
    if (in.remaining() == before) return Status::Malformed;
    list.items.push_back(std::move(item));
  }
  // The elements stay together as one item of `into`, so the parts a caller reads afterwards keep
  // fixed positions.
  into.items.push_back(std::move(list));
  return ExpectClosingTag(in, tag);
}

// The result has a single item, the List of TimeValues; a day without entries has an empty List
// there.
Status DailySchedule(ByteReader& in, Value& out) {
  out = Value(Kind::DailySchedule);
  NX_BACNET_TRY(ExpectOpeningTag(in, 0));
  return ListUntilClosing(in, 0, TimeValue, out);
}

// Three items: the period, the List of TimeValues, the priority. `choice` tells whether the period
// is a CalendarEntry (0) or a reference to a calendar object (1).
Status SpecialEvent(ByteReader& in, Value& out) {
  out = Value(Kind::SpecialEvent);
  if (NextTagIs(in, 0)) {
    out.choice = 0;
    NX_BACNET_TRY(ExpectOpeningTag(in, 0));
    Value entry;
    NX_BACNET_TRY(CalendarEntry(in, entry));
    out.items.push_back(std::move(entry));
    NX_BACNET_TRY(ExpectClosingTag(in, 0));
  } else if (NextTagIs(in, 1)) {
    out.choice = 1;
    NX_BACNET_TRY(ReadPart(in, Kind::ObjectIdentifier, 1, out));
  } else {
    return Status::Malformed;
  }
  NX_BACNET_TRY(ExpectOpeningTag(in, 2));
  NX_BACNET_TRY(ListUntilClosing(in, 2, TimeValue, out));
  return ReadPart(in, Kind::Unsigned, 3, out);
}

// Parts in `items`: object, property, index (-1 when absent), value (Null when absent),
// priority, post delay (0 when absent), quit on failure, write successful.
Status ActionCommand(ByteReader& in, Value& out) {
  out = Value(Kind::ActionCommand);
  // Kept in `out.device`, so items[0] is the object whether or not a device was sent.
  if (NextTagIs(in, 0)) NX_BACNET_TRY(ReadObject(in, 0, out.device));
  NX_BACNET_TRY(ReadPart(in, Kind::ObjectIdentifier, 1, out));
  NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 2, out));
  std::int32_t index = kNoIndex;
  if (NextTagIs(in, 3)) NX_BACNET_TRY(ReadSigned32(in, 3, index));
  out.items.push_back(Value::Signed(index));
  std::optional<Value> value;
  // The property and index just read determine the value's datatype, so both must come before it.
  // items[1] is the property because nothing optional has been appended so far.
  NX_BACNET_TRY(DecodePropertyValue(in, 4, static_cast<std::int32_t>(out.items[1].number), index, value));
  // The Null keeps items[3] in place when the value could not be read in either way.
  out.items.push_back(value ? std::move(*value) : Value(Kind::Null));
  // Priority and post delay are appended even when absent, as 0, which keeps the two booleans at
  // items[6] and items[7].
  for (const int optional : {5, 6}) {
    std::uint32_t number = 0;
    if (NextTagIs(in, optional)) NX_BACNET_TRY(ReadUnsigned(in, optional, number));
    out.items.push_back(Value::Unsigned(number));
  }
  NX_BACNET_TRY(ReadPart(in, Kind::Boolean, 7, out));
  return ReadPart(in, Kind::Boolean, 8, out);
}

// One element of the action array: the commands between opening and closing tag 0, in order.
// Unlike ListUntilClosing, it puts them directly in `items`.
Status ActionList(ByteReader& in, Value& out) {
  out = Value(Kind::ActionList);
  NX_BACNET_TRY(ExpectOpeningTag(in, 0));
  while (!NextByteIs(in, ClosingTag(0))) {
    Value command;
    NX_BACNET_TRY(ActionCommand(in, command));
    out.items.push_back(std::move(command));
  }
  return ExpectClosingTag(in, 0);
}

// A PropertyStates value: one context-tagged primitive whose tag names the alternative.
Status PropertyStates(ByteReader& in, Value& out) {
  const std::optional<std::uint8_t> tag = PeekTag(in);
  if (!tag || !IsContextTag(*tag) || TagNumber(*tag) > 13) return Status::Malformed;
  const int choice = TagNumber(*tag);
  // Choice 0 is a boolean and 11 an unsigned; the others up to 13 are enumerations. A tag byte of
  // 0xB9 is context tag 11 with length 1, so one Unsigned octet follows.
  const Kind kind = choice == 0 ? Kind::Boolean : choice == 11 ? Kind::Unsigned : Kind::Enumerated;
  out = Value(Kind::PropertyStates);
  out.choice = choice;
  return ReadPart(in, kind, choice, out);
}

Status BitStringElement(ByteReader& in, Value& out) { return DecodeValue(in, Kind::BitString, kApplicationTag, out); }

// A DeviceObjectPropertyReference inside opening and closing tag 1, as one part.
Status EnclosedReference(ByteReader& in, Value& into) {
  NX_BACNET_TRY(ExpectOpeningTag(in, 1));
  Value reference;
  NX_BACNET_TRY(DeviceObjectPropertyReference(in, reference));
  into.items.push_back(std::move(reference));
  return ExpectClosingTag(in, 1);
}

// The opening tag's number selects the alternative. Each supported one begins with an Unsigned
// under context tag 0, and the switch reads the rest.
Status EventParameter(ByteReader& in, Value& out) {
  out = Value(Kind::EventParameter);
  const std::optional<std::uint8_t> tag = PeekTag(in);
  if (!tag || !IsOpeningTag(*tag)) return Status::Ok;
  const int choice = TagNumber(*tag);
  // Unsupported makes DecodePropertyValue fall back to the generic reading, whereas the Ok returns
  // around it keep an EventParameter with its choice unset.
  if (choice == 6 || choice == 8) return Status::Unsupported;
  if (choice > 7) return Status::Ok;
  out.choice = choice;
  // Steps over the opening tag already examined, a single byte for tags 0 to 7; the
  // ExpectClosingTag at the end pairs with it.
  in.skip(1);
  switch (choice) {
    case 0:  // change of bitstring
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 0, out));
      NX_BACNET_TRY(ReadPart(in, Kind::BitString, 1, out));
      NX_BACNET_TRY(ExpectOpeningTag(in, 2));
      NX_BACNET_TRY(ListUntilClosing(in, 2, BitStringElement, out));
      break;
    case 1:  // change of state
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 0, out));
      NX_BACNET_TRY(ExpectOpeningTag(in, 1));
      NX_BACNET_TRY(ListUntilClosing(in, 1, PropertyStates, out));
      break;
    case 2:  // change of value: a bitmask or a referenced property increment
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 0, out));
      NX_BACNET_TRY(ExpectOpeningTag(in, 1));
      // Without tag 0 the increment is required, so a third alternative fails in ReadPart.
      NX_BACNET_TRY(NextTagIs(in, 0) ? ReadPart(in, Kind::BitString, 0, out) : ReadPart(in, Kind::Real, 1, out));
      NX_BACNET_TRY(ExpectClosingTag(in, 1));
      break;
    case 3:  // command failure
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 0, out));
      NX_BACNET_TRY(EnclosedReference(in, out));
      break;
    case 4:  // floating limit
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 0, out));
      NX_BACNET_TRY(EnclosedReference(in, out));
      // The tags are read in ascending order and each is required, giving items[2] to items[4]
      // after the delay and the reference.
      for (const int limit : {2, 3, 4}) NX_BACNET_TRY(ReadPart(in, Kind::Real, limit, out));
      break;
    case 5:  // out of range
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 0, out));
      for (const int limit : {1, 2, 3}) NX_BACNET_TRY(ReadPart(in, Kind::Real, limit, out));
      break;
    default:  // 7, buffer ready
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 0, out));
      NX_BACNET_TRY(ReadPart(in, Kind::Unsigned, 1, out));
      break;
  }
  return ExpectClosingTag(in, choice);
}

// The datum of a log record: choice 8 is an error, 10 any value read generically, the others a
// primitive with their context tag, or an application-tagged one inside their opening tag.
Status LogDatum(ByteReader& in, int choice, Value& into) {
  // The primitive of choices 0 to 9 (choice 8, the failure, is read above).
  constexpr Kind kKinds[] = {Kind::BitString, Kind::Boolean,   Kind::Real, Kind::Enumerated, Kind::Unsigned,
                             Kind::Signed,    Kind::BitString, Kind::Null, Kind::Null,       Kind::Real};
  if (choice == 8 || choice == 10) {
    NX_BACNET_TRY(ExpectOpeningTag(in, choice));
    Value datum(Kind::List);
    if (choice == 8) {
      // The error class, then the error code.
      NX_BACNET_TRY(ReadPart(in, Kind::Enumerated, kApplicationTag, datum));
      NX_BACNET_TRY(ReadPart(in, Kind::Enumerated, kApplicationTag, datum));
    } else {
      // Marks the start of the content while `in` moves ahead to find its end.
      ByteReader content = in;
      // Steps over whole elements, so a closing tag 10 nested inside one of them is not taken for
      // the end.
      while (!in.empty() && !NextByteIs(in, ClosingTag(10))) {
        const std::optional<std::size_t> length = ElementLength(in);
        if (!length) return Status::Malformed;
        in.skip(*length);
      }
      // The difference of the two positions is the content's length: 12 bytes left at the start
      // and 5 now give 7 bytes.
      NX_BACNET_TRY(DecodeValueSequence(content.take(content.remaining() - in.remaining()), datum));
    }
    into.items.push_back(std::move(datum));
    return ExpectClosingTag(in, choice);
  }
  // Keeps the index within the ten entries of kKinds.
  if (choice > 10) return Status::Malformed;
  const Kind kind = kKinds[choice];
  // Accepts both encodings. A Real under choice 2 is either 2C and four octets, or 2E 44, four
  // octets and 2F.
  if (!NextByteIs(in, OpeningTag(choice))) return ReadPart(in, kind, choice, into);
  in.skip(1);
  NX_BACNET_TRY(ReadPart(in, kind, kApplicationTag, into));
  return ExpectClosingTag(in, choice);
}

// Two or three items: the timestamp, the datum, and the status flags when tag 2 follows. `choice`
// is that of the datum.
Status LogRecord(ByteReader& in, Value& out) {
  out = Value(Kind::LogRecord);
  NX_BACNET_TRY(ExpectOpeningTag(in, 0));
  Value stamp;
  NX_BACNET_TRY(DateTime(in, stamp));
  out.items.push_back(std::move(stamp));
  NX_BACNET_TRY(ExpectClosingTag(in, 0));
  NX_BACNET_TRY(ExpectOpeningTag(in, 1));
  const std::optional<std::uint8_t> tag = PeekTag(in);
  if (!tag) return Status::Malformed;
  // The tag is looked at but not consumed, since LogDatum reads it again as part of the datum.
  out.choice = TagNumber(*tag);
  NX_BACNET_TRY(LogDatum(in, out.choice, out));
  NX_BACNET_TRY(ExpectClosingTag(in, 1));
  if (NextTagIs(in, 2)) NX_BACNET_TRY(ReadPart(in, Kind::BitString, 2, out));
  return Status::Ok;
}

// Elements of an array or list. The whole property (kNoIndex) is a List of the elements up to
// the end of the construct; index 0 is the array's size; a higher index is that one element.
Status ArrayOf(ByteReader& in, std::int32_t index, Decoder element, Value& out) {
  // For a weekly schedule, kNoIndex gives a List of the days, index 0 the Unsigned 7, and index 1
  // the first day's DailySchedule without a List around it.
  if (index == kNoIndex) {
    out = Value(Kind::List);
    while (!in.empty()) {
      const std::size_t before = in.remaining();
      Value item;
      NX_BACNET_TRY(element(in, item));
      // An element whose choice is left unset reads nothing; another read would do the same.
      if (in.remaining() == before) return Status::Malformed;
      out.items.push_back(std::move(item));
    }
    return Status::Ok;
  }
  if (index == 0) return DecodeValue(in, Kind::Unsigned, kApplicationTag, out);
  if (index > 0) return element(in, out);
  // Negative indexes other than kNoIndex name no element.
  return Status::Malformed;
}

// `array` also decides whether the requested index matters: for a single-valued property it is
// ignored.
struct Datatype {
  std::uint32_t property;
  Decoder element;
  bool array;  // an array or a list of `element`, else one `element`
};

// A property missing here is not an error; it is read generically. An entry is worth adding where
// the elements are constructed or need a kind of their own.
constexpr Datatype kDatatypes[] = {
    {3, CharacterStringElement, true},            // action-text
    {7, UnsignedElement, true},                   // alarm-values
    {16, DateTime, false},                        // change-of-state-time
    {23, CalendarEntry, true},                    // date-list
    {30, AddressBinding, true},                   // device-address-binding
    {32, DateRange, false},                       // effective-period
    {38, SpecialEvent, true},                     // exception-schedule
    {39, UnsignedElement, true},                  // fault-values
    {54, DeviceObjectPropertyReference, true},    // list-of-object-property-references
    {71, DateTime, false},                        // modification-date
    {76, ObjectElement, true},                    // object-list
    {78, DeviceObjectPropertyReference, false},   // object-property-reference
    {83, EventParameter, false},                  // event-parameters
    {86, UnsignedElement, true},                  // priority
    {87, AnyElement, true},                       // priority-array
    {101, Recipient, false},                      // recipient
    {102, Destination, true},                     // recipient-list
    {110, CharacterStringElement, true},          // state-text
    {114, DateTime, false},                       // time-of-active-time-reset
    {115, DateTime, false},                       // time-of-state-count-reset
    {116, Recipient, true},                       // time-synchronization-recipients
    {123, DailySchedule, true},                   // weekly-schedule
    {127, ClientCov, false},                      // client-cov-increment
    {129, DateTime, false},                       // current-notify-time
    {130, TimeStamp, true},                       // event-time-stamps
    {131, LogRecord, true},                       // log-buffer
    {132, DeviceObjectPropertyReference, false},  // log-device-object-property
    {138, DateTime, false},                       // previous-notify-time
    {142, DateTime, false},                       // start-time
    {143, DateTime, false},                       // stop-time
    {149, DateTime, false},                       // maximum-value-timestamp
    {150, DateTime, false},                       // minimum-value-timestamp
    {157, LastRestoreTime, false},                // last-restore-time
};

// Handled apart from the table because the identifier stands for two datatypes, told apart by the
// content.
constexpr std::uint32_t kPropertyAction = 2;

// The value by the property's datatype; Failed when the table has none for it.
Status DecodeByDatatype(ByteReader in, std::int32_t property, std::int32_t index, Value& out) {
  if (property == static_cast<std::int32_t>(kPropertyAction)) {
    const std::optional<std::uint8_t> first = PeekTag(in);
    // Action lists start with opening tag 0, a context tag. An enumerated action, as a Loop object
    // has, starts with an application tag such as 0x91 and is left to the generic reading, as is
    // empty content.
    if (!first || !IsContextTag(*first)) return Status::Failed;
    return ArrayOf(in, index, ActionList, out);
  }
  for (const Datatype& d : kDatatypes) {
    if (static_cast<std::int32_t>(d.property) != property) continue;
    return d.array ? ArrayOf(in, index, d.element, out) : d.element(in, out);
  }
  return Status::Failed;
}

}  // namespace

// Reads one value between opening and closing `enclosingTag`. `out` stays empty when nothing could
// be read from the content, and the status can still be Ok, so callers must check both.
Status DecodePropertyValue(ByteReader& in, int enclosingTag, std::int32_t property, std::int32_t index,
                           std::optional<Value>& out) {
  out.reset();
  const std::optional<std::size_t> length = ElementLength(in);
  // The length includes the opening and closing tags, one byte each, so anything under 2 cannot be
  // an enclosed value.
  if (!length || *length < 2) return Status::Malformed;
  ByteReader construct = in;
  NX_BACNET_TRY(ExpectOpeningTag(construct, enclosingTag));
  // Moves the caller past the whole construct before the content is decoded, so an unreadable
  // value does not hide the fields after it.
  in.skip(*length);
  // For 3E 91 00 3F the length is 4 and the content is 91 00. `construct` is left at the closing
  // tag.
  const ByteReader content = construct.take(*length - 2);
  Value value;
  // The decoder works on a copy of the reader, so a failed attempt leaves `content` at its start
  // for the second one.
  if (DecodeByDatatype(content, property, index, value) == Status::Ok) {
    out = std::move(value);
  } else {
    Value generic;
    const Status status = DecodeValueSequence(content, generic);
    // Values read before a failure are kept; only a failure with no value at all leaves `out`
    // empty.
    if (status == Status::Ok || !generic.items.empty()) out = std::move(generic);
  }
  return ExpectClosingTag(construct, enclosingTag);
}

}  // namespace nx::bacnet

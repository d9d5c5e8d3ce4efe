/*
 * Turns macro lists into XML elements and back, driven by field tables that name each element. The
 * address type is handled between two of those tables because it is stored as a name, not a
 * number. Loading takes the read macros first, since each link then looks up its trigger among
 * them and copies type, source ID and count from it. The caller's lists are replaced only after
 * both lists have loaded.
 */
#include "drivers/ti505/hiunet/macro_xml.h"

#include <algorithm>
#include <array>

#include "common/xml/xml_access.h"
#include "drivers/kit/settings/settings_schema.h"
#include "drivers/kit/settings/xml_elements.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/ti505/common/addressing/tiway_memory_types.h"

namespace nx::ti505 {
namespace {

using kit::Absent;
using kit::Member;
using kit::XmlKind;
using kit::xml_elements::ForEachElement;
using M = TiwayMacro;

constexpr const WCHAR* kReadList = u"ReadMacroList";
constexpr const WCHAR* kReadElement = u"ReadMacro";
constexpr const WCHAR* kLinkList = u"LinkMacroList";
constexpr const WCHAR* kLinkElement = u"LinkMacro";
constexpr const WCHAR* kAddressType = u"AddressType";

// Makes one table entry: a member, its element name and how its text is read. An absent element
// takes its value from the defaults passed to ReadXml. The flag entries below share one member and
// differ by their bit.
template <class F>
constexpr auto Read(F field, const WCHAR* name, XmlKind kind = XmlKind::Number) {
  return Member(field).InXml(kind, nullptr, name).WhenAbsent(Absent::Default, Absent::Default);
}

// The address type goes between the secondary and the start by hand (its name).
constexpr auto kReadHead = std::to_array<kit::Field<M>>({
    Read(&M::number, u"ReadMacroNumber"),
    Read(&M::secondary, u"MacroSecondaryAddress"),
});
// The order of the entries is the order of the elements in the file; the save writes AddressType
// just before these.
constexpr auto kReadTail = std::to_array<kit::Field<M>>({
    Read(&M::start, u"StartingAddress"),
    Read(&M::end, u"EndingAddress"),
    Read(&M::sourceId, u"SourceID"),
    Read(&M::reissueDelay, u"ReIssueDelay"),
    Read(&M::flags, u"FreezeAndRespondOnException", XmlKind::Bit).Bits(kMacroFreezeOnException),
    Read(&M::flags, u"Repetitive", XmlKind::Bit).Bits(kMacroRepetitive),
    Read(&M::flags, u"AutoEnable", XmlKind::Bit).Bits(kMacroAutoEnable),
});
// No end, count, type or source ID here: the load derives them from the trigger, so they cannot
// disagree with it.
constexpr auto kLinkFields = std::to_array<kit::Field<M>>({
    Read(&M::trigger, u"TriggerMacroNumber"),
    Read(&M::number, u"ActionMacroNumber"),
    Read(&M::secondary, u"MacroSecondaryAddress"),
    Read(&M::start, u"StartingAddress"),
    Read(&M::flags, u"FreezeAndRespondOnException", XmlKind::Bit).Bits(kMacroFreezeOnException),
});
constexpr kit::Schema<M> kReadHeadSchema{kReadHead, 0};
constexpr kit::Schema<M> kReadTailSchema{kReadTail, 0};
constexpr kit::Schema<M> kLinkSchema{kLinkFields, 0};

// What an element that is absent reads as.
constexpr M kXmlDefaults{.number = 1, .reissueDelay = 1};

// Gives the table number of the named memory type, comparing in upper case, so "v" finds "V". An
// absent element or an unknown name gives type 0 and does not fail the load.
std::uint32_t TypeNamed(IXmlFile* xml, void* element, const WCHAR* prefix) {
  CString name;
  if (xml->ReadElement(element, prefix, kAddressType, false, name) == nullptr) return 0;
  const std::u16string upper = kit::UpperAscii(std::u16string_view(static_cast<const WCHAR*>(name)));
  for (const TiwayMemoryType& type : TiwayMemoryTypes()) {
    if (type.name == upper) return static_cast<std::uint32_t>(TiwayMemoryTypeNumber(type));
  }
  return 0;
}

}  // namespace

bool SaveTiwayMacroListsXml(IXmlFile* xml, void* adapter, const WCHAR* prefix, const TiwayMacroLists& lists) {
  // Links are skipped as well here, because without a read macro none of them could find its
  // trigger on loading.
  if (lists.reads.empty()) return true;
  void* reads = xml->WriteElement(adapter, prefix, kReadList, false, u"");
  bool ok = reads != nullptr;
  for (const M& macro : lists.reads) {
    // Once a write has failed, ok stays false: the remaining rounds get a null element and write
    // nothing more.
    void* element = ok ? xml->WriteElement(reads, prefix, kReadElement, false, u"") : nullptr;
    ok = element != nullptr && kit::WriteXml(xml, element, prefix, kReadHeadSchema, macro, 0) &&
         xml->WriteElement(element, prefix, kAddressType, true,
                           CString(std::u16string(TiwayMemoryTypes()[macro.addressType].name).c_str())) != nullptr &&
         kit::WriteXml(xml, element, prefix, kReadTailSchema, macro, 0);
  }
  if (lists.links.empty()) return ok;
  void* links = ok ? xml->WriteElement(adapter, prefix, kLinkList, false, u"") : nullptr;
  ok = links != nullptr;
  for (const M& macro : lists.links) {
    void* element = ok ? xml->WriteElement(links, prefix, kLinkElement, false, u"") : nullptr;
    ok = element != nullptr && kit::WriteXml(xml, element, prefix, kLinkSchema, macro, 0);
  }
  return ok;
}

// The caller's lists change only on success, but leftOut may already hold numbers when the load
// fails.
bool LoadTiwayMacroListsXml(IXmlFile* xml, void* adapter, const WCHAR* prefix, TiwayMacroLists& lists,
                            std::vector<std::uint32_t>& leftOut) {
  TiwayMacroLists loaded;
  if (adapter == nullptr) {
    lists = loaded;
    return true;
  }
  const bool readsLoaded = ForEachElement(xml, adapter, prefix, kReadList, kReadElement, [&](void* element) {
    // Returning false from the callback fails the whole load; returning true goes on to the next
    // element.
    if (loaded.reads.size() >= kMaxMacros) return false;
    // The trigger is not among the fields read, so it stays kNoTriggerMacro and marks this as a
    // read macro.
    M macro;
    kit::ReadXml(xml, element, prefix, kReadHeadSchema, kXmlDefaults, macro);
    macro.addressType = TypeNamed(xml, element, prefix);
    kit::ReadXml(xml, element, prefix, kReadTailSchema, kXmlDefaults, macro);
    // Has to come before the subtraction, which is unsigned and would wrap to a huge count.
    if (macro.end < macro.start) return false;
    // Both ends belong to the range: start 10 and end 19 give 10 elements.
    macro.count = macro.end - macro.start + 1;
    loaded.reads.push_back(macro);
    return true;
  });
  if (!readsLoaded) return false;
  const bool linksLoaded = ForEachElement(xml, adapter, prefix, kLinkList, kLinkElement, [&](void* element) {
    if (loaded.Count() >= kMaxMacros) return false;
    M macro;
    kit::ReadXml(xml, element, prefix, kLinkSchema, kXmlDefaults, macro);
    // Only the read macros are searched, so a link cannot be triggered by another link.
    const auto trigger = std::ranges::find(loaded.reads, macro.trigger, &M::number);
    if (trigger == loaded.reads.end()) {
      leftOut.push_back(macro.number);
      return true;
    }
    macro.addressType = trigger->addressType;
    macro.sourceId = trigger->sourceId;
    macro.count = trigger->count;
    // With start 100 and a trigger of 10 elements, the link ends at 109.
    macro.end = macro.start + macro.count - 1;
    // Catches a sum that wrapped past 32 bits: start 4294967292 with 10 elements would end at 5.
    if (macro.end < macro.start) return false;
    loaded.links.push_back(macro);
    return true;
  });
  if (!linksLoaded) return false;
  lists = std::move(loaded);
  return true;
}

}  // namespace nx::ti505

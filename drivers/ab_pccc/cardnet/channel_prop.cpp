/*
 * Keeps a channel's card settings and moves them between the binary record, the XML and the
 * summary text. Records go through the schema table, with old card codes mapped and SST stations
 * raised to 1; the XML is read by LoadCard and written by SaveCard, which must agree on element
 * names. The settings also yield a board name, which Load uses to register ISA boards or detect
 * PKTX cards through CardHost. Board names are guarded by PropLock, while the card states are
 * atomics.
 */
#include "drivers/ab_pccc/cardnet/channel_prop.h"

#include <array>
#include <cstdio>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::cardnet {
namespace {

using S = CardChannelSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;

// The number ties a setting to its place in the record, 0 to 8; changing one would misread records
// already written.
constexpr auto kFields = std::to_array<Field<S>>({
    Member(&S::cardType).InRecord(RecordKind::Dword, 0),
    Member(&S::network).InRecord(RecordKind::Dword, 1),
    Member(&S::stationAddress).InRecord(RecordKind::Dword, 2),
    Member(&S::baudRate).InRecord(RecordKind::Dword, 3),
    Member(&S::memoryAddress).InRecord(RecordKind::Dword, 4),
    Member(&S::ioPort).InRecord(RecordKind::Dword, 5),
    Member(&S::interrupt).InRecord(RecordKind::Dword, 6),
    Member(&S::pciCardInstance).InRecord(RecordKind::Dword, 7),
    Member(&S::pktxChannel).InRecord(RecordKind::Dword, 8, 1),
});

// Records before version 2 numbered the SST and PCMCIA cards one bit lower.
void MapOldCardCodes(S& s, WORD version) {
  // The check is needed because the old numbers are valid codes today: 8 now means the SST PCI
  // card, and mapping it in a current record would turn it into 16, the SST ISA card.
  if (version >= 2) return;
  switch (s.cardType) {
    case 4:
      s.cardType = kCardSstPci;
      break;
    case 8:
      s.cardType = kCardSstIsa;
      break;
    case 16:
      s.cardType = kCardPcmkb;
      break;
    default:
      break;
  }
}

constexpr kit::Schema<S> kSchema{kFields, CCardChannelProp::kVersion, nullptr, MapOldCardCodes};
constexpr kit::PropRules kRules{.xmlStart = kit::LoadStart::Current, .inUse = kit::InUse::Ignore};

class Quiet final : public CardHost {
 public:
  bool IsLegacySystem() override { return false; }
  void Log(UINT, const WCHAR*) override {}
  void RegisterPciBoards() override {}
  void RegisterIsaBoard(const S&, const std::u16string&) override {}
  void DetectPktxCard(int, const std::u16string&, bool) override {}
};

std::u16string Widen(const char* text) {
  std::u16string out;
  for (; *text != 0; ++text) out.push_back(static_cast<char16_t>(*text));
  return out;
}

std::u16string WithNumber(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return Widen(buffer);
}

// ---- XML ----

class XmlCard {
 public:
  // Keeps only pointers, so the file and prefix must outlive it. Elements from Child and Open stay
  // held until passed to Release.
  XmlCard(CXmlFile* xml, const WCHAR* prefix) : m_xml(xml), m_prefix(prefix) {}

  void* Child(void* parent, const WCHAR* name) { return m_xml->GetElement(parent, m_prefix, name, false); }
  bool Has(void* parent, const WCHAR* name) { return m_xml->GetElement(parent, m_prefix, name, true) != nullptr; }

  // nullopt means the element is missing, an empty string that it is there without text. The
  // readers differ: missing gives a default, unknown text keeps the old value.
  std::optional<std::u16string> Text(void* parent, const WCHAR* name) {
    CString text;
    if (m_xml->ReadElement(parent, m_prefix, name, true, text) == nullptr) return std::nullopt;
    return std::u16string(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  }
  std::int32_t Number(void* parent, const WCHAR* name, std::int32_t absent) {
    XmlFirstInt32 value = absent;
    m_xml->ReadElement(parent, m_prefix, name, true, value);
    return value;
  }

  bool Write(void* parent, const WCHAR* name, std::u16string_view text) {
    const std::u16string value(text);
    return m_xml->WriteElement(parent, m_prefix, name, true, value.c_str()) != nullptr;
  }
  bool Write(void* parent, const WCHAR* name, std::int32_t value) {
    return m_xml->WriteElement(parent, m_prefix, name, true, static_cast<XmlFirstInt32>(value)) != nullptr;
  }
  void* Open(void* parent, const WCHAR* name) { return m_xml->WriteElement(parent, m_prefix, name, false, u""); }
  // Null and the found marker are not elements to give back, so callers may pass whatever they
  // got.
  void Release(void* element) {
    if (element != nullptr && element != IXmlFile::FoundMarker()) m_xml->ReleaseElement(element);
  }

 private:
  CXmlFile* m_xml;
  const WCHAR* m_prefix;
};

bool SameText(std::u16string_view a, std::u16string_view b) { return kit::UpperAscii(a) == kit::UpperAscii(b); }

// Interrupt elements: missing or "None" is None, a known IRQ is taken, other text keeps the
// value.
void ReadInterrupt(XmlCard& x, void* parent, const WCHAR* name, S& s) {
  const std::optional<std::u16string> text = x.Text(parent, name);
  if (!text) {
    s.interrupt = kNoInterrupt;
    return;
  }
  if (const std::optional<int> irq = InterruptOfText(*text)) s.interrupt = *irq;
}

// A missing element gives the network's first rate, index 3 (300) on DH-485 or 0 (57.6K) on DH+. A
// rate of the other network is ignored: 19.2K, index 9, leaves a DH+ channel as it was.
void ReadBaud(XmlCard& x, void* parent, int network, S& s) {
  const std::optional<std::u16string> text = x.Text(parent, u"BaudRate");
  if (!text) {
    s.baudRate = network == kNetworkDh485 ? kFirstDh485Baud : 0;
    return;
  }
  const std::optional<int> baud = BaudRateOfText(*text);
  if (baud && BaudBelongsTo(network, *baud)) s.baudRate = *baud;
}

// "Network" of the single-network cards: always DH+; any other text is logged.
void ReadDhPlusOnly(XmlCard& x, void* parent, CardHost& host, S& s) {
  // The message names the card by s.cardType, so the caller has to set that first.
  const std::optional<std::u16string> network = x.Text(parent, u"Network");
  if (network && !SameText(*network, u"DH+")) {
    host.Log(strings::kBadXmlNetwork, std::u16string(CardTypeName(s.cardType)).c_str());
  }
  s.network = kNetworkDhPlus;
}

// The settings for XML that names no card: KT on DH+, station 0, at the same 0xD4000 that LoadCard
// uses for a KT without an address.
void NoCard(S& s) {
  s.cardType = kCardKt;
  s.network = kNetworkDhPlus;
  s.interrupt = kNoInterrupt;
  s.stationAddress = 0;
  s.memoryAddress = 0xD4000;
  s.pciCardInstance = 0;
  s.pktxChannel = 1;
}

// Reads only the elements that belong to the card type. Missing numbers get defaults that depend
// on the card.
void LoadCard(XmlCard& x, void* card, int type, CardHost& host, S& s) {
  s.cardType = type;
  switch (type) {
    case kCardKt: {
      ReadDhPlusOnly(x, card, host, s);
      s.stationAddress = x.Number(card, u"StationNumber", 0);
      const std::optional<std::u16string> baud = x.Text(card, u"BaudRate");
      if (baud && !SameText(*baud, u"57.6K")) host.Log(strings::kBadXmlBaudRate, u"KT");
      s.baudRate = 0;
      s.memoryAddress = x.Number(card, u"KTMemoryAddress", 0xD4000);
      ReadInterrupt(x, card, u"KTInterrupt", s);
      return;
    }
    case kCardKtxd:
    case kCardPktx:
    case kCardPktxd:
    case kCardPcmkb: {
      // The network is told by which element exists. DH+ is tried first, so it wins if both are
      // present.
      void* net = x.Child(card, u"DHPlusNetwork");
      s.network = kNetworkDhPlus;
      if (net == nullptr) {
        net = x.Child(card, u"DH485Network");
        s.network = kNetworkDh485;
      }
      if (net == nullptr) {
        // With neither network element the common defaults apply, but the card itself is known, so
        // its type is put back after NoCard has set KT.
        NoCard(s);
        s.cardType = type;
        return;
      }
      s.stationAddress = x.Number(net, u"StationNumber", 0);
      ReadBaud(x, net, s.network, s);
      if (type == kCardKtxd) {
        s.memoryAddress = x.Number(net, u"KTMemoryAddress", 0xD4000);
        ReadInterrupt(x, net, u"KTInterrupt", s);
      } else {
        s.pciCardInstance = x.Number(net, u"PCICardInstance", 0);
        if (type != kCardPcmkb) s.pktxChannel = x.Number(net, u"PKTXChannel", 1);
      }
      x.Release(net);
      return;
    }
    case kCardSstPci:
    case kCardSstIsa: {
      ReadDhPlusOnly(x, card, host, s);
      s.stationAddress = x.Number(card, u"StationNumber", 1);
      const std::optional<std::u16string> baud = x.Text(card, u"BaudRate");
      // Only indexes 0 to 2 pass: 230K (2) is taken, while 300 (3) belongs to DH-485 and is
      // ignored.
      if (!baud) {
        s.baudRate = 0;
      } else if (const std::optional<int> index = BaudRateOfText(*baud); index && *index < kFirstDh485Baud) {
        s.baudRate = *index;
      }
      if (type == kCardSstPci) {
        s.pciCardInstance = x.Number(card, u"PCICardInstance", 0);
        s.pktxChannel = 1;
      } else {
        s.memoryAddress = x.Number(card, u"MemoryAddress", 0xA0000);
        s.ioPort = x.Number(card, u"IOPort", 0x200);
        ReadInterrupt(x, card, u"Interrupt", s);
      }
      return;
    }
    default:
      return;
  }
}

// Every interrupt of the list is written, so that each reads back as it was.
bool WriteInterrupt(XmlCard& x, void* parent, const WCHAR* name, int irq) {
  // An IRQ outside the list, such as 8, has no text: nothing is written, this counts as success,
  // and loading the missing element gives None.
  const std::u16string text = InterruptName(irq);
  return text.empty() || x.Write(parent, name, text);
}

// Counterpart of LoadCard: a new or renamed element has to be changed in both. The && chains stop
// at the first failed write.
bool SaveCard(XmlCard& x, void* card, const S& s) {
  bool ok = true;
  switch (s.cardType) {
    case kCardKt:
      ok = x.Write(card, u"Network", u"DH+") && x.Write(card, u"StationNumber", s.stationAddress) &&
           x.Write(card, u"BaudRate", u"57.6K") && x.Write(card, u"KTMemoryAddress", s.memoryAddress) &&
           WriteInterrupt(x, card, u"KTInterrupt", s.interrupt);
      return ok;
    case kCardKtxd:
    case kCardPktx:
    case kCardPktxd:
    case kCardPcmkb: {
      void* net = x.Open(card, s.network == kNetworkDh485 ? u"DH485Network" : u"DHPlusNetwork");
      if (net == nullptr) return false;
      ok = x.Write(net, u"StationNumber", s.stationAddress);
      // A rate that does not fit the network is left out; on loading, the missing element gives
      // the network's first rate.
      if (ok && BaudBelongsTo(s.network, s.baudRate)) ok = x.Write(net, u"BaudRate", BaudRateName(s.baudRate));
      if (ok && s.cardType == kCardKtxd) {
        ok = x.Write(net, u"KTMemoryAddress", s.memoryAddress) && WriteInterrupt(x, net, u"KTInterrupt", s.interrupt);
      } else if (ok) {
        ok = x.Write(net, u"PCICardInstance", s.pciCardInstance) &&
             (s.cardType == kCardPcmkb || x.Write(net, u"PKTXChannel", s.pktxChannel));
      }
      x.Release(net);
      return ok;
    }
    case kCardSstPci:
    case kCardSstIsa:
      ok = x.Write(card, u"Network", u"DH+") && x.Write(card, u"StationNumber", s.stationAddress);
      if (ok && BaudBelongsTo(kNetworkDhPlus, s.baudRate)) ok = x.Write(card, u"BaudRate", BaudRateName(s.baudRate));
      if (ok && s.cardType == kCardSstPci) {
        ok = x.Write(card, u"PCICardInstance", s.pciCardInstance);
      } else if (ok) {
        ok = x.Write(card, u"MemoryAddress", s.memoryAddress) && x.Write(card, u"IOPort", s.ioPort) &&
             WriteInterrupt(x, card, u"Interrupt", s.interrupt);
      }
      return ok;
    default:
      return true;
  }
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// Names a board by what tells it apart: the PCI instance, or the memory address for the ISA cards.
// Address 0xD4000 gives DHPD4000, and instance 1 of an SST PCI card gives SSTPCI1; a PCMK/B has no
// number.
std::u16string BoardNameOf(const CardChannelSettings& s, bool legacyNt) {
  switch (s.cardType) {
    case kCardPktx:
      return WithNumber("PKTX%d", s.pciCardInstance);
    case kCardPktxd:
      // Instance 0 is PKTXD0 on a legacy system; elsewhere it is PKTX0, the same name a PKTX card
      // gets.
      return WithNumber(legacyNt ? "PKTXD%d" : "PKTX%d", s.pciCardInstance);
    case kCardSstPci:
      return WithNumber("SSTPCI%d", s.pciCardInstance);
    case kCardPcmkb:
      return u"PCMK";
    default:
      return WithNumber("DHP%05X", s.memoryAddress);
  }
}

// One instance for the whole program, built at first use and kept until exit, so settings objects
// may hold a reference to it.
CardHost& QuietCardHost() {
  static Quiet quiet;
  return quiet;
}

CCardChannelProp::CCardChannelProp(CTableObj* owner, CCardChannelProp* source, CardHost& host)
    : SchemaProp(owner, kSchema, kRules, S{}), m_host(host) {
  if (source != nullptr) Copy(*source);
}

// Takes the board names under the source's lock and stores them under its own, one after the
// other. Holding both at once could deadlock two objects being copied into each other. The
// argument must be a CCardChannelProp, as the cast does not check.
void CCardChannelProp::Copy(const CCustomProp& other) {
  SchemaProp::Copy(other);
  auto* source = const_cast<CCardChannelProp*>(static_cast<const CCardChannelProp*>(&other));
  if (source == this) return;
  std::u16string board;
  std::u16string previous;
  {
    kit::PropLock lock(*source);
    board = source->m_boardName;
    previous = source->m_previousBoardName;
  }
  {
    kit::PropLock lock(*this);
    m_boardName = board;
    m_previousBoardName = previous;
  }
  m_cardFault = source->m_cardFault.load();
  m_changed = source->m_changed.load();
  m_cardState = source->m_cardState.load();
  m_sstCardState = source->m_sstCardState.load();
  m_legacyNt = source->m_legacyNt.load();
}

// The card states describe the card before the change, so a new type clears them; setting the same
// type again keeps them.
int CCardChannelProp::SetCardType(int type) {
  const int changed = Change(&CardChannelSettings::cardType, type);
  if (changed != 0) ResetCardState();
  return changed;
}

int CCardChannelProp::SetCardFault(int fault) { return m_cardFault.exchange(fault) != fault ? 1 : 0; }

void CCardChannelProp::ResetCardState() {
  m_cardState = 0;
  m_sstCardState = 0;
}

// Each call moves the current name to the previous one, even if nothing changed: two calls in a
// row with the same settings make both equal. After a change, call this once and then
// PreviousBoardName to get the name given before.
std::u16string CCardChannelProp::GetBoardName() {
  kit::PropLock lock(*this);
  // The settings are read through Inspect's lock; the critical section is re-entrant.
  const S s = Stored();
  m_previousBoardName = m_boardName;
  m_boardName = BoardNameOf(s, m_legacyNt);
  return m_boardName;
}

std::u16string CCardChannelProp::PreviousBoardName() {
  kit::PropLock lock(*this);
  return m_previousBoardName;
}

void CCardChannelProp::RegisterPciBoardsOnLegacySystem() {
  if (!m_host.IsLegacySystem()) return;
  m_host.RegisterPciBoards();
  m_legacyNt = true;
}

void CCardChannelProp::RegisterIsaBoard() {
  const S s = Stored();
  if (!IsIsaCard(s.cardType)) return;
  m_host.RegisterIsaBoard(s, GetBoardName());
}

void CCardChannelProp::DetectPktxCard() {
  const S s = Stored();
  if (IsPktxCard(s.cardType)) DetectPktxCardAt(s.pciCardInstance);
}

// Detects at an instance that need not be the stored one: only the local copy is changed. The
// owner counts as in use while it has references.
void CCardChannelProp::DetectPktxCardAt(int instance) {
  S s = Stored();
  s.pciCardInstance = instance;
  CTableObj* owner = GetOwner();
  const bool inUse = owner != nullptr && owner->GetRefCount() != 0;
  kit::PropLock lock(*this);
  m_host.DetectPktxCard(instance, BoardNameOf(s, m_legacyNt), inUse);
}

// Order matters: the legacy flag is set first because board names depend on it, and the record is
// loaded before detection and registration, which work on the stored settings.
int CCardChannelProp::Load(CFile* file) {
  if (m_host.IsLegacySystem()) {
    m_host.Log(strings::kLegacySystem, nullptr);
    m_host.RegisterPciBoards();
    m_legacyNt = true;
  } else {
    m_legacyNt = false;
  }
  const int loaded = SchemaProp::Load(file);
  DetectPktxCard();
  RegisterIsaBoard();
  return loaded;
}

void CCardChannelProp::FixUpRecord(CardChannelSettings& settings, WORD) {
  if (IsSstCard(settings.cardType) && settings.stationAddress == 0) settings.stationAddress = 1;
}

bool CCardChannelProp::LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, CardChannelSettings& s) {
  XmlCard x(xml, prefix);
  void* info = x.Child(element, u"CardInfo");
  if (info == nullptr) {
    NoCard(s);
    return true;
  }
  // The first card element found in this order wins, and any others are passed over. Each type
  // listed needs a row in the card table, as FindCard's result is used unchecked.
  static constexpr CardType kOrder[] = {kCardKt,    kCardKtxd,   kCardPktx,  kCardPcmkb,
                                        kCardPktxd, kCardSstIsa, kCardSstPci};
  bool found = false;
  for (CardType type : kOrder) {
    void* card = x.Child(info, std::u16string(FindCard(type)->element).c_str());
    if (card == nullptr) continue;
    LoadCard(x, card, type, m_host, s);
    x.Release(card);
    found = true;
    break;
  }
  if (!found) NoCard(s);
  x.Release(info);
  return true;
}

bool CCardChannelProp::SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const CardChannelSettings& s) {
  XmlCard x(xml, prefix);
  void* info = x.Open(element, u"CardInfo");
  if (info == nullptr) return false;
  bool ok = true;
  // An unknown card type leaves CardInfo without a card element and still counts as saved;
  // LoadXmlPart then falls back to NoCard.
  if (const CardInfo* card = FindCard(s.cardType)) {
    void* cardElement = x.Open(info, std::u16string(card->element).c_str());
    ok = cardElement != nullptr && SaveCard(x, cardElement, s);
    x.Release(cardElement);
  }
  x.Release(info);
  return ok;
}

void CCardChannelProp::AppendSummaryPart(CString& text, const CardChannelSettings& s) {
  const CString end = Loaded(strings::kLineEnd);
  auto line = [&](UINT id, auto... values) {
    CString piece;
    piece.Format(static_cast<const WCHAR*>(Loaded(id)), values...);
    text += piece;
    text += end;
  };
  text += end;
  line(strings::kSummaryHeading);
  line(strings::kSummaryType, std::u16string(CardTypeName(s.cardType)).c_str());
  line(strings::kSummaryNetwork, std::u16string(NetworkName(s.network)).c_str());
  // The stored station is a plain number and only its text differs: station 10 shows as 12 on DH+
  // and as 10 on DH-485.
  line(s.network == kNetworkDh485 ? strings::kSummaryStationDecimal : strings::kSummaryStationOctal, s.stationAddress);
  line(strings::kSummaryBaudRate, std::u16string(BaudRateName(s.baudRate)).c_str());
  if (IsIsaCard(s.cardType)) {
    line(strings::kSummaryMemory, s.memoryAddress);
    if (s.cardType == kCardSstIsa) line(strings::kSummaryIoPort, s.ioPort);
    if (s.interrupt == kNoInterrupt || (s.interrupt >= 2 && s.interrupt <= 9)) {
      line(strings::kSummaryInterrupt, InterruptName(s.interrupt).c_str());
    }
  } else if (IsPktxCard(s.cardType)) {
    line(strings::kSummaryPciSlot);
    // The line helper has just added a line end; it is cut off so that the instance number follows
    // on the same line.
    text.Delete(text.GetLength() - end.GetLength(), end.GetLength());
    CString number;
    number.Format(u"%d", s.pciCardInstance);
    text += number;
    text += end;
    number.Format(u"%d", s.pktxChannel);
    text += Loaded(strings::kSummaryPktxChannel);
    text += number;
  } else if (s.cardType == kCardSstPci || s.cardType == kCardPcmkb) {
    CString number;
    number.Format(u"%d", s.pciCardInstance);
    text += Loaded(strings::kSummaryPciSlot);
    text += number;
  }
}

void CCardChannelProp::GetSettingsText(CString& text) {
  SchemaProp::GetSettingsText(text);
  // Asking for the text also registers an ISA card's board again, which goes through GetBoardName
  // and so moves the previous name along.
  RegisterIsaBoard();
}

}  // namespace nx::cardnet

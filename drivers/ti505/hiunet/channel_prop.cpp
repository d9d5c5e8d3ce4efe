/*
 * Joins the adapter, channel A, channel B, network manager and HIU settings with the macro lists
 * into one channel settings object. In XML the adapter type and host mode choose the elements, and
 * with them which members are loaded or saved; the binary form holds them in a fixed order behind
 * a version. A third way in is a packed block of sixteen words, unpacked field by field. Settings
 * are taken from a member and put back as whole structs.
 */
#include "drivers/ti505/hiunet/channel_prop.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/xml_elements.h"

namespace nx::ti505 {
namespace {

using kit::xml_elements::Child;
using kit::xml_elements::Open;

constexpr const WCHAR* kTiway1 = u"TIWAY1";
constexpr const WCHAR* kUnilink = u"UNILINK";
constexpr const WCHAR* kMhiu = u"MHIU";
constexpr const WCHAR* kHiu = u"HIU";
constexpr const WCHAR* kNetworkConfiguration = u"NetworkConfiguration";

// ---- the legacy block: sixteen little-endian words ----

std::uint32_t Bits(std::uint32_t word, int low, int count) { return (word >> low) & ((1u << count) - 1); }
std::uint32_t Bit(std::uint32_t word, int bit) { return Bits(word, bit, 1); }
std::uint32_t High(std::uint32_t word) { return word >> 16; }
std::uint32_t Low(std::uint32_t word) { return word & 0xFFFF; }

// The low byte is the baud rate index, bits 8 to 10 are modem operation, duplexing and encoding. A
// word ending in 0x0507 gives rate 7 (9600), synchronous, half duplex and NRZI. The HIU and both
// channels use the same layout.
template <class S>
void TakeLine(S& s, std::uint32_t word) {
  s.modemOperation = Bit(word, 8);
  s.duplexing = Bit(word, 9);
  s.encoding = Bit(word, 10);
  s.baudRate = Bits(word, 0, 8);
}

}  // namespace

CTiwayChannelProp::CTiwayChannelProp(CTableObj* owner, CTiwayChannelProp* source, LeftOutLinkLog log)
    : CCustomProp(owner, kVersion),
      m_adapter(owner, source != nullptr ? source->m_adapter.Get() : TiwayAdapterSettings{}),
      m_channelA(owner, source != nullptr ? source->m_channelA.Get() : TiwayChannelSettings{}),
      m_channelB(owner, source != nullptr ? source->m_channelB.Get() : TiwayChannelSettings{}),
      m_manager(owner, source != nullptr ? source->m_manager.Get() : TiwayNetworkManagerSettings{}),
      m_hiu(owner, source != nullptr ? source->m_hiu.Get() : TiwayHiuSettings{}),
      m_macros(owner, log) {
  // Without a source the members keep the defaults they were built with.
  if (source == nullptr) return;
  SetVersion(source->GetVersion());
  // Works on a local object, so the moves below take the lists from it and not from the source.
  TiwayMacroLists macros = source->m_macros.List().Lists();
  m_macros.List().Commit(std::move(macros.reads), std::move(macros.links));
}

// Compares the five settings structs; the macro lists are not part of the comparison.
bool CTiwayChannelProp::IsDifferent(CTiwayChannelProp& other) {
  const auto differ = [](auto& a, auto& b) { return !(a.Get() == b.Get()); };
  return differ(m_adapter, other.m_adapter) || differ(m_channelA, other.m_channelA) ||
         differ(m_channelB, other.m_channelB) || differ(m_manager, other.m_manager) || differ(m_hiu, other.m_hiu);
}

void CTiwayChannelProp::ApplySettingsRecord(bytes::ByteReader record) {
  std::array<std::uint32_t, 16> w{};
  for (std::uint32_t& word : w) {
    // All sixteen words are read before the first Set, so a record shorter than 64 bytes changes
    // nothing.
    if (!record.u32le(word)) return;
  }
  // Starting from the current settings keeps the members that the block doesn't carry, such as
  // channelBAvailable in channel A.
  TiwayAdapterSettings adapter = m_adapter.Get();
  // A word of 0x0203FE01 gives Unilink, configuration 2 (MHIU - EHA Mode), macro storage 3,
  // maximum secondary address 254 and network address 1.
  adapter.adapterType = Bit(w[5], 28);
  adapter.hostConfiguration = Bits(w[5], 24, 4);
  adapter.macroStorage = Bits(w[5], 16, 2);
  adapter.maximumSecondaryAddress = Bits(w[5], 8, 8);
  adapter.networkAddress = Bits(w[5], 0, 8);
  m_adapter.Set(adapter);

  TiwayHiuSettings hiu = m_hiu.Get();
  hiu.useDefaultConfiguration = Bit(w[6], 24);
  hiu.useDipSwitchSettings = Bit(w[6], 16);
  hiu.useDefaultTimeouts = Bit(w[6], 17);
  TakeLine(hiu, w[6]);
  // Two times share a word: 0x03E80000 is a CTS wait of 1000 and a transmit delay of 0.
  hiu.ctsWait = High(w[7]);
  hiu.transmitDelay = Low(w[7]);
  m_hiu.Set(hiu);

  TiwayNetworkManagerSettings manager = m_manager.Get();
  manager.useDefaultConfiguration = Bit(w[8], 24);
  manager.useDefaultTimeouts = Bit(w[8], 17);
  manager.enableAutoRedundantMedia = Bit(w[8], 18);
  manager.allowHiusToIssueDisconnect = Bit(w[8], 19);
  // Four bits, so the count is 0 to 15, and 0 stands for the default.
  manager.buffersForHiusDetected = Bits(w[8], 0, 4);
  manager.pollDelay = High(w[9]);
  manager.pollPeriod = Low(w[9]);
  manager.maximumPollTime = High(w[10]);
  manager.channelRetries = Low(w[10]);
  m_manager.Set(manager);

  TiwayChannelSettings a = m_channelA.Get();
  a.useDipSwitchSettings = Bit(w[11], 16);
  a.useDefaultTimeouts = Bit(w[11], 17);
  TakeLine(a, w[11]);
  a.rtsCtsDelay = High(w[12]);
  a.transmitDelay = Low(w[12]);
  // Both channels share this word: the high half is channel A's turn-around, the low half channel
  // B's.
  a.secondaryTurnAround = High(w[13]);
  m_channelA.Set(a);

  TiwayChannelSettings b = m_channelB.Get();
  b.secondaryTurnAround = Low(w[13]);
  b.channelBAvailable = Bit(w[14], 18);
  b.useDipSwitchSettings = Bit(w[14], 16);
  b.useDefaultTimeouts = Bit(w[14], 17);
  TakeLine(b, w[14]);
  b.rtsCtsDelay = High(w[15]);
  b.transmitDelay = Low(w[15]);
  m_channelB.Set(b);
}

void CTiwayChannelProp::GetSettingsText(CString& text) {
  m_adapter.GetSettingsText(text);
  const TiwayAdapterSettings adapter = m_adapter.Get();
  if (adapter.adapterType == kAdapterTiway1) return;
  // The manager and the channels are shown in the MHIU modes only, and channel B only with
  // redundant media enabled. The HIU block follows in every Unilink mode.
  if (IsMhiuMode(adapter.hostConfiguration)) {
    m_manager.GetSettingsText(text);
    m_channelA.GetSettingsText(text);
    if (m_manager.Value(&TiwayNetworkManagerSettings::enableAutoRedundantMedia) == 1) m_channelB.GetSettingsText(text);
  }
  m_hiu.GetSettingsText(text);
}

bool CTiwayChannelProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  bool ok = true;
  if (Child(xml, element, prefix, kTiway1) != nullptr) {
    m_adapter.TakeLoadedAdapterType(kAdapterTiway1);
  } else if (void* unilink = Child(xml, element, prefix, kUnilink); unilink != nullptr) {
    void* mode = Child(xml, unilink, prefix, kMhiu);
    if (mode == nullptr) mode = Child(xml, unilink, prefix, kHiu);
    // Save leaves this element out when the manager uses its default configuration; the manager
    // and the channels then load their defaults.
    void* network = Child(xml, mode, prefix, kNetworkConfiguration);
    // The first member that fails stops the chain, and those after it are not loaded.
    ok = m_adapter.Load(xml, mode, prefix) && m_manager.Load(xml, network, prefix) &&
         m_channelA.Load(xml, network, prefix) && m_channelB.Load(xml, network, prefix) &&
         m_hiu.Load(xml, mode, prefix) && m_macros.Load(xml, mode, prefix);
  } else {
    // With neither adapter element present, the adapter and the HIU are not loaded and keep what
    // they held.
    ok = m_manager.Load(xml, nullptr, prefix) && m_channelA.Load(xml, nullptr, prefix) &&
         m_channelB.Load(xml, nullptr, prefix) && m_macros.Load(xml, nullptr, prefix);
  }
  SetVersion(kVersion);
  return ok;
}

bool CTiwayChannelProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  if (element == nullptr) return false;
  const TiwayAdapterSettings adapter = m_adapter.Get();
  // The mark is all that is written for TIWAY1; the settings of the other members do not reach the
  // XML.
  if (adapter.adapterType == kAdapterTiway1) return kit::xml_elements::Mark(xml, element, prefix, kTiway1);
  void* mode =
      Open(xml, Open(xml, element, prefix, kUnilink), prefix, IsMhiuMode(adapter.hostConfiguration) ? kMhiu : kHiu);
  if (mode == nullptr || !m_adapter.Save(xml, mode, prefix)) return false;
  // The channels are saved inside the manager's element, so the default configuration leaves out
  // their settings too.
  if (m_manager.Value(&TiwayNetworkManagerSettings::useDefaultConfiguration) == 0) {
    void* network = Open(xml, mode, prefix, kNetworkConfiguration);
    if (network == nullptr || !m_manager.Save(xml, network, prefix) || !m_channelA.Save(xml, network, prefix) ||
        !m_channelB.Save(xml, network, prefix)) {
      return false;
    }
  }
  return m_hiu.Save(xml, mode, prefix) && m_macros.Save(xml, mode, prefix);
}

int CTiwayChannelProp::Load(CFile* file) {
  CCustomProp::Load(file);
  // Taken before SetVersion below replaces it, as it tells whether a macro part follows: version 0
  // has none.
  const WORD version = GetVersion();
  // The order must match the member list in Save, since each part is read from where the one
  // before it ended.
  m_adapter.Load(file);
  m_channelA.Load(file);
  m_channelB.Load(file);
  m_manager.Load(file);
  m_hiu.Load(file);
  if (version > 0) m_macros.Load(file);
  SetVersion(kVersion);
  return 1;
}

int CTiwayChannelProp::Save(CFile* file) {
  // Set before the base class saves, because Load uses the stored version to decide about the
  // macro part.
  SetVersion(kVersion);
  CCustomProp::Save(file);
  const std::initializer_list<CCustomProp*> members = {&m_adapter, &m_channelA, &m_channelB,
                                                       &m_manager, &m_hiu,      &m_macros};
  for (CCustomProp* member : members) {
    // Stops at the first member that fails, which leaves the file incomplete and returns 0.
    if (member->Save(file) == 0) return 0;
  }
  return 1;
}

}  // namespace nx::ti505

// The settings object the server keeps with each channel of the card driver: which interface
// card, which network, the card's station address, baud rate and resources. The binary
// record goes through the kit's settings schema; the XML holds one element per card type,
// written and read here. A binary load also tells the board registration about the cards.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "drivers/ab_pccc/cardnet/card_types.h"
#include "drivers/kit/settings/schema_prop.h"

namespace nx::cardnet {

struct CardChannelSettings {
  std::int32_t cardType = kCardKt;
  std::int32_t network = kNetworkDhPlus;
  std::int32_t stationAddress = 0;
  std::int32_t baudRate = 0;
  std::int32_t memoryAddress = 0xD4000;
  std::int32_t ioPort = 0;
  std::int32_t interrupt = kNoInterrupt;
  std::int32_t pciCardInstance = 0;
  std::int32_t pktxChannel = 1;
};

// The board name under which the card kit knows the card (DHPD4000, PKTX1, PKTXD1, PCMK).
std::u16string BoardNameOf(const CardChannelSettings& settings, bool legacyNt);

// What the record needs of its surroundings: the system's version, the log and the card
// kit's board registration.
class CardHost {
 public:
  virtual ~CardHost() = default;
  // Whether the system is one of the old ones that need the PCI families registered.
  virtual bool IsLegacySystem() = 0;
  virtual void Log(UINT id, const WCHAR* argument) = 0;
  virtual void RegisterPciBoards() = 0;
  virtual void RegisterIsaBoard(const CardChannelSettings& settings, const std::u16string& boardName) = 0;
  // Asks the kit which PKTX card answers at `instance` (skipped while the channel is in use
  // once the instance is known).
  virtual void DetectPktxCard(int instance, const std::u16string& boardName, bool channelInUse) = 0;
};

// A host that registers nothing and reports a current system.
CardHost& QuietCardHost();

class CCardChannelProp final : public kit::SchemaProp<CardChannelSettings> {
 public:
  static constexpr WORD kVersion = 2;

  // The defaults; with `source`, a copy of all its fields, run-time ones included.
  CCardChannelProp(CTableObj* owner, CCardChannelProp* source, CardHost& host);

  void Copy(const CCustomProp& other) override;
  using SchemaProp::Load;
  int Load(CFile* file) override;
  void GetSettingsText(CString& text) override;

  // Each setter stores a changed value, marks the record modified and returns 1; an unchanged
  // value returns 0. A new card type clears the card state words.
  int GetCardType() { return Value(&CardChannelSettings::cardType); }
  int SetCardType(int type);
  int GetNetwork() { return Value(&CardChannelSettings::network); }
  int SetNetwork(int network) { return Change(&CardChannelSettings::network, network); }
  int GetStationAddress() { return Value(&CardChannelSettings::stationAddress); }
  int SetStationAddress(int station) { return Change(&CardChannelSettings::stationAddress, station); }
  int GetBaudRate() { return Value(&CardChannelSettings::baudRate); }
  int SetBaudRate(int baud) { return Change(&CardChannelSettings::baudRate, baud); }
  int GetMemoryAddress() { return Value(&CardChannelSettings::memoryAddress); }
  int SetMemoryAddress(int address) { return Change(&CardChannelSettings::memoryAddress, address); }
  int GetIOPort() { return Value(&CardChannelSettings::ioPort); }
  int SetIOPort(int port) { return Change(&CardChannelSettings::ioPort, port); }
  int GetInterrupt() { return Value(&CardChannelSettings::interrupt); }
  int SetInterrupt(int irq) { return Change(&CardChannelSettings::interrupt, irq); }
  int GetPciCardInstance() { return Value(&CardChannelSettings::pciCardInstance); }
  int SetPciCardInstance(int instance) { return Change(&CardChannelSettings::pciCardInstance, instance); }
  int GetPktxChannel() { return Value(&CardChannelSettings::pktxChannel); }
  int SetPktxChannel(int channel) { return Change(&CardChannelSettings::pktxChannel, channel); }
  int GetCardFault() const { return m_cardFault.load(); }
  int SetCardFault(int fault);

  void SetChanged() { m_changed = true; }
  int TestAndClearChanged() { return m_changed.exchange(false) ? 1 : 0; }
  void ResetCardState();
  DWORD CardState(bool sst) const { return (sst ? m_sstCardState : m_cardState).load(); }
  void SetCardState(bool sst, DWORD state) { (sst ? m_sstCardState : m_cardState).store(state); }
  bool LegacyNt() const { return m_legacyNt.load(); }
  void SetLegacyNt(bool on) { m_legacyNt = on; }

  // Rebuilds the board name, keeping the old one as the previous name.
  std::u16string GetBoardName();
  std::u16string PreviousBoardName();

  // On the old systems that need them, the PCI board families (and the legacy flag set).
  void RegisterPciBoardsOnLegacySystem();
  // The board registration of the record's card: the ISA entry, or the PKTX detection.
  void RegisterIsaBoard();
  void DetectPktxCard();
  // The detection for another PCI card instance than the stored one (the pages' choice).
  void DetectPktxCardAt(int instance);

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, CardChannelSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const CardChannelSettings& settings) override;
  void AppendSummaryPart(CString& text, const CardChannelSettings& settings) override;
  void FixUpRecord(CardChannelSettings& settings, WORD version) override;

  int Value(std::int32_t CardChannelSettings::*member) {
    return Inspect([member](const CardChannelSettings& s) { return s.*member; });
  }
  int Change(std::int32_t CardChannelSettings::*member, int value) {
    return ChangeMember(member, static_cast<std::int32_t>(value)) ? 1 : 0;
  }

  CardHost& m_host;
  std::u16string m_boardName;
  std::u16string m_previousBoardName;
  std::atomic<int> m_cardFault{0};
  std::atomic<bool> m_changed{false};
  std::atomic<DWORD> m_cardState{0};
  std::atomic<DWORD> m_sstCardState{0};
  std::atomic<bool> m_legacyNt{false};
};

}  // namespace nx::cardnet

// The interface cards of the card driver, their networks, baud rates and interrupts, and the
// names under which they appear in the type lists, summaries and XML.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nx::cardnet {

// Card type codes, stored as they stand (single bits, not a bit set).
enum CardType : std::int32_t {
  kCardKt = 0,
  kCardKtxd = 1,
  kCardPktx = 2,
  kCardPktxd = 4,
  kCardSstPci = 8,
  kCardSstIsa = 16,
  kCardPcmkb = 32,
};

enum Network : std::int32_t { kNetworkDhPlus = 0, kNetworkDh485 = 1 };

enum class Bus : std::uint8_t { Isa, Pci, Pcmcia };

struct CardInfo {
  CardType type;
  std::u16string_view displayName;
  std::u16string_view element;  // the XML element of the card
  Bus bus;
  bool dh485;            // takes the DH-485 network besides DH+
  bool dhPlusFastBauds;  // 115K and 230K besides 57.6K
  bool memoryWindow;
  bool ioPort;
  bool interrupt;
  bool pciInstance;
  int lowestStation;  // DH+ (SST cards start at 1)
};

inline constexpr CardType kCardTypes[] = {kCardKt,     kCardKtxd,   kCardPktx, kCardPktxd,
                                          kCardSstPci, kCardSstIsa, kCardPcmkb};

// The card's row; none for an unknown code.
const CardInfo* FindCard(int type);

inline bool IsSstCard(int type) { return type == kCardSstPci || type == kCardSstIsa; }
inline bool IsIsaCard(int type) { return type == kCardKt || type == kCardKtxd || type == kCardSstIsa; }
inline bool IsPktxCard(int type) { return type == kCardPktx || type == kCardPktxd; }

// Baud rate indexes: 0-2 DH+, 3-9 DH-485.
inline constexpr int kBaudCount = 10;
inline constexpr int kFirstDh485Baud = 3;
inline bool BaudBelongsTo(int network, int baud) {
  return network == kNetworkDh485 ? baud >= kFirstDh485Baud && baud < kBaudCount : baud >= 0 && baud < kFirstDh485Baud;
}

inline constexpr int kNoInterrupt = -1;
// The interrupts a card may take, None first.
std::span<const int> Interrupts();

// Name conversions; exact (case-sensitive) comparisons.
std::u16string_view CardTypeName(int type);      // empty for an unknown code
int CardTypeFromName(std::u16string_view name);  // KT for any other text
std::u16string_view NetworkName(int network);
int NetworkFromName(std::u16string_view name);
std::u16string_view BaudRateName(int baud);  // empty for an unknown index
int BaudRateFromName(std::u16string_view name);
std::u16string InterruptName(int irq);  // empty for one outside the list
int InterruptFromName(std::u16string_view name);
// Any case, for the XML: the index of a baud text, the IRQ of an interrupt text.
std::optional<int> BaudRateOfText(std::u16string_view text);
std::optional<int> InterruptOfText(std::u16string_view text);

// The station address as the pages show and take it: octal on DH+, decimal on DH-485.
inline int StationBase(int network) { return network == kNetworkDh485 ? 10 : 8; }
// The highest station of the network (DH+ 63, DH-485 31).
inline int HighestStation(int network) { return network == kNetworkDh485 ? 31 : 63; }

}  // namespace nx::cardnet

/*
 * Card, baud and interrupt codes are turned into texts and back by linear search of small tables.
 * The lookups differ in how they treat foreign text: the FromName functions match exactly and fall
 * back to a default, while the OfText functions ignore ASCII case and return nothing, so a caller
 * can keep the value it had.
 */
#include "drivers/ab_pccc/cardnet/card_types.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::cardnet {
namespace {

// Fields follow the order of CardInfo. The element name differs where the display name cannot be
// an XML name: KTX(D) is stored under KTXD.
constexpr CardInfo kCards[] = {
    {kCardKt, u"KT", u"KT", Bus::Isa, false, false, true, false, true, false, 0},
    {kCardKtxd, u"KTX(D)", u"KTXD", Bus::Isa, true, true, true, false, true, false, 0},
    {kCardPktx, u"PKTX", u"PKTX", Bus::Pci, true, true, false, false, false, true, 0},
    {kCardPktxd, u"PKTX-D", u"PKTXD", Bus::Pci, true, true, false, false, false, true, 0},
    {kCardSstPci, u"5136-SD-PCI", u"SSTPCI", Bus::Pci, false, true, false, false, false, true, 1},
    {kCardSstIsa, u"5136-SD-ISA", u"SSTISA", Bus::Isa, false, true, true, true, true, false, 1},
    {kCardPcmkb, u"PCMK/B", u"PCMKB", Bus::Pcmcia, true, true, false, false, false, true, 0},
};

// A rate's index is its code, so the order must hold: 57.6K is 0, 300 is 3 and 19.2K is 9.
constexpr std::u16string_view kBauds[kBaudCount] = {u"57.6K", u"115K", u"230K", u"300",  u"600",
                                                    u"1.2K",  u"2.4K", u"4.8K", u"9.6K", u"19.2K"};

constexpr int kInterrupts[] = {kNoInterrupt, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 15};

}  // namespace

const CardInfo* FindCard(int type) {
  for (const CardInfo& c : kCards) {
    if (c.type == type) return &c;
  }
  return nullptr;
}

std::span<const int> Interrupts() { return kInterrupts; }

std::u16string_view CardTypeName(int type) {
  const CardInfo* c = FindCard(type);
  return c != nullptr ? c->displayName : std::u16string_view{};
}

int CardTypeFromName(std::u16string_view name) {
  for (const CardInfo& c : kCards) {
    if (c.displayName == name) return c.type;
  }
  return kCardKt;
}

std::u16string_view NetworkName(int network) { return network == kNetworkDh485 ? u"DH-485" : u"DH+"; }
int NetworkFromName(std::u16string_view name) { return name == u"DH-485" ? kNetworkDh485 : kNetworkDhPlus; }

std::u16string_view BaudRateName(int baud) {
  return baud >= 0 && baud < kBaudCount ? kBauds[baud] : std::u16string_view{};
}

int BaudRateFromName(std::u16string_view name) {
  for (int i = 0; i < kBaudCount; ++i) {
    if (kBauds[i] == name) return i;
  }
  return 0;
}

std::u16string InterruptName(int irq) {
  if (irq == kNoInterrupt) return u"None";
  for (int i : kInterrupts) {
    if (i == irq) {
      // The digits are ASCII, so widening each char gives the text: 12 becomes "12".
      const std::string digits = std::to_string(irq);
      return {digits.begin(), digits.end()};
    }
  }
  return {};
}

int InterruptFromName(std::u16string_view name) {
  for (int i : kInterrupts) {
    if (InterruptName(i) == name) return i;
  }
  return kNoInterrupt;
}

std::optional<int> BaudRateOfText(std::u16string_view text) {
  const std::u16string upper = kit::UpperAscii(text);
  for (int i = 0; i < kBaudCount; ++i) {
    if (kit::UpperAscii(kBauds[i]) == upper) return i;
  }
  return std::nullopt;
}

std::optional<int> InterruptOfText(std::u16string_view text) {
  const std::u16string upper = kit::UpperAscii(text);
  for (int i : kInterrupts) {
    // None is in the list as well, so "none" yields kNoInterrupt; nullopt is left for unknown text
    // such as "8".
    if (kit::UpperAscii(InterruptName(i)) == upper) return i;
  }
  return std::nullopt;
}

}  // namespace nx::cardnet

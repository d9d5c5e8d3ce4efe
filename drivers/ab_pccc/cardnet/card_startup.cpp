// A card's start-up and stop: the kit's device and memory, the self-tests and the firmware
// download of the mailbox family, the module load of the SST cards, enabling on the network,
// and the once-only messages, each logged while its bit of the card's state word is clear.
#include <array>
#include <atomic>
#include <string>

#include "drivers/ab_pccc/cardnet/board_registration.h"
#include "drivers/ab_pccc/cardnet/card.h"
#include "drivers/ab_pccc/cardnet/card_images.h"
#include "drivers/ab_pccc/cardnet/card_messages.h"
#include "drivers/ab_pccc/cardnet/sst_records.h"

namespace nx::cardnet {
namespace {

using namespace card_messages;

constexpr std::size_t kShared = 2048;
constexpr std::size_t kHaltCommand = 4;
constexpr std::size_t kEnableResult = 10;
constexpr std::size_t kHaltRequest = 20;
constexpr std::size_t kHaltAck = 21;
constexpr std::size_t kAfterHalt = 22;
constexpr std::size_t kKeyResult = 42;
constexpr std::size_t kChunkLength = 114;
constexpr std::size_t kLoaderStatus = 116;
constexpr std::size_t kLoaderHandshake = 117;
constexpr std::size_t kChunkData = 128;
constexpr std::size_t kTestResult = 2046;
constexpr std::size_t kTestDone = 2047;
constexpr std::size_t kKeyReadBack = 2048;
constexpr std::size_t kRun = 2050;
constexpr std::size_t kStop = 2051;
constexpr std::size_t kKeyLow = 2053;
constexpr std::size_t kKeyHigh = 2055;

constexpr DWORD kHaltWaitMs = 1000;
constexpr DWORD kTestWaitMs = 5000;
constexpr DWORD kKeyPauseMs = 2000;
constexpr DWORD kChunkWaitMs = 2000;
constexpr DWORD kEnableWaitMs = 5000;
constexpr std::size_t kTestPiece = 4096;
constexpr std::size_t kLoadPiece = 1920;
constexpr std::size_t kFirstChunk = 1920;

// SST family.
constexpr std::size_t kSstCheck = 0;
constexpr std::size_t kSstReplyState = 2;
constexpr std::size_t kSstMode = 3;
constexpr std::size_t kSstRequestState = 6;
constexpr std::size_t kSstStation = 7;
constexpr std::size_t kSstInterrupt = 8;
constexpr std::size_t kSstModuleState = 34;
constexpr std::size_t kSstStartBits = 35;
constexpr std::uint8_t kSstReady = 4;
constexpr std::uint8_t kSstOffline = 28;
constexpr std::uint8_t kSstOnline = 12;
constexpr std::uint8_t kSstRunning = 0x80;
constexpr DWORD kSstPauseMs = 2000;

// PCI card instances whose PKTX card was looked for in vain: logged once until a card stops.
std::array<std::atomic<bool>, kPciInstances> g_pktxUnlocated{};

bool PciInstance(int instance) { return instance >= 0 && instance < kPciInstances; }

constexpr int kDownloadMissing = 14;
constexpr int kDownloadUnloadable = 13;
constexpr int kDownloadChunkZero = 15;

// Bits of state word 1 (mailbox family and the common steps) and word 2 (SST cards).
enum Bit : int {
  kBitDownload = 0,
  kBitKeyWrite = 2,
  kBitLoader = 3,
  kBitMemoryTest = 4,
  kBitTooBig = 6,
  kBitResource = 7,
  kBitEnable = 8,
  kBitSio = 9,
  kBitRam = 10,
  kBitClear = 11,
  kBitWrite = 12,
  kBitStop = 13,
  kBitInterrupt = 14,
  kBitMemory = 15,
  kBitRegister = 17,
  kBitDevice = 18,
  kBitMap = 19,
  kBitCtc = 29,
  kBitOpen = 30,
  kBitPci = 31,
  kBitSstLoading = 3,
  kBitSstOffline = 4,
  kBitSstPort = 5,
  kBitSstReflect = 6,
  kBitSstCardError = 7,
  kBitSstExecution = 8,
};

struct TestImages {
  UINT ram, ctc, sio;
};

TestImages TestImagesOf(int type) {
  if (type == kCardKt) return {127, 128, 129};
  if (type == kCardPcmkb) return {122, 123, 124};
  return {114, 115, 116};
}

// The protocol image of the card type and network; 0 for none.
UINT ProtocolImage(int type, CardNetwork network) {
  const bool dhPlus = network == CardNetwork::DhPlus;
  if (type == kCardKt) return dhPlus ? 126 : 0;
  if (type == kCardPcmkb) return dhPlus ? 121 : 120;
  return dhPlus ? 112 : 111;
}

std::uint8_t BaudCode(CardNetwork network, int baud) {
  if (network == CardNetwork::DhPlus) {
    if (baud == 1) return 0xFD;
    if (baud == 2) return 0xFE;
    return 0xFC;
  }
  const int code = baud - kFirstDh485Baud;
  return static_cast<std::uint8_t>(code >= 0 && code <= 6 ? code : 6);
}

}  // namespace

std::optional<std::span<const std::uint8_t>> CDhpCard::Image(UINT id) const {
  return m_images ? m_images(id) : std::nullopt;
}

std::u16string CDhpCard::KitBoardName() const {
  const int instance = m_owner.prop != nullptr ? m_owner.prop->GetPciCardInstance() : 0;
  const std::string digits = std::to_string(instance);
  const std::u16string number(digits.begin(), digits.end());
  switch (m_cardType) {
    case kCardPcmkb:
      return u"PCMK" + number;
    case kCardSstPci:
      return u"SSTPCI" + number;
    case kCardPktxd:
      return (m_owner.prop != nullptr && m_owner.prop->LegacyNt() ? u"PKTXD" : u"PKTX") + number;
    case kCardPktx:
      return u"PKTX" + number;
    default:
      return m_boardName;
  }
}

bool CDhpCard::StartCard() {
  CCardChannelProp& prop = *m_owner.prop;
  m_cardType = prop.GetCardType();
  m_network = prop.GetNetwork() == kNetworkDh485 ? CardNetwork::Dh485 : CardNetwork::DhPlus;
  const bool sst = Sst();
  const bool isa = IsIsaCard(m_cardType);
  // 1. PKTX, PKTX-D and the SST PCI card are always polled; the PC card always interrupts.
  if (IsPktxCard(m_cardType) || m_cardType == kCardSstPci) {
    if (prop.GetInterrupt() != kNoInterrupt) prop.SetInterrupt(kNoInterrupt);
    m_interruptMode = false;
  } else {
    m_interruptMode = m_cardType == kCardPcmkb || prop.GetInterrupt() != kNoInterrupt;
  }
  m_interrupt = prop.GetInterrupt();
  // 2. The device object.
  if (!m_device.Create()) {
    LogOnce(sst, kBitDevice, kAllocateBoard, m_owner.channelName);
    return false;
  }
  ClearBit(sst, kBitDevice);
  // 3. A PKTX card must have answered the detection at its PCI card instance.
  if (IsPktxCard(m_cardType)) {
    const int instance = prop.GetPciCardInstance();
    if (PktxPresent(instance) == 0 && PktxdPresent(instance) == 0) {
      if (!PciInstance(instance) || !g_pktxUnlocated[instance].exchange(true)) {
        m_log.Log(kLocatePktx, m_boardName, m_pktxChannel);
      }
      m_device.Free();
      return false;
    }
  }
  const std::u16string kitName = KitBoardName();
  const std::string kitBoard = NarrowBoardName(kitName);
  // 5. ISA boards are registered before they open.
  if (isa) {
    if (CardKit().registerBoard == nullptr || CardKit().registerBoard(kitBoard.c_str()) == 0) {
      LogOnce(sst, kBitRegister, kStartBoard, kitName);
      m_device.Free();
      return false;
    }
    ClearBit(sst, kBitRegister);
  }
  // 6, 7. Open the board; PCI cards answer the resource query.
  if (!m_device.Open(kitBoard)) {
    LogOnce(sst, kBitOpen, kConnectDevice, kitName);
    ReleaseStart(isa);
    return false;
  }
  ClearBit(sst, kBitOpen);
  if (!isa) {
    if (!m_device.QueryPciResources()) {
      LogOnce(sst, kBitPci, kPciResources, kitName);
      ReleaseStart(isa);
      return false;
    }
    ClearBit(sst, kBitPci);
  }
  // 8. The dual-port window.
  if (!m_memory.Create(m_device)) {
    LogOnce(sst, kBitMemory, kAllocateMemory, m_owner.channelName);
    ReleaseStart(isa);
    return false;
  }
  ClearBit(sst, kBitMemory);
  const int window = m_cardType == kCardSstPci || (m_cardType == kCardPktxd && m_pktxChannel == 2) ? 1 : 0;
  if (!m_memory.Map(window)) {
    LogOnce(sst, kBitMap, kAllocateDevice, m_owner.channelName);
    ReleaseStart(isa);
    return false;
  }
  ClearBit(sst, kBitMap);
  // 9. The family's own steps.
  if (!(sst ? StartSstFamily() : StartMailboxFamily())) {
    ReleaseStart(isa);
    return false;
  }
  // 10. The interrupt, with the thread that serves it.
  if (m_interruptMode) {
    if (!m_device.EnableInterrupt()) {
      LogOnce(sst, kBitInterrupt, kInterruptMissing, m_boardName);
      ReleaseStart(isa);
      return false;
    }
    ClearBit(sst, kBitInterrupt);
  }
  // 11. Started. A mailbox-family card's state word clears only now, so that a failure of the
  // interrupt step is not logged again at every try.
  if (!sst) SetState(0);
  if (!sst && prop.GetCardFault() == 0 && State() == 0) {
    if (IsPktxCard(m_cardType)) {
      m_log.Log(kLoadPktxDone, kitName, m_pktxChannel);
    } else {
      m_log.Log(kLoadDone, kitName, std::nullopt);
    }
  }
  m_started.store(true);
  if (m_interruptMode) StartInterruptThread();
  return true;
}

bool CDhpCard::StartMailboxFamily() {
  CCardChannelProp& prop = *m_owner.prop;
  HaltCard();
  if (prop.GetCardFault() == 0 && State() == 0) {
    if (IsPktxCard(m_cardType)) {
      m_log.Log(kLoadingPktx, KitBoardName(), m_pktxChannel);
    } else {
      m_log.Log(kLoading, KitBoardName(), std::nullopt);
    }
  }
  const int result = TestAndLoad();
  if (result == 0) return true;
  LogOnce(false, kBitMemoryTest, kDiagnosticTest, m_owner.channelName);
  if (result == 9) HaltCard();
  return false;
}

bool CDhpCard::StartSstFamily() {
  SstOffline();
  LogOnce(true, kBitSstLoading, kLoadingSst, m_boardName);
  if (!SstLoad(m_cardType == kCardSstPci) || !SstStart()) return false;
  m_log.Log(kSstLoaded, m_boardName, std::nullopt);
  return true;
}

void CDhpCard::ReleaseStart(bool isa) {
  m_memory.Free();
  if (isa && CardKit().unregisterBoard != nullptr &&
      CardKit().unregisterBoard(NarrowBoardName(KitBoardName()).c_str()) == 0) {
    LogOnce(Sst(), kBitStop, kStopBoard, m_boardName);
  }
  m_device.Free();
}

void CDhpCard::StopCard() {
  const bool isa = IsIsaCard(m_cardType);
  if (isa && CardKit().unregisterBoard != nullptr &&
      CardKit().unregisterBoard(NarrowBoardName(KitBoardName()).c_str()) == 0) {
    LogOnce(false, kBitStop, kStopBoard, m_boardName);
  }
  if (Sst()) {
    SstOffline();
    const std::uint8_t state = Mem(kSstRequestState);
    if (state == kSstOffline || state == kSstReady) SetMem(kSstRequestState, kSstOnline);
  }
  m_memory.Free();
  m_device.Free();
  m_started.store(false);
  if (IsPktxCard(m_cardType) && m_owner.prop != nullptr && PciInstance(m_owner.prop->GetPciCardInstance())) {
    g_pktxUnlocated[m_owner.prop->GetPciCardInstance()].store(false);
  }
  m_firstRequest = true;
}

void CDhpCard::HaltCard() {
  SetMem(kHaltCommand, 0xFF);
  SetMem(kHaltAck, 0);
  SetMem(kHaltRequest, 1);
  if (!WaitFor(kHaltWaitMs, [this] { return Mem(kHaltAck) == 0xFF; })) SetMem(kHaltAck, 0xFF);
  SetMem(kStop, 1);
}

int CDhpCard::TestAndLoad() {
  HaltCard();
  for (int round = 0; round < 2; ++round) {
    if (SelfTest()) return EnableCard() ? 0 : 9;
  }
  return 8;
}

bool CDhpCard::FillAndCheck(std::uint8_t value) {
  for (std::size_t i = 0; i < kShared; ++i) SetMem(i, value);
  for (std::size_t i = 0; i < kShared; ++i) {
    if (Mem(i) != value) return false;
  }
  return true;
}

bool CDhpCard::SelfTest() {
  if (!FillAndCheck(0)) {
    LogOnce(false, kBitClear, kClearMemory, m_boardName);
    return false;
  }
  if (!FillAndCheck(0xFF)) {
    LogOnce(false, kBitWrite, kWriteMemory, m_boardName);
    return false;
  }
  const TestImages images = TestImagesOf(m_cardType);
  if (!RunTestImage(images.ram, kBitRam, kRamTest) || !RunTestImage(images.ctc, kBitCtc, kCtcTest) ||
      !RunTestImage(images.sio, kBitSio, kSioTest)) {
    return false;
  }
  return CheckKeyRegister();
}

bool CDhpCard::LoadImage(UINT id, std::size_t piece, bool refuseLarge) {
  const auto image = Image(id);
  if (!image) {
    LogOnce(false, kBitResource, kBinaryResource, m_boardName, static_cast<int>(id));
    return false;
  }
  if (refuseLarge && image->size() >= kShared - 1) {
    LogOnce(false, kBitTooBig, kFileTooBig, m_boardName, static_cast<int>(id));
    return false;
  }
  // Copied in pieces, never past the shared memory.
  const std::size_t size = std::min(image->size(), kShared - 1);
  for (std::size_t at = 0; at < size; at += piece) {
    const std::size_t end = std::min(size, at + piece);
    for (std::size_t i = at; i < end; ++i) SetMem(i, (*image)[i]);
  }
  return true;
}

bool CDhpCard::RunTestImage(UINT id, int bit, UINT message) {
  SetMem(kStop, 1);
  for (std::size_t i = 0; i < kShared; ++i) SetMem(i, 0);
  if (!LoadImage(id, kTestPiece, true)) return false;
  SetMem(kRun, 1);
  const bool done = WaitFor(kTestWaitMs, [this] { return Mem(kTestDone) == 1; });
  if (done && Mem(kTestResult) == 0) {
    ClearBit(false, bit);
    return true;
  }
  LogOnce(false, bit, message, m_boardName);
  return false;
}

bool CDhpCard::CheckKeyRegister() {
  const auto key = [this] { return static_cast<std::uint16_t>(Mem(kKeyReadBack) | (Mem(kKeyReadBack + 1) << 8)); };
  if (m_cardType != kCardKt && m_cardType != kCardPcmkb) {
    SetMem(kKeyLow, 0xBB);
    SetMem(kKeyHigh, 0xCC);
    if (key() != 0xCCBB) return false;
    SetMem(kKeyLow, 0xAA);
    SetMem(kKeyHigh, 0x55);
    if (key() != (IsPktxCard(m_cardType) ? 0x55AA : 0xFFAA)) return false;
  }
  if (!TestMemory()) {
    LogOnce(false, kBitMemoryTest, kM16Diagnosis, m_boardName);
    return false;
  }
  if (!LoadLoader()) {
    LogOnce(false, kBitLoader, kM16Loader, m_boardName);
    return false;
  }
  return true;
}

bool CDhpCard::TestMemory() {
  for (std::uint8_t value : {std::uint8_t{0xFF}, std::uint8_t{0}, std::uint8_t{0x55}, std::uint8_t{0xAA}}) {
    if (!FillAndCheck(value)) return false;
  }
  for (std::size_t word = 0; word < kShared / 2; ++word) {
    SetMem(word * 2, static_cast<std::uint8_t>(word & 0xFF));
    SetMem(word * 2 + 1, static_cast<std::uint8_t>(word >> 8));
  }
  for (std::size_t word = 0; word < kShared / 2; ++word) {
    if ((Mem(word * 2) | (Mem(word * 2 + 1) << 8)) != static_cast<int>(word)) return false;
  }
  SetMem(kKeyLow, 0);
  SetMem(kKeyHigh, 0);
  if (m_cardType != kCardKt && m_cardType != kCardPcmkb && (Mem(kKeyReadBack) | Mem(kKeyReadBack + 1)) != 0) {
    LogOnce(false, kBitKeyWrite, kKeyWrite, m_boardName);
    return false;
  }
  return true;
}

bool CDhpCard::LoadLoader() {
  SetMem(kStop, 1);
  if (!LoadImage(kKeyImage, kLoadPiece, false)) return false;
  SetMem(kRun, 1);
  PauseForCard(kKeyPauseMs);
  if (Mem(kKeyResult) != 0) return false;
  SetMem(kStop, 1);
  if (!LoadImage(kLoaderImage, kLoadPiece, false)) return false;
  const int result = DownloadProtocol();
  // The card's processor stops either way: a loader left running would answer the next
  // round's memory tests with its handshake.
  SetMem(kStop, 1);
  if (result != 0) {
    LogOnce(false, kBitDownload, kDownloadFailed, m_boardName);
    return false;
  }
  ClearBit(false, kBitDownload);
  return true;
}

int CDhpCard::DownloadProtocol() {
  const UINT id = ProtocolImage(m_cardType, m_network);
  const auto image = id != 0 ? Image(id) : std::nullopt;
  if (!image) return kDownloadMissing;
  if (image->empty()) return kDownloadUnloadable;
  std::size_t chunk = kFirstChunk;
  for (;;) {
    if (chunk == 0) return kDownloadChunkZero;
    bool again = false;
    for (std::size_t at = 0; at < image->size(); at += chunk) {
      const std::size_t length = std::min(chunk, image->size() - at);
      for (std::size_t i = 0; i < length; ++i) SetMem(kChunkData + i, (*image)[at + i]);
      SetMem(kChunkLength, static_cast<std::uint8_t>(length & 0xFF));
      SetMem(kChunkLength + 1, static_cast<std::uint8_t>(length >> 8));
      if (at == 0) {
        // The first chunk of a pass starts the loader; the handshake byte is cleared of the
        // last pass's answer first, so that only the loader's answer to this chunk counts.
        SetMem(kLoaderHandshake, 0xFF);
        SetMem(kRun, 1);
      } else {
        SetMem(kLoaderHandshake, 0);
      }
      WaitFor(kChunkWaitMs, [this] { return Mem(kLoaderHandshake) == 1; });
      const std::uint8_t status = Mem(kLoaderStatus);
      if (status == 1) {
        chunk /= 2;
        again = true;
        break;
      }
      if (status != 0) return status;
    }
    if (!again) return 0;
  }
}

void CDhpCard::WriteLoadBlock() {
  CCardChannelProp& prop = *m_owner.prop;
  SetMem(kStop, 1);
  for (std::size_t i = 0; i < kShared; ++i) SetMem(i, 0);
  const bool dhPlus = m_network == CardNetwork::DhPlus;
  SetMem(0, 0xC3);
  SetMem(5, static_cast<std::uint8_t>(prop.GetStationAddress()));
  SetMem(6, dhPlus ? 1 : 5);
  SetMem(7, BaudCode(m_network, prop.GetBaudRate()));
  SetMem(9, 1);
  if (!dhPlus) {
    SetMem(769, 1);
    SetMem(770, 1);
  }
  const char* file = dhPlus ? "PCL.BIN" : "485.BIN";
  for (std::size_t i = 0; file[i] != 0; ++i) SetMem(2032 + i, static_cast<std::uint8_t>(file[i]));
  SetMem(2040, 0x3A);
}

bool CDhpCard::EnableCard() {
  CCardChannelProp& prop = *m_owner.prop;
  WriteLoadBlock();
  SetMem(kHaltCommand, 0);
  SetMem(kAfterHalt, 0);
  SetMem(kEnableResult, 0xFF);
  SetMem(kRun, 1);
  WaitFor(kEnableWaitMs, [this] { return Mem(kEnableResult) != 0xFF; });
  const std::uint8_t result = Mem(kEnableResult);
  if (result == 0xFF && m_cardType != kCardKt) {
    if ((prop.CardState(false) & (DWORD{1} << kBitEnable)) == 0) prop.SetCardFault(1);
    LogOnce(false, kBitEnable, kEnableFailed, m_boardName);
    return false;
  }
  ClearBit(false, kBitEnable);
  if (result == 0) prop.SetCardFault(0);
  return true;
}

bool CDhpCard::SstOffline() {
  if (Mem(kSstModuleState) != kSstRunning) return true;
  bool ready = false;
  const bool answered = WaitFor(5000, [&] {
    const std::uint8_t state = Mem(kSstRequestState);
    ready = state == kSstReady;
    return ready || state == kSstOffline;
  });
  if (answered && !ready) return true;
  if (answered) {
    SetMem(kSstRequestState, kSstOffline);
    if (WaitFor(3000, [this] { return Mem(kSstReplyState) == kSstOffline; })) {
      ClearBit(true, kBitSstOffline);
      return true;
    }
  }
  LogOnce(true, kBitSstOffline, kSstOfflineFailed, m_boardName);
  return false;
}

bool CDhpCard::SstLoad(bool pci) {
  CCardChannelProp& prop = *m_owner.prop;
  const auto window = static_cast<std::uint8_t>((prop.GetMemoryAddress() >> 12) & 0xFF);
  SetPort(0, 0);
  SetPort(1, 0);
  SetPort(2, 0);
  SetPort(1, 0);
  const bool f = Port(1) == 0;
  PauseForCard(kSstPauseMs);
  if (f) SetPort(2, pci ? 0 : 0x10);
  const std::uint8_t code = pci ? 0x80 : window;
  const std::uint8_t run = pci ? 0x81 : static_cast<std::uint8_t>(window | (f ? 2 : 1));
  SetPort(1, code);
  SetMem(kSstCheck, 0xF3);
  SetPort(1, run);
  SetMem(kSstCheck, 0xA5);
  SetPort(1, code);
  if (Mem(kSstCheck) != 0xF3) {
    LogOnce(true, kBitSstPort, kSstBadPort, m_boardName);
    return false;
  }
  ClearBit(true, kBitSstPort);
  const UINT id = pci ? kSstPciModule : kSstIsaModule;
  const auto module = Image(id);
  if (!module) {
    LogOnce(false, kBitResource, kBinaryResource, m_boardName, static_cast<int>(id));
    return false;
  }
  const auto& table = SstTranslation();
  for (std::size_t i = 0; i < module->size() && i < kSstMemoryBytes; ++i) {
    const std::uint8_t value = table[(*module)[i]];
    SetMem(i, value);
    if (Mem(i) != value) {
      LogOnce(true, kBitSstReflect, kSstNotReflected, m_boardName);
      return false;
    }
  }
  ClearBit(true, kBitSstReflect);
  SetPort(0, 9);
  PauseForCard(kSstPauseMs);
  SetPort(1, run);
  WaitFor(4000, [this] { return Mem(kSstCheck) != 0xA5; });
  PauseForCard(kSstPauseMs);
  const std::uint8_t answer = Mem(kSstCheck);
  if (answer == 0xA5) {
    LogOnce(true, kBitSstCardError, kSstCardError, m_boardName);
    return false;
  }
  if (answer == 1) {
    LogOnce(true, kBitSstExecution, kSstExecution, m_boardName);
    return false;
  }
  ClearBit(true, kBitSstCardError);
  ClearBit(true, kBitSstExecution);
  if (pci) {
    SetPort(2, 0);
    SetPort(1, static_cast<std::uint8_t>((Port(1) & 0xFC) | 1));
  } else {
    const int irq = prop.GetInterrupt();
    const auto irqCode = static_cast<std::uint8_t>(irq >= 2 && irq <= 7 ? irq : 0);
    if (f) {
      SetPort(2, irqCode | 0x10);
    } else {
      SetPort(2, irqCode);
      SetPort(1, static_cast<std::uint8_t>((Port(1) & 0xFC) | 1));
    }
  }
  SetPort(0, 5);
  return true;
}

bool CDhpCard::SstStart() {
  CCardChannelProp& prop = *m_owner.prop;
  if (Mem(kSstRequestState) != kSstOffline && Mem(kSstReplyState) != kSstOffline) {
    if (!WaitFor(kSstPauseMs, [this] { return Mem(kSstRequestState) == kSstReady; })) {
      SetMem(kSstRequestState, kSstOffline);
    }
    PauseForCard(kSstPauseMs);
  }
  SetMem(kSstStation, static_cast<std::uint8_t>(prop.GetStationAddress()));
  const int baud = prop.GetBaudRate();
  const int mode = (m_cardType == kCardSstIsa ? 28 : 60) + (baud == 1 ? 1 : baud == 2 ? 2 : 0);
  SetMem(kSstMode, static_cast<std::uint8_t>(mode));
  SetMem(kSstStartBits, Mem(kSstStartBits) | 2);
  if (!WaitFor(5000, [this] {
        const std::uint8_t state = Mem(kSstRequestState);
        return state == kSstReady || state == kSstOffline;
      })) {
    return false;
  }
  SetMem(kSstRequestState, kSstOnline);
  PauseForCard(kSstPauseMs);
  prop.SetCardState(true, prop.CardState(true) & ~DWORD{3});
  if (prop.GetInterrupt() != kNoInterrupt) SetMem(kSstInterrupt, 1);
  return true;
}

}  // namespace nx::cardnet

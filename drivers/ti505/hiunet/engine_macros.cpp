// The channel's macros: before a request is served, the secondaries the macros use are
// connected and, while the macros are new to the adapter (or it lost them), the initialisation
// runs as steps of that request: the source IDs 1 to 254 announced, buffers allocated for the
// used source IDs 1 to 32, the macros 1 to 32 defined and the link macros linked. A macro tag
// block is then read from its macro's buffer (0x15); _Enable# enables or disables a macro.
#include <algorithm>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/ti505/hiunet/engine.h"
#include "drivers/ti505/hiunet/macro_commands.h"
#include "drivers/ti505/hiunet/strings.h"
#include "drivers/ti505/hiunet/tiway_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"

namespace nx::ti505 {
namespace {

namespace command = tiway_command;
namespace strings = tiway_strings;

constexpr std::uint32_t kHighestSourceId = 254;
constexpr std::uint32_t kMacroSlots = 32;  // the source IDs given buffers, the macros defined
constexpr std::uint64_t kConnectedWalkMs = 10000;
constexpr std::uint16_t kFirstKeptMrsw = 0x8002;
constexpr std::uint16_t kLastKeptMrsw = 0x8005;
constexpr std::uint16_t kFirstMrswError = 0x8000;
constexpr std::uint16_t kEnabledRebuild = 1;
constexpr std::uint16_t kEnabledRebuildToo = 5;

// Runs `each` for every tag of a block (each member taken and given back), or for the tag.
template <typename Each>
void ForEachTagOf(CScanTag* record, Each each) {
  if (!record->flags.blockRecord) {
    each(record);
    return;
  }
  for (int i = 0;; ++i) {
    CScanTag* member = FwGetBlockMember(record, i);
    if (member == nullptr) break;
    each(member);
    FwReleaseBlock(member);
  }
}

void LogWithAddress(UINT message, const CScanTag& tag) {
  const CString address(tag.tag != nullptr ? tag.tag->GetAddress() : u"");
  FwLogMessage(message, static_cast<const WCHAR*>(address));
}

std::vector<TiwayMacro> MacrosOfSourceId(const TiwayMacroLists& lists, std::uint32_t sourceId) {
  std::vector<TiwayMacro> found;
  for (const auto* list : {&lists.reads, &lists.links}) {
    std::copy_if(list->begin(), list->end(), std::back_inserter(found),
                 [&](const TiwayMacro& m) { return m.sourceId == sourceId; });
  }
  return found;
}

}  // namespace

TiwayMacroList* CTiwayChannel::Macros() const {
  auto* prop = Channel() != nullptr ? dynamic_cast<CTiwayChannelProp*>(Channel()->GetCustomProp()) : nullptr;
  return prop != nullptr ? &prop->Macros().List() : nullptr;
}

// The macros' secondaries connected and the macros initialised, then the request's own frame.
void CTiwayChannel::AdvanceMacroSetup() {
  TiwayMacroList* macros = Macros();
  if (macros == nullptr) {
    SetMacroReadOrDeviceFrame();
    return;
  }
  if (m_macroSecondariesConnected && m_clockMs - m_macroSecondariesConnectedAtMs > kConnectedWalkMs)
    m_macroSecondariesConnected = false;
  if (!m_macroSecondariesConnected && (m_operation == Operation::Connect || m_operation == Operation::Device) &&
      WalkMacroSecondaries(*macros))
    return;
  if (!m_initializing && !macros->NeedsInitialization()) {
    SetMacroReadOrDeviceFrame();
    return;
  }
  if (!m_initializing) {
    macros->NoteMacrosInitialized();
    m_connectIndex = 0;
    FwLogMessage(strings::kInitializingMacros);
    m_initializing = true;
    m_macroStep = Operation::SourceId;
    m_sourceIdCounter = 0;
  }
  if (NextInitializationCommand(*macros)) return;
  FinishInitialization(*macros);
  SetMacroReadOrDeviceFrame();
}

// Sends the connect of the next macro secondary that is not connected; false when the walk is
// over. One that does not connect is tried again on the walk after the next one starts (ten
// seconds on), its macros left out meanwhile.
bool CTiwayChannel::WalkMacroSecondaries(const TiwayMacroList& macros) {
  const std::vector<std::uint32_t> secondaries = macros.Secondaries();
  while (m_connectIndex < secondaries.size()) {
    const auto secondary = static_cast<std::uint8_t>(secondaries[m_connectIndex++]);
    if (Connected(secondary)) continue;
    m_connectTarget = secondary;
    const std::uint8_t connect[] = {command::kConnectSecondary, secondary};
    SetCommand(Operation::Connect, connect);
    return true;
  }
  m_connectTarget = -1;
  if (!secondaries.empty()) {
    m_macroSecondariesConnected = true;
    m_macroSecondariesConnectedAtMs = m_clockMs;
  }
  m_connectIndex = 0;
  return false;
}

// Sets the frame of the initialisation's next command; false when the initialisation is done.
bool CTiwayChannel::NextInitializationCommand(TiwayMacroList& macros) {
  const TiwayMacroLists lists = macros.Lists();
  for (;;) {
    switch (m_macroStep) {
      case Operation::SourceId: {
        if (m_sourceIdCounter >= kHighestSourceId) {
          m_bufferCounter = 0;
          m_macroStep = Operation::Buffers;
          continue;
        }
        ++m_sourceIdCounter;
        const bool used = !MacrosOfSourceId(lists, m_sourceIdCounter).empty();
        SetCommand(Operation::SourceId, SourceIdCommand(static_cast<std::uint8_t>(m_sourceIdCounter), used));
        return true;
      }
      case Operation::Buffers:
        if (BuildBufferCommand(macros)) return true;
        m_macroCounter = 0;
        m_definedCount = m_linkedCount = 0;
        m_macroStep = Operation::DefineMacro;
        continue;
      case Operation::DefineMacro:
        if (m_definedCount < lists.Count() && m_macroCounter < kMacroSlots) {
          if (BuildDefineMacro(macros)) return true;
          continue;
        }
        m_macroCounter = 0;
        if (lists.links.empty()) return false;
        m_macroStep = Operation::LinkMacros;
        continue;
      case Operation::LinkMacros:
        if (m_linkedCount < lists.links.size() && m_macroCounter < kMacroSlots) {
          if (BuildLinkMacros(macros)) return true;
          continue;
        }
        m_macroCounter = 0;
        return false;
      default:
        return false;
    }
  }
}

// 0x13 for the next used source ID up to 32; false when there is none.
bool CTiwayChannel::BuildBufferCommand(const TiwayMacroList& macros) {
  const TiwayMacroLists lists = macros.Lists();
  while (m_bufferCounter < kMacroSlots) {
    ++m_bufferCounter;
    const std::vector<TiwayMacro> found = MacrosOfSourceId(lists, m_bufferCounter);
    if (found.empty()) continue;
    m_bufferMacros.clear();
    for (const TiwayMacro& macro : found) m_bufferMacros.push_back(macro.number);
    SetCommand(Operation::Buffers, BufferCommand(static_cast<std::uint8_t>(m_bufferCounter), found));
    return true;
  }
  return false;
}

// 0x14 for the next macro number; false when it has no macro or its secondary is not connected.
bool CTiwayChannel::BuildDefineMacro(TiwayMacroList& macros) {
  ++m_macroCounter;
  const std::optional<TiwayMacro> macro = macros.FindMacro(m_macroCounter);
  if (!macro) return false;
  if (!Connected(static_cast<int>(macro->secondary))) {
    macros.SetRunState(1);
    return false;
  }
  m_stepMacro = macro->number;
  ++m_definedCount;
  SetCommand(Operation::DefineMacro, DefineMacroCommand(*macro, m_macroStates[macro->number & 0xFF].buffer));
  return true;
}

// 0x1C for the next link macro's number; false as BuildDefineMacro, or for no link macro.
bool CTiwayChannel::BuildLinkMacros(TiwayMacroList& macros) {
  ++m_macroCounter;
  const std::optional<TiwayMacro> link = macros.FindMacro(m_macroCounter);
  if (!link || link->IsRead()) return false;
  const std::optional<TiwayMacro> trigger = macros.FindMacro(link->trigger);
  if (!trigger) return false;
  if (!Connected(static_cast<int>(link->secondary)) || !Connected(static_cast<int>(trigger->secondary))) {
    macros.SetRunState(1);
    return false;
  }
  m_stepMacro = link->number;
  m_stepTrigger = trigger->number;
  ++m_linkedCount;
  SetCommand(Operation::LinkMacros, LinkMacrosCommand(*link, m_macroStates[trigger->number & 0xFF].buffer,
                                                      m_macroStates[link->number & 0xFF].buffer));
  return true;
}

void CTiwayChannel::FinishInitialization(TiwayMacroList& macros) {
  FwLogMessage(strings::kMacrosInitialized);
  // A macro passed over for an unconnected secondary keeps the run state for its connect.
  const std::uint32_t runState = macros.RunState();
  macros.RebuildSecondaryList(false);
  macros.SetRunState(runState);
  m_initializing = false;
}

// The macros are to be initialised again, their secondaries connected again first.
void CTiwayChannel::RestartMacroSetup(TiwayMacroList& macros) {
  macros.RebuildSecondaryList(true);
  m_macroSecondariesConnected = false;
  m_connectIndex = 0;
  m_initializing = false;
}

// A macro tag block reads its macro's buffer; any other request sends its own frame.
void CTiwayChannel::SetMacroReadOrDeviceFrame() {
  if (m_kind != Kind::MacroRead) {
    SetDeviceFrame();
    return;
  }
  TiwayMacroList* macros = Macros();
  const std::optional<TiwayMacro> macro =
      macros != nullptr ? macros->FindMacro(FieldsOf(*Record()).macro) : std::nullopt;
  if (!macro) {
    DeactivateMacroTags(Record());
    EndRequest();
    return;
  }
  m_deviceFrame = FormatShortFrame(MacroReadCommand(*macro, m_macroStates[macro->number & 0xFF].buffer));
  SetDeviceFrame();
}

kit::SerialClient::Taken CTiwayChannel::StartMacroRead(CScanTag* record) {
  TiwayMacroList* macros = Macros();
  const std::uint32_t number = FieldsOf(*record).macro;
  const std::optional<TiwayMacro> macro = macros != nullptr ? macros->FindMacro(number) : std::nullopt;
  if (!macro) {
    DeactivateMacroTags(record);
    EndRequest();
    return Taken::ServedLocally;
  }
  if (macros->TakeChangedMark(number) && !ResetBlockValues(record, *macro)) {
    EndRequest();
    return Taken::ServedLocally;
  }
  return Start(record, Kind::MacroRead);
}

// The macro of the tags was edited: each tag's place in the macro's data is found again from
// the macro's start and memory type, and the tag is invalid until the macro is read again; a
// tag the macro no longer covers is deactivated. False when a tag read on its own is gone so.
bool CTiwayChannel::ResetBlockValues(CScanTag* record, const TiwayMacro& macro) {
  bool kept = true;
  ForEachTagOf(record, [&](CScanTag* tag) {
    if (!StillInMacro(tag)) {
      kept = false;
      return;
    }
    TiwayTagFields& fields = FieldsOf(*tag);
    fields.dataOffset = ElementByteOffset(TiwayMemoryTypes()[macro.addressType], fields.number - macro.start);
    // A tag read on its own is the request itself: the read about to go gives its value.
    if (tag != record) FwTagInvalidate(tag, nullptr, nullptr);
  });
  return kept || record->flags.blockRecord;
}

// Whether the tag's macro still covers the tag's memory type and number; a tag it does not is
// logged and deactivated.
bool CTiwayChannel::StillInMacro(CScanTag* tag) {
  const TiwayTagFields& fields = FieldsOf(*tag);
  TiwayMacroList* macros = Macros();
  if (macros != nullptr && macros->CheckMacroTagAddress(fields.macro, fields.memoryType, fields.number) == 0)
    return true;
  LogWithAddress(strings::kOutsideEditedMacro, *tag);
  FwDeactivateTag(tag);
  return false;
}

// The channel's macros when they hold the macro `number`; else the tags are logged and
// deactivated, and null.
TiwayMacroList* CTiwayChannel::MacrosHolding(CScanTag* record, std::uint32_t number) {
  TiwayMacroList* macros = Macros();
  if (macros != nullptr && macros->FindMacro(number)) return macros;
  DeactivateMacroTags(record);
  return nullptr;
}

// A macro tag of a block, served from its macro's data as the block last read it.
void CTiwayChannel::ServeMacroTag(CScanTag* record) {
  const TiwayTagFields& fields = FieldsOf(*record);
  TiwayMacroList* macros = MacrosHolding(record, fields.macro);
  if (macros == nullptr) return;
  if (macros->Changed(fields.macro)) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  if (!StillInMacro(record)) return;
  kit::ServeBlockMember(record, [this](CScanTag* r) { DecodeMacroTag(r); });
}

// The tag's value from its macro's data; false (the value left as it was) when the macro is
// gone or no longer covers the tag.
bool CTiwayChannel::DecodeMacroTag(CScanTag* record) {
  const TiwayTagFields& fields = FieldsOf(*record);
  TiwayMacroList* macros = Macros();
  if (macros == nullptr || macros->CheckMacroTagAddress(fields.macro, fields.memoryType, fields.number) != 0)
    return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(0, record->dataSize)));
  return macros->MacroData(fields.macro, fields.dataOffset, bytes) && DecodeTiwayValue(*record, bytes, record->value);
}

kit::SerialClient::Taken CTiwayChannel::StartEnable(CScanTag* record) {
  TiwayMacroList* macros = Macros();
  const std::optional<TiwayMacro> macro =
      macros != nullptr ? macros->FindMacro(FieldsOf(*record).number) : std::nullopt;
  if (!macro) {
    FailWrite();
    return Taken::ServedLocally;
  }
  m_deviceFrame = FormatShortFrame(
      EnableMacroCommand(*macro, m_macroStates[macro->number & 0xFF].buffer, record->writeValue.GetBool() != 0));
  return Start(record, Kind::Enable);
}

// _EnableStatus#, _BufferNum# and _MRSW#: what the adapter last said of the macro.
void CTiwayChannel::ServeMacroStatus(CScanTag* record) {
  const TiwayTagFields& fields = FieldsOf(*record);
  if (MacrosHolding(record, fields.number) == nullptr) return;
  if (m_notResponding) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  const MacroState& state = m_macroStates[fields.number & 0xFF];
  const WORD values[] = {state.enableStatus, state.buffer, state.mrsw};
  record->value.SetWord(values[std::min<std::size_t>(fields.systemItem, std::size(values) - 1)]);
  FwTagUpdate(record, false, nullptr, nullptr);
}

// The macro of the tags is gone: each is logged and deactivated.
void CTiwayChannel::DeactivateMacroTags(CScanTag* record) {
  ForEachTagOf(record, [](CScanTag* tag) {
    LogWithAddress(strings::kMacroGone, *tag);
    FwDeactivateTag(tag);
  });
  if (record->flags.blockRecord) FwIllegalAddress(record);
}

kit::SerialClient::Verdict CTiwayChannel::OnMacroStepReply(const std::optional<TiwayCommandReply>& reply) {
  static constexpr std::uint8_t kEchoes[] = {command::kSourceId, command::kAllocateBuffers, command::kDefineMacro,
                                             command::kLinkMacros};
  const auto step = static_cast<std::size_t>(m_operation) - static_cast<std::size_t>(Operation::SourceId);
  if (reply && reply->Echo() == kEchoes[step]) {
    if (m_operation == Operation::Buffers) {
      const std::vector<std::uint8_t> buffers = BufferNumbers(reply->payload);
      for (std::size_t i = 0; i < buffers.size() && i < m_bufferMacros.size(); ++i)
        m_macroStates[m_bufferMacros[i] & 0xFF].buffer = buffers[i];
    }
    AdvanceSetup();
    return Verdict::Done;
  }
  const std::optional<std::uint16_t> code = reply ? reply->AdapterErrorCode() : std::nullopt;
  if (!Master().LastAttempt() && (code || !reply)) return Verdict::Resend;
  if (code) {
    // The step is skipped, and the initialisation goes on.
    static constexpr UINT kContexts[] = {strings::kSourceIdStepError, strings::kBufferStepError,
                                         strings::kDefineStepError, strings::kLinkStepError};
    CString context;
    context.Format(
        resources::LoadString(FwGetResourceHandle(), kContexts[step]).value_or(u"").c_str(),
        static_cast<int>(m_stepTrigger != 0 && m_operation == Operation::LinkMacros ? m_stepTrigger : m_stepMacro),
        static_cast<int>(m_stepMacro));
    FwLogMessage(strings::kMacroStepError, static_cast<const WCHAR*>(context), static_cast<int>(*code));
  }
  if (m_kind == Kind::MacroRead && !code) {
    FailRead(false);
    return Verdict::Done;
  }
  AdvanceSetup();
  return Verdict::Done;
}

kit::SerialClient::Verdict CTiwayChannel::OnMacroReadReply(std::string_view text) {
  CScanTag* const record = Record();
  TiwayTagFields& fields = FieldsOf(*record);
  TiwayMacroList* macros = Macros();
  const std::optional<TiwayMacro> macro = macros != nullptr ? macros->FindMacro(fields.macro) : std::nullopt;
  if (!macro) {
    DeactivateMacroTags(record);
    EndRequest();
    return Verdict::Done;
  }
  if (macros->Changed(macro->number)) {
    // Edited while its buffer was read: the tags are placed again before the next read.
    FailRead(false);
    return Verdict::Done;
  }
  const auto reply = ParseMacroReadReply(text);
  Outcome outcome = Outcome::Done;
  if (!reply) {
    outcome = FramingError();
  } else if (reply->kind == TiwayDataReply::Kind::AdapterError) {
    outcome = HandleAdapterError(reply->code);
  } else if (reply->kind == TiwayDataReply::Kind::SecondaryError) {
    outcome = HandleSecondaryError(reply->code);
  } else {
    m_macroStates[macro->number & 0xFF].mrsw = reply->mrsw;
    const std::uint32_t bytes = TiwayElementBytes(macro->addressType, macro->count);
    if (reply->mrsw == 0 || reply->mrsw >= kFirstMrswError)
      outcome = HandleMrswError(reply->mrsw);
    else if (reply->header.secondary != macro->secondary || reply->header.primitive != kTiwayReadPrimitive ||
             reply->data.size() > bytes)
      outcome = FramingError();
  }
  if (outcome == Outcome::Retry) return Verdict::Resend;
  if (outcome != Outcome::Done) return ApplyReadOutcome(outcome);
  m_framingReported = false;
  fields.ResetCodes();
  const std::span<const std::uint8_t> data(reply->data);
  if (record->flags.isArray) {
    if (fields.dataOffset > data.size() || !DecodeTiwayArray(*record, data.subspan(fields.dataOffset))) {
      FailRead(false);
      return Verdict::Done;
    }
  } else if (record->flags.blockRecord) {
    // Its tags are decoded from the macro's data, which the reply is to carry whole.
    if (data.size() < TiwayElementBytes(macro->addressType, macro->count)) {
      FailRead(false);
      return Verdict::Done;
    }
  } else if (fields.dataOffset > data.size() ||
             !DecodeTiwayValue(*record, data.subspan(fields.dataOffset), record->value)) {
    FailRead(false);
    return Verdict::Done;
  }
  macros->CopyMacroData(macro->number, data);
  FwReadSucceeded(record, true);
  EndRequest();
  return Verdict::Done;
}

// MRSW words 0x8002 to 0x8005 are logged and the data taken; others fail the read.
CTiwayChannel::Outcome CTiwayChannel::HandleMrswError(std::uint16_t code) {
  if (!AlreadyReported(TiwayCodeClass::Mrsw, code)) ReportRequestError(code, RequestErrorClass::Mrsw, false);
  return code >= kFirstKeptMrsw && code <= kLastKeptMrsw ? Outcome::Done : Outcome::ReadFailed;
}

kit::SerialClient::Verdict CTiwayChannel::OnEnableReply(std::string_view text) {
  const auto reply = ParseCommandReply(text);
  if (reply && reply->Echo() == command::kEnableMacro && reply->payload.size() == 4) {
    const TiwayTagFields& fields = FieldsOf(*Record());
    const std::uint16_t status = reply->Word(2);
    m_macroStates[fields.number & 0xFF].enableStatus = status;
    if (TiwayMacroList* macros = Macros()) {
      if (status == kEnabledRebuild || status == kEnabledRebuildToo)
        RestartMacroSetup(*macros);
      else
        macros->RebuildSecondaryList(false);
    }
    Record()->value.SetBool(FALSE);
    FwTagUpdate(Record(), false, nullptr, nullptr);
    CompleteWrite();
    return Verdict::Done;
  }
  const std::optional<std::uint16_t> code = reply ? reply->AdapterErrorCode() : std::nullopt;
  if (!Master().LastAttempt() && (code || !reply)) return Verdict::Resend;
  FailWrite();
  return Verdict::Done;
}

}  // namespace nx::ti505

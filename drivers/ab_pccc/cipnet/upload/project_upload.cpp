#include "drivers/ab_pccc/cipnet/upload/project_upload.h"

#include <algorithm>

#include "drivers/protocols/enip/tag_services.h"
#include "drivers/protocols/enip/upload_services.h"
#include "platform/bytes/byte_reader.h"

namespace nx::cipnet {
namespace {

constexpr std::uint16_t kCodeBits = 0x0FFF;
constexpr std::uint16_t kProgramNameAttribute = 16;
constexpr std::uint16_t kSymbolAddressAttribute = 3;
constexpr std::uint16_t kSymbolAttribute6 = 6;
constexpr std::uint8_t kMorePages = 0x06;

UploadMove StepTo(XActStep step) {
  UploadMove move;
  move.kind = UploadMove::Kind::Step;
  move.step = step;
  return move;
}

UploadMove Ended(UploadMove::Kind kind) {
  UploadMove move;
  move.kind = kind;
  return move;
}

UploadLogEntry Detail(UINT id, std::uint32_t first = 0, std::uint32_t second = 0,
                      std::optional<std::u16string> subject = std::nullopt) {
  return UploadLogEntry{id, first, second, false, std::move(subject)};
}

// The message of a refused reply among a step's three (encapsulation, device, framing).
UploadLogEntry DetailOf(FailureClass failure, const ReplyStatus& status, const UINT (&ids)[3],
                        std::optional<std::u16string> subject = std::nullopt) {
  if (failure == FailureClass::Encapsulation) return Detail(ids[0], status.encap, 0, std::move(subject));
  if (failure == FailureClass::Device) return Detail(ids[1], status.general, status.extended, std::move(subject));
  return Detail(ids[2], 0, 0, std::move(subject));
}

const char* FailureName(FailureClass failure) {
  if (failure == FailureClass::Encapsulation) return "Encapsulation Error";
  if (failure == FailureClass::Device) return "Device Error";
  return "Framing Error";
}

constexpr UINT kUploadDetails[3] = {kMessageUploadEncapError, kMessageUploadDeviceError, kMessageUploadFramingError};
constexpr UINT kProgramDetails[3] = {kMessageProgramEncapError, kMessageProgramDeviceError,
                                     kMessageProgramFramingError};
constexpr UINT kDatabaseUploadDetails[3] = {kMessageDatabaseUploadEncapError, kMessageDatabaseUploadDeviceError,
                                            kMessageDatabaseUploadFramingError};
constexpr UINT kDatabaseProgramDetails[3] = {kMessageDatabaseProgramEncapError, kMessageDatabaseProgramDeviceError,
                                             kMessageDatabaseProgramFramingError};
constexpr UINT kProgramObjectDetails[3] = {kMessageProgramObjectsEncapError, kMessageProgramObjectsDeviceError,
                                           kMessageProgramObjectsFramingError};

// The value of the first attribute of a Get Attribute List reply (count, then ID, status, value).
bool FirstAttribute(bytes::ByteReader& in, std::uint32_t& value) {
  std::uint16_t count = 0;
  std::uint16_t id = 0;
  std::uint16_t status = 0;
  return in.u16le(count) && count >= 1 && in.u16le(id) && in.u16le(status) && in.u32le(value);
}

}  // namespace

ProjectUpload::ProjectUpload(bool forDatabase) : m_forDatabase(forDatabase), m_state(std::make_unique<UploadState>()) {
  m_uploading = &m_state->controller;
}

LogixSymbolTable* ProjectUpload::TableAt(std::size_t index) const {
  return index < kUploadPrograms ? m_state->programs[index].get() : nullptr;
}

std::vector<std::uint8_t> ProjectUpload::Request(XActStep step) const {
  const UploadState& state = *m_state;
  switch (step) {
    case XActStep::UploadRoot:
      return enip::BuildSymbolList({}, m_startInstance);
    case XActStep::UploadProgram:
      if (m_uploading == nullptr || m_uploading == &state.controller) return {};
      return enip::BuildSymbolList(m_uploading->programSegment, m_startInstance);
    case XActStep::TemplateAttributes:
      return enip::BuildTemplateAttributes(state.currentTemplateWord & kCodeBits);
    case XActStep::TemplateRead:
      return enip::BuildTemplateRead(
          state.currentTemplateWord & kCodeBits, state.templateReadOffset,
          static_cast<std::uint16_t>(std::min<std::uint32_t>(state.templateReadCount, 0xFFFF)));
    case XActStep::ProgramHandles:
      return enip::BuildProgramInstances(m_startInstance);
    case XActStep::ProgramAttributes68: {
      if (state.handleIndex >= kUploadPrograms) return {};
      const enip::ClassInstance path[] = {{enip::kClassProgram, state.handles[state.handleIndex]}};
      const std::uint16_t attributes[] = {kProgramNameAttribute};
      return enip::BuildAttributeList(path, attributes);
    }
    case XActStep::ProgramAttributes6B: {
      const LogixSymbolTable* table = TableAt(m_programWalk);
      if (table == nullptr) return {};
      const enip::ClassInstance path[] = {{enip::kClassSymbol, table->symbolInstance}};
      const std::uint16_t attributes[] = {kSymbolAddressAttribute};
      return enip::BuildAttributeList(path, attributes);
    }
    case XActStep::TagAttributes: {
      const LogixSymbolTable* table = m_symbolTable == 0 ? &state.controller : TableAt(m_symbolTable - 1);
      if (table == nullptr || m_symbolIndex >= table->symbols.size()) return {};
      const std::uint16_t attributes[] = {kSymbolAddressAttribute, kSymbolAttribute6};
      const std::uint16_t instance = table->symbols[m_symbolIndex].instance;
      if (m_symbolTable == 0) {
        const enip::ClassInstance path[] = {{enip::kClassSymbol, instance}};
        return enip::BuildAttributeList(path, attributes);
      }
      const enip::ClassInstance path[] = {{enip::kClassProgram, table->programInstance},
                                          {enip::kClassSymbol, instance}};
      return enip::BuildAttributeList(path, attributes);
    }
    default:
      return {};
  }
}

UploadMove ProjectUpload::Accepted(XActStep step, std::uint8_t generalStatus, std::span<const std::uint8_t> data) {
  UploadState& state = *m_state;
  const bool more = generalStatus == kMorePages;
  switch (step) {
    case XActStep::UploadRoot:
    case XActStep::UploadProgram: {
      // The controller's list fills its table; a program's list its program's table.
      state.current = step == XActStep::UploadRoot ? &state.controller : m_uploading;
      if (state.current == nullptr) return Refused(step, FailureClass::Framing, {});
      const SymbolPage page = ParseSymbolRecords(state, data);
      if (page.fault != UploadFault::None) return Fault(step, page.fault);
      if (!more) return AfterSymbolTable(step);
      // The next page starts behind the last record; one that brings nothing new ends the upload.
      if (page.lastInstance == 0 || page.lastInstance == 0xFFFF || page.lastInstance < m_startInstance) {
        return Fault(step, UploadFault::NoProgress);
      }
      m_startInstance = static_cast<std::uint16_t>(page.lastInstance + 1);
      return Ended(UploadMove::Kind::NextPage);
    }
    case XActStep::TemplateAttributes: {
      const UploadFault fault = ParseTemplateAttributes(state, data);
      if (fault != UploadFault::None) return Fault(step, fault);
      return StepTo(XActStep::TemplateRead);
    }
    case XActStep::TemplateRead: {
      const std::size_t consumed = ParseTemplateMembers(state, data);
      if (consumed == 0) return Refused(step, FailureClass::Framing, {});
      if (!more || consumed >= state.templateReadCount) return AfterTemplate();
      state.templateReadOffset += static_cast<std::uint32_t>(consumed);
      state.templateReadCount -= static_cast<std::uint32_t>(consumed);
      return Ended(UploadMove::Kind::NextPage);
    }
    case XActStep::ProgramHandles: {
      const HandlePage page = ParseProgramHandles(state, data);
      if (page.fault != UploadFault::None) return Fault(step, page.fault);
      if (!more) return AfterHandles();
      // The next page starts again at the last entry: it must lie beyond this page's start.
      if (page.lastHandle <= m_startInstance) return Fault(step, UploadFault::NoProgress);
      m_startInstance = page.lastHandle;
      return Ended(UploadMove::Kind::NextPage);
    }
    case XActStep::ProgramAttributes68: {
      bytes::ByteReader in(data);
      std::uint32_t value = 0;
      if (!FirstAttribute(in, value) || state.handleIndex >= kUploadPrograms) {
        return Refused(step, FailureClass::Framing, {});
      }
      state.handleValues[state.handleIndex++] = value;
      return AfterHandleAttribute();
    }
    case XActStep::ProgramAttributes6B: {
      bytes::ByteReader in(data);
      std::uint32_t value = 0;
      if (!FirstAttribute(in, value)) return Refused(step, FailureClass::Framing, {});
      if (const std::optional<std::size_t> found = state.FindHandleValue(value)) {
        if (LogixSymbolTable* table = TableAt(m_programWalk)) table->programInstance = state.handles[*found];
        state.handleIndex = 0;
      }
      return NextProgramSymbol(false);
    }
    case XActStep::TagAttributes: {
      bytes::ByteReader in(data);
      std::uint32_t address = 0;
      std::uint16_t id = 0;
      std::uint16_t status = 0;
      std::uint16_t attribute6 = 0;
      LogixSymbolTable* table = m_symbolTable == 0 ? &state.controller : TableAt(m_symbolTable - 1);
      if (!FirstAttribute(in, address) || !in.u16le(id) || !in.u16le(status) || !in.u16le(attribute6) ||
          table == nullptr || m_symbolIndex >= table->symbols.size()) {
        return Refused(step, FailureClass::Framing, {});
      }
      LogixSymbol& symbol = table->symbols[m_symbolIndex];
      symbol.address = address;
      symbol.attribute6 = attribute6;
      symbol.dataType = state.dataTypes.FindTypeByCode(symbol.typeWord & kCodeBits);
      return TagAttributesOrEnd(false);
    }
    default:
      return Ended(UploadMove::Kind::Failed);
  }
}

UploadMove ProjectUpload::Refused(XActStep step, FailureClass failure, const ReplyStatus& status) {
  UploadState& state = *m_state;
  UploadMove move;
  const UploadLogEntry failed{kMessageUploadFailed, 0, 0, true, std::nullopt};
  switch (step) {
    case XActStep::UploadRoot:
      move = Ended(UploadMove::Kind::Failed);
      if (m_forDatabase) {
        move.log = {DetailOf(failure, status, kDatabaseUploadDetails)};
        move.hardClose = failure == FailureClass::Device && status.general == enip::kStatusProjectChanged;
      } else {
        move.log = {failed, DetailOf(failure, status, kUploadDetails)};
      }
      move.trace = std::string("OTR Upload Root: ") + FailureName(failure);
      return move;
    case XActStep::UploadProgram: {
      const std::u16string program = m_uploading != nullptr ? m_uploading->name : std::u16string();
      move = AfterSymbolTable(step);
      if (m_forDatabase) {
        move.log = {DetailOf(failure, status, kDatabaseProgramDetails, program)};
      } else {
        move.log = {failed, DetailOf(failure, status, kProgramDetails, program)};
      }
      move.trace = std::string("OTR Upload Program: ") + FailureName(failure);
      return move;
    }
    case XActStep::TemplateAttributes:
    case XActStep::TemplateRead:
      // The half-built type keeps no members; members and symbols that name it keep a live type.
      if (step == XActStep::TemplateRead && state.templateParse.type != nullptr) {
        state.templateParse.type->ClearMembers();
      }
      return AfterTemplate();
    case XActStep::ProgramHandles:
      state.handleIndex = 0;
      move = state.handles[0] != 0 ? StepTo(XActStep::ProgramAttributes68) : TagAttributesOrEnd(true);
      move.trace = std::string("OTR Get Prog Handles: ") + FailureName(failure);
      break;
    case XActStep::ProgramAttributes68:
      move = NextProgramSymbol(true);
      move.trace = std::string("OTR 68Get Prog Attrib: ") + FailureName(failure);
      break;
    case XActStep::ProgramAttributes6B:
      state.handleIndex = 0;
      move = TagAttributesOrEnd(true);
      move.trace = std::string("OTR 6BGet Prog Attrib: ") + FailureName(failure);
      break;
    case XActStep::TagAttributes:
      return TagAttributesOrEnd(false);
    default:
      return Ended(UploadMove::Kind::Failed);
  }
  move.log = {failed, DetailOf(failure, status, kProgramObjectDetails)};
  return move;
}

UploadMove ProjectUpload::Fault(XActStep step, UploadFault fault) {
  UploadMove move = Ended(UploadMove::Kind::Failed);
  const bool programObjects = IsConnectedUploadStep(step);
  move.log = {UploadLogEntry{kMessageUploadFailed, 0, 0, true, std::nullopt},
              Detail(programObjects ? kMessageProgramObjectsFramingError : kMessageUploadFramingError)};
  switch (fault) {
    case UploadFault::InvalidSymbol:
      move.trace = "Invalid Item encountered in upload";
      break;
    case UploadFault::TooManyPrograms:
      move.trace = "More programs than the upload keeps";
      break;
    case UploadFault::TooManyHandles:
      move.trace = "More program objects than the upload keeps";
      break;
    case UploadFault::BadTemplate:
      move.trace = "Template attributes that cannot hold the template";
      break;
    default:
      move.trace = "A page that brings the upload no further";
      break;
  }
  return move;
}

UploadMove ProjectUpload::AfterSymbolTable(XActStep step) {
  UploadState& state = *m_state;
  m_programWalk = step == XActStep::UploadRoot ? 0 : m_programWalk + 1;
  m_startInstance = 0;
  if (LogixSymbolTable* table = TableAt(m_programWalk)) {
    m_uploading = table;
    return StepTo(XActStep::UploadProgram);
  }
  m_uploading = nullptr;
  state.current = &state.controller;
  state.FillTemplateWorkList();
  if (const std::optional<std::uint16_t> next = state.templates.Next()) {
    state.currentTemplateWord = *next;
    return StepTo(XActStep::TemplateAttributes);
  }
  return StepTo(XActStep::OtrForwardClose);
}

UploadMove ProjectUpload::AfterTemplate() {
  UploadState& state = *m_state;
  state.templates.Remove(state.currentTemplateWord);
  state.templateParse = {};
  if (const std::optional<std::uint16_t> next = state.templates.Next()) {
    state.currentTemplateWord = *next;
    return StepTo(XActStep::TemplateAttributes);
  }
  m_startInstance = 0;
  return StepTo(XActStep::OtrForwardClose);
}

UploadMove ProjectUpload::AfterHandles() {
  UploadState& state = *m_state;
  state.handleIndex = 0;
  return state.handles[0] != 0 ? StepTo(XActStep::ProgramAttributes68) : TagAttributesOrEnd(true);
}

UploadMove ProjectUpload::AfterHandleAttribute() {
  const UploadState& state = *m_state;
  if (state.handleIndex < kUploadPrograms && state.handles[state.handleIndex] != 0) {
    return StepTo(XActStep::ProgramAttributes68);
  }
  return NextProgramSymbol(true);
}

UploadMove ProjectUpload::NextProgramSymbol(bool fromFirst) {
  for (std::size_t index = fromFirst ? 0 : m_programWalk + 1; const LogixSymbolTable* table = TableAt(index); ++index) {
    if (table->symbolInstance != 0) {
      m_programWalk = index;
      return StepTo(XActStep::ProgramAttributes6B);
    }
  }
  return TagAttributesOrEnd(true);
}

UploadMove ProjectUpload::TagAttributesOrEnd(bool fromFirst) {
  if (fromFirst) {
    m_symbolTable = 0;
    m_symbolIndex = 0;
  } else {
    ++m_symbolIndex;
  }
  for (;;) {
    const LogixSymbolTable* table = m_symbolTable == 0 ? &m_state->controller : TableAt(m_symbolTable - 1);
    if (table == nullptr) return Ended(UploadMove::Kind::End);
    if (m_symbolIndex < table->symbols.size()) return StepTo(XActStep::TagAttributes);
    ++m_symbolTable;
    m_symbolIndex = 0;
  }
}

}  // namespace nx::cipnet

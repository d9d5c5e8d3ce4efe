/*
 * Carries one command through its exchange: BuildMessage wraps the bytes for the carrier,
 * CheckReply judges a reply and keeps its error or data, and Complete or Fail settles success and
 * calls the finish callback. The outcome passes between these steps only through the member
 * fields, so finish reads them from the request it is given.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_request.h"

#include <optional>
#include <utility>

#include "drivers/protocols/pccc/messages.h"

namespace nx::cipnet {

PcccTagRequest::PcccTagRequest(CScanTag& tag, const enip::PcccRoute& route, PcccCommand command, std::uint16_t tns,
                               Finish finish)
    : m_tag(tag), m_route(route), m_command(std::move(command)), m_tns(tns), m_finish(std::move(finish)) {}

std::vector<std::uint8_t> PcccTagRequest::BuildMessage() { return enip::BuildPcccPayload(m_route, m_command.bytes); }

bool PcccTagRequest::CheckReply(std::span<const std::uint8_t> reply) {
  const enip::CarrierReply found = enip::LocatePcccReply(m_route, reply);
  // Cleared for each reply, so an earlier mismatch does not mark the next one as stale.
  m_stale = false;
  if (found.fault != enip::CarrierFault::Ok) {
    m_error = {PcccErrorKind::Frame, 0, 0};
    return false;
  }
  const bool items = m_command.functionItems != 0;
  const pccc::ReplyVerdict verdict = pccc::CheckCarrierReply(
      found.pccc, m_tns, items ? std::optional<std::size_t>(3 * m_command.functionItems) : m_command.expectedBytes);
  m_stale = verdict.cause == pccc::ReplyCause::TnsMismatch;
  if (verdict.cause == pccc::ReplyCause::Status) {
    m_error = {PcccErrorKind::Status, verdict.status, verdict.extendedStatus};
    m_data.clear();
    // The exchange itself worked, so the reply is accepted; Complete then finds the Status error
    // and reports the request as failed.
    return true;
  }
  if (verdict.cause != pccc::ReplyCause::Ok) {
    m_error = {PcccErrorKind::Frame, 0, 0};
    return false;
  }
  // The reset record reads NoReply, which Complete takes to mean that the accepted reply left no
  // error.
  m_error = {};
  m_data.assign(verdict.data.begin(), verdict.data.end());
  if (!items) return true;
  // A function file's words come back behind a byte each; they must give what the read asked for.
  std::vector<std::uint8_t> words(2 * m_command.functionItems);
  const std::size_t unpacked = pccc::UnpackFunctionFileReply(verdict.data, m_command.functionItems, words);
  if (unpacked == 0 || unpacked != m_command.expectedBytes) {
    m_error = {PcccErrorKind::Frame, 0, 0};
    // The packed bytes were already copied above and must not be left behind as data.
    m_data.clear();
    return false;
  }
  m_data = std::move(words);
  return true;
}

void PcccTagRequest::Complete() {
  m_succeeded = m_error.kind == PcccErrorKind::NoReply;
  if (m_finish) m_finish(*this);
}

// A time-out after a refused reply keeps that reply's check: the report tells what came.
void PcccTagRequest::Fail(FailureClass, bool) {
  m_succeeded = false;
  if (m_finish) m_finish(*this);
}

}  // namespace nx::cipnet

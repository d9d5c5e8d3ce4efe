#include "common/contract/hint_list.h"

CHintList::CHintList(const CHintList& other) : m_growStep(other.m_growStep) { *this = other; }

CHintList& CHintList::operator=(const CHintList& other) {
  if (this == &other) return *this;
  std::vector<std::unique_ptr<CHint>> copies;
  copies.reserve(other.m_capacity);
  for (const auto& hint : other.m_hints) copies.push_back(std::make_unique<CHint>(*hint));
  m_hints = std::move(copies);
  m_capacity = other.m_capacity;
  return *this;
}

void CHintList::Add(const WCHAR* text, DATATYPE dataType, bool readWrite) {
  auto hint = std::make_unique<CHint>(text, dataType, readWrite);
  if (m_hints.size() == m_capacity) {
    m_hints.reserve(m_capacity + m_growStep);
    m_capacity += m_growStep;
  }
  m_hints.push_back(std::move(hint));
}

// CRecycleList: a list of at most `capacity` elements, oldest first, that keeps the nodes it
// no longer uses for reuse. Adding to a full list first drops the oldest element (released
// through ReleaseElement). A node given back with FreeNode keeps its element, so that
// NewNode(nullptr) can reuse both. No lock of its own: its users lock around it.
//
// ReleaseElement deletes the element; a class that releases elements another way overrides
// it and calls RemoveAll in its own destructor (the base's destructor can no longer reach
// the override).
#pragma once

#include <cstddef>

namespace nx::controls {

template <typename T>
class CRecycleList {
 public:
  struct Node {
    T* element = nullptr;
    Node* previous = nullptr;  // towards the oldest
    Node* next = nullptr;      // towards the newest
  };

  explicit CRecycleList(std::size_t capacity) : m_capacity(capacity) {}
  virtual ~CRecycleList() { RemoveAll(); }
  CRecycleList(const CRecycleList&) = delete;
  CRecycleList& operator=(const CRecycleList&) = delete;

  std::size_t GetCount() const { return m_count; }
  std::size_t GetCapacity() const { return m_capacity; }
  // The newest node, and the oldest (the one after the newest in the ring); null when empty.
  Node* GetNewest() const { return m_newest; }
  Node* GetOldest() const { return m_newest ? m_newest->next : nullptr; }

  // A free node (links cleared) or a new one; the element is stored when it is not null.
  Node* NewNode(T* element) {
    Node* node = m_free;
    if (node) {
      m_free = node->next;
      node->previous = node->next = nullptr;
    } else {
      node = new Node();
    }
    if (element) node->element = element;
    return node;
  }

  // Links the node in as the newest, first dropping the oldest when the list is full. A list
  // of capacity 0 takes nothing: the node goes back to the free list at once.
  void AddTail(Node* node) {
    if (m_capacity == 0) return FreeNode(node);
    if (m_count == m_capacity) DropOldest();
    if (!m_newest) {
      node->previous = node->next = node;
    } else {
      Node* oldest = m_newest->next;
      node->previous = m_newest;
      node->next = oldest;
      m_newest->next = node;
      oldest->previous = node;
    }
    m_newest = node;
    ++m_count;
  }

  // Unlinks the newest node and returns it (null when empty); give it back with FreeNode.
  Node* RemoveNewest() {
    Node* node = m_newest;
    if (node) Unlink(node);
    return node;
  }

  // Puts an unlinked node on the free list; it keeps its element.
  void FreeNode(Node* node) {
    node->previous = nullptr;
    node->next = m_free;
    m_free = node;
  }

  // Every node to the free list, then every element released and every node deleted.
  void RemoveAll() {
    while (Node* node = RemoveNewest()) FreeNode(node);
    while (Node* node = m_free) {
      m_free = node->next;
      if (node->element) ReleaseElement(node->element);
      delete node;
    }
  }

 protected:
  virtual void ReleaseElement(T* element) { delete element; }

 private:
  void Unlink(Node* node) {
    if (node->next == node) {
      m_newest = nullptr;
    } else {
      node->previous->next = node->next;
      node->next->previous = node->previous;
      if (m_newest == node) m_newest = node->previous;
    }
    node->previous = node->next = nullptr;
    --m_count;
  }

  void DropOldest() {
    Node* oldest = m_newest->next;
    Unlink(oldest);
    if (oldest->element) ReleaseElement(oldest->element);
    oldest->element = nullptr;
    FreeNode(oldest);
  }

  std::size_t m_capacity;
  std::size_t m_count = 0;
  Node* m_newest = nullptr;
  Node* m_free = nullptr;
};

}  // namespace nx::controls

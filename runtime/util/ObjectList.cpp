// Intrusive object list.
#include "runtime/util/ObjectList.h"

// Links nodes through their own pointers, so nothing is allocated or freed here. A null prev marks
// the head and a null next the tail, which is how Remove knows which end to fix.
void ObjectList::PushFront(ObjectList* list, ObjectListNode* node) {
  if (list == nullptr || node == nullptr) return;
  node->prev = nullptr;
  node->next = list->head;
  if (list->head != nullptr) {
    list->head->prev = node;
  } else {
    list->tail = node;
  }
  list->head = node;
  ++list->count;
}

void ObjectList::Remove(ObjectListNode* node, ObjectList* list) {
  if (list == nullptr || node == nullptr) return;
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    list->head = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  } else {
    list->tail = node->prev;
  }
  // Cleared only after the neighbours are joined; a loop that removes while walking must read next
  // beforehand.
  node->next = nullptr;
  node->prev = nullptr;
  --list->count;
}

// ObjectList: the intrusive two-way list of world objects (head, tail, count; each node links next and previous).
#pragma once

struct ObjectListNode {
  ObjectListNode* next = nullptr;  // towards the tail
  ObjectListNode* prev = nullptr;  // towards the head
};

struct ObjectList {
  ObjectListNode* tail = nullptr;
  ObjectListNode* head = nullptr;
  int count = 0;

  // Puts node at the head; the first node is also the tail.
  static void PushFront(ObjectList* list, ObjectListNode* node);
  // Unlinks node (which must be in list), fixing head or tail, and lowers the count.
  static void Remove(ObjectListNode* node, ObjectList* list);
};

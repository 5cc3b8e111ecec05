// ArrayCursor: a walking position over an array that offers data() and size().
#pragma once

template <class T>
struct ArrayCursor {
  T* base = nullptr;
  int index = 0;
  int count = 0;

  template <class Array>
  static void Init(ArrayCursor* cursor, Array& array) {
    cursor->base = array.data();
    cursor->index = 0;
    cursor->count = static_cast<int>(array.size());
  }
};

// ruk::Map, key/value items in a buffer with linear lookup from the front; keys are not kept unique.
#pragma once

#include "foundation/Buffer.h"

namespace ruk {

template <typename K, typename V>
struct MapItem {
  K key;
  V value;
};

template <typename K, typename V>
class Map : public Buffer<MapItem<K, V>> {
 public:
  using Item = MapItem<K, V>;

  Map() {
    this->SetName("Map");
    this->LogLine(kTrace, "ctor()\n");
  }
  ~Map() override { this->LogLine(kTrace, "dtor()\n"); }

  using Buffer<Item>::Add;
  bool Add(const K& key, const V& value) { return Add(Item{key, value}); }

  // Index of the first item with the key, or -1.
  int IndexOf(const K& key) const {
    for (int i = 0; i < this->count_; ++i) {
      if (this->data_[i].key == key) return i;
    }
    return -1;
  }

  // The first item's value for the key, or the default item's value.
  const V& Find(const K& key) const {
    const int index = IndexOf(key);
    return index >= 0 ? this->data_[index].value : this->default_.value;
  }
  // Writable; a miss yields a scratch copy of the default value.
  V& Find(const K& key) {
    const int index = IndexOf(key);
    if (index >= 0) return this->data_[index].value;
    this->spare_ = this->default_;
    return this->spare_.value;
  }

  // The first item holding the value, or the default item.
  const Item& FindByValue(const V& value) const {
    for (int i = 0; i < this->count_; ++i) {
      if (this->data_[i].value == value) return this->data_[i];
    }
    return this->default_;
  }
};

}  // namespace ruk

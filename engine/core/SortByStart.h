// The exchange sort by start time shared by the tracks and the caption list:
// position i is compared with every later position j in turn and the two are
// exchanged when the start at i is strictly greater.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <typename T, typename StartOf>
void SortByStart(std::vector<T>& items, StartOf startOf) {
  // A list in order already gets no exchange: said in one pass, since the
  // list is sorted after every addition and every new time (a project of a
  // thousand clips is rebuilt with thousands of them).
  bool inOrder = true;
  for (size_t i = 0; inOrder && i + 1 < items.size(); ++i) inOrder = !(startOf(items[i]) > startOf(items[i + 1]));
  if (inOrder) return;
  for (size_t i = 0; i + 1 < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      if (startOf(items[i]) > startOf(items[j])) std::swap(items[i], items[j]);
}

}  // namespace engine

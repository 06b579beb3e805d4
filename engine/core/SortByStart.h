// The exchange sort by start time shared by the tracks and the caption list:
// position i is compared with every later position j in turn and the two are
// exchanged when the start at i is strictly greater.
#pragma once

#include <cstddef>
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

// The same sort after the start at position `changed` alone changed (or an
// item was appended there) in a list that was in order: the exchanges the
// sort makes are then those of one item moving, found in one pass. Moved
// earlier, the item is carried through the positions before its own, each
// exchanging it when it starts strictly later (as the sort's first pass over
// those positions does, which also reorders items of equal starts as it
// does); moved later, it passes each later item that starts strictly
// earlier. The rest out of order: the whole sort.
template <typename T, typename StartOf>
void SortByStart(std::vector<T>& items, StartOf startOf, size_t changed) {
  const size_t n = items.size();
  const auto rest = [&](size_t i) { return i < changed ? i : i + 1; };  // the i-th item other than the changed one
  bool restInOrder = changed < n;
  for (size_t i = 0; restInOrder && i + 2 < n; ++i) restInOrder = !(startOf(items[rest(i)]) > startOf(items[rest(i + 1)]));
  if (!restInOrder) {
    SortByStart(items, startOf);
    return;
  }
  if (changed > 0 && startOf(items[changed - 1]) > startOf(items[changed])) {
    for (size_t i = 0; i < changed; ++i)
      if (startOf(items[i]) > startOf(items[changed])) std::swap(items[i], items[changed]);
    return;
  }
  for (size_t i = changed; i + 1 < n && startOf(items[i]) > startOf(items[i + 1]); ++i) std::swap(items[i], items[i + 1]);
}

}  // namespace engine

#pragma once

#include <memory>

#include "stream.h"

namespace vdx::toolkit {

// Owned singly linked chains: each element owns the one after it through a unique_ptr
// member, so a chain is freed and read link by link, never by recursion.

// Reads the elements behind a chain's first one, as long as a link says another follows;
// readOne reads one element alone and returns it owned. More than maxCount elements in all
// fail the stream. The last element read, or null when there were too many.
template <class T, class ReadOne>
T* ReadChainAfter(ObjectStream& stream, T& first, std::unique_ptr<T> T::*next, int maxCount,
                  ReadOne readOne) {
  T* tail = &first;
  int count = 1;
  while (stream.GetLink() && stream.Ok()) {
    if (++count > maxCount) {
      stream.Fail();
      return nullptr;
    }
    (tail->*next) = readOne();
    tail = (tail->*next).get();
  }
  return tail;
}

// Frees the chain behind link one element at a time.
template <class T>
void FreeChain(std::unique_ptr<T>& link, std::unique_ptr<T> T::*next) {
  while (link) link = std::move((*link).*next);
}

}  // namespace vdx::toolkit

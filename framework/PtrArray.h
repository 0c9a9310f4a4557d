// COwnedPtrArray: an array of pointers to objects that the array owns.
//
// Elements may be null; the array deletes every element it holds when it is emptied or
// destroyed. Plain C++, so that the logic built on it can be tested natively.
#pragma once

#include <memory>
#include <new>
#include <vector>

template <typename T> class COwnedPtrArray {
  public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    T* GetAt(int index) const { return m_items[static_cast<size_t>(index)].get(); }
    // The index of the new element, or -1 (the item then deleted) when there is no memory for
    // a larger array: nothing in the programs throws.
    int Add(std::unique_ptr<T> item) {
        try {
            m_items.push_back(std::move(item));
        } catch (const std::bad_alloc&) {
            return -1;
        }
        return GetSize() - 1;
    }

  private:
    std::vector<std::unique_ptr<T>> m_items;
};

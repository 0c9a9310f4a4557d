// COwnedPtrArray: an array of pointers to objects that the array owns.
//
// Elements may be null; the array deletes every element it holds when it is destroyed. Plain
// C++, so that the logic built on it can be tested natively.
#pragma once

#include <cstdlib>
#include <memory>

template <typename T> class COwnedPtrArray {
  public:
    COwnedPtrArray() = default;
    COwnedPtrArray(const COwnedPtrArray&) = delete;
    COwnedPtrArray& operator=(const COwnedPtrArray&) = delete;
    // Out of line: one copy for each element type, not one at every array's end.
    __attribute__((noinline)) ~COwnedPtrArray() {
        for (int i = 0; i < m_nSize; ++i)
            delete m_pItems[i];
        std::free(m_pItems);
    }

    int GetSize() const { return m_nSize; }
    T* GetAt(int index) const { return m_pItems[index]; }
    // The index of the new element, or -1 (the item then deleted) when there is no memory for
    // a larger array: nothing in the programs throws.
    int Add(std::unique_ptr<T> item) {
        if (m_nSize == m_nCapacity) {
            const int capacity = m_nCapacity ? m_nCapacity * 2 : 8;
            void* grown = std::realloc(m_pItems, sizeof(T*) * static_cast<size_t>(capacity));
            if (!grown)
                return -1;
            m_pItems = static_cast<T**>(grown);
            m_nCapacity = capacity;
        }
        m_pItems[m_nSize] = item.release();
        return m_nSize++;
    }

  private:
    T** m_pItems = nullptr;
    int m_nSize = 0;
    int m_nCapacity = 0;
};

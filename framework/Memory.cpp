// The global allocation functions of the programs, on the C runtime's heap.
//
// The programs are built without C++ exceptions: the nothrow forms answer null, which the code
// that uses them reports as a failed result, and the plain forms end the process where the
// standard library's would throw std::bad_alloc. Defining them here also keeps the standard
// library's versions, and the exception machinery they bring, out of the programs.
#include <cstdlib>
#include <new>

#include "framework/String.h"

namespace {

void* Allocate(std::size_t size) {
    return std::malloc(size ? size : 1);
}

void* AllocateOrEnd(std::size_t size) {
    void* block = Allocate(size);
    if (!block)
        OutOfMemory();
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    return AllocateOrEnd(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrEnd(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

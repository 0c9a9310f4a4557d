// Owners for Win32 handles: UniqueHandle, UniqueFindHandle, UniqueHKey, UniqueHModule,
// UniqueHBitmap, UniqueHIcon.
//
// One move-only owner per kind of handle, each with its own invalid value and close call.
// Closing keeps the thread's last error, so a caller can still read the error of the call that
// failed after the owner has gone out of scope.
#pragma once

#include <windows.h>

#include <utility>

template <typename Traits> class UniqueResource {
  public:
    using Type = typename Traits::Type;

    UniqueResource() = default;
    explicit UniqueResource(Type value) : m_value(value) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : m_value(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueResource() { reset(); }

    Type get() const { return m_value; }
    explicit operator bool() const { return m_value != Traits::Invalid(); }

    // For functions that return the handle through an out parameter.
    Type* put() {
        reset();
        return &m_value;
    }

    Type release() { return std::exchange(m_value, Traits::Invalid()); }

    // Out of line: one copy for each kind of handle, not one at every owner's end.
    __attribute__((noinline)) void reset(Type value = Traits::Invalid()) {
        if (m_value != Traits::Invalid()) {
            const DWORD lastError = GetLastError();
            Traits::Close(m_value);
            SetLastError(lastError);
        }
        m_value = value;
    }

  private:
    Type m_value = Traits::Invalid();
};

struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { CloseHandle(h); }
};

// Files opened with CreateFile answer INVALID_HANDLE_VALUE on failure, not null.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandle(h); }
};

struct FindHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { FindClose(h); }
};

struct RegKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { RegCloseKey(h); }
};

struct ModuleTraits {
    using Type = HMODULE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { FreeLibrary(h); }
};

struct BitmapTraits {
    using Type = HBITMAP;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DeleteObject(h); }
};

struct IconTraits {
    using Type = HICON;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyIcon(h); }
};

using UniqueHandle = UniqueResource<KernelHandleTraits>;
using UniqueFileHandle = UniqueResource<FileHandleTraits>;
using UniqueFindHandle = UniqueResource<FindHandleTraits>;
using UniqueHKey = UniqueResource<RegKeyTraits>;
using UniqueHModule = UniqueResource<ModuleTraits>;
using UniqueHBitmap = UniqueResource<BitmapTraits>;
using UniqueHIcon = UniqueResource<IconTraits>;

// Module-wide objects and the end of the process.
//
// The C runtime destroys a DLL's static objects after its entry point has
// seen the detach, whether the host freed the library or the whole process is
// ending. In the second case the DLLs those destructors would call may be
// gone already, and every byte they would free goes with the process anyway:
// nothing of the plug-in may run then. A module-wide object that owns
// memory or handles is therefore a `LibraryStatic`, which is destroyed when
// the library is freed and left alone when the process ends.
#pragma once

#include <new>
#include <utility>

namespace pn {

// Set by the library's entry point when the detach is the process's end
// (ExitProcess, or the end of the program's main); never cleared in the
// product. Tests set it back.
void SetProcessEnding(bool ending);
bool ProcessEnding();

template <typename T>
class LibraryStatic {
public:
    template <typename... Args>
    explicit LibraryStatic(Args&&... args) {
        new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    ~LibraryStatic() {
        if (!ProcessEnding()) get().~T();
    }
    LibraryStatic(const LibraryStatic&) = delete;
    LibraryStatic& operator=(const LibraryStatic&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
    const T& get() const { return *std::launder(reinterpret_cast<const T*>(storage_)); }
    T* operator->() { return &get(); }
    const T* operator->() const { return &get(); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace pn

// Base of everything the runtime's object table tracks (scene objects and components),
// so that one weak-handle type serves both.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/core/Handle.h"

namespace qb {

class Runtime;

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    Handle handle() const { return handle_; }
    Runtime& runtime() const { return *runtime_; }

  private:
    friend class Runtime;
    Handle handle_{};
    Runtime* runtime_ = nullptr;
};

/// Looks a handle up in the current runtime; null when the object is gone.
Object* ResolveHandle(Handle h);

/// A weak reference to an Object of type T. Never keep a raw pointer across frames;
/// keep one of these and test it before use.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : Handle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : handle_(other.handle()) {}

    T* get() const {
        if (handle_.IsNull()) return nullptr;
        return static_cast<T*>(ResolveHandle(handle_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }
    void Reset() { handle_ = {}; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    Handle handle_{};
};

}  // namespace qb

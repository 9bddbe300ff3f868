#pragma once

#include <memory>

namespace platform {

// A base for interfaces that a widget calls back through a plain pointer (data sources,
// delegates). It lets the caller tell that the object is gone: a Weak<T> to it reads null from
// the moment the object's destruction finishes, QObject or not. A copy is a new object with a
// lifetime of its own.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<const void> lifetime() const { return token_; }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

// A pointer to a Trackable object that never dangles: get() is null once the object is gone.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* object)  // NOLINT: a plain pointer converts, as for QPointer
        : object_(object), lifetime_(object ? object->lifetime() : std::weak_ptr<const void>()) {}

    T* get() const { return lifetime_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> lifetime_;
};

}  // namespace platform

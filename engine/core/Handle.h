#pragma once
// Weak references to scene objects. A handle reads as null from the moment its object is destroyed,
// so no code keeps a dangling pointer across frames.
#include <memory>
#include <type_traits>

namespace eng {

class Object;

namespace detail {
struct Life {
    Object* object = nullptr;  // null once destroyed
};
}  // namespace detail

// Base of GameObject and Component: carries the life record that handles share.
class Object {
public:
    Object() : life_(std::make_shared<detail::Life>(detail::Life{this})) {}
    Object(const Object&) : Object() {}  // a copy is a new object with its own life
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        if (life_) life_->object = nullptr;
    }
    bool IsDestroyed() const { return life_->object == nullptr; }

protected:
    void MarkDestroyed() { life_->object = nullptr; }

private:
    template <class T>
    friend class Handle;
    std::shared_ptr<detail::Life> life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->life_;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(T* p) const { return get() == p; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace eng

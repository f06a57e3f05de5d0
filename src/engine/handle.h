#pragma once
// Non-owning handles.
//
// Every object that can be removed while something else still refers to it (display objects,
// timers, tweens, web views) carries a LifeToken. A Handle<T> keeps a weak reference to that
// token: once the object is removed the token dies and every handle to it turns empty at once,
// even if the memory itself is released a little later (removal inside a callback is deferred to
// the end of the current event, so `this` stays valid while the callback runs).
//
// Using an empty handle is a no-op: `get()` returns nullptr, `operator->` hands out a detached
// "sink" object of the same type whose changes go nowhere (it is never drawn and never hit).
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : alive_(std::make_shared<char>(0)) {}  // a copy is a new life
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> watch() const { return alive_; }
    // Ends the life: every handle turns empty now.
    void end() { alive_.reset(); }
    bool alive() const { return static_cast<bool>(alive_); }

private:
    std::shared_ptr<char> alive_;
};

// Types used with Handle<T> provide `const LifeToken& lifeToken() const` and are default
// constructible (for the sink).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(T* obj) : ptr_(obj) {
        if (obj) watch_ = obj->lifeToken().watch();
    }
    // Up-casts (Handle<Image> -> Handle<DisplayObject>).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : ptr_(other.get()) {
        if (ptr_) watch_ = other.watchToken();
    }

    T* get() const { return watch_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset() {
        ptr_ = nullptr;
        watch_.reset();
    }

    // Empty handles give the sink: assignments to it are lost, calls on it do nothing visible.
    T* operator->() const {
        if (T* p = get()) return p;
        return &sink();
    }
    T& operator*() const { return *operator->(); }

    // Down-cast; empty when the object is not a U.
    template <class U>
    Handle<U> as() const {
        if (auto* u = dynamic_cast<U*>(get())) return Handle<U>(u);
        return {};
    }

    std::weak_ptr<char> watchToken() const { return watch_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator!=(const Handle& a, const Handle& b) { return !(a == b); }

private:
    static T& sink() {
        // A fresh sink each time would be cleaner but costs an allocation per use; one detached
        // object per type is enough because nothing ever reads it back meaningfully.
        static const std::unique_ptr<T> s = [] {
            auto t = std::make_unique<T>();
            t->markSink();
            return t;
        }();
        return *s;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace eng

#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace clavix {

class ChangeListeners;

// A listener's hold on a table's changes: once it is destroyed or reset the listener is
// called no more, whether the table still lives or not. Move-only; keep it as a member of
// the object the listener calls, declared after what the listener uses.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    void reset();

private:
    friend class ChangeListeners;
    struct Entry;
    Subscription(std::weak_ptr<ChangeListeners> listeners, std::shared_ptr<Entry> entry);

    std::weak_ptr<ChangeListeners> listeners_;
    std::shared_ptr<Entry> entry_;
};

// The listeners of one table. notify() tells every listener that was subscribed when it
// began and has not ended since, in the order they subscribed. A listener that throws does
// not keep the others from being told; the first exception is thrown on once all have been.
// Listeners may subscribe and end subscriptions, their own included, while being told.
class ChangeListeners : public std::enable_shared_from_this<ChangeListeners> {
public:
    Subscription subscribe(std::function<void()> listener);
    void notify() const;

private:
    friend class Subscription;
    void unsubscribe(const std::shared_ptr<Subscription::Entry>& entry);

    std::vector<std::shared_ptr<Subscription::Entry>> entries_;
};

}  // namespace clavix

/*
 * Each subscription shares one Entry with the listener list. The list holds its entries strongly,
 * but a handle holds the list only weakly. When a handle ends, it removes its entry from the list
 * if the list still lives, and it always marks the entry ended.
 */
#include "ChangeListeners.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace clavix {

struct Subscription::Entry {
    std::function<void()> listener;
    // Set by reset, so a notify that copied the list before the entry was removed skips this
    // listener.
    bool ended = false;
};

Subscription::Subscription(std::weak_ptr<ChangeListeners> listeners, std::shared_ptr<Entry> entry)
    : listeners_(std::move(listeners)), entry_(std::move(entry)) {}

Subscription::Subscription(Subscription&& other) noexcept
    : listeners_(std::move(other.listeners_)), entry_(std::move(other.entry_)) {}

// Moving onto itself does nothing. Otherwise the current subscription ends before the other's is
// taken, so the old listener does not stay registered.
Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        listeners_ = std::move(other.listeners_);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

Subscription::~Subscription() {
    reset();
}

void Subscription::reset() {
    if (entry_) {
        // The list may already be destroyed; lock then yields nothing and only the ended flag is
        // set.
        if (const auto listeners = listeners_.lock()) {
            listeners->unsubscribe(entry_);
        }
        entry_->ended = true;
    }
    listeners_.reset();
    entry_.reset();
}

Subscription ChangeListeners::subscribe(std::function<void()> listener) {
    auto entry = std::make_shared<Subscription::Entry>();
    entry->listener = std::move(listener);
    entries_.push_back(entry);
    // weak_from_this is empty when the list is not owned by a shared_ptr. Reset then cannot remove
    // the entry, and only the ended flag keeps notify from calling it.
    return {weak_from_this(), std::move(entry)};
}

void ChangeListeners::unsubscribe(const std::shared_ptr<Subscription::Entry>& entry) {
    std::erase(entries_, entry);
}

void ChangeListeners::notify() const {
    // The listeners of this moment, kept alive while they run: a listener may end its own
    // subscription or start others.
    const auto listeners = entries_;
    std::exception_ptr firstFailure;
    for (const auto& entry : listeners) {
        if (entry->ended) {
            continue;
        }
        try {
            entry->listener();
        } catch (...) {
            // Only the first exception is kept; later ones are dropped, but their listeners have
            // already run.
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

}  // namespace clavix

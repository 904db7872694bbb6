#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Callback.h"

namespace wp {

// Bookkeeping shared by every Hook<...>: which owners registered, so that a
// component's registrations end with it and a dying hook forgets its owners.
class HookBase {
public:
    virtual ~HookBase();
    virtual void RemoveAll(const Behaviour* owner) = 0;

protected:
    void Remember(Behaviour* owner);
    void ForgetOwner(Behaviour* owner);
    std::vector<Behaviour*> owners_;
};

// A callback list run in registration order. Each registration belongs to an
// owner component (or to nobody) and can be removed by that owner.
template <typename... Args>
class Hook : public HookBase {
public:
    ~Hook() override = default;

    // Added while the list runs: joins after the run, so no running callback moves.
    void Add(Behaviour* owner, Callback<void(Args...)> cb) {
        (depth_ > 0 ? added_ : entries_).push_back({owner, std::move(cb), false});
        if (owner) Remember(owner);
    }
    void RemoveAll(const Behaviour* owner) override {
        bool still = false;
        for (auto* list : {&entries_, &added_})
            for (auto& e : *list)
                if (e.owner == owner) e.removed = true;
        Compact();
        for (auto* list : {&entries_, &added_})
            still |= std::any_of(list->begin(), list->end(), [&](auto& e) { return e.owner == owner && !e.removed; });
        if (!still) ForgetOwner(const_cast<Behaviour*>(owner));
    }
    void Invoke(Args... args) {
        ++depth_;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].removed) entries_[i].cb(args...);
        --depth_;
        Compact();
    }
    int Count() const {
        auto live = [](auto& e) { return !e.removed; };
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), live) +
                                std::count_if(added_.begin(), added_.end(), live));
    }
    void Clear() {
        for (auto* list : {&entries_, &added_})
            for (auto& e : *list) e.removed = true;
        Compact();
    }

private:
    struct Entry {
        Behaviour* owner;
        Callback<void(Args...)> cb;
        bool removed;
    };
    void Compact() {
        if (depth_ > 0) return;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e.removed; }),
                       entries_.end());
        for (auto& e : added_)
            if (!e.removed) entries_.push_back(std::move(e));
        added_.clear();
    }
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    int depth_ = 0;
};

}  // namespace wp

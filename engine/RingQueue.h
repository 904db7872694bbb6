#pragma once

#include <cassert>
#include <compare>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace wp {

// A first-in first-out queue over one ring of storage that only ever grows.
// Pools hand out from the front and take back at the back all through play; a
// deque doing that frees and allocates a block every few dozen turns, this
// allocates only when the queue holds more than it ever held before.
template <typename T>
class RingQueue {
  public:
    class Iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        Iterator() = default;
        Iterator(const RingQueue* q, difference_type i) : q_(q), i_(i) {}
        reference operator*() const { return q_->At(static_cast<std::size_t>(i_)); }
        pointer operator->() const { return &**this; }
        reference operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator+=(difference_type n) {
            i_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        Iterator& operator++() { return *this += 1; }
        Iterator& operator--() { return *this -= 1; }
        Iterator operator++(int) {
            Iterator was = *this;
            ++*this;
            return was;
        }
        Iterator operator--(int) {
            Iterator was = *this;
            --*this;
            return was;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.i_ - b.i_; }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }
        auto operator<=>(const Iterator& o) const { return i_ <=> o.i_; }

      private:
        const RingQueue* q_ = nullptr;
        difference_type i_ = 0;  // from the front
    };

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return ring_.size(); }
    const T& front() const {
        assert(size_ > 0);
        return ring_[head_];
    }
    void pop_front() {
        assert(size_ > 0);
        head_ = (head_ + 1) % ring_.size();
        --size_;
    }
    // By value: `v` may be one of the queue's own elements, which growing frees.
    void push_back(T v) {
        if (size_ == ring_.size()) Grow(size_ == 0 ? 8 : 2 * size_);
        ring_[(head_ + size_) % ring_.size()] = std::move(v);
        ++size_;
    }
    // Keeps the storage.
    void clear() {
        head_ = 0;
        size_ = 0;
    }
    void reserve(std::size_t n) {
        if (n > ring_.size()) Grow(n);
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, static_cast<std::ptrdiff_t>(size_)}; }

  private:
    const T& At(std::size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    void Grow(std::size_t n) {
        std::vector<T> bigger(n);
        for (std::size_t i = 0; i < size_; ++i) bigger[i] = At(i);
        ring_.swap(bigger);
        head_ = 0;
    }
    std::vector<T> ring_;
    std::size_t head_ = 0, size_ = 0;
};

}  // namespace wp

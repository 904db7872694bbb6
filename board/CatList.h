#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <span>

namespace wp {

class CatItem;

// Up to a whole board of cells, held in place. A move hands its group and each
// fall batch to a routine by value: the copy lives in the routine's pooled
// frame, so starting one never asks the heap.
class CatList {
  public:
    static constexpr std::size_t kCapacity = 100;  // the largest board

    CatList() = default;
    explicit CatList(std::span<CatItem* const> cells) {
        for (CatItem* c : cells) push_back(c);
    }

    void push_back(CatItem* c) {
        assert(size_ < kCapacity);
        cells_[size_++] = c;
    }
    void clear() { size_ = 0; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    CatItem* operator[](std::size_t i) const { return cells_[i]; }
    CatItem* const* begin() const { return cells_.data(); }
    CatItem* const* end() const { return cells_.data() + size_; }

  private:
    std::array<CatItem*, kCapacity> cells_{};
    std::size_t size_ = 0;
};

}  // namespace wp

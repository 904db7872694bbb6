#pragma once

#include <cstdint>

namespace wp {

class Element;

// A digest of everything the backend draws from a tree: the tree's shape and,
// for each shown element, its placement and visual. Two frames with the same
// digest draw the same picture, so the second need not be shown at all.
class PictureDigest {
  public:
    void Add(const Element& root);
    // The element's own part only (placement in its parent, visual, particles):
    // with where it lands, what tells a backend that redraws changed regions
    // whether this one element looks as it did.
    void AddOwn(const Element& e);
    void AddFloat(float f);
    void Add(std::uint64_t v);
    std::uint64_t Value() const { return h_; }

  private:
    std::uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace wp

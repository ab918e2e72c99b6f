// Objects indexed by the numbers programs give them (sprites, quads, files, ...).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace rt::common {

// Largest number a program may give an object; larger or negative ones are absent.
constexpr int MAX_OBJECT_NUMBER = 1 << 20;

// Objects indexed by the program's numbers; an absent or out-of-range number gives null.
template <class T>
class Registry {
public:
    T* get(int n) const
    {
        if (n < 0 || static_cast<std::size_t>(n) >= slots_.size())
            return nullptr;
        return slots_[static_cast<std::size_t>(n)].get();
    }
    // Replaces object n with a new default one; null for a number out of range.
    T* make(int n)
    {
        if (n < 0 || n > MAX_OBJECT_NUMBER)
            return nullptr;
        if (static_cast<std::size_t>(n) >= slots_.size())
            slots_.resize(static_cast<std::size_t>(n) + 1);
        slots_[static_cast<std::size_t>(n)] = std::make_unique<T>();
        return slots_[static_cast<std::size_t>(n)].get();
    }
    void erase(int n)
    {
        if (n >= 0 && static_cast<std::size_t>(n) < slots_.size())
            slots_[static_cast<std::size_t>(n)].reset();
    }
private:
    std::vector<std::unique_ptr<T>> slots_;
};

} // namespace rt::common

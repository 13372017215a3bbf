// A run of values that is either its own copy or a slice of the pool of the manifest that read
// it. Only the manifest reader makes slices, and only into lists the manifest keeps to itself;
// every copy is its own, so a value taken out of a manifest never outlives what it points at.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Assets {

class ManifestText;
struct AssetRef;
struct BundleRef;
struct Patch;
class Versions;

template <typename T>
class PooledArray {
    static_assert(std::is_trivially_copyable_v<T>, "pooled values are copied as bytes");

public:
    PooledArray() = default;
    explicit PooledArray(std::span<const T> items) { Own(items); }
    PooledArray(std::initializer_list<T> items) { Own(std::span<const T>(items.begin(), items.size())); }
    PooledArray(const std::vector<T>& items) { Own(std::span<const T>(items)); }

    PooledArray(const PooledArray& other) { Own(other.Span()); }
    PooledArray& operator=(const PooledArray& other)
    {
        if (this != &other) *this = PooledArray(other);
        return *this;
    }
    // A slice stays a slice when moved: moves happen only inside the manifest's own lists.
    PooledArray(PooledArray&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_owned(std::exchange(other.m_owned, false))
    {
    }
    PooledArray& operator=(PooledArray&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_owned = std::exchange(other.m_owned, false);
        }
        return *this;
    }
    ~PooledArray() { Release(); }

    const T* data() const { return m_data; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    std::span<const T> Span() const { return {m_data, m_size}; }
    std::vector<T> ToVector() const { return {begin(), end()}; }

    friend bool operator==(const PooledArray& a, const PooledArray& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    friend class ManifestText;
    friend struct AssetRef;
    friend struct BundleRef;
    friend struct Patch;
    friend class Versions;

    // The reader keeps every run below 2^31 values; anything built in code is held to 2^32.
    static std::uint32_t Checked(std::size_t count)
    {
        if (count > UINT32_MAX) throw std::out_of_range("A manifest value is too long.");
        return static_cast<std::uint32_t>(count);
    }

    static PooledArray Slice(std::span<const T> pooled)
    {
        PooledArray slice;
        slice.m_data = pooled.data();
        slice.m_size = Checked(pooled.size());
        return slice;
    }

    // `count` values written by `fill(T*)`: into the free capacity of `pool` as a slice (never
    // growing it, so earlier slices stay valid), or into an own copy when there is no room.
    template <typename Fill>
    static PooledArray Filled(std::vector<T>* pool, std::size_t count, Fill&& fill)
    {
        if (count == 0) return {};
        if (pool != nullptr && pool->capacity() - pool->size() >= count) {
            const std::size_t start = pool->size();
            pool->resize(start + count);
            fill(pool->data() + start);
            return Slice(std::span<const T>(pool->data() + start, count));
        }
        PooledArray own;
        T* copy = own.Allocate(count);
        fill(copy);
        return own;
    }

    T* Allocate(std::size_t count)
    {
        const std::uint32_t size = Checked(count);
        T* block = std::allocator<T>().allocate(size);
        m_data = block;
        m_size = size;
        m_owned = true;
        return block;
    }

    void Own(std::span<const T> items)
    {
        Release();
        if (!items.empty()) std::copy(items.begin(), items.end(), Allocate(items.size()));
    }

    void Release()
    {
        if (m_owned) std::allocator<T>().deallocate(const_cast<T*>(m_data), m_size);
        m_data = nullptr;
        m_size = 0;
        m_owned = false;
    }

    const T* m_data = nullptr;
    std::uint32_t m_size = 0;
    bool m_owned = false;
};

// Positions of bundles in the manifest's bundle list.
using Positions = PooledArray<std::int32_t>;

// "0,3,7": positions as the log texts show them.
std::string JoinPositions(const Positions& positions);

}  // namespace Quillborne::Framework::Assets

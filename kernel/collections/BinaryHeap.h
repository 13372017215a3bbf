// An array-backed binary heap of caller-owned elements that know their own score and slot, so a
// changed element is moved, or any element removed, in O(log n) without a search.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/collections/IBinaryHeapElement.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace Quillborne::Framework::BinaryHeap {

enum class eBinaryHeapSortMode : int { kMin = 0, kMax = 1 };

enum class eBinaryHeapBuildMode : int { kNLog = 1, kN = 2 };

inline constexpr const char* kInsertNullMessage = "BinaryHeap Not Support Insert Null Object";
inline constexpr const char* kInsertTwiceMessage = "BinaryHeap Element Already In Heap";
inline constexpr const char* kSizeTooLargeMessage =
    "Binary Heap Size really large (2^30). A heap size this large is probably the cause of an endless insertion loop.\n"
    "Remove this check (in BinaryHeap) if you are sure that it is not caused by a bug";

// Holds non-owning pointers: every element must outlive its stay in the heap. Slot 0 is never
// used; the children of slot i are 2i and 2i+1. Not thread-safe.
//
// Beside each slot the heap keeps the score its element had when it was placed there, so the
// walks compare neighbouring floats instead of visiting every element. A score read that way is
// always current: an element may change its score only while out of the heap or right before
// asking for a rebuild at its slot, and every rebuild, climb, sink and sort reads the scores of
// the elements it starts from afresh.
template <typename T>
    requires std::derived_from<T, IBinaryHeapElement>
class BinaryHeap {
public:
    static constexpr int kMaxSize = 1 << 30;
    static constexpr int kClearSize = 10;

    // A size below 1 would leave no room for growth to start from, so it counts as 1.
    explicit BinaryHeap(int minSize, eBinaryHeapSortMode sortMode = eBinaryHeapSortMode::kMin)
        : m_SortMode(sortMode)
    {
        ResizeArray(std::max(minSize, 1));
    }

    BinaryHeap(std::span<T* const> dataArray, eBinaryHeapSortMode sortMode) : m_Array(1), m_SortMode(sortMode)
    {
        m_Scores.resize(1);
        Insert(dataArray, eBinaryHeapBuildMode::kN);
    }

    // Two heaps must never claim the same elements' slots.
    BinaryHeap(const BinaryHeap&) = delete;
    BinaryHeap& operator=(const BinaryHeap&) = delete;

    // Throws std::invalid_argument for a null element and QuillborneFrameworkException for one
    // already in this heap; the heap is unchanged either way.
    void Insert(T* element)
    {
        if (element == nullptr) throw std::invalid_argument(kInsertNullMessage);
        if (Contains(element)) throw QuillborneFrameworkException(kInsertTwiceMessage);
        // Grow before counting the element, so a refused growth leaves the heap as it was.
        if (m_LastChildIndex + 1 >= Length()) ResizeArray(-1);
        ++m_LastChildIndex;
        m_Array[m_LastChildIndex] = element;
        ProcolateUp(m_LastChildIndex);
    }

    // All or nothing: a null element, or one already in the heap or twice in the batch, throws
    // as the single Insert does and leaves the heap's elements as they were.
    void Insert(std::span<T* const> dataArray, eBinaryHeapBuildMode buildMode)
    {
        const std::int64_t required = std::int64_t{m_LastChildIndex} + std::int64_t(dataArray.size()) + 1;
        if (required > kMaxSize) throw QuillborneFrameworkException(kSizeTooLargeMessage);
        if (Length() < required) ResizeArray(static_cast<int>(required));

        const int first = m_LastChildIndex + 1;
        int last = m_LastChildIndex;
        for (T* element : dataArray) {
            // The slot check also finds an element appended earlier in this batch.
            const bool held = element != nullptr && HoldsWithin(element, last);
            if (element == nullptr || held) {
                Unwind(first, last);
                if (element == nullptr) throw std::invalid_argument(kInsertNullMessage);
                throw QuillborneFrameworkException(kInsertTwiceMessage);
            }
            m_Array[++last] = element;
            element->heapIndex(last);
        }

        if (buildMode == eBinaryHeapBuildMode::kNLog) {
            // Climbing only touches ancestors, so the elements still waiting above stay put: this
            // is exactly one insertion after another.
            for (int slot = first; slot <= last; ++slot) {
                m_LastChildIndex = slot;
                ProcolateUp(slot);
            }
        } else {
            m_LastChildIndex = last;
            SortAsCurrentMode();
        }
    }

    // The top element, or nullptr when empty. It leaves with heap index 0.
    T* Pop()
    {
        if (m_LastChildIndex < 1) return nullptr;
        T* top = m_Array[1];
        m_Array[1] = m_Array[m_LastChildIndex];
        m_Scores[1] = m_Scores[m_LastChildIndex];
        m_Array[m_LastChildIndex] = nullptr;
        --m_LastChildIndex;
        if (m_LastChildIndex > 0) SinkAsCurrentMode(1, m_Scores[1]);
        top->heapIndex(0);
        return top;
    }

    T* Top() const { return m_LastChildIndex > 0 ? m_Array[1] : nullptr; }

    bool HasValue() const { return m_LastChildIndex > 0; }

    T* GetElement(int index) const { return InRange(index) ? m_Array[index] : nullptr; }

    // Outside 1..Count() nothing happens. The removed element leaves with heap index 0.
    void RemoveAt(int index)
    {
        if (!InRange(index)) return;
        T* removed = m_Array[index];
        T* moved = m_Array[m_LastChildIndex];
        m_Array[m_LastChildIndex] = nullptr;
        --m_LastChildIndex;
        if (index <= m_LastChildIndex) {
            m_Array[index] = moved;
            moved->heapIndex(index);
            RebuildAtIndex(index);
        }
        removed->heapIndex(0);
    }

    // Removes exactly this element: false when it is not in this heap, whatever index it holds.
    bool Remove(T* element)
    {
        if (!Contains(element)) return false;
        RemoveAt(element->heapIndex());
        return true;
    }

    bool Contains(const T* element) const { return element != nullptr && HoldsWithin(element, m_LastChildIndex); }

    void RebuildAtIndex(int index)
    {
        if (!InRange(index)) return;
        if (m_SortMode == eBinaryHeapSortMode::kMin) {
            RebuildAs<std::less<float>>(index);
        } else {
            RebuildAs<std::greater<float>>(index);
        }
    }

    void Sort(eBinaryHeapSortMode sortMode)
    {
        if (sortMode == m_SortMode) return;
        m_SortMode = sortMode;
        SortAsCurrentMode();
    }

    // Starts again from kClearSize slots; every element leaves with heap index 0.
    void Clear()
    {
        for (int slot = 1; slot <= m_LastChildIndex; ++slot) m_Array[slot]->heapIndex(0);
        std::vector<T*>(kClearSize).swap(m_Array);
        std::vector<float>(kClearSize).swap(m_Scores);
        m_LastChildIndex = 0;
    }

    int Count() const { return m_LastChildIndex; }
    // Slots in the array, slot 0 included.
    int Capacity() const { return static_cast<int>(m_Array.size()); }
    eBinaryHeapSortMode SortMode() const { return m_SortMode; }

protected:
    // A negative size asks for the next geometric step. Never drops a slot that holds an element.
    void ResizeArray(int newSize)
    {
        std::int64_t size = newSize < 0 ? GrownSize() : newSize;
        if (size > kMaxSize) throw QuillborneFrameworkException(kSizeTooLargeMessage);
        size = std::max<std::int64_t>(size, std::int64_t{m_LastChildIndex} + 1);
        std::vector<T*> resized(static_cast<std::size_t>(size));
        std::copy_n(m_Array.begin(), std::min<std::int64_t>(size, Length()), resized.begin());
        m_Scores.resize(static_cast<std::size_t>(size));
        m_Array.swap(resized);
    }

    void ProcolateUp(int index)
    {
        if (!InRange(index)) return;
        const float score = m_Array[index]->sortScore();
        if (m_SortMode == eBinaryHeapSortMode::kMin) {
            UpAs<std::less<float>>(index, score);
        } else {
            UpAs<std::greater<float>>(index, score);
        }
    }

    void ProcolateDown(int index)
    {
        if (!InRange(index)) return;
        SinkAsCurrentMode(index, m_Array[index]->sortScore());
    }

    void SortAsCurrentMode()
    {
        for (int slot = 1; slot <= m_LastChildIndex; ++slot) m_Scores[slot] = m_Array[slot]->sortScore();
        if (m_LastChildIndex < 2) return;
        for (int slot = m_LastChildIndex / 2; slot >= 1; --slot) SinkAsCurrentMode(slot, m_Scores[slot]);
    }

private:
    std::int64_t Length() const { return static_cast<std::int64_t>(m_Array.size()); }
    bool InRange(int index) const { return index >= 1 && index <= m_LastChildIndex; }

    bool HoldsWithin(const T* element, int last) const
    {
        const int index = element->heapIndex();
        return index >= 1 && index <= last && m_Array[index] == element;
    }

    void Unwind(int first, int last)
    {
        for (int slot = first; slot <= last; ++slot) {
            m_Array[slot]->heapIndex(0);
            m_Array[slot] = nullptr;
        }
    }

    // Rounded in single precision, halves to even (the default rounding mode).
    std::int64_t GrownSize() const
    {
        const float scaled = static_cast<float>(m_Array.size()) * m_GrowthFactor;
        return std::max<std::int64_t>(Length() + 4, static_cast<std::int64_t>(std::nearbyint(scaled)));
    }

    void SinkAsCurrentMode(int index, float score)
    {
        if (m_SortMode == eBinaryHeapSortMode::kMin) {
            DownAs<std::less<float>>(index, score);
        } else {
            DownAs<std::greater<float>>(index, score);
        }
    }

    // Better(a, b): a strictly belongs above b. The mode is chosen once per operation so the
    // loops below compare plain floats.
    template <typename Better>
    void RebuildAs(int index)
    {
        const float score = m_Array[index]->sortScore();
        if (index > 1 && Better{}(score, m_Scores[index / 2])) {
            UpAs<Better>(index, score);
        } else {
            DownAs<Better>(index, score);
        }
    }

    // Moves the element of `index`, whose score is `score`, up to its place.
    template <typename Better>
    void UpAs(int index, float score)
    {
        T* element = m_Array[index];
        while (index > 1) {
            const int parent = index / 2;
            if (!Better{}(score, m_Scores[parent])) break;
            T* above = m_Array[parent];
            m_Array[index] = above;
            m_Scores[index] = m_Scores[parent];
            above->heapIndex(index);
            index = parent;
        }
        m_Array[index] = element;
        m_Scores[index] = score;
        element->heapIndex(index);
    }

    // Moves the element of `index`, whose score is `score`, down to its place.
    template <typename Better>
    void DownAs(int index, float score)
    {
        T* element = m_Array[index];
        const int last = m_LastChildIndex;
        for (;;) {
            int child = index * 2;  // no overflow: the last slot is below 2^30
            if (child > last) break;
            float candidateScore = m_Scores[child];
            // The left child wins ties.
            if (child < last && Better{}(m_Scores[child + 1], candidateScore)) candidateScore = m_Scores[++child];
            if (!Better{}(candidateScore, score)) break;
            T* candidate = m_Array[child];
            m_Array[index] = candidate;
            m_Scores[index] = candidateScore;
            candidate->heapIndex(index);
            index = child;
        }
        m_Array[index] = element;
        m_Scores[index] = score;
        element->heapIndex(index);
    }

    std::vector<T*> m_Array;
    std::vector<float> m_Scores;  // the score of each slot's element, as of its placement
    float m_GrowthFactor = 1.6f;
    int m_LastChildIndex = 0;
    eBinaryHeapSortMode m_SortMode = eBinaryHeapSortMode::kMin;
};

}  // namespace Quillborne::Framework::BinaryHeap

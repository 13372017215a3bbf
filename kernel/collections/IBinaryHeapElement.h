// What the binary heap needs from its elements: a score to order by and a remembered slot, so an
// element can be moved or removed without a search.
#pragma once

namespace Quillborne::Framework::BinaryHeap {

class IBinaryHeapElement {
public:
    virtual ~IBinaryHeapElement() = default;

    // Read on every comparison: change it while in a heap only if RebuildHeap follows.
    virtual float sortScore() const = 0;
    // The heap writes the element's slot here whenever it places it, and 0 when the element
    // leaves, so a remembered index never points at somebody else's slot.
    virtual void heapIndex(int index) = 0;
    virtual int heapIndex() const = 0;

    // Restores the heap's order at this element's slot after its score changed. An element that
    // is in no heap holds index 0, which the heap ignores.
    template <typename Heap>
        requires requires(Heap& heap, int index) { heap.RebuildAtIndex(index); }
    void RebuildHeap(Heap& heap) const
    {
        heap.RebuildAtIndex(heapIndex());
    }

protected:
    IBinaryHeapElement() = default;
    IBinaryHeapElement(const IBinaryHeapElement&) = default;
    IBinaryHeapElement& operator=(const IBinaryHeapElement&) = default;
};

// The usual element: a stored score and slot behind final accessors, so the heap reads them with
// a plain load instead of a virtual call on every comparison.
class BinaryHeapElement : public IBinaryHeapElement {
public:
    float sortScore() const final { return m_SortScore; }
    void heapIndex(int index) final { m_HeapIndex = index; }
    int heapIndex() const final { return m_HeapIndex; }

    // Only while out of a heap, or followed by RebuildHeap.
    void SetSortScore(float score) { m_SortScore = score; }

protected:
    BinaryHeapElement() = default;
    explicit BinaryHeapElement(float score) : m_SortScore(score) {}
    // A copy is a new element: it sits in no heap, whatever slot the original holds.
    BinaryHeapElement(const BinaryHeapElement& other) : IBinaryHeapElement(other), m_SortScore(other.m_SortScore) {}
    BinaryHeapElement& operator=(const BinaryHeapElement& other)
    {
        m_SortScore = other.m_SortScore;
        return *this;
    }

private:
    float m_SortScore = 0.0f;
    int m_HeapIndex = 0;
};

}  // namespace Quillborne::Framework::BinaryHeap

#pragma once
// Room for the nodes of the per-URL containers, taken from large blocks.
//
// A catalogue of 100,000 URLs holds half a million tree and table nodes of a
// few dozen bytes each. The heap adds its own header to every block and
// rounds it up to 16 bytes, which costs 8 to 24 bytes a node; here nodes of
// one size are cut from 64 KB blocks back to back, 8-byte aligned, and a
// freed node is kept for the next node of its size. The blocks are never
// given back: a catalogue that shrinks keeps the room it had for the nodes
// it may grow again.
//
// GUI thread only, like the containers that use it: the free lists take no
// lock.
#include <cstddef>
#include <memory>
#include <new>

namespace node_pool_detail {

struct FreeNode {
    FreeNode* next;
};

// One pool per rounded node size, shared by every container whose nodes
// have that size.
template <size_t Size>
class SizedPool {
   public:
    static void* Take() {
        SizedPool& pool = Instance();
        if (FreeNode* node = pool.free_) {
            pool.free_ = node->next;
            return node;
        }
        if (pool.left_ == 0) pool.Grow();
        void* node = pool.next_;
        pool.next_ += Size;
        --pool.left_;
        return node;
    }
    static void Give(void* node) noexcept {
        SizedPool& pool = Instance();
        auto* freed = static_cast<FreeNode*>(node);
        freed->next = pool.free_;
        pool.free_ = freed;
    }

   private:
    static constexpr size_t kBlockBytes = 64 * 1024;
    static SizedPool& Instance() {
        // Never destroyed: containers that outlive static destruction may
        // still give their nodes back.
        static SizedPool* pool = new SizedPool;
        return *pool;
    }
    void Grow() {
        next_ = static_cast<char*>(::operator new(kBlockBytes));
        left_ = kBlockBytes / Size;
    }
    FreeNode* free_ = nullptr;
    char* next_ = nullptr;
    size_t left_ = 0;
};

// Nodes hold pointers and 64-bit numbers: cut at multiples of 8 bytes from
// blocks the heap aligns to 16, each is aligned as they need.
inline constexpr size_t kNodeAlignment = 8;
constexpr size_t RoundedNodeSize(size_t size) {
    return (size < sizeof(FreeNode) ? sizeof(FreeNode) : size + kNodeAlignment - 1) / kNodeAlignment *
           kNodeAlignment;
}

}  // namespace node_pool_detail

// An allocator that takes single nodes from the pool of their size and
// anything larger (a hash table's buckets) from the heap as usual.
template <class T>
struct NodeAllocator {
    using value_type = T;
    NodeAllocator() noexcept = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}

    static_assert(alignof(T) <= node_pool_detail::kNodeAlignment);

    T* allocate(size_t n) {
        if (n == 1) return static_cast<T*>(Pool::Take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n == 1)
            Pool::Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    friend bool operator==(const NodeAllocator&, const NodeAllocator&) noexcept { return true; }

   private:
    using Pool = node_pool_detail::SizedPool<node_pool_detail::RoundedNodeSize(sizeof(T))>;
};

#include "model/UrlText.h"

#include <cstdint>
#include <vector>

namespace {

// Open addressing with linear probing over node pointers: eight bytes a slot
// where a node-based set would spend a block per text. Removal shifts the
// following run back, so no slot is ever a tombstone.
//
// A slot also carries the top 16 bits of its node's hash in the pointer's
// top 16 bits, which a user-space address on x86-64 leaves zero. A search
// reads a node only when that tag matches: with a million texts the table
// and the nodes lie far apart in memory, and a new text's search passed
// several occupied slots, each a node read from anywhere in the heap.
template <class Node>
class NodeTable {
public:
    Node* Find(std::wstring_view text, uint32_t hash) const {
        if (slots_.empty()) return nullptr;
        const uintptr_t tag = TagOf(hash);
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const uintptr_t slot = slots_[i];
            if (!slot) return nullptr;
            if ((slot & kTagMask) != tag) continue;
            Node* node = NodeOf(slot);
            if (node->hash == hash && node->text == text) return node;
        }
    }
    void Add(Node* node) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow(slots_.empty() ? 64 : slots_.size() * 2);
        Place(node);
        ++count_;
    }
    // Room for `total` texts in all, without growing on the way.
    void Reserve(size_t total) {
        size_t size = slots_.empty() ? 64 : slots_.size();
        while (total * 4 > size * 3) size *= 2;
        if (size != slots_.size()) Grow(size);
    }
    void Remove(Node* node) {
        size_t i = node->hash & mask_;
        while (NodeOf(slots_[i]) != node) i = (i + 1) & mask_;
        slots_[i] = 0;
        // Moves back each later node of the run that may not stay behind the hole.
        for (size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
            const size_t home = NodeOf(slots_[j])->hash & mask_;
            const bool reachable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (reachable) {
                slots_[i] = slots_[j];
                slots_[j] = 0;
                i = j;
            }
        }
        --count_;
    }
    size_t Count() const { return count_; }
    size_t Slots() const { return slots_.size(); }

private:
    static_assert(sizeof(uintptr_t) == 8, "slots keep a tag in the top 16 bits of a 64-bit pointer");
    static constexpr uintptr_t kTagMask = uintptr_t{0xFFFF} << 48;
    static uintptr_t TagOf(uint32_t hash) { return uintptr_t{hash >> 16} << 48; }
    static Node* NodeOf(uintptr_t slot) { return reinterpret_cast<Node*>(slot & ~kTagMask); }

    void Place(Node* node) {
        size_t i = node->hash & mask_;
        while (slots_[i]) i = (i + 1) & mask_;
        slots_[i] = reinterpret_cast<uintptr_t>(node) | TagOf(node->hash);
    }
    void Grow(size_t size) {
        std::vector<uintptr_t> old(size, 0);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (uintptr_t slot : old)
            if (slot) Place(NodeOf(slot));
    }

    std::vector<uintptr_t> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace

// Made once and never freed: UrlTexts held by static objects may outlive
// anything destroyed at exit.
template <class Node>
static NodeTable<Node>& Table() {
    static NodeTable<Node>* table = new NodeTable<Node>;
    return *table;
}

size_t UrlText::HashOf(std::wstring_view text) noexcept {
    return static_cast<uint32_t>(std::hash<std::wstring_view>{}(text));
}

size_t UrlText::HeldTexts() noexcept { return Table<Node>().Count(); }

size_t UrlText::TableSlots() noexcept { return Table<Node>().Slots(); }

void UrlText::ReserveHeld(size_t total) { Table<Node>().Reserve(total); }

const std::wstring& UrlText::Empty() noexcept {
    static const std::wstring empty;
    return empty;
}

UrlText::Node* UrlText::Share(std::wstring_view text, uint32_t hash) {
    Node* node = Table<Node>().Find(text, hash);
    if (node) ++node->refs;
    return node;
}

// A text with room to spare is trimmed: it is kept for as long as the URL.
UrlText::Node* UrlText::Hold(std::wstring&& text, uint32_t hash) {
    Node* node = new (NodeAllocator<Node>().allocate(1)) Node{1, hash, std::move(text)};
    if (node->text.capacity() > node->text.size() + 8) node->text.shrink_to_fit();
    Table<Node>().Add(node);
    return node;
}

UrlText UrlText::IfHeld(std::wstring_view text) {
    UrlText held;
    if (!text.empty()) held.node_ = Share(text, static_cast<uint32_t>(HashOf(text)));
    return held;
}

UrlText::Node* UrlText::Intern(std::wstring_view text) {
    if (text.empty()) return nullptr;
    const auto hash = static_cast<uint32_t>(HashOf(text));
    if (Node* node = Share(text, hash)) return node;
    return Hold(std::wstring(text), hash);
}

UrlText::Node* UrlText::Intern(std::wstring&& text) {
    if (text.empty()) return nullptr;
    const auto hash = static_cast<uint32_t>(HashOf(text));
    if (Node* node = Share(text, hash)) return node;
    return Hold(std::move(text), hash);
}

void UrlText::Forget(Node* node) noexcept {
    Table<Node>().Remove(node);
    node->~Node();
    NodeAllocator<Node>().deallocate(node, 1);
}

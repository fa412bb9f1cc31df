#include "model/UrlText.h"

#include <vector>

namespace {

// Open addressing with linear probing over node pointers: eight bytes a slot
// where a node-based set would spend a block per text. Removal shifts the
// following run back, so no slot is ever a tombstone.
template <class Node>
class NodeTable {
public:
    Node* Find(std::wstring_view text, uint32_t hash) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Node* node = slots_[i];
            if (!node) return nullptr;
            if (node->hash == hash && node->text == text) return node;
        }
    }
    void Add(Node* node) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
        Place(node);
        ++count_;
    }
    void Remove(Node* node) {
        size_t i = node->hash & mask_;
        while (slots_[i] != node) i = (i + 1) & mask_;
        slots_[i] = nullptr;
        // Moves back each later node of the run that may not stay behind the hole.
        for (size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
            const size_t home = slots_[j]->hash & mask_;
            const bool reachable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
            if (reachable) {
                slots_[i] = slots_[j];
                slots_[j] = nullptr;
                i = j;
            }
        }
        --count_;
    }
    size_t Count() const { return count_; }
    size_t Slots() const { return slots_.size(); }

private:
    void Place(Node* node) {
        size_t i = node->hash & mask_;
        while (slots_[i]) i = (i + 1) & mask_;
        slots_[i] = node;
    }
    void Grow() {
        std::vector<Node*> old(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (Node* node : old)
            if (node) Place(node);
    }

    std::vector<Node*> slots_;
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

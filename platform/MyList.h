// CMyList: the program's doubly linked list of pointers with a count, a head and a tail. The
// macro list and the item data of every tree are kept in one. In owning mode the list holds
// its elements through std::unique_ptr and destroys an element when it is removed or the
// list is cleared; a per-list release callback sees the element just before that happens
// (to let go of what the element refers to, such as a loaded icon). A non-owning list only
// links pointers whose owner lives elsewhere.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace pexon {

template <typename T>
class CMyList {
public:
    using ReleaseFn = std::function<void(T&)>;

    class Node {
    public:
        T* Data() const { return m_pData; }
        Node* Prev() const { return m_pPrev; }
        Node* Next() const { return m_pNext.get(); }

    private:
        friend class CMyList;
        T* m_pData = nullptr;
        std::unique_ptr<T> m_owned;  // empty in a non-owning list
        Node* m_pPrev = nullptr;
        std::unique_ptr<Node> m_pNext;
    };

    template <typename Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        explicit Iterator(Node* node) : m_node(node) {}
        reference operator*() const { return *m_node->Data(); }
        pointer operator->() const { return m_node->Data(); }
        Iterator& operator++() {
            m_node = m_node->Next();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;
        Node* GetNode() const { return m_node; }

    private:
        Node* m_node = nullptr;
    };
    using iterator = Iterator<T>;
    using const_iterator = Iterator<const T>;

    explicit CMyList(bool bOwning = true, ReleaseFn release = {}) : m_bOwning(bOwning), m_release(std::move(release)) {}
    ~CMyList() { RemoveAll(); }
    CMyList(const CMyList&) = delete;
    CMyList& operator=(const CMyList&) = delete;

    bool IsOwning() const { return m_bOwning; }
    size_t GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    Node* GetHead() const { return m_pHead.get(); }
    Node* GetTail() const { return m_pTail; }

    // Owning list: takes the element. Returns its node, or nullptr for a null element or a
    // non-owning list (which must not take ownership of anything).
    Node* AddTail(std::unique_ptr<T> element) { return InsertBefore(nullptr, std::move(element)); }
    Node* AddHead(std::unique_ptr<T> element) { return InsertBefore(GetHead(), std::move(element)); }
    // Inserts after `after`; nullptr puts the element at the head.
    Node* InsertAfter(Node* after, std::unique_ptr<T> element) {
        return InsertBefore(after ? after->Next() : GetHead(), std::move(element));
    }
    // Non-owning list: links a pointer owned elsewhere (nullptr in an owning list).
    Node* AddTailRef(T* element) {
        if (m_bOwning || !element) return nullptr;
        return Link(nullptr, element, nullptr);
    }

    // Unlinks the node and, in an owning list, releases and destroys its element.
    void RemoveAt(Node* node) { Destroy(Unlink(node)); }
    // Removes the first node holding `element`; returns whether one was found.
    bool Remove(const T* element) {
        Node* node = FindNode([element](const T& e) { return &e == element; });
        if (!node) return false;
        RemoveAt(node);
        return true;
    }
    // Unlinks the node and hands its element to the caller without releasing it (owning
    // list only; a non-owning list returns nullptr and keeps the node).
    std::unique_ptr<T> Detach(Node* node) {
        if (!m_bOwning || !node) return nullptr;
        std::unique_ptr<Node> own = Unlink(node);
        return std::move(own->m_owned);
    }
    // Releases every element, head first. Iterative, so a long list cannot exhaust the stack.
    void RemoveAll() {
        while (m_pHead) Destroy(Unlink(m_pHead.get()));
    }

    template <typename Pred>
    Node* FindNode(Pred pred) const {
        for (Node* n = GetHead(); n; n = n->Next()) {
            if (pred(*n->Data())) return n;
        }
        return nullptr;
    }
    template <typename Pred>
    T* Find(Pred pred) const {
        Node* n = FindNode(pred);
        return n ? n->Data() : nullptr;
    }

    iterator begin() { return iterator(GetHead()); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return const_iterator(GetHead()); }
    const_iterator end() const { return const_iterator(); }

private:
    Node* InsertBefore(Node* before, std::unique_ptr<T> element) {
        if (!m_bOwning || !element) return nullptr;
        T* raw = element.get();
        return Link(before, raw, std::move(element));
    }

    Node* Link(Node* before, T* data, std::unique_ptr<T> owned) {
        auto node = std::make_unique<Node>();
        node->m_pData = data;
        node->m_owned = std::move(owned);
        Node* raw = node.get();
        if (!before) {  // at the tail
            node->m_pPrev = m_pTail;
            if (m_pTail) {
                m_pTail->m_pNext = std::move(node);
            } else {
                m_pHead = std::move(node);
            }
            m_pTail = raw;
        } else {
            Node* prev = before->m_pPrev;
            std::unique_ptr<Node>& slot = prev ? prev->m_pNext : m_pHead;
            node->m_pNext = std::move(slot);
            node->m_pPrev = prev;
            before->m_pPrev = raw;
            slot = std::move(node);
        }
        ++m_nCount;
        return raw;
    }

    std::unique_ptr<Node> Unlink(Node* node) {
        if (!node) return nullptr;
        std::unique_ptr<Node>& slot = node->m_pPrev ? node->m_pPrev->m_pNext : m_pHead;
        std::unique_ptr<Node> own = std::move(slot);
        slot = std::move(own->m_pNext);
        if (slot) {
            slot->m_pPrev = own->m_pPrev;
        } else {
            m_pTail = own->m_pPrev;
        }
        own->m_pPrev = nullptr;
        --m_nCount;
        return own;
    }

    void Destroy(std::unique_ptr<Node> node) {
        if (!node) return;
        if (m_bOwning && node->m_owned && m_release) m_release(*node->m_owned);
        // The element (owning list) and the node go with `node`.
    }

    bool m_bOwning;
    ReleaseFn m_release;
    std::unique_ptr<Node> m_pHead;
    Node* m_pTail = nullptr;
    size_t m_nCount = 0;
};

}  // namespace pexon

/*
 * Keeps the tasks of each layer as index-linked nodes in one vector, while a second vector owns
 * the objects. An add moves a node from the free list to a front or back pending list; Flush
 * splices those into the main lists, which UpdateAll and DrawAll walk with one shared cursor. An
 * empty list's head names itself as the last node, so appending needs no special case. Create
 * comes first, and Flush belongs outside a walk.
 */
#include "runtime/task_list.h"

#include "platform/error_log.h"

namespace vlt {
TaskList* mTaskList = nullptr;
TaskList* mOverlayList = nullptr;
} // namespace vlt

// Node 0 is a header, node 1 the free list's head; then the main, front-pending and back-pending heads of
// every layer; then the object nodes.
void TaskList::Create(uint32_t limit, uint32_t layers, uint32_t reserve) {
    Destroy();
    m_limit = limit;
    m_reserve = reserve;
    m_layers = layers;
    // With limit 3, 2 layers and reserve 1, the main heads are 2 and 3, front 4 and 5, back 6 and
    // 7, and the objects 8 to 11.
    m_mainBase = 2;
    m_frontBase = layers + 2;
    m_backBase = 2 * layers + 2;
    m_poolBase = 3 * layers + 2;
    m_nodes.assign(static_cast<size_t>(m_poolBase) + limit + reserve, TaskNode{});
    m_objects.clear();
    m_objects.resize(static_cast<size_t>(limit) + reserve);
    m_nodes[0] = {limit + reserve, layers};
    m_cursor = m_mainBase;
    m_cursorLayer = 0;
    Rebuild();
}

void TaskList::Destroy() {
    if (!m_nodes.empty()) {
        Clear();
    }
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_objects.clear();
    m_objects.shrink_to_fit();
    m_limit = 0;
    m_reserve = 0;
    m_layers = 0;
    m_count = 0;
}

// Also deletes what m_objects still holds. The cursor is left alone, so Begin has to run before
// the next walk.
void TaskList::Rebuild() {
    for (uint32_t i = 0; i < m_layers; ++i) {
        MakeEmpty(m_mainBase + i);
        MakeEmpty(m_frontBase + i);
        MakeEmpty(m_backBase + i);
    }
    const uint32_t nodes = m_limit + m_reserve;
    for (uint32_t i = 0; i < nodes; ++i) {
        const uint32_t index = m_poolBase + i;
        m_nodes[index].first = 0;
        m_nodes[index].next = i + 1 < nodes ? index + 1 : kEnd;
        m_objects[i].reset();
    }
    if (nodes) {
        m_nodes[1] = {m_poolBase + nodes - 1, m_poolBase};
    } else {
        m_nodes[1] = {1, kEnd};
    }
    m_count = 0;
}

bool TaskList::Add(CTask* object, uint32_t layer, int atFront, uint32_t force) {
    return Add(std::unique_ptr<CTask>(object), layer, atFront, force);
}

bool TaskList::AddFront(CTask* object, uint32_t layer, uint32_t force) {
    return AddFront(std::unique_ptr<CTask>(object), layer, force);
}

bool TaskList::AddBack(CTask* object, uint32_t layer, uint32_t force) {
    return AddBack(std::unique_ptr<CTask>(object), layer, force);
}

bool TaskList::Add(std::unique_ptr<CTask> object, uint32_t layer, int atFront, uint32_t force) {
    // Only this path applies the mask. With the mask 1, a force of 2 becomes 0 and the reserve
    // stays closed.
    force &= m_forceMask;
    return atFront == 1 ? AddFront(std::move(object), layer, force)
                        : AddBack(std::move(object), layer, force);
}

// A refused object goes out of scope here and is deleted.
uint32_t TaskList::Take(std::unique_ptr<CTask> object, uint32_t layer, uint32_t force) {
    if (!object) {
        return kEnd;
    }
    if (m_nodes.empty()) {
        CErrorLog::Out("TaskList::Add リストが作られていない");
        return kEnd;
    }
    if (layer >= m_layers) {
        CErrorLog::OutF("TaskList::Add レイヤー番号が範囲外 (%u)", layer);
        return kEnd;
    }
    const uint32_t index = m_nodes[1].next;
    // Pending objects count too. With limit 3 and reserve 1, a fourth unforced add is refused
    // while a forced one gets the last node.
    if ((force == 0 && m_count >= m_limit) || index == kEnd) {
        return kEnd;
    }
    m_nodes[1].next = m_nodes[index].next;
    // An emptied free list names its own head as last, so the append in RemoveCurrent then sets
    // m_nodes[1].next.
    if (m_nodes[1].next == kEnd) {
        m_nodes[1].first = 1;
    }
    m_objects[index - m_poolBase] = std::move(object);
    ++m_count;
    return index;
}

bool TaskList::AddFront(std::unique_ptr<CTask> object, uint32_t layer, uint32_t force) {
    const uint32_t index = Take(std::move(object), layer, force);
    if (index == kEnd) {
        return false;
    }
    TaskNode& head = m_nodes[m_frontBase + layer];
    // Only the first object added sets the tail; later ones go before it, and Flush needs the tail
    // to splice.
    if (head.next == kEnd) {
        head.first = index;
    }
    m_nodes[index].next = head.next;
    head.next = index;
    return true;
}

bool TaskList::AddBack(std::unique_ptr<CTask> object, uint32_t layer, uint32_t force) {
    const uint32_t index = Take(std::move(object), layer, force);
    if (index == kEnd) {
        return false;
    }
    TaskNode& head = m_nodes[m_backBase + layer];
    m_nodes[index].next = kEnd;
    // On an empty list head.first is the head itself, so this sets head.next.
    m_nodes[head.first].next = index;
    head.first = index;
    return true;
}

void TaskList::Flush() {
    for (uint32_t i = 0; i < m_layers; ++i) {
        TaskNode& main = m_nodes[m_mainBase + i];
        TaskNode& front = m_nodes[m_frontBase + i];
        if (front.next != kEnd) {
            // The pending tail takes over the old chain before main.next changes, or the old
            // objects would be lost. Adding A, then B ahead of C gives B, A, C.
            m_nodes[front.first].next = main.next;
            if (main.next == kEnd) {
                main.first = front.first;
            }
            main.next = front.next;
            MakeEmpty(m_frontBase + i);
        }
        TaskNode& back = m_nodes[m_backBase + i];
        if (back.next != kEnd) {
            m_nodes[main.first].next = back.next;
            main.first = back.first;
            MakeEmpty(m_backBase + i);
        }
    }
}

void TaskList::Begin(uint32_t layer) {
    m_cursorLayer = layer;
    m_cursor = m_mainBase + layer;
}

// Needs a current object (IsEnd false). The cursor stays on the node before it, so the following
// object becomes current without Next.
void TaskList::RemoveCurrent() {
    const uint32_t removed = m_nodes[m_cursor].next;
    m_objects[removed - m_poolBase].reset();
    m_nodes[m_cursor].next = m_nodes[removed].next;
    TaskNode& main = m_nodes[m_mainBase + m_cursorLayer];
    // When the tail goes, the node before it becomes the tail; if that is the head, the list is
    // empty again.
    if (main.first == removed) {
        main.first = m_cursor;
    }
    m_nodes[m_nodes[1].first].next = removed;
    m_nodes[1].first = removed;
    m_nodes[removed].next = kEnd;
    --m_count;
}

void TaskList::UpdateAll() {
    for (uint32_t i = 0; i < m_layers; ++i) {
        Begin(i);
        while (!IsEnd()) {
            // The cursor is shared, so an Update must not start another walk of this list.
            if (GetCurrent()->Update()) {
                Next();
            } else {
                RemoveCurrent();
            }
        }
    }
}

void TaskList::DrawAll() {
    for (uint32_t i = m_layers; i-- > 0;) {
        for (Begin(i); !IsEnd(); Next()) {
            GetCurrent()->Draw();
        }
    }
}

// Leaves the links in place, as the walk still needs them; Clear rebuilds them afterwards.
void TaskList::DeleteChain(uint32_t head) {
    for (uint32_t index = m_nodes[head].next; index != kEnd; index = m_nodes[index].next) {
        m_objects[index - m_poolBase].reset();
    }
}

void TaskList::Clear() {
    if (m_nodes.empty()) {
        return;
    }
    for (uint32_t i = 0; i < m_layers; ++i) {
        DeleteChain(m_mainBase + i);
        DeleteChain(m_frontBase + i);
        DeleteChain(m_backBase + i);
    }
    Rebuild();
}

uint32_t TaskList::CountFree() const {
    if (m_nodes.empty()) {
        return 0;
    }
    uint32_t free = 0;
    for (uint32_t index = m_nodes[1].next; index != kEnd; index = m_nodes[index].next) {
        ++free;
    }
    return free;
}

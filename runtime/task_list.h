// Tasks and the task list: a fixed pool of nodes in layers, with pending lists that new objects wait in
// until the scene flushes them, so a list never changes under its own iteration except by removing the
// object being visited. The list owns its objects.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Every object that lives on screen for a while.
class CTask {
public:
    virtual ~CTask() = default;
    // A class tag; 0 unless a class says otherwise.
    virtual uint32_t GetTypeId() { return 0; }
    // One frame of behaviour; false: remove and delete this object.
    virtual bool Update() = 0;
    virtual void Draw() = 0;
};

// A node: the first word (a list head's last node, or unused for an object node) and the next index.
struct TaskNode {
    uint32_t first = 0;
    uint32_t next = 0;
};

class TaskList {
public:
    static constexpr uint32_t kEnd = 0xFFFFFFFF;

    TaskList() = default;
    ~TaskList() { Destroy(); }
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // limit objects without force, layers layers, reserve more nodes only forced adds may use.
    void Create(uint32_t limit, uint32_t layers, uint32_t reserve);
    void Destroy();

    // Takes ownership of object in every case; true when it was accepted, false when it was deleted
    // (the list is full, no node is free, the layer does not exist, or there is no list).
    bool Add(CTask* object, uint32_t layer, int atFront, uint32_t force);
    bool AddFront(CTask* object, uint32_t layer, uint32_t force);
    bool AddBack(CTask* object, uint32_t layer, uint32_t force);
    // The same for an object already owned: the list takes it over, or it is deleted on the way out.
    bool Add(std::unique_ptr<CTask> object, uint32_t layer, int atFront, uint32_t force);
    bool AddFront(std::unique_ptr<CTask> object, uint32_t layer, uint32_t force);
    bool AddBack(std::unique_ptr<CTask> object, uint32_t layer, uint32_t force);

    // Moves every layer's pending objects into its main list: those added at front (the last added
    // first) ahead of the old objects, those added at back (in the order of adding) after them.
    void Flush();
    // Layers 0 .. L-1; an object whose update returns false is deleted at once.
    void UpdateAll();
    // Layers L-1 .. 0, so layer 0 is drawn on top.
    void DrawAll();
    // Deletes every object, pending ones too, and rebuilds the empty list.
    void Clear();

    // Iteration over one layer's main list. The cursor is the node before the current object.
    void Begin(uint32_t layer);
    bool IsEnd() const { return m_nodes[m_cursor].next == kEnd; }
    CTask* GetCurrent() const { return m_objects[m_nodes[m_cursor].next - m_poolBase].get(); }
    void Next() { m_cursor = m_nodes[m_cursor].next; }
    void RemoveCurrent();

    uint32_t GetCount() const { return m_count; }
    uint32_t GetLimit() const { return m_limit; }
    uint32_t GetReserve() const { return m_reserve; }
    uint32_t GetLayerCount() const { return m_layers; }
    bool IsCreated() const { return !m_nodes.empty(); }
    void SetForceMask(uint32_t mask) { m_forceMask = mask; }
    uint32_t GetForceMask() const { return m_forceMask; }
    // Nodes on the free list.
    uint32_t CountFree() const;

private:
    // Takes a free node for the object, or deletes the object and returns kEnd.
    uint32_t Take(std::unique_ptr<CTask> object, uint32_t layer, uint32_t force);
    void Rebuild();
    void MakeEmpty(uint32_t head) { m_nodes[head] = {head, kEnd}; }
    void DeleteChain(uint32_t head);

    uint32_t m_limit = 0;
    uint32_t m_reserve = 0;
    uint32_t m_layers = 0;
    uint32_t m_mainBase = 0;
    uint32_t m_frontBase = 0;
    uint32_t m_backBase = 0;
    uint32_t m_poolBase = 0;
    std::vector<TaskNode> m_nodes;
    std::vector<std::unique_ptr<CTask>>
        m_objects; // the object of pool node i at i - pool base (a pointer has 64 bits)
    uint32_t m_cursor = 0;
    uint32_t m_cursorLayer = 0;
    uint32_t m_count = 0;
    uint32_t m_forceMask = 1;
};

// Where a made task goes: its layer, front (1) or back (any other value) of the layer's pending objects, and
// whether it may use the reserve (force, masked by the list's force mask).
struct TaskPlace {
    uint32_t layer = 0;
    int atFront = 1;
    uint32_t force = 0;
};

// Makes a Task of args and adds it to list at place. The task, or null when it was not kept: the list
// refused it, or there is no list (it is made and deleted all the same, as its constructor may draw).
template <class Task, class... Args> Task* AddTask(TaskList* list, TaskPlace place, Args&&... args) {
    auto task = std::make_unique<Task>(std::forward<Args>(args)...);
    Task* const made = task.get();
    if (!list) {
        return nullptr;
    }
    return list->Add(std::move(task), place.layer, place.atFront, place.force) ? made : nullptr;
}

namespace vlt {
// The list of the running scene, and the stage overlays.
extern TaskList* mTaskList;
extern TaskList* mOverlayList;
} // namespace vlt

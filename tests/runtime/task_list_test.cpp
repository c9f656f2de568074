/*
 * Runs TaskList through scripted adds, flushes, updates and draws, and checks the results against
 * what small tasks write into a shared Journal. Added objects wait as pending until Flush moves
 * them into their layer's main list, which is what the updates, draws and the Order helper walk. A
 * task leaves the list and is deleted when its Update returns false. The tests compare the
 * visiting order, the deletion log and the number of living tasks with the list's own counts, so a
 * leaked or wrongly kept object shows up as a mismatch.
 */
#include "runtime/task_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/error_log.h"

namespace {

// A task named by one letter that writes its updates, draws and deletion into a shared log.
struct Journal {
    std::string updates, draws, deleted;
    std::set<char> dying; // these return false from their update
    // Constructions minus destructions, so it also counts tasks that are still pending and have
    // logged nothing yet.
    int alive = 0;
};

class Probe : public CTask {
public:
    Probe(Journal& j, char name) : m_j(j), m_name(name) { ++m_j.alive; }
    ~Probe() override {
        m_j.deleted += m_name;
        --m_j.alive;
    }
    bool Update() override {
        // Logged before the verdict, so a dying task still appears once in updates for the pass
        // that removes it.
        m_j.updates += m_name;
        return !m_j.dying.count(m_name);
    }
    void Draw() override { m_j.draws += m_name; }
    char Name() const { return m_name; }

private:
    // Written to by the destructor, so the Journal must outlive every list that holds a Probe; the
    // tests declare it first for that reason.
    Journal& m_j;
    char m_name;
};

// The names in one layer's main list, first to last.
std::string Order(TaskList& list, uint32_t layer) {
    std::string names;
    // The walk position lives in the list itself, so two such walks over one list can't be nested.
    for (list.Begin(layer); !list.IsEnd(); list.Next()) {
        // The cast is unchecked: call this only on lists that hold nothing but Probes.
        names += static_cast<Probe*>(list.GetCurrent())->Name();
    }
    return names;
}

// A short script of list operations: "fA" adds A at the front, "bA" at the back (a digit after the name
// picks the layer), "F" flushes, "U" updates all (the dying ones are removed).
void Play(TaskList& list, Journal& j, const std::string& script) {
    for (size_t i = 0; i < script.size(); ++i) {
        const char op = script[i];
        if (op == ' ') {
            continue;
        }
        if (op == 'F') {
            list.Flush();
        } else if (op == 'U') {
            list.UpdateAll();
        } else {
            const char name = script[++i];
            uint32_t layer = 0;
            // The digit is optional and is consumed here: "bA2" puts A in layer 2, while in "bA
            // bB" the space leaves A in layer 0.
            if (i + 1 < script.size() && script[i + 1] >= '0' && script[i + 1] <= '9') {
                layer = static_cast<uint32_t>(script[++i] - '0');
            }
            // A failed assertion returns from Play only, so the calling test carries on with a
            // shorter list. Scripted adds are unforced and must therefore fit within the limit.
            ASSERT_TRUE(list.Add(new Probe(j, name), layer, op == 'f' ? 1 : 0, 0));
        }
    }
}

struct OrderCase {
    const char* name;
    uint32_t limit;
    const char* dying;
    const char* script;
    const char* order; // layer 0 after the script
    const char* updates;
    const char* deleted;
};

// For "bX bY F fA fB bC bD F", the first flush gives XY. The front adds then end up as BA, because
// each one goes ahead of the previous, and the back adds as CD, so the second flush gives BAXYCD.
TEST(TaskListTest, FlushAndRemovalKeepTheListInOrder) {
    const OrderCase cases[] = {
        {"front adds come out last added first", 6, "", "fA fB fC F", "CBA", "", ""},
        {"back adds come out in the order of adding", 6, "", "bA bB bC F", "ABC", "", ""},
        {"front ahead of the old objects, back after them", 6, "", "bX bY F fA fB bC bD F", "BAXYCD", "", ""},
        {"pending objects are not visited before the flush", 6, "", "bA F bB U", "A", "A", ""},
        {"a removed object is deleted and the next one still updated", 6, "B", "bA bB bC F U", "AC", "ABC",
         "B"},
        {"removing the first", 6, "A", "bA bB bC F U", "BC", "ABC", "A"},
        {"removing every object", 6, "ABC", "bA bB bC F U", "", "ABC", "ABC"},
        {"after removing the last, a back add lands at the end", 6, "C", "bA bB bC F U bD F", "ABD", "ABC",
         "C"},
        {"after removing all, front and back adds rebuild the list", 6, "AB", "bA bB F U fC bD F", "CD", "AB",
         "AB"},
        {"freed nodes are reused", 2, "AB", "bA bB F U bC bD F U", "CD", "ABCD", "AB"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        for (const char* d = c.dying; *d; ++d) {
            j.dying.insert(*d);
        }
        TaskList list;
        list.Create(c.limit, 1, 0);
        Play(list, j, c.script);
        EXPECT_EQ(Order(list, 0), c.order);
        EXPECT_EQ(j.updates, c.updates);
        EXPECT_EQ(j.deleted, c.deleted);
        // Pending objects count as held: after "bA F bB U" the main list shows only A, but both
        // numbers are 2.
        EXPECT_EQ(list.GetCount(), static_cast<uint32_t>(j.alive));
        // Holds because these lists are created with no reserve; otherwise the reserve nodes would
        // be free as well.
        EXPECT_EQ(list.CountFree(), c.limit - list.GetCount());
    }
}

TEST(TaskListTest, LayerZeroIsUpdatedFirstAndDrawnLast) {
    Journal j;
    TaskList list;
    list.Create(10, 3, 0);
    Play(list, j, "bA2 bB0 bC1 bD0 bE2 F");
    list.UpdateAll();
    list.DrawAll();
    // Layer 0 holds BD, layer 1 holds C and layer 2 holds AE. Drawing reverses the layers but not
    // the order inside a layer, hence AECBD below.
    EXPECT_EQ(j.updates, "BDCAE");
    EXPECT_EQ(j.draws, "AECBD");
}

// An object whose update adds another: the new one waits for the flush.
class Spawner : public CTask {
public:
    Spawner(TaskList& list, Journal& j) : m_list(list), m_j(j) {}
    bool Update() override {
        m_list.Add(new Probe(m_j, 'N'), 0, 0, 0);
        // The spawner is removed by the same pass in which it adds, so it adds a single Probe and
        // the later update logs one N.
        return false;
    }
    void Draw() override {}

private:
    TaskList& m_list;
    Journal& m_j;
};

TEST(TaskListTest, ObjectsAddedDuringAnUpdateJoinAtTheFlush) {
    Journal j;
    TaskList list;
    list.Create(4, 1, 0);
    list.Add(new Spawner(list, j), 0, 0, 0);
    list.Flush();
    list.UpdateAll();
    list.DrawAll();
    EXPECT_EQ(j.updates, "");
    EXPECT_EQ(j.draws, "");
    list.Flush();
    list.UpdateAll();
    EXPECT_EQ(j.updates, "N");
}

struct RefusalCase {
    const char* name;
    uint32_t limit, reserve, mask;
    std::vector<uint32_t> forces; // one add each, in order
    std::vector<bool> accepted;
};

TEST(TaskListTest, RefusedAddsDeleteTheirObjectAtOnce) {
    const RefusalCase cases[] = {
        {"unforced adds stop at the limit", 2, 0, 1, {0, 0, 0}, {true, true, false}},
        {"a forced add fails too when no node is free", 2, 0, 1, {0, 0, 1}, {true, true, false}},
        {"forced adds may use the reserve, no more",
         2,
         2,
         1,
         {0, 0, 0, 1, 1, 1},
         {true, true, false, true, true, false}},
        {"an unforced add is refused while the reserve is in use", 1, 1, 1, {1, 1, 0}, {true, true, false}},
        {"force mask 0: a forced add to a full list is refused", 2, 2, 0, {0, 0, 1}, {true, true, false}},
        {"an empty pool takes nothing", 0, 0, 1, {1}, {false}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        TaskList list;
        list.Create(c.limit, 1, c.reserve);
        // The mask decides whether a force value counts: with mask 0, a force of 1 is refused at
        // the limit although two reserve nodes are free.
        list.SetForceMask(c.mask);
        uint32_t held = 0;
        for (size_t i = 0; i < c.forces.size(); ++i) {
            const bool ok = list.Add(new Probe(j, 'A'), 0, 0, c.forces[i]);
            EXPECT_EQ(ok, c.accepted[i]) << "add " << i;
            held += ok;
            // Compared after each add, not just at the end, so a refused object that is deleted
            // late is caught. With limit 2 and reserve 2, the count goes 1, 2, 2, 3, 4, 4.
            EXPECT_EQ(j.alive, static_cast<int>(held)) << "a refused object must be deleted at once";
        }
        EXPECT_EQ(list.GetCount(), held);
    }
}

TEST(TaskListTest, AddsToAMissingLayerOrListAreRefusedAndLogged) {
    std::vector<std::string> log;
    CErrorLog::SetEcho(false);
    CErrorLog::SetListener([&log](const std::string& m) { log.push_back(m); });
    Journal j;
    TaskList none;
    EXPECT_FALSE(none.Add(new Probe(j, 'A'), 0, 0, 0));
    TaskList list;
    list.Create(4, 2, 0);
    // With two layers the valid indexes are 0 and 1, so 2 is the first one out of range, and
    // forcing doesn't help.
    EXPECT_FALSE(list.Add(new Probe(j, 'B'), 2, 1, 1));
    EXPECT_FALSE(list.Add(nullptr, 0, 0, 0));
    // The listener holds a reference to the local log, so it must be detached before this test
    // returns.
    CErrorLog::SetListener(nullptr);
    CErrorLog::SetEcho(true);
    EXPECT_EQ(j.alive, 0);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(log.size(), 2u);
}

TEST(TaskListTest, AddTaskGivesTheKeptTaskOrNullAndNeverLeavesARefusedOne) {
    Journal j;
    TaskList list;
    list.Create(2, 2, 1);
    Probe* a = AddTask<Probe>(&list, {0, 0, 0}, j, 'A');
    Probe* b = AddTask<Probe>(&list, {0, 1, 0}, j, 'B');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Name(), 'A');
    EXPECT_EQ(AddTask<Probe>(&list, {0, 1, 0}, j, 'C'), nullptr); // full without force
    EXPECT_EQ(j.alive, 2);
    Probe* d = AddTask<Probe>(&list, {1, 1, 1}, j, 'D'); // the reserve
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(AddTask<Probe>(&list, {1, 1, 1}, j, 'E'), nullptr);   // no node left
    EXPECT_EQ(AddTask<Probe>(nullptr, {0, 1, 0}, j, 'F'), nullptr); // no list: made and deleted
    EXPECT_EQ(j.alive, 3);
    // Each refused task was fully constructed before being deleted, which is why its name reaches
    // the log.
    EXPECT_EQ(j.deleted, "CEF");
    list.Flush();
    EXPECT_EQ(Order(list, 0), "BA"); // B at the front, A at the back
    EXPECT_EQ(Order(list, 1), "D");
    // The owning form of Add keeps the same rules.
    EXPECT_FALSE(list.Add(std::make_unique<Probe>(j, 'G'), 0, 0, 0));
    EXPECT_EQ(j.alive, 3);
}

TEST(TaskListTest, ClearDeletesPendingObjectsAndFreesEveryNode) {
    Journal j;
    TaskList list;
    list.Create(6, 2, 2);
    // Leaves A and B in the main lists and C, D and E pending, so Clear has both kinds to delete.
    Play(list, j, "bA bB1 F fC bD1 fE1");
    ASSERT_EQ(j.alive, 5);
    list.Clear();
    EXPECT_EQ(j.alive, 0);
    EXPECT_EQ(list.GetCount(), 0u);
    // The limit of 6 plus the reserve of 2.
    EXPECT_EQ(list.CountFree(), 8u);
    EXPECT_EQ(Order(list, 0), "");
    EXPECT_EQ(Order(list, 1), "");
    // Nothing pending survives into the next flush, and the whole limit is usable again.
    list.Flush();
    EXPECT_EQ(Order(list, 0), "");
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(list.Add(new Probe(j, 'X'), 0, 0, 0));
    }
    // Two reserve nodes are still free here, but an unforced add can't take them.
    EXPECT_FALSE(list.Add(new Probe(j, 'Y'), 0, 0, 0));
}

TEST(TaskListTest, DestroyingAListDeletesWhatItHolds) {
    Journal j;
    {
        // The inner scope ends the list's life while the Journal still exists to count the
        // deletions.
        TaskList list;
        list.Create(4, 1, 0);
        Play(list, j, "bA F bB");
        list.Create(2, 1, 0); // a second Create starts over without losing the objects
        EXPECT_EQ(j.alive, 0);
        // Leaves C in the main list and D pending, so the destructor has to delete both.
        Play(list, j, "bC F fD");
    }
    EXPECT_EQ(j.alive, 0);
}

} // namespace

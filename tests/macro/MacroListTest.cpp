/*
 * Checks MacroList and the CMyList container. MacroList stores copies of records. FindById and
 * RemoveById act on the first record with a matching id, iteration follows insertion order, and
 * NextFreeBufferId returns the smallest unused buffer id up to a limit, or -1. The CMyList cases
 * count live Tracked objects to check ownership: an owning list calls its release callback and
 * frees items on Remove and RemoveAll, Detach hands an item back unreleased, and a non-owning list
 * refuses owned items and never frees.
 */
#include "macro/MacroList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/MyList.h"

namespace pexon {
namespace {

// Builds a record with the given id and buffer id.
MacroRecord WithBuffer(uint32_t id, uint32_t buffer) {
    MacroRecord r = NewMacroRecord(u"m", id);
    r.dwBufferId = buffer;
    return r;
}

TEST(MacroList, AddCopiesFindsTheFirstAndRemovesById) {
    MacroList list;
    MacroRecord mine = NewMacroRecord(u"one", 7);
    ASSERT_TRUE(list.Add(mine));
    // The list keeps its own copy, so changing mine afterwards does not reach the stored record.
    mine.wLoopCount = 99;  // the caller keeps its own record
    ASSERT_TRUE(list.Add(NewMacroRecord(u"two", 8)));
    // A second record with id 7 is accepted.
    ASSERT_TRUE(list.Add(NewMacroRecord(u"again", 7)));
    EXPECT_EQ(list.Count(), 3u);
    ASSERT_NE(list.FindById(7), nullptr);
    EXPECT_EQ(MacroName(*list.FindById(7)), u"one");
    EXPECT_EQ(list.FindById(7)->wLoopCount, 1);
    EXPECT_EQ(list.FindById(9), nullptr);

    // Only the first id-7 record is removed, so "again" is the one found now and the order becomes
    // 8, 7.
    EXPECT_TRUE(list.RemoveById(7));
    EXPECT_EQ(MacroName(*list.FindById(7)), u"again");
    EXPECT_FALSE(list.RemoveById(9));
    std::vector<uint32_t> order;
    for (const MacroRecord& r : list) order.push_back(r.dwMacroId);
    EXPECT_EQ(order, (std::vector<uint32_t>{8, 7}));
}

// Buffer id 0 blocks nothing. With 1 and 3 taken the answer is 2; once 2 is also taken it is 4. A
// limit of 3 with all of 1..3 taken gives -1, and a limit of 0 always gives -1.
TEST(MacroList, NextFreeBufferId) {
    MacroList list;
    EXPECT_EQ(list.NextFreeBufferId(8), 1);
    EXPECT_EQ(list.NextFreeBufferId(0), -1);

    list.Add(WithBuffer(1, 1));
    list.Add(WithBuffer(2, 3));
    list.Add(WithBuffer(3, 0));
    EXPECT_EQ(list.NextFreeBufferId(8), 2);
    list.Add(WithBuffer(4, 2));
    EXPECT_EQ(list.NextFreeBufferId(8), 4);
    EXPECT_EQ(list.NextFreeBufferId(3), -1);
    EXPECT_EQ(list.NextFreeBufferId(0), -1);
}

// Adds one to *pAlive on construction and subtracts one on destruction, so the count shows how
// many instances are alive.
struct Tracked {
    explicit Tracked(int v, int* alive) : value(v), pAlive(alive) { ++*pAlive; }
    ~Tracked() { --*pAlive; }
    int value;
    int* pAlive;
};

TEST(MyList, OwningListReleasesOnRemoveAndClear) {
    int alive = 0;
    std::vector<int> released;
    {
        CMyList<Tracked> list(true, [&released](Tracked& t) { released.push_back(t.value); });
        list.AddTail(std::make_unique<Tracked>(1, &alive));
        list.AddTail(std::make_unique<Tracked>(2, &alive));
        auto* head = list.AddHead(std::make_unique<Tracked>(0, &alive));
        list.InsertAfter(head, std::make_unique<Tracked>(5, &alive));
        EXPECT_EQ(list.GetCount(), 4u);
        EXPECT_EQ(list.GetHead()->Data()->value, 0);
        EXPECT_EQ(list.GetTail()->Data()->value, 2);
        EXPECT_EQ(list.GetTail()->Prev()->Prev()->Data()->value, 5);

        // Remove passes the item to the callback and frees it, so released becomes {5} and alive
        // drops to 3.
        list.Remove(list.Find([](const Tracked& t) { return t.value == 5; }));
        EXPECT_EQ(released, (std::vector<int>{5}));
        EXPECT_EQ(alive, 3);

        // Detach returns ownership without calling the callback.
        std::unique_ptr<Tracked> kept = list.Detach(list.GetTail());
        EXPECT_EQ(kept->value, 2);
        EXPECT_EQ(list.GetTail()->Data()->value, 1);
        EXPECT_EQ(list.GetTail()->Next(), nullptr);
        EXPECT_EQ(alive, 3);  // detached, not released

        list.RemoveAll();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.GetHead(), nullptr);
        EXPECT_EQ(list.GetTail(), nullptr);
        // RemoveAll releases from head to tail, adding 0 then 1.
        EXPECT_EQ(released, (std::vector<int>{5, 0, 1}));
        EXPECT_EQ(alive, 1);
    }
    // kept is destroyed at the end of the scope, bringing the count to zero.
    EXPECT_EQ(alive, 0);
}

TEST(MyList, NonOwningListNeverFrees) {
    int alive = 0;
    Tracked a(1, &alive), b(2, &alive);
    {
        CMyList<Tracked> list(false);
        // The temporary unique_ptr frees the refused item, so alive stays at 2.
        EXPECT_EQ(list.AddTail(std::make_unique<Tracked>(3, &alive)), nullptr);  // refused, freed by the caller's pointer
        list.AddTailRef(&a);
        list.AddTailRef(&b);
        EXPECT_EQ(list.GetCount(), 2u);
        list.Remove(&a);
        EXPECT_EQ(list.GetCount(), 1u);
    }
    // a and b outlive the list untouched.
    EXPECT_EQ(alive, 2);
}

TEST(MyList, ALongListIsFreedWithoutDeepRecursion) {
    CMyList<int> list;
    // 200000 nodes; the loop counts the odd values, 100000 of them.
    for (int i = 0; i < 200000; ++i) list.AddTail(std::make_unique<int>(i));
    int sum = 0;
    for (int v : list) sum += v & 1;
    EXPECT_EQ(sum, 100000);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace
}  // namespace pexon

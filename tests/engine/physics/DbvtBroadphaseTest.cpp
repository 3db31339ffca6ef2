#include "engine/physics/DbvtBroadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::DbvtBroadphase;

// Drives Bullet's own broadphase and ours side by side through the same calls and compares all
// either one keeps after every call: pair order decides the solver's order, so it must match.
struct TwinCase {
  const char* name;
  unsigned seed;
  btScalar prediction;
  bool deferred;
  int proxies;  // made before the first step
  int steps;
  bool line;  // the first proxies in a row along x, which makes the trees deep
  bool nans;  // some moves give a box a NaN bound, which no overlap test may pass
};

void PrintTo(const TwinCase& c, std::ostream* os) {
  *os << c.name;
}

// Both broadphases hand out ids in creation order, so an id names the same proxy in each.
int Id(const void* proxy) {
  return proxy ? static_cast<const btBroadphaseProxy*>(proxy)->m_uniqueId : -1;
}

// Only x, y and z: Bullet leaves the fourth lane of inner node bounds unset.
bool SameBits(const btVector3& a, const btVector3& b) {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
  return SameBits(a.Mins(), b.Mins()) && SameBits(a.Maxs(), b.Maxs());
}

// The first difference between two trees' shapes, bounds and leaves, or "" when none.
std::string TreeDiff(const btDbvtNode* a, const btDbvtNode* b, const std::string& path) {
  if (!a || !b) return (!a && !b) ? "" : path + ": only one node";
  if (!SameVolume(a->volume, b->volume)) return path + ": bounds";
  if (a->isleaf() != b->isleaf()) return path + ": leaf and inner node";
  if (a->isleaf()) return Id(a->data) == Id(b->data) ? "" : path + ": leaf proxy";
  for (int i = 0; i < 2; ++i) {
    if (a->childs[i]->parent != a || b->childs[i]->parent != b) return path + ": parent link";
    std::string diff = TreeDiff(a->childs[i], b->childs[i], path + "/" + std::to_string(i));
    if (!diff.empty()) return diff;
  }
  return "";
}

std::string SetDiff(const btDbvt& a, const btDbvt& b, const std::string& name) {
  if (a.m_leaves != b.m_leaves || a.m_lkhd != b.m_lkhd || a.m_opath != b.m_opath)
    return name + ": counters";
  // The walk stack's size and room: the same allocations asked of the heap.
  if (a.m_stkStack.size() != b.m_stkStack.size() ||
      a.m_stkStack.capacity() != b.m_stkStack.capacity())
    return name + ": walk stack";
  return TreeDiff(a.m_root, b.m_root, name);
}

std::string StageDiff(const btDbvtProxy* a, const btDbvtProxy* b, int stage) {
  const std::string name = "stage list " + std::to_string(stage);
  const btDbvtProxy* prevA = nullptr;
  for (int at = 0; a || b; ++at, prevA = a, a = a->links[1], b = b->links[1]) {
    if (!a || !b) return name + ": lengths";
    if (a->m_uniqueId != b->m_uniqueId) return name + ": order at " + std::to_string(at);
    if (a->links[0] != prevA || Id(a->links[0]) != Id(b->links[0])) return name + ": back links";
    if (a->stage != stage || b->stage != stage) return name + ": proxy's stage";
  }
  return "";
}

std::string ProxyDiff(const btDbvtProxy& a, const btDbvtProxy& b) {
  const std::string name = "proxy " + std::to_string(a.m_uniqueId);
  if (a.m_uniqueId != b.m_uniqueId) return name + ": ids";
  if (!SameBits(a.m_aabbMin, b.m_aabbMin) || !SameBits(a.m_aabbMax, b.m_aabbMax))
    return name + ": bounds";
  if (a.stage != b.stage) return name + ": stage";
  if (a.leaf->data != &a || b.leaf->data != &b) return name + ": leaf's proxy";
  if (!SameVolume(a.leaf->volume, b.leaf->volume)) return name + ": leaf bounds";
  return "";
}

std::string PairsDiff(btOverlappingPairCache& a, btOverlappingPairCache& b) {
  const btBroadphasePairArray& pa = a.getOverlappingPairArray();
  const btBroadphasePairArray& pb = b.getOverlappingPairArray();
  if (pa.size() != pb.size()) return "pair count";
  for (int i = 0; i < pa.size(); ++i)
    if (Id(pa[i].m_pProxy0) != Id(pb[i].m_pProxy0) || Id(pa[i].m_pProxy1) != Id(pb[i].m_pProxy1))
      return "pair " + std::to_string(i);
  return "";
}

std::string CountersDiff(const btDbvtBroadphase& a, const btDbvtBroadphase& b) {
  std::ostringstream out;
  if (a.m_newpairs != b.m_newpairs) out << "new pairs ";
  if (a.m_updates_call != b.m_updates_call) out << "update calls ";
  if (a.m_updates_done != b.m_updates_done) out << "updates done ";
  if (std::bit_cast<std::uint32_t>(a.m_updates_ratio) !=
      std::bit_cast<std::uint32_t>(b.m_updates_ratio))
    out << "update ratio ";
  if (a.m_needcleanup != b.m_needcleanup) out << "cleanup flag ";
  if (a.m_stageCurrent != b.m_stageCurrent) out << "current stage ";
  if (a.m_fixedleft != b.m_fixedleft || a.m_pid != b.m_pid || a.m_cid != b.m_cid ||
      a.m_gid != b.m_gid)
    out << "parse ids ";
  return out.str();
}

// Bullet's tree rotations compare node addresses, so each broadphase takes its memory from an
// arena of its own that only counts upwards: the same calls then give both the same address
// order, whatever the heap would have done.
class Arenas {
 public:
  Arenas() {
    live_ = this;
    btAlignedAllocSetCustomAligned(Alloc, Free);
  }
  ~Arenas() {
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    live_ = nullptr;
  }
  Arenas(const Arenas&) = delete;
  Arenas& operator=(const Arenas&) = delete;

  void Use(int twin) { current_ = twin; }

 private:
  static constexpr std::size_t kBytes = std::size_t{16} << 20;

  struct Arena {
    std::unique_ptr<std::byte[]> memory = std::make_unique_for_overwrite<std::byte[]>(kBytes);
    std::size_t used = 0;
  };

  static void* Alloc(std::size_t size, int alignment) {
    Arena& arena = live_->arenas_[static_cast<std::size_t>(live_->current_)];
    const auto base = reinterpret_cast<std::uintptr_t>(arena.memory.get());
    const auto align = static_cast<std::uintptr_t>(alignment);
    const std::size_t at = (base + arena.used + align - 1) / align * align - base;
    if (at + size > kBytes) {
      std::fprintf(stderr, "DbvtBroadphaseTest: arena of %zu bytes is full\n", kBytes);
      std::abort();
    }
    arena.used = at + size;
    return arena.memory.get() + at;
  }
  static void Free(void*) {}

  static inline Arenas* live_ = nullptr;
  std::array<Arena, 2> arenas_;
  int current_ = 0;
};

// Writes down every pair the cache is asked to add, found or new, in the order asked, and
// answers as the cache does on its own.
class PairLog : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    asked.emplace_back(p0->m_uniqueId, p1->m_uniqueId);
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }

  mutable std::vector<std::pair<int, int>> asked;
};

// Which of Bullet's bounds update branches the calls took.
struct Coverage {
  int fixedToDynamic = 0;
  int inside = 0;  // within the fattened leaf: nothing to do
  int moved = 0;   // past the leaf, still overlapping it
  int teleported = 0;
};

struct Box {
  btVector3 center;
  btVector3 half;
};

class Twins {
 public:
  explicit Twins(const TwinCase& c) : rng_(c.seed), nans_(c.nans) {
    arenas_.Use(0);
    stock_ = std::make_unique<btDbvtBroadphase>();
    arenas_.Use(1);
    ours_ = std::make_unique<DbvtBroadphase>();
    stock_->getOverlappingPairCache()->setOverlapFilterCallback(&stockLog_);
    ours_->getOverlappingPairCache()->setOverlapFilterCallback(&ourLog_);
    Both([&](btDbvtBroadphase& bp, std::vector<btDbvtProxy*>&) {
      bp.setVelocityPrediction(c.prediction);
      bp.m_deferedcollide = c.deferred;
    });
  }

  std::string Diff() {
    std::string diff = stockLog_.asked == ourLog_.asked ? "" : "pairs asked for";
    stockLog_.asked.clear();
    ourLog_.asked.clear();
    if (diff.empty()) diff = CountersDiff(*stock_, *ours_);
    if (diff.empty()) diff = PairsDiff(*stock_->m_paircache, *ours_->m_paircache);
    for (int s = 0; s < 2 && diff.empty(); ++s)
      diff = SetDiff(stock_->m_sets[s], ours_->m_sets[s], "set " + std::to_string(s));
    for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT && diff.empty(); ++s)
      diff = StageDiff(stock_->m_stageRoots[s], ours_->m_stageRoots[s], s);
    for (std::size_t i = 0; i < stockProxies_.size() && diff.empty(); ++i)
      diff = ProxyDiff(*stockProxies_[i], *ourProxies_[i]);
    return diff;
  }

  void Create(const Box& box) {
    const int group = Pick(0, 3) == 0 ? 2 : 1;
    const int mask = Pick(0, 3) == 0 ? 1 : -1;
    const btVector3 min = box.center - box.half;
    const btVector3 max = box.center + box.half;
    Both([&](btDbvtBroadphase& bp, std::vector<btDbvtProxy*>& proxies) {
      proxies.push_back(
          static_cast<btDbvtProxy*>(bp.createProxy(min, max, 0, nullptr, group, mask, nullptr)));
    });
    boxes_.push_back(box);
  }

  void Move(std::size_t i, const Box& box) {
    boxes_[i] = box;
    const btVector3 min = box.center - box.half;
    const btVector3 max = box.center + box.half;
    Record(*stockProxies_[i], btDbvtVolume::FromMM(min, max));
    Both([&](btDbvtBroadphase& bp, std::vector<btDbvtProxy*>& proxies) {
      bp.setAabb(proxies[i], min, max, nullptr);
    });
  }

  void Destroy(std::size_t i) {
    Both([&](btDbvtBroadphase& bp, std::vector<btDbvtProxy*>& proxies) {
      bp.destroyProxy(proxies[i], nullptr);
      proxies.erase(proxies.begin() + static_cast<std::ptrdiff_t>(i));
    });
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  void Calculate() {
    Both([](btDbvtBroadphase& bp, std::vector<btDbvtProxy*>&) {
      bp.calculateOverlappingPairs(nullptr);
    });
  }

  // One random call, written out for a failure message.
  std::string Step() {
    const int op = Pick(0, 99);
    if (op < 8 || boxes_.empty()) {
      Create(RandomBox());
      return "create";
    }
    const std::size_t i = static_cast<size_t>(Pick(0, static_cast<int>(boxes_.size()) - 1));
    if (op < 12) {
      Destroy(i);
      return "destroy " + std::to_string(i);
    }
    if (op < 22) {
      Calculate();
      return "calculate";
    }
    Box box = boxes_[i];
    if (op < 50) {
      box.center += Jitter(0.01f);
    } else if (op < 75) {
      box.center += Jitter(0.4f);
    } else if (op < 85) {
      box.half = box.half * Real(0.8f, 1.25f);
    } else if (op < 95) {
      box = RandomBox();
    } else if (nans_) {
      box.center[Pick(0, 2)] = std::numeric_limits<btScalar>::quiet_NaN();
    }
    Move(i, box);
    return "move " + std::to_string(i);
  }

  Box RandomBox() {
    return {btVector3(Real(0, 20), Real(0, 6), Real(0, 20)),
            btVector3(Real(0.2f, 1.5f), Real(0.2f, 1.5f), Real(0.2f, 1.5f))};
  }

  // One box over all others, moved between two corners of the field.
  void SweepAll() {
    if (boxes_.empty()) return;
    Move(0, {btVector3(Real(0, 1), 3, 10), btVector3(500, 500, 500)});
  }

  const Coverage& coverage() const { return coverage_; }
  const btDbvtBroadphase& stock() const { return *stock_; }

 private:
  // The same call on each broadphase, through Bullet's interface, each from its own arena.
  template <typename Call>
  void Both(Call call) {
    arenas_.Use(0);
    call(*stock_, stockProxies_);
    arenas_.Use(1);
    call(*ours_, ourProxies_);
  }

  void Record(const btDbvtProxy& proxy, const btDbvtVolume& aabb) {
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT)
      ++coverage_.fixedToDynamic;
    else if (!Intersect(proxy.leaf->volume, aabb))
      ++coverage_.teleported;
    else if (proxy.leaf->volume.Contain(aabb))
      ++coverage_.inside;
    else
      ++coverage_.moved;
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  btScalar Real(btScalar lo, btScalar hi) {
    return std::uniform_real_distribution<btScalar>(lo, hi)(rng_);
  }
  btVector3 Jitter(btScalar size) {
    return btVector3(Real(-size, size), Real(-size, size), Real(-size, size));
  }

  Arenas arenas_;  // first made, last gone: both broadphases live in it
  std::mt19937 rng_;
  bool nans_;
  PairLog stockLog_;
  PairLog ourLog_;
  std::unique_ptr<btDbvtBroadphase> stock_;
  std::unique_ptr<DbvtBroadphase> ours_;
  std::vector<btDbvtProxy*> stockProxies_;
  std::vector<btDbvtProxy*> ourProxies_;
  std::vector<Box> boxes_;
  Coverage coverage_;
};

class DbvtBroadphaseTwinTest : public ::testing::TestWithParam<TwinCase> {};

TEST_P(DbvtBroadphaseTwinTest, EveryCallLeavesTheSameStateAsBullets) {
  const TwinCase& c = GetParam();
  Twins twins(c);
  for (int i = 0; i < c.proxies; ++i) {
    Box box = twins.RandomBox();
    if (c.line) box = {btVector3(static_cast<btScalar>(i), 1, 0), btVector3(0.6f, 0.5f, 0.5f)};
    twins.Create(box);
    ASSERT_EQ(twins.Diff(), "") << "after creating proxy " << i;
    if (c.line) {
      // A sweep over a tree one leaf deeper each time: the walk stack's growth, one slot early
      // or late, shows up in one of them.
      twins.SweepAll();
      ASSERT_EQ(twins.Diff(), "") << "after the sweep over " << i + 1 << " proxies";
    }
  }
  twins.SweepAll();
  ASSERT_EQ(twins.Diff(), "") << "after the first sweep";
  for (int step = 0; step < c.steps; ++step) {
    const std::string call = twins.Step();
    ASSERT_EQ(twins.Diff(), "") << "after step " << step << " (" << call << ")";
    if (step % 97 == 0) twins.SweepAll();
    ASSERT_EQ(twins.Diff(), "") << "after the sweep at step " << step;
  }
  const Coverage& seen = twins.coverage();
  EXPECT_GT(seen.fixedToDynamic, 0);
  EXPECT_GT(seen.inside, 0);
  EXPECT_GT(seen.moved, 0);
  EXPECT_GT(seen.teleported, 0);
  if (c.line) {
    EXPECT_GT(twins.stock().m_sets[0].m_stkStack.capacity(), btDbvt::DOUBLE_STACKSIZE)
        << "the walk stack never grew";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DbvtBroadphaseTwinTest,
    ::testing::Values(TwinCase{"FewProxies", 1, 0, false, 6, 3000, false, false},
                      TwinCase{"ManyProxies", 2, 0, false, 300, 4000, false, false},
                      TwinCase{"PredictedVelocity", 3, 0.5f, false, 120, 4000, false, false},
                      TwinCase{"DeferredCollide", 4, 0.25f, true, 120, 3000, false, false},
                      TwinCase{"DeepTrees", 5, 0, false, 600, 1500, true, false},
                      TwinCase{"NanBounds", 6, 0, false, 120, 3000, false, true}),
    [](const ::testing::TestParamInfo<TwinCase>& info) { return std::string(info.param.name); });

}  // namespace

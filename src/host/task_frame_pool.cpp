#include <new>
#include <vector>

#include "host/task.h"

namespace host {
namespace {

constexpr std::size_t kStep = 64;                 // size classes of 64 bytes
constexpr std::size_t kLargestPooled = 64 * 32;  // larger frames go to the heap directly
constexpr std::size_t kKeptPerClass = 256;        // beyond this, frees go back to the heap

// Set once this thread's pool is gone (frames freed while the thread ends go to the heap).
thread_local bool poolGone = false;

struct Pool {
    std::vector<void*> free[kLargestPooled / kStep];
    ~Pool() {
        poolGone = true;
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};

Pool& pool() {
    thread_local Pool p;
    return p;
}

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* TaskFramePool::allocate(std::size_t size) {
    if (size == 0 || size > kLargestPooled || poolGone) return ::operator new(size);
    auto& list = pool().free[classOf(size)];
    if (list.empty()) return ::operator new((classOf(size) + 1) * kStep);
    void* p = list.back();
    list.pop_back();
    return p;
}

void TaskFramePool::release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargestPooled || poolGone) return ::operator delete(frame);
    auto& list = pool().free[classOf(size)];
    if (list.size() >= kKeptPerClass) return ::operator delete(frame);
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

std::size_t TaskFramePool::pooledFrames() {
    std::size_t n = 0;
    if (poolGone) return 0;
    for (auto& list : pool().free) n += list.size();
    return n;
}

}  // namespace host

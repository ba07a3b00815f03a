// Stepped tasks: C++20 coroutines run cooperatively by the frame loop.
//
//   host::Task Grill::cook() {
//       co_await host::seconds(3.0f);   // scaled game time: stands still at time scale 0
//       ...
//       co_await host::nextFrame();
//   }
//   startTask(cook(), "cook");           // the first step runs here, inside this call
//
// A task resumes after the per-frame steps of the frame in which its wait ends, before the
// late per-frame steps. It ends with its object (destroyed or deactivated) or with the scene;
// disabling its behaviour does not stop it. An exception thrown inside ends the task with an
// error in the log naming the object, the behaviour and the task.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace host {

struct NextFrame {};
struct WaitSeconds {
    double seconds;
};

inline NextFrame nextFrame() { return {}; }
inline WaitSeconds seconds(double s) { return {s}; }

// Coroutine frames of ended tasks, kept for the next task of the same size class: tasks started
// every frame (a level's end check, the side-request sources) then allocate nothing once warm.
// One pool per thread; a frame goes back to the pool of the thread that frees it.
class TaskFramePool {
public:
    static void* allocate(std::size_t size);
    static void release(void* frame, std::size_t size) noexcept;
    static std::size_t pooledFrames();  // frames waiting for reuse on this thread (for tests)
};

// What a suspended task waits for; read by the scheduler.
struct TaskWait {
    enum class Kind { None, Frame, Seconds } kind = Kind::None;
    double seconds = 0;
};

class Task {
public:
    struct promise_type {
        TaskWait wait;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return TaskFramePool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { TaskFramePool::release(frame, size); }

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame) {
            wait = {TaskWait::Kind::Frame, 0};
            return {};
        }
        Suspend await_transform(WaitSeconds w) {
            wait = {TaskWait::Kind::Seconds, w.seconds};
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace host

/*
 * Places named systems into stages and runs them. place() puts each registration into the earliest
 * stage after its dependencies' stages that holds no conflicting member. build() moves the systems
 * and stages into a Dispatcher that owns its own oneTBB arena. dispatch() runs the stages in
 * order, with the members of one stage side by side. The detail helpers phrase the fatal stops for
 * a system whose type the world lacks or holds as the other kind.
 */
#include "platform/ecs/dispatcher.hpp"

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/fatal.hpp"

// oneTBB's library is not built for the race checker, so it cannot see that handing a task to
// a worker and waiting for it order the two threads. Under the checker we state those two
// hand-offs ourselves; the systems of one stage get no ordering from this, so a race between
// them is still reported.
#if defined(__SANITIZE_THREAD__)
#define HM_RACE_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Clang reports the race checker through __has_feature, while GCC defines __SANITIZE_THREAD__.
#define HM_RACE_CHECKER 1
#endif
#endif
#ifdef HM_RACE_CHECKER
#include <sanitizer/tsan_interface.h>
#endif

namespace platform::ecs {

namespace detail {

void missing_for_system(std::string_view system, std::string_view type) {
    fatal("system \"" + std::string(system) + "\" needs " + std::string(type) +
          ", which the world does not hold");
}

// want_storage is the kind the system asked for; the world holds the other kind, so the message
// names both.
void wrong_kind(std::string_view system, std::string_view type, bool want_storage) {
    fatal("system \"" + std::string(system) + "\" uses " + std::string(type) + " as a " +
          (want_storage ? "component" : "resource") + ", but the world holds it as a " +
          (want_storage ? "resource" : "component"));
}

}  // namespace detail

namespace {

#ifdef HM_RACE_CHECKER
// The calling thread releases stage_start before queuing tasks, and each task acquires it. The
// pair on stage_end is reversed, which orders each task's work before the caller continues.
void handed_over(void* point) { __tsan_release(point); }
void taken_over(void* point) { __tsan_acquire(point); }
#else
void handed_over(void*) {}
void taken_over(void*) {}
#endif

bool intersects(const std::vector<TypeId>& a, const std::vector<TypeId>& b) {
    for (TypeId x : a) {
        if (std::find(b.begin(), b.end(), x) != b.end()) return true;
    }
    return false;
}

// Reads alone never conflict: two systems that only read a type may share a stage, but once one of
// them writes it they may not.
bool conflict(const detail::SystemEntry& a, const detail::SystemEntry& b) {
    return intersects(a.writes, b.reads) || intersects(a.writes, b.writes) ||
           intersects(b.writes, a.reads);
}

std::vector<std::vector<std::string>> names_of(
    const std::vector<detail::SystemEntry>& systems,
    const std::vector<std::vector<std::size_t>>& stages) {
    std::vector<std::vector<std::string>> out;
    out.reserve(stages.size());
    for (const auto& stage : stages) {
        auto& names = out.emplace_back();
        for (std::size_t i : stage) names.push_back(systems[i].name);
    }
    return out;
}

}  // namespace

unsigned default_workers() {
    // An explicit count overrides the processor count. An empty value, "0" or "4x" is a fatal
    // stop, so the count never falls back unnoticed.
    if (const char* text = std::getenv("HARROWMEREFEN_WORKERS")) {
        const std::string_view value(text);
        unsigned n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || end != value.data() + value.size() || n == 0) {
            fatal("HARROWMEREFEN_WORKERS must be a whole number from 1 up, not " +
                  debug::quote(value));
        }
        return n;
    }
    // Clamped to at least one worker.
    return static_cast<unsigned>(std::max(1, tbb::this_task_arena::max_concurrency()));
}

DispatcherBuilder::DispatcherBuilder() = default;
DispatcherBuilder::~DispatcherBuilder() = default;
DispatcherBuilder::DispatcherBuilder(DispatcherBuilder&&) noexcept = default;
DispatcherBuilder& DispatcherBuilder::operator=(DispatcherBuilder&&) noexcept = default;

void DispatcherBuilder::place(detail::SystemEntry entry,
                              std::initializer_list<std::string_view> dependencies) {
    // systems_.size() means "not found", because no system has that index.
    auto index_of = [&](std::string_view name) -> std::size_t {
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            if (systems_[i].name == name) return i;
        }
        return systems_.size();
    };
    if (index_of(entry.name) != systems_.size()) {
        fatal("a system named \"" + entry.name + "\" is already registered");
    }
    // first is the stage just after the latest dependency: dependencies in stages 0 and 2 give 3,
    // and no dependencies give 0.
    std::size_t first = 0;
    for (std::string_view dependency : dependencies) {
        const std::size_t d = index_of(dependency);
        if (d == systems_.size()) {
            fatal("system \"" + entry.name + "\" depends on \"" + std::string(dependency) +
                  "\", which is not registered before it");
        }
        first = std::max(first, stage_of_[d] + 1);
    }
    std::size_t stage = first;
    // A conflicting stage is skipped, not a barrier. With stage 0 = {A writes X} and stage 1 = {B
    // reads Y}, a new C that reads X with no dependencies skips stage 0 and lands in 1.
    for (; stage < stages_.size(); ++stage) {
        const auto& members = stages_[stage];
        if (std::none_of(members.begin(), members.end(),
                         [&](std::size_t m) { return conflict(entry, systems_[m]); })) {
            break;
        }
    }
    if (stage == stages_.size()) stages_.emplace_back();
    // systems_.size() before the push_back is the new entry's index. The entry is moved last
    // because conflict() read it above.
    stages_[stage].push_back(systems_.size());
    stage_of_.push_back(stage);
    systems_.push_back(std::move(entry));
}

std::vector<std::vector<std::string>> DispatcherBuilder::stage_names() const {
    return names_of(systems_, stages_);
}

Dispatcher DispatcherBuilder::build() { return build(default_workers()); }

Dispatcher DispatcherBuilder::build(unsigned workers) {
    // A count of 0 is raised to 1.
    Dispatcher out(std::move(systems_), std::move(stages_), std::max(1u, workers));
    // The clears leave the builder empty after the moves. stage_of_ has to go too, or its indices
    // would outlive the systems they describe.
    systems_.clear();
    stages_.clear();
    stage_of_.clear();
    return out;
}

struct Dispatcher::Pool {
    explicit Pool(unsigned n) : workers(n), arena(static_cast<int>(n)) {}
    unsigned workers;
    tbb::task_arena arena;
    char stage_start = 0;  // hand-off points for the race checker only
    char stage_end = 0;    // the calling thread fills the slot reserved for it
};

Dispatcher::Dispatcher(std::vector<detail::SystemEntry> systems,
                       std::vector<std::vector<std::size_t>> stages, unsigned workers)
    : systems_(std::move(systems)),
      stages_(std::move(stages)),
      pool_(std::make_unique<Pool>(workers)) {}

Dispatcher::~Dispatcher() = default;
Dispatcher::Dispatcher(Dispatcher&&) noexcept = default;
Dispatcher& Dispatcher::operator=(Dispatcher&&) noexcept = default;

std::vector<std::vector<std::string>> Dispatcher::stage_names() const {
    return names_of(systems_, stages_);
}

unsigned Dispatcher::workers() const { return pool_->workers; }

void Dispatcher::dispatch(World& world) {
    auto run = [&](std::size_t i) { systems_[i].runner->run(world, systems_[i].name); };
    // settled() counts entities as of the last maintenance, so ones created since then do not
    // count. With parallel_from_ at 100 and 99 settled, every stage runs here in turn.
    if (pool_->workers == 1 ||
        (parallel_from_ != 0 && world.entities().settled().count() < parallel_from_)) {
        for (const auto& stage : stages_) {
            for (std::size_t i : stage) run(i);
        }
        return;
    }
    pool_->arena.execute([&] {
        for (const auto& stage : stages_) {
            // A one-system stage runs directly, with no task group.
            if (stage.size() == 1) {
                run(stage.front());
                continue;
            }
            // The others go to the pool; this thread runs the first and then helps.
            Pool& pool = *pool_;
            tbb::task_group group;
            handed_over(&pool.stage_start);
            for (std::size_t k = 1; k < stage.size(); ++k) {
                // Each task copies its own system index, while run and pool are captured by
                // reference. Those references stay valid because group.wait() returns before this
                // frame moves on.
                group.run([&run, &pool, i = stage[k]] {
                    taken_over(&pool.stage_start);
                    run(i);
                    handed_over(&pool.stage_end);
                });
            }
            run(stage.front());
            // wait() blocks until every task of the stage is done, so stages never overlap. While
            // it waits, the calling thread may run queued tasks itself.
            group.wait();
            taken_over(&pool.stage_end);
        }
    });
}

}  // namespace platform::ecs

#pragma once
// The scheduler: named systems with declared dependencies, placed into stages that run in
// order, the systems of one stage side by side on the dispatcher's own worker pool.
//
// Placement, in registration order: a system goes into the earliest stage that lies after
// every stage holding one of its dependencies and that holds no system it conflicts with; when
// none fits, a new stage is appended. Two systems conflict when one writes a type that the
// other reads or writes (types from the systems' Reads and Writes, see system.hpp).
//
//   DispatcherBuilder builder;
//   builder.add(MovementSystem{}, "movement", {"confirm_velocity"});
//   Dispatcher dispatcher = builder.build();
//   dispatcher.dispatch(world);
//
// A name registered twice or a dependency on a name not yet registered is a fatal stop.
// The pool has one worker per logical processor, or HARROWMEREFEN_WORKERS of them; the thread
// that calls dispatch() takes one share of the work.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ecs/system.hpp"
#include "platform/ecs/type_info.hpp"
#include "platform/ecs/world.hpp"

namespace platform::ecs {

namespace detail {

struct Runner {
    virtual ~Runner() = default;
    virtual void run(World& world, std::string_view name) = 0;
};

template <class S>
struct SystemRunner final : Runner {
    explicit SystemRunner(S s) : system(std::move(s)) {}
    void run(World& world, std::string_view name) override {
        DataOf<S> data(world, name);
        system.run(data);
    }
    S system;
};

struct SystemEntry {
    std::string name;
    std::vector<TypeId> reads;
    std::vector<TypeId> writes;
    std::unique_ptr<Runner> runner;
};

}  // namespace detail

class Dispatcher;

class DispatcherBuilder {
public:
    DispatcherBuilder();
    ~DispatcherBuilder();
    DispatcherBuilder(DispatcherBuilder&&) noexcept;
    DispatcherBuilder& operator=(DispatcherBuilder&&) noexcept;

    // Registers a system under a name, after the systems named in dependencies.
    template <class S>
    DispatcherBuilder& add(S system, std::string_view name,
                           std::initializer_list<std::string_view> dependencies) {
        detail::SystemEntry entry{std::string(name), detail::type_ids<ReadsOf<S>>::get(),
                                  detail::type_ids<WritesOf<S>>::get(),
                                  std::make_unique<detail::SystemRunner<S>>(std::move(system))};
        place(std::move(entry), dependencies);
        return *this;
    }

    // The system names of each stage, in the order they were placed.
    std::vector<std::vector<std::string>> stage_names() const;

    // The pool size from HARROWMEREFEN_WORKERS, else one per logical processor.
    Dispatcher build();
    Dispatcher build(unsigned workers);

private:
    void place(detail::SystemEntry entry, std::initializer_list<std::string_view> dependencies);

    std::vector<detail::SystemEntry> systems_;
    std::vector<std::size_t> stage_of_;
    std::vector<std::vector<std::size_t>> stages_;  // indices into systems_
};

class Dispatcher {
public:
    ~Dispatcher();
    Dispatcher(Dispatcher&&) noexcept;
    Dispatcher& operator=(Dispatcher&&) noexcept;

    // Runs every system once, stage after stage; returns when all have run.
    void dispatch(World& world);

    std::vector<std::vector<std::string>> stage_names() const;
    unsigned workers() const;

    // Stages hand systems to the pool only while the world holds at least this many live
    // entities (as of its last maintenance); in a smaller world every system runs on the
    // calling thread, in stage order, with no hand-offs. 0 (the default): always.
    void set_parallel_from(std::size_t live_entities) { parallel_from_ = live_entities; }
    std::size_t parallel_from() const { return parallel_from_; }

private:
    friend class DispatcherBuilder;
    struct Pool;
    Dispatcher(std::vector<detail::SystemEntry> systems,
               std::vector<std::vector<std::size_t>> stages, unsigned workers);

    std::vector<detail::SystemEntry> systems_;
    std::vector<std::vector<std::size_t>> stages_;
    std::unique_ptr<Pool> pool_;
    std::size_t parallel_from_ = 0;
};

// HARROWMEREFEN_WORKERS when set (a whole number from 1 up; anything else is a fatal stop),
// else the number of logical processors.
unsigned default_workers();

}  // namespace platform::ecs

#pragma once
// A general error object: holds any error with message() and debug_form() and offers both,
// for operations that can fail with errors of several types.
//
//   tl::expected<Menu, AnyError> Menu::create(...) {
//       ... return tl::unexpected(AnyError(LoadError::ScreenRon{...}));
//       ... return tl::unexpected(AnyError(framework_error));
//   }

#include <concepts>
#include <memory>
#include <string>
#include <utility>

namespace platform {

template <class E>
concept ErrorLike = requires(const E& e) {
    { e.message() } -> std::convertible_to<std::string>;
    { e.debug_form() } -> std::convertible_to<std::string>;
};

class AnyError {
public:
    template <ErrorLike E>
    requires(!std::same_as<std::decay_t<E>, AnyError>) AnyError(E error)
        : held_(std::make_shared<Holder<E>>(std::move(error))) {}

    std::string message() const { return held_->message(); }
    std::string debug_form() const { return held_->debug_form(); }

    // The held error if it is an E.
    template <class E>
    const E* get_if() const {
        const auto* holder = dynamic_cast<const Holder<E>*>(held_.get());
        return holder ? &holder->error : nullptr;
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual std::string message() const = 0;
        virtual std::string debug_form() const = 0;
    };
    template <class E>
    struct Holder final : Base {
        explicit Holder(E e) : error(std::move(e)) {}
        std::string message() const override { return error.message(); }
        std::string debug_form() const override { return error.debug_form(); }
        E error;
    };
    std::shared_ptr<const Base> held_;
};

}  // namespace platform

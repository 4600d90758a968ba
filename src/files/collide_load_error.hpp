#pragma once
// The error of the collision-point loader, variants in order: CollideHit, Framework,
// PathLoadNotImplemented, Store.
//
// It is a template over the collide.hit reader's error so that it needs no header of that
// reader; files/collide.hpp, which defines `CollideError` (with message() and debug_form()),
// names it with
//   using CollideLoadError = BasicCollideLoadError<CollideError>;
// and declares the loader through files/error_fwd.hpp alone: a store request for the
// collision boxes includes this header (and platform/store/store.hpp) too.

#include "files/error.hpp"

namespace files {

namespace detail {
template <class CollideError>
struct CollideLoadErrorVariants {
    using CollideHit = platform::tagged::Wrapped<"CollideHit", CollideError>;
    using Framework = platform::tagged::Wrapped<"Framework", platform::framework::FrameworkError>;
    using PathLoadNotImplemented =
        platform::tagged::Unit<"PathLoadNotImplemented", "Path not implemented">;
    using Store = platform::tagged::Wrapped<"Store", MetadataGetError>;
};
}  // namespace detail

template <class CollideError>
class BasicCollideLoadError
    : public detail::CollideLoadErrorVariants<CollideError>,
      public platform::Tagged<
          std::size_t, typename detail::CollideLoadErrorVariants<CollideError>::CollideHit,
          typename detail::CollideLoadErrorVariants<CollideError>::Framework,
          typename detail::CollideLoadErrorVariants<CollideError>::PathLoadNotImplemented,
          typename detail::CollideLoadErrorVariants<CollideError>::Store> {
    using Base = platform::Tagged<
        std::size_t, typename detail::CollideLoadErrorVariants<CollideError>::CollideHit,
        typename detail::CollideLoadErrorVariants<CollideError>::Framework,
        typename detail::CollideLoadErrorVariants<CollideError>::PathLoadNotImplemented,
        typename detail::CollideLoadErrorVariants<CollideError>::Store>;

public:
    using Base::Base;
};

}  // namespace files

// What the renderer does with OpenGL's errors: the policy over a scripted error source, then
// a real error under a real context, in both modes.
#include "platform/framework/graphics/gl_errors.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "platform/framework/context.hpp"
#include "platform/framework/graphics/graphics.hpp"
#include "platform/framework/window.hpp"

namespace fw = platform::framework;
namespace gfx = platform::framework::graphics;

namespace {

// The search resumes one past each match, so overlapping matches are counted too.
std::size_t count(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// Sets or unsets the strict switch for its lifetime.
class StrictSwitch {
public:
    explicit StrictSwitch(bool on) {
        // The earlier value is kept so the destructor can restore it: a variable unset before is
        // unset again after.
        if (const char* v = std::getenv(gfx::kStrictGlVariable)) saved_ = v;
        if (on) {
            ::setenv(gfx::kStrictGlVariable, "1", 1);
        } else {
            ::unsetenv(gfx::kStrictGlVariable);
        }
    }
    ~StrictSwitch() {
        if (saved_) {
            ::setenv(gfx::kStrictGlVariable, saved_->c_str(), 1);
        } else {
            ::unsetenv(gfx::kStrictGlVariable);
        }
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace

TEST(GlErrors, HarmlessKindsAreReportedOnceAndFrameStoppingKindsFail) {
    struct Case {
        bool strict;
        std::deque<std::uint32_t> errors;
        bool fails;
        std::string failure;  // in the error's message
    };
    // In lenient mode 0x500 and 0x502 are logged and the frame goes on, while 0x505, 0x506 and
    // 0x507 fail it, named in the error even when a harmless error came first. Strict mode fails
    // on the first error of any kind and prints nothing.
    const std::vector<Case> cases = {
        {false, {}, false, ""},
        {false, {0x0500}, false, ""},
        {false, {0x0502, 0x0501}, false, ""},
        {false, {0x0500, 0x0505}, true, "0x505 (GL_OUT_OF_MEMORY)"},
        {false, {0x0506}, true, "0x506 (GL_INVALID_FRAMEBUFFER_OPERATION)"},
        {false, {0x0507}, true, "0x507 (GL_CONTEXT_LOST)"},
        {true, {0x0500}, true, "0x500 (GL_INVALID_ENUM)"},
        {true, {0x0502, 0x0505}, true, "0x502 (GL_INVALID_OPERATION)"},
        {true, {}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strict " << c.strict << ", " << c.errors.size());
        gfx::GlErrors policy(c.strict);
        std::deque<std::uint32_t> pending = c.errors;
        // Gives the scripted errors in order, then 0, the no-error value that ends take's
        // draining.
        const auto next = [&]() -> std::uint32_t {
            if (pending.empty()) return 0;
            const auto e = pending.front();
            pending.pop_front();
            return e;
        };
        testing::internal::CaptureStderr();
        // take drains every pending error even after one that fails, which the empty queue checked
        // below shows.
        const auto first = policy.take(next, "in this frame", stderr);
        pending = c.errors;  // the same errors again: reported no more
        const auto second = policy.take(next, "in this frame", stderr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(pending.empty());
        EXPECT_EQ(!first, c.fails);
        EXPECT_EQ(!second, c.fails);
        if (c.fails) {
            EXPECT_NE(first.error().message().find(c.failure), std::string::npos)
                << first.error().message();
        }
        std::size_t harmless = 0;
        // Log lines are expected for the harmless errors of one pass only, and none in strict
        // mode. For {0x502, 0x501} in lenient mode that is 2 lines.
        for (const auto e : c.errors) harmless += !c.strict && !gfx::GlErrors::stops_the_frame(e);
        EXPECT_EQ(count(err, "OpenGL error"), harmless) << err;
    }
}

// Opens a real window for each mode, so a display is needed. The switch is set before the context
// is made and lasts through its use.
TEST(GlErrors, ARealErrorEndsTheFrameOnlyInStrictMode) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        const StrictSwitch mode(strict);
        auto window = fw::Window::open(fw::Conf{});
        ASSERT_TRUE(window) << window.error().message();
        auto context = fw::Context::windowed(fw::Filesystem(), std::move(*window));
        ASSERT_TRUE(context) << context.error().message();
        auto& ctx = **context;

        testing::internal::CaptureStderr();
        glEnable(0x1234);  // no such capability: GL_INVALID_ENUM
        // present collects the errors since the last frame: in strict mode it fails, and in
        // lenient mode it logs and succeeds.
        const auto first = gfx::present(ctx);
        glEnable(0x1234);
        const auto second = gfx::present(ctx);
        // No GL call comes between the second present and this one, so it finds no error and
        // succeeds in both modes: a failure does not stick to the context.
        const auto clean = gfx::present(ctx);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(clean);
        if (strict) {
            ASSERT_FALSE(first);
            EXPECT_NE(first.error().message().find("0x500"), std::string::npos);
            EXPECT_FALSE(second);
            EXPECT_EQ(err, "");
        } else {
            EXPECT_TRUE(first) << first.error().message();
            EXPECT_TRUE(second) << second.error().message();
            // The same error in two frames is logged once; the second frame finds a kind that was
            // already reported.
            EXPECT_EQ(count(err, "OpenGL error 0x500 (GL_INVALID_ENUM) in this frame"), 1u) << err;
        }
    }
}

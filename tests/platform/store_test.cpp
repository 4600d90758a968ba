/*
 * Tests a store that keeps one shared value per value type and resource key. The first `get` runs
 * the given loader and caches its result, and later gets of the same type and key return the
 * cached object without calling any loader. A failed load comes back as a loader error and leaves
 * nothing cached. A loader may ask the store for other resources, but asking for the key it is
 * itself loading gets an `AlreadyRegistered` store error. `StoreTest` gives each test a headless
 * context, a store rooted at ".", and a count of loader calls.
 */
#include "platform/store/store.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.hpp"

using platform::framework::Context;
using platform::framework::Filesystem;
using platform::store::Loaded;
using platform::store::ResourceKey;
using platform::store::Store;
using platform::store::StoreError;
using platform::store::StoreGetError;

namespace {

// The error type the test loaders return; its `message` and `debug_form` show up inside
// `StoreGetError`, which wraps the debug form as `Loader(...)`.
struct Failure {
    std::string text;
    std::string message() const { return text; }
    std::string debug_form() const { return "Failure(\"" + text + "\")"; }
    friend bool operator==(const Failure&, const Failure&) = default;
};

struct Word {
    std::string text;
};
struct Sentence {
    std::string text;
};

using WordResult = tl::expected<Loaded<Word>, Failure>;

class StoreTest : public testing::Test {
protected:
    std::unique_ptr<Context> ctx = Context::headless(Filesystem());
    // `create` returns an expected; "." always exists, so `value()` is taken without a check.
    Store store = Store::create(".").value();
    int calls = 0;

    // Loads the key's own text as a word, counting the calls.
    auto counting() {
        // Each call makes a new lambda, so a cache hit cannot depend on being given the same
        // loader object.
        return [this](ResourceKey key, Store&, Context&) -> WordResult {
            ++calls;
            return Loaded<Word>{{key.text()}};
        };
    }
};

}  // namespace

TEST_F(StoreTest, OneSharedValuePerTypeAndKey) {
    const auto first = store.get<Word>("a", *ctx, counting());
    const auto again = store.get<Word>("a", *ctx, counting());
    const auto other = store.get<Word>("b", *ctx, counting());
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(first->get(), again->get());
    EXPECT_EQ((*first)->text, "a");
    EXPECT_EQ((*other)->text, "b");
    // Only "a" and "b" were loaded; the second get of "a" came from the cache.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(store.contains<Word>("a"));
    // Entries are told apart by value type and by key kind, so a `Sentence` or a path key with the
    // same text "a" is a separate entry.
    EXPECT_FALSE(store.contains<Sentence>("a"));
    EXPECT_FALSE(store.contains<Word>(ResourceKey::path("a")));
}

TEST_F(StoreTest, TheEntryBelongsToTheTypeNotTheLoader) {
    ASSERT_TRUE(store.get<Word>("a", *ctx, counting()));
    bool second_loader_ran = false;
    const auto second =
        store.get<Word>("a", *ctx, [&](ResourceKey, Store&, Context&) -> WordResult {
            second_loader_ran = true;
            return Loaded<Word>{{"other"}};
        });
    ASSERT_TRUE(second);
    // The cached "a" is still returned, not "other": the first loader to fill the entry decides
    // the value.
    EXPECT_EQ((*second)->text, "a");
    EXPECT_FALSE(second_loader_ran);
}

TEST_F(StoreTest, FailuresAreReturnedAndNotCached) {
    bool fail = true;
    auto loader = [&](ResourceKey, Store&, Context&) -> WordResult {
        ++calls;
        if (fail) return tl::unexpected(Failure{"broken"});
        return Loaded<Word>{{"fixed"}};
    };
    const auto failed = store.get<Word>("a", *ctx, loader);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().is_loader());
    EXPECT_EQ(*failed.error().loader_error(), Failure{"broken"});
    EXPECT_EQ(failed.error().message(), "broken");
    EXPECT_EQ(failed.error().debug_form(), "Loader(Failure(\"broken\"))");
    // Nothing is cached after the failure, so the next get runs the loader again; that is why
    // `calls` reaches 2.
    EXPECT_FALSE(store.contains<Word>("a"));

    fail = false;
    const auto loaded = store.get<Word>("a", *ctx, loader);
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)->text, "fixed");
    EXPECT_EQ(calls, 2);
}

TEST_F(StoreTest, LoadersMayRequestOtherResources) {
    auto sentence = [&](ResourceKey key, Store& inner,
                        Context& c) -> tl::expected<Loaded<Sentence>, Failure> {
        // The nested get goes through the `Store&` the loader receives, and it caches the word
        // under its own type.
        auto word = inner.get<Word>(key, c, counting());
        if (!word) return tl::unexpected(Failure{"no word"});
        return Loaded<Sentence>{{(*word)->text + "!"}};
    };
    const auto s = store.get<Sentence>("hi", *ctx, sentence);
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)->text, "hi!");
    EXPECT_TRUE(store.contains<Word>("hi"));
    ASSERT_TRUE(store.get<Word>("hi", *ctx, counting()));
    // One call in total: the sentence's loader loaded the word, and the later direct get found it
    // cached.
    EXPECT_EQ(calls, 1);
}

TEST_F(StoreTest, ALoaderAskingForItselfIsRefused) {
    std::function<WordResult(ResourceKey, Store&, Context&)> loop;
    std::optional<StoreGetError<Failure>> inner_error;
    loop = [&](ResourceKey key, Store& inner, Context& c) -> WordResult {
        // The inner get of the same key fails instead of recursing, so this loader runs only once
        // and the outer load still succeeds.
        auto again = inner.get<Word>(key, c, loop);
        if (!again) inner_error = again.error();
        return Loaded<Word>{{"outer"}};
    };
    const auto result = store.get<Word>("a", *ctx, loop);
    ASSERT_TRUE(result);
    ASSERT_TRUE(inner_error && inner_error->is_store());
    // The refusal names the logical key "a" that was already being loaded.
    EXPECT_EQ(*inner_error->store_error(), StoreError::already_registered(ResourceKey("a")));
    EXPECT_EQ(inner_error->debug_form(), R"(Store(AlreadyRegistered(Logical("a"))))");
    // The key is usable again once its load has ended.
    EXPECT_TRUE(store.contains<Word>("a"));
}

TEST(Store, CreationNeedsAnExistingRootFolder) {
    const test_support::TempDir dir;
    const auto here = Store::create(dir.path());
    ASSERT_TRUE(here);
    // The root is stored in canonical form, so compare it against the canonical temporary path.
    EXPECT_EQ(here->root(), std::filesystem::canonical(dir.path()));

    const auto missing = Store::create(dir.path() / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), StoreError::root_not_found((dir.path() / "missing").string()));
    EXPECT_EQ(missing.error().debug_form(),
              "RootNotFound(\"" + (dir.path() / "missing").string() + "\")");

    const auto file = dir.write("file", "x");
    // A path to a regular file is refused like a missing one.
    EXPECT_FALSE(Store::create(file));
}

TEST(Store, ResourceKeys) {
    // A plain string converts to a logical key; a path key with the same text is not equal to it.
    const ResourceKey logical = std::string("/menu.ron");
    EXPECT_TRUE(logical.is_logical());
    EXPECT_EQ(logical, ResourceKey::logical("/menu.ron"));
    EXPECT_NE(logical, ResourceKey::path("/menu.ron"));
    EXPECT_EQ(logical.debug_form(), R"(Logical("/menu.ron"))");
    EXPECT_EQ(ResourceKey::path("/tmp/a").debug_form(), R"(Path("/tmp/a"))");
}

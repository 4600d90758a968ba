/*
 * Gives tests the sample resource folder. The `sample_data` generator is run once per test suite
 * into a temporary folder. Each test then gets a fresh headless context whose filesystem is rooted
 * at that folder, and a fresh store rooted there, so cached resources never carry over from one
 * test to the next. The helpers fetch resources by logical name; on failure they record a
 * non-fatal failure with the error's debug form and return null. `read_tree` reads all files in
 * the folder into a map keyed by relative path.
 */
#pragma once
// The sample resource folder for tests: written by the generator into a temporary folder
// and opened as the program opens its resources.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "files/collide_load_error.hpp"
#include "files/error.hpp"
#include "objects.hpp"
#include "piv.hpp"
#include "platform/framework/context.hpp"
#include "platform/store/store.hpp"
#include "support/temp_dir.hpp"

namespace sample_folder {

inline bool generate(const std::filesystem::path& dir) {
    // Both paths are quoted for the shell, and success means only that the command's status is
    // zero.
    const std::string cmd = "\"" HM_BINARY_DIR "/sample_data\" --out \"" + dir.string() + "\"";
    return std::system(cmd.c_str()) == 0;
}

inline std::map<std::string, std::string> read_tree(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    // Walks all subfolders but reads only regular files, in binary so the bytes are kept exactly.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[std::filesystem::relative(e.path(), dir).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// One generated folder for the whole suite, opened as the program opens its resources.
class SampleFolder : public ::testing::Test {
protected:
    // A failed `ASSERT` here only leaves this function; `dir_` is already set, so
    // `TearDownTestSuite` still deletes it.
    static void SetUpTestSuite() {
        dir_ = new test_support::TempDir;
        ASSERT_TRUE(generate(dir_->path()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        platform::framework::Filesystem files;
        files.add_root(dir_->path());
        ctx_ = platform::framework::Context::headless(std::move(files));
        store_ =
            std::make_unique<platform::store::Store>(*platform::store::Store::create(dir_->path()));
    }

    template <class T>
    std::shared_ptr<const T> get(const std::string& name) {
        // No loader is passed, so the store's own choice of loader for `T` is used.
        auto got = store_->get<T>(platform::store::ResourceKey::logical(name), *ctx_);
        EXPECT_TRUE(got) << name << ": " << got.error().debug_form();
        return got ? *got : nullptr;
    }
    std::shared_ptr<const objects::TextureAtlas> atlas(const std::string& name) {
        // Atlases are read with the loader for DOS files, passed in explicitly.
        auto got =
            store_->get<objects::TextureAtlas>(platform::store::ResourceKey::logical(name), *ctx_,
                                               &objects::TextureAtlas::load_from_dos_files);
        EXPECT_TRUE(got) << name << ": " << got.error().debug_form();
        return got ? *got : nullptr;
    }
    std::shared_ptr<const piv::Piv> picture(const std::string& name) {
        auto got = store_->get<piv::Piv>(platform::store::ResourceKey::logical(name), *ctx_,
                                         &piv::Piv::load);
        EXPECT_TRUE(got) << name << ": " << got.error().debug_form();
        return got ? *got : nullptr;
    }

    // Shared by every test in the suite; it is set in `SetUpTestSuite` and cleared in
    // `TearDownTestSuite`.
    static inline test_support::TempDir* dir_ = nullptr;
    std::unique_ptr<platform::framework::Context> ctx_;
    std::unique_ptr<platform::store::Store> store_;
};

}  // namespace sample_folder

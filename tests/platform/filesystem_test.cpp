/*
 * Tests Filesystem, which resolves absolute slash paths against an ordered list of roots,
 * directories or zip archives, and returns the copy from the first root that has the file. A
 * missing file gives a not_found error naming the path. A refused path, a broken entry or a file
 * over the size cap gives a Filesystem-kind error instead of falling through to later roots. A
 * root that cannot be opened is skipped, with one warning on stderr. standard() builds the roots
 * from the XDG folders. The helpers write real archives with libzip so the tests can confirm each
 * entry's compression.
 */
#include "platform/framework/filesystem.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/framework/limits.hpp"
#include "support/temp_dir.hpp"
#include "support/zip.hpp"

using platform::framework::Filesystem;
using platform::framework::FrameworkError;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Turns a read result into its text, or into an "<error: ...>" string so that a failure shows its
// message in the EXPECT_EQ output instead of throwing on value().
std::string text_of(const tl::expected<std::vector<std::uint8_t>, FrameworkError>& r) {
    return r ? std::string(r->begin(), r->end()) : "<error: " + r.error().message() + ">";
}

// name is the path inside the archive and method the libzip compression method for that entry.
struct Entry {
    std::string name;
    std::string data;
    zip_int32_t method;
};

// Writes a zip archive with libzip's writing side; every entry with its own compression.
void write_zip(const fs::path& where, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* z = zip_open(where.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // ASSERT_* in a void helper returns only from the helper, so the calling test goes on after a
    // failure here.
    ASSERT_NE(z, nullptr) << err;
    for (const auto& e : entries) {
        // With freep 0, libzip neither copies nor frees the buffer, so entries must stay alive
        // until zip_close, when the data is read.
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << zip_strerror(z);
        // The 9 is the compression level passed with the method.
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(index), e.method, 9), 0)
            << zip_strerror(z);
    }
    // Nothing is written to disk until zip_close.
    ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
}

// Reopens the archive read-only and returns the compression method recorded for name, or nullopt
// if the archive or the entry is missing; zip_discard closes it without writing.
std::optional<zip_uint16_t> stored_method(const fs::path& archive, const std::string& name) {
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, nullptr);
    if (!z) return std::nullopt;
    zip_stat_t st;
    std::optional<zip_uint16_t> method;
    if (zip_stat(z, name.c_str(), 0, &st) == 0) method = st.comp_method;
    zip_discard(z);
    return method;
}

}  // namespace

TEST(Filesystem, TheFirstRootThatHasTheFileWins) {
    TempDir a, b;
    a.write("both.txt", "from a");
    b.write("both.txt", "from b");
    b.write("sub/only_b.txt", "b only");
    Filesystem fsys;
    // The missing folder stays in roots() and counts towards the three.
    fsys.add_root(a.path() / "does-not-exist");  // kept, finds nothing
    fsys.add_root(a.path());
    fsys.add_root(b.path());
    ASSERT_EQ(fsys.roots().size(), 3u);

    // Both roots have both.txt, and a was added first.
    EXPECT_EQ(text_of(fsys.read("/both.txt")), "from a");
    EXPECT_EQ(text_of(fsys.read("/sub/only_b.txt")), "b only");
    // Empty segments and "." are normalised away, unlike "..", which is refused.
    EXPECT_EQ(text_of(fsys.read("/sub//./only_b.txt")), "b only");
    EXPECT_EQ(fsys.read_text("/both.txt").value_or("<error>"), "from a");
    EXPECT_TRUE(fsys.exists("/sub/only_b.txt"));
    // exists() is true only for files.
    EXPECT_FALSE(fsys.exists("/sub"));  // a folder is no file
    EXPECT_FALSE(fsys.exists("/nope.txt"));
}

TEST(Filesystem, AMissingFileIsNotFoundAndTheErrorNamesThePath) {
    TempDir a;
    a.write("sub/x.txt", "x");
    Filesystem fsys;
    fsys.add_root(a.path());
    // A folder and the root itself are not found either, and the error keeps the path exactly as
    // given.
    for (const char* path : {"/gravelorn/missing.cel", "/sub", "/"}) {
        SCOPED_TRACE(path);
        auto r = fsys.read(path);
        EXPECT_FALSE(r) << path;
        if (r) continue;
        EXPECT_EQ(r.error(), FrameworkError::not_found(path));
        EXPECT_EQ(r.error().message(), std::string("Resource not found: ") + path);
    }
    // With no roots at all, every read is not_found.
    EXPECT_EQ(Filesystem().read("/x").error(), FrameworkError::not_found("/x"));
}

TEST(Filesystem, ZipArchivesServeDeflateAndBzip2EntriesInRootOrder) {
    // The bzip2 case needs a libzip built with bzip2 support.
    ASSERT_TRUE(zip_compression_method_supported(ZIP_CM_BZIP2, 1));
    TempDir before, dir, after;
    // Long repeated data, so compression shrinks the entries.
    const std::string big(5000, 'q');  // long enough that compression really happens
    const auto archive = dir.path() / "resources.zip";
    write_zip(archive, {{"menu.ron", "menu " + big, ZIP_CM_DEFLATE},
                        {"gravelorn/wab1.piv", "piv " + big, ZIP_CM_BZIP2},
                        {"shadowed.txt", "from zip", ZIP_CM_DEFLATE}});
    // Confirms the archive really holds each requested method before reading through Filesystem.
    ASSERT_EQ(stored_method(archive, "menu.ron"), ZIP_CM_DEFLATE);
    ASSERT_EQ(stored_method(archive, "gravelorn/wab1.piv"), ZIP_CM_BZIP2);
    before.write("shadowed.txt", "from folder");
    after.write("menu.ron", "later root");
    after.write("after_only.txt", "after");

    Filesystem fsys;
    fsys.add_root(before.path());
    fsys.add_root(archive);
    fsys.add_root(after.path());
    // menu.ron comes from the archive, the second root, ahead of the third; shadowed.txt below
    // comes from the first root, ahead of the archive.
    EXPECT_EQ(text_of(fsys.read("/menu.ron")), "menu " + big);
    EXPECT_EQ(text_of(fsys.read("/gravelorn/wab1.piv")), "piv " + big);
    EXPECT_EQ(text_of(fsys.read("/gravelorn/wab1.piv")), "piv " + big);  // archive kept open
    EXPECT_EQ(text_of(fsys.read("/shadowed.txt")), "from folder");
    EXPECT_EQ(text_of(fsys.read("/after_only.txt")), "after");
    EXPECT_TRUE(fsys.exists("/gravelorn/wab1.piv"));
    // A folder inside an archive is not a file.
    EXPECT_FALSE(fsys.exists("/gravelorn"));
    // Entries match by full path, not by file name.
    EXPECT_EQ(fsys.read("/wab1.piv").error(), FrameworkError::not_found("/wab1.piv"));
}

TEST(Filesystem, ARootThatCannotBeOpenedIsReportedOnceAndSkipped) {
    TempDir dir, later;
    // write returns the path of the file it wrote.
    const auto junk = dir.write("junk.zip", "this is not a zip archive");
    const auto locked = dir.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::none);
    // Permission bits do not stop root, so under root the locked folder can be listed and is not
    // skipped.
    const bool can_lock = ::geteuid() != 0;  // permissions do not hold for root
    later.write("menu.ron", "later");
    Filesystem fsys;
    fsys.add_root(junk);
    fsys.add_root(locked);
    fsys.add_root(later.path());

    // Stderr is captured across several reads to show that each bad root warns once, not once per
    // read.
    testing::internal::CaptureStderr();
    EXPECT_EQ(text_of(fsys.read("/menu.ron")), "later");
    EXPECT_TRUE(fsys.exists("/menu.ron"));
    EXPECT_EQ(fsys.read("/conf.toml").error(), FrameworkError::not_found("/conf.toml"));
    const std::string err = testing::internal::GetCapturedStderr();
    // Full permissions are given back so the folder can be listed and removed again.
    fs::permissions(locked, fs::perms::owner_all);

    // Counts the occurrences of needle in err; the search resumes one character past each match.
    const auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (auto at = err.find(needle); at != std::string::npos; at = err.find(needle, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("skipping the resource root \"" + junk.string() + "\": not a readable zip"), 1u)
        << err;
    // Under root only the junk archive is skipped, so one warning is expected instead of two.
    EXPECT_EQ(count("skipping the resource root"), can_lock ? 2u : 1u) << err;
    if (can_lock) {
        EXPECT_EQ(count(locked.string() + "\": it cannot be listed"), 1u) << err;
    }
}

TEST(Filesystem, ABrokenEntryIsAnErrorThatNamesThePathAndHidesNoLaterRoot) {
    TempDir dir;
    // A stored entry whose bytes were changed after writing: the CRC check must catch it.
    const auto archive = dir.path() / "crc.zip";
    // ZIP_CM_STORE keeps the bytes verbatim, so they can be found and altered in the archive file.
    write_zip(archive, {{"a.txt", "0123456789abcdef", ZIP_CM_STORE}});
    // The archive is read back as a plain file through a directory root, which is possible because
    // only a root that is itself an archive is opened as one.
    std::string bytes = [&] {
        auto f = Filesystem();
        f.add_root(dir.path());
        return f.read_text("/crc.zip").value();
    }();
    const auto at = bytes.find("0123456789abcdef");
    ASSERT_NE(at, std::string::npos);
    // Changing one stored byte leaves the entry's recorded CRC no longer matching its data.
    bytes[at] = 'X';
    dir.write("crc.zip", bytes);
    TempDir later;
    later.write("a.txt", "a later root's copy");
    Filesystem damaged;
    damaged.add_root(archive);
    damaged.add_root(later.path());
    // The later root has a.txt, but a broken entry must be an error, not a miss that moves on to
    // the next root.
    auto d = damaged.read("/a.txt");
    ASSERT_FALSE(d);
    EXPECT_EQ(d.error().kind(), FrameworkError::Kind::Filesystem);
    // The error text gives the path in quotes.
    EXPECT_NE(d.error().text().find("\"/a.txt\""), std::string::npos) << d.error().text();
}

TEST(Filesystem, PathsThatCouldLeaveTheRootAreRefused) {
    TempDir outside, root;
    outside.write("secret.txt", "secret");
    root.write("a/x", "inside");
    root.write("x", "top");
    fs::create_directory_symlink(outside.path(), root.path() / "out_dir");
    fs::create_symlink(outside.path() / "secret.txt", root.path() / "out_file");
    fs::create_symlink(root.path() / "a" / "x", root.path() / "in_file");  // stays inside

    Filesystem fsys;
    fsys.add_root(root.path());
    fsys.add_root(outside.path());  // a later root must not be reached through a refusal
    struct Case {
        std::string path;
        std::string why;
    };
    // Each case pairs a path with text its error must contain: any "..", even one that stays
    // inside the root such as "/a/../x", a relative or empty path, an embedded NUL, and symlinks
    // whose target lies outside the root.
    const std::vector<Case> cases = {
        {"/../x", "\"..\""},
        {"/a/../../x", "\"..\""},
        {"/a/..", "\"..\""},
        {"/a/../x", "\"..\""},
        {"relative", "begin with"},
        {"", "begin with"},
        {"a/x", "begin with"},
        {std::string("/a/x\0.txt", 9), "NUL"},
        {"/out_dir/secret.txt", "leads out"},
        {"/out_file", "leads out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = fsys.read(c.path);
        EXPECT_FALSE(r) << c.path;
        if (r) continue;
        EXPECT_EQ(r.error().kind(), FrameworkError::Kind::Filesystem) << c.path;
        EXPECT_NE(r.error().text().find(c.why), std::string::npos) << r.error().text();
        // A path with a NUL is not searched for verbatim because the message escapes it; the
        // escaped form is checked below.
        if (c.path.find('\0') == std::string::npos) {
            EXPECT_NE(r.error().text().find("\"" + c.path + "\""), std::string::npos)
                << r.error().text();
        }
        EXPECT_FALSE(fsys.exists(c.path)) << c.path;
    }
    EXPECT_NE(fsys.read(std::string("/a/x\0.txt", 9)).error().text().find("\"/a/x\\x00.txt\""),
              std::string::npos);
    // A symlink whose target stays inside the root is followed.
    EXPECT_EQ(text_of(fsys.read("/in_file")), "inside");
}

// Checks that standard() ends its root list with the XDG data folder and the XDG config folder,
// each joined with the given name, followed by the extra roots that exist.
TEST(Filesystem, StandardRootsComeInTheirOrderAndMissingOnesAreSkipped) {
    TempDir data, config, extra;
    fs::create_directories(data.path() / "harrowmerefen");
    fs::create_directories(config.path() / "harrowmerefen");
    config.write("harrowmerefen/x.txt", "config");
    extra.write("x.txt", "extra");
    extra.write("y.txt", "extra y");

    // The old values are copied into strings at once, because a later setenv may overwrite the
    // storage getenv returned, and the test restores them at the end.
    const char* old_data = std::getenv("XDG_DATA_HOME");
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> saved_data =
        old_data ? std::optional<std::string>(old_data) : std::nullopt;
    const std::optional<std::string> saved_config =
        old_config ? std::optional<std::string>(old_config) : std::nullopt;
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);

    auto fsys =
        Filesystem::standard("harrowmerefen", "quilbet", {extra.path() / "missing", extra.path()});
    const auto& roots = fsys.roots();
    // Only the last three roots are checked; any roots before them depend on the machine.
    ASSERT_GE(roots.size(), 3u);
    const std::vector<fs::path> tail(roots.end() - 3, roots.end());
    EXPECT_EQ(tail, (std::vector<fs::path>{data.path() / "harrowmerefen",
                                           config.path() / "harrowmerefen", extra.path()}));
    // x.txt is in both the config folder and the extra root, and config comes first; y.txt is only
    // in the extra root.
    EXPECT_EQ(text_of(fsys.read("/x.txt")), "config");
    EXPECT_EQ(text_of(fsys.read("/y.txt")), "extra y");

    // A relative XDG folder is ignored in favour of the home folder's default.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    const auto defaults = Filesystem::standard("harrowmerefen", "quilbet", {});
    // The relative XDG_DATA_HOME must not appear among the roots.
    for (const auto& r : defaults.roots()) {
        EXPECT_NE(r, fs::path("relative/data/harrowmerefen"));
    }

    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name, v->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    restore("XDG_DATA_HOME", saved_data);
    restore("XDG_CONFIG_HOME", saved_config);
}

TEST(Filesystem, FilesPastTheSizeCapAreRefusedBeforeTheyAreRead) {
    TempDir dir, later;
    const auto big = dir.write("big.piv", "");
    // Growing the file to one byte past the cap makes a sparse file, so nothing large is written;
    // the message below gives this size as 67108865.
    fs::resize_file(big, platform::framework::kMaxResourceFileBytes + 1);  // sparse
    const auto archive = dir.path() / "bomb.zip";
    test_support::write_zip(archive, {{"gravelorn/bomb.piv", "small", ZIP_CM_DEFLATE}});
    // Makes the archive claim 3u << 30 = 3221225472 bytes for the entry, as the expected message
    // shows, while its real data stays small.
    test_support::declare_entry_size(archive, "gravelorn/bomb.piv", 3u << 30);
    later.write("big.piv", "later");
    later.write("gravelorn/bomb.piv", "later");

    Filesystem fsys;
    fsys.add_root(dir.path());
    fsys.add_root(archive);
    fsys.add_root(later.path());
    for (const auto& [path, where, what] :
         std::vector<std::tuple<std::string, fs::path, std::string>>{
             {"/big.piv", dir.path(), "the file holds 67108865 bytes"},
             {"/gravelorn/bomb.piv", archive,
              "the entry \"gravelorn/bomb.piv\" holds 3221225472 bytes"}}) {
        SCOPED_TRACE(path);
        // exists() still finds the files; only the read is refused, and the later root's copies
        // are not returned instead.
        EXPECT_TRUE(fsys.exists(path));
        auto r = fsys.read(path);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind(), FrameworkError::Kind::Filesystem);
        for (const std::string& needle :
             {"\"" + path + "\"", where.string(), what, std::string("more than the limit of")}) {
            EXPECT_NE(r.error().text().find(needle), std::string::npos) << r.error().text();
        }
    }
}

/*
 * Serves resource files from an ordered list of roots, each a folder or a zip archive, behind the
 * Filesystem pimpl. read and exists both go through Impl::find, which checks and splits the path
 * once and then asks each Root in turn through look. look decides on first use whether the root is
 * a zip (a regular file) or a folder, then dispatches to look_in_zip or look_in_folder. The first
 * root that reports Found ends the search; an error from a root ends it too, without falling
 * through. Roots cache their canonical folder path or their open archive across calls, so even the
 * const methods change state.
 */
#include "platform/framework/filesystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/framework/limits.hpp"

namespace platform::framework {

namespace fs = std::filesystem;

namespace {

// A path as it appears in error texts: in double quotes, control bytes as \xNN, so that
// a refused path with a NUL byte or a line break still prints as one readable token.
std::string shown(std::string_view path) {
    // Example: the path a"b followed by a line break prints as "a\"b\x0a".
    std::string out = "\"";
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            out += fmt::format("\\x{:02x}", u);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Used for paths rejected by split_resource_path and by the containment checks in look_in_folder.
FrameworkError refused(std::string_view path, std::string_view why) {
    return FrameworkError::filesystem(
        fmt::format("refused resource path {}: {}", shown(path), why));
}

FrameworkError read_failed(std::string_view path, const fs::path& where, std::string_view why) {
    return FrameworkError::filesystem(
        fmt::format("cannot read {} from {}: {}", shown(path), shown(where.string()), why));
}

// Closes a file descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// True when `inner` (a canonical path) is `root` (a canonical path) or lies below it.
bool is_within(const std::string& inner, const std::string& root) {
    // The root "/" holds every absolute path. Otherwise inner must start with root and continue
    // with a separator: with root "/a/b", "/a/b/c" passes but "/a/bc" does not.
    if (root == "/") return !inner.empty() && inner.front() == '/';
    if (inner.size() <= root.size()) return false;
    return inner.compare(0, root.size(), root) == 0 && inner[root.size()] == '/';
}

// Where an open file really lies, symlinks resolved.
std::optional<std::string> real_path_of(int fd, const fs::path& opened) {
    std::error_code ec;
    // On Linux, /proc/self/fd/N links to the path of the file actually opened. If it cannot be
    // read, the opened name is canonicalized instead; if both fail, the caller reports a read
    // failure.
    auto link = fs::read_symlink(fs::path("/proc/self/fd") / std::to_string(fd), ec);
    if (!ec) return link.string();
    auto canonical = fs::canonical(opened, ec);
    if (!ec) return canonical.string();
    return std::nullopt;
}

FrameworkError too_large(std::string_view path, const fs::path& where, std::string_view what,
                         std::uint64_t bytes) {
    return read_failed(
        path, where,
        fmt::format("{} {} bytes, more than the limit of {}", what, bytes, kMaxResourceFileBytes));
}

// What a root said about one path.
enum class Lookup { Missing, Found };

}  // namespace

struct Filesystem::Impl {
    struct Root {
        fs::path given;
        fs::path absolute;
        // Filled on first use of a folder root.
        std::optional<std::string> canonical;
        // Zip roots: the archive, opened on first use and kept open.
        bool zip_tried = false;
        zip_t* archive = nullptr;
        // A root that cannot be used at all (an archive that is none, a folder that cannot
        // be listed) is reported once and then skipped for the run.
        bool broken = false;

        explicit Root(fs::path p) : given(std::move(p)) {
            std::error_code ec;
            absolute = fs::absolute(given, ec);
            if (ec) absolute = given;
        }
        // The archive pointer is taken from the source and nulled there, so the archive is
        // discarded exactly once.
        Root(Root&& o) noexcept
            : given(std::move(o.given)),
              absolute(std::move(o.absolute)),
              canonical(std::move(o.canonical)),
              zip_tried(o.zip_tried),
              archive(std::exchange(o.archive, nullptr)),
              broken(o.broken) {}
        Root(const Root&) = delete;
        Root& operator=(const Root&) = delete;
        // Move assignment is deleted; growing the roots vector only needs the noexcept move
        // constructor.
        Root& operator=(Root&&) = delete;
        ~Root() {
            if (archive) zip_discard(archive);
        }
    };

    // roots and given grow together in add_root, so given[i] is roots[i]'s path exactly as it was
    // passed.
    std::vector<Root> roots;
    std::vector<fs::path> given;

    // Marks the root broken, so look returns Missing for it for the rest of the run, and prints
    // the reason once.
    static void skip(Root& root, std::string_view why) {
        root.broken = true;
        std::fprintf(
            stderr, "%s\n",
            fmt::format("skipping the resource root {}: {}", shown(root.given.string()), why)
                .c_str());
    }

    // Looks the file up in one root. On Found, `out` holds its bytes when `out` is given.
    tl::expected<Lookup, FrameworkError> look(Root& root, std::string_view path,
                                              const std::vector<std::string>& parts,
                                              std::vector<std::uint8_t>* out);
    tl::expected<Lookup, FrameworkError> look_in_folder(Root& root, std::string_view path,
                                                        const std::vector<std::string>& parts,
                                                        std::vector<std::uint8_t>* out);
    tl::expected<Lookup, FrameworkError> look_in_zip(Root& root, std::string_view path,
                                                     const std::vector<std::string>& parts,
                                                     std::vector<std::uint8_t>* out);
    tl::expected<std::optional<std::vector<std::uint8_t>>, FrameworkError> find(
        std::string_view path, bool want_bytes);
};

tl::expected<Lookup, FrameworkError> Filesystem::Impl::look(Root& root, std::string_view path,
                                                            const std::vector<std::string>& parts,
                                                            std::vector<std::uint8_t>* out) {
    if (root.broken) return Lookup::Missing;
    if (!root.zip_tried) {
        struct stat st {};
        // zip_tried stays false here, so a root that does not exist yet is stat-ed again on every
        // lookup.
        if (::stat(root.absolute.c_str(), &st) != 0) return Lookup::Missing;  // may appear later
        // A regular file is taken as a zip. Anything else (a folder) leaves zip_tried false and
        // goes to look_in_folder, stat-ed again on each lookup.
        if (S_ISREG(st.st_mode)) {
            root.zip_tried = true;
            int err = 0;
            root.archive = zip_open(root.absolute.c_str(), ZIP_RDONLY, &err);
            if (!root.archive) {
                zip_error_t ze;
                zip_error_init_with_code(&ze, err);
                skip(root, fmt::format("not a readable zip archive: {}", zip_error_strerror(&ze)));
                zip_error_fini(&ze);
                return Lookup::Missing;
            }
        }
    }
    if (root.zip_tried) return look_in_zip(root, path, parts, out);
    return look_in_folder(root, path, parts, out);
}

tl::expected<Lookup, FrameworkError> Filesystem::Impl::look_in_folder(
    Root& root, std::string_view path, const std::vector<std::string>& parts,
    std::vector<std::uint8_t>* out) {
    // The canonical path is computed and the folder test-listed only once it succeeds; a folder
    // that is missing is not cached, so it is tried again next time.
    if (!root.canonical) {
        std::error_code ec;
        auto c = fs::canonical(root.absolute, ec);
        if (ec) {
            if (ec == std::errc::no_such_file_or_directory) return Lookup::Missing;  // may appear
            skip(root, ec.message());
            return Lookup::Missing;
        }
        if (DIR* listing = ::opendir(c.c_str())) {
            ::closedir(listing);
        } else {
            skip(root, fmt::format("it cannot be listed: {}", std::strerror(errno)));
            return Lookup::Missing;
        }
        root.canonical = c.string();
    }
    fs::path full = root.absolute;
    for (const auto& p : parts) full /= p;
    const auto leads_out = [&] {
        return tl::unexpected(refused(path, fmt::format("it leads out of the resource folder {}",
                                                        shown(root.given.string()))));
    };

    // Where the path leads is checked before anything is opened, so that a symlink to a
    // device or a FIFO outside the root is never opened at all.
    std::error_code ec;
    // canonical resolves every symlink and component, so the containment test below sees the real
    // target.
    const fs::path resolved = fs::canonical(full, ec);
    if (ec) {
        // ENOTDIR covers a component that is a plain file, as in "/menu.ron/x".
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
            return Lookup::Missing;
        return tl::unexpected(read_failed(path, root.given, ec.message()));
    }
    if (!is_within(resolved.string(), *root.canonical)) return leads_out();
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0) {
        if (errno == ENOENT) return Lookup::Missing;
        return tl::unexpected(read_failed(path, root.given, std::strerror(errno)));
    }
    // exists stops after this stat, so it never opens the file.
    if (!S_ISREG(st.st_mode)) return Lookup::Missing;  // a folder, or no plain file: not opened
    if (!out) return Lookup::Found;
    // The size is checked from stat before opening; the read loop rechecks it in case the file
    // grows.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxResourceFileBytes) {
        return tl::unexpected(
            too_large(path, root.given, "the file holds", static_cast<std::uint64_t>(st.st_size)));
    }

    // O_NONBLOCK keeps a FIFO swapped in meanwhile from blocking the open; O_NOFOLLOW refuses
    // a symlink there.
    Fd fd(::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return Lookup::Missing;
        return tl::unexpected(read_failed(path, root.given, std::strerror(e)));
    }
    // Checked again on the file actually opened, so that a folder swapped in between cannot
    // slip past the check.
    auto real = real_path_of(fd.fd, resolved);
    if (!real) return tl::unexpected(read_failed(path, root.given, "cannot resolve its location"));
    // This repeats the check on the opened descriptor, closing the gap between canonical and open.
    if (!is_within(*real, *root.canonical)) return leads_out();
    if (::fstat(fd.fd, &st) != 0) {
        return tl::unexpected(read_failed(path, root.given, std::strerror(errno)));
    }
    // A non-regular file found after opening counts as missing; Fd closes it on return.
    if (!S_ISREG(st.st_mode)) return Lookup::Missing;

    out->clear();
    out->reserve(std::min(static_cast<std::uint64_t>(st.st_size), kMaxResourceFileBytes));
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return tl::unexpected(read_failed(path, root.given, std::strerror(errno)));
        }
        out->insert(out->end(), buffer, buffer + n);
        // A file that grows while it is read.
        if (out->size() > kMaxResourceFileBytes) {
            return tl::unexpected(
                too_large(path, root.given, "the file holds at least", out->size()));
        }
    }
    return Lookup::Found;
}

tl::expected<Lookup, FrameworkError> Filesystem::Impl::look_in_zip(
    Root& root, std::string_view path, const std::vector<std::string>& parts,
    std::vector<std::uint8_t>* out) {
    // The entry name is the components joined by '/' with no leading slash: "/a/./b" looks up
    // "a/b".
    std::string name;
    for (const auto& p : parts) {
        if (!name.empty()) name += '/';
        name += p;
    }
    // A negative index means the archive has no entry by that exact name.
    const zip_int64_t index = zip_name_locate(root.archive, name.c_str(), 0);
    if (index < 0) return Lookup::Missing;
    if (!out) return Lookup::Found;

    const auto entry = static_cast<zip_uint64_t>(index);
    auto archive_error = [&](zip_error_t* ze) {
        return tl::unexpected(read_failed(path, root.given, zip_error_strerror(ze)));
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(root.archive, entry, 0, &st) != 0) {
        return archive_error(zip_get_error(root.archive));
    }
    const auto entry_too_large = [&](std::uint64_t bytes) {
        return tl::unexpected(
            too_large(path, root.given, fmt::format("the entry {} holds", shown(name)), bytes));
    };
    // Refused before anything is decompressed: a few kilobytes can declare gigabytes.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxResourceFileBytes) {
        return entry_too_large(st.size);
    }
    zip_file_t* file = zip_fopen_index(root.archive, entry, 0);
    if (!file) return archive_error(zip_get_error(root.archive));

    out->clear();
    // Without ZIP_STAT_SIZE none of the declared-size checks apply; only kMaxResourceFileBytes
    // bounds the read.
    if (st.valid & ZIP_STAT_SIZE) out->reserve(static_cast<std::size_t>(st.size));
    std::uint8_t buffer[1 << 16];
    for (;;) {
        // Reading to the end lets libzip check the entry's CRC.
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            auto err = archive_error(zip_file_get_error(file));
            // The entry is closed on every exit path, since zip_file_t has no owner here.
            zip_fclose(file);
            return err;
        }
        out->insert(out->end(), buffer, buffer + n);
        if (out->size() > kMaxResourceFileBytes) {
            zip_fclose(file);
            return entry_too_large(out->size());
        }
        if ((st.valid & ZIP_STAT_SIZE) && out->size() > st.size) {
            zip_fclose(file);
            return tl::unexpected(
                read_failed(path, root.given, "the entry is longer than it says"));
        }
    }
    zip_fclose(file);
    // The end-of-data count must match the declared size exactly, or the entry is reported as cut
    // short.
    if ((st.valid & ZIP_STAT_SIZE) && out->size() != st.size) {
        return tl::unexpected(read_failed(path, root.given, "the entry is shorter than it says"));
    }
    return Lookup::Found;
}

// On success the optional is empty when no root has the file or the path is "/"; the bytes stay
// empty when want_bytes is false.
tl::expected<std::optional<std::vector<std::uint8_t>>, FrameworkError> Filesystem::Impl::find(
    std::string_view path, bool want_bytes) {
    auto parts = split_resource_path(path);
    if (!parts) return tl::unexpected(parts.error());
    if (parts->empty()) return std::nullopt;  // the top folder itself is no file
    std::vector<std::uint8_t> bytes;
    for (auto& root : roots) {
        auto r = look(root, path, *parts, want_bytes ? &bytes : nullptr);
        // A root that holds the file but fails to read it ends the search; later roots are not
        // tried.
        if (!r) return tl::unexpected(r.error());
        if (*r == Lookup::Found) return std::optional(std::move(bytes));
    }
    return std::nullopt;
}

Filesystem::Filesystem() : impl_(std::make_unique<Impl>()) {}
Filesystem::~Filesystem() = default;
Filesystem::Filesystem(Filesystem&&) noexcept = default;
Filesystem& Filesystem::operator=(Filesystem&&) noexcept = default;

Filesystem Filesystem::standard(std::string_view game_id, [[maybe_unused]] std::string_view author,
                                const std::vector<fs::path>& extra) {
    // On this platform the per-user folders carry the game id only; the author names
    // nothing here.
    std::vector<fs::path> candidates;
    std::error_code ec;
    // If the executable's location cannot be read, the two roots beside it are left out.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "resources");
        candidates.push_back(exe.parent_path() / "resources.zip");
    }
    auto xdg = [&](const char* variable, const char* fallback) -> std::optional<fs::path> {
        // A relative XDG folder is invalid and is ignored, as the XDG rules ask.
        if (const char* v = std::getenv(variable); v && *v == '/') return fs::path(v);
        if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / fallback;
        return std::nullopt;
    };
    if (auto data = xdg("XDG_DATA_HOME", ".local/share")) candidates.push_back(*data / game_id);
    if (auto config = xdg("XDG_CONFIG_HOME", ".config")) candidates.push_back(*config / game_id);
    candidates.insert(candidates.end(), extra.begin(), extra.end());

    Filesystem result;
    for (auto& c : candidates) {
        // Candidates whose existence check fails or errors are dropped here, unlike add_root,
        // which keeps a missing root.
        if (fs::exists(c, ec)) result.add_root(std::move(c));
    }
    return result;
}

void Filesystem::add_root(fs::path root) {
    // A moved-from Filesystem has no impl_; adding a root gives it a fresh one.
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->given.push_back(root);
    impl_->roots.emplace_back(std::move(root));
}

const std::vector<fs::path>& Filesystem::roots() const {
    // A moved-from Filesystem reports no roots through this shared empty vector.
    static const std::vector<fs::path> none;
    return impl_ ? impl_->given : none;
}

tl::expected<std::vector<std::uint8_t>, FrameworkError> Filesystem::read(
    std::string_view path) const {
    // A moved-from Filesystem answers every read with not_found.
    if (!impl_) return tl::unexpected(FrameworkError::not_found(std::string(path)));
    auto r = impl_->find(path, true);
    if (!r) return tl::unexpected(r.error());
    if (!*r) return tl::unexpected(FrameworkError::not_found(std::string(path)));
    return std::move(**r);
}

tl::expected<std::string, FrameworkError> Filesystem::read_text(std::string_view path) const {
    auto bytes = read(path);
    if (!bytes) return tl::unexpected(bytes.error());
    // The bytes are copied unchanged; no encoding is checked.
    return std::string(bytes->begin(), bytes->end());
}

bool Filesystem::exists(std::string_view path) const {
    if (!impl_) return false;
    auto r = impl_->find(path, false);
    // Any error, including a refused path or a failed read, answers false.
    return r && r->has_value();
}

tl::expected<std::vector<std::string>, FrameworkError> split_resource_path(std::string_view path) {
    if (path.empty() || path.front() != '/')
        return tl::unexpected(refused(path, "it must begin with \"/\""));
    if (path.find('\0') != std::string_view::npos) {
        return tl::unexpected(refused(path, "it holds a NUL byte"));
    }
    std::vector<std::string> parts;
    std::size_t start = 1;
    // Example: "/a//./b/" splits at each '/' into "a", "", ".", "b" and a final "", and keeping
    // only non-empty parts other than "." gives {"a", "b"}.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const auto part = path.substr(start, end - start);
        // ".." is rejected anywhere, even where it would stay inside the root.
        if (part == "..") return tl::unexpected(refused(path, "it has a \"..\" component"));
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

}  // namespace platform::framework

/*
 * Reads whole regular files and replaces files through a temporary file and a rename, straight on
 * POSIX descriptors. Both public readers end in ReadAll and both writers in WriteAtomic, so text
 * and bytes follow the same rules. WriteAtomic builds the temporary names that TemporaryWriter
 * takes apart for RemoveLeftoverTemporaries; change the pattern in both or leftovers go unnoticed.
 * The test fault is shared by the whole process behind a mutex and looked up once per write.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>

#include "engine/io/Log.h"

namespace Engine {
namespace {

std::mutex g_faultMutex;
std::optional<Files::WriteFault> g_fault;

// Answers a copy, so a write keeps the fault it started with even if another thread changes it
// meanwhile.
std::optional<Files::WriteFault> CurrentFault() {
    std::lock_guard lock(g_faultMutex);
    return g_fault;
}

// An atomic write's temporary file: <target>.<pid>-<counter>.tavro-tmp
constexpr std::string_view kTemporarySuffix = ".tavro-tmp";

// The writer's process id when `name` is one of our temporary files.
std::optional<pid_t> TemporaryWriter(std::string_view name) {
    if (!name.ends_with(kTemporarySuffix)) return std::nullopt;
    name.remove_suffix(kTemporarySuffix.size());
    // Searched from the right, because the target's own name may hold dots and dashes:
    // "save-1.json.4321-7" splits at the last dash into counter 7, then at the last dot before it
    // into process id 4321.
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || dash + 1 == name.size()) return std::nullopt;
    const size_t dot = name.rfind('.', dash);
    // Refuses a name with no target before the dot or no process id after it.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == dash) return std::nullopt;
    auto allDigits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto pidText = name.substr(dot + 1, dash - dot - 1), counter = name.substr(dash + 1);
    // At most nine digits, so the largest, 999999999, still fits a 32-bit process id and std::stol
    // cannot throw.
    if (!allDigits(pidText) || !allDigits(counter) || pidText.size() > 9) return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(pidText)));
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

void LogWriteFailure(const std::filesystem::path& path, const std::string& reason) {
    Log::Error("Files: cannot write " + path.string() + ": " + reason);
}

template <class Buffer>
std::optional<Buffer> ReadAll(const std::filesystem::path& path) {
    // Non-blocking so that a FIFO in place of the file cannot hang the open; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Asks the open descriptor rather than the path, so the file checked is the very file read.
    // Folders and devices are refused too.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Buffer out;
    // The size is only a hint for the reservation; the loop reads until end of file, so a file
    // that grows or reports size 0 is still read whole.
    if (info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

// A write may take fewer bytes than asked: if 60 of 100 are taken, the next round starts at byte
// 60 with 40 left. Empty data succeeds without a write.
bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; the new content is already complete, so a failure here is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAtomic(const std::filesystem::path& target, const char* data, size_t size) {
    // A path such as "saves/" names no file and is refused before any folder is created.
    if (target.empty() || !target.has_filename()) {
        LogWriteFailure(target, "not a file path");
        return false;
    }
    const auto folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            LogWriteFailure(target, "cannot create folder " + folder.string() + ": " + ec.message());
            return false;
        }
    }

    // A unique name per write, so concurrent writers of one target never share a temporary file.
    static std::atomic<uint64_t> counter{0};
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL refuses an existing file instead of reusing it. A leftover from an earlier process
    // with the same id can hold the name, so each attempt takes the next counter value; any other
    // error ends the loop at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = target;
        temp += "." + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) +
                std::string(kTemporarySuffix);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        LogWriteFailure(target, "cannot create temporary file: " + ErrnoText(errno));
        return false;
    }

    // Sees fd by reference and skips the close once it is -1. Callers build the reason first, so
    // errno is read before close and unlink can change it.
    auto fail = [&](const std::string& reason) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        LogWriteFailure(target, reason);
        return false;
    };

    if (auto fault = CurrentFault()) {
        // A limit beyond the data writes all of it and still fails: with 10 bytes, a limit of 4
        // writes 4 and a limit of 50 writes 10.
        WriteFully(fd, data, std::min(size, fault->afterBytes));
        if (fault->leaveTemporary) {
            ::close(fd);
            LogWriteFailure(target, "simulated crash");
            return false;
        }
        return fail("simulated write fault");
    }
    if (!WriteFully(fd, data, size)) return fail(ErrnoText(errno));
    // Must come before the rename, or a power loss could leave the target's name on content that
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("flush failed: " + ErrnoText(errno));
    int closed = ::close(fd);
    // Cleared before the result is looked at, so that fail does not close the same number twice;
    // another thread may have been given it by then.
    fd = -1;
    if (closed != 0) return fail("close failed: " + ErrnoText(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename failed: " + ErrnoText(errno));
    SyncFolder(folder);
    return true;
}

}  // namespace

std::optional<std::string> Files::ReadAllText(const std::filesystem::path& path) {
    return ReadAll<std::string>(path);
}

std::optional<std::vector<uint8_t>> Files::ReadAllBytes(const std::filesystem::path& path) {
    return ReadAll<std::vector<uint8_t>>(path);
}

bool Files::WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text) {
    return WriteAtomic(path, text.data(), text.size());
}

bool Files::WriteAllBytesAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    return WriteAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::IsMissing(const std::filesystem::path& path) {
    std::error_code ec;
    // Does not follow links. An error such as denied access gives a type other than not_found, so
    // the answer is then false.
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found;
}

int Files::RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    // A folder that cannot be opened ends the loop before its first round, giving 0; a failing
    // step ends it with the count so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        const auto writer = TemporaryWriter(name);
        if (!writer) continue;
        // A writer still running may be about to rename its file.
        if (*writer != ::getpid() && (::kill(*writer, 0) == 0 || errno != ESRCH)) continue;
        // Separate from ec, so an entry whose type cannot be read is skipped without ending the
        // whole loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
        else
            Log::Error("Files: cannot remove the leftover temporary file " + it->path().string() + ": " +
                       ErrnoText(errno));
    }
    return removed;
}

bool Files::MoveAside(const std::filesystem::path& path, std::string_view suffix) {
    // Without a suffix the rename would be onto the same path, which succeeds and moves nothing.
    if (suffix.empty()) return false;
    struct stat info {};
    // Looks at the link itself, so a dangling link can be moved too. A missing path answers false
    // without a log line, unlike a failed rename.
    if (::lstat(path.c_str(), &info) != 0) return false;
    auto aside = path;
    aside += std::string(suffix);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("Files: cannot move " + path.string() + " aside to " + aside.string() + ": " + ErrnoText(errno));
        return false;
    }
    return true;
}

void Files::SetWriteFaultForTesting(std::optional<WriteFault> fault) {
    std::lock_guard lock(g_faultMutex);
    g_fault = fault;
}

}  // namespace Engine

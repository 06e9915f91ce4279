/*
 * Sends each log entry to the console and to a list of sinks, all kept in one process-wide state
 * behind one lock. The level helpers copy the text and the context object's name into an entry and
 * pass it to Write, which prints it and then calls the sinks in the order they were added. The
 * sinks here either keep entries in memory for later queries or append them to a file. A scoped
 * capture installs the in-memory kind and puts the console setting back when it ends.
 */
#include "engine/io/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/Object.h"

namespace Engine {
namespace {

struct LogState {
    // Recursive because sinks run with it held: a sink that logs, or adds or removes a sink, locks
    // it again on the same thread.
    std::recursive_mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool console = true;
    LogLevel minimumConsole = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string ContextName(const Object* context) {
    return context ? context->Name() : std::string();
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Exception: return "Exception";
    }
    return "?";
}

void Log::Info(std::string_view message, const Object* context) {
    Write({LogLevel::Info, std::string(message), ContextName(context), {}});
}
void Log::Warning(std::string_view message, const Object* context) {
    Write({LogLevel::Warning, std::string(message), ContextName(context), {}});
}
void Log::Error(std::string_view message, const Object* context) {
    Write({LogLevel::Error, std::string(message), ContextName(context), {}});
}
void Log::Exception(std::string_view message, std::string_view stackTrace, const Object* context) {
    Write({LogLevel::Exception, std::string(message), ContextName(context), std::string(stackTrace)});
}

std::string Log::Excerpt(std::string_view input) {
    if (input.size() <= kExcerptLength) return std::string(input);
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte (10xxxxxx). With
    // a three-byte character at bytes 79 to 81, byte 80 is a continuation, so the cut moves to 79
    // and the whole character is left out.
    size_t cut = kExcerptLength;
    while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xc0u) == 0x80u) --cut;
    return std::string(input.substr(0, cut)) + "...";
}

void Log::Write(LogEntry entry) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The switch and the minimum level hold for the console only; the sinks below get entries of
    // any level.
    if (state.console && entry.level >= state.minimumConsole) {
        FILE* out = entry.level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "[%s] %s\n", ToString(entry.level), entry.message.c_str());
    }
    // Iterates over a copy, so a sink may change the list during its call, and one removed
    // meanwhile stays alive until the loop ends.
    auto sinks = state.sinks;
    for (auto& sink : sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Erases each equal pointer, so a sink that was added twice is gone after one call.
    std::erase(state.sinks, sink);
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

void Log::SetMinimumConsoleLevel(LogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumConsole = level;
}

void CaptureSink::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<LogEntry> CaptureSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<LogEntry> CaptureSink::Entries(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<LogEntry> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e);
    return out;
}

bool CaptureSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

size_t CaptureSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

ScopedLogCapture::ScopedLogCapture(bool silenceConsole) : sink_(std::make_shared<CaptureSink>()) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Remembers the setting rather than assuming it was on, so nested captures work when they end
    // in reverse order.
    restoreConsole_ = state.console;
    if (silenceConsole) state.console = false;
    state.sinks.push_back(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, std::static_pointer_cast<LogSink>(sink_));
    state.console = restoreConsole_;
}

struct FileSink::Impl {
    std::ofstream out;
};

FileSink::FileSink(const std::string& path) : impl_(std::make_unique<Impl>()) {
    // Appends to what the file already holds. A failed open throws nothing; it leaves the stream
    // in a failed state, which Write tests.
    impl_->out.open(path, std::ios::app);
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
FileSink::~FileSink() = default;

void FileSink::Write(const LogEntry& entry) {
    if (!impl_->out) return;
    impl_->out << '[' << ToString(entry.level) << "] " << entry.message << '\n';
    if (!entry.stackTrace.empty()) impl_->out << entry.stackTrace << '\n';
    // Flushed per entry, so lines already written are not lost in the stream's buffer if the
    // process crashes.
    impl_->out.flush();
}

}  // namespace Engine

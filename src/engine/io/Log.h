#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context;     // name of the context object, empty when none
    std::string stackTrace;  // exceptions only
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine's log. Thread-safe; sinks are called under the log's lock.
class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Exception(std::string_view message, std::string_view stackTrace = {}, const Object* context = nullptr);
    static void Write(LogEntry entry);

    // Input quoted in a log line: the first kExcerptLength bytes (not splitting a UTF-8 character), then "...",
    // so a huge bad token never makes a huge line.
    static constexpr size_t kExcerptLength = 80;
    static std::string Excerpt(std::string_view input);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // The console sink is on by default; headless runs and tests may switch it off.
    static void SetConsoleEnabled(bool enabled);
    static void SetMinimumConsoleLevel(LogLevel level);
};

// Keeps every entry written while it is installed; tests assert on it.
class CaptureSink : public LogSink, public std::enable_shared_from_this<CaptureSink> {
public:
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    std::vector<LogEntry> Entries(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

// Installs a capture sink for its lifetime (and silences the console while it lives).
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool silenceConsole = true);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
    bool restoreConsole_;
};

// Writes entries to a file (headless runs).
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(const LogEntry& entry) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

const char* ToString(LogLevel level);

}  // namespace Engine

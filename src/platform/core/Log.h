// The debug log: information and error lines, kept in memory so tests and the headless
// report can read them, and echoed to stderr when asked.
#pragma once

#include <string>
#include <vector>

namespace qb {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    void Info(std::string text) { Add(LogLevel::Info, std::move(text)); }
    void Error(std::string text) { Add(LogLevel::Error, std::move(text)); }
    void Add(LogLevel level, std::string text);

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    void Clear() { lines_.clear(); }
    void SetEcho(bool echo) { echo_ = echo; }

  private:
    std::vector<LogLine> lines_;
    bool echo_ = false;
};

}  // namespace qb

/*
 * Keeps log lines in order of arrival; each one is echoed to stderr first when echo is on, since
 * storing it moves the text away.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace qb {

void Log::Add(LogLevel level, std::string text) {
    if (echo_) {
        std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Error ? "error" : "info",
                     text.c_str());
    }
    lines_.push_back({level, std::move(text)});
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& l : lines_) {
        if (l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace qb

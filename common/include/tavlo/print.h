// The lines the library prints on the standard output, each written whole and flushed at
// once, so lines from several threads never interleave or wait in a buffer.
#pragma once

#include <cstdio>
#include <string>

namespace tavlo {

inline void print_line(const std::string& text) {
    std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace tavlo

namespace tavlo {

// A failure that a worker thread reports and survives, on the standard error.
inline void print_error_line(const std::string& text) {
    std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tavlo

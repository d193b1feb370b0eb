#include "tavlo/kernel_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tavlo::kernel {

namespace {

class SystemCalls final : public Calls {
public:
    // The leading :: is needed here and below: a bare open would find this member and call itself.
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int close(int fd) override { return ::close(fd); }
    int ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
    ssize_t read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
    ssize_t write(int fd, const void* buffer, std::size_t size) override { return ::write(fd, buffer, size); }
    int poll(pollfd* fds, nfds_t count, int timeout_ms) override { return ::poll(fds, count, timeout_ms); }
    int eventfd(unsigned initial, int flags) override { return ::eventfd(initial, flags); }
    int list(const char* dir, std::vector<std::string>& names) override {
        DIR* d = ::opendir(dir);
        if (!d) return -1;
        // Cleared only once the directory is open, so a failed call leaves the caller's names as
        // they were.
        names.clear();
        while (const dirent* entry = ::readdir(d))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(d);
        return 0;
    }
};

SystemCalls system_calls;
std::atomic<Calls*> in_force{&system_calls};

}  // namespace

Calls& calls() { return *in_force.load(std::memory_order_acquire); }

Calls* install(Calls* stand_in) {
    Calls* before = in_force.exchange(stand_in ? stand_in : &system_calls, std::memory_order_acq_rel);
    return before == &system_calls ? nullptr : before;
}

}  // namespace tavlo::kernel

// The system calls that reach the kernel's device files (the GPIO character device, i2c-dev,
// spidev), in one place so that a test can stand in for the kernel and see what it is asked.
// Internal to the library and its tests; never installed.
//
// Every call answers as the system call does: -1 (or a negative count) with errno set on
// failure. The stand-in is chosen for the whole process; nothing changes for an application,
// which always gets the system's.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tavlo::kernel {

class Calls {
public:
    virtual ~Calls() = default;
    virtual int open(const char* path, int flags) = 0;
    virtual int close(int fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t write(int fd, const void* buffer, std::size_t size) = 0;
    virtual int poll(pollfd* fds, nfds_t count, int timeout_ms) = 0;
    virtual int eventfd(unsigned initial, int flags) = 0;
    // The entries of a directory ("." and ".." left out): 0, or -1 with errno.
    virtual int list(const char* dir, std::vector<std::string>& names) = 0;
};

// The calls in force: the system's unless a stand-in is installed.
Calls& calls();
// Installs a stand-in for the whole process (null: the system's again) and returns the one it
// replaces. Install it before any device is opened: descriptors of one do not work on the other.
Calls* install(Calls* stand_in);

inline int open(const char* path, int flags) { return calls().open(path, flags); }
inline int close(int fd) { return calls().close(fd); }
inline int ioctl(int fd, unsigned long request, void* arg) { return calls().ioctl(fd, request, arg); }
inline ssize_t read(int fd, void* buffer, std::size_t size) { return calls().read(fd, buffer, size); }
inline ssize_t write(int fd, const void* buffer, std::size_t size) { return calls().write(fd, buffer, size); }
inline int poll(pollfd* fds, nfds_t count, int timeout_ms) { return calls().poll(fds, count, timeout_ms); }
inline int eventfd(unsigned initial, int flags) { return calls().eventfd(initial, flags); }
inline int list(const char* dir, std::vector<std::string>& names) { return calls().list(dir, names); }

}  // namespace tavlo::kernel

// A stand-in for the kernel behind tavlo/kernel_calls.h: GPIO chips (uAPI v2), i2c-dev and
// spidev, answering as the kernel does (its checks of the structs it is given, its errno
// values) and keeping what it was asked, for tests of the code that talks to the board.
#pragma once

#include "tavlo/kernel_calls.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <linux/gpio.h>

namespace tavlo::testing {

class FakeKernel final : public kernel::Calls {
public:
    // The process's one stand-in, installed on first use and never taken away: the GPIO layer
    // keeps what it opens for the process, so every test of a process shares the one kernel
    // (each on devices of its own).
    static FakeKernel& installed();

    // --- devices ---
    void add_chip(const std::string& path, const std::string& label, unsigned lines = 54);
    // A name in a directory that is no device of ours.
    void add_entry(const std::string& path);
    // open() of the path fails with this errno (EACCES: the user is not in the device's group).
    void deny(const std::string& path, int error);
    // GPIO_GET_CHIPINFO_IOCTL on the chip fails with this errno.
    void refuse_info(const std::string& path, int error);

    // --- GPIO lines ---
    // The line is held by another consumer (the kernel's own driver): requests get EBUSY.
    void hold(const std::string& chip, unsigned offset);
    // Level changes of a line that is not driven, at their monotonic times, all at once (a
    // reader finds them together); an edge is reported where the line is requested for it.
    void drive(const std::string& chip, unsigned offset, std::vector<std::pair<int, std::uint64_t>> levels);

    struct Config {
        std::uint64_t flags;
        std::optional<int> output;  // the output value the request or reconfiguration carried
        bool operator==(const Config&) const = default;
    };
    // Every configuration the line was given, in order: the request's, then each SET_CONFIG.
    std::vector<Config> configs(const std::string& chip, unsigned offset) const;
    std::optional<std::uint64_t> flags(const std::string& chip, unsigned offset) const;  // null: not requested
    int output(const std::string& chip, unsigned offset) const;
    std::string consumer(const std::string& chip, unsigned offset) const;
    std::uint32_t event_buffer_size(const std::string& chip, unsigned offset) const;

    // What happens on the line once it next becomes an input with edge detection (a start
    // pulse's release): level changes after_ns later, each one seen, lost (the kernel was not
    // listening yet, or was busy with the edge before) or, with both edges requested,
    // labelled the other way (the kernel reads the level after the edge).
    enum class Fate { Seen, Lost, Mislabelled };
    struct Change {
        bool rising;
        std::int64_t after_ns;
        Fate fate = Fate::Seen;
    };
    void on_listen(const std::string& chip, unsigned offset, std::vector<Change> changes);

    // --- I2C ---
    struct Message {
        std::uint16_t addr;
        std::uint16_t flags;
        std::vector<std::uint8_t> data;  // written bytes, or what the chip answered
        bool operator==(const Message&) const = default;
    };
    // A chip answers one combined transfer: fills the read messages, or returns an errno.
    using I2cChip = std::function<int(std::vector<Message>&)>;
    void add_i2c_bus(const std::string& path);
    void add_i2c_chip(const std::string& bus, std::uint16_t address, I2cChip chip);
    // Every I2C_RDWR the bus was given, whole.
    std::vector<std::vector<Message>> i2c_transfers(const std::string& bus) const;

    // --- SPI ---
    // takes_no_cs: the controller accepts SPI_NO_CS (else a mode with it is EINVAL).
    void add_spi(const std::string& path, bool takes_no_cs);
    // The bytes the device shifts out on the next transfers (zeros past the end).
    void spi_answer(const std::string& path, std::vector<std::uint8_t> bytes);
    // The next SPI_IOC_MESSAGE fails with this errno.
    void spi_fail_next(const std::string& path, int error);
    struct SpiState {
        std::optional<std::uint32_t> mode;  // the mode in force, as accepted
        std::vector<std::uint32_t> modes_asked;
        std::uint8_t bits = 0;
        std::uint32_t speed = 0;
        std::vector<std::vector<std::uint8_t>> sent;  // per transfer, the bytes clocked out
        int hardware_cs_toggles = 0;                   // transfers with the controller's CE line
    };
    SpiState spi(const std::string& path) const;

    // Descriptors open now.
    std::size_t open_descriptors() const;

    // --- the calls ---
    int open(const char* path, int flags) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* arg) override;
    ssize_t read(int fd, void* buffer, std::size_t size) override;
    ssize_t write(int fd, const void* buffer, std::size_t size) override;
    int poll(pollfd* fds, nfds_t count, int timeout_ms) override;
    int eventfd(unsigned initial, int flags) override;
    int list(const char* dir, std::vector<std::string>& names) override;

private:
    FakeKernel() = default;

    struct Line {
        std::optional<int> holder;  // the line fd that requested it; -1: another consumer
        std::uint64_t flags = 0;
        int output = 0;
        int level = 1;
        std::string consumer;
        std::uint32_t event_buffer_size = 0;
        std::uint32_t line_seqno = 0;
        std::vector<Config> configs;
        std::vector<Change> on_listen;
    };
    struct Chip {
        std::string label;
        unsigned lines;
        std::map<unsigned, Line> line;
        int info_error = 0;
        std::uint32_t seqno = 0;
    };
    struct I2cBus {
        std::map<std::uint16_t, I2cChip> chips;
        std::vector<std::vector<Message>> transfers;
    };
    struct Spi {
        bool takes_no_cs;
        SpiState state;
        std::vector<std::uint8_t> answer;
        int fail_next = 0;
    };
    enum class Kind { Chip, Line, I2c, Spi, Event };
    struct Fd {
        explicit Fd(Kind k, std::string p = {}) : kind(k), path(std::move(p)) {}
        Kind kind;
        std::string path;     // chip, bus or SPI device
        unsigned offset = 0;  // Line
        std::deque<gpio_v2_line_event> events;
        std::uint64_t counter = 0;  // Event
    };

    int fail(int error) const;
    int new_fd(Fd fd);
    Line& line_of(const Fd& fd);
    void event(Chip& chip, unsigned offset, Line& line, bool label_rising, std::uint64_t at_ns);
    void edge(Chip& chip, unsigned offset, Line& line, bool rising, std::uint64_t at_ns);
    int chip_ioctl(Fd& fd, unsigned long request, void* arg);
    int line_ioctl(Fd& fd, unsigned long request, void* arg);
    int i2c_ioctl(Fd& fd, unsigned long request, void* arg);
    int spi_ioctl(Fd& fd, unsigned long request, void* arg);
    int set_config(Fd& fd, const gpio_v2_line_config& config);
    bool readable(const Fd& fd) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> entries_;
    std::map<std::string, int> denied_;
    std::map<std::string, Chip> chips_;
    std::map<std::string, I2cBus> i2c_;
    std::map<std::string, Spi> spi_;
    std::map<int, Fd> fds_;
    int next_fd_ = 1 << 20;  // far above any real descriptor: one that leaks to the system is EBADF
};

}  // namespace tavlo::testing

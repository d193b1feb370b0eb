/*
 * Answers GPIO character device, I2C, SPI and eventfd calls from memory, so a driver library can
 * run without hardware. A test first registers devices under their paths, since the setup calls
 * that refer to a chip or bus look it up with at(), which throws for an unknown path. open then
 * turns a path into a numbered descriptor, and ioctl dispatches on that descriptor's kind.
 * Requesting a line creates a second descriptor whose number marks the line's holder; level
 * changes queue events there, which poll waits for and read drains. One mutex guards this state:
 * the entry points take it, and the private helpers run with it already held.
 */
#include "support/fake_kernel.h"

#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <linux/spi/spidev.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

namespace tavlo::testing {

namespace {

// The layouts of the kernel's own ABI, the same on every architecture it supports.
static_assert(sizeof(gpiochip_info) == 68);
static_assert(sizeof(gpio_v2_line_attribute) == 16);
static_assert(sizeof(gpio_v2_line_config_attribute) == 24);
static_assert(sizeof(gpio_v2_line_config) == 272);
static_assert(sizeof(gpio_v2_line_request) == 592);
static_assert(sizeof(gpio_v2_line_values) == 16);
static_assert(sizeof(gpio_v2_line_event) == 48);
static_assert(sizeof(spi_ioc_transfer) == 32);

// The groups of flags the kernel's gpiolib-cdev validates by.
constexpr std::uint64_t DIRECTION = GPIO_V2_LINE_FLAG_INPUT | GPIO_V2_LINE_FLAG_OUTPUT;
constexpr std::uint64_t DRIVE = GPIO_V2_LINE_FLAG_OPEN_DRAIN | GPIO_V2_LINE_FLAG_OPEN_SOURCE;
constexpr std::uint64_t EDGES = GPIO_V2_LINE_FLAG_EDGE_RISING | GPIO_V2_LINE_FLAG_EDGE_FALLING;
constexpr std::uint64_t BIAS =
    GPIO_V2_LINE_FLAG_BIAS_PULL_UP | GPIO_V2_LINE_FLAG_BIAS_PULL_DOWN | GPIO_V2_LINE_FLAG_BIAS_DISABLED;
// The HTE clock flag counts as known here so that it passes the unknown-bit test in flags_error
// and reaches its own answer there, EOPNOTSUPP instead of EINVAL.
constexpr std::uint64_t VALID = GPIO_V2_LINE_FLAG_ACTIVE_LOW | DIRECTION | DRIVE | EDGES | BIAS |
                                GPIO_V2_LINE_FLAG_EVENT_CLOCK_REALTIME | GPIO_V2_LINE_FLAG_EVENT_CLOCK_HTE;

// The monotonic clock is the one the kernel stamps line events with by default, so these times
// compare with a caller's own CLOCK_MONOTONIC readings.
std::uint64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

// Non-zero padding is refused, which catches a caller that passes a struct without clearing it
// first.
template <class T>
bool all_zero(const T& padding) {
    return std::all_of(std::begin(padding), std::end(padding), [](auto v) { return v == 0; });
}

// 0, or the errno the kernel gives these flags (gpio_v2_line_flags_validate, without HTE).
int flags_error(std::uint64_t flags) {
    if (flags & ~VALID) return EINVAL;
    if (flags & GPIO_V2_LINE_FLAG_EVENT_CLOCK_HTE) return EOPNOTSUPP;
    // Only both directions together are refused. Neither is allowed, but then edges, drive and
    // bias are each turned down by the checks below, because they need a direction.
    if ((flags & DIRECTION) == DIRECTION) return EINVAL;
    if ((flags & EDGES) && !(flags & GPIO_V2_LINE_FLAG_INPUT)) return EINVAL;
    if ((flags & DRIVE) == DRIVE) return EINVAL;
    if ((flags & DRIVE) && !(flags & GPIO_V2_LINE_FLAG_OUTPUT)) return EINVAL;
    if ((flags & BIAS) && !(flags & DIRECTION)) return EINVAL;
    // Bias settings exclude each other: pull-up with pull-down leaves two bits set and is refused,
    // while one bit or none passes.
    if (std::popcount(flags & BIAS) > 1) return EINVAL;
    return 0;
}

// The flags and output value the config gives line 0 of a request of one line.
int config_error(const gpio_v2_line_config& c, std::uint64_t& flags, std::optional<int>& output) {
    // The count is checked before the loop indexes attrs with it. This return leaves flags unset,
    // so callers must test the result before they use either out parameter.
    if (c.num_attrs > GPIO_V2_LINE_NUM_ATTRS_MAX || !all_zero(c.padding)) return EINVAL;
    flags = c.flags;
    output.reset();
    bool debounced = false;
    for (unsigned i = 0; i < c.num_attrs; ++i) {
        const auto& a = c.attrs[i];
        // Bit n of the mask stands for the n-th requested line. With a single line only bit 0
        // matters, and an attribute without it is skipped.
        if (!(a.mask & 1)) continue;
        // An attribute replaces the default flags and adds nothing to them: a config with INPUT as
        // default and an attribute carrying OUTPUT ends as OUTPUT alone.
        if (a.attr.id == GPIO_V2_LINE_ATTR_ID_FLAGS) flags = a.attr.flags;
        else if (a.attr.id == GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES) output = int(a.attr.values & 1);
        else if (a.attr.id == GPIO_V2_LINE_ATTR_ID_DEBOUNCE) debounced = a.attr.debounce_period_us != 0;
    }
    if (int e = flags_error(flags)) return e;
    // This waits until the loop is done because an attribute may still change the direction. A
    // debounce period of 0 counts as no debounce and is accepted on an output.
    if (debounced && !(flags & GPIO_V2_LINE_FLAG_INPUT)) return EINVAL;
    return 0;
}

}  // namespace

// The static local is built once, even with several threads calling. The object is never deleted,
// so the pointer given to kernel::install stays valid until the process ends, and its state
// carries over from one test to the next.
FakeKernel& FakeKernel::installed() {
    static FakeKernel* kernel = [] {
        auto* k = new FakeKernel;
        kernel::install(k);
        return k;
    }();
    return *kernel;
}

// Gives the caller both halves of a failed system call, errno and -1, in one return expression.
int FakeKernel::fail(int error) const {
    errno = error;
    return -1;
}

int FakeKernel::new_fd(Fd fd) {
    // Numbers only count up, so a closed descriptor is not handed out again and a late use of it
    // gets EBADF instead of reaching another device.
    const int n = next_fd_++;
    fds_.emplace(n, std::move(fd));
    return n;
}

void FakeKernel::add_chip(const std::string& path, const std::string& label, unsigned lines) {
    std::lock_guard lock(mutex_);
    entries_.insert(path);
    // Registering a path again replaces the chip together with its lines and their recorded
    // configs. Do it before lines are requested, as line_of expects an open line descriptor's
    // entry to exist.
    chips_[path] = Chip{label, lines, {}, 0, 0};
}

void FakeKernel::add_entry(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The path shows up in list but has no device behind it, so opening it gives ENXIO.
    entries_.insert(path);
}

void FakeKernel::deny(const std::string& path, int error) {
    std::lock_guard lock(mutex_);
    denied_[path] = error;
}

void FakeKernel::refuse_info(const std::string& path, int error) {
    std::lock_guard lock(mutex_);
    // An error of 0 lets the chip answer information requests again. Line requests are not
    // affected by this setting.
    chips_.at(path).info_error = error;
}

void FakeKernel::hold(const std::string& chip, unsigned offset) {
    std::lock_guard lock(mutex_);
    // A holder of -1 means someone outside this process: requests for the line get EBUSY, flags
    // reports nothing, and edges produce no event.
    chips_.at(chip).line[offset].holder = -1;
}

void FakeKernel::drive(const std::string& chip, unsigned offset, std::vector<std::pair<int, std::uint64_t>> levels) {
    std::lock_guard lock(mutex_);
    Chip& c = chips_.at(chip);
    Line& l = c.line[offset];
    // Repeats of the present level are no edge: from level 0, the levels 1, 1, 0 give one rising
    // and one falling edge. Each pair's second number becomes the event's timestamp, and nothing
    // waits for that time.
    for (const auto& [level, at] : levels)
        if (l.level != level) edge(c, offset, l, level == 1, at);
}

std::vector<FakeKernel::Config> FakeKernel::configs(const std::string& chip, unsigned offset) const {
    std::lock_guard lock(mutex_);
    const Chip& c = chips_.at(chip);
    auto it = c.line.find(offset);
    // A line nobody has touched gives an empty list instead of throwing. The history starts with
    // the request itself, gains each accepted reconfiguration and survives the line's release.
    return it == c.line.end() ? std::vector<Config>{} : it->second.configs;
}

std::optional<std::uint64_t> FakeKernel::flags(const std::string& chip, unsigned offset) const {
    std::lock_guard lock(mutex_);
    const Chip& c = chips_.at(chip);
    auto it = c.line.find(offset);
    // A released line also has flags 0, so the empty answer is what tells it from a line requested
    // without flags.
    if (it == c.line.end() || !it->second.holder || *it->second.holder < 0) return std::nullopt;
    return it->second.flags;
}

int FakeKernel::output(const std::string& chip, unsigned offset) const {
    std::lock_guard lock(mutex_);
    // The value outlives the line's release, so a test can check what was last driven. A line
    // never touched makes at() throw.
    return chips_.at(chip).line.at(offset).output;
}

std::string FakeKernel::consumer(const std::string& chip, unsigned offset) const {
    std::lock_guard lock(mutex_);
    return chips_.at(chip).line.at(offset).consumer;
}

std::uint32_t FakeKernel::event_buffer_size(const std::string& chip, unsigned offset) const {
    std::lock_guard lock(mutex_);
    return chips_.at(chip).line.at(offset).event_buffer_size;
}

void FakeKernel::on_listen(const std::string& chip, unsigned offset, std::vector<Change> changes) {
    std::lock_guard lock(mutex_);
    // The changes wait for a set_config that turns edge detection on; a request that asks for
    // edges from the start does not play them. A second call replaces changes not yet played.
    chips_.at(chip).line[offset].on_listen = std::move(changes);
}

void FakeKernel::add_i2c_bus(const std::string& path) {
    std::lock_guard lock(mutex_);
    entries_.insert(path);
    // Indexing creates the bus if needed and leaves one that exists, with its chips and recorded
    // transfers, as it is.
    i2c_[path];
}

void FakeKernel::add_i2c_chip(const std::string& bus, std::uint16_t address, I2cChip chip) {
    std::lock_guard lock(mutex_);
    i2c_.at(bus).chips[address] = std::move(chip);
}

std::vector<std::vector<FakeKernel::Message>> FakeKernel::i2c_transfers(const std::string& bus) const {
    std::lock_guard lock(mutex_);
    return i2c_.at(bus).transfers;
}

void FakeKernel::add_spi(const std::string& path, bool takes_no_cs) {
    std::lock_guard lock(mutex_);
    entries_.insert(path);
    spi_[path] = Spi{takes_no_cs, {}, {}, 0};
}

void FakeKernel::spi_answer(const std::string& path, std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    spi_.at(path).answer = std::move(bytes);
}

void FakeKernel::spi_fail_next(const std::string& path, int error) {
    std::lock_guard lock(mutex_);
    spi_.at(path).fail_next = error;
}

FakeKernel::SpiState FakeKernel::spi(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return spi_.at(path).state;
}

std::size_t FakeKernel::open_descriptors() const {
    std::lock_guard lock(mutex_);
    // Counts descriptors of every kind, event counters and requested lines included, so comparing
    // it before and after shows one left open.
    return fds_.size();
}

int FakeKernel::open(const char* path, int) {
    std::lock_guard lock(mutex_);
    // Denial comes first, so it also applies to a registered device and to a path that was never
    // added.
    if (auto it = denied_.find(path); it != denied_.end()) return fail(it->second);
    if (chips_.count(path)) return new_fd(Fd(Kind::Chip, path));
    if (i2c_.count(path)) return new_fd(Fd(Kind::I2c, path));
    if (spi_.count(path)) return new_fd(Fd(Kind::Spi, path));
    return fail(entries_.count(path) ? ENXIO : ENOENT);
}

int FakeKernel::close(int fd) {
    std::lock_guard lock(mutex_);
    auto it = fds_.find(fd);
    if (it == fds_.end()) return fail(EBADF);
    if (it->second.kind == Kind::Line) {
        Line& l = line_of(it->second);
        // Without this the next request for the line would get EBUSY. Closing the chip's
        // descriptor releases nothing, since a line descriptor finds its chip by path.
        l.holder.reset();
        l.flags = 0;
    }
    fds_.erase(it);
    // Wakes a poll that is waiting on this descriptor, which then reports POLLNVAL.
    changed_.notify_all();
    return 0;
}

int FakeKernel::eventfd(unsigned initial, int) {
    std::lock_guard lock(mutex_);
    Fd fd(Kind::Event);
    fd.counter = initial;
    return new_fd(std::move(fd));
}

int FakeKernel::list(const char* dir, std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    names.clear();
    const std::filesystem::path wanted(dir);
    for (const auto& e : entries_) {
        const std::filesystem::path p(e);
        // Only direct children match: /dev yields gpiochip0 for /dev/gpiochip0 but nothing for
        // /dev/a/b. The comparison is by path, so the directory must come without a trailing
        // slash.
        if (p.parent_path() == wanted) names.push_back(p.filename().string());
    }
    if (names.empty()) return fail(ENOENT);
    return 0;
}

// The lookup relies on chip_ioctl having created the line's entry before it made the descriptor.
FakeKernel::Line& FakeKernel::line_of(const Fd& fd) { return chips_.at(fd.path).line.at(fd.offset); }

void FakeKernel::event(Chip& chip, unsigned offset, Line& line, bool label_rising, std::uint64_t at_ns) {
    // A free line and one held from outside both look up -1, find no descriptor, and drop the
    // event before any counter moves.
    auto fd = fds_.find(line.holder.value_or(-1));
    if (fd == fds_.end()) return;
    gpio_v2_line_event e{};
    e.timestamp_ns = at_ns;
    e.id = label_rising ? GPIO_V2_LINE_EVENT_RISING_EDGE : GPIO_V2_LINE_EVENT_FALLING_EDGE;
    e.offset = offset;
    // Both counters advance even when the buffer overflows, so a loss shows as a gap: on a fresh
    // line with room for two events, three unread edges leave line_seqno 2 and 3.
    e.seqno = ++chip.seqno;
    e.line_seqno = ++line.line_seqno;
    // The lower bound of one in the size check keeps pop_front away from an empty queue, which a
    // size of 0 would otherwise allow.
    auto& queue = fd->second.events;
    // A full buffer loses its oldest event, as the kernel's does.
    if (queue.size() >= std::max<std::uint32_t>(line.event_buffer_size, 1)) queue.pop_front();
    queue.push_back(e);
    changed_.notify_all();
}

// A level change of the line: an event if the line is requested for that kind of edge.
void FakeKernel::edge(Chip& chip, unsigned offset, Line& line, bool rising, std::uint64_t at_ns) {
    // The level changes whether or not anyone listens, because reading the line and the comparison
    // in drive both depend on it.
    line.level = rising ? 1 : 0;
    const std::uint64_t wanted = rising ? GPIO_V2_LINE_FLAG_EDGE_RISING : GPIO_V2_LINE_FLAG_EDGE_FALLING;
    if (line.holder && *line.holder >= 0 && (line.flags & GPIO_V2_LINE_FLAG_INPUT) && (line.flags & wanted))
        event(chip, offset, line, rising, at_ns);
}

int FakeKernel::ioctl(int fd, unsigned long request, void* arg) {
    std::lock_guard lock(mutex_);
    auto it = fds_.find(fd);
    if (it == fds_.end()) return fail(EBADF);
    // Checked once here, so the handlers below can cast and dereference the argument without a
    // null test.
    if (!arg) return fail(EFAULT);
    switch (it->second.kind) {
    case Kind::Chip: return chip_ioctl(it->second, request, arg);
    case Kind::Line: return line_ioctl(it->second, request, arg);
    case Kind::I2c: return i2c_ioctl(it->second, request, arg);
    case Kind::Spi: return spi_ioctl(it->second, request, arg);
    case Kind::Event: return fail(ENOTTY);
    }
    return fail(ENOTTY);
}

int FakeKernel::chip_ioctl(Fd& fd, unsigned long request, void* arg) {
    Chip& chip = chips_.at(fd.path);
    if (request == GPIO_GET_CHIPINFO_IOCTL) {
        if (chip.info_error) return fail(chip.info_error);
        auto* info = static_cast<gpiochip_info*>(arg);
        *info = {};
        const std::string name = std::filesystem::path(fd.path).filename().string();
        // The struct was just zeroed and one byte is held back, so a longer name is cut to 31
        // characters and still ends in a null.
        std::strncpy(info->name, name.c_str(), sizeof info->name - 1);
        std::strncpy(info->label, chip.label.c_str(), sizeof info->label - 1);
        info->lines = chip.lines;
        return 0;
    }
    if (request != GPIO_V2_GET_LINE_IOCTL) return fail(EINVAL);
    auto* req = static_cast<gpio_v2_line_request*>(arg);
    if (req->num_lines == 0 || req->num_lines > GPIO_V2_LINES_MAX || !all_zero(req->padding)) return fail(EINVAL);
    if (req->num_lines != 1) return fail(EINVAL);  // the library asks for one line at a time
    const unsigned offset = req->offsets[0];
    if (offset >= chip.lines) return fail(EINVAL);
    std::uint64_t flags;
    std::optional<int> output;
    // The config is judged before anything is recorded, so a refused request leaves the line free
    // and its history unchanged.
    if (int e = config_error(req->config, flags, output)) return fail(e);
    Line& line = chip.line[offset];
    if (line.holder) return fail(EBUSY);
    Fd line_fd(Kind::Line, fd.path);
    line_fd.offset = offset;
    const int n = new_fd(std::move(line_fd));
    // This number ties the line to its event queue: event uses it to find the descriptor, and
    // close clears it.
    line.holder = n;
    line.flags = flags;
    if (flags & GPIO_V2_LINE_FLAG_OUTPUT) line.output = output.value_or(0);
    // The name may fill its field without a terminating null, so the length is bounded by the
    // field's size.
    line.consumer = std::string(req->consumer, strnlen(req->consumer, sizeof req->consumer));
    // A size of 0 means the default of 16 events for one line, and larger wishes are capped at 64
    // * 16: 5000 becomes 1024.
    line.event_buffer_size = std::min<std::uint32_t>(req->event_buffer_size ? req->event_buffer_size : 16,
                                                     GPIO_V2_LINES_MAX * 16);
    line.configs.push_back({flags, output});
    req->fd = n;
    return 0;
}

int FakeKernel::set_config(Fd& fd, const gpio_v2_line_config& config) {
    std::uint64_t flags;
    std::optional<int> output;
    if (int e = config_error(config, flags, output)) return fail(e);
    Chip& chip = chips_.at(fd.path);
    Line& line = line_of(fd);
    // Must be read before the flags are overwritten below; otherwise the change from not listening
    // to listening could not be seen.
    const bool listened = (line.flags & GPIO_V2_LINE_FLAG_INPUT) && (line.flags & EDGES);
    line.flags = flags;
    // An output takes the value the config gives, or low: the kernel keeps none from before.
    if (flags & GPIO_V2_LINE_FLAG_OUTPUT) line.output = output.value_or(0);
    line.configs.push_back({flags, output});
    const bool listens = (flags & GPIO_V2_LINE_FLAG_INPUT) && (flags & EDGES);
    if (listens && !listened && !line.on_listen.empty()) {
        // One start time serves the whole series, so each change's after_ns counts from the moment
        // listening began, not from the change before it.
        const std::uint64_t from = now_ns();
        const bool both = (flags & EDGES) == EDGES;
        // The exchange empties the stored list, so the changes play once and a later return to
        // listening finds none.
        for (const Change& c : std::exchange(line.on_listen, {})) {
            // Even a lost change moves the level, so the line then reads differently from what the
            // delivered events suggest.
            line.level = c.rising ? 1 : 0;
            const std::uint64_t wanted = c.rising ? GPIO_V2_LINE_FLAG_EDGE_RISING : GPIO_V2_LINE_FLAG_EDGE_FALLING;
            if (c.fate == Fate::Lost || !(flags & wanted)) continue;
            // With one kind asked for, the kernel labels every event that kind.
            const bool label = both ? c.rising != (c.fate == Fate::Mislabelled) : c.rising;
            // The event is queued at once, though its timestamp may lie ahead. With both edges
            // asked for, a mislabelled rise gives true != true, so it arrives as a falling edge
            // while the level reads 1.
            event(chip, fd.offset, line, label, from + std::uint64_t(c.after_ns));
        }
    }
    return 0;
}

int FakeKernel::line_ioctl(Fd& fd, unsigned long request, void* arg) {
    Line& line = line_of(fd);
    if (request == GPIO_V2_LINE_SET_CONFIG_IOCTL) return set_config(fd, *static_cast<gpio_v2_line_config*>(arg));
    if (request == GPIO_V2_LINE_GET_VALUES_IOCTL) {
        auto* v = static_cast<gpio_v2_line_values*>(arg);
        if (!v->mask) return fail(EINVAL);
        // An output reads back the value it was set to; a level set through drive shows only while
        // the line is not an output.
        const int level = (line.flags & GPIO_V2_LINE_FLAG_OUTPUT) ? line.output : line.level;
        v->bits = std::uint64_t(level) & v->mask & 1;
        return 0;
    }
    if (request == GPIO_V2_LINE_SET_VALUES_IOCTL) {
        auto* v = static_cast<gpio_v2_line_values*>(arg);
        if (!v->mask) return fail(EINVAL);
        if (!(line.flags & GPIO_V2_LINE_FLAG_OUTPUT)) return fail(EPERM);
        // A mask without bit 0 names no line of this request: the call succeeds and changes
        // nothing.
        if (v->mask & 1) line.output = int(v->bits & 1);
        return 0;
    }
    return fail(EINVAL);
}

int FakeKernel::i2c_ioctl(Fd& fd, unsigned long request, void* arg) {
    if (request != I2C_RDWR) return fail(ENOTTY);
    I2cBus& bus = i2c_.at(fd.path);
    auto* data = static_cast<i2c_rdwr_ioctl_data*>(arg);
    if (!data->msgs || data->nmsgs == 0 || data->nmsgs > I2C_RDWR_IOCTL_MAX_MSGS) return fail(EINVAL);
    std::vector<Message> msgs;
    for (unsigned i = 0; i < data->nmsgs; ++i) {
        const i2c_msg& m = data->msgs[i];
        // A message of length 0 may come without a buffer, which allows a transfer that only
        // addresses the chip.
        if (m.len > 8192 || (m.len && !m.buf)) return fail(EINVAL);
        Message copy{m.addr, m.flags, {}};
        // Written bytes are copied for the chip to see; a read starts as m.len zeros for the chip
        // to overwrite.
        if (!(m.flags & I2C_M_RD)) copy.data.assign(m.buf, m.buf + m.len);
        else copy.data.assign(m.len, 0);
        msgs.push_back(std::move(copy));
    }
    // Recorded before the chip is looked up, so attempts that fail are listed too. On success the
    // entry is replaced below by one that holds the bytes read.
    bus.transfers.push_back(msgs);
    // One address per transfer here, as the library sends them; an absent chip does not
    // acknowledge its address, which the Pi's controller reports as EREMOTEIO.
    auto chip = bus.chips.find(msgs[0].addr);
    if (chip == bus.chips.end()) return fail(EREMOTEIO);
    // The chip's function edits the messages in place and returns 0 or an errno; on an error the
    // caller's buffers stay untouched. It must keep the number of messages and each length, since
    // the copy back writes data.size() bytes into a buffer of the requested length.
    if (int e = chip->second(msgs)) return fail(e);
    bus.transfers.back() = msgs;
    for (unsigned i = 0; i < data->nmsgs; ++i)
        if (data->msgs[i].flags & I2C_M_RD) std::copy(msgs[i].data.begin(), msgs[i].data.end(), data->msgs[i].buf);
    return int(data->nmsgs);
}

int FakeKernel::spi_ioctl(Fd& fd, unsigned long request, void* arg) {
    Spi& spi = spi_.at(fd.path);
    if (_IOC_TYPE(request) != SPI_IOC_MAGIC) return fail(ENOTTY);
    if (request == SPI_IOC_WR_MODE || request == SPI_IOC_WR_MODE32) {
        const std::uint32_t mode =
            request == SPI_IOC_WR_MODE ? *static_cast<std::uint8_t*>(arg) : *static_cast<std::uint32_t*>(arg);
        // Noted before the checks, so a test can see a refused mode and the one tried after it.
        spi.state.modes_asked.push_back(mode);
        if (mode & ~SPI_MODE_USER_MASK) return fail(EINVAL);
        // SPI_NO_CS is the one bit that depends on the device: a controller set up without it
        // refuses the mode with EINVAL, and the earlier mode stays in force.
        const std::uint32_t controller = SPI_CPHA | SPI_CPOL | SPI_CS_HIGH | (spi.takes_no_cs ? SPI_NO_CS : 0);
        if (mode & ~controller) return fail(EINVAL);  // spi_setup: bits the controller lacks
        spi.state.mode = mode;
        return 0;
    }
    if (request == SPI_IOC_WR_BITS_PER_WORD) {
        spi.state.bits = *static_cast<std::uint8_t*>(arg);
        return 0;
    }
    if (request == SPI_IOC_WR_MAX_SPEED_HZ) {
        spi.state.speed = *static_cast<std::uint32_t*>(arg);
        return 0;
    }
    // The size field of a message request varies with the number of transfers, so only its number
    // and direction can be compared.
    if (_IOC_NR(request) != _IOC_NR(SPI_IOC_MESSAGE(0)) || _IOC_DIR(request) != _IOC_WRITE) return fail(ENOTTY);
    // The size gives the count of transfers: at 32 bytes each, 64 means two.
    const std::size_t size = _IOC_SIZE(request);
    if (size % sizeof(spi_ioc_transfer)) return fail(EINVAL);
    // Taking the error also clears it, so one message fails and the next goes through. Mode, word
    // size and speed calls do not use it up.
    if (int e = std::exchange(spi.fail_next, 0)) return fail(e);
    auto* t = static_cast<spi_ioc_transfer*>(arg);
    int total = 0;
    // The position in the answer runs on across the transfers of one message and starts again with
    // the next: for the answer 1, 2, 3, two reads of two bytes get 1, 2 and then 3, 0. Transfers
    // without a receive buffer do not advance it.
    std::size_t answered = 0;
    for (std::size_t i = 0; i < size / sizeof(spi_ioc_transfer); ++i) {
        if (t[i].pad || t[i].word_delay_usecs || t[i].rx_nbits || t[i].tx_nbits) return fail(EINVAL);
        const auto* tx = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(t[i].tx_buf));
        auto* rx = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(t[i].rx_buf));
        // A transfer without a send buffer is recorded as zeros of its full length.
        std::vector<std::uint8_t> sent(t[i].len, 0);
        if (tx) std::copy(tx, tx + t[i].len, sent.begin());
        for (std::uint32_t k = 0; rx && k < t[i].len; ++k, ++answered)
            rx[k] = answered < spi.answer.size() ? spi.answer[answered] : 0;
        spi.state.sent.push_back(std::move(sent));
        total += int(t[i].len);
    }
    // Counted once for the whole message, however many transfers it holds. A mode never set counts
    // as 0, which leaves chip select to the controller.
    if (!(spi.state.mode.value_or(0) & SPI_NO_CS)) ++spi.state.hardware_cs_toggles;
    return total;
}

// Chip, I2C and SPI descriptors are never readable, so a poll on them alone ends only by its
// timeout or by their being closed.
bool FakeKernel::readable(const Fd& fd) const {
    return fd.kind == Kind::Event ? fd.counter > 0 : fd.kind == Kind::Line && !fd.events.empty();
}

ssize_t FakeKernel::read(int fd, void* buffer, std::size_t size) {
    std::lock_guard lock(mutex_);
    auto it = fds_.find(fd);
    if (it == fds_.end()) return fail(EBADF);
    Fd& f = it->second;
    if (f.kind == Kind::Event) {
        if (size < 8) return fail(EINVAL);
        if (!f.counter) return fail(EAGAIN);
        // One read takes the whole count and resets it, so two writes of 1 come back as a single 2
        // and the descriptor stops being readable.
        std::memcpy(buffer, &f.counter, 8);
        f.counter = 0;
        return 8;
    }
    if (f.kind != Kind::Line) return fail(EINVAL);
    if (size < sizeof(gpio_v2_line_event)) return fail(EINVAL);
    // The kernel would block here; the library reads only what poll said is there.
    if (f.events.empty()) return fail(EAGAIN);
    std::size_t n = 0;
    auto* out = static_cast<gpio_v2_line_event*>(buffer);
    // Only whole events are handed over: a buffer of 100 bytes takes two of 48. The rest stay
    // queued, so the next poll reports the line at once.
    while (!f.events.empty() && (n + 1) * sizeof(gpio_v2_line_event) <= size) {
        out[n++] = f.events.front();
        f.events.pop_front();
    }
    return ssize_t(n * sizeof(gpio_v2_line_event));
}

ssize_t FakeKernel::write(int fd, const void* buffer, std::size_t size) {
    std::lock_guard lock(mutex_);
    auto it = fds_.find(fd);
    if (it == fds_.end()) return fail(EBADF);
    if (it->second.kind != Kind::Event || size != 8) return fail(EINVAL);
    std::uint64_t add;
    std::memcpy(&add, buffer, 8);
    it->second.counter += add;
    // Lets another thread end a poll that waits on this counter.
    changed_.notify_all();
    return 8;
}

int FakeKernel::poll(pollfd* fds, nfds_t count, int timeout_ms) {
    std::unique_lock lock(mutex_);
    // The end is fixed once, so wake-ups meant for other descriptors do not lengthen the wait. A
    // negative timeout is clamped only for this sum and waits without limit below.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
        int ready = 0;
        for (nfds_t i = 0; i < count; ++i) {
            auto it = fds_.find(fds[i].fd);
            // An unknown or closed descriptor counts as ready with POLLNVAL, so the caller learns
            // of it instead of waiting. Readable ones report POLLIN only if it was asked for.
            fds[i].revents = it == fds_.end() ? POLLNVAL : readable(it->second) ? (fds[i].events & POLLIN) : 0;
            if (fds[i].revents) ++ready;
        }
        if (ready || timeout_ms == 0) return ready;
        if (timeout_ms < 0) {
            // Waiting releases the mutex, without which no other thread could write, close or
            // drive a line. The loop then scans again, as a wake-up does not say which descriptor
            // changed.
            changed_.wait(lock);
        } else {
            // The time is checked after the scan, so an event that arrives right at the end is
            // still reported.
            if (std::chrono::steady_clock::now() >= until) return 0;
            changed_.wait_until(lock, until);
        }
    }
}

}  // namespace tavlo::testing

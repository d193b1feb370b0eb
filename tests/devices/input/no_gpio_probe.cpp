// Built once per resistance module (TAVLO_PROBE_HEADER, TAVLO_PROBE_CLASS): what an application
// of that module alone does, behind one C entry point that a test can find with dlsym.
#include TAVLO_PROBE_HEADER

#include <tavlo/board/simulated.h>

#include <cmath>

// The voltage the module reads when the simulated converter's P0 is at `volts`; NaN when
// anything throws.
extern "C" double tavlo_probe_read_voltage(double volts) {
    try {
        auto& sim = tavlo::board::use_simulated_buses();
        sim.reset();
        sim.ads1115(0x48).set_input(tavlo::ads1115::P0, volts);
        tavlo::TAVLO_PROBE_CLASS sensor(tavlo::ads1115::P0);
        return sensor.read_raw_input_signal();
    } catch (...) {
        return std::nan("");
    }
}

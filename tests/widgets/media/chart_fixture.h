// Charts built from an options text that each test changes only where it matters, and the
// pixels of the photo a chart's canvas shows, read back from Tk.
#pragma once

#include "support/chart_pixels.h"
#include "support/tk_fixture.h"

#include "tavlo/AppChart.h"

#include <memory>
#include <string>

namespace tavlo::testing {

// An options text with the six keys; `extra` is spliced in before the closing brace.
inline std::string chart_text(const std::string& type, const std::string& data, const std::string& extra = "") {
    return R"({"type": ")" + type + R"(", "data": )" + data +
           R"(, "xAxisLabel": "x", "yAxisLabel": "y", "showXAxisLabel": True, "showYAxisLabel": False)" + extra +
           "}";
}

struct ChartArgs {
    Value id = "c1", back_color = "rgba(255, 255, 255, 1)", width = 640, height = 480, type = "chart", pos_x = 10,
          pos_y = 20, chart_options = chart_text("bar", "[3, 5]"), zIndex = 1, rowCol = nullptr;
};

class ChartTest : public ScreenTest {
protected:
    std::unique_ptr<AppChart> chart(const ChartArgs& a = {}, const tk::Window* parent = nullptr) {
        return std::make_unique<AppChart>(parent ? *parent : *screen, a.id, a.back_color, a.width, a.height,
                                          a.type, a.pos_x, a.pos_y, a.chart_options, a.zIndex, a.rowCol);
    }
    std::unique_ptr<AppChart> chart_of(const std::string& type, const std::string& data) {
        ChartArgs a;
        a.chart_options = chart_text(type, data);
        return chart(a);
    }
    std::vector<std::string> children(const tk::Window& w) {
        std::vector<std::string> out;
        for (const auto& o : tk().call("winfo", "children", w.path()).elements(tk().interp())) out.push_back(o.str());
        return out;
    }
    // The photo the chart's canvas shows, pixel by pixel as Tk holds it.
    Pixels shown(const AppChart& c) {
        const std::string items = ask(c.path(), "find", "all");
        const std::string photo = ask(c.path(), "itemcget", items, "-image");
        Pixels px;
        px.width = std::stoi(ask("image", "width", photo));
        px.height = std::stoi(ask("image", "height", photo));
        auto data = tk().call(photo, "data", "-format", "ppm");
        // A binary PPM: the header, then R, G, B bytes.
        int length = 0;
        const unsigned char* bytes = Tcl_GetByteArrayFromObj(data.get(), &length);
        const std::string head(reinterpret_cast<const char*>(bytes), std::min(length, 32));
        std::size_t at = 0;
        for (int fields = 0; fields < 4; ++at)
            if (head[at] == '\n' || head[at] == ' ') ++fields;
        for (std::size_t i = at; i + 2 < static_cast<std::size_t>(length); i += 3) {
            px.rgba.insert(px.rgba.end(), {bytes[i], bytes[i + 1], bytes[i + 2], 255});
        }
        return px;
    }
};

}  // namespace tavlo::testing

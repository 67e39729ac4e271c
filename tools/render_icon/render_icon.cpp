// Renders the desktop icon (an SVG) into the hicolor theme's PNG sizes:
//     render_icon ICON.svg OUTDIR NAME SIZE...
// writes OUTDIR/SIZExSIZE/apps/NAME.png for each SIZE, with the game's own rasteriser.
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/render/picture_raster.hpp"
#include "engine/render/png_writer.hpp"

// Takes the sizes one at a time, rasterising the SVG afresh for each rather than scaling one
// picture. The first failure stops the run with exit code 1, leaving the icons already written in
// place; bad usage gives 2.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: render_icon ICON.svg OUTDIR NAME SIZE...\n";
        return 2;
    }
    const std::filesystem::path svg = argv[1], out = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        engine::Pixels pixels;
        std::string error;
        if (!engine::rasterisePicture(svg, size, pixels, error)) {
            std::cerr << "render_icon: " << svg.string() << ": " << error << "\n";
            return 1;
        }
        // The size is asked for as a width and the height follows from the drawing, so an oblong
        // SVG shows up only here, after rasterising.
        if (pixels.width != size || pixels.height != size) {
            std::cerr << "render_icon: " << svg.string() << " must be square (came out " << pixels.width << " x "
                      << pixels.height << ")\n";
            return 1;
        }
        // Size 48 goes to OUTDIR/48x48/apps.
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        if (!engine::writePng(dir / (name + ".png"), pixels.argb.data(), pixels.width, pixels.height, error)) {
            std::cerr << "render_icon: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

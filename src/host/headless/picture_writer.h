// Pictures of chosen frames for the headless runner (--picture FRAME:PATH): after the frame
// has stepped, the runner hands the world to a PictureWriter, which draws the scene as the
// window would show it and writes it as a PNG file of world.screen() size.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "host/world.h"

namespace host {

struct PictureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PictureWriter {
public:
    virtual ~PictureWriter() = default;
    // Throws PictureError naming the path (or what is missing) when no picture can be made.
    virtual void write(World& world, const std::string& pngPath) = 0;
};

// The writer of a build that has no way to draw: every write throws PictureError saying why.
std::unique_ptr<PictureWriter> makeUnavailablePictureWriter(std::string why);

}  // namespace host
